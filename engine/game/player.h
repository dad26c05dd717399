#pragma once
// Player: the one class of every character (party members, people and
// enemies).  Every character exists twice in the process: the server copy
// simulates and the client copy (its ghost) animates.  The two hold direct
// pointers to each other: the ghost's server-object pointer, and the server
// copy's mClientObject, set when the ghost is added and cleared when it is
// removed.  Script talks to the server copy, which asks its client copy
// for what only an animated shape knows.
//
// Server copies are linked newest first from gPlayerList; gRegisteredPC is
// the character script named the player character (setAsPC).  Physics
// category bits follow the life state after every server tick: a living
// character offers contexts (0x20000, or 0x10000 with the datablock's
// lowPriorityContext) and is a shape (0x800), a dead one is a corpse
// (0x1000) only.
//
// Update groups after ShapeBase's (playerNet.cpp writes them in order):
//   InitialUpdateMask  spawnAsleep
//   PartyMask          in party, is Oskel, is Prane
//   SpeechMask         the last speech command (never in a first update):
//                      command (3 signed bits), bubble name (63), two values
//   (always)           has something to say
//   ContextIconsMask   context icons enabled
//   CrapMask           the creator selections, the four face part names
//   CombatMask         three prop names, two distributor names, five state
//                      flags, hit counter and ring mode (raw 32), two
//                      animation flags, the opponent and the opponent prop
//                      as flagged ghost indices (32 bits)

#include "audio/fmodKit.h"
#include "dgl/textureManager.h"
#include "game/crapHandler.h"
#include "game/playerData.h"
#include "render/toonOutline.h"

#include "ts/tsShapeInstance.h"

#include <vector>

class AINavigator;
class GuiControl;
class Party;
class Player;
class PlayerAttackMove;
class TSThread;

/// Every server copy, newest first, linked through Player::getNextPlayer.
extern Player* gPlayerList;
/// The character script named the player character (setAsPC), or null.
extern Player* gRegisteredPC;
/// The thumbstick axes, the script variables "left_stick_x" and "left_stick_y".
extern F32 gPlayerStickX;
extern F32 gPlayerStickY;
/// The stick's length clamped to 1, written by the stick control.
extern F32 gPlayerStickMagnitude;
/// Debug drawing switches, flipped by their script functions.
extern bool gRenderDestinations;
extern bool gRenderDebugStick;
extern bool gRenderCombatProximity;

class Player : public ShapeBase
{
   typedef ShapeBase Parent;

public:
   enum PlayerMasks : U32
   {
      PartyMask = Parent::NextFreeMask,
      SpeechMask = Parent::NextFreeMask << 1,
      CrapMask = Parent::NextFreeMask << 2,
      CombatMask = Parent::NextFreeMask << 3,
      ContextIconsMask = Parent::NextFreeMask << 4,
      NextFreeMask = Parent::NextFreeMask << 5,
   };
   enum SpeechCommand : S32
   {
      Speak = 0,
      StopSpeaking = 1,
      NoSpeech = 2,
   };

   static constexpr U32 PhysicsCategory = 0x100800;
   static constexpr U32 PhysicsCollide = 0xfcff;
   /// Category bits of the life states.
   static constexpr U32 ContextCategory = 0x20000;
   static constexpr U32 LowPriorityContextCategory = 0x10000;
   static constexpr U32 ShapeCategory = 0x800;
   static constexpr U32 CorpseCategory = 0x1000;
   static constexpr U32 LivingCategories = 0x31c00;
   static constexpr U32 MaxFaceMeshes = PlayerData::NumFaceParts;
   static constexpr U32 SpeechNameSize = 64;

   Player();
   ~Player() override;

   bool onAdd() override;
   void onRemove() override;
   /// Takes only a PlayerData: sets the box, the context bit, the hair
   /// pivot, the face meshes, the foot nodes and the physics switch.
   bool onNewDataBlock(GameBaseData* block) override;
   PlayerData* getDataBlock() const { return mDataBlock; }
   void processTick(const Move* move) override;
   /// The control object's client copy advances the camera effects.
   void advanceTime(F32 dt) override;

   /// A party member goes first at any distance.
   F32 getUpdatePriority(CameraScopeQuery* focus, U32 updateMask, S32 updateSkips) override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;

   /// Takes the level, hit points, ratings and speed of the entry that fits
   /// (the top one when none does), noting what rose; false when the
   /// experience or level is below the entry's.
   bool checkForLevelUp() override;
   /// Raises "onBlockOpponent" on a server object.
   void onBlockOpponent() override;
   /// A server copy answers with its client copy's: only that copy animates
   /// its nodes, so images and launch points follow the hand.
   void getMountTransform(S32 mountPoint, MatrixF* transform) override;

   // --- the two copies ------------------------------------------------------------------

   /// The server copy of a client copy; the object itself on the server.
   Player* getServerObject();
   Player* getClientObject() const { return mClientObject; }
   /// This is the registered player character, or a client copy of it.
   bool isPC();
   void setAsPC();
   Player* getNextPlayer() const { return mNextPlayer; }

   // --- state that travels to the ghost ---------------------------------------------------

   void setInParty(bool inParty);
   bool isInParty() const { return mInParty; }
   void setOskel(bool on);
   void setPrane(bool on);
   bool isOskel() const { return mIsOskel; }
   bool isPrane() const { return mIsPrane; }
   void setIsEnemy(bool enemy);
   void setInCombat(bool inCombat);
   void setRingMode(S32 mode);
   void markContextIconsEnabled(bool enabled);
   /// Holds a speech command for the ghost (command Speak or StopSpeaking).
   void setSpeechCommand(S32 command, const char* bubbleName, S32 value1, S32 value2);
   void setOpponent(Player* opponent);
   Player* getOpponent() const { return mOpponent; }
   /// The prop a character attacks (a combat state prop); the opponent stays.
   void setOpponentProp(SimObject* prop);
   SimObject* getOpponentProp() const { return mOpponentProp; }
   const char* getSpeechBubbleName() const { return mSpeechBubbleName; }
   GuiControl* getSpeechBubble() const;

   // --- follow navigation (playerNavigation.cpp) -----------------------------------------

   /// A new navigator replaces both the active and the parked one.
   void setLeaderNavigation();
   void setFollowerNavigation();
   /// A companion of the party: it follows the controlled character.
   void setAsComrade();
   bool isComrade() const { return mIsComrade; }
   /// Parks the active navigator (its state kept).
   void suspendNavigator();
   /// Brings the parked navigator back, picking up at the position.
   void resumeNavigator();
   /// After a cell transition: navigation picks up at the position and the
   /// controlled character walks on at once.
   void enableNavigationForControl();
   AINavigator* getNavigator() const { return mNavigator; }
   AINavigator* getParkedNavigator() const { return mParkedNavigator; }

   /// A locked character ignores new move destinations.
   void setMovementLocked(bool locked) { mMovementLocked = locked; }
   bool isMovementLocked() const { return mMovementLocked; }

   // --- animation states and the action thread (playerAnim.cpp) -------------------------

   enum AnimState : S32
   {
      IdleState,
      MoveState,
      ControllerState,
      DeathState,
      DeadState,
      RecoverState,
      TalkState,
      ChangeableAnimState,
      CombatAnticipateState,
      CombatAttackState,
      CombatSpecialAttackState,
      CombatTeamUpAttackState,
      CombatVictoryState,
      CombatBlockState,
      CombatThrowState,
      CombatHitState,
      CombatPowerupState,
      NumAnimStates,
   };
   /// The action index of "nothing playing".
   static constexpr S32 NoAction = 511;
   /// Variant families that script picks before it sets a state.
   enum AnimFamily : U32
   {
      IdleFamily,
      CombatFamily,
      RunFamily,
      AttackFamily,
      BlockFamily,
      SpecialAttackFamily,
      TeamUpFamily,
      VictoryFamily,
      ChangeableFamily,
      NumAnimFamilies,
   };

   /// Sets the state (server copy) and plays its action from position
   /// (-1 blends in from the start, 0..1 jumps there).
   void setAnimState(S32 state, F32 position);
   /// Plays the current state's action on the client copy.
   void playAnimState(F32 position);
   /// The action of the current state and its direction (a reversed
   /// changeable action clears its flag).
   S32 chooseAction(bool* forward);
   /// Sets the client copy's action thread.
   void setActionThread(S32 action, bool forward, F32 position, bool force);
   /// The server copy's state.
   S32 getAnimState();
   static const char* getAnimStateName(S32 state);
   /// The client copy's per-frame step of the action thread.
   void animationDone(F32 dt);
   /// The index, 0 when outside the family's range.
   void setAnimIndex(AnimFamily family, S32 index);
   S32 getAnimIndex(AnimFamily family) const { return mAnimIndex[family]; }
   void setChangeableAnimReverse(bool reverse) { mChangeableAnimReverse = reverse; }
   S32 getActionIndex() const { return mActionIndex; }
   bool isActionDone() const { return mActionDone; }
   bool isActionForward() const { return mActionForward; }
   TSThread* getActionThread() const { return mActionThread; }
   /// Idle and no thread of the own shape instance in a transition.
   bool isActuallyIdle();
   /// Wakes a sleeping character; a dead one gets up.
   void wakeUp();
   void setStunnedState(bool stunned) { mStunned = stunned; }

   // --- movement and physics (playerPhysics.cpp) ------------------------------------------

   static constexpr F32 ArriveDistance = 0.3f;
   static constexpr F32 CombatSpeedScale = 2.0f;
   static constexpr U32 ContactNotifyMask = 0x7cff;

   void setTransform(const MatrixF& mat) override;
   void setScale(const Point3F& scale) override;
   void setHidden(bool hidden) override;
   Point3F getVelocity() const override;
   void setVelocity(const Point3F& velocity) override {}
   void createPhysics() override;
   void destroyPhysics() override;
   void updatePhysicsTransform() override;
   void updatePhysicsSize() override;
   void updatePhysicsCategory() override;
   void updatePhysicsCollide() override;
   void stepPhysics(F32 dt) override;
   void onStaticModified(const char* slotName) override;
   void onPhysicsStep(F32 dt) override;
   bool onPhysicsContact(dContact* contact, dxGeom* other, bool isFirst) override;
   dxGeom* getPhysicsGeom() const override;
   void renderPhysicsDebug(const ColorF& lineColor, bool drawFilled, const ColorF& fillColor) override;
   void interpolateTick(F32 delta) override;

   /// Move or Controller.
   bool isWalking();
   /// False when refused (client copy, no hit points, locked and not forced)
   /// or already there (within 0.3 horizontally).
   bool setMoveDestination(const Point3F& point, bool force, bool goIdle);
   const Point3F& getMoveDestination() const { return mMoveDestination; }
   void stop();
   /// Faces the direction's horizontal part on arrival; (0, 1, 0) when it has none.
   void setDestinationFacing(const Point3F& direction);
   void returnToReturnMarker();
   bool isNearParty();
   /// Takes the body out of the simulation; its capsule stays as an obstacle.
   void stopBody(bool face);
   void attachBody();
   /// Turns at once to the direction's horizontal part.
   void turnToFace(const Point3F& direction);
   /// Drives the body toward the velocity for the seconds given.
   void pushBody(const Point3F& velocity, F32 seconds);
   /// Tells the physics layer whether the step calls may pass it over.
   void setPhysicsResting(bool resting);
   void setSpeed(F32 speed) { mWalkSpeed = speed; }
   F32 getETA();
   bool gotoRandomPedDestination(const char* groupName);
   /// Offset the thumbstick asks the controlled character to walk.
   void setControllerMove(const Point3F& offset);
   const Point3F& getStickMove() const { return mStickMove; }
   /// The stick control of the controlled character (server tick).
   void processStickInput();
   void setFallResetPosition(const Point3F& point) { mFallResetPosition = point; }
   const Point3F& getFallResetPosition() const { return mFallResetPosition; }
   void setGravityEnabled(bool enabled) { mGravityEnabled = enabled; }
   void setContactNotification() { mContactNotifyMask = ContactNotifyMask; }
   void setStopOnContact(bool stop) { mStopOnContact = stop; }
   void setPersistentStopOnContact() { mPersistentStopOnContact = true; }
   void clearPhysics();
   /// Column n of the movement basis (3: zero); false outside 0..3.
   bool getBasisVector(S32 n, Point3F* out) const;
   /// The capsule's axis along the spine, once the death action ended.
   void layCorpseCapsule();
   /// Where the HUD drew the character (the stick keeps it on screen).
   void setScreenPosition(F32 x, F32 y) { mScreenPosition.set(x, y); }
   void setReturnMarker(SimObject* marker) { mReturnMarker = marker; }
   void setThrownItem(SimObject* item) { mThrownItem = item; }
   F32 getCapsuleRadius() const { return mCapsuleRadius; }
   F32 getCapsuleLength() const { return mCapsuleLength; }
   F32 getCapsuleHeight() const { return mCapsuleHeight; }
   bool hasAttachedBody() const;
   /// A body, walking in the world or parked while the character stands.
   bool hasBody() const { return mCapsule.hasBody(); }
   F32 getAirTime() const { return mAirTime; }
   S32 getBloodyFootprints() const { return mBloodyFootprints; }
   bool isHittingContact() const { return isHittingContactMask; }
   U32 getContactFlags() const { return mContactFlags; }
   bool isBodyWaking() const { return mWakeBody; }
   bool isPhysicsResting() const { return mPhysicsResting; }
   /// Footprints a character leaves bloody after touching a corpse.
   static constexpr S32 BloodyFootprintCount = 5;
   /// A walker touched this corpse.
   void sprayContactBlood();
   U32 getContactBloodSprays() const { return mContactBloodSprays; }
   void dumpBodyPosition();
   void dumpGeomPosition();
   /// Debug lines of the server copy's walk (destination blue, velocity
   /// red, force yellow, contact normal green) and of the controlled
   /// character's stick (yellow, at height 0); nothing unless it walks.
   void renderMoveDebug();
   void renderStickDebug();
   /// The debug lines of the controlled character, for debug displays.
   static const char* formatMoveDebug(char* buffer, U32 size);
   static const char* formatForceDebug(char* buffer, U32 size);
   static const char* formatVelocityDebug(char* buffer, U32 size);
   static const char* formatStickDebug(char* buffer, U32 size);
   static void resetLeftThumbstickInputs();

   // --- speech bubbles (playerNet.cpp) ----------------------------------------------------

   /// False with the error when the bubble finds no object.
   bool requestSpeak(const char* bubble, S32 value1, S32 value2);
   void clearSpeak();
   void setSpeechBubble(const char* control);
   void clearSpeechBubble();
   void setHasSomethingToSay(bool say);
   StringTableEntry getCurrentMountPropName() const { return mCurrentMountPropName; }
   StringTableEntry getCombatItemDistributor() const { return combatItemDistributor; }
   bool isSpawnAsleep() const { return spawnAsleep; }

   S32 getHairPivotNode() const { return mHairPivotNode; }
   U32 getFaceMeshCount(bool right) const { return right ? mRightFaceMeshCount : mLeftFaceMeshCount; }

   static void initPersistFields();
   static void consoleInit();
   DECLARE_CONOBJECT(Player);

   // --- combat layer (game/combat/playerCombat.cpp) --------------------------------------

   bool isEnemy() const { return mIsEnemy; }
   bool isInCombat() const { return mInCombat; }
   S32 getRingMode() const { return mRingMode; }
   void setAttackProbabilities(SimObject* table) { mAttackProbabilities = table; }
   void setDistractionCount(S32 count) { mDistractionCount = count; }
   S32 getNextAttackID() const { return mNextAttackID; }
   /// The AI's choice of its next attack from its attack-probability table
   /// (16 per column without one), handed to the bank when one is given.
   void pickNextAttack(SimObject* bank);
   /// Adds to the three weapon bonuses of the party member the name
   /// names; the current weapon's bonus, capped (5, 10, 15 for weapons 1
   /// to 3), or 0 for anyone else.  On a ghost it acts on the server copy.
   S32 addWeaponDamageBonus(S32 amount);
   S32 getCurrentWeaponDamageBonus() { return addWeaponDamageBonus(0); }
   /// Enemies killed by a perfect special attack in the current combat.
   S32 getPerfectSpecialKills();
   /// The hit streak (at most 40), copied into the game state for the party.
   bool incrementHitCounter();
   void resetHitCounter();
   F32 getHitCounterMultiplier() const;
   S32 getHitCounter() const { return mHitCounter; }
   /// Sets the streak only: nothing is marked or stored in the game state.
   void loadHitCounter(S32 count) { mHitCounter = count; }
   /// The AI's target in the party: the favoured one while it lives, else
   /// a random living member.
   Player* getAITargetSelection(Party* party);
   void setFavouredTarget(Player* target) { mFavouredTarget = target; }
   void setCurrentAttack(SimObject* attack) { mCurrentAttack = attack; }
   SimObject* getEncounter() const { return encounter; }
   void setEncounter(SimObject* object) { encounter = object; }
   /// 0 not blocking, 1 partial block, 2 full block.
   void setBlockingState(S32 state) { mBlockingState = state; }
   void setCannotAttack(bool cannot) { mCannotAttack = cannot; }
   bool getCannotAttack() const { return mCannotAttack; }
   bool isStunned() const { return mStunned; }
   S32 getNumBleedEffects() const { return numBleedEffects; }
   S32 getNumMustardGasEffects() const { return numMustardGasEffects; }
   void setIsSummon(bool summon) { mIsSummon = summon; }
   bool isSummon() const { return mIsSummon; }
   /// The attack set by script, whose "onAnticipateStart" ends an approach.
   SimObject* getCurrentAttack() const { return mCurrentAttack; }
   /// The walk that carries the two legs of a melee attack (never null).
   PlayerAttackMove* getAttackMove() const { return mAttackMove; }
   /// Counted on the server copy.
   void killedEnemyWithPerfectSpecialAttack();
   S32 getDistractionCount() const { return mDistractionCount; }
   /// Pushes the character along the vector for the seconds given (an
   /// attack's knock-back), waking its body.
   void applyKnockback(const Point3F& push, F32 seconds) { pushBody(push, seconds); }
   /// The push under way and the seconds it has left.
   const Point3F& getPushVelocity() const { return mPushVelocity; }
   F32 getPushTime() const { return mPushTime; }
   SimObject* getReturnMarker() const { return mReturnMarker; }
   /// Both protections of the character and of its return marker.
   void setProtected(bool on);
   /// The return marker's protections, unless script set the character's.
   void refreshProtections();
   /// The marker named by combatProxyPositionMarker, else (when asked) the
   /// return marker, else the character's own position.
   Point3F getCombatProxyPosition(bool useReturnMarker) override;
   /// The script's end of a combat: navigation starts afresh and the
   /// opponent is dropped.
   void onEndCombat();
   /// The first Encounter of the depth-first walk of the group above the
   /// character's group becomes its encounter.
   void findEncounter();
   /// The controlled character's test of the enemies around it: one inside
   /// its taunt radius taunts once, one inside its combat radius starts its
   /// encounter ("beginTransition" on the encounter's script object).
   void testForCombatProximity();

   // --- weapons and mounted props (game/combat/playerWeapons.cpp) ------------------------

   /// Puts the current weapon down (its props deleted, its lock nodes
   /// released) and takes the weapon (a WeaponData, null for none): its
   /// props made by their datablocks' "createStateProp" and mounted, and
   /// each lock node locked once its own prop hangs on the character.
   void equipWeapon(SimDataBlock* weapon);
   /// The weapon the datablock names for the upgrade (0 to 12), or none
   /// with a warning.
   void setWeaponByUpgrade(S32 upgrade);
   /// The current weapon's adjusted rating, 1.0 without one.
   F32 getWeaponPowerRating();
   /// Unmounts and deletes the state prop at the mount point, if any.
   void unmountWeapon(S32 mountPoint);
   // The image names the animation triggers mount (each sent to the client).
   void setCurrentMountPropName(const char* name);
   void setAltCurrentMountPropName(const char* name);
   /// Mounts the image at once in slot 1 of the server copy when the name
   /// is a ShapeBaseImageData.
   void setPersistentPropName(const char* name);
   /// The node of that name in the shape, -1 for none.
   void setLockdownNode(const char* name);
   SimDataBlock* getWeapon() const { return mWeapon; }
   StringTableEntry getAltCurrentMountPropName() const { return mAltCurrentMountPropName; }
   StringTableEntry getPersistentPropName() const { return mPersistentPropName; }
   S32 getLockdownNode() const { return mLockdownNode; }

   // --- animation triggers and combat sounds (game/combat/playerTriggers.cpp) -------------

   /// The generic particle attacks of the datablock (1 to 5 in triggers).
   static constexpr U32 NumAttackEffects = PlayerData::NumGenericAttacks;
   /// The client copy's frame step after the action thread: acts on the
   /// triggers its animations fired (footsteps, props, effects, trails,
   /// shakes, decals, thrown items, script calls, the hit moment), on or
   /// on behalf of the server copy.  May call script, which may delete
   /// either copy.
   void dispatchAnimTriggers();
   /// Starts the datablock's generic particle attack n (1 to 5); the
   /// emitter slot, -1 when nothing started.
   S32 beginAttackEffect(S32 n);
   /// The weapon trail n (0 to 3) on the shape of the image its datablock
   /// names, unless one runs.
   void startWeaponTrail(S32 n);
   /// The combat sounds whose triggers fired, by the character's weapon level.
   void updateVisibleEffects();
   /// Stops the running generic attack effect n (1 to 5), if any.
   void stopAttackEffect(S32 n);
   /// The emitter slot of generic attack effect n (1 to 5), -1 for none.
   S32 getAttackEffectSlot(S32 n) const
   {
      return n >= 1 && n <= S32(NumAttackEffects) ? mAttackEffectSlots[n - 1] : -1;
   }
   /// The shape instance's trail slot of body trail n (0 to 3), -1 for none.
   S32 getMotionTrailSlot(S32 n) const { return n >= 0 && n < 4 ? mMotionTrails[n] : -1; }
   S32 getWeaponMotionTrailSlot(S32 n) const { return n >= 0 && n < 4 ? mWeaponMotionTrails[n] : -1; }
   /// The combat layer, which holds the dispatcher, fills this in; until
   /// then no trigger is handled.
   static void (*smDispatchAnimTriggers)(Player* player);

   // --- effects (playerEffects.cpp; the emitters themselves in fx/playerEmitters.cpp) --

   static constexpr U32 NumEmitterSlots = 8;
   /// A particle effect fastened to a node of the character's shape (mount
   /// slot -1) or of the state prop mounted in mountSlot.
   struct EmitterSlot
   {
      /// A NewParticleEmitter owned by the character; cleared when deleted.
      SimObjectPtr<SimObject> emitter;
      S32 mountSlot = -1;
      /// -1: the object's origin.
      S32 node = -1;
      Point3F offset{0.0f, 0.0f, 0.0f};
      Point3F direction{0.0f, 0.0f, 1.0f};
      bool useNodeOrientation = false;
      bool emitWhenHidden = false;
   };
   /// The particle system lies above this layer and fills these in at
   /// start-up; until then no emitter is attached.
   struct EffectHooks
   {
      /// Attaches an emitter of the datablock (reusing a running one of it
      /// on the node unless alwaysNew or stackable); the slot or -1.
      S32 (*attachEmitter)(Player* player, SimDataBlock* data, const EmitterSlot& place, bool useBloodColours,
                           bool alwaysNew) = nullptr;
      /// The per-frame emission of every slot.
      void (*updateSlots)(Player* player, F32 dt) = nullptr;
      void (*setEmitting)(SimObject* emitter, bool emitting) = nullptr;
      /// Tells the emitter to delete itself once its particles are gone.
      void (*deleteWhenEmpty)(SimObject* emitter) = nullptr;
      /// The datablock's particle-force record, kept up with its force
      /// fields; made on first use and owned by the datablock.
      ParticleForce* (*particleForceOf)(PlayerData* data) = nullptr;
      /// Frees a record particleForceOf made.
      void (*freeParticleForce)(ParticleForce* force) = nullptr;
      // The list of objects whose forces push particles.
      void (*addForce)(SceneObject* object) = nullptr;
      void (*removeForce)(SceneObject* object) = nullptr;
      bool (*hasForce)(SceneObject* object) = nullptr;
   };
   static EffectHooks smEffectHooks;
   EmitterSlot& getEmitterSlot(U32 index) { return mEmitterSlots[index]; }

   /// The copy that shows effects: the client copy (the object itself when a ghost).
   Player* getEffectsCopy() { return isGhost() ? this : mClientObject; }
   /// The slot (0..7) or -1; direction and offset may be null (0 0 1, 0 0 0).
   S32 attachEmitter(SimDataBlock* data, S32 node, const Point3F* direction, const Point3F* offset,
                     bool useNodeOrientation, S32 mountSlot, bool useBloodColours);
   /// Always a new emitter (the datablock's constant particles).
   S32 attachConstantEmitter(SimDataBlock* data, S32 node, const Point3F* direction, const Point3F* offset,
                             bool useNodeOrientation, bool emitWhenHidden, S32 mountSlot);
   /// The node of the character's shape by name, -1 for none.
   S32 findShapeNode(const char* name) const;
   void startSleepEffect();
   /// Switches off the emitter of the effect slot the index names and sets
   /// the index to -1 (the sleep and stun effects' end).
   void stopEffectSlot(S32* slotIndex);
   void setStunned(bool stunned);
   S32 playHypnoEffect(const char* emitterName, const char* nodeName);
   /// A footfall and, per foot asked, a footprint sideOffset along the
   /// character's x axis.
   void placeFootstep(bool left, bool right, F32 sideOffset);
   void playFootfallSound(U32 surfaceFlags);
   void startCameraShake(const char* name);
   /// The node's world position on the client copy; 0 0 0 without the node.
   Point3F getJointPosition(const char* name);
   /// The per-frame emission of the slots (client copy).
   void updateEmitterSlots(F32 dt);
   /// Every slot's emitter is left to die out (removal).
   void releaseEmitterSlots();
   /// Blood at the hit joint (or the joint nearest the attacker) and splats
   /// around, while damage is pending.
   void doBasicHitEffect(Player* attacker, bool aimAtAttacker);
   void doGoryHitEffect(Player* attacker);
   /// Blood decals on a wall behind this victim and on the floor.
   void placeBloodSplats(Player* attacker);
   /// The node of the shape instance nearest a world point, -1 for none.
   S32 nearestNode(const Point3F& worldPoint);
   /// Every character pushes particles with its datablock's force while it
   /// is in the force list.
   bool HasParticleForce() override { return true; }
   ParticleForce* getParticleForceInterface() override;
   /// Switches the datablock's force flag (shared by all its characters);
   /// a change adds this character's client copy to the force list or
   /// takes it out.
   void activateParticleForce(bool active);
   /// The datablock's constant particles on a new client copy.
   void attachConstantParticles();
   S32 getStunEffectSlot() const { return mStunEffectSlot; }
   S32 getSleepEffectSlot() const { return mSleepEffectSlot; }

   // --- creator looks (playerCreator.cpp) -----------------------------------------------

   /// The story's creator record: the choices, how many types it holds and
   /// the body type.
   struct CreatorStory
   {
      CrapHandler::StoryChoices choices;
      S32 numParts = 0;
      U32 bodyType = CrapHandler::MaleSkinny;
   };
   /// The story layer fills this in at start-up; false while no story runs.
   static bool (*smCreatorStory)(CreatorStory* story);
   CrapHandler& getCrap() { return mCrap; }
   /// Server copy: a random look for the story's body type, and random face parts.
   void randomCrap();
   /// Which side of the character the camera sees: 1, -1, or 0 without a camera.
   S32 getCameraSide();
   /// The hair pivot's callback: shows the face for the camera's side and
   /// turns the node by side x pivotAngle degrees about its own z axis.
   void updateFaceSide(MatrixF* transform, F32 pivotAngle);
   StringTableEntry getEyebrowsPart() const { return mEyebrowsPart; }
   StringTableEntry getEyesPart() const { return mEyesPart; }
   StringTableEntry getNosePart() const { return mNosePart; }
   StringTableEntry getMouthPart() const { return mMouthPart; }

   // --- drawing (playerRender.cpp) ----------------------------------------------------

   /// The HUD textures, in the order they are loaded.
   enum RingTexture : U32
   {
      HealthRingTop,
      SelectRingOuter, ///< "SelectRing.DDS", the ring healthMeterScale sizes
      HealthRingBar,
      HealthRingSelect,
      SelectRingInner, ///< "SelectRing2.png"
      NumRingTextures,
   };
   /// How long a dead character's ring goes on after its fade began, and
   /// how long its billboards take to fade out.
   static constexpr U32 DeathRingTime = 3000;
   static constexpr U32 DeathFadeTime = 10000;
   /// Spin of the selection rings in radians per ms.
   static constexpr F32 OuterRingSpin = 0.001f;
   static constexpr F32 InnerRingSpin = 0.0012f;

   /// The shape, then in the translucent pass the ring, the billboards and
   /// the debug drawings; in the solid pass the controlled character tells
   /// the server copy where "PlayGui" shows it.
   void renderObject(SceneState* state, SceneRenderImage* image) override;
   /// The translucent pass also draws the ring and the billboards.
   bool drawsOwnTranslucentImage() const override { return true; }
   void renderRing(SceneState* state);
   void renderBillboards(SceneState* state);
   /// The taunt radius (green) and combat radius (red) of an enemy.
   void renderCombatProximity();
   /// Server copy: the outline's defaults.  Client copy: the toon shaders of
   /// the shape instance with their own outlines, given the server copy's
   /// custom outline when it has one.
   void buildToonLines();
   /// Server copy: every toon shader of the client copy draws its outline
   /// in the colour and width (forced on).  Nothing on a client copy.
   void setToonLineColor(const ColorF& color, F32 width);
   /// Server copy: each outline back to its material's own.
   void resetToonLines();
   /// Forgets the client copy's shaders; the custom outline is off.
   void clearToonLines();
   const std::vector<ToonLine>& getToonLines() const { return mToonLines; }
   bool hasCustomLines() const { return mCustomLines; }
   const ColorF& getLineColor() const { return mLineColor; }
   F32 getLineWidth() const { return mLineWidth; }
   /// Server copy: selected and selectable, sent to the client copy.
   void markAsSelected(bool selected, bool selectable);
   bool isSelected() const { return mSelected; }
   bool isSelectable() const { return mSelectable; }
   /// Server copy: the outline shows the character can be selected (read
   /// by the client copy's drawing, not sent).
   void setShowSelectableHighlight(bool show) { mShowSelectableHighlight = show; }
   bool isShowingSelectableHighlight() const { return mShowSelectableHighlight; }
   const Point2F& getScreenPosition() const { return mScreenPosition; }
   F32 getSelectSpinA() const { return mSelectSpinA; }
   F32 getSelectSpinB() const { return mSelectSpinB; }
   U32 getDeathFadeStart() const { return mDeathFadeStart; }
   const TextureRef& getRingTexture(U32 index) const { return mRingTextures[index]; }

private:
   /// Loads the HUD textures on a client copy and finds the billboards' nodes.
   void bindDrawing();
   /// The x axis, y axis and normal of the ground under the character,
   /// turned with the camera; false without a shape instance.
   void getGroundFrame(SceneState* state, Point3F* position, MatrixF* frame);
   void updateLifeStateCategory();
   /// The datablock's "%s" callback with the Player's id.
   void dataBlockCallback(const char* name);
   // Movement (playerPhysics.cpp).
   void computeCapsule(const Point3F& scale);
   void holdUpright();
   void followBody();
   void applyForceToward(const Point3F& velocity, F32 dt);
   void moveStep(F32 dt);
   void updateStoppedCapsule();
   bool isControlPlayer();
   F32 walkSpeed() const;
   /// Binds the catalogue to the shape and dresses the character; false
   /// when script deleted it meanwhile.
   bool bindCreatorLooks();
   void listFaceMeshes(const StringTableEntry* names, TSShapeInstance::MeshObjectInstance** meshes, U32* count);
   void readCombatGroup(NetConnection* connection, BitStream* stream);
   /// Reads the speech command's bubble name into mSpeechNameCode.
   void readSpeechName(BitStream* stream);
   /// Player's own groups of an update, to the stream or a writer of one
   /// (BitStream::WordWriter); quietParents puts the parents' clear flags
   /// of a quiet update in front.
   /// Inline where it is called, so that a writer's position stays in a
   /// register.
   template <class Out>
   [[gnu::always_inline]] inline void packGroups(NetConnection* connection, U32 mask, Out& out, bool quietParents);
   /// Whether the names that the mask's groups send are all empty.
   bool sendsEmptyNames(U32 mask) const;
   /// Runs a received speech command with the received name
   /// (mSpeechNameCode): "ShutUp" and "SpeakTS" in script.
   void runSpeechCommand(S32 command, S32 value1, S32 value2);
   /// "ShutUp" with the current bubble name; false when script deleted this
   /// character.
   bool callShutUp();
   /// The control mSpeechBubbleName names, or null; sameName: the name is
   /// the one the last lookup was made for.
   GuiControl* findSpeechBubble(bool sameName);
   /// "UpdateBubblePosTS" while the client copy holds a bubble.
   void updateBubblePosition();
   struct SpeechTexts;
   SpeechTexts& speechTexts();
   /// New speech texts (those held by a call are left to it).
   void makeSpeechTexts();

   Player* mNextPlayer = nullptr;
   /// GameBase's datablock as a PlayerData (held by GameBase's).
   PlayerData* mDataBlock = nullptr;
   Player* mClientObject = nullptr;
   /// The capsule's body and geom (server copy only).
   vode::BodyGeom mCapsule;
   F32 mCapsuleRadius = 0.0f;
   F32 mCapsuleLength = 0.0f;
   F32 mCapsuleHeight = 0.0f;
   Point3F mMoveDestination{0.0f, 0.0f, 0.0f};
   Point3F mDestinationFacing{0.0f, 1.0f, 0.0f};
   Point3F mSideAxis{1.0f, 0.0f, 0.0f};
   Point3F mForwardAxis{0.0f, 1.0f, 0.0f};
   Point3F mUpAxis{0.0f, 0.0f, 1.0f};
   Point3F mContactNormal{0.0f, 0.0f, 0.0f};
   Point3F mPushVelocity{0.0f, 0.0f, 0.0f};
   Point3F mVelocitySample{0.0f, 0.0f, 0.0f};
   Point3F mMoveForce{0.0f, 0.0f, 0.0f};
   Point3F mLastContactNormal{0.0f, 0.0f, 0.0f};
   Point3F mFallResetPosition{0.0f, 0.0f, 10.0f};
   Point3F mStuckSample{0.0f, 0.0f, 0.0f};
   F32 mStuckTimer = 0.0f;
   F32 mContactDepth = 0.0f;
   F32 mAirTime = 0.0f;
   F32 mPushTime = 0.0f;
   /// The script's walk speed (ShapeBase's mSpeed is the speed statistic).
   F32 mWalkSpeed = 0.0f;
   U32 mContactCategories = 0;
   U32 mContactNotifyMask = 0;
   U32 mContactFlags = 0;
   bool mFacingValid = false;
   bool mStopOnContact = false;
   bool mPersistentStopOnContact = false;
   bool mWakeBody = false;
   bool mNotLanded = true;
   /// Set while the transform is taken from the body, so that it is not
   /// pushed back into it.
   bool mReadingBody = false;
   /// A lured walker touched something: it stops after the step.
   bool mContactStopPending = false;
   /// The physics layer passes this stopped character's step calls over.
   bool mPhysicsResting = false;
   U32 mContactBloodSprays = 0;
   S32 mRootNode = -1;
   S32 mAnimState = IdleState;
   S32 mActionIndex = NoAction;
   TSThread* mActionThread = nullptr;
   bool mActionForward = true;
   bool mActionDone = false;
   S32 mAnimIndex[NumAnimFamilies] = {};
   S32 mSleepEffectSlot = -1;
   S32 mStunEffectSlot = -1;
   EmitterSlot mEmitterSlots[NumEmitterSlots];
   /// Emitter slots of the running generic attack effects, -1 for none.
   S32 mAttackEffectSlots[NumAttackEffects] = {-1, -1, -1, -1, -1};
   /// The interruptible combat sound still playing, stopped by the next one.
   FMOD::Event mInterruptibleSound;
   S32 mMotionTrails[4] = {-1, -1, -1, -1};
   S32 mWeaponMotionTrails[4] = {-1, -1, -1, -1};
   SimObjectPtr<SimObject> mReturnMarker;
   SimObjectPtr<SimObject> mThrownItem;
   SimObjectPtr<Player> mLastTouchedCorpse;
   DataBlockRef<SimDataBlock> mFootprintBlood;
   bool mTouchingCorpse = false;
   S32 mBloodyFootprints = 0;
   Point3F mStickMove{0.0f, 0.0f, 0.0f};
   Point2F mScreenPosition{0.0f, 0.0f};
   bool mMovementLocked = false;
   bool mGravityEnabled = true;
   bool stateChangeCallback = false;
   bool isHittingContactMask = false;
   bool mInParty = false;
   bool mIsOskel = false;
   bool mIsPrane = false;
   S32 mLockdownNode = -1;
   /// The WeaponData in hand (cleared when the block is deleted).
   SimObjectPtr<SimDataBlock> mWeapon;
   SimObjectPtr<Player> mOpponent;
   SimObjectPtr<SimObject> mOpponentProp;
   SimObjectPtr<SimObject> encounter;
   S32 mNextAttackID = 0;
   S32 mDistractionCount = 0;
   S32 mPerfectSpecialKills = 0;
   F32 combatProximityRadius = 4.0f;
   F32 tauntProximityRadius = 8.0f;
   StringTableEntry mCurrentMountPropName;
   StringTableEntry mAltCurrentMountPropName;
   StringTableEntry mPersistentPropName;
   StringTableEntry combatItemDistributor;
   StringTableEntry adventureItemDistributor;
   StringTableEntry combatProxyPositionMarker;
   StringTableEntry wanderingPathName;
   bool mIsComrade = false;
   bool mIsEnemy = false;
   bool mInCombat = false;
   bool mIsSummon = false;
   bool mSelected = false;
   bool mSelectable = true;
   bool testAgainstThisGuyForCombat = true;
   bool hasTaunted = false;
   bool mStunned = false;
   S32 numBleedEffects = 0;
   S32 numMustardGasEffects = 0;
   bool mShowSelectableHighlight = false;
   bool manualDeathAnimation = false;
   bool mChangeableAnimReverse = false;
   CrapHandler mCrap;
   StringTableEntry mEyebrowsPart;
   StringTableEntry mEyesPart;
   StringTableEntry mNosePart;
   StringTableEntry mMouthPart;
   SimObjectPtr<SimObject> mSpeechBubble;
   S32 mSpeechCommand = NoSpeech;
   char mSpeechBubbleName[SpeechNameSize] = {};
   /// The bubble name as last sent (server copy) or received (client copy),
   /// coded once: most speech commands repeat it.
   BitStream::CodedText mSpeechNameCode;
   S32 mSpeechValue1 = 0;
   S32 mSpeechValue2 = 0;
   /// The client copy's last lookup of mSpeechBubbleName by name: it holds
   /// while the name is unchanged and no object has been named, renamed or
   /// deleted since (Sim::gSetChanges), so a repeated command skips it.
   GuiControl* mSpeechBubbleFound = nullptr;
   U32 mSpeechBubbleFoundAt = 0;
   bool mSpeechBubbleLookedUp = false;
   /// The client copy's last speech texts (positions, values, the clear
   /// call), made again only for a number that changed: a character mostly
   /// speaks, and its bubble follows it, from where it stands.  Made on the
   /// first speech.
   struct SpeechTextsDeleter
   {
      void operator()(SpeechTexts* texts) const;
   };
   std::unique_ptr<SpeechTexts, SpeechTextsDeleter> mSpeechTexts;
   bool mHasSomethingToSay = false;
   bool mContextIconsEnabled = false;
   S32 mRingMode = 0;
   U32 mRingStartTime = 0;
   /// When the dead character's billboards began to fade; 0: not yet.
   U32 mDeathFadeStart = 0;
   U32 mLastRingTime = 0;
   F32 mSelectSpinA = 0.0f;
   F32 mSelectSpinB = 0.0f;
   TextureRef mRingTextures[NumRingTextures];
   TextureRef mExclaimIcon;
   /// The node of each billboard, -1 for none (found at the binding).
   S32 mBillboardNodes[PlayerData::NumBillboards] = {-1, -1, -1, -1};
   /// Client copy: the toon shaders with their own outlines.
   std::vector<ToonLine> mToonLines;
   /// Server copy: the custom outline and whether it is applied.
   ColorF mLineColor{0.0f, 0.0f, 0.0f, 1.0f};
   F32 mLineWidth = 3.0f;
   bool mCustomLines = false;
   S32 mHitCounter = 0;
   S32 mBlockingState = 0;
   bool mCannotAttack = false;
   S32 mHairPivotNode = -1;
   TSShapeInstance::MeshObjectInstance* mLeftFaceMeshes[MaxFaceMeshes] = {};
   U32 mLeftFaceMeshCount = 0;
   TSShapeInstance::MeshObjectInstance* mRightFaceMeshes[MaxFaceMeshes] = {};
   U32 mRightFaceMeshCount = 0;
   bool spawnAsleep = false;
   S32 mRightFootNode = -1;
   S32 mLeftFootNode = -1;
   SimObjectPtr<SimObject> mAttackProbabilities;
   // Combat layer.
   SimObjectPtr<SimObject> mCurrentAttack;
   /// A PlayerAttackWalk bound to this Player, owned.
   PlayerAttackMove* mAttackMove = nullptr;
   /// The follow navigators, active and parked, owned.
   AINavigator* mNavigator = nullptr;
   AINavigator* mParkedNavigator = nullptr;
   SimObjectPtr<Player> mFavouredTarget;
};
