/*
 * Simulates and draws sprite particles and carries their settings between script, network stream
 * and particle pool. The datablock hands out particles from its own pool. A particle's init links
 * it to that datablock, update then works out its drawn position and colour, and render turns
 * these into one quad of four corners and colour bytes. Update must run after the parent's step
 * because it starts from the simulated position and colour found there. Render changes no particle
 * state, so what is drawn depends on the last init or update.
 */
#include "game/fx/spriteParticle.h"

#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "game/fx/particleDraw.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleForce.h"
#include "game/fx/particleStream_local.h"
#include "math/mOrientation.h"
#include "math/mRandom.h"

#include <cmath>

IMPLEMENT_CO_DATABLOCK(SpriteParticleDataBlock);

namespace {

constexpr F64 RadiansPerDegree = 0.017453292519943295;

} // namespace

// --- the datablock -----------------------------------------------------------------

void SpriteParticleDataBlock::initPersistFields()
{
   addGroup("sprite toggles");
   addField("billboard", TypeBool, Offset(billboard, SpriteParticleDataBlock));
   endGroup("sprite toggles");
   addGroup("displacement");
   addField("allowDisplacement", TypeBool, Offset(allowDisplacement, SpriteParticleDataBlock));
   addField("displacementVariance", TypeF32, Offset(displacementVariance, SpriteParticleDataBlock));
   addField("driftSpeed", TypeF32, Offset(driftSpeed, SpriteParticleDataBlock));
   addField("useDriftColor", TypeBool, Offset(useDriftColor, SpriteParticleDataBlock));
   addField("maxSpeed", TypeF32, Offset(maxSpeed, SpriteParticleDataBlock));
   addField("driftColor", TypeColorF, Offset(driftColor, SpriteParticleDataBlock));
   endGroup("displacement");
   inheritFields(&Parent::initPersistFields);
}

NewParticle* SpriteParticleDataBlock::AllocateParticle(NewParticleEmitter* emitter)
{
   // The pool is a member of this datablock, so a particle's storage belongs to the datablock that
   // allocated it and must go back through the same datablock's ReleaseParticle.
   return mPool.allocate(emitter);
}

void SpriteParticleDataBlock::ReleaseParticle(NewParticle* particle)
{
   mPool.release(particle);
}

U32 SpriteParticleDataBlock::getPoolBlockCount() const
{
   return mPool.getBlockCount();
}

void SpriteParticleDataBlock::packData(BitStream* stream)
{
   Parent::packData(stream);
   // Field order and encoding form a contract with unpackData. The billboard flag goes through
   // writeFlagByte while the other two flags use writeFlag, so swapping the helpers on one side
   // would shift what is read after it.
   writeFlagByte(stream, billboard);
   stream->writeFlag(allowDisplacement);
   stream->write(displacementVariance);
   stream->write(driftSpeed);
   stream->writeFlag(useDriftColor);
   stream->write(maxSpeed);
   writeColorBytes(stream, driftColor);
}

void SpriteParticleDataBlock::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   billboard = readFlagByte(stream);
   allowDisplacement = stream->readFlag();
   stream->read(&displacementVariance);
   stream->read(&driftSpeed);
   useDriftColor = stream->readFlag();
   stream->read(&maxSpeed);
   readColorBytes(stream, &driftColor);
}

// --- the particle ------------------------------------------------------------------

void SpriteParticle::init(const MatrixF& transform, const Point3F& emitterVelocity,
                          NewParticleDataBlock* dataBlock, SimSet* group)
{
   // The parent must run first: the position and colour read below come from the state it sets up.
   // Starting both positions at the simulated one means a new particle has no distance to drift.
   Parent::init(transform, emitterVelocity, dataBlock, group);
   drawnPosition = getPosition();
   targetPosition = drawnPosition;
   // The cast is unchecked, so the caller must pass a SpriteParticleDataBlock. Update and render
   // follow this pointer without a null test and therefore need init to have run.
   spriteData = static_cast<SpriteParticleDataBlock*>(dataBlock);
   // Drawn once per life, so a particle keeps the same share in each update. With a variance of 2,
   // a random 0.25 gives 0.5.
   displacementAmount = globalRandom.randF() * spriteData->displacementVariance;
   color = getColor();
}

void SpriteParticle::update(U32 ms)
{
   Parent::update(ms);
   color = getColor();
   const SpriteParticleDataBlock& data = *spriteData;
   // Without displacement the drawn position is the simulated one, and the early return also skips
   // the drift colour, which depends on a distance that does not exist here.
   if (!data.allowDisplacement)
   {
      drawnPosition = getPosition();
      return;
   }
   // The target restarts from the simulated position in each update, so pushes from forces do not
   // add up over time. The forces are evaluated with the drawn position, where the sprite is seen.
   targetPosition = getPosition();
   ParticleForce::displace(drawnPosition, displacementAmount, &targetPosition);

   // A fixed step toward the target whatever the distance: the drawn
   // position may pass the target and come back.
   const Point3F diff = targetPosition - drawnPosition;
   // Milliseconds become seconds here: a driftSpeed of 2 over 50 ms gives a step of 0.1 units.
   const F32 step = data.driftSpeed * F32(ms) * 0.001f;
   // A gap of at most 0.01 on each axis counts as zero distance. This avoids dividing by a length
   // near zero below, and it also leaves the colour unshifted. For a gap of (3, 4, 0) the distance
   // is 5, and a step of 0.1 moves the sprite by (0.06, 0.08, 0).
   const bool tiny = diff.x * diff.x <= 0.0001f && diff.y * diff.y <= 0.0001f &&
                     diff.z * diff.z <= 0.0001f;
   const F32 distance = tiny ? 0.0f : diff.len();
   if (distance <= 0.0001f)
      drawnPosition += diff * step;
   else
      drawnPosition += diff * (step / distance);

   // The lower bound on maxSpeed protects the division. With maxSpeed 2, a distance of 0.5 gives m
   // = 0.25, a blend of three quarters own colour and one quarter driftColor. A distance of 4
   // gives m = 2 and keep = -1, which goes beyond driftColor.
   if (data.useDriftColor && data.maxSpeed > 0.0001f)
   {
      const F32 m = distance / data.maxSpeed;
      const F32 keep = 1.0f - m;
      color.set(keep * color.red + m * data.driftColor.red,
                keep * color.green + m * data.driftColor.green,
                keep * color.blue + m * data.driftColor.blue,
                keep * color.alpha + m * data.driftColor.alpha);
   }
}

void SpriteParticle::render(const ParticleView& view)
{
   const ColorI bytes(colorChannelByte(color.red), colorChannelByte(color.green),
                      colorChannelByte(color.blue), colorChannelByte(color.alpha));
   const F32 hx = getSizeX() * 0.5f;
   const F32 hy = getSizeY() * 0.5f;
   const bool local = dataBlock->isLocalSpace;
   // Null means that drawnPosition is taken as a world position. This covers world-space particles
   // and also a local-space particle that has no emitter.
   const MatrixF* toWorld = local && emitter ? &emitter->getRenderTransform() : nullptr;
   Point3F corners[4];

   if (spriteData->billboard)
   {
      static const Point2F texCoords[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
      const F64 angle = F64(spin) * RadiansPerDegree;
      const F32 c = F32(std::cos(angle));
      const F32 s = F32(std::sin(angle));
      const F32 flat[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
      // The corners are turned in the XZ plane, with Y left at zero as the facing direction. With
      // hx = hy = 1 and a spin of 90, the corner (1, -1) moves to (1, 1).
      Point3F turned[4];
      for (U32 i = 0; i < 4; ++i)
         turned[i].set(c * flat[i][0] - s * flat[i][1], 0.0f, s * flat[i][0] + c * flat[i][1]);
      if (!toWorld)
      {
         // mulV rotates without translating, so the quad takes the camera's orientation while
         // staying centred on the particle.
         for (U32 i = 0; i < 4; ++i)
            corners[i] = view.camera.mulV(turned[i]) + drawnPosition;
      }
      else
      {
         // A local-space sprite is first placed in the world, then given its own frame from the
         // direction to the eye instead of sharing the camera's orientation.
         const Point3F world = toWorld->mulP(drawnPosition);
         Point3F toEye = view.cameraPosition - world;
         toEye.normalize();
         const MatrixF facing = createOrientFromDir(toEye);
         for (U32 i = 0; i < 4; ++i)
            corners[i] = facing.mulV(turned[i]) + world;
      }
      getParticleDrawPath().quad(corners, texCoords, bytes);
      return;
   }

   // These coordinates go with the corner order below: the first coordinate runs along the axis,
   // from the tail at 0 to the head at 1, and the second runs across it.
   static const Point2F texCoords[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
   Point3F axis;
   if (dataBlock->orientOnVelocity)
   {
      // A particle at rest has no direction to stretch along.
      if (velocity.lenSquared() == 0.0f)
         return;
      axis = velocity;
   }
   else
      axis = transform.getColumn3(2);
   Point3F position = drawnPosition;
   if (toWorld)
   {
      position = toWorld->mulP(position);
      axis = toWorld->mulV(axis);
   }
   // The cross product of the view ray and the axis is perpendicular to both, so the quad swings
   // around its axis to show its face to the viewer. The axis must already be in world space here,
   // as the camera position is.
   Point3F side = mCross(position - view.cameraPosition, axis);
   side.normalize();
   // Normalizing removes the speed and any scale in the emitter's transform, so the length comes
   // from the particle's Y size alone. A fast particle is not drawn longer than a slow one.
   axis.normalize();
   side *= hx;
   axis *= hy;
   corners[0] = position - axis + side;
   corners[1] = position - axis - side;
   corners[2] = position + axis - side;
   corners[3] = position + axis + side;
   getParticleDrawPath().quad(corners, texCoords, bytes);
}
