// Debris pieces and their datablock: validation, the datablock stream, the
// launch, the flight with its one contact, and drawing.
#include "game/fx/debris.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/dataBlockPtrType.h"
#include "console/scriptVectors.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "core/resourceManager.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"
#include "game/processList.h"
#include "game/shapeBase.h"
#include "math/mOrientation.h"
#include "math/mRandom.h"
#include "physics/vode.h"
#include "platform/platform.h"
#include "render/lightManager.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneGraph.h"
#include "sceneGraph/sceneRenderImage.h"
#include "sceneGraph/sceneState.h"
#include "sim/gameConnection.h"
#include "sim/sceneObjectContainer.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include <algorithm>
#include <cmath>

// Flies short-lived client-side pieces. DebrisData corrects its fields in onAdd and supplies the
// settings; each Debris draws its own random values from them when it is registered, so the
// datablock, position and velocity should be set before that. advanceTime then moves the render
// transform frame by frame, and processTick copies it into the simulated transform and deletes the
// piece once its lifetime has run out. Contacts use up bounces, and the last one can end, level or
// freeze the piece.
IMPLEMENT_CO_DATABLOCK(DebrisData);
IMPLEMENT_CONOBJECT(Debris);
IMPLEMENT_DATABLOCK_PTR_TYPE(TypeDebrisDataPtr, DebrisData);

namespace {

// With the terminator this exactly fills the 256-byte buffer in unpackData, so the two must change
// together.
constexpr U32 MaxNameLength = 255;
constexpr F32 Gravity = -9.81f;
constexpr F32 DegreesToRadians = 0.0174533f;

/// True when the value lies within lo..hi (a NaN never does).
bool inRange(F32 value, F32 lo, F32 hi) { return value >= lo && value <= hi; }

/// Every component 0.01 or less in size.
bool isTiny(const Point3F& v)
{
   // Tests each component, not the length. It guards the normalising of velocities and steps that
   // are close to zero.
   return std::fabs(v.x) <= 0.01f && std::fabs(v.y) <= 0.01f && std::fabs(v.z) <= 0.01f;
}

} // namespace

// --- DebrisData ---------------------------------------------------------------------------

DebrisData::DebrisData()
{
   texture = StringTable->insert("");
   shapeFile = texture;
}

DebrisData::~DebrisData()
{
   // Gives back the reference taken in preload.
   if (shape)
      shape->release();
}

void DebrisData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Display");
   addField("texture", TypeFilename, Offset(texture, DebrisData));
   addField("shapeFile", TypeFilename, Offset(shapeFile, DebrisData));
   addField("render2D", TypeBool, Offset(render2D, DebrisData));
   endGroup("Display");
   addGroup("Datablocks");
   addField("emitters", TypeNewParticleEmitterDataBlockPtr, Offset(emitters, DebrisData),
            EmitterCount, nullptr);
   addDeprecatedField("explosion");
   endGroup("Datablocks");
   addGroup("Physical Properties");
   addField("elasticity", TypeF32, Offset(elasticity, DebrisData));
   addField("friction", TypeF32, Offset(friction, DebrisData));
   addField("numBounces", TypeS32, Offset(numBounces, DebrisData));
   addField("bounceVariance", TypeS32, Offset(bounceVariance, DebrisData));
   addField("minSpinSpeed", TypeF32, Offset(minSpinSpeed, DebrisData));
   addField("maxSpinSpeed", TypeF32, Offset(maxSpinSpeed, DebrisData));
   addField("gravModifier", TypeF32, Offset(gravModifier, DebrisData));
   addField("terminalVelocity", TypeF32, Offset(terminalVelocity, DebrisData));
   addField("velocity", TypeF32, Offset(velocity, DebrisData));
   addField("velocityVariance", TypeF32, Offset(velocityVariance, DebrisData));
   addField("lifetime", TypeF32, Offset(lifetime, DebrisData));
   addField("lifetimeVariance", TypeF32, Offset(lifetimeVariance, DebrisData));
   addField("useRadiusMass", TypeBool, Offset(useRadiusMass, DebrisData));
   addField("baseRadius", TypeF32, Offset(baseRadius, DebrisData));
   endGroup("Physical Properties");
   addGroup("Behavior");
   addField("explodeOnMaxBounce", TypeBool, Offset(explodeOnMaxBounce, DebrisData));
   addField("staticOnMaxBounce", TypeBool, Offset(staticOnMaxBounce, DebrisData));
   addField("snapOnMaxBounce", TypeBool, Offset(snapOnMaxBounce, DebrisData));
   addField("fade", TypeBool, Offset(fade, DebrisData));
   addField("ignoreWater", TypeBool, Offset(ignoreWater, DebrisData));
   endGroup("Behavior");
}

bool DebrisData::onAdd()
{
   if (!Parent::onAdd())
      return false;
   for (U32 slot = 0; slot < EmitterCount; ++slot)
   {
      // A datablock from the stream arrives with ids and null pointers, which are resolved here.
      // Slots already holding a pointer, and empty slots with id 0, are skipped.
      if (emitters[slot] || !emitterIds[slot])
         continue;
      emitters[slot] = dynamic_cast<NewParticleEmitterDataBlock*>(
         Sim::findObject(SimObjectId(emitterIds[slot])));
      // An unknown id, or one of another class, leaves the slot empty and is reported; the
      // datablock itself still loads.
      if (!emitters[slot])
         Con::errorf("DebrisData::onAdd: Invalid packet, bad datablockId(emitter): 0x%x",
                     U32(emitterIds[slot]));
   }
   if (texture && texture[0])
      textureRef.load(texture, MeshTexture);
   else
      textureRef.release();

   const char* name = getName() ? getName() : "";
   auto warn = [name](const char* field) {
      Con::warnf("DebrisData(%s)::onAdd: %s invalid", name, field);
   };
   // A variance above the velocity could make the launch speed negative. For velocity 5 and
   // variance 8 the range would be -3 to 13; capped at 5 it is 0 to 10.
   if (velocityVariance > velocity)
   {
      warn("velocityVariance");
      velocityVariance = velocity;
   }
   if (!inRange(friction, -10.0f, 10.0f))
   {
      warn("friction");
      friction = 0.2f;
   }
   if (!inRange(elasticity, -10.0f, 10.0f))
   {
      warn("elasticity");
      elasticity = 0.2f;
   }
   if (!inRange(lifetime, 0.0f, 1000.0f))
   {
      warn("lifetime");
      lifetime = 3.0f;
   }
   // Has to follow the lifetime check, because the corrected lifetime is the limit. A lifetime of
   // 5000 becomes 3, and a variance of 4 is then reset to 0.
   if (!inRange(lifetimeVariance, 0.0f, lifetime))
   {
      warn("lifetimeVariance");
      lifetimeVariance = 0.0f;
   }
   // Taken as unsigned, so a negative count fails too.
   if (U32(numBounces) > 10000)
   {
      warn("numBounces");
      numBounces = 3;
   }
   // Compared with the bounce count as corrected above. As unsigned values, a negative variance is
   // larger than any accepted count and fails too.
   if (U32(bounceVariance) > U32(numBounces))
   {
      warn("bounceVariance");
      bounceVariance = 0;
   }
   if (!inRange(minSpinSpeed, -10000.0f, 10000.0f) || minSpinSpeed > maxSpinSpeed)
   {
      warn("minSpinSpeed");
      minSpinSpeed = maxSpinSpeed - 1.0f;
   }
   if (!inRange(maxSpinSpeed, -10000.0f, 10000.0f))
   {
      warn("maxSpinSpeed");
      maxSpinSpeed = 0.0f;
   }
   return true;
}

bool DebrisData::preload(bool server, char errorBuffer[PreloadErrorSize])
{
   if (!Parent::preload(server, errorBuffer))
      return false;
   // The server needs no shape. A shape that is already loaded ends the work here, so a repeated
   // preload takes no second reference.
   if (server || !shapeFile || !shapeFile[0] || shape)
      return true;
   TSShape* loaded = dynamic_cast<TSShape*>(ResourceMgr::getShared()->load(shapeFile));
   if (!loaded)
      return false;
   loaded->retain();
   shape = loaded;
   // Loads the materials before the first piece shows.
   TSShapeInstance warm(static_cast<ResourceObj*>(shape), true);
   return true;
}

// The order and width of every write are matched by unpackData; a change to one needs the same
// change in the other. Flags go out as whole bytes.
void DebrisData::packData(BitStream* stream)
{
   Parent::packData(stream);
   stream->write(elasticity);
   stream->write(friction);
   stream->write(numBounces);
   stream->write(bounceVariance);
   stream->write(minSpinSpeed);
   stream->write(maxSpinSpeed);
   for (bool flag : {render2D, explodeOnMaxBounce, staticOnMaxBounce, snapOnMaxBounce})
      stream->write(U8(flag ? 1 : 0));
   stream->write(lifetime);
   stream->write(lifetimeVariance);
   // The spin limits are written a second time, and unpackData reads both pairs.
   stream->write(minSpinSpeed);
   stream->write(maxSpinSpeed);
   stream->write(velocity);
   stream->write(velocityVariance);
   stream->write(U8(fade ? 1 : 0));
   stream->write(U8(useRadiusMass ? 1 : 0));
   stream->write(baseRadius);
   stream->write(gravModifier);
   stream->write(terminalVelocity);
   stream->write(U8(ignoreWater ? 1 : 0));
   stream->writeString(texture ? texture : "", MaxNameLength);
   stream->writeString(shapeFile ? shapeFile : "", MaxNameLength);
   // Ids are sent relative to the first datablock id so that they fit in DataBlockIdBits: the
   // first id plus 5 goes out as 5. An empty slot costs a single flag.
   for (NewParticleEmitterDataBlock* emitter : emitters)
      if (stream->writeFlag(emitter != nullptr))
         stream->writeInt(S32(emitter->getId() - DataBlockObjectIdFirst), GameBase::DataBlockIdBits);
}

void DebrisData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   auto readByte = [stream]() {
      // Starting from 0 makes a failed read count as false.
      U8 value = 0;
      stream->read(&value);
      return value != 0;
   };
   stream->read(&elasticity);
   stream->read(&friction);
   stream->read(&numBounces);
   stream->read(&bounceVariance);
   stream->read(&minSpinSpeed);
   stream->read(&maxSpinSpeed);
   render2D = readByte();
   explodeOnMaxBounce = readByte();
   staticOnMaxBounce = readByte();
   snapOnMaxBounce = readByte();
   stream->read(&lifetime);
   stream->read(&lifetimeVariance);
   stream->read(&minSpinSpeed);
   stream->read(&maxSpinSpeed);
   stream->read(&velocity);
   stream->read(&velocityVariance);
   fade = readByte();
   useRadiusMass = readByte();
   stream->read(&baseRadius);
   stream->read(&gravModifier);
   stream->read(&terminalVelocity);
   ignoreWater = readByte();
   char name[256];
   stream->readString(name);
   // Interned before the buffer is used again for the shape name.
   texture = StringTable->insert(name);
   stream->readString(name);
   shapeFile = StringTable->insert(name);
   for (U32 slot = 0; slot < EmitterCount; ++slot)
   {
      // Clearing the pointer is what makes onAdd look the id up; an id of 0 marks the slot as
      // empty.
      emitters[slot] = nullptr;
      emitterIds[slot] = stream->readFlag()
                            ? S32(stream->readInt(GameBase::DataBlockIdBits) + DataBlockObjectIdFirst)
                            : 0;
   }
}

// --- Debris -------------------------------------------------------------------------------

Debris::Debris()
{
   mTypeMask |= DebrisObjectType;
   mPhysicsCategoryBits |= 0x800;
   mPhysicsEnabled = false;
   // Both values are placeholders until onAdd draws them from the datablock.
   mLifetime = getRandomFloat(1.0f, 10.0f);
   mBounces = getRandomInt(0, 1);
}

Debris::~Debris() = default;

void Debris::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Misc");
   addField("lifetime", TypeF32, Offset(mLifetime, Debris));
   endGroup("Misc");
}

bool Debris::onNewDataBlock(GameBaseData* block)
{
   // Checked first: a datablock of another class leaves the object as it was.
   auto* data = dynamic_cast<DebrisData*>(block);
   if (!data)
      return false;
   mDebrisData = data;
   if (!Parent::onNewDataBlock(block))
      return false;
   // The script callback comes last, after this class and the parent have accepted the datablock.
   scriptOnNewDataBlock();
   return true;
}

bool Debris::onAdd()
{
   // Checked before the parent's onAdd, so that a refusal has nothing to undo. The connection is
   // needed again at the end, when the piece is added to it.
   GameConnection* connection = GameConnection::getConnectionToServer();
   if (!connection)
      return false;
   if (!Parent::onAdd())
      return false;
   if (!mDebrisData)
      return false;
   const DebrisData& data = *mDebrisData;

   // With a random number from 0 to 1 the bracket runs from -3 to 1. A lifetime of 3 with a
   // variance of 0.5 therefore gives 1.5 to 3.5 seconds.
   mLifetime = data.lifetime + data.lifetimeVariance * (4.0f * globalRandom.randF() - 3.0f);

   for (U32 slot = 0; slot < DebrisData::EmitterCount; ++slot)
   {
      if (!data.emitters[slot])
         continue;
      NewParticleEmitter* emitter = data.emitters[slot]->createEmitter();
      emitter->setDataBlock(data.emitters[slot]);
      // An emitter that cannot register is deleted here and its slot stays null; the piece flies
      // on without it.
      if (!emitter->registerObject())
      {
         Con::warnf("Could not register emitter for particle of class: %s",
                    data.getName() ? data.getName() : "");
         delete emitter;
         continue;
      }
      mEmitters[slot] = emitter;
   }

   const S32 variance = data.bounceVariance;
   mBounces = data.numBounces;
   // For 5 bounces and a variance of 2, the remainder is 0 to 4 and the result 3 to 7. The
   // unsigned cast keeps the remainder from going negative.
   if (variance > 0)
      mBounces += S32(U32(globalRandom.randI()) % U32(2 * variance + 1)) - variance;

   // Spin is in degrees per second. The z rate is cut to between a tenth and a half of its draw,
   // and there is no spin about y.
   mSpin.x = getRandomFloat(data.minSpinSpeed, data.maxSpinSpeed);
   mSpin.z = getRandomFloat(data.minSpinSpeed, data.maxSpinSpeed);
   mSpin.z *= getRandomFloat(0.1f, 0.5f);
   mSpin.y = 0.0f;

   mElasticity = data.elasticity;
   mFriction = data.friction;

   if (data.shape)
   {
      mObjBox = data.shape->bounds;
      mShapeInstance = std::make_unique<TSShapeInstance>(static_cast<ResourceObj*>(data.shape), true);
   }
   else
      mObjBox = Box3F(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
   resetWorldBox();

   // A datablock velocity of 0 keeps the launch velocity as given. Otherwise only its direction is
   // kept: (0, 0, 4) with velocity 10 and variance 2 becomes (0, 0, 8) to (0, 0, 12).
   if (data.velocity != 0.0f)
   {
      const F32 speed = data.velocity + getRandomFloat(-data.velocityVariance, data.velocityVariance);
      if (!isTiny(mVelocity))
         mVelocity.normalize();
      mVelocity *= speed;
   }

   if (data.useRadiusMass)
   {
      // Raising the radius to the base first keeps the factor at 1 or below for positive radii. A
      // radius of 4 on a base of 1 gives 0.25, so larger pieces spin more slowly.
      if (mRadius < data.baseRadius)
         mRadius = data.baseRadius;
      const F32 factor = data.baseRadius / mRadius;
      mElasticity *= factor;
      mFriction *= factor;
      mSpin *= factor;
   }

   // advanceTime starts each step from the render transform, so it must hold the launch pose
   // before the first frame.
   setRenderTransform(mObjToWorld);
   gClientContainer.addObject(this);
   if (gClientSceneGraph)
      gClientSceneGraph->addObjectToScene(this);
   gClientProcessList.addObject(this);
   connection->addObject(this);
   return true;
}

void Debris::onRemove()
{
   // Emitters are asked to go once empty, so particles already in the air can finish. The pointers
   // are dropped because the emitters now outlive the piece.
   for (NewParticleEmitter*& emitter : mEmitters)
   {
      if (emitter)
         emitter->deleteWhenEmpty();
      emitter = nullptr;
   }
   if (getSceneManager())
      getSceneManager()->removeObjectFromScene(this);
   if (getContainer())
      getContainer()->removeObject(this);
   Parent::onRemove();
}

// Moves both transforms and keeps the rotation. If called before registration, onAdd may still
// rescale the velocity; afterwards it is used as given.
void Debris::init(const Point3F& position, const Point3F& velocity)
{
   MatrixF transform = getTransform();
   transform.setPosition(position);
   setTransform(transform);
   setRenderTransform(transform);
   setVelocity(velocity);
}

void Debris::advanceTime(F32 seconds)
{
   Parent::advanceTime(seconds);
   mLifetime -= seconds;
   // Expiry is only recorded here; the deletion is left to processTick.
   if (mLifetime <= 0.0f)
   {
      mLifetime = 0.0f;
      return;
   }
   // Tested after the lifetime has been counted down, so a piece at rest still ages and
   // disappears.
   if (mStatic || !mDebrisData)
      return;
   const DebrisData& data = *mDebrisData;

   // The spun transform is set once, at the frame's new position: a render
   // transform costs an inverse and a box.
   const Point3F position = getRenderPosition();
   MatrixF transform = getRenderTransform();
   if (!mSpin.isZero())
   {
      // The turn is combined with a pure rotation; the position is filled in below once the flight
      // is known. At 90 degrees per second, a 0.1 second frame turns about 0.157 radians.
      transform.setPosition(Point3F(0.0f, 0.0f, 0.0f));
      transform.mul(MatrixF(mSpin * (seconds * DegreesToRadians)));
   }

   const F32 gravity = Gravity * data.gravModifier;
   // Above the limit the velocity is cut back to it and gravity is left out for this frame. A
   // limit of 0.0001 or less means no limit. Without one, a gravModifier of 1 changes the z
   // velocity by -0.981 in 0.1 seconds.
   if (data.terminalVelocity > 0.0001f && mVelocity.len() > data.terminalVelocity)
   {
      mVelocity.normalize();
      mVelocity *= data.terminalVelocity;
   }
   else
      mVelocity.z += gravity * seconds;
   const Point3F next = position + mVelocity * seconds;

   Point3F direction = next - position;
   vode::RayCastResult hit;
   bool contact = false;
   if (!isTiny(direction))
   {
      direction.normalize();
      // The ray reaches one radius beyond the new position, so contact is found when the edge
      // would touch: a step of 0.5 with radius 0.25 casts over 0.75.
      contact = vode::castRay(&hit, position, next + direction * mRadius, ContactMask, nullptr);
   }
   if (!contact)
   {
      transform.setPosition(next);
      setRenderTransform(transform);
      return;
   }
   // A contact stops the piece at the hit point. Unless it is made static or ends, gravity starts
   // it moving again from zero speed next frame.
   mVelocity.set(0.0f, 0.0f, 0.0f);
   transform.setPosition(hit.point);
   setRenderTransform(transform);
   // With a count of 3, the first two contacts return here and the third goes on to the final
   // actions. A count of 1 or less goes on at the first contact.
   if (--mBounces > 0)
      return;
   if (data.explodeOnMaxBounce)
      mLifetime = 0.0f;
   if (data.snapOnMaxBounce)
   {
      // Keeps the heading and drops the tilt: a forward axis of (0.6, 0, -0.8) is flattened to
      // (0.6, 0, 0) before the upright orientation is built from it.
      Point3F forward = getRenderTransform().getColumn3(1);
      forward.z = 0.0f;
      MatrixF flat = createOrientFromDir(forward);
      flat.setPosition(getPosition() + Point3F(0.0f, 0.0f, 0.1f));
      setRenderTransform(flat);
   }
   if (data.staticOnMaxBounce)
      mStatic = true;
}

void Debris::processTick(const Move* move)
{
   Parent::processTick(move);
   // The flight moves only the render transform, so each tick brings the simulated one up to it.
   setTransform(getRenderTransform());
   if (mLifetime <= 0.0f)
      deleteObject();
}

bool Debris::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   if (!takeRenderState(state, stateKey))
      return false;
   if (!state->isObjectRendered(this) || !mShapeInstance)
      return false;
   // The distance is divided by the largest scale, so bigger pieces keep finer detail: at distance
   // 20 and scale 2, detail is chosen as for 10. A scale of 0 or below leaves the distance
   // unchanged.
   const F32 scale = std::max(std::max(mObjScale.x, mObjScale.y), mObjScale.z);
   const F32 distance = (state->getCameraPosition() - getRenderPosition()).len();
   mDetail = mShapeInstance->selectCurrentDetailByDistance(distance *
                                                           (scale > 0.0f ? 1.0f / scale : 1.0f));
   // A negative detail means there is nothing to draw at this distance, so no image is queued.
   // Otherwise renderObject uses the stored value.
   if (mDetail < 0)
      return false;
   auto* image = new SceneRenderImage;
   image->obj = this;
   image->isTranslucent = true;
   image->sortType = SortTypePoint;
   state->setImageRefPoint(this, image);
   state->insertRenderImage(image);
   return false;
}

void Debris::renderObject(SceneState*, SceneRenderImage*)
{
   pushMatrix(MatrixWorld);
   if (SceneGraph* graph = getSceneManager())
      graph->getLightManager().selectLightsForObject(this);
   if (mShapeInstance && mDetail >= 0)
   {
      mShapeInstance->setCurrentDetail(mDetail);
      // This inner matrix covers the shape alone; the billboard below is placed by world position
      // and must not be transformed by the piece as well.
      pushMatrix(MatrixWorld);
      multMatrix(MatrixWorld, &getRenderTransform());
      scaleMatrix(MatrixWorld, mObjScale.x, mObjScale.y, mObjScale.z);
      setTransform(getRenderTransform());
      mShapeInstance->animate();
      ShapeBase::renderInstancePass(mShapeInstance.get(), false);
      popMatrix(MatrixWorld);
   }
   if (mDebrisData && mDebrisData->render2D)
   {
      pushRenderState();
      setCullMode(0);
      setBlendMode(1);
      setTextureCombineMode(3);
      TextureObject* texture = mDebrisData->textureRef.getObject();
      // Without a loaded texture the handle 0 is set, so no earlier texture carries over.
      setTexture(texture ? texture->handle : 0, 0);
      drawBillboard(getPosition(), 0.1f, 0.0f);
      popRenderState();
   }
   popMatrix(MatrixWorld);
}

ConsoleMethod(Debris, init, bool, 4, 4, "(position, velocity)")
{
   // Missing components count as 0.
   Point3F position;
   Point3F velocity;
   // Both vectors are read before anything changes, so a failed one returns false and leaves the
   // piece where it was.
   if (!Con::scanWorldVector(argv[0], argv[2], &position) || !Con::scanWorldVector(argv[0], argv[3], &velocity))
      return false;
   object->init(position, velocity);
   return true;
}
