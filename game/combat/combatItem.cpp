// Combat items: the datablock and its transfer, the item's sphere body,
// its launch, its contacts (through the thrower, up through walls, braking
// on the ground), the stop notice and the particle effect.
#include "game/combat/combatItem.h"

#include "console/console.h"
#include "console/scriptVectors.h"
#include "core/bitStream.h"
#include "game/player.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"
#include "game/playerScriptTable.h"
#include "physics/vode.h"
#include "platform/platform.h"
#include "ts/tsShape.h"

#include <ode/ode.h>

#include <algorithm>
#include <cmath>

IMPLEMENT_CO_DATABLOCK(CombatItemData);
IMPLEMENT_CO_NETOBJECT(CombatItem);

namespace {

constexpr F32 DefaultGravity = 19.62f;

F32 worldGravity()
{
   if (!vode::getWorld())
      return DefaultGravity;
   dVector3 gravity;
   dWorldGetGravity(vode::getWorld(), gravity);
   return -F32(gravity[2]);
}

bool isFinite(const Point3F& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

/// Starts an emitter of the datablock; null (with the warning) when it does
/// not register.
NewParticleEmitter* startEmitter(NewParticleEmitterDataBlock* data)
{
   NewParticleEmitter* emitter = data->createEmitter();
   emitter->setDataBlock(data);
   if (emitter->registerObject())
      return emitter;
   Con::warnf("Could not register emitter for particle of class: %s", data->getName() ? data->getName() : "");
   delete emitter;
   return nullptr;
}

} // namespace

// --- the datablock ---------------------------------------------------------------------

void CombatItemData::initPersistFields()
{
   Parent::initPersistFields();
   addField("stopTime", TypeF32, Offset(stopTime, CombatItemData));
   addField("sticky", TypeBool, Offset(sticky, CombatItemData));
   addField("distractItem", TypeBool, Offset(distractItem, CombatItemData));
   addField("collideWithProps", TypeBool, Offset(collideWithProps, CombatItemData));
   addField("collideWithActors", TypeBool, Offset(collideWithActors, CombatItemData));
   addField("distractedAttackCount", TypeS32, Offset(distractedAttackCount, CombatItemData));
   addField("closeDistance", TypeF32, Offset(closeDistance, CombatItemData));
   addField("particleEmitter", TypeNewParticleEmitterDataBlockPtr, Offset(particleEmitter, CombatItemData));
   addField("particleOffset", TypePoint3F, Offset(particleOffset, CombatItemData));
}

bool CombatItemData::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (!particleEmitter && particleEmitterId)
   {
      SimObject* object = Sim::findObject(SimObjectId(particleEmitterId));
      particleEmitter = dynamic_cast<NewParticleEmitterDataBlock*>(object);
      if (!particleEmitter)
         Con::errorf("CombatItemData::onAdd bad id: 0x%x", U32(particleEmitterId));
   }
   return true;
}

void CombatItemData::packData(BitStream* stream)
{
   Parent::packData(stream);
   stream->write(stopTime);
   stream->writeFlag(sticky);
   stream->writeFlag(distractItem);
   stream->writeFlag(collideWithProps);
   stream->writeFlag(collideWithActors);
   stream->write(distractedAttackCount);
   stream->write(closeDistance);
   if (stream->writeFlag(particleEmitter != nullptr))
      stream->writeInt(S32(particleEmitter->getId() - DataBlockObjectIdFirst), GameBase::DataBlockIdBits);
   stream->write(particleOffset.x);
   stream->write(particleOffset.y);
   stream->write(particleOffset.z);
}

void CombatItemData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   stream->read(&stopTime);
   sticky = stream->readFlag();
   distractItem = stream->readFlag();
   collideWithProps = stream->readFlag();
   collideWithActors = stream->readFlag();
   stream->read(&distractedAttackCount);
   stream->read(&closeDistance);
   particleEmitter = nullptr;
   particleEmitterId =
       stream->readFlag() ? stream->readInt(GameBase::DataBlockIdBits) + S32(DataBlockObjectIdFirst) : 0;
   stream->read(&particleOffset.x);
   stream->read(&particleOffset.y);
   stream->read(&particleOffset.z);
}

// --- the item ------------------------------------------------------------------------------

CombatItem::CombatItem()
{
   mNetFlags |= Ghostable;
   mPhysicsCategoryBits |= CategoryBits;
   if (mPhysicsCollideBits)
      Con::errorf("Nonempty mask?");
   mPhysicsCollideBits |= CollideBits;
}

CombatItem::~CombatItem() = default;

bool CombatItem::onNewDataBlock(GameBaseData* block)
{
   mItemData = dynamic_cast<CombatItemData*>(block);
   if (!mItemData || !Parent::onNewDataBlock(block))
      return false;
   scriptOnNewDataBlock();
   if (mItemData->collideWithProps)
      mPhysicsCollideBits |= PropBits;
   else
      mPhysicsCollideBits &= ~PropBits;
   return true;
}

bool CombatItem::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (mItemData && mItemData->getShape())
   {
      mObjBox = mItemData->getShape()->bounds;
      resetWorldBox();
   }
   if (isGhost())
      ITickable::setProcessTicks(false);
   addToScene();
   return true;
}

void CombatItem::onRemove()
{
   // Its particles die out on their own.
   if (mEmitter)
      mEmitter->deleteWhenEmpty();
   mEmitter = nullptr;
   removeFromScene();
   Parent::onRemove();
}

void CombatItem::onStaticModified(const char* slotName)
{
   if (!slotName)
      return;
   if (!strCompareNoCase(slotName, "position") || !strCompareNoCase(slotName, "rotation"))
      setTransform(MatrixF(mObjToWorld));
   else if (!strCompareNoCase(slotName, "scale"))
      setScale(Point3F(mObjScale));
}

// --- the body ------------------------------------------------------------------------------

void CombatItem::sizeBody()
{
   const Point3F extent = mObjBox.getExtents() * mObjScale;
   mSize = std::max(extent.x, std::max(extent.y, extent.z));
   const F32 diameter = std::max(4.0f * mSize, MinDiameter);
   dMass mass;
   dMassSetSphere(&mass, 1, diameter * 0.5f);
   dBodySetMass(mBody, &mass);
   dGeomSphereSetRadius(mSphere, diameter * 0.5f);
}

void CombatItem::buildBody()
{
   mBody = dBodyCreate(vode::getWorld());
   mSphere = dCreateSphere(nullptr, MinDiameter * 0.5f);
   sizeBody();
   dGeomSetBody(mSphere, mBody);
   dGeomSetData(mSphere, this);
   dGeomSetCategoryBits(mSphere, mPhysicsCategoryBits);
   dGeomSetCollideBits(mSphere, mPhysicsCollideBits);
   vode::updateGeomSpace(mSphere);
   dReal position[4];
   dReal rotation[12];
   vode::matrixToOdeRotation(position, rotation, mObjToWorld, true);
   dBodySetPosition(mBody, position[0], position[1], position[2]);
   dBodySetRotation(mBody, rotation);
   mPhysicsActive = true;
   vode::addCollider(this);
}

void CombatItem::createPhysics()
{
   if (isGhost() || !vode::getWorld() || mBody)
      return;
   buildBody();
}

void CombatItem::destroyPhysics()
{
   vode::removeCollider(this);
   vode::destroyGeomAndBody(mSphere, mBody);
   mPhysicsActive = false;
}

void CombatItem::updatePhysicsTransform()
{
   if (!mBody)
      return;
   dReal position[4];
   dReal rotation[12];
   vode::matrixToOdeRotation(position, rotation, mObjToWorld, true);
   dBodySetPosition(mBody, position[0], position[1], position[2]);
   dBodySetRotation(mBody, rotation);
   dBodySetLinearVel(mBody, 0, 0, 0);
   dBodySetAngularVel(mBody, 0, 0, 0);
}

void CombatItem::updatePhysicsSize()
{
   if (!mBody)
      return;
   sizeBody();
   dBodySetLinearVel(mBody, 0, 0, 0);
   dBodySetAngularVel(mBody, 0, 0, 0);
}

dBodyID CombatItem::sourceBody() const
{
   if (!isGhost())
      return mBody;
   auto* server = dynamic_cast<CombatItem*>(const_cast<CombatItem*>(this)->getServerObject());
   return server ? server->mBody : nullptr;
}

Point3F CombatItem::getBodyVelocity() const
{
   dBodyID body = sourceBody();
   if (!body)
      return Point3F(0.0f, 0.0f, 0.0f);
   const dReal* v = dBodyGetLinearVel(body);
   return Point3F(F32(v[0]), F32(v[1]), F32(v[2]));
}

F32 CombatItem::getBodyMass() const
{
   if (!mBody)
      return 0.0f;
   dMass mass;
   dBodyGetMass(mBody, &mass);
   return F32(mass.mass);
}

NewParticleEmitter* CombatItem::getEmitter() const { return mEmitter; }

F32 CombatItem::getSphereRadius() const { return mSphere ? F32(dGeomSphereGetRadius(mSphere)) : 0.0f; }

// --- throwing ------------------------------------------------------------------------------

void CombatItem::launchTo(const Point3F& target, SceneObject* thrower)
{
   mThrower = thrower;
   if (!mBody || !isFinite(target))
      return;
   const Point3F p = getPosition();
   F32 dx = p.x - target.x;
   F32 dy = p.y - target.y;
   if (mItemData && !mItemData->sticky)
   {
      // Half a unit short of the target, towards the thrower; no direction
      // when the two coincide.
      Point3F u = p - target;
      const F32 length = u.len();
      u = length > 0.0f ? u / length : Point3F(0.0f, 0.0f, 0.0f);
      dx = p.x - (target.x + u.x * 0.5f);
      dy = p.y - (target.y + u.y * 0.5f);
   }
   const F32 g = worldGravity();
   const F32 apex = 0.33f * std::sqrt(dx * dx + dy * dy) + std::max(p.z, target.z);
   const F32 up = g > 0.0f ? std::sqrt(2.0f * (apex - p.z) / g) : 0.0f;
   const F32 down = g > 0.0f ? std::sqrt(2.0f * (apex - target.z) / g) : 0.0f;
   const F32 t = up + down;
   if (!(t > 0.0f))
   {
      // Already there: nothing to fly.
      dBodySetLinearVel(mBody, 0, 0, 0);
      return;
   }
   dBodySetLinearVel(mBody, -dx / t, -dy / t, g * up);
}

void CombatItem::tossForward(const Point3F& direction, SceneObject* thrower)
{
   mThrower = thrower;
   if (mBody && isFinite(direction))
      dBodySetLinearVel(mBody, 3.0f * direction.x, 3.0f * direction.y, 5.0f);
}

bool CombatItem::canLure(const char* characterType)
{
   if (!mItemData)
      return false;
   const char* answer = Con::executefObject(mItemData, "canLureCharacterType", characterType ? characterType : "");
   return answer && answer[0] == '1';
}

// --- each frame ------------------------------------------------------------------------------

void CombatItem::advanceTime(F32 seconds)
{
   Parent::advanceTime(seconds);
   if (!isGhost() && mSliding && mSize > 0.0f && mSphere)
      dGeomSphereSetRadius(mSphere, mSize * 0.5f);

   if (dBodyID body = sourceBody())
   {
      MatrixF transform;
      vode::makeTransform(&transform, dBodyGetPosition(body), dBodyGetRotation(body));
      // Applied without moving the body back.
      const bool wanted = mPhysicsEnabled;
      mPhysicsEnabled = false;
      setTransform(transform);
      setRenderTransform(transform);
      mPhysicsEnabled = wanted;
      if (dBodyGetPosition(body)[2] < LostHeight)
         mStopPending = true;
   }
   if (mStopPending && !mStopNotified)
   {
      // Raised here rather than inside the physics step: script may delete
      // the item in answer.
      const SimObjectPtr<CombatItem> self(this);
      notifyStop();
      if (!self)
         return;
   }

   if (mEmitter && mItemData)
   {
      MatrixF transform = getRenderTransform();
      transform.setPosition(transform.mulP(mItemData->particleOffset));
      const U32 ms = seconds > 0.0f ? U32(seconds * 1000.0f) : 0;
      mEmitter->emitParticles(true, transform, getBodyVelocity(), ms, nullptr);
   }
}

void CombatItem::notifyStop()
{
   if (mStopNotified || !mItemData)
      return;
   mStopNotified = true;
   char id[16];
   strFormat(id, sizeof(id), "%d", S32(getId()));
   Con::executefObject(mItemData, "onCombatItemStop", id);
}

void CombatItem::stopBody()
{
   if (mBody)
      dBodySetLinearVel(mBody, 0, 0, 0);
   mStopPending = true;
}

// --- contacts ------------------------------------------------------------------------------

bool CombatItem::groundRule(const Point3F& v)
{
   if (mItemData->sticky || !(v.x * v.x + v.y * v.y > 0.0f))
   {
      stopBody();
      return true;
   }
   if (!mSliding)
   {
      dMass mass;
      dBodyGetMass(mBody, &mass);
      const F32 stopTime = mItemData->stopTime > 0.0f ? mItemData->stopTime : 0.001f;
      mBrake.set(-v.x * F32(mass.mass) / stopTime, -v.y * F32(mass.mass) / stopTime);
      mSliding = true;
   }
   if (v.x * mBrake.x + v.y * mBrake.y < 0.0f)
      dBodyAddForce(mBody, mBrake.x, mBrake.y, 0);
   else
      stopBody();
   return true;
}

bool CombatItem::onPhysicsContact(dContact*, dxGeom* other, bool)
{
   if (!mBody || !mItemData)
      return true;
   const U32 bits = U32(dGeomGetCategoryBits(other));
   const Point3F v = getBodyVelocity();
   if ((bits & ShapeBaseObjectType) && mThrower && dGeomGetData(other) == mThrower.getObject())
      return false;
   if (bits & CameraObjectType)
      return false;
   const bool actor = (bits & ShapeBaseObjectType) != 0;
   if (bits & WorldBits)
   {
      // Rising items pass up through world geometry.
      if (v.z > 0.0f)
         return false;
      if (actor && mItemData->collideWithActors)
      {
         stopBody();
         return true;
      }
      return groundRule(v);
   }
   if (!actor || !mItemData->collideWithActors)
      return true;
   if (v.z > 0.0f)
      return false;
   stopBody();
   return true;
}

// --- effect and freezing ---------------------------------------------------------------------

void CombatItem::triggerParticleEffect()
{
   if (!mItemData || !mItemData->particleEmitter)
      return;
   if (mEmitter)
      mEmitter->deleteWhenEmpty();
   mEmitter = startEmitter(mItemData->particleEmitter);
}

void CombatItem::disableCollision()
{
   if (!mBody)
      return;
   dBodySetForce(mBody, 0, 0, 0);
   dBodySetTorque(mBody, 0, 0, 0);
   dBodySetAngularVel(mBody, 0, 0, 0);
   dBodySetLinearVel(mBody, 0, 0, 0);
   MatrixF transform;
   vode::makeTransform(&transform, dBodyGetPosition(mBody), dBodyGetRotation(mBody));
   const bool wanted = mPhysicsEnabled;
   mPhysicsEnabled = false;
   setTransform(transform);
   mPhysicsEnabled = wanted;
   dBodySetGravityMode(mBody, 0);
   if (mSphere)
      dGeomSetBody(mSphere, nullptr);
}

// --- script ----------------------------------------------------------------------------------

ConsoleMethod(CombatItem, triggerParticleEffect, void, 2, 2, "()") { object->triggerParticleEffect(); }

ConsoleMethod(CombatItem, disableCollision, void, 2, 2, "()") { object->disableCollision(); }

// The thrower's side: the character's capsule lets its own item through.
PlayerMethod(throwItem, void)
{
   auto* item = dynamic_cast<CombatItem*>(Sim::findObject(argv[2]));
   if (!item)
   {
      Con::errorf("throwItem - Could not find item!");
      return;
   }
   object->setThrownItem(item);
   // A start that is no position leaves the item where it is.
   const Point3F start = Con::scanVector(argv[3]);
   if (isFinite(start))
   {
      MatrixF transform = item->getTransform();
      transform.setPosition(start);
      item->setTransform(transform);
   }
   if (argc > 4)
      item->launchTo(Con::scanVector(argv[4]), object);
   else
      item->tossForward(object->getRenderTransform().getColumn3(1), object);
}
