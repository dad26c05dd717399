// StatePropInstance's drawing on the client copy: the opaque and
// translucent images it queues, the shape in each pass with its motion
// trails, the camera-facing quads of fired billboard-quad events, the
// orientation along the velocity, the planar shadow of a prop held by a
// character, and the skeleton and physics debug views.
//
// The translucent image exists while the shape has translucent meshes or a
// quad or trail event fired in the current state (its fired bit is set);
// with translucents off (toggleTranslucents) it is not queued, so quads
// and translucent meshes vanish while trails, drawn after the shape in
// every pass, stay.
#include "game/fx/statePropInstance.h"

#include "game/fx/cameraQuad.h"
#include "game/fx/stateProp.h"
#include "game/shapeBase.h"
#include "math/mOrientation.h"
#include "physics/vode.h"
#include "render/lightManager.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneGraph.h"
#include "sceneGraph/sceneRenderImage.h"
#include "sceneGraph/sceneState.h"
#include "ts/tsShapeInstance.h"

#include <cmath>

namespace {

// Drawing takes two steps: prepRenderImage decides which passes the prop needs and queues an image
// for each, and renderObject later draws one image per call, branching on its kind. Both read the
// event slots together with mFiredMask, where bit i belongs to slot i. The mount, the physics
// geometry and the velocity come from the server copy, so these parts are skipped or fall back
// when there is none. A held prop is moved to its holder's mount point before anything is drawn,
// because every later step builds on the transform.
constexpr U32 PropImageKey = 0xFFFF;
const ColorF PhysicsViewColor(0.0f, 0.8f, 0.5f, 1.0f);

/// v / |v| when v is longer than 1e-4, else v.
Point3F normalizedIfLong(const Point3F& v)
{
   // Dividing by a length near zero would blow up the result, so such vectors come back unchanged
   // and are not of unit length.
   const F32 length = v.len();
   return length > 1e-4f ? v / length : v;
}

} // namespace

void StatePropInstance::queuePropImage(SceneState* state, bool translucent)
{
   auto* image = new SceneRenderImage;
   image->obj = this;
   image->isTranslucent = translucent;
   image->sortType = translucent ? SortTypePoint : SortTypeDefault;
   image->translucentKey = PropImageKey;
   // Translucent images are sorted by a point, so the reference point has to be set before the
   // image is handed over.
   if (translucent)
      state->setImageRefPoint(this, image);
   state->insertRenderImage(image);
}

bool StatePropInstance::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   if (!takeRenderState(state, stateKey))
      return false;
   if (isHidden() || !state->isObjectRendered(this))
      return false;
   if (mShapeInstance && mShapeInstance->hasSolid())
      queuePropImage(state, false);
   bool translucent = mShapeInstance && mShapeInstance->hasTranslucency();
   // The search stops at the first reason for a translucent pass. Slot 3, for example, is tested
   // with 1u << 3 = 8, so MaxEvents must not exceed the 32 bits of the mask.
   for (U32 i = 0; i < MaxEvents && !translucent; ++i)
   {
      const StatePropEvent* event = mSlots[i].event;
      translucent = event && (mFiredMask & (1u << i)) &&
                    (event->kind == StatePropEvent::BillboardQuadKind ||
                     event->kind == StatePropEvent::MotionTrailKind);
   }
   if (translucent && ShapeBase::areTranslucentsOn())
      queuePropImage(state, true);
   // The images were inserted directly above, so the result is false on every path, whether or not
   // anything was queued.
   return false;
}

MatrixF StatePropInstance::getDrawTransform() const
{
   MatrixF draw = getTransform();
   if (mProp && mProp->orientOnVelocity)
   {
      // At rest (a resting body keeps a trace of speed) the rotation is the
      // identity: no direction to face.
      const Point3F velocity = getVelocity();
      MatrixF facing;
      // This is the same limit as in normalizedIfLong, so the direction passed on is always a unit
      // vector: (0, 3, 4) becomes (0, 0.6, 0.8). The prop's own rotation is discarded and only its
      // position is kept.
      if (velocity.len() > 1e-4f)
         facing = createOrientFromDir(normalizedIfLong(velocity));
      facing.setPosition(draw.getPosition());
      draw = facing;
   }
   return draw;
}

void StatePropInstance::renderObject(SceneState* state, SceneRenderImage* image)
{
   StatePropInstance* server = getServerCopy();
   if (server && server->mMountObject)
   {
      // Exact at drawing time, even when the server copy moved since its
      // last frame.
      MatrixF mount;
      if (server->getMountTransform(&mount))
      {
         setTransform(mount);
         setRenderTransform(mount);
         // Both copies are moved so that they agree on where the prop is; when this object is its
         // own server copy, once is enough.
         if (server != this)
         {
            server->setTransform(mount);
            server->setRenderTransform(mount);
         }
      }
   }
   if (vode::gCollisionRender)
   {
      // This view replaces normal drawing altogether. Tying it to the opaque image keeps a prop
      // that queued two images from drawing its geometry twice.
      if (!image->isTranslucent && server)
         server->renderPhysicsDebug(PhysicsViewColor, false, PhysicsViewColor);
      return;
   }

   const MatrixF draw = getDrawTransform();
   // The shadow pass must leave before the quads and meshes, which would otherwise be drawn again
   // in it.
   if (image->passKind == ShadowPassKind)
   {
      if (image->light)
         renderPropShadow(state, *image->light);
      return;
   }
   if (image->isTranslucent)
      for (U32 i = 0; i < MaxEvents; ++i)
      {
         // The kind is checked before the cast, since the slots hold events of different types.
         // The quads come before the test for a shape, so a prop without one can still show them.
         auto* quad = mSlots[i].event && mSlots[i].event->kind == StatePropEvent::BillboardQuadKind
                         ? static_cast<StatePropBillboardQuadEvent*>(mSlots[i].event.get())
                         : nullptr;
         if (quad && (mFiredMask & (1u << i)))
            renderQuad(state, *quad, draw);
      }

   if (!mShapeInstance)
      return;
   // The light manager serves the whole scene, so it is set for this prop either way; otherwise
   // the lights chosen for the previous object would still apply.
   if (SceneGraph* graph = getSceneManager())
   {
      if (mIgnoreLights)
         graph->getLightManager().reset();
      else
         graph->getLightManager().selectLightsForObject(this);
   }
   const Point3F& scale = getScale();
   pushMatrix(MatrixWorld);
   multMatrix(MatrixWorld, &draw);
   // The scale is applied last, so it acts along the shape's own axes before the rotation.
   scaleMatrix(MatrixWorld, scale.x, scale.y, scale.z);
   mShapeInstance->animate();
   ShapeBase::renderInstancePass(mShapeInstance.get(), image->isTranslucent);
   popMatrix(MatrixWorld);
   // The trails are drawn after the prop's matrix is popped, so neither its transform nor its
   // scale is applied to them here.
   mShapeInstance->renderMotionTrails();
   if (mJointDisplay)
      mShapeInstance->renderSkeleton(draw, scale);
}

void StatePropInstance::prepShadowRenderImage(SceneState* state, Lighting::Light* light)
{
   StatePropInstance* server = getServerCopy();
   ShapeBase* mount = server ? server->mMountObject : nullptr;
   // Only a visible prop with a shape, held by an object whose category includes
   // ShapeBaseObjectType, casts this shadow; a prop lying free queues none.
   if (!mount || !(mount->getCategoryBits() & ShapeBaseObjectType) || isHidden() || !mShapeInstance)
      return;
   ShapeBase::queueShadowImage(this, state, light);
}

void StatePropInstance::renderPropShadow(SceneState* state, const Lighting::Light& light)
{
   StatePropInstance* server = getServerCopy();
   ShapeBase* mount = server ? server->mMountObject : nullptr;
   // The mount is looked up again because the prop may have been released since the image was
   // queued.
   if (!mount || !mShapeInstance)
      return;
   const Point3F position = getRenderPosition();
   const F32 strength = ShapeBase::getShadowStrength((state->getCameraPosition() - position).len());
   Point3F lightPosition;
   // The cheap strength test comes first, so a prop too far from the camera skips the light
   // calculation. lightPosition may be used only after that call has succeeded.
   if (strength < ShapeBase::MinShadowStrength ||
       !ShapeBase::getShadowLightPosition(light, position, &lightPosition))
      return;
   // Onto the ground under the holder's feet.
   ShapeBase::drawPlanarShadow(mount->getRenderPosition().z, lightPosition, strength, [this] {
      ShapeBase::renderInstanceAt(mShapeInstance.get(), getRenderTransform(), getScale());
   });
}

void StatePropInstance::renderQuad(SceneState* state, StatePropBillboardQuadEvent& event,
                                   const MatrixF& draw)
{
   const Point3F& scale = getScale();
   MatrixF node;
   const S32 nodeIndex = findShapeNode(event.nodeName);
   // Without a matching node the matrix stays the identity, which puts the quad at the prop's
   // origin.
   if (nodeIndex >= 0)
      mShapeInstance->getNodeTransform(&node, nodeIndex);
   node.setPosition(node.getPosition() * scale);
   MatrixF quad;
   quad.mul(draw, node);
   // mulV rotates without translating, so the offset follows the node's axes: 0.5 along z with
   // scale 2 moves the quad 1 unit along the node's z axis.
   quad.setPosition(quad.getPosition() + quad.mulV(event.offsetFromNode * scale));

   // With clampAll the quad keeps the node's orientation and is only turned about its own z axis,
   // in degrees: 90 becomes about 1.571 radians.
   if (event.clampAll)
      quad.mul(MatrixF(Point3F(0.0f, 0.0f, event.zRotation * F32(M_PI / 180.0))));
   else
   {
      // The quad follows the camera's view direction, not the line to the camera, so quads across
      // the screen stay parallel. With clampZ it stands upright: a view along (0.6, 0, -0.8) is
      // flattened to (0.6, 0, 0) and normalized to (1, 0, 0).
      Point3F forward = state->getCameraForward();
      if (event.clampZ)
      {
         forward.z = 0.0f;
         forward = normalizedIfLong(forward);
      }
      MatrixF facing = createOrientFromDir(forward);
      facing.setPosition(quad.getPosition());
      quad = facing;
   }

   camera_quad::Quad drawn;
   const ColorI color = event.overrideColor ? event.color : ColorI(255, 255, 255, 255);
   const F32 k = event.disableColorFalloff
                    ? 1.0f
                    : camera_quad::fadeFactor((state->getCameraPosition() - getPosition()).len());
   // The fade darkens the colour and leaves alpha alone: red 200 at a factor of 0.5 becomes 100.
   // The factor must stay within 0 to 1 for the product to fit a U8.
   drawn.color[0] = U8(F32(color.red) * k);
   drawn.color[1] = U8(F32(color.green) * k);
   drawn.color[2] = U8(F32(color.blue) * k);
   drawn.color[3] = color.alpha;
   // These are half sizes, so a scaleX of 1 on an unscaled prop gives a quad 2 units wide.
   drawn.halfWidth = event.scaleX * scale.x;
   drawn.halfHeight = event.scaleY * scale.y;
   drawn.orientation = quad;
   // The shift holds the quad's full position, displaced along the line to the camera; with an
   // offset of 0 it is the position itself.
   drawn.shift = quad.getPosition() +
                 normalizedIfLong(state->getCameraPosition() - quad.getPosition()) * event.offset * scale;
   drawn.texture = event.getTexture().getHandle();
   drawn.depthTest = !event.disableDepthTest;
   camera_quad::draw(drawn);
}

bool StatePropInstance::getMountTransform(MatrixF* out) const
{
   ShapeBase* mount = mMountObject;
   if (!mount)
      return false;
   MatrixF transform = mount->getTransform();
   ShapeBaseData* data = mount->getDataBlock();
   TSShapeInstance* shapeInstance = mount->getShapeInstance();
   // The index is checked against the table before it is used, and a negative entry means there is
   // no node.
   const S32 node = mMountNode >= 0 && mMountNode < S32(ShapeBaseData::MaxMountNodes) && data
                       ? data->mountPointNode[mMountNode]
                       : -1;
   // Without a usable node the holder's own transform is returned and still counts as success;
   // false means only that nothing holds the prop, and out is then left untouched.
   if (node >= 0 && shapeInstance)
   {
      MatrixF nodeTransform;
      shapeInstance->getNodeTransform(&nodeTransform, node);
      nodeTransform.setPosition(nodeTransform.getPosition() * mount->getScale());
      transform.mul(mount->getTransform(), nodeTransform);
   }
   *out = transform;
   return true;
}
