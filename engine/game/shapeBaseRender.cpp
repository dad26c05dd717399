// ShapeBase's drawing: the render images it queues for the scene
// traversal, the solid and translucent passes of the shape and its mounted
// images with their motion trails, the planar shadow under a light, and the
// skeleton and physics debug views.
//
// Each visible object queues a solid image (and a translucent one while
// translucents are on) per mounted image with a shape and for itself, or a
// single solid image while a debug view is on.  A shadow-casting light
// queues one shadow image (ShadowPassKind) per character near it; its
// renderObject draws the object flattened onto the horizontal plane under
// it through the planar-shadow shader, whose stencil bit keeps overlapping
// shadows from darkening a pixel twice.
#include "game/shapeBase.h"

#include "physics/vode.h"
#include "render/lightManager.h"
#include "render/planarShadowShader.h"
#include "render/renderDevice.h"
#include "render/shader.h"
#include "sceneGraph/sceneGraph.h"
#include "sceneGraph/sceneState.h"
#include "ts/tsShapeInstance.h"

#include <algorithm>
#include "math/mMathFn.h"

#include <bit>
#include <cmath>

namespace {

/// The object images' texture sort key, and the shadow's.
constexpr U32 ObjectImageKey = 0xFFFF;
constexpr U32 ShadowImageKey = 255;
/// Lights dimmer than this (weighted) cast no shadow.
constexpr F32 MinShadowLightWeight = 0.1f;
/// Shadows are at full strength up to FadeStart units from the camera and
/// gone at FadeEnd.
constexpr F32 ShadowFadeStart = 17.0f;
constexpr F32 ShadowFadeEnd = 20.0f;
constexpr F32 FullShadowStrength = 0.5f;
/// A directional light's shadow is cast from this far along its direction.
constexpr F32 DirectionalShadowDistance = 1000.0f;
/// Colours of the physics debug view.
const ColorF PhysicsLineColor(0.0f, 0.0f, 0.0f, 1.0f);
const ColorF PhysicsFillColor(0.0f, 0.5f, 0.8f, 1.0f);

bool (*sTranslucencyQuery)() = nullptr;
U32 (*sShadowStencilBitQuery)() = nullptr;

F32 lightWeight(const ColorF& color)
{
   auto channel = [](F32 value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; };
   return 0.346f * channel(color.red) + 0.588f * channel(color.green) +
          0.07f * channel(color.blue);
}

void selectLightsFor(ShapeBase* object)
{
   if (SceneGraph* graph = object->getSceneManager())
      graph->getLightManager().selectLightsForObject(object);
}

} // namespace

void ShapeBase::setTranslucencyQuery(bool (*query)()) { sTranslucencyQuery = query; }

void ShapeBase::renderInstancePass(TSShapeInstance* instance, bool translucent)
{
   TSShapeInstance::smRenderTranslucentOnly = translucent;
   TSShapeInstance::smRenderOpaqueOnly = !translucent;
   instance->render();
   TSShapeInstance::smRenderTranslucentOnly = false;
   TSShapeInstance::smRenderOpaqueOnly = false;
}

void ShapeBase::renderInstanceAt(TSShapeInstance* instance, const MatrixF& transform, const Point3F& scale)
{
   pushMatrix(MatrixWorld);
   multMatrix(MatrixWorld, &transform);
   scaleMatrix(MatrixWorld, scale.x, scale.y, scale.z);
   instance->render();
   popMatrix(MatrixWorld);
}

bool ShapeBase::areTranslucentsOn() { return !sTranslucencyQuery || sTranslucencyQuery(); }

void ShapeBase::setShadowStencilBitQuery(U32 (*query)()) { sShadowStencilBitQuery = query; }

// --- queuing ----------------------------------------------------------------------------

void ShapeBase::queueImage(SceneState* state, SceneRenderImage* image, bool translucent)
{
   image->obj = this;
   image->isTranslucent = translucent;
   image->sortType = translucent ? SortTypePoint : SortTypeDefault;
   image->translucentKey = ObjectImageKey;
   if (translucent)
      state->setImageRefPoint(this, image);
   state->insertRenderImage(image);
}

bool ShapeBase::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   if (!takeRenderState(state, stateKey))
      return false;
   if (isHidden() || !mShapeInstance || !state->isObjectRendered(this))
      return false;
   mShapeInstance->animate();

   if (vode::gCollisionRender || mRenderSkeleton)
   {
      queueImage(state, new SceneRenderImage, false);
      return false;
   }
   const bool translucents = areTranslucentsOn();
   // Only the slots that were given an image: most objects have none, and
   // each slot's record lies in a cache line of its own.
   for (U32 slots = mImageSlotsMounted; slots; slots &= slots - 1)
   {
      const U32 slot = U32(std::countr_zero(slots));
      TSShapeInstance* image = getImageShapeInstance(slot);
      if (!image)
         continue;
      image->animate();
      for (U32 pass = 0; pass < (translucents ? 2u : 1u); ++pass)
      {
         auto* render = new ShapeImageRenderImage;
         render->imageSlot = slot;
         queueImage(state, render, pass == 1);
      }
   }
   queueImage(state, new SceneRenderImage, false);
   if (translucents)
   {
      auto* image = new SceneRenderImage;
      queueImage(state, image, true);
      // An image that would draw nothing stays in its tree leaf, so that the
      // leaf sorts the same list (its order among equal keys is the list's),
      // but without an object: the pass skips it instead of calling back
      // into an object long out of the cache.
      if (!drawsOwnTranslucentImage())
         image->obj = nullptr;
   }
   return false;
}

bool ShapeBase::drawsOwnTranslucentImage() const
{
   return mShapeInstance && mShapeInstance->hasTranslucency();
}

void ShapeBase::queueShadowImage(SceneObject* object, SceneState* state, Lighting::Light* light)
{
   auto* image = new SceneRenderImage;
   image->obj = object;
   image->isTranslucent = true;
   image->sortType = SortTypePoint;
   image->translucentKey = ShadowImageKey;
   image->passKind = ShadowPassKind;
   image->light = light;
   state->setImageRefPoint(object, image);
   state->insertRenderImage(image);
}

void ShapeBase::prepShadowRenderImage(SceneState* state, Lighting::Light* light)
{
   if (!(mPhysicsCategoryBits & ShapeBaseObjectType) || isHidden() || !mShapeInstance)
      return;
   queueShadowImage(this, state, light);
}

// --- drawing ----------------------------------------------------------------------------

void ShapeBase::renderObject(SceneState* state, SceneRenderImage* image)
{
   if (image->passKind == ShadowPassKind)
   {
      selectLightsFor(this);
      if (image->light)
         renderPlanarShadow(state, *image->light);
      return;
   }
   if (vode::gCollisionRender)
   {
      renderPhysicsDebug(PhysicsLineColor, true, PhysicsFillColor);
      return;
   }
   if (mRenderSkeleton)
   {
      if (mShapeInstance)
         mShapeInstance->renderSkeleton(getRenderTransform(), getScale());
      return;
   }
   selectLightsFor(this);
   if (image->passKind == MountedImagePassKind)
      renderImage(state, static_cast<ShapeImageRenderImage*>(image));
   else
      renderShape(state, image);
}

void ShapeBase::renderShape(SceneState*, SceneRenderImage* image)
{
   if (!mShapeInstance)
      return;
   const bool translucent = image->isTranslucent;
   if (translucent ? !mShapeInstance->hasTranslucency() : !mShapeInstance->hasSolid())
      return;
   const Point3F& scale = getScale();
   pushMatrix(MatrixWorld);
   multMatrix(MatrixWorld, &getRenderTransform());
   scaleMatrix(MatrixWorld, scale.x, scale.y, scale.z);
   renderInstancePass(mShapeInstance.get(), translucent);
   popMatrix(MatrixWorld);
   if (translucent)
   {
      mShapeInstance->updateMotionTrails(getLastFrameTime(), getRenderTransform(), scale);
      mShapeInstance->renderMotionTrails();
   }
}

void ShapeBase::renderImage(SceneState* state, ShapeImageRenderImage* image)
{
   const U32 slot = image->imageSlot;
   TSShapeInstance* instance = getImageShapeInstance(slot);
   if (!instance)
      return;
   const bool translucent = image->isTranslucent;
   MatrixF transform;
   getRenderImageTransform(slot, &transform);
   if (translucent ? instance->hasTranslucency() : instance->hasSolid())
   {
      pushMatrix(MatrixWorld);
      multMatrix(MatrixWorld, &transform);
      renderInstancePass(instance, translucent);
      popMatrix(MatrixWorld);
   }
   if (!translucent)
      return;
   instance->updateMotionTrails(getLastFrameTime(), transform, getScale());
   instance->renderMotionTrails();
   // A solid image still shows its state's billboard.
   if (const ShapeBaseImageData::StateData* current = mMountedImageList[slot].state)
      renderImageBillboard(*current, slot, state);
}

F32 ShapeBase::getShadowStrength(F32 distance)
{
   F32 x = std::clamp(std::min(distance, ShadowFadeEnd), 0.0f, ShadowFadeEnd) - ShadowFadeStart;
   x = std::clamp(x, 0.0f, ShadowFadeEnd - ShadowFadeStart);
   return FullShadowStrength * (1.0f - x / (ShadowFadeEnd - ShadowFadeStart));
}

bool ShapeBase::getShadowLightPosition(const Lighting::Light& light, const Point3F& objectPosition,
                                       Point3F* position)
{
   if (light.type > Lighting::Light::Vector || lightWeight(light.color) < MinShadowLightWeight)
      return false;
   switch (light.type)
   {
   case Lighting::Light::Point:
      *position = light.position;
      return true;
   case Lighting::Light::Spot:
   {
      Point3F toObject = objectPosition - light.position;
      const F32 length = toObject.len();
      if (length > 0.0f)
         toObject *= 1.0f / length;
      const F32 cone = std::cos(mDegToRad(light.spotAngle));
      if (mDot(toObject, light.basis[1]) < cone)
         return false;
      *position = light.position;
      return true;
   }
   default:
      *position = light.basis[1] * -DirectionalShadowDistance;
      return true;
   }
}

void ShapeBase::drawPlanarShadow(F32 groundZ, const Point3F& lightPosition, F32 strength,
                                 const std::function<void()>& draw)
{
   // The shader sets OpenGL state behind the tracker's back: the pop makes
   // the next draw set every state again.
   pushRenderState();
   PlanarShadowShader shadow;
   shadow.setPlane(0.0f, 0.0f, 1.0f, -groundZ);
   shadow.setStencilBit(S32(sShadowStencilBitQuery ? sShadowStencilBitQuery() : 0));
   shadow.setLightPosition(lightPosition.x, lightPosition.y, lightPosition.z);
   shadow.setShadowStrength(strength);
   shadow.pushShadowProjection();
   pushShaderStack(&shadow);
   TSShapeInstance::smRenderOpaqueOnly = true;
   draw();
   TSShapeInstance::smRenderOpaqueOnly = false;
   popShaderStack();
   shadow.popShadowProjection();
   bindShader(nullptr, 0);
   popRenderState();
}

void ShapeBase::renderPlanarShadow(SceneState* state, const Lighting::Light& light)
{
   if (!mShapeInstance)
      return;
   const F32 strength =
       getShadowStrength((state->getCameraPosition() - getRenderPosition()).len());
   if (strength < MinShadowStrength)
      return;
   Point3F lightPosition;
   if (!getShadowLightPosition(light, getRenderPosition(), &lightPosition))
      return;

   drawPlanarShadow(getRenderPosition().z, lightPosition, strength, [this] {
      for (U32 slots = mImageSlotsMounted; slots; slots &= slots - 1)
      {
         const U32 slot = U32(std::countr_zero(slots));
         TSShapeInstance* image = getImageShapeInstance(slot);
         if (!image)
            continue;
         MatrixF transform;
         getRenderImageTransform(slot, &transform);
         pushMatrix(MatrixWorld);
         multMatrix(MatrixWorld, &transform);
         image->render();
         popMatrix(MatrixWorld);
      }
      renderInstanceAt(mShapeInstance.get(), getRenderTransform(), getScale());
   });
}

void ShapeBase::drawWireBox(const Point3F& centre, const Point3F& extent, const ColorF& color)
{
   const S32 fill = setFillMode(1);
   drawDebugBox(centre - extent, centre + extent, color.red, color.green, color.blue, color.alpha);
   setFillMode(fill);
}
