// Planar emitters: the datablock and the emission offsets over a rectangle
// or a disc.
#include "game/fx/planarEmitter.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/dataBlockPtrType.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "core/bitStream.h"
#include "game/fx/particle.h"
#include "math/mOrientation.h"
#include "math/mRandom.h"

IMPLEMENT_CO_DATABLOCK(PlanarParticleEmitterDataBlock);
IMPLEMENT_CONOBJECT(PlanarParticleEmitter);
IMPLEMENT_DATABLOCK_PTR_TYPE(TypePlanarParticleEmitterDataBlockPtr, PlanarParticleEmitterDataBlock);

void PlanarParticleEmitterDataBlock::initPersistFields()
{
   addField("extentX", TypeF32, Offset(extentX, PlanarParticleEmitterDataBlock));
   addField("extentY", TypeF32, Offset(extentY, PlanarParticleEmitterDataBlock));
   addField("isCircular", TypeBool, Offset(isCircular, PlanarParticleEmitterDataBlock));
   inheritFields(&Parent::initPersistFields);
}

NewParticleEmitter* PlanarParticleEmitterDataBlock::createEmitter()
{
   return new PlanarParticleEmitter;
}

// The parent's data goes first and the three fields follow in the order unpackData reads them; a
// field added or moved here must change there too, or everything after it is misread.
void PlanarParticleEmitterDataBlock::packData(BitStream* stream)
{
   Parent::packData(stream);
   stream->write(extentX);
   stream->write(extentY);
   stream->writeFlag(isCircular);
}

void PlanarParticleEmitterDataBlock::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   stream->read(&extentX);
   stream->read(&extentY);
   isCircular = stream->readFlag();
}

// Keeps the typed pointer and also its id, which onAdd uses to look the datablock up again. A
// datablock of another class leaves the pointer null and the id 0. Call this before registering
// the emitter.
void PlanarParticleEmitter::setDataBlock(NewParticleEmitterDataBlock* dataBlock)
{
   mPlanarData = dynamic_cast<PlanarParticleEmitterDataBlock*>(dataBlock);
   mPlanarDataId = mPlanarData ? S32(mPlanarData->getId()) : 0;
   Parent::setDataBlock(dataBlock);
}

bool PlanarParticleEmitter::onAdd()
{
   if (!Parent::onAdd())
      return false;
   mPlanarData = dynamic_cast<PlanarParticleEmitterDataBlock*>(
      Sim::findObject(SimObjectId(mPlanarDataId)));
   // Failing here refuses the registration, which matters because drawOffset uses mPlanarData
   // without testing it.
   if (!mPlanarData)
   {
      Con::errorf("Planar Particle Emitter Data missing!");
      return false;
   }
   if (auto* cleanup = dynamic_cast<SimGroup*>(Sim::findObject("MissionCleanup")))
      cleanup->addObject(this);
   return true;
}

Point3F PlanarParticleEmitter::drawOffset() const
{
   const Point3F& scale = getScale();
   if (mPlanarData->isCircular)
   {
      const F32 r = globalRandom.randF();
      // Both polar limits are 90 degrees from the Z axis, so the direction lies in the X-Y plane
      // at a random angle. Only extentX and scale.x set the distance: extentX 4, scale 1 and r 0.5
      // give a point 2 units out.
      const Point3F direction = randomDirInCone(Point3F(0.0f, 0.0f, 1.0f), 90.0f, 90.0f, 0.0f, 360.0f);
      return direction * (r * mPlanarData->extentX * scale.x);
   }
   const F32 r1 = globalRandom.randF();
   const F32 r2 = globalRandom.randF();
   // Each draw is mapped from 0..1 to -1..1 and then halved, since the extents are full sizes:
   // extentX 4, scale 1 and r1 0.75 give x = 0.5 * 4 * 0.5 = 1.
   return Point3F((2.0f * r1 - 1.0f) * mPlanarData->extentX * scale.x * 0.5f,
                  (2.0f * r2 - 1.0f) * mPlanarData->extentY * scale.y * 0.5f, 0.0f);
}

// Returns the address of the head of the list that took the particle, so the caller finds the new
// particle as its first entry; null when none could be allocated.
NewParticle** PlanarParticleEmitter::spawnParticle(const MatrixF& transform, const Point3F& velocity,
                                                   NewParticleDataBlock* data, SimSet* group)
{
   NewParticle* particle = data->AllocateParticle(this);
   if (!particle)
      return nullptr;
   MatrixF frame = transform;
   // The offset goes through the whole transform, so the plane turns with the emission frame; only
   // the position is replaced and the orientation stays.
   frame.setPosition(transform.mulP(drawOffset()));
   particle->init(frame, velocity, data, group);
   NewParticle** head = data->isBatchRendered ? &mBatchedParticles : &mParticles;
   particle->next = *head;
   *head = particle;
   return head;
}

// No emission transform is applied and the velocity is zero, so the offset stays in the emitter's
// own space. These particles share one list whatever isBatchRendered says.
NewParticle** PlanarParticleEmitter::spawnLocalParticle(NewParticleDataBlock* data, SimSet* group)
{
   NewParticle* particle = data->AllocateParticle(this);
   if (!particle)
      return nullptr;
   MatrixF frame;
   frame.setPosition(drawOffset());
   particle->init(frame, Point3F(0.0f, 0.0f, 0.0f), data, group);
   particle->next = mLocalParticles;
   mLocalParticles = particle;
   return &mLocalParticles;
}
