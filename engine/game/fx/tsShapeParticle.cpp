/*
 * Draws particles as instances of a shape that their datablock holds by counted reference. The
 * datablock sends the shape's name, loads it in loadResources and hands out particles from its own
 * pool. A particle's init builds an instance from the loaded shape, so the shape has to be loaded
 * before particles are born, and render places and draws that instance.
 */
#include "game/fx/tsShapeParticle.h"

#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "core/resourceManager.h"
#include "game/shapeBase.h"
#include "render/lightManager.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneGraph.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

IMPLEMENT_CO_DATABLOCK(TSShapeParticleDataBlock);

namespace {

// Leaves room for the terminator in the 256-character buffer of unpackData.
constexpr U32 MaxNameLength = 255;
/// The light mask shape particles are lit with.
constexpr U32 ShapeParticleLightMask = 8192;

} // namespace

// --- the datablock -----------------------------------------------------------------

TSShapeParticleDataBlock::~TSShapeParticleDataBlock()
{
   if (shape)
      shape->release();
}

void TSShapeParticleDataBlock::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Shape");
   addField("shapeName", TypeString, Offset(shapeName, TSShapeParticleDataBlock));
   endGroup("Shape");
}

NewParticle* TSShapeParticleDataBlock::AllocateParticle(NewParticleEmitter* emitter)
{
   return mPool.allocate(emitter);
}

void TSShapeParticleDataBlock::ReleaseParticle(NewParticle* particle)
{
   // A particle goes back to the pool it came from, and each datablock has its own.
   mPool.release(particle);
}

bool TSShapeParticleDataBlock::loadResources(char error[ErrorSize])
{
   if (!Parent::loadResources(error))
      return false;
   if (!shapeName || !shapeName[0])
      return true;
   TSShape* loaded = dynamic_cast<TSShape*>(ResourceMgr::getShared()->load(shapeName));
   // The new reference is taken before the old one is given up: if the load returns the shape
   // already held, releasing first could drop its last reference. A null result still replaces the
   // old shape.
   if (loaded)
      loaded->retain();
   if (shape)
      shape->release();
   shape = loaded;
   return true;
}

void TSShapeParticleDataBlock::packData(BitStream* stream)
{
   Parent::packData(stream);
   stream->writeString(shapeName ? shapeName : "", MaxNameLength);
}

void TSShapeParticleDataBlock::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   char name[256];
   stream->readString(name);
   shapeName = StringTable->insert(name);
}

// --- the particle --------------------------------------------------------------------

TSShapeParticle::~TSShapeParticle() { delete shapeInstance; }

void TSShapeParticle::init(const MatrixF& transform, const Point3F& emitterVelocity,
                           NewParticleDataBlock* dataBlock, SimSet* group)
{
   Parent::init(transform, emitterVelocity, dataBlock, group);
   shapeData = static_cast<TSShapeParticleDataBlock*>(dataBlock);
   // A reused particle may still hold the instance of its last life. Nulling the pointer also lets
   // render skip the particle when the datablock has no shape.
   delete shapeInstance;
   shapeInstance = nullptr;
   if (!shapeData->shape)
      return;
   shapeInstance = new TSShapeInstance(static_cast<ResourceObj*>(shapeData->shape), true);
   shapeInstance->cloneMaterialList();
}

void TSShapeParticle::render(const ParticleView&)
{
   if (!shapeInstance)
      return;
   const Point3F position = getPosition();
   // The radius is the distance from the shape's origin to the max corner of its bounds, so a
   // corner at (3, 4, 0) gives 5; the particle's size does not enter.
   if (gClientSceneGraph)
      gClientSceneGraph->getLightManager().selectLights(position, shapeData->shape->bounds.max.len(),
                                                        ShapeParticleLightMask);
   pushMatrix(MatrixWorld);
   translateMatrix(MatrixWorld, position.x, position.y, position.z);
   scaleMatrix(MatrixWorld, getSizeX(), getSizeY(), getSizeZ());
   const Point3F& axis = shapeData->rotationAxis;
   rotateMatrix(MatrixWorld, spin, axis.x, axis.y, axis.z);
   shapeInstance->setCurrentDetail(0);
   ShapeBase::renderInstancePass(shapeInstance, shapeData->hasTransparency);
   popMatrix(MatrixWorld);
}
