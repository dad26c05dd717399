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

// Stands in while there is no physics world. It is positive, like the result of worldGravity,
// because the launch formulas work with the size of the downward pull.
constexpr F32 DefaultGravity = 19.62f;

F32 worldGravity()
{
   if (!vode::getWorld())
      return DefaultGravity;
   dVector3 gravity;
   dWorldGetGravity(vode::getWorld(), gravity);
   // The z axis points up, so a world gravity of -19.62 gives 19.62. A world without gravity, or
   // with an upward one, gives zero or less, which launchTo tests for.
   return -F32(gravity[2]);
}

// Guards the velocities: a NaN or infinite value given to the body would spread into its position
// at the next physics step.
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
   // An emitter that did not register is known to nobody else, so it is deleted here. A registered
   // one is ended by its user through deleteWhenEmpty.
   delete emitter;
   return nullptr;
}

} // namespace

// --- the datablock ---------------------------------------------------------------------

void CombatItemData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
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
   // On the receiving side unpackData leaves only the id, which becomes a pointer here. A pointer
   // that is already set wins. A bad id is reported but does not fail the datablock: it registers
   // without an emitter.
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
   // The stream carries no field names, so unpackData must read the same fields in the same order
   // and with the same types; a field added here needs the same place there.
   stream->write(stopTime);
   stream->writeFlag(sticky);
   stream->writeFlag(distractItem);
   stream->writeFlag(collideWithProps);
   stream->writeFlag(collideWithActors);
   stream->write(distractedAttackCount);
   stream->write(closeDistance);
   // The flag tells the reader whether an id follows. The id goes out as its distance from
   // DataBlockObjectIdFirst, to fit DataBlockIdBits: the sixth datablock id is sent as 5, and
   // unpackData adds the base again.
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
   // Cleared because onAdd looks up the id only while the pointer is null; an old pointer would
   // hide the id read next. An id of 0 stands for no emitter.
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
   // Checked first: a datablock of another class leaves the object as it was.
   auto* data = dynamic_cast<CombatItemData*>(block);
   if (!data)
      return false;
   mItemData = data;
   if (!Parent::onNewDataBlock(block))
      return false;
   // Both branches are needed: an item can be given another datablock later, and the bits set for
   // the former one must then go.
   if (mItemData->collideWithProps)
      mPhysicsCollideBits |= PropBits;
   else
      mPhysicsCollideBits &= ~PropBits;
   // Last: the script may delete the item.
   scriptOnNewDataBlock();
   return true;
}

bool CombatItem::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (mItemData && mItemData->getShape())
   {
      // sizeBody measures this box, so the shape's bounds also decide how large the collision
      // sphere becomes.
      mObjBox = mItemData->getShape()->bounds;
      resetWorldBox();
   }
   // A ghost needs no ticks of its own: advanceTime copies the pose of the server object's body.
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
   // The field write changed only the member, so the value is sent through the setter for the rest
   // to follow. It goes in as a copy, which keeps the argument apart from the member the setter
   // writes.
   if (!strCompareNoCase(slotName, "position") || !strCompareNoCase(slotName, "rotation"))
      setTransform(MatrixF(mObjToWorld));
   else if (!strCompareNoCase(slotName, "scale"))
      setScale(Point3F(mObjScale));
}

// --- the body ------------------------------------------------------------------------------

void CombatItem::sizeBody()
{
   // The longest scaled side becomes mSize and the sphere is four times as wide, though at least
   // MinDiameter. Sides of 0.2, 0.1 and 0.3 at scale 1 give mSize 0.3 and a diameter of 1.2, so
   // radius 0.6 when MinDiameter is not larger. Once the item slides, advanceTime cuts the radius
   // to half of mSize, here 0.15.
   const Point3F extent = mObjBox.getExtents() * mObjScale;
   mSize = std::max(extent.x, std::max(extent.y, extent.z));
   const F32 diameter = std::max(4.0f * mSize, MinDiameter);
   mBody.setSphere(diameter * 0.5f, 1.0f);
}

void CombatItem::buildBody()
{
   mBody.create(this, vode::BodyGeom::Sphere, vode::BodyGeom::KeepMass);
   if (!mBody.body())
      return;
   sizeBody();
   mBody.setBodyPose(mObjToWorld);
   mPhysicsActive = true;
   // Registered last, when the sphere has its size and its pose; a failed create returns above and
   // leaves the item unregistered and inactive.
   vode::addCollider(this);
}

void CombatItem::createPhysics()
{
   // Ghosts get no body because they read the server object's through sourceBody. An existing body
   // is kept, so a repeated call changes nothing.
   if (isGhost() || !vode::getWorld() || mBody.body())
      return;
   buildBody();
}

void CombatItem::destroyPhysics()
{
   // Taken off the collider list before the body goes, so the list does not keep an item whose
   // body is destroyed.
   vode::removeCollider(this);
   mBody.destroy();
   mPhysicsActive = false;
}

void CombatItem::updatePhysicsTransform()
{
   if (!mBody.body())
      return;
   // Placing the item by hand also ends its flight. That is why throwItem sets the start before it
   // launches, and why advanceTime and freeze switch mPhysicsEnabled off while they copy the
   // body's own pose back.
   mBody.setBodyPose(mObjToWorld);
   mBody.setLinearVelocity(Point3F(0.0f, 0.0f, 0.0f));
   mBody.setAngularVelocity(Point3F(0.0f, 0.0f, 0.0f));
}

void CombatItem::updatePhysicsSize()
{
   if (!mBody.body())
      return;
   // This restores the full diameter even for a sliding item; the next advanceTime shrinks the
   // sphere again.
   sizeBody();
   mBody.setLinearVelocity(Point3F(0.0f, 0.0f, 0.0f));
   mBody.setAngularVelocity(Point3F(0.0f, 0.0f, 0.0f));
}

const vode::BodyGeom* CombatItem::sourceBody() const
{
   // A ghost borrows the body of its server object, which it can reach only within the same
   // process; otherwise the cast yields null and callers get none. The const_cast only serves to
   // make that lookup, the result is read and not changed.
   const CombatItem* source = this;
   if (isGhost())
      source = dynamic_cast<CombatItem*>(const_cast<CombatItem*>(this)->getServerObject());
   return source && source->mBody.body() ? &source->mBody : nullptr;
}

Point3F CombatItem::getBodyVelocity() const
{
   const vode::BodyGeom* body = sourceBody();
   return body ? body->getLinearVelocity() : Point3F(0.0f, 0.0f, 0.0f);
}

// Looks at the item's own body, not at sourceBody as getBodyVelocity does, so a ghost answers 0;
// getSphereRadius does the same.
F32 CombatItem::getBodyMass() const { return mBody.body() ? mBody.getMass() : 0.0f; }

NewParticleEmitter* CombatItem::getEmitter() const { return mEmitter; }

F32 CombatItem::getSphereRadius() const
{
   return mBody.geom() ? F32(dGeomSphereGetRadius(mBody.geom())) : 0.0f;
}

// --- throwing ------------------------------------------------------------------------------

void CombatItem::launchTo(const Point3F& target, SceneObject* thrower)
{
   // Stored before the checks, so contacts with the thrower are let through even when no launch
   // follows.
   mThrower = thrower;
   if (!mBody.body() || !isFinite(target))
      return;
   const Point3F p = getPosition();
   // The differences run from the target to the item, hence the minus signs in the final velocity.
   F32 dx = p.x - target.x;
   F32 dy = p.y - target.y;
   if (mItemData && !mItemData->sticky)
   {
      // Half a unit short of the target, towards the thrower; no direction
      // when the two coincide.
      Point3F u = p - target;
      const F32 length = u.len();
      u = length > 0.0f ? u / length : Point3F(0.0f, 0.0f, 0.0f);
      // The direction has three dimensions but only its level parts shorten the throw. An item 3
      // units away along x and 4 above the target has the direction (0.6, 0, 0.8), so dx becomes 3
      // - 0.3 = 2.7; the target height stays as given.
      dx = p.x - (target.x + u.x * 0.5f);
      dy = p.y - (target.y + u.y * 0.5f);
   }
   const F32 g = worldGravity();
   // The peak lies a third of the level distance above the higher end, so neither root below gets
   // a negative value. For 10 units on level ground at gravity 19.62 the peak is 3.3 up, rise and
   // fall take 0.58 s each, and the item leaves at about 8.6 level and 11.4 upward speed.
   const F32 apex = 0.33f * std::sqrt(dx * dx + dy * dy) + std::max(p.z, target.z);
   const F32 up = g > 0.0f ? std::sqrt(2.0f * (apex - p.z) / g) : 0.0f;
   const F32 down = g > 0.0f ? std::sqrt(2.0f * (apex - target.z) / g) : 0.0f;
   const F32 t = up + down;
   // Also reached when gravity does not pull down, as both times are then 0. The negated test
   // catches NaN too, and the divisions below need a positive time.
   if (!(t > 0.0f))
   {
      // Already there: nothing to fly.
      mBody.setLinearVelocity(Point3F(0.0f, 0.0f, 0.0f));
      return;
   }
   mBody.setLinearVelocity(Point3F(-dx / t, -dy / t, g * up));
}

void CombatItem::tossForward(const Point3F& direction, SceneObject* thrower)
{
   mThrower = thrower;
   // The height of the direction is ignored: the upward speed is fixed at 5, and a level direction
   // of length 1 gives a forward speed of 3.
   if (isFinite(direction))
      mBody.setLinearVelocity(Point3F(3.0f * direction.x, 3.0f * direction.y, 5.0f));
}

bool CombatItem::canLure(const char* characterType)
{
   if (!mItemData)
      return false;
   const char* answer = Con::executefObject(mItemData, "canLureCharacterType", characterType ? characterType : "");
   // Only the first character counts, so script must answer with 1; the word true is taken as no.
   return answer && answer[0] == '1';
}

// --- each frame ------------------------------------------------------------------------------

void CombatItem::advanceTime(F32 seconds)
{
   Parent::advanceTime(seconds);
   if (!isGhost() && mSliding && mSize > 0.0f)
      mBody.setSphereRadius(mSize * 0.5f);

   if (const vode::BodyGeom* source = sourceBody())
   {
      dBodyID body = source->body();
      MatrixF transform;
      vode::makeTransform(&transform, dBodyGetPosition(body), dBodyGetRotation(body));
      // Applied without moving the body back.
      const bool wanted = mPhysicsEnabled;
      mPhysicsEnabled = false;
      setTransform(transform);
      setRenderTransform(transform);
      mPhysicsEnabled = wanted;
      // An item that falls out of the world never lands, so being this low counts as a stop and
      // script still gets its notice.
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
      // The offset is in the item's own space, so the emitting point turns with the item.
      transform.setPosition(transform.mulP(mItemData->particleOffset));
      // Fractions of a millisecond are dropped: a frame of 0.0166 s emits for 16 ms.
      const U32 ms = seconds > 0.0f ? U32(seconds * 1000.0f) : 0;
      mEmitter->emitParticles(true, transform, getBodyVelocity(), ms, nullptr);
   }
}

void CombatItem::notifyStop()
{
   if (mStopNotified || !mItemData)
      return;
   // Set before the call, so script that leads back here cannot raise the notice twice. An item
   // without a datablock returned above with the flag unset and can still report later.
   mStopNotified = true;
   char id[16];
   strFormat(id, sizeof(id), "%d", S32(getId()));
   Con::executefObject(mItemData, "onCombatItemStop", id);
}

void CombatItem::stopBody()
{
   mBody.setLinearVelocity(Point3F(0.0f, 0.0f, 0.0f));
   // Only marks the stop, because contacts arrive during the physics step; advanceTime raises the
   // script call.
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
      const F32 mass = mBody.getMass();
      // The brake is worked out once, at the first sliding contact, as the force that uses up the
      // speed within stopTime. Speed 6, mass 2 and stopTime 3 give a force of -4, which slows by 2
      // a second and ends after 3 s of contact. The tiny substitute avoids dividing by zero and
      // stops almost at once.
      const F32 stopTime = mItemData->stopTime > 0.0f ? mItemData->stopTime : 0.001f;
      mBrake.set(-v.x * mass / stopTime, -v.y * mass / stopTime);
      mSliding = true;
   }
   // A negative product means the item still moves against the brake: speed 0.1 with brake -4
   // gives -0.4. Once the brake has turned it round, -0.05 gives +0.2 and the body is stopped
   // instead of being driven backwards. The force is added at each contact because ODE clears
   // forces after every step.
   if (v.x * mBrake.x + v.y * mBrake.y < 0.0f)
      mBody.addForce(Point3F(mBrake.x, mBrake.y, 0.0f));
   else
      stopBody();
   return true;
}

bool CombatItem::onPhysicsContact(dContact*, dxGeom* other, bool)
{
   if (!mBody.body() || !mItemData)
      return true;
   const U32 bits = U32(dGeomGetCategoryBits(other));
   const Point3F v = getBodyVelocity();
   // The answer false drops the contact, true keeps it. The thrower is tested first, or an item
   // starting inside the thrower's capsule would stop there.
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
      // A geom can carry world and actor bits at once; such an actor stops the item outright
      // instead of letting it slide.
      if (actor && mItemData->collideWithActors)
      {
         stopBody();
         return true;
      }
      return groundRule(v);
   }
   // Props, and actors the datablock does not collide with, keep an ordinary contact: the item
   // bounces off and is not reported as stopped.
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
   // A repeated trigger replaces the emitter, and the old one lives on until its particles are
   // gone. If the new one fails to start, mEmitter is null and advanceTime emits nothing.
   if (mEmitter)
      mEmitter->deleteWhenEmpty();
   mEmitter = startEmitter(mItemData->particleEmitter);
}

void CombatItem::freeze()
{
   dBodyID body = mBody.body();
   if (!body)
      return;
   mBody.stop();
   MatrixF transform;
   vode::makeTransform(&transform, dBodyGetPosition(body), dBodyGetRotation(body));
   const bool wanted = mPhysicsEnabled;
   mPhysicsEnabled = false;
   setTransform(transform);
   mPhysicsEnabled = wanted;
   // Without its geom the body has nothing to rest on, so gravity must be off or it would fall and
   // advanceTime would carry the item down with it.
   mBody.setGravityMode(false);
   if (mBody.geom())
      dGeomSetBody(mBody.geom(), nullptr);
}

// --- script ----------------------------------------------------------------------------------

ConsoleMethod(CombatItem, triggerParticleEffect, void, 2, 2, "()") { object->triggerParticleEffect(); }

// Does more than the script name says: the body also stops where it is and no longer falls.
ConsoleMethod(CombatItem, disableCollision, void, 2, 2, "()") { object->freeze(); }

// The thrower's side: the character's capsule lets its own item through.
PlayerMethod(throwItem, void)
{
   auto* item = dynamic_cast<CombatItem*>(Sim::findObject(argv[2]));
   if (!item)
   {
      Con::errorf("throwItem - Could not find item!");
      return;
   }
   // Told to the character before the launch, while launchTo and tossForward store the thrower in
   // the item, so each side knows the other before the item flies.
   object->setThrownItem(item);
   // A start that is no position leaves the item where it is.
   Point3F start;
   if (Con::scanWorldVector(argv[0], argv[3], &start))
   {
      MatrixF transform = item->getTransform();
      transform.setPosition(start);
      item->setTransform(transform);
   }
   Point3F target;
   // Without a target the item is tossed along the character's y axis, its forward direction. A
   // target that is given but cannot be read launches nothing, and the item's thrower stays as it
   // was.
   if (argc <= 4)
      item->tossForward(object->getRenderTransform().getColumn3(1), object);
   else if (Con::scanWorldVector(argv[0], argv[4], &target))
      item->launchTo(target, object);
}
