// Fireball atmospheres: the datablock, the settings update and the launch.
#include "game/fx/fireballAtmosphere.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/dataBlockPtrType.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "game/fx/debris.h"
#include "math/mOrientation.h"
#include "math/mRandom.h"
#include "sceneGraph/sceneState.h"
#include "sim/gameConnection.h"

#include <cmath>

// Carries a debris datablock reference and a set of drop settings from server to client and turns
// them into falling pieces there. The reference travels as an id that is resolved when the
// datablock is added, while the settings come with the object's ghost update. After that frame
// time drives the work: advanceTime gathers seconds and calls launchFireball, which builds a
// piece, works out its start and velocity and registers it.
IMPLEMENT_CO_DATABLOCK(FireballAtmosphereData);
IMPLEMENT_CO_NETOBJECT(FireballAtmosphere);
IMPLEMENT_DATABLOCK_PTR_TYPE(TypeFireballAtmosphereDataPtr, FireballAtmosphereData);

// --- FireballAtmosphereData -------------------------------------------------------------------

void FireballAtmosphereData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("fireball", TypeDebrisDataPtr, Offset(fireball, FireballAtmosphereData));
}

bool FireballAtmosphereData::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // The lookup runs only when the reference is still null and unpackData stored an id. An id that
   // matches no debris datablock is logged, yet the add still succeeds, with no fireball.
   if (!fireball && fireballId != 0)
   {
      fireball = dynamic_cast<DebrisData*>(Sim::findObject(SimObjectId(fireballId)));
      if (!fireball)
         Con::errorf("FireballAtmosphereData::preload: Invalid packet, bad datablockId(fireball): 0x%x",
                     U32(fireballId));
   }
   return true;
}

void FireballAtmosphereData::packData(BitStream* stream)
{
   Parent::packData(stream);
   // Sent relative to DataBlockObjectIdFirst to fit in DataBlockIdBits; unpackData adds the base
   // back.
   if (stream->writeFlag(fireball != nullptr))
      stream->writeInt(S32(fireball->getId() - DataBlockObjectIdFirst), GameBase::DataBlockIdBits);
}

void FireballAtmosphereData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   // Clearing the old reference makes onAdd resolve the id read next, where 0 stands for no
   // fireball.
   fireball = nullptr;
   fireballId = stream->readFlag()
                   ? S32(stream->readInt(GameBase::DataBlockIdBits) + DataBlockObjectIdFirst)
                   : 0;
}

// --- FireballAtmosphere ------------------------------------------------------------------------

FireballAtmosphere::FireballAtmosphere()
{
   mNetFlags |= Ghostable | ScopeAlways;
   mPhysicsEnabled = false;
}

void FireballAtmosphere::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("dropRadius", TypeF32, Offset(mDropRadius, FireballAtmosphere));
   addField("dropsPerMinute", TypeF32, Offset(mDropsPerMinute, FireballAtmosphere));
   addField("minDropAngle", TypeF32, Offset(mMinDropAngle, FireballAtmosphere));
   addField("maxDropAngle", TypeF32, Offset(mMaxDropAngle, FireballAtmosphere));
   addField("startVelocity", TypeF32, Offset(mStartVelocity, FireballAtmosphere));
   addField("dropHeight", TypeF32, Offset(mDropHeight, FireballAtmosphere));
   addField("dropDir", TypePoint3F, Offset(mDropDir, FireballAtmosphere));
}

bool FireballAtmosphere::onNewDataBlock(GameBaseData* block)
{
   // Checked first: a datablock of another class leaves the object as it was.
   auto* data = dynamic_cast<FireballAtmosphereData*>(block);
   if (!data)
      return false;
   mAtmosphereData = data;
   if (!Parent::onNewDataBlock(block))
      return false;
   scriptOnNewDataBlock();
   return true;
}

bool FireballAtmosphere::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (mAtmosphereData && mAtmosphereData->fireball)
      mAtmosphereData->fireball->terminalVelocity = mStartVelocity;
   // This is the axis of the launch cone, so it is brought to unit length: (0.5, 0.5, -0.5)
   // becomes about (0.577, 0.577, -0.577). A zero vector has no direction and is replaced by
   // straight up.
   if (mDropDir.len() > 0.0f)
      mDropDir.normalize();
   else
      mDropDir.set(0.0f, 0.0f, 1.0f);
   mObjBox = Box3F(-1000000.0f, -1000000.0f, -1000000.0f, 1000000.0f, 1000000.0f, 1000000.0f);
   resetWorldBox();
   addToScene();
   return true;
}

void FireballAtmosphere::onRemove()
{
   removeFromScene();
   Parent::onRemove();
}

bool FireballAtmosphere::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   takeRenderState(state, stateKey);
   return false;
}

void FireballAtmosphere::advanceTime(F32 seconds)
{
   Parent::advanceTime(seconds);
   if (!isGhost() || !(mDropsPerMinute > 0.0f))
      return;
   mAccumulated += seconds;
   const F32 period = 60.0f / mDropsPerMinute;
   if (mAccumulated > period)
   {
      // Subtracting the period instead of clearing the counter keeps the remainder: at 3 drops a
      // minute the period is 20 s, and 20.03 s leaves 0.03 s. The period is spent even when the
      // launch is skipped.
      mAccumulated -= period;
      launchFireball();
   }
}

bool FireballAtmosphere::launchFireball()
{
   GameConnection* connection = GameConnection::getConnectionToServer();
   MatrixF camera;
   if (!connection || !connection->getControlCameraTransform(0.0f, &camera))
      return false;
   const Point3F c = camera.getPosition();

   // Bound when it is added, so its datablock's callback runs once.
   auto* piece = new Debris;
   if (!mAtmosphereData || !piece->setDataBlock(mAtmosphereData->fireball))
   {
      delete piece;
      return false;
   }
   const Point3F d = randomDirInCone(mDropDir, mMinDropAngle, mMaxDropAngle, 0.0f, 360.0f);
   const Point3F v = d * mStartVelocity;
   // Limiting the angle from straight down to exactly 90 degrees leaves a random horizontal
   // heading.
   const Point3F h = randomDirInCone(Point3F(0.0f, 0.0f, -1.0f), 90.0f, 90.0f, 0.0f, 360.0f);
   const F32 distance = (0.9f * globalRandom.randF() + 0.1f) * mDropRadius;
   const F32 aimX = c.x + h.x * distance;
   const F32 aimY = c.y + h.y * distance;
   // A start velocity of 0 ends up here too; the division below needs a nonzero v.z.
   if (v.z == 0.0f)
   {
      delete piece;
      return false;
   }
   // Travel time along v from the aim point at z = 0 to dropHeight, negative for a falling piece.
   // With dropHeight 500 and v = (5, 0, -10), t is -50 and the start lies 250 units back in x, so
   // a straight flight meets z = 0 at the aim point.
   const F32 t = mDropHeight / v.z;
   const Point3F start(aimX + v.x * t, aimY + v.y * t, mDropHeight);
   if (!piece->registerObject())
   {
      delete piece;
      return false;
   }
   piece->init(start, v);
   return true;
}

U32 FireballAtmosphere::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   const U32 retMask = Parent::packUpdate(connection, mask, stream);
   if (stream->writeFlag(mask & SettingsMask))
   {
      // The maximum angle goes before the minimum; unpackUpdate assigns its nine values by
      // position, so both orders must change together.
      for (F32 value : {mDropRadius, mDropsPerMinute, mMaxDropAngle, mMinDropAngle, mStartVelocity,
                        mDropHeight, mDropDir.x, mDropDir.y, mDropDir.z})
         stream->write(value);
   }
   return retMask;
}

void FireballAtmosphere::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (!stream->readFlag())
      return;
   F32 values[9];
   for (F32& value : values)
      stream->read(&value);
   // The values wait in a local array until the read proves valid, so a truncated update changes
   // none of these settings.
   if (!stream->isValid())
      return;
   mDropRadius = values[0];
   mDropsPerMinute = values[1];
   mMaxDropAngle = values[2];
   mMinDropAngle = values[3];
   mStartVelocity = values[4];
   mDropHeight = values[5];
   mDropDir.set(values[6], values[7], values[8]);
}
