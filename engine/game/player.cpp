// Player: construction, the pairing of the server copy with its client
// copy, the list of all characters, the registered player character, the
// datablock binding, the life-state category bits, the camera effects driven
// from the control object, and the hooks through which lower layers find
// the controlled character.
#include "game/player.h"

#include "console/callbackName.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "game/aiNavigator.h"
#include "game/cameraFX.h"
#include "game/combatHooks.h"
#include "game/controlPlayer.h"
#include "game/playerAttackMove.h"
#include "game/processList.h"
#include "math/mRandom.h"
#include "sceneGraph/simPath.h"
#include "sim/gameConnection.h"
#include "ts/tsShape.h"

namespace {

/// The statistics callbacks raised here on the datablock.
Con::CallbackName sOnBlockOpponent{"onBlockOpponent"};

} // namespace

IMPLEMENT_CO_NETOBJECT(Player);

// onAdd puts server copies at the head and onRemove unlinks them. The list owns nothing, so a
// pointer taken from it must not be kept across a removal.
Player* gPlayerList = nullptr;
void (*Player::smDispatchAnimTriggers)(Player* player) = nullptr;
Player* gRegisteredPC = nullptr;
F32 gPlayerStickX = 0.0f;
F32 gPlayerStickY = 0.0f;

namespace {

/// Marks every character for the physics layer's contact rules.
constexpr U32 CharacterObjectType = 0x2000000;

/// Where a new client copy starts its action: a generator of its own, so
/// that ghosting characters does not move the sequences script seeds.
MRandomLCG gActionStartRandom(0x5eed);

/// The Player the local client's connection controls on the server, else
/// the registered player character.
SceneObject* findControlPlayer()
{
   if (auto* local = dynamic_cast<GameConnection*>(NetConnection::getLocalClientConnection()))
      if (auto* player = dynamic_cast<Player*>(local->getControlObject()))
         return player;
   return gRegisteredPC;
}

void setPlayerMovementLock(SceneObject* object, bool locked)
{
   if (auto* player = dynamic_cast<Player*>(object))
      player->setMovementLocked(locked);
}

const char* nameOf(SimObject* object)
{
   const char* name = object->getName();
   // The names go into %s formats, which need a string even for an unnamed object.
   return name ? name : "";
}

} // namespace

Player::Player()
{
   mTypeMask |= PlayerObjectType | CharacterObjectType;
   setCategoryBits(PhysicsCategory);
   setCollisionBits(PhysicsCollide);
   StringTableEntry empty = StringTable->insert("");
   mEyebrowsPart = mEyesPart = mNosePart = mMouthPart = empty;
   // These names start as null, so a reader must test the pointer before the first character, as
   // getCombatProxyPosition does.
   mCurrentMountPropName = mAltCurrentMountPropName = mPersistentPropName = nullptr;
   combatItemDistributor = adventureItemDistributor = nullptr;
   combatProxyPositionMarker = wanderingPathName = nullptr;
   // Owned by the character and deleted in the destructor; setOwner gives it the way back to this
   // Player.
   mAttackMove = new PlayerAttackWalk;
   mAttackMove->setOwner(this);
}

Player::~Player()
{
   delete mAttackMove;
   delete mNavigator;
   delete mParkedNavigator;
   // The global is a plain pointer that nothing else here clears, so without this isPC and
   // findControlPlayer would use a deleted character.
   if (gRegisteredPC == this)
      gRegisteredPC = nullptr;
}

void Player::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("testAgainstThisGuyForCombat", TypeBool, Offset(testAgainstThisGuyForCombat, Player));
   addField("hasTaunted", TypeBool, Offset(hasTaunted, Player));
   addField("manualDeathAnimation", TypeBool, Offset(manualDeathAnimation, Player));
   addField("isHittingContactMask", TypeBool, Offset(isHittingContactMask, Player));
   addField("combatProximityRadius", TypeF32, Offset(combatProximityRadius, Player));
   addField("tauntProximityRadius", TypeF32, Offset(tauntProximityRadius, Player));
   addField("encounter", TypeSimObjectSmartPtr, Offset(encounter, Player));
   addField("combatItemDistributor", TypeString, Offset(combatItemDistributor, Player));
   addField("adventureItemDistributor", TypeString, Offset(adventureItemDistributor, Player));
   addField("combatProxyPositionMarker", TypeString, Offset(combatProxyPositionMarker, Player));
   addField("wanderingPathName", TypeString, Offset(wanderingPathName, Player));
   addField("spawnAsleep", TypeBool, Offset(spawnAsleep, Player));
   addField("numBleedEffects", TypeS32, Offset(numBleedEffects, Player));
   addField("numMustardGasEffects", TypeS32, Offset(numMustardGasEffects, Player));
   addField("stateChangeCallback", TypeBool, Offset(stateChangeCallback, Player));
}

void Player::consoleInit()
{
   Con::addVariable("left_stick_x", TypeF32, &gPlayerStickX);
   Con::addVariable("left_stick_y", TypeF32, &gPlayerStickY);
   setControlPlayerQuery(findControlPlayer);
   setMovementLockSetter(setPlayerMovementLock);
}

// --- the two copies ----------------------------------------------------------------------

Player* Player::getServerObject()
{
   if (!isGhost())
      return this;
   // Null when the ghost has no server copy or that object is not a Player; callers must test the
   // result.
   return dynamic_cast<Player*>(NetObject::getServerObject());
}

bool Player::isPC()
{
   Player* server = getServerObject();
   // Comparing server copies makes both copies give the same answer. The null test matters: a
   // ghost without a server copy would otherwise match an empty gRegisteredPC.
   return server && server == gRegisteredPC;
}

void Player::setAsPC()
{
   gRegisteredPC = this;
   setLeaderNavigation();
}

bool Player::onAdd()
{
   // The code below reads mDataBlock without testing it again, so a character without one is
   // refused here.
   if (!Parent::onAdd() || !mDataBlock)
      return false;

   if (isGhost())
   {
      Player* server = getServerObject();
      if (!server)
         Con::errorf("Client player: %s (%i) doesn't have a valid server object pointer.", nameOf(this),
                     S32(getId()));
      else if (server->mClientObject)
         Con::errorf("Server player: %s (%i) already is refrencing a client.", nameOf(server),
                     S32(server->getId()));
      else
      {
         server->mClientObject = this;
         // Crowds do not idle in step: the new copy starts anywhere in its action.
         server->playAnimState(gActionStartRandom.randF());
      }
   }

   // Sends the transform and scale the object already has through Player's own overrides, now that
   // the parent has added it.
   setTransform(getTransform());
   setScale(getScale());
   if (!isGhost())
      setAnimState(mAnimState, -1.0f);

   buildToonLines();
   addToScene();
   if (!isGhost())
   {
      scriptOnAdd();
      // Linked after scriptOnAdd, so a script walking the list from that callback does not meet
      // this character yet.
      mNextPlayer = gPlayerList;
      gPlayerList = this;
      return true;
   }

   attachConstantParticles();
   // The hook stays null until the particle system fills it in, hence the test before the call.
   if (mDataBlock->particleForceActive && smEffectHooks.addForce)
      smEffectHooks.addForce(this);

   // Sixteen characters hold any S32 as text: the longest, -2147483648, takes 11 and the
   // terminator.
   char id[16];
   strFormat(id, sizeof(id), "%d", S32(getId()));
   Con::executefObject(mDataBlock, "onPlayerGhostCreated", id);
   return true;
}

void Player::onRemove()
{
   if (!isGhost())
   {
      // Walks the links rather than the objects, so removing the head rewrites gPlayerList itself.
      // In C, B, A, removing B makes C's link point to A. A character that was never linked,
      // because onAdd failed early, changes nothing.
      for (Player** link = &gPlayerList; *link; link = &(*link)->mNextPlayer)
         if (*link == this)
         {
            *link = mNextPlayer;
            break;
         }
      mNextPlayer = nullptr;
      scriptOnRemove();
   }
   clearToonLines();
   releaseEmitterSlots();
   removeFromScene();

   if (isGhost())
      if (Player* server = getServerObject())
      {
         // onAdd leaves an existing pairing alone when a second ghost turns up, so a ghost may
         // clear the pointer only if it is the one paired.
         if (server->mClientObject == this)
            server->mClientObject = nullptr;
         else if (server->mClientObject)
            Con::errorf("Server player: %s (%i) is refrencing a different client.", nameOf(server),
                        S32(server->getId()));
      }
   // Whatever the datablock's flag says now (another character of it may
   // have switched it since this one joined), a character in the force
   // list leaves it: the list must not keep a deleted object.
   if (smEffectHooks.hasForce && smEffectHooks.hasForce(this))
      smEffectHooks.removeForce(this);
   Parent::onRemove();
}

// --- datablock ---------------------------------------------------------------------------

bool Player::onNewDataBlock(GameBaseData* block)
{
   // Checked first: a datablock of another class leaves the character as
   // it was (its datablock, its actions, its contacts).
   auto* data = dynamic_cast<PlayerData*>(block);
   if (!data)
      return false;
   mDataBlock = data;
   if (!Parent::onNewDataBlock(block))
      return false;

   const Point3F& size = mDataBlock->boundingBox;
   // Centred on the origin in x and y with the feet at z = 0: a size of (1, 1, 2) gives (-0.5,
   // -0.5, 0) to (0.5, 0.5, 2). If any side is zero or negative, the shape's own bounds are used.
   if (size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)
      mObjBox = Box3F(-size.x * 0.5f, -size.y * 0.5f, 0.0f, size.x * 0.5f, size.y * 0.5f, size.z);
   else if (TSShape* shape = getShape())
   {
      // Square in x and y, so that the box does not change as the character turns.
      const Box3F& bounds = shape->bounds;
      // The y extent serves both axes: bounds of -0.8 to 0.8 in x and -0.3 to 0.3 in y give -0.3
      // to 0.3 on each.
      mObjBox = Box3F(bounds.min.y, bounds.min.y, bounds.min.z, bounds.max.y, bounds.max.y, bounds.max.z);
   }
   // The world box derives from mObjBox, so it must be computed again after the change above.
   resetWorldBox();

   // Swaps one context bit for the other, so the two are not set together; updateLifeStateCategory
   // picks by the same datablock flag when it restores the bit.
   if (!isGhost() && mDataBlock->lowPriorityContext)
      setCategoryBits((getCategoryBits() & ~ContextCategory) | LowPriorityContextCategory);

   TSShapeInstance* instance = getShapeInstance();
   TSShape* shape = getShape();
   // Returns -1 for a missing shape, an empty or null name, or a name the shape does not have, so
   // the node members can be filled without further tests.
   auto findNode = [shape](const char* name) {
      if (!shape || !name || !name[0])
         return -1;
      const S32 nameIndex = shape->findName(name);
      return nameIndex < 0 ? -1 : shape->findNode(nameIndex);
   };
   if (isGhost() && instance)
      mActionThread = instance->addThread();
   // The action chosen under the previous binding no longer applies to this shape instance, so the
   // index goes back to nothing playing.
   mActionIndex = NoAction;
   if (!isGhost())
      setAnimState(IdleState, -1.0f);

   mHairPivotNode = findNode(mDataBlock->hairPivot);
   // A second binding lists the meshes of the new shape instance afresh.
   listFaceMeshes(mDataBlock->rightFacePart, mRightFaceMeshes, &mRightFaceMeshCount);
   listFaceMeshes(mDataBlock->leftFacePart, mLeftFaceMeshes, &mLeftFaceMeshCount);
   // False means script deleted this character during the call, so no member may be touched
   // afterwards.
   if (!bindCreatorLooks())
      return false;
   bindDrawing();
   // A new shape instance brings new toon shaders: the old list would name
   // the shaders of the instance just replaced.
   if (isGhost() && isProperlyAdded())
      buildToonLines();

   mRootNode = findNode("root_JNT");
   mRightFootNode = findNode("Rfoot_JNT");
   mLeftFootNode = findNode("Lfoot_JNT");
   mAttackProbabilities = Sim::findObject("DefaultAIBehaviour");
   if (mDataBlock->noPhysics)
   {
      setCollisionBits(0);
      mGravityEnabled = false;
   }
   scriptOnNewDataBlock();
   return true;
}

void Player::listFaceMeshes(const StringTableEntry* names, TSShapeInstance::MeshObjectInstance** meshes,
                            U32* count)
{
   *count = 0;
   TSShapeInstance* instance = getShapeInstance();
   // Packs the meshes it finds at the front and skips names without one: if only names 0 and 2
   // match, entries 0 and 1 are filled, the rest are null and the count is 2. The count never
   // exceeds i, so clearing entry i cannot wipe a mesh already stored.
   for (U32 i = 0; i < MaxFaceMeshes; ++i)
   {
      meshes[i] = nullptr;
      if (!instance || !names[i] || !names[i][0])
         continue;
      if (TSShapeInstance::MeshObjectInstance* mesh = instance->findMeshObject(names[i]))
         meshes[(*count)++] = mesh;
   }
}

// --- statistics ------------------------------------------------------------------------

bool Player::checkForLevelUp()
{
   const LevelStatValues* entry = getLevelStats();
   if (!entry)
      entry = statsOf(getTopLevelStatObject());
   // Cleared before the test below, so a refused call also wipes the increases reported by the
   // previous one.
   mIncreaseFlags = 0;
   for (S32& amount : mIncreaseAmounts)
      amount = 0;
   // An entry of the same level passes. With an entry asking for 500 experience, a character with
   // 450 is refused and keeps its level and ratings.
   if (!entry || entry->XP > mExperience || entry->level < mLevel)
      return false;
   mLevel = entry->level;

   struct Rating
   {
      S32* value;
      S32 entryValue;
      U32 flag;
   } ratings[] = {
      {&mMaxHitPoints, entry->hitPoints, HitPointsIncreased},
      {&mCombatRating, entry->combat, CombatIncreased},
      {&mMagicRating, entry->magic, MagicIncreased},
      {&mToughness, entry->toughness, ToughnessIncreased},
   };
   // The order of the table fixes the slots of mIncreaseAmounts: 0 to 3 for these ratings, 4 for
   // speed below. Combat going from 12 to 15 sets its flag and stores 3; a lower entry value is
   // still taken over, but with no flag and an amount of 0.
   for (U32 i = 0; i < 4; ++i)
   {
      Rating& rating = ratings[i];
      if (rating.entryValue > *rating.value)
      {
         mIncreaseFlags |= rating.flag;
         mIncreaseAmounts[i] = rating.entryValue - *rating.value;
      }
      *rating.value = rating.entryValue;
   }
   ++smHitPointChanges;

   // A speed range draws the speed anew (also downwards); a plain speed
   // only ever raises it.
   if (entry->minSpeed > 0 && entry->maxSpeed > 0)
   {
      // The flag depends on the range's minimum, not on the speed drawn. At speed 5 with a range
      // of 4 to 6 it stays clear, and drawing 4 stores an amount of -1.
      if (entry->minSpeed > mSpeed)
         mIncreaseFlags |= SpeedIncreased;
      // A maximum equal to or below the minimum leaves nothing to draw, so the minimum is used.
      const S32 speed = entry->maxSpeed > entry->minSpeed
                            ? getRandomInt(entry->minSpeed, entry->maxSpeed)
                            : entry->minSpeed;
      mIncreaseAmounts[4] = speed - mSpeed;
      mSpeed = speed;
   }
   else if (entry->speed > mSpeed)
   {
      mIncreaseFlags |= SpeedIncreased;
      mIncreaseAmounts[4] = entry->speed - mSpeed;
      mSpeed = entry->speed;
   }
   return true;
}

// --- combat ------------------------------------------------------------------------------

void Player::setProtected(bool on)
{
   mMeleeProtected = on;
   mRangedProtected = on;
   setMaskBits(StatisticsMask);
   // Copied to the marker so that a later refreshProtections, which reads the marker, does not
   // bring back the old values. A missing marker or one of another class is skipped.
   if (auto* marker = dynamic_cast<Marker*>(mReturnMarker.getObject()))
   {
      marker->mMeleeAttackProtected = on;
      marker->mRangedAttackProtected = on;
   }
}

void Player::refreshProtections()
{
   auto* marker = dynamic_cast<Marker*>(mReturnMarker.getObject());
   if (!marker || isProtectedByScript())
      return;
   mMeleeProtected = marker->mMeleeAttackProtected;
   mRangedProtected = marker->mRangedAttackProtected;
   setMaskBits(StatisticsMask);
}

Point3F Player::getCombatProxyPosition(bool useReturnMarker)
{
   Marker* proxy = nullptr;
   // An unset name, or one that finds no Marker, falls through to the choices below.
   if (combatProxyPositionMarker && combatProxyPositionMarker[0] &&
       Sim::findObject(combatProxyPositionMarker, proxy))
      return proxy->getPosition();
   if (useReturnMarker)
      if (auto* marker = dynamic_cast<SceneObject*>(mReturnMarker.getObject()))
         return marker->getPosition();
   return getPosition();
}

void Player::onBlockOpponent()
{
   // Both copies may get this call; only the server copy passes it to script.
   if (!isGhost())
      statCallback(sOnBlockOpponent);
}


// --- ticks -------------------------------------------------------------------------------

void Player::updateLifeStateCategory()
{
   const U32 bits = getCategoryBits();
   const U32 contexts = ContextCategory | LowPriorityContextCategory;
   // Acts only when the bits disagree with the hit points, so an unchanged state costs no call. A
   // living 0x120800 loses 0x20000 and 0x800 at death and gains 0x1000, giving 0x101000; once hit
   // points rise above 0, the branch below turns that back into 0x120800.
   if (mHitPoints <= 0 && (bits & contexts))
      setCategoryBits((bits & ~LivingCategories) | CorpseCategory);
   else if (mHitPoints > 0 && !(bits & contexts))
   {
      const U32 context = mDataBlock && mDataBlock->lowPriorityContext ? LowPriorityContextCategory
                                                                       : ContextCategory;
      setCategoryBits((bits & ~CorpseCategory) | ShapeCategory | context);
   }
}

void Player::advanceTime(F32 dt)
{
   // A pause stops the parent's step as well, so neither copy advances.
   if (isProcessListPaused())
      return;
   Parent::advanceTime(dt);
   if (!isGhost())
      return;
   Player* server = getServerObject();
   if (!server)
      return;
   // The steps below can run script that deletes this object. The smart pointer then becomes null,
   // and it is tested after such a step before any member is used again.
   SimObjectPtr<Player> self(this);
   animationDone(dt);
   if (!self)
      return;
   // Runs after animationDone, because it acts on the triggers that the action thread's step has
   // just fired.
   if (smDispatchAnimTriggers)
   {
      smDispatchAnimTriggers(this);
      if (!self)
         return;
   }
   updateStoppedCapsule();
   updateBubblePosition();
   if (!self)
      return;
   updateEmitterSlots(dt);
   GameConnection* connection = GameConnection::getConnectionToServer();
   // Only the controlled character's ghost passes this test, so the shared manager advances once
   // per frame and not once per character.
   if (connection && connection->getControlObject() == this)
      gCameraFXManager.update(dt);
}

void Player::dataBlockCallback(const char* name)
{
   if (!mDataBlock)
      return;
   char id[16];
   strFormat(id, sizeof(id), "%d", S32(getId()));
   Con::executefObject(mDataBlock, name, id);
}

F32 Player::getUpdatePriority(CameraScopeQuery* focus, U32 updateMask, S32 updateSkips)
{
   if (mInParty)
      return 10.0f;
   return Parent::getUpdatePriority(focus, updateMask, updateSkips);
}

void Player::getMountTransform(S32 mountPoint, MatrixF* transform)
{
   // The ghost's own call fails the first test and goes to the parent, so the forwarding ends
   // after one step. A server copy without a ghost answers from its own shape.
   if (!isGhost() && mClientObject)
      mClientObject->getMountTransform(mountPoint, transform);
   else
      Parent::getMountTransform(mountPoint, transform);
}
