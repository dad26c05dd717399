#pragma once
// Attack: one action a fighter can perform in combat (a blow, a shot, a
// spell, a heal, a great or team-up move).  Script declares each attack
// once as a named object of one of the attack classes with its tuning
// fields and drives it through every use:
//
//   attackTrigger     chooses the targets and props (the kinds differ only
//                     in whom they take: attackKinds.cpp)
//   calculateDamage   what each target will lose, kept on the target as its
//                     precalculated damage; a second call before
//                     applyDamage answers the first result again
//   attemptBlock      after one of the four block-state methods, or
//                     checkForAIBlock for a computer-controlled defender:
//                     scales the waiting damage of one target
//   applyDamage       takes the hit points, pushes the targets back and
//                     tells script
//
// The use state (targets, props, the block and damage flags, the attacker)
// carries one use from call to call.  Targets and props are references
// cleared when their object is deleted: a slot may be empty while the count
// stays, and every walk skips empty slots.  Script callbacks (raised on the
// attack, whose namespace is its own name under its class) may delete the
// attack or any target: every walk re-checks both after each call.
//
// The numbers of the target's side (defence, criticals, the block tables,
// the invulnerability switches) are ShapeBase's.

#include "console/simObject.h"
#include "math/mPoint.h"
#include "platform/tVector.h"

class CombatStatePropInstance;
class Party;
class Player;
class SimGroup;

class Attack : public SimObject
{
   typedef SimObject Parent;

public:
   static constexpr U32 MaxTargets = 8;
   static constexpr U32 MaxPropNames = 8;

   enum BlockState : S32
   {
      Unblockable = 0,
      PartiallyBlockable = 1,
      Blockable = 2,
      Counterattack = 3,
   };

   Attack();

   /// Links the attack's name as its namespace under its class's.
   bool onAdd() override;

   // --- what the kinds answer (none here) -------------------------------------------------

   virtual void selectTargets(Player* attacker, Party* party);
   virtual void selectTargetsFromOpponent(Player* attacker, Party* party);
   /// The prop group is none when script named no SimGroup.
   virtual void selectProps(Player* attacker, SimGroup* propGroup);
   /// Appends the attack's shape as triangles (three points each), relative
   /// to the attacker in x and y.
   virtual void debugRender(Vector<Point3F>& points, Player* attacker);

   // --- one use ---------------------------------------------------------------------------

   /// A party that is not a Party or no attacker keeps the previous use.
   void attackTrigger(Player* attacker, Party* party, bool useOpponent, SimGroup* propGroup);
   S32 calculateDamage(S32 weaponRating, S32 bonusPercent, S32 magicRating, bool targetIsPlayerCharacter,
                       F32 ratingBonus, F32 multiplier);
   /// -1 without changing anything when a locking attempt already ran or
   /// the index names no chosen target.
   S32 attemptBlock(S32 index, bool lock);
   void applyDamage();
   /// Scales every target's waiting damage (not the props').
   void modifyDamage(F32 factor);
   void checkForAIBlock(Player* defender);

   // --- aiming ----------------------------------------------------------------------------

   /// Empties the lists and the aimed objects and aims at the point.
   void setTargetPoint(const Point3F& point);
   /// A character: selectTarget with the callback; a cover prop: aimed at
   /// its position; anything else: nothing aimed, at the origin.
   void setTargetPosition(SimObject* object);
   /// Aims at the player (at the origin for none), raising "onTargetSelect"
   /// when notify is set.
   void selectTarget(Player* player, bool notify);

   U32 getTargetCount() const { return targetCount; }
   U32 getPropCount() const { return propCount; }
   /// The target in the slot; none outside the chosen ones or when deleted.
   Player* getTarget(S32 index) const;
   CombatStatePropInstance* getProp(U32 index) const;
   /// The "propName" entries up to the first empty one.
   S32 getNumPropNames() const;
   void setBlockState(S32 state) { blockState = state; }

   static void initPersistFields();
   static void consoleInit();
   DECLARE_CONOBJECT(Attack);

   // --- tuning (script fields) -------------------------------------------------------------

   bool canDamageFriends = false;
   bool isRanged = false;
   bool isHealing = false;
   S32 weaponRatingMin = 10;
   S32 weaponRatingMax = 20;
   S32 hardDamageAmount = 0;
   F32 closeDistance = 2.0f;
   F32 damageModifier = 1.0f;
   S32 movementTime = 250;
   S32 anticipationTime = 1000;
   S32 counterattackTime = 100;
   S32 blockFailureTime = 500;
   S32 blockSuccessTime = 500;
   S32 blockPartialSuccessTime = 500;
   S32 initiativePoints = -1;
   bool isMagic = false;
   bool blockable = true;
   bool appliesForce = false;
   bool turnTowardTarget = true;
   bool scriptedDamage = false;
   bool modifiedScriptedDamage = false;
   bool debugRenderingOn = true;
   StringTableEntry minigame;
   StringTableEntry propName[MaxPropNames];

   // --- the current use ---------------------------------------------------------------------

   SimObjectPtr<Player> targets[MaxTargets];
   U32 targetCount = 0;
   /// Cover props (objects of exactly that class: other state props never).
   SimObjectPtr<CombatStatePropInstance> props[MaxTargets];
   U32 propCount = 0;
   Point3F targetPosition = Point3F(0.0f, 0.0f, 0.0f);
   SimObjectPtr<Player> targetedPlayer;
   SimObjectPtr<CombatStatePropInstance> targetedProp;
   F32 lastDamageFactor = 1.0f;
   bool blockAttempted = false;
   S32 blockResult = -1;
   bool damageApplied = false;
   bool damageCalculated = false;
   S32 calculatedDamage = 0;
   S32 blockState = Unblockable;
   SimObjectPtr<Player> attackingPlayer;

protected:
   /// Appends a target or a prop while there is room; false when full.
   bool addTarget(Player* player);
   bool addProp(CombatStatePropInstance* prop);
   /// The kinds' test of a party member: not protected against this kind
   /// of attack, and alive unless the attack heals.
   bool canTakeMember(Player* member) const;
   /// The object when it is a cover prop (of exactly that class), else none.
   static CombatStatePropInstance* asCoverProp(SimObject* object);

private:
   /// The roll between the two ratings; weaponRatingMin when the range is empty.
   S32 rollRating() const;
   /// The script's numbers of "exploitsWeakness", then "isResisted" while
   /// the target lives, each asked with the target's datablock and id (0
   /// for a question not asked); false when a callback deleted the attack.
   bool askTargetFactors(const SimObjectGuard<Attack>& self, const SimObjectGuard<Player>& target, F32* weakness,
                         F32* resistance);
   void setPropsPendingDamage(S32 damage);
   void pushBack(Player* target);
};

/// Everyone in an arc in front of the attacker, toward the aim point.
class ArcAttack : public Attack
{
   typedef Attack Parent;

public:
   static constexpr S32 arcRange = 20;
   static constexpr S32 arcHalfAngle = 1;

   /// The candidate lies nearer than arcRange to the origin and less than
   /// arcHalfAngle radians off the heading from the origin to the aim.
   static bool isInArc(const Point3F& origin, const Point3F& aim, const Point3F& candidate);

   void selectTargets(Player* attacker, Party* party) override;
   void selectTargetsFromOpponent(Player* attacker, Party* party) override;
   void selectProps(Player* attacker, SimGroup* propGroup) override;
   void debugRender(Vector<Point3F>& points, Player* attacker) override;
   DECLARE_CONOBJECT(ArcAttack);
};

/// Everyone within a radius of the aim point.
class AreaAttack : public Attack
{
   typedef Attack Parent;

public:
   void selectTargets(Player* attacker, Party* party) override;
   void selectTargetsFromOpponent(Player* attacker, Party* party) override;
   void selectProps(Player* attacker, SimGroup* propGroup) override;
   void debugRender(Vector<Point3F>& points, Player* attacker) override;
   static void initPersistFields();
   DECLARE_CONOBJECT(AreaAttack);

   S32 radius = 10;
};

/// Every member of the party that the attack may take.
class PartyAttack : public Attack
{
   typedef Attack Parent;

public:
   void selectTargets(Player* attacker, Party* party) override;
   void selectTargetsFromOpponent(Player* attacker, Party* party) override;
   DECLARE_CONOBJECT(PartyAttack);
};

/// The aimed character or prop, or the attacker's opponent.
class SingleTargetAttack : public Attack
{
   typedef Attack Parent;

public:
   void selectTargets(Player* attacker, Party* party) override;
   void selectTargetsFromOpponent(Player* attacker, Party* party) override;
   DECLARE_CONOBJECT(SingleTargetAttack);
};

/// Single-target kinds of their own for script callbacks and inventories.
class SpecialSingleTargetAttack : public SingleTargetAttack
{
   typedef SingleTargetAttack Parent;

public:
   DECLARE_CONOBJECT(SpecialSingleTargetAttack);
};

class TeamUpSpecialAttack : public SingleTargetAttack
{
   typedef SingleTargetAttack Parent;

public:
   DECLARE_CONOBJECT(TeamUpSpecialAttack);
};
