// What mounted images produce besides their shape, all on the client: shell
// casings thrown from the eject node, the hit of a firing state (a decal
// where the shot lands, and a glass emitter when it lands on glass), the
// particle emitter a state starts, and the camera-facing billboard of a
// state drawn after the image in the translucent pass.
//
// Emitters started here are made, bound and registered, but the image never
// places or feeds them: they stay wherever an emitter without a position
// stays.  Each is released (told to delete itself once empty) when its slot
// is taken again or cleared; they are watched, since particle cleanup may
// delete them first.
#include "game/shapeBase.h"

#include "console/console.h"
#include "console/sim.h"
#include "math/mOrientation.h"
#include "math/mRandom.h"
#include "render/renderDevice.h"
#include "sceneGraph/decalData.h"
#include "sceneGraph/decalManager.h"
#include "sceneGraph/sceneState.h"
#include "ts/tsShapeInstance.h"

#include <cmath>

namespace {

/// How far a firing state's shot reaches.
constexpr F32 BulletRange = 200.0f;
/// What a shot can hit: the surfaces ("concrete", "terrain" and "decal").
constexpr U32 BulletHitMask = 0x300;
/// The surface bit of glass.
constexpr U32 GlassSurface = 0x80;
constexpr F32 RadiansPerDegree = 0.0174533f;

/// Normalised when some component is longer than 0.01; kept otherwise.
Point3F normalizedIfLong(Point3F v)
{
   if (std::fabs(v.x) > 0.01f || std::fabs(v.y) > 0.01f || std::fabs(v.z) > 0.01f)
      v.normalize();
   return v;
}

F32 randomBetween(F32 low, F32 high) { return low + (high - low) * globalRandom.randF(); }

} // namespace

// Opaque white: a decal of alpha 0 would be kept by the decal manager but
// never drawn.
const ColorF ShapeBase::BulletHitDecalColor(1.0f, 1.0f, 1.0f, 1.0f);

// --- shell casings ----------------------------------------------------------------------------

void ShapeBase::ejectShellCasing(U32 slot)
{
   const ShapeBaseImageData* image = mMountedImageList[slot].dataBlock;
   if (!image || !image->casing || !ShapeBaseImageData::smEmitterHooks.launchDebris)
      return;
   MatrixF eject;
   getImageTransform(slot, image->ejectNode, &eject);

   Point3F direction = image->shellExitDir;
   direction.normalize();
   const F32 spread = image->shellExitVariance * RadiansPerDegree;
   const MatrixF orientation = createOrientFromDir(direction);
   const F32 a = randomBetween(-spread, spread);
   const F32 b = randomBetween(-spread, spread);
   Point3F throwDirection = normalizedIfLong(Point3F(std::sin(a), 1.0f, std::sin(b)));
   throwDirection = getTransform().mulV(orientation.mulV(throwDirection));

   MatrixF transform;
   transform.mul(getTransform(), eject);
   ShapeBaseImageData::smEmitterHooks.launchDebris(image->casing, transform, eject.getPosition(),
                                                   throwDirection * image->shellVelocity);
}

// --- hits -------------------------------------------------------------------------------------

void ShapeBase::fireBulletHit(U32 slot)
{
   const ShapeBaseImageData* image = mMountedImageList[slot].dataBlock;
   if (!image)
      return;
   MatrixF muzzle;
   getRenderMuzzleTransform(slot, &muzzle);
   const Point3F start = muzzle.getPosition();
   const Point3F end = start + muzzle.getColumn3(1) * BulletRange;
   vode::RayCastResult hit;
   if (!vode::castRay(&hit, start, end, BulletHitMask, nullptr))
      return;

   const bool glass = (hit.categoryBits & GlassSurface) != 0;
   const char* decalName = glass ? image->bulletGlassHitDecalName : image->bulletHitDecalName;
   if (auto* decal = dynamic_cast<DecalData*>(decalName ? Sim::findObject(decalName) : nullptr))
      addHitDecal(decal, BulletHitDecalColor, hit);
   if (!glass)
      return;

   const ShapeBaseImageData::EmitterHooks& hooks = ShapeBaseImageData::smEmitterHooks;
   SimDataBlock* data =
       ShapeBaseImageData::asEmitterData(image->glassEmitter ? Sim::findObject(image->glassEmitter) : nullptr);
   if (!data || !hooks.startEmitter)
      return;
   // The first free slot, else the oldest hit's.
   U32 chosen = 0;
   while (chosen < MaxGlassEmitters && mGlassEmitter[chosen].emitter)
      ++chosen;
   if (chosen == MaxGlassEmitters)
      chosen = 0;
   GlassEmitter& glassSlot = mGlassEmitter[chosen];
   ShapeBaseImageData::releaseEmitter(glassSlot.emitter);
   glassSlot.emitter = hooks.startEmitter(data, true);
   glassSlot.point = hit.point;
   glassSlot.normal = hit.normal;
   glassSlot.time = 0.0f;
}

void ShapeBase::addHitDecal(DecalData* decal, const ColorF& color, const vode::RayCastResult& hit)
{
   if (!decal || !gDecalManager)
      return;
   // A random direction in the surface's plane turns the quad about the normal.
   const Point3F tangent = randomDirInCone(hit.normal, 90.0f, 90.0f, 0.0f, 360.0f);
   gDecalManager->addDecal(hit.point, tangent, hit.normal, decal, color);
}

// --- state emitters ---------------------------------------------------------------------------

void ShapeBase::startImageEmitter(MountedImage& image, const ShapeBaseImageData::StateData& state)
{
   const ShapeBaseImageData::EmitterHooks& hooks = ShapeBaseImageData::smEmitterHooks;
   SimDataBlock* data = state.emitter;
   if (!data || !hooks.startEmitter || !hooks.emitterDataOf)
      return;

   // The same emitter at the same node only runs longer.
   for (MountedImage::ImageEmitter& running : image.emitter)
      if (running.emitter && running.node == state.emitterNode && hooks.emitterDataOf(running.emitter) == data)
      {
         if (state.emitterTime > running.time)
            running.time = state.emitterTime;
         return;
      }

   // The last free slot, else the one with the least time (the first of equals).
   MountedImage::ImageEmitter* chosen = nullptr;
   for (MountedImage::ImageEmitter& slot : image.emitter)
      if (!slot.emitter)
         chosen = &slot;
   if (!chosen)
   {
      chosen = &image.emitter[0];
      for (MountedImage::ImageEmitter& slot : image.emitter)
         if (slot.time < chosen->time)
            chosen = &slot;
   }
   chosen->time = state.emitterTime;
   chosen->node = state.emitterNode;
   chosen->direction = state.emitterDirection;
   ShapeBaseImageData::releaseEmitter(chosen->emitter);
   chosen->emitter = hooks.startEmitter(data, false);
}

// --- the state billboard ----------------------------------------------------------------------

void ShapeBase::renderImageBillboard(const ShapeBaseImageData::StateData& state, U32 slot, SceneState* sceneState)
{
   const ShapeBaseImageData* image = mMountedImageList[slot].dataBlock;
   if (!image || !state.billboardTexture || state.index < 0 || state.index >= ShapeBaseImageData::MaxStates)
      return;
   const S32 index = state.index;

   MatrixF billboard;
   getRenderImageTransform(slot, state.billboardNode, &billboard);
   if (state.billboardClampAll)
      billboard.mul(MatrixF(Point3F(0.0f, 0.0f, state.billboardZRot * RadiansPerDegree)));
   else
   {
      Point3F forward = sceneState->getCameraForward();
      if (state.billboardClampZ)
         forward.z = 0.0f;
      forward.normalize();
      MatrixF facing = createOrientFromDir(forward);
      facing.setPosition(billboard.getPosition());
      billboard = facing;
   }

   const Point3F& scale = getScale();
   const F32 halfWidth = image->stateBillboardScale[index] * scale.x;
   const F32 halfHeight = image->stateBillboardScale[index] * scale.z;
   Point3F offset = normalizedIfLong(sceneState->getCameraPosition() - billboard.getPosition()) *
                    state.billboardOffsetToCamera;
   offset.set(offset.x * scale.x, offset.y * scale.y, offset.z * scale.z);

   // Drawn from corner 4 to corner 1.
   const Point3F corners[4] = {Point3F(-halfWidth, 0.0f, halfHeight), Point3F(halfWidth, 0.0f, halfHeight),
                               Point3F(halfWidth, 0.0f, -halfHeight), Point3F(-halfWidth, 0.0f, -halfHeight)};
   static const F32 texCoords[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
   const ColorI& color = image->stateBillboardColor[index];

   pushRenderState();
   setBlendMode(2);
   setTextureCombineMode(4);
   setDepthWrite(0);
   setTexture(state.billboardTexture.getHandle(), 0);
   beginPrimitive(PrimTriangleFan, VertexPCT, 4);
   for (U32 i = 0; i < 4; ++i)
   {
      const Point3F corner = billboard.mulP(corners[i]) + offset;
      vertex3f(corner.x, corner.y, corner.z);
      color4ub(color.red, color.green, color.blue, color.alpha);
      texCoord2f(texCoords[i][0], texCoords[i][1]);
   }
   endPrimitive();
   popRenderState();
}
