// Player movement: the capsule, the server tick, the physics step, walking
// toward a destination, the thumbstick, contacts, falls and the stopped
// capsule that follows a standing character's animated root.
//
// All movement runs on the server copy, which alone has a body.  A walking
// character's geom is attached to its body and the world simulates it; a
// standing one is stopped: its geom is detached (a fixed obstacle with no
// collide bits) and its physics step returns at once, while the client copy
// places the geom at the animated root joint every frame.  Characters never
// tilt: the body's rotation and the transform are always the basis whose
// columns are side, forward and up, with forward horizontal.
//
// The contact filter runs inside the world's collision pass: it only
// records (flags, depths, wake requests, corpse touches, a pending stop);
// whatever calls script or changes bodies waits for the step around it.
#include "game/player.h"

#include "console/console.h"
#include "console/simSet.h"
#include "game/aiNavigator.h"
#include "game/combatHooks.h"
#include "game/controlPlayer.h"
#include "game/playerAttackMove.h"
#include "game/presentationHooks.h"
#include "game/processList.h"
#include "game/trigger.h"
#include "gui/core/guiCanvas.h"
#include "math/mRandom.h"
#include "platformSDL/platformVideo.h"
#include "render/renderDevice.h"
#include "sceneGraph/simPath.h"
#include "sim/gameConnection.h"
#include "ts/tsShape.h"

#include <ode/ode.h>

#include <cfloat>
#include <cmath>

// Set by processStickInput to the stick's length, capped at 1. moveStep multiplies the controlled
// character's walk speed by it, so a half-pushed stick walks at half speed.
F32 gPlayerStickMagnitude = 0.0f;
bool gRenderDestinations = false;
bool gRenderDebugStick = false;
bool gRenderCombatProximity = false;

namespace {

// Seconds between progress checks. A walker without a navigator that covers less than
// ArriveDistance in this time is treated as arrived.
constexpr F32 StuckInterval = 0.5f;
// Seconds without a contact, summed in mAirTime, after which stepPhysics puts the character back
// at its reset position.
constexpr F32 FallLimit = 10.0f;
constexpr F32 FallResetLift = 2.0f;
// How far below the feet a walker that touches nothing still finds ground to walk on.
constexpr F32 GroundProbe = 1.0f;
/// The static categories a walker stands on.
constexpr U32 GroundCategories = 0xff;
constexpr F32 StickOffsetScale = 5.0f;
// Serves two tests: how steep the camera's view must be before its right axis is used, and how far
// the second stick axis must be pushed to survive at a screen edge.
constexpr F32 StickSnap = 0.9f;
constexpr F32 ScreenEdgeMargin = 200.0f;
// Compared with a squared distance, so 9 means 3 units.
constexpr F32 PartyProximitySquared = 9.0f;
constexpr F32 CapsuleDensity = 1.0f;
/// Game objects, shapes and the dead: contacts a stick walk is not stopped by.
constexpr U32 ObjectCategories = 0x1c00;
// The three ObjectCategories bits plus 0x2000 and 0x4000. Summons and characters in combat pass
// through whatever carries one of these.
constexpr U32 WalkStopCategories = 0x7c00;
constexpr U32 ItemCategory = 0x100;
constexpr U32 GroundCategory = 0x200;
constexpr U32 IgnoredCategory = 0x200000;
constexpr U32 TriggerType = 0x20;
// A limit for squared lengths: 1e-8 stands for a vector about 1e-4 long, too short to take a
// direction from.
constexpr F32 Degenerate = 1e-8f;

// What the debug displays show of the controlled character's last step.
bool gDebugArrived = false;
F32 gDebugTargetDistance = 0.0f;
bool gDebugHitNotGround = false;
Point3F gDebugForce(0.0f, 0.0f, 0.0f);
Point3F gDebugDesiredVelocity(0.0f, 0.0f, 0.0f);
Point3F gDebugStick(0.0f, 0.0f, 0.0f);

Point3F toPoint(const dReal* v) { return Point3F(F32(v[0]), F32(v[1]), F32(v[2])); }

/// The direction's horizontal part of unit length, (0, 1, 0) when it has none.
Point3F flatForward(const Point3F& direction)
{
   Point3F forward(direction.x, direction.y, 0.0f);
   // Written as a negated comparison so that a NaN direction also falls back to (0, 1, 0) instead
   // of spreading into the axes.
   if (!(forward.lenSquared() >= Degenerate))
      return Point3F(0.0f, 1.0f, 0.0f);
   forward.normalize();
   return forward;
}

F32 horizontalDistance(const Point3F& a, const Point3F& b)
{
   return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

/// A length that counts as 0 when every component's square is 1e-4 or less.
F32 guardedLength(const Point3F& v)
{
   if (v.x * v.x <= 1e-4f && v.y * v.y <= 1e-4f && v.z * v.z <= 1e-4f)
      return 0.0f;
   return v.len();
}

} // namespace

// --- capsule and transform ---------------------------------------------------------------

void Player::computeCapsule(const Point3F& scale)
{
   const F32 h = (mObjBox.max.z - mObjBox.min.z) * scale.z;
   const F32 w = (mObjBox.max.x - mObjBox.min.x) * scale.x;
   const F32 d = (mObjBox.max.y - mObjBox.min.y) * scale.y;
   // Upright boxes get the footprint's half diagonal, flat ones half their height.
   mCapsuleRadius = h >= w && h >= d ? std::sqrt(w * w + d * d) / 2.0f : h / 2.0f;
   // Keeps the box's height even when the wide radius makes the capsule itself taller. The other
   // methods use half of it as the distance from the feet to the capsule's centre.
   mCapsuleHeight = h;
   // The straight part between the two round ends. A 1 x 1 x 2 box gives radius 0.707 and length 2
   // - 1.414 = 0.586. A flat box gives exactly 0, and a 2 x 2 x 2 box gives 2 - 2.828, which is
   // negative; both end as the small positive length below.
   mCapsuleLength = h - 2.0f * mCapsuleRadius;
   if (!(mCapsuleLength > 0.0f))
      mCapsuleLength = 0.001f;
}

void Player::setScale(const Point3F& scale)
{
   // The capsule is sized before the base applies the scale (and resizes the body).
   computeCapsule(scale);
   Parent::setScale(scale);
}

// Only the position and the heading of the given matrix survive. Its forward column is flattened
// and the other two are rebuilt from it, so pitch, roll and scale in the input are dropped.
// Forward (0, 1, 0) gives side (1, 0, 0).
void Player::setTransform(const MatrixF& mat)
{
   mForwardAxis = flatForward(mat.getColumn3(1));
   mUpAxis.set(0.0f, 0.0f, 1.0f);
   mSideAxis.set(mForwardAxis.y, -mForwardAxis.x, 0.0f);
   MatrixF upright;
   upright.setColumn3(0, mSideAxis);
   upright.setColumn3(1, mForwardAxis);
   upright.setColumn3(2, mUpAxis);
   upright.setPosition(mat.getPosition());
   Parent::setTransform(upright);
   // A stopped character that is placed somewhere gets its body back, so that it can drop onto the
   // ground there. Once it touches something, stepPhysics stops it again unless it is walking.
   if (isPhysicsActive() && hasBody() && !hasAttachedBody())
      attachBody();
}

// The direction needs neither unit length nor to be horizontal, and it may leave the matrix skewed
// for a moment, because setTransform rebuilds the whole basis from this one column.
void Player::turnToFace(const Point3F& direction)
{
   MatrixF mat = getTransform();
   mat.setColumn3(1, direction);
   setTransform(mat);
}

// Tells a simulated character from a stopped one. Having a body is not enough, since a stopped
// character keeps a parked one; the link from geom to body decides. The other methods use this to
// choose whether the body or the geom carries the pose.
bool Player::hasAttachedBody() const
{
   return mCapsule.body() && mCapsule.geom() && dGeomGetBody(mCapsule.geom()) == mCapsule.body();
}

void Player::setHidden(bool hidden)
{
   Parent::setHidden(hidden);
   if (dGeomID geom = mCapsule.geom())
   {
      // A body in the world (walking, pushed, falling) keeps its collide
      // bits: without them it would sink through the ground unseen.
      dGeomSetCollideBits(geom, hidden && !hasAttachedBody() ? 0 : PhysicsCollide);
      vode::updateGeomSpace(geom);
   }
}

// The client copy has no body, so it reads its server copy's. Without a server copy or a body at
// hand, as when the body is parked, the velocity is zero.
Point3F Player::getVelocity() const
{
   const Player* server = isGhost() ? dynamic_cast<const Player*>(const_cast<Player*>(this)->getServerObject())
                                    : this;
   if (!server || !server->mCapsule.body())
      return Point3F(0.0f, 0.0f, 0.0f);
   return toPoint(dBodyGetLinearVel(server->mCapsule.body()));
}

// --- body and geom -----------------------------------------------------------------------

void Player::createPhysics()
{
   if (isGhost() || !vode::getWorld())
      return;
   mCapsule.create(this, vode::BodyGeom::Capsule, vode::BodyGeom::KeepMass);
   if (!mCapsule.body())
      return;
   mCapsule.setCapsule(mCapsuleRadius, mCapsuleLength, CapsuleDensity);
   mCapsule.updateCategoryBits();
   mCapsule.updateCollideBits();
   mPhysicsActive = true;
   // The new capsule has no useful pose yet, so it takes the character's current one before it
   // joins the colliders below.
   updatePhysicsTransform();
   mCapsule.setGravityMode(mGravityEnabled);
   mContactCategories = 0;
   // The largest value, so that the first contact recorded is shallower than it and supplies the
   // normal.
   mContactDepth = FLT_MAX;
   mAirTime = 0.0f;
   vode::addCollider(this);
   mPhysicsResting = false;
}

void Player::destroyPhysics()
{
   vode::removeCollider(this);
   // Set directly and not through setPhysicsResting, which would report to the physics layer about
   // a collider that has just been removed.
   mPhysicsResting = false;
   mPhysicsActive = false;
   mCapsule.destroy();
}

void Player::updatePhysicsTransform()
{
   dGeomID geom = mCapsule.geom();
   // followBody raises mReadingBody while it copies the body's pose into the transform. Writing
   // that pose back to the body from here would make the two chase each other.
   if (mReadingBody || !geom)
      return;
   // The transform's origin lies at the feet and the capsule's at its centre. With a height of 2,
   // a character at z 0 has its capsule at z 1. followBody subtracts the same offset, so the two
   // must change together.
   const Point3F position = getPosition() + mUpAxis * (mCapsuleHeight / 2.0f);
   dMatrix3 rotation;
   vode::rotationFromAxes(rotation, mSideAxis, mForwardAxis, mUpAxis);
   if (hasAttachedBody())
      mCapsule.setBodyPose(position, rotation);
   else
      mCapsule.setGeomPose(position, rotation);
}

void Player::updatePhysicsSize() { mCapsule.setCapsule(mCapsuleRadius, mCapsuleLength, CapsuleDensity); }

void Player::updatePhysicsCategory() { mCapsule.updateCategoryBits(); }

void Player::updatePhysicsCollide()
{
   // A stopped capsule keeps no collide bits until it walks again.
   if (hasAttachedBody())
      mCapsule.updateCollideBits();
}

dxGeom* Player::getPhysicsGeom() const { return mCapsule.geom(); }

void Player::renderPhysicsDebug(const ColorF& lineColor, bool drawFilled, const ColorF& fillColor)
{
   if (Player* server = getServerObject())
      server->mCapsule.render(lineColor, drawFilled, fillColor);
}

// Ends a walk, push or fall. With face set, a pending destination facing is applied first. The
// final body pose must reach the transform before the body is parked, because followBody needs the
// live body.
void Player::stopBody(bool face)
{
   if (!hasBody())
      return;
   mCapsule.stop();
   if (mFacingValid && face)
   {
      mForwardAxis = mDestinationFacing;
      mSideAxis.set(mForwardAxis.y, -mForwardAxis.x, 0.0f);
      mUpAxis.set(0.0f, 0.0f, 1.0f);
      holdUpright();
   }
   // Cleared even when the facing was not used, so a walk that is broken off does not turn the
   // character at the end of a later one.
   mFacingValid = false;
   if (hasAttachedBody())
      followBody();
   // Out of the world until it walks again (parked without gravity); the
   // geom keeps the body's last pose as a fixed obstacle.
   mCapsule.parkBody();
   dGeomSetCollideBits(mCapsule.geom(), 0);
   vode::fileStandingGeom(mCapsule.geom());
}

// The reverse of stopBody, for a walk, a push, a new placement or a walker's touch. It does
// nothing without a body and a geom.
void Player::attachBody()
{
   dGeomID geom = mCapsule.geom();
   if (!hasBody() || !geom)
      return;
   // Must come before body() is read, which gives nothing usable for a parked body.
   mCapsule.unparkBody();
   dBodyID body = mCapsule.body();
   mCapsule.stop();
   // While the body was parked the geom may have been moved to the animated root, so the geom's
   // pose is the current one. The body takes it before dGeomSetBody links them, because from then
   // on the geom takes its pose from the body and would jump to a stale place.
   mCapsule.setBodyPose(dGeomGetPosition(geom), dGeomGetRotation(geom));
   mCapsule.setGravityMode(mGravityEnabled);
   mCapsule.wake();
   setPhysicsResting(false);
   dGeomSetBody(geom, body);
   dGeomSetCollideBits(geom, PhysicsCollide);
   vode::updateGeomSpace(geom);
}

// Overwrites the body's rotation with the three axes and removes its spin, so that contacts cannot
// tip the capsule over. Each path in stepPhysics that leaves the body moving freely or driven goes
// through here, except the put-back after a fall.
void Player::holdUpright()
{
   dBodyID body = mCapsule.body();
   if (!body)
      return;
   dMatrix3 rotation;
   vode::rotationFromAxes(rotation, mSideAxis, mForwardAxis, mUpAxis);
   mCapsule.setBodyRotation(rotation);
   mCapsule.setAngularVelocity(Point3F(0.0f, 0.0f, 0.0f));
}

void Player::followBody()
{
   dBodyID body = mCapsule.body();
   if (!body)
      return;
   MatrixF mat;
   vode::makeTransform(&mat, dBodyGetPosition(body), dBodyGetRotation(body));
   mat.setPosition(mat.getPosition() - mUpAxis * (mCapsuleHeight / 2.0f));
   mReadingBody = true;
   // The base version is called on purpose: the Player's own setTransform would rebuild the axes.
   SceneObject::setTransform(mat);
   mReadingBody = false;
}

// Starts a timed push. stepPhysics drives the body toward the velocity while time remains, ahead
// of any walking, and onPhysicsStep counts the time down. A resting character must be woken, or
// its steps would be skipped and the push would never begin.
void Player::pushBody(const Point3F& velocity, F32 seconds)
{
   mPushVelocity = velocity;
   mPushTime = seconds;
   setPhysicsResting(false);
   if (hasBody() && !hasAttachedBody())
      attachBody();
}

// The gravity flag is only stored here; the body receives it when attachBody next runs.
void Player::clearPhysics()
{
   mGravityEnabled = true;
   stopBody(false);
}

// --- the server tick ---------------------------------------------------------------------

bool Player::isControlPlayer()
{
   NetConnection* local = NetConnection::getLocalClientConnection();
   auto* connection = dynamic_cast<GameConnection*>(local);
   return connection && connection->getControlObject() == this;
}

bool Player::isWalking()
{
   const S32 state = getAnimState();
   return state == MoveState || state == ControllerState;
}

void Player::processTick(const Move* move)
{
   if (isProcessListPaused())
      return;
   Parent::processTick(move);
   if (isGhost())
   {
      // The client copy does not move by itself; it takes over the server copy's transform and
      // skips all the logic below.
      if (Player* server = getServerObject())
         SceneObject::setTransform(server->getTransform());
      return;
   }

   // Script callbacks and state changes below can delete this object. The pointer then turns null,
   // and the tick must return without touching a member.
   SimObjectPtr<Player> self(this);
   if (mAttackMove->isActive())
   {
      mAttackMove->update();
      if (!self)
         return;
   }
   if (mNavigator && !mInCombat)
   {
      const Point3F destination = mNavigator->computeDestination(this);
      // Asked again because computing the destination may have removed the navigator.
      if (mNavigator && mNavigator->wantsToMove())
      {
         // Repeated each tick while the navigator wants to move, so the character follows a
         // changing path point. goIdle is false, so a point that is already reached does not
         // interrupt the walking animation between two path points.
         setMoveDestination(destination, false, false);
         if (!self)
            return;
      }
   }
   if (!isControlPlayer())
   {
      // Pedestrians that are not under the player's control halt when a party member comes within
      // 3 units, and script is told.
      if (mDataBlock && mDataBlock->isPedestrian && isWalking() && isNearParty())
      {
         stop();
         dataBlockCallback("onStoppedByProximity");
         if (!self)
            return;
      }
   }
   else if (!mInCombat && CombatHooks::directorState() != CombatHooks::InCombat &&
            !PresentationHooks::isPausedByPauseMenu() && !PresentationHooks::isDoingPresentation())
   {
      processStickInput();
      if (!self)
         return;
      if (!smNoCombat)
      {
         CombatHooks::testForCombatProximity(this);
         if (!self)
            return;
      }
   }

   // The client copy plays the animation, so its flag tells when one has finished. The states
   // listed play once and then return to idle; other states, walking among them, are left alone.
   if (mClientObject && mClientObject->mActionDone)
   {
      switch (mAnimState)
      {
      case RecoverState:
      case TalkState:
      case ChangeableAnimState:
      case CombatAttackState:
      case CombatSpecialAttackState:
      case CombatTeamUpAttackState:
      case CombatVictoryState:
      case CombatBlockState:
      case CombatThrowState:
      case CombatHitState:
         setAnimState(IdleState, -1.0f);
         if (!self)
            return;
         break;
      default:
         break;
      }
   }
   updateLifeStateCategory();
}

void Player::interpolateTick(F32 delta)
{
   if (isProcessListPaused())
      return;
   Parent::interpolateTick(delta);
   if (!isGhost())
      return;
   // Replaces whatever the parent interpolated, so the client copy stands exactly where the server
   // copy is.
   if (Player* server = getServerObject())
      SceneObject::setTransform(server->getTransform());
}

// --- the physics step --------------------------------------------------------------------

void Player::stepPhysics(F32 dt)
{
   if (!hasBody())
      return;
   if (mAirTime >= FallLimit && mCapsule.isParked())
   {
      // Stopped in mid-fall: the put-back moves its body (not the geom) as
      // for any stopped character, so the body comes back, still stopped.
      mCapsule.unparkBody();
      // Unparking brings the body back into the world; disabling it keeps the world from
      // simulating it while it is only being moved.
      dBodyDisable(mCapsule.body());
   }
   dBodyID body = mCapsule.body();
   // mAirTime has run for 10 seconds without a contact. The body loses its motion and is set 2
   // units above mFallResetPosition, from where it can drop. The rest of the step is skipped, and
   // clearing the time stops this from repeating at once.
   if (mAirTime >= FallLimit)
   {
      const Point3F at = toPoint(dBodyGetPosition(body));
      Con::errorf("Player: %s appears to have fallen off the world: [%.3f, %.3f, %.3f], placing at the origin.",
                  getName() ? getName() : "", at.x, at.y, at.z);
      mCapsule.setLinearVelocity(Point3F(0.0f, 0.0f, 0.0f));
      mCapsule.setAngularVelocity(Point3F(0.0f, 0.0f, 0.0f));
      dMatrix3 identity;
      vode::rotationFromAxes(identity, Point3F(1.0f, 0.0f, 0.0f), Point3F(0.0f, 1.0f, 0.0f),
                             Point3F(0.0f, 0.0f, 1.0f));
      mCapsule.setBodyPose(mFallResetPosition + Point3F(0.0f, 0.0f, FallResetLift), identity);
      mAirTime = 0.0f;
      return;
   }

   // A parked body has stopped: no velocity.
   mVelocitySample = body ? toPoint(dBodyGetLinearVel(body)) : Point3F(0.0f, 0.0f, 0.0f);
   mMoveForce.zero();
   // Takes what the contact filter gathered since the last step and empties the record for the
   // next collision pass. Without the reset, one old contact would count as support forever.
   const U32 touched = mContactCategories;
   mContactCategories = 0;
   isHittingContactMask = false;
   // Kept for the debug lines, since moveStep resets mContactNormal.
   mLastContactNormal = mContactNormal;
   // The last corpse is remembered while it is still being touched and forgotten after a step
   // without a touch, so blood sprays once for each visit and not at every contact.
   if (!mTouchingCorpse)
      mLastTouchedCorpse = nullptr;
   mTouchingCorpse = false;

   // A stopped character costs nothing.  Once what this step and the one
   // after it keep resetting stays put, it rests: the physics layer skips
   // its calls until a walk, a push, a walker's touch or script wakes it.
   if (!hasAttachedBody() && !mWakeBody)
   {
      if (!mLastTouchedCorpse && mPushTime == 0.0f && mPushVelocity.isZero() && !mContactStopPending &&
          mAirTime < FallLimit)
         setPhysicsResting(true);
      return;
   }

   // Any solid contact ends a fall, a wall as well as ground. A character without gravity cannot
   // fall, so its air time stays at zero too.
   if (touched || !mGravityEnabled || mWakeBody)
   {
      mAirTime = 0.0f;
      mNotLanded = false;
   }
   else
   {
      mAirTime += dt;
      bool grounded = false;
      // A walker may lose contact for a moment on a bump or a step. If ground lies within 1 unit
      // below the feet it goes on walking. While mNotLanded is set this probe is skipped, and only
      // a touch, or a step without gravity or with a wake request, clears it.
      if (!mNotLanded && isWalking())
      {
         const Point3F from = getPosition();
         vode::RayCastResult hit;
         grounded = vode::castRay(&hit, from, from - Point3F(0.0f, 0.0f, GroundProbe), GroundCategories, this);
      }
      if (!grounded)
      {
         // It falls under gravity without being driven.
         holdUpright();
         return;
      }
   }

   // A push comes before walking: the destination stays set, but the character is not steered
   // toward it until the push has run out.
   if (mPushTime > 0.0f)
   {
      applyForceToward(mPushVelocity, dt);
      holdUpright();
      return;
   }
   if (isWalking())
   {
      moveStep(dt);
      return;
   }
   // Supported, but neither pushed, walking nor woken. This is where a character that was placed,
   // pushed or has fallen is finally stopped.
   if (!mWakeBody)
   {
      stopBody(false);
      return;
   }
   // Touched by a walker: free for this step so that it can be pushed aside.
   if (!hasAttachedBody())
      attachBody();
   mWakeBody = false;
   holdUpright();
}

void Player::setPhysicsResting(bool resting)
{
   // Contacts call this for each touch, so the physics layer is told only when the state really
   // changes.
   if (resting == mPhysicsResting)
      return;
   mPhysicsResting = resting;
   vode::setColliderResting(this, resting);
}

void Player::onStaticModified(const char* slotName)
{
   Parent::onStaticModified(slotName);
   // Every physics step clears the contact flag script may have set.
   if (slotName && strCompareNoCase(slotName, "isHittingContactMask") == 0)
      setPhysicsResting(false);
}

void Player::onPhysicsStep(F32 dt)
{
   // The velocity is zeroed along with the time because stepPhysics lets a character rest only
   // when both are clear.
   mPushTime -= dt;
   if (mPushTime < 0.0f)
   {
      mPushTime = 0.0f;
      mPushVelocity.zero();
   }
   if (hasAttachedBody())
      followBody();
   if (mContactStopPending)
   {
      // A lured character stops where it stands.
      mContactStopPending = false;
      // The contact filter could not do this itself, since it leads to script callbacks. Walking
      // to its own position counts as having arrived at once, so the character goes idle and the
      // next step stops its body. The force argument lets this work even when movement is locked.
      if (isWalking())
         setMoveDestination(getPosition(), true, true);
   }
}

// Finds the force that brings the body to the wanted velocity within one step: mass times velocity
// change divided by dt. For a mass of 80, going from 0 to 3 units a second with dt 0.02 takes 80 *
// 3 / 0.02 = 12000.
void Player::applyForceToward(const Point3F& velocity, F32 dt)
{
   dBodyID body = mCapsule.body();
   dMass mass;
   dBodyGetMass(body, &mass);
   Point3F force = (velocity - toPoint(dBodyGetLinearVel(body))) * (F32(mass.mass) / dt);
   // Height is left to gravity and contacts, so walking never lifts a character or holds it in the
   // air.
   force.z = 0.0f;
   // A dt of zero makes the force infinite or NaN, which would spoil the body's state, so such a
   // force is not added.
   if (!force.isZero() && std::isfinite(force.x) && std::isfinite(force.y))
      mCapsule.addForce(force);
   mMoveForce = force;
}

F32 Player::walkSpeed() const
{
   // A positive speed set on the character overrides the one from its datablock; without either
   // the speed is 0.
   F32 speed = mWalkSpeed > 0.0f ? mWalkSpeed : (mDataBlock ? mDataBlock->maxForwardSpeed : 0.0f);
   return mInCombat ? speed * CombatSpeedScale : speed;
}

void Player::moveStep(F32 dt)
{
   dBodyID body = mCapsule.body();
   const Point3F at = toPoint(dBodyGetPosition(body));
   const bool stick = mAnimState == ControllerState;
   // For a destination this is the horizontal way left, so height differences do not count. For
   // the stick it is the stored stick vector, which gives a direction, not a place to reach.
   Point3F offset;
   if (stick)
      offset = mStickMove;
   else
      offset.set(mMoveDestination.x - at.x, mMoveDestination.y - at.y, 0.0f);
   const F32 distance = offset.len();
   const Point3F direction = distance > 0.0f ? offset / distance : Point3F(0.0f, 0.0f, 0.0f);
   bool arrived = distance > -ArriveDistance && distance < ArriveDistance;

   // A walker that no longer advances is taken to have arrived; a navigator
   // decides for itself when to give up.
   if (!stick && !mNavigator)
   {
      mStuckTimer -= dt;
      if (!(mStuckTimer > 0.0f))
      {
         mStuckTimer = StuckInterval;
         // The sample is moved only when enough ground was covered. A walker pressed against a
         // wall therefore stays near its old sample and is stopped at the next check, half a
         // second later.
         if (horizontalDistance(at, mStuckSample) < ArriveDistance)
            arrived = true;
         else
            mStuckSample.set(at.x, at.y, 0.0f);
      }
   }

   // An arrived character keeps its heading, because the direction of a very small remaining
   // offset is unsteady and would make it spin on the spot.
   if (!arrived && direction.x * direction.x + direction.y * direction.y >= Degenerate)
      mForwardAxis = flatForward(direction);
   mUpAxis.set(0.0f, 0.0f, 1.0f);
   mSideAxis.set(mForwardAxis.y, -mForwardAxis.x, 0.0f);
   holdUpright();

   const bool controlled = isControlPlayer();
   if (controlled)
   {
      gDebugArrived = arrived;
      gDebugTargetDistance = distance;
   }

   SimObjectPtr<Player> self(this);
   if (mContactFlags)
   {
      isHittingContactMask = true;
      // Copied before the callback, since script may change the member while it runs.
      // isHittingContactMask is already true at that point and stays so until the next physics
      // step.
      const U32 flags = mContactFlags;
      dataBlockCallback("onContactNotify");
      if (!self)
         return;
      if (controlled)
         gDebugHitNotGround = true;
      // A stick walker that hits something other than a character or object gets no driving force
      // in this step, so it is not pressed into the obstacle. The contact record is reset first,
      // so the next collision pass starts afresh.
      if (controlled && mAnimState == ControllerState && !(flags & ObjectCategories))
      {
         mContactFlags = 0;
         mContactDepth = FLT_MAX;
         mContactNormal.set(1.0f, 0.0f, 0.0f);
         return;
      }
      mContactFlags = 0;
   }
   // Ready for the next collision pass: the shallowest contact found there will set the depth and
   // the normal.
   mContactDepth = FLT_MAX;
   mContactNormal.set(1.0f, 0.0f, 0.0f);

   if (arrived)
   {
      // The body is stopped and turned to the destination facing before the state changes and
      // callbacks run, so script sees the character in its final pose and may start a new walk
      // from there.
      stopBody(true);
      setAnimState(IdleState, -1.0f);
      if (!self)
         return;
      mStopOnContact = false;
      if (mNavigator)
         mNavigator->onReachedDestination(this);
      dataBlockCallback("onReachDestination");
      return;
   }

   const F32 speed = walkSpeed();
   Point3F desired;
   if (stick && controlled && !mInCombat)
      desired = direction * (speed * gPlayerStickMagnitude);
   else
   {
      // The velocity that would cover the whole remaining way in this one step, so a walker slows
      // down by itself instead of overshooting. With 1 unit left and dt 0.02 it asks for 50 units
      // a second, which a speed of 4 then cuts to 4.
      desired = offset / dt;
      const F32 length = desired.len();
      if (length > speed && length > 0.0f)
         desired *= speed / length;
   }
   applyForceToward(desired, dt);
   if (controlled)
   {
      gDebugForce = mMoveForce;
      gDebugDesiredVelocity = desired;
      gDebugStick = direction;
   }
}

// --- destinations ------------------------------------------------------------------------

bool Player::setMoveDestination(const Point3F& point, bool force, bool goIdle)
{
   // The dead never walk, and a movement lock yields only to force. The old destination is kept
   // when the request is refused here.
   if (isGhost() || mHitPoints <= 0 || (mMovementLocked && !force))
      return false;
   mMoveDestination = point;
   SimObjectPtr<Player> self(this);
   // Already close enough: no walk starts and the result is false, although script still hears of
   // an early arrival. Callers must not read false as a plain failure.
   if (horizontalDistance(point, getPosition()) < ArriveDistance)
   {
      if (goIdle)
      {
         setAnimState(IdleState, -1.0f);
         if (!self)
            return false;
      }
      mStopOnContact = false;
      dataBlockCallback("onReachDestinationEarly");
      return false;
   }
   // Attached before the walking state is entered, because stepPhysics returns early for a
   // detached geom and the walk would not move.
   if (hasBody() && !hasAttachedBody())
      attachBody();
   setAnimState(MoveState, -1.0f);
   if (!self)
      return false;
   if (!mNavigator)
   {
      // Each new destination starts a fresh progress check from the present position, so time
      // spent on an earlier walk cannot end this one.
      mStuckTimer = StuckInterval;
      if (dBodyID body = mCapsule.body())
      {
         const Point3F at = toPoint(dBodyGetPosition(body));
         mStuckSample.set(at.x, at.y, 0.0f);
      }
      else
         mStuckSample.set(getPosition().x, getPosition().y, 0.0f);
   }
   // Runs last, and script may delete the character here. A caller that goes on using it after
   // true must guard its own pointer, as processTick does.
   Con::executefObject(this, "onDestinationChange");
   return true;
}

// Breaks off a walk without turning to the destination facing, then clears the navigator's route
// even if the character was not walking, so that the next tick does not start it again.
void Player::stop()
{
   if (isGhost())
      return;
   if (isWalking())
   {
      stopBody(false);
      SimObjectPtr<Player> self(this);
      setAnimState(IdleState, -1.0f);
      if (!self)
         return;
   }
   if (mNavigator)
      mNavigator->reinitialize(nullptr);
}

// Takes effect when a walk ends by arrival; any other stop discards it.
void Player::setDestinationFacing(const Point3F& direction)
{
   mDestinationFacing = flatForward(direction);
   mFacingValid = true;
}

// Estimates seconds along the straight line, height included. 10 units at speed 4 give 2.5, or
// 1.25 in combat. A speed of zero gives 0 rather than a division by zero.
F32 Player::getETA()
{
   const F32 distance = guardedLength(getPosition() - mMoveDestination);
   F32 speed = mWalkSpeed > 0.0f ? mWalkSpeed : (mDataBlock ? mDataBlock->maxForwardSpeed : 0.0f);
   if (!(speed > 0.0f))
      return 0.0f;
   const F32 eta = distance / speed;
   return mInCombat ? eta / 2.0f : eta;
}

bool Player::isNearParty()
{
   if (!getControlPlayer())
      return false;
   const Point3F at = getPosition();
   // The loop has no upper bound of its own: it relies on partyMember returning null past the last
   // member.
   for (U32 i = 0;; ++i)
   {
      SimObject* member = CombatHooks::partyMember(i);
      if (!member)
         return false;
      if (auto* object = dynamic_cast<SceneObject*>(member))
      {
         const Point3F d = object->getPosition() - at;
         if (d.lenSquared() <= PartyProximitySquared)
            return true;
      }
   }
}

bool Player::gotoRandomPedDestination(const char* groupName)
{
   auto* group = dynamic_cast<SimSet*>(Sim::findObject(groupName));
   if (!group || group->size() == 0)
      return false;
   const U32 count = group->size();
   // Starts at a random member and then goes round in order, so an unreachable one does not end
   // the search. With 4 members and a start of 2 the order is 2, 3, 0, 1.
   const U32 first = U32(getRandomInt(0, S32(count) - 1));
   // Members are read by id: a callback of an accepted walk may change the group.
   for (U32 i = 0; i < count && i < group->size(); ++i)
   {
      auto* member = dynamic_cast<SceneObject*>((*group)[(first + i) % group->size()]);
      if (!member)
         continue;
      const Point3F eye = getPosition() + Point3F(0.0f, 0.0f, 1.0f);
      const Point3F goal = member->getPosition() + Point3F(0.0f, 0.0f, 1.0f);
      Point3F toward = goal - eye;
      toward.normalize();
      // The sight line runs 1 unit above the ground positions and starts just outside the
      // character's own capsule. Anything on it in ContactNotifyMask rules this member out.
      const Point3F start = eye + toward * (mCapsuleRadius + 0.25f);
      vode::RayCastResult hit;
      if (vode::castRay(&hit, start, goal, ContactNotifyMask, this))
         continue;
      if (setMoveDestination(member->getPosition(), false, true))
         return true;
   }
   return false;
}

void Player::returnToReturnMarker()
{
   auto* marker = dynamic_cast<SceneObject*>(mReturnMarker.getObject());
   if (!marker || mHitPoints <= 0 || mDistractionCount > 0)
      return;
   setProtectionsFromMarker(dynamic_cast<Marker*>(marker));
   // Read before the walk begins, because the callbacks it triggers could delete the marker.
   const Point3F facing = flatForward(marker->getTransform().getColumn3(1));
   SimObjectPtr<Player> self(this);
   if (setMoveDestination(marker->getPosition(), true, false))
   {
      if (self)
      {
         // Set only after the walk was accepted, since a stop made during its callbacks would have
         // discarded the facing. If no walk was needed because the character is already there, it
         // turns on the spot instead.
         mDestinationFacing = facing;
         mFacingValid = true;
      }
   }
   else if (self)
      turnToFace(facing);
}

bool Player::getBasisVector(S32 n, Point3F* out) const
{
   switch (n)
   {
   case 0:
      *out = mSideAxis;
      return true;
   case 1:
      *out = mForwardAxis;
      return true;
   case 2:
      *out = mUpAxis;
      return true;
   // Index 3 is a valid request with a zero result; an index outside 0 to 3 gives the same vector
   // but reports failure.
   case 3:
      out->zero();
      return true;
   default:
      out->zero();
      return false;
   }
}

// --- the thumbstick ----------------------------------------------------------------------

void Player::resetLeftThumbstickInputs()
{
   gPlayerStickX = 0.0f;
   gPlayerStickY = 0.0f;
}

void Player::processStickInput()
{
   auto* connection = dynamic_cast<GameConnection*>(NetConnection::getLocalClientConnection());
   SceneObject* camera = connection ? connection->getCameraObject() : nullptr;
   if (!camera || mMovementLocked)
      return;

   Point3F toCharacter = getPosition() - camera->getPosition();
   const F32 length = guardedLength(toCharacter);
   if (length > 1e-4f)
      toCharacter /= length;
   // e and f are the horizontal view direction from camera to character. The stick is read
   // relative to it, so pushing up walks away from the camera.
   F32 e = toCharacter.x;
   F32 f = toCharacter.y;
   if (std::fabs(toCharacter.z) >= StickSnap)
   {
      // Looking almost straight down: the camera's right axis turned a quarter.
      const Point3F right = camera->getTransform().getColumn3(0);
      // Seen from above, the view direction has almost no horizontal part. A right axis of (1, 0)
      // gives (0, 1), which is what points up on the screen.
      e = -right.y;
      f = right.x;
   }
   const F32 n = e * e <= 1e-4f && f * f <= 1e-4f ? 0.0f : std::sqrt(e * e + f * f);

   // A stick pushing the character off the screen loses that axis, and the
   // other one too unless it is pushed nearly all the way.
   const F32 margin = ScreenEdgeMargin * Video::getSafeFrame();
   const F32 x = mScreenPosition.x;
   const F32 y = mScreenPosition.y;
   // References, so an axis cleared at a screen edge is cleared in the shared stick values as
   // well.
   F32& stickX = gPlayerStickX;
   F32& stickY = gPlayerStickY;
   // At the left edge a stick of (-0.7, 0.7) loses both axes, while (-0.3, 0.95) keeps its second
   // one, so the character can still slide along the edge.
   auto clear = [](F32& pushed, F32& other) {
      pushed = 0.0f;
      if (std::fabs(other) < StickSnap)
         other = 0.0f;
   };
   if (x <= margin && stickX < 0.0f)
      clear(stickX, stickY);
   if (y - margin <= 0.0f && stickY < 0.0f)
      clear(stickY, stickX);
   if (auto* canvas = dynamic_cast<GuiCanvas*>(Sim::findObject("Canvas")))
   {
      // The screen position is in window pixels, as the view projects it, so
      // the canvas's far corner is taken to window pixels too (without a
      // window there are none, and the canvas's own extent stands).
      Point2F extent = canvas->getExtent();
      const RectF viewport = Video::getGuiViewport();
      if (viewport.extent.x > 0.0f && viewport.extent.y > 0.0f)
         extent = Video::globalToScreenCoord(extent);
      if (extent.x <= margin + x && stickX > 0.0f)
         clear(stickX, stickY);
      if (extent.y <= margin + y && stickY > 0.0f)
         clear(stickY, stickX);
   }

   const F32 magnitude = std::sqrt(stickX * stickX + stickY * stickY);
   // A stick pushed into a corner can measure (1, 1), or 1.414; the cap keeps diagonal walking
   // from being faster.
   gPlayerStickMagnitude = magnitude < 1.0f ? magnitude : 1.0f;
   const F32 divide = n > 1e-4f ? n : 1.0f;
   // Turns the stick into world axes without changing its length. With the camera looking along
   // +y, e is 0 and f is 1: stick (1, 0) gives (1, 0) and stick (0, -1) gives (0, 1), away from
   // the camera.
   Point3F offset((stickX * f - stickY * e) / divide, (-stickX * e - stickY * f) / divide, 0.0f);
   setControllerMove(offset * StickOffsetScale);
}

void Player::setControllerMove(const Point3F& offset)
{
   // A walk to a destination is not interrupted by the stick.
   if (mAnimState == MoveState)
      return;
   mStickMove = offset;
   // A released stick ends only a stick walk; in another state the character keeps what it was
   // doing.
   if (offset.len() < ArriveDistance)
   {
      if (mAnimState == ControllerState)
      {
         setAnimState(IdleState, -1.0f);
         mStopOnContact = false;
      }
      return;
   }
   if (mAnimState != ControllerState)
   {
      if (hasBody() && !hasAttachedBody())
         attachBody();
      setAnimState(ControllerState, -1.0f);
   }
}

// --- contacts ----------------------------------------------------------------------------

bool Player::onPhysicsContact(dContact* contact, dxGeom* other, bool isFirst)
{
   // May be null for a geom that belongs to no object, so each later use tests it.
   auto* owner = static_cast<SceneObject*>(dGeomGetData(other));
   const U32 bits = U32(dGeomGetCategoryBits(other));
   // What is recorded here the next physics step resets: it must run.
   setPhysicsResting(false);

   // Triggers are told before any filter below can drop the contact, so they also notice
   // characters that collide with nothing.
   if (owner && (owner->getType() & TriggerType))
      if (auto* trigger = dynamic_cast<Trigger*>(owner))
         trigger->potentialEnterObject(this, true);

   // From here on, returning false means the world makes no contact: the two pass through each
   // other and nothing is added to mContactCategories. Items, unlisted categories and the
   // character's own thrown object end here.
   if ((bits & ItemCategory) || !(bits & ContactNotifyMask) || (owner && owner == mThrownItem.getObject()))
      return false;
   if (!mDataBlock || mDataBlock->noPhysics)
      return false;
   if (mDataBlock->groundCollisionOnly && !(bits & GroundCategories))
      return false;
   if ((mIsSummon || mInCombat) && (bits & WalkStopCategories))
      return false;
   if (bits & IgnoredCategory)
      return false;

   auto* character = dynamic_cast<Player*>(owner);
   if (bits & CorpseCategory)
   {
      // Corpses are never solid; a living character walks through them and gets bloody footprints.
      // The footprint count is refilled at each contact, while the spray waits for a different
      // corpse or a new visit.
      if (mHitPoints > 0 && character && character->mClientObject && !character->mClientObject->isHidden())
      {
         if (mClientObject)
         {
            mClientObject->mBloodyFootprints = BloodyFootprintCount;
            mClientObject->mFootprintBlood = character->mDataBlock;
         }
         if (character != mLastTouchedCorpse.getObject())
         {
            character->sprayContactBlood();
            mLastTouchedCorpse = character;
         }
         mTouchingCorpse = true;
      }
      return false;
   }

   // Outside combat, a walker wakes a character whose locomotion priority is at least its own, so
   // that it can be pushed aside. Only the request is noted here, because its body may not be
   // attached during the collision pass.
   if ((bits & ShapeCategory) && character && character->mDataBlock &&
       CombatHooks::directorState() == CombatHooks::OutOfCombat &&
       character->mDataBlock->locomotionPriority >= mDataBlock->locomotionPriority)
   {
      character->mWakeBody = true;
      character->setPhysicsResting(false);
   }

   if ((mStopOnContact || mPersistentStopOnContact) && isWalking() && !(bits & GroundCategories))
   {
      // The one-time request is used up by this contact; mPersistentStopOnContact stays and stops
      // later walks as well.
      mStopOnContact = false;
      mContactStopPending = true;
   }

   if (mContactNotifyMask && (bits & mContactNotifyMask) && !(bits & GroundCategory) && isWalking())
   {
      if (bits & ObjectCategories)
      {
         // Another character is reported only when its priority is not above this one's. Objects
         // that are not characters are left out here.
         if (character && character->mDataBlock &&
             mDataBlock->locomotionPriority >= character->mDataBlock->locomotionPriority)
            mContactFlags = bits;
      }
      else
      {
         mContactFlags = bits;
         // Of several contacts in one pass, the shallowest supplies the normal.
         if (contact->geom.depth < mContactDepth)
         {
            mContactDepth = F32(contact->geom.depth);
            mContactNormal = toPoint(contact->geom.normal);
            // The normal's sense depends on the order of the two geoms. Flipping it in one case
            // gives the same sense whichever place this character has in the pair.
            if (isFirst)
               mContactNormal = -mContactNormal;
         }
      }
   }

   // Reached only by solid contacts, so touching a corpse or an ignored object does not count as
   // support in stepPhysics.
   mContactCategories |= bits;
   // A plain contact: the character drives its own velocity, so it does not
   // stick to what it touches.
   contact->surface.mode = 0;
   contact->surface.mu = 0;
   return true;
}

// --- corpse and stopped capsules ---------------------------------------------------------

namespace {

/// The node's world position on the instance, false without it.
bool nodeWorldPosition(Player* player, TSShapeInstance* instance, const char* name, Point3F* out)
{
   TSShape* shape = instance ? instance->getShape() : nullptr;
   if (!shape || !name || !name[0])
      return false;
   const S32 nameIndex = shape->findName(name);
   const S32 node = nameIndex < 0 ? -1 : shape->findNode(nameIndex);
   if (node < 0)
      return false;
   MatrixF local;
   instance->getNodeTransform(&local, node);
   // Node positions are in the shape's unscaled space, so the scale is applied before the render
   // transform.
   const Point3F scaled = local.getPosition() * player->getScale();
   *out = player->getRenderTransform().mulP(scaled);
   return true;
}

} // namespace

// Lays a dead character's capsule along its body: centred on the spine base, with its long axis
// toward the default hit joint. A geom still attached to a body is left to the simulation. If a
// joint is missing, the capsule stays where it was.
void Player::layCorpseCapsule()
{
   dGeomID geom = mCapsule.geom();
   if (isGhost() || !geom || hasAttachedBody() || !mDataBlock)
      return;
   // The client copy animates; the server copy's nodes stand still.
   Player* animated = mClientObject ? mClientObject : this;
   TSShapeInstance* instance = animated->getShapeInstance();
   Point3F base;
   Point3F hit;
   if (!instance)
      return;
   instance->animate();
   if (!nodeWorldPosition(animated, instance, "spineBase_JNT", &base) ||
       !nodeWorldPosition(animated, instance, mDataBlock->defaultHitJoint, &hit))
      return;
   // Coincident joints keep the capsule upright (there is no spine to lie along).
   Point3F up = hit - base;
   if (up.lenSquared() < Degenerate)
      up.set(0.0f, 0.0f, 1.0f);
   up.normalize();
   // Horizontal and at right angles to the spine: a spine along (1, 0, 0) gives (0, -1, 0). A
   // vertical spine leaves it zero, and the character's own side axis steps in.
   Point3F side(up.y, -up.x, 0.0f);
   if (side.lenSquared() < Degenerate)
      side = mSideAxis;
   side.normalize();
   Point3F forward = mCross(side, up);
   forward.normalize();
   dMatrix3 rotation;
   vode::rotationFromAxes(rotation, side, forward, up);
   mCapsule.setGeomPose(base, rotation);
}

// Runs on the client copy, which has the animated nodes, and moves the server copy's geom. It
// leaves a simulated character alone, since there the body sets the pose.
void Player::updateStoppedCapsule()
{
   Player* server = getServerObject();
   if (!server || !server->mCapsule.geom() || server->hasAttachedBody() || !mDataBlock)
      return;
   Box3F box = server->mObjBox;
   if (server->mHitPoints > 0)
   {
      const Point3F& size = mDataBlock->boundingBox;
      if (size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)
         if (TSShape* shape = getShape())
         {
            const Box3F& bounds = shape->bounds;
            box = Box3F(bounds.min.y, bounds.min.y, bounds.min.z, bounds.max.y, bounds.max.y, bounds.max.z);
         }
      // Called repeatedly, so the world box is recomputed only when the box has really changed.
      if (!(box.min == mObjBox.min && box.max == mObjBox.max))
      {
         mObjBox = box;
         resetWorldBox();
      }
      TSShapeInstance* instance = getShapeInstance();
      if (!instance || mRootNode < 0)
         return;
      instance->animate();
      MatrixF local;
      instance->getNodeTransform(&local, mRootNode);
      const Point3F root = getRenderTransform().mulP(local.getPosition() * getScale());
      dMatrix3 rotation;
      vode::rotationFromAxes(rotation, server->mSideAxis, server->mForwardAxis, server->mUpAxis);
      // Across the ground the capsule follows the animated root, but its height comes from the
      // character's position, so a root that bobs or crouches does not lift or sink it.
      server->mCapsule.setGeomPose(Point3F(root.x, root.y, getRenderPosition().z + server->mCapsuleHeight / 2.0f),
                                   rotation);
      return;
   }

   // A body thrown back by its death action stays inside the box.
   box.min.x -= 1.0f;
   // The box was copied from the server copy at the start of this call, so the enlargement does
   // not add up from one call to the next.
   box.max.x += 1.0f;
   box.min.y -= 10.0f;
   for (S32 i = 0; i < 3; ++i)
      if (box.min[i] > box.max[i])
         std::swap(box.min[i], box.max[i]);
   if (!(box.min == mObjBox.min && box.max == mObjBox.max))
   {
      mObjBox = box;
      resetWorldBox();
   }
}

// --- debug -------------------------------------------------------------------------------

void Player::dumpBodyPosition()
{
   if (!hasBody())
      return;
   // A parked body has no live position to ask ODE for, so the capsule's stored one is printed.
   const Point3F at = toPoint(mCapsule.isParked() ? mCapsule.parkedPosition() : dBodyGetPosition(mCapsule.body()));
   Con::printf("Body position: %g %g %g", at.x, at.y, at.z);
}

void Player::dumpGeomPosition()
{
   dGeomID geom = mCapsule.geom();
   if (!geom)
      return;
   const Point3F at = toPoint(dGeomGetPosition(geom));
   Con::printf("Geom position: %g %g %g", at.x, at.y, at.z);
   if (dBodyID body = dGeomGetBody(geom))
   {
      const Point3F bodyAt = toPoint(dBodyGetPosition(body));
      Con::printf("Associated body position: %g %g %g", bodyAt.x, bodyAt.y, bodyAt.z);
   }
   else
      Con::printf("No body for geom?");
}

namespace {

void debugLine(const Point3F& from, const Point3F& to, U8 r, U8 g, U8 b)
{
   vertex3f(from.x, from.y, from.z);
   color4ub(r, g, b, 255);
   vertex3f(to.x, to.y, to.z);
   color4ub(r, g, b, 255);
}

/// Unit length, or zero for a zero vector.
Point3F unitOrZero(const Point3F& v)
{
   const F32 length = v.len();
   return length > 0.0f ? v / length : Point3F(0.0f, 0.0f, 0.0f);
}

} // namespace

void Player::renderMoveDebug()
{
   Player* server = getServerObject();
   if (!server || !server->hasAttachedBody())
      return;
   const Point3F at = server->getPosition();
   // Room for four lines of two vertices each; the count must change with the number of debugLine
   // calls.
   beginPrimitive(PrimLines, VertexPC, 8);
   debugLine(at, server->mMoveDestination, 0, 0, 255);
   // Only the direction of velocity and force is shown, at unit length; the text displays give the
   // force's size.
   debugLine(at, at + unitOrZero(server->mVelocitySample), 255, 0, 0);
   debugLine(at, at + unitOrZero(server->mMoveForce), 255, 255, 0);
   debugLine(at, at + server->mLastContactNormal, 0, 255, 0);
   endPrimitive();
}

void Player::renderStickDebug()
{
   Player* server = getServerObject();
   if (!server || !server->hasAttachedBody() || server != dynamic_cast<Player*>(getControlPlayer()))
      return;
   const Point3F at = server->getPosition();
   // Drawn at height 0, not at the character's feet.
   const Point3F from(at.x, at.y, 0.0f);
   beginPrimitive(PrimLines, VertexPC, 2);
   debugLine(from, from + Point3F(gDebugStick.x, gDebugStick.y, 0.0f), 255, 255, 0);
   endPrimitive();
}

const char* Player::formatMoveDebug(char* buffer, U32 size)
{
   // These formatters write into the caller's buffer and return it. The walking values are those
   // of the controlled character's last step and stay unchanged while it stands.
   strFormat(buffer, size, "arrived: %d    targetdistance: %f    hit not-ground: %d", S32(gDebugArrived),
             gDebugTargetDistance, S32(gDebugHitNotGround));
   return buffer;
}

const char* Player::formatForceDebug(char* buffer, U32 size)
{
   strFormat(buffer, size, "force: %f  %f  %f", gDebugForce.x, gDebugForce.y, gDebugForce.z);
   return buffer;
}

const char* Player::formatVelocityDebug(char* buffer, U32 size)
{
   strFormat(buffer, size, "desired vel: %f %f %f", gDebugDesiredVelocity.x, gDebugDesiredVelocity.y,
             gDebugDesiredVelocity.z);
   return buffer;
}

const char* Player::formatStickDebug(char* buffer, U32 size)
{
   strFormat(buffer, size, "left stick X: %f   left stick Y: %f    total: %f", gPlayerStickX, gPlayerStickY,
             gPlayerStickMagnitude);
   return buffer;
}
