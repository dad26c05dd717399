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

#include "game/playerData.h"

#include "ts/tsShapeInstance.h"

class GuiControl;
class Party;
class Player;

/// Every server copy, newest first, linked through Player::getNextPlayer.
extern Player* gPlayerList;
/// The character script named the player character (setAsPC), or null.
extern Player* gRegisteredPC;
/// The thumbstick axes, the script variables "left_stick_x" and "left_stick_y".
extern F32 gPlayerStickX;
extern F32 gPlayerStickY;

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
   const char* getSpeechBubbleName() const { return mSpeechBubbleName; }
   GuiControl* getSpeechBubble() const;

   /// A locked character ignores new move destinations.
   void setMovementLocked(bool locked) { mMovementLocked = locked; }
   bool isMovementLocked() const { return mMovementLocked; }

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
   void setIsSummon(bool summon) { mIsSummon = summon; }
   /// Counted on the server copy.
   void killedEnemyWithPerfectSpecialAttack();
   S32 getDistractionCount() const { return mDistractionCount; }
   /// The script's end of a combat: the opponent is dropped.
   void onEndCombat() { mOpponent = nullptr; }

private:
   void updateLifeStateCategory();
   void listFaceMeshes(const StringTableEntry* names, TSShapeInstance::MeshObjectInstance** meshes, U32* count);
   void readCombatGroup(NetConnection* connection, BitStream* stream);
   /// Runs a received speech command: "ShutUp" and "SpeakTS" in script.
   void runSpeechCommand(S32 command, const char* name, S32 value1, S32 value2);

   Player* mNextPlayer = nullptr;
   PlayerData* mDataBlock = nullptr;
   Player* mClientObject = nullptr;
   bool mMovementLocked = false;
   bool mGravityEnabled = true;
   bool stateChangeCallback = false;
   bool isHittingContactMask = false;
   bool mInParty = false;
   bool mIsOskel = false;
   bool mIsPrane = false;
   S32 mLockdownNode = -1;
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
   StringTableEntry mEyebrowsPart;
   StringTableEntry mEyesPart;
   StringTableEntry mNosePart;
   StringTableEntry mMouthPart;
   SimObjectPtr<SimObject> mSpeechBubble;
   S32 mSpeechCommand = NoSpeech;
   char mSpeechBubbleName[SpeechNameSize] = {};
   S32 mSpeechValue1 = 0;
   S32 mSpeechValue2 = 0;
   bool mHasSomethingToSay = false;
   bool mContextIconsEnabled = false;
   S32 mRingMode = 0;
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
   SimObjectPtr<Player> mFavouredTarget;
};
