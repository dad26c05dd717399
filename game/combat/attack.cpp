// The attack's fields and one use: choosing, damage, blocks, the hit.
//
// Random numbers come from the global generator in the order drawn here
// (the roll, then ShapeBase's critical and block rolls), so a seeded
// script gets the same fight every run.
#include "game/combat/attack.h"

#include "console/callbackName.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/scriptObject.h"
#include "console/simSet.h"
#include "core/stringTable.h"
#include "game/combat/combatStatePropInstance.h"
#include "game/combat/party.h"
#include "game/combatHooks.h"
#include "game/player.h"
#include "math/mRandom.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>

// Carries one attack from aiming to the hit. attackTrigger clears the last use and lets the kind's
// overrides fill targets and props; calculateDamage then leaves pending damage on them,
// attemptBlock and modifyDamage alter it for the players, and applyDamage lands it. The steps
// share the two lists with their counts and the flags damageCalculated and blockAttempted. Script
// callbacks run in between and may delete the attack or a target, so guards are tested again
// before members or players are touched.
IMPLEMENT_CONOBJECT(Attack);

namespace {

/// The callbacks an attack raises on itself.
Con::CallbackName sOnTargetSelect{"onTargetSelect"};
Con::CallbackName sExploitsWeakness{"exploitsWeakness"};
Con::CallbackName sIsResisted{"isResisted"};
Con::CallbackName sCalculateScriptedDamage{"calculateScriptedDamage"};
Con::CallbackName sCalculateModifiedScriptedDamage{"calculateModifiedScriptedDamage"};
Con::CallbackName sOnCounterattack{"onCounterattack"};
Con::CallbackName sOnTargetDamaged{"onTargetDamaged"};
Con::CallbackName sOnDamageApplied{"onDamageApplied"};

// Installed in the hook table by consoleInit, so a caller holding just a SimObject can aim an
// attack. Null or another class gives false and changes nothing.
bool aimAttackAt(SimObject* object, const Point3F& point)
{
   Attack* attack = dynamic_cast<Attack*>(object);
   if (attack)
      attack->setTargetPoint(point);
   return attack != nullptr;
}

/// Script and arguments may give any number: keep the result an S32
/// (NaN gives 0).
S32 clampToS32(F64 value)
{
   // NaN alone differs from itself. It has to go first, because clamp would pass it through and
   // converting it to an integer is undefined.
   if (!(value == value))
      return 0;
   return S32(std::clamp<F64>(value, S32_MIN, S32_MAX));
}

// Sums made in 64 bits are brought back here: 2147483647 + 10 becomes 2147483647 instead of
// wrapping to a negative number.
S32 clampToS32(S64 value) { return S32(std::clamp<S64>(value, S32_MIN, S32_MAX)); }

/// A callback's result read as a whole number (empty text is 0).
S32 scriptInteger(const char* text) { return text ? clampToS32(S64(strtoll(text, nullptr, 10))) : 0; }

/// A callback's result read as a number, as atof reads it (empty text is
/// 0).  Callbacks mostly answer a plain whole number such as "0" or "1":
/// that is read in place, exactly (nine digits fit a double), without the
/// locale-aware parse.
F32 scriptFactor(const char* text)
{
   if (!text)
      return 0.0f;
   // Most answers are one digit ("0" above all).
   const U32 first = U32(U8(text[0])) - '0';
   // Characters below '0', such as '-' or the terminator of an empty text, wrap to a huge unsigned
   // value, so one comparison rejects them and text[1] is not read past the end.
   if (first < 10 && !text[1])
      return F32(first);
   const char* digits = text[0] == '-' ? text + 1 : text;
   S64 value = 0;
   S32 count = 0;
   // Stopping at ten digits is enough to see that a number is too long, and keeps value far from
   // overflow.
   for (; count < 10 && digits[count] >= '0' && digits[count] <= '9'; ++count)
      value = value * 10 + (digits[count] - '0');
   // Whatever is not a plain whole number goes to atof: "1.5" stops at the point, "-" has no
   // digits, and ten digits are too many. "-12" passes with a count of 2.
   if (count == 0 || count > 9 || digits[count] != '\0')
      return F32(atof(text));
   // The sign is applied to the double, so "-0" gives negative zero as atof does; negating the
   // integer would lose it.
   return F32(digits == text ? F64(value) : -F64(value));
}

/// An object's id text copied into the caller's frame for a callback's
/// argument: it outlives the call even when script deletes the object, and
/// one copy serves every callback that names the same object.
struct IdArg
{
   char text[SimObject::IdTextSize];

   explicit IdArg(const SimObject* object) { set(object); }
   void set(const SimObject* object)
   {
      // The array has the full IdTextSize, because the copy below takes that many bytes whatever
      // the text's length.
      static const char none[SimObject::IdTextSize] = "0";
      __builtin_memcpy(text, object ? object->getIdText() : none, sizeof(text));
   }
};

} // namespace

Attack::Attack()
{
   minigame = StringTable->insert("");
   for (StringTableEntry& name : propName)
      name = StringTable->insert("");
}

void Attack::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("weaponRatingMin", TypeS32, Offset(weaponRatingMin, Attack));
   addField("weaponRatingMax", TypeS32, Offset(weaponRatingMax, Attack));
   addField("hardDamageAmount", TypeS32, Offset(hardDamageAmount, Attack));
   addField("scriptedDamage", TypeBool, Offset(scriptedDamage, Attack));
   addField("modifiedScriptedDamage", TypeBool, Offset(modifiedScriptedDamage, Attack));
   addField("damageModifier", TypeF32, Offset(damageModifier, Attack));
   addField("closeDistance", TypeF32, Offset(closeDistance, Attack));
   addField("movementTime", TypeS32, Offset(movementTime, Attack));
   addField("anticipationTime", TypeS32, Offset(anticipationTime, Attack));
   addField("initiativePoints", TypeS32, Offset(initiativePoints, Attack));
   addField("blockable", TypeBool, Offset(blockable, Attack));
   addField("counterattackTime", TypeS32, Offset(counterattackTime, Attack));
   addField("blockFailureTime", TypeS32, Offset(blockFailureTime, Attack));
   addField("blockSuccessTime", TypeS32, Offset(blockSuccessTime, Attack));
   addField("blockPartialSuccessTime", TypeS32, Offset(blockPartialSuccessTime, Attack));
   addField("appliesForce", TypeBool, Offset(appliesForce, Attack));
   addField("minigame", TypeString, Offset(minigame, Attack));
   addField("isMagic", TypeBool, Offset(isMagic, Attack));
   addField("isRanged", TypeBool, Offset(isRanged, Attack));
   addField("isHealing", TypeBool, Offset(isHealing, Attack));
   addField("turnTowardTarget", TypeBool, Offset(turnTowardTarget, Attack));
   addField("canDamageFriends", TypeBool, Offset(canDamageFriends, Attack));
   addField("debugRenderingOn", TypeBool, Offset(debugRenderingOn, Attack));
   addField("propName", TypeString, Offset(propName, Attack), MaxPropNames, nullptr);
}

void Attack::consoleInit()
{
   CombatHooks::Table hooks;
   hooks.aimAttack = aimAttackAt;
   CombatHooks::registerHooks(hooks);
}

bool Attack::onAdd()
{
   if (!Parent::onAdd())
      return false;
   mNameSpace = linkScriptNamespaces(getClassName(), nullptr, nullptr, getName());
   return true;
}

// --- the kinds' operations: the base chooses nothing ----------------------------------------

void Attack::selectTargets(Player*, Party*) {}
void Attack::selectTargetsFromOpponent(Player*, Party*) {}
void Attack::selectProps(Player*, SimGroup*) {}
void Attack::debugRender(Vector<Point3F>&, Player*) {}

bool Attack::addTarget(Player* player)
{
   // A null player or a full list is refused without any change. The count is of slots filled: a
   // target deleted later still occupies its slot, so each loop tests the pointer as well.
   if (!player || targetCount >= MaxTargets)
      return false;
   targets[targetCount++] = player;
   return true;
}

bool Attack::addProp(CombatStatePropInstance* prop)
{
   if (!prop || propCount >= MaxTargets)
      return false;
   props[propCount++] = prop;
   return true;
}

bool Attack::canTakeMember(Player* member) const
{
   // isProtected is told whether the attack is a non-ranged one. applyDamage asks the same
   // question again, since the answer may change between choosing and hitting.
   if (!member || member->isProtected(!isRanged))
      return false;
   // Healing may choose a member with 0 hit points; other attacks need one with some left.
   return isHealing || member->getHitPoints() > 0;
}

CombatStatePropInstance* Attack::asCoverProp(SimObject* object)
{
   // Exactly the class: a subclass is not a cover prop for attacks.
   if (!object || object->getClassRep() != CombatStatePropInstance::getStaticClassRep())
      return nullptr;
   // The class comparison above has proved the exact type, so no dynamic cast is needed.
   return static_cast<CombatStatePropInstance*>(object);
}

Player* Attack::getTarget(S32 index) const
{
   // The negative test comes before the unsigned comparison. A valid index can still give null
   // when that target has been deleted.
   if (index < 0 || U32(index) >= targetCount)
      return nullptr;
   return targets[index];
}

CombatStatePropInstance* Attack::getProp(U32 index) const
{
   return index < propCount ? props[index].getObject() : nullptr;
}

S32 Attack::getNumPropNames() const
{
   S32 count = 0;
   // Counting stops at the first unset name, so names must be filled from index 0 without gaps:
   // with 0, 1 and 3 set the result is 2. The bound is tested first so that the array is not read
   // past its end.
   while (U32(count) < MaxPropNames && propName[count] && propName[count][0])
      ++count;
   return count;
}

// --- aiming -----------------------------------------------------------------------------------

void Attack::setTargetPoint(const Point3F& point)
{
   // Every slot is emptied, also those beyond the counts, so no reference from an earlier aim
   // remains. selectTarget and attackTrigger just reset the counts.
   for (U32 i = 0; i < MaxTargets; ++i)
   {
      targets[i] = nullptr;
      props[i] = nullptr;
   }
   targetCount = 0;
   propCount = 0;
   targetedPlayer = nullptr;
   targetedProp = nullptr;
   targetPosition = point;
}

void Attack::selectTarget(Player* player, bool notify)
{
   // Old pointers may stay in the slots, but the getters and loops stop at the counts and do not
   // reach them.
   targetCount = 0;
   propCount = 0;
   targetedPlayer = player;
   targetedProp = nullptr;
   targetPosition = player ? player->getPosition() : Point3F(0.0f, 0.0f, 0.0f);
   if (notify)
   {
      // Raised last, so script sees the finished aim, and nothing here touches the attack
      // afterwards if script deletes it.
      Con::executefObject(this, sOnTargetSelect, Con::getIdArg(player));
   }
}

void Attack::setTargetPosition(SimObject* object)
{
   // A player takes the path that raises onTargetSelect; props and other objects are set silently.
   if (Player* player = dynamic_cast<Player*>(object))
   {
      selectTarget(player, true);
      return;
   }
   targetCount = 0;
   propCount = 0;
   targetedPlayer = nullptr;
   // Anything but a cover prop, null included, leaves no target and aims at the origin.
   CombatStatePropInstance* prop = asCoverProp(object);
   targetedProp = prop;
   targetPosition = prop ? prop->getPosition() : Point3F(0.0f, 0.0f, 0.0f);
}

// --- the use ----------------------------------------------------------------------------------

void Attack::attackTrigger(Player* attacker, Party* party, bool useOpponent, SimGroup* propGroup)
{
   // Without an attacker or a party nothing is reset, so the state of the previous use stays.
   if (!attacker || !party)
      return;
   blockAttempted = false;
   damageApplied = false;
   lastDamageFactor = 0.0f;
   blockResult = -1;
   targetCount = 0;
   propCount = 0;
   attackingPlayer = attacker;
   if (useOpponent)
      selectTargetsFromOpponent(attacker, party);
   else
      selectTargets(attacker, party);
   // Props come after the targets, so an override can look at the finished target list.
   selectProps(attacker, propGroup);
}

S32 Attack::rollRating() const
{
   // Both ends are included: 3 to 7 gives a range of 5, and a draw of 12 gives 3 + 12 % 5 = 5. The
   // 64-bit sum holds even the full S32 span. With the maximum below the minimum, the minimum is
   // returned and no random number is drawn, which also avoids a remainder by zero.
   const S64 range = S64(weaponRatingMax) - S64(weaponRatingMin) + 1;
   if (range <= 0)
      return weaponRatingMin;
   // The draw is made unsigned because a negative one would give a negative remainder and a rating
   // below the minimum.
   return clampToS32(S64(weaponRatingMin) + S64(U32(globalRandom.randI())) % range);
}

// False means that the attack itself was deleted, and the caller must return without touching its
// members. A target that vanished still gives true, with unanswered factors at 0, so the caller
// has to test the target separately.
bool Attack::askTargetFactors(const SimObjectGuard<Attack>& self, const SimObjectGuard<Player>& target,
                              F32* weakness, F32* resistance)
{
   *weakness = 0.0f;
   *resistance = 0.0f;
   Player* asked = target;
   if (!asked)
      return true;
   // Both questions name the target and its datablock.
   SimObject* data = asked->getDataBlock();
   IdArg dataId(data);
   const IdArg targetId(asked);
   *weakness = scriptFactor(Con::executefObject(this, sExploitsWeakness, dataId.text, targetId.text));
   if (!self)
      return false;
   // The raw pointer may be stale after the callback, so it is fetched from the guard again.
   if (!(asked = target))
      return true;
   // The first answer may have given the target another datablock.
   if (asked->getDataBlock() != data)
      dataId.set(asked->getDataBlock());
   *resistance = scriptFactor(Con::executefObject(this, sIsResisted, dataId.text, targetId.text));
   return bool(self);
}

S32 Attack::calculateDamage(S32 weaponRating, S32 bonusPercent, S32 magicRating, bool targetIsPlayerCharacter,
                            F32 ratingBonus, F32 multiplier)
{
   // Until applyDamage clears the flag, further calls return the stored figure, draw no random
   // number and ask script nothing.
   if (damageCalculated)
      return calculatedDamage;
   // Callbacks may delete the attack or any target.
   SimObjectGuard<Attack> self = this;

   // A fixed or scripted amount skips the roll, the ratings, bonusPercent and multiplier. Each
   // target gets the whole amount together with its own weakness and resistance.
   if (hardDamageAmount > 0 || scriptedDamage)
   {
      S32 amount = hardDamageAmount;
      if (scriptedDamage)
      {
         amount = scriptInteger(Con::executefObject(this, sCalculateScriptedDamage));
         if (!self)
            return 0;
      }
      for (U32 i = 0; i < targetCount; ++i)
      {
         SimObjectGuard<Player> target = targets[i].getObject();
         if (!target)
            continue;
         F32 weakness, resistance;
         if (!askTargetFactors(self, target, &weakness, &resistance))
            return 0;
         if (target)
            target->setPrecalculatedDamage(amount, weakness, resistance);
         if (!self)
            return 0;
      }
      setPropsPendingDamage(amount);
      damageCalculated = true;
      // This path reports 0 whatever the amount was; the real figures are held by the targets and
      // props.
      calculatedDamage = 0;
      return 0;
   }

   // Drawn even when script then supplies the damage, so that setting does not shift the sequence
   // of random numbers.
   const S32 roll = rollRating();
   S64 overkill = 0;
   if (Player* attacker = attackingPlayer)
   {
      // Without a weapon bonus the product is 0 whatever the setting says.
      if (const S32 bonus = attacker->getCurrentWeaponDamageBonus())
         overkill = S64(bonus) * S64(Con::getIntVariable("$DOVIK::Combat::OverKillBonus", 0));
   }

   S32 damage;
   if (isHealing)
      damage = roll;
   else if (modifiedScriptedDamage)
   {
      // The script's number replaces the rating sum, damageModifier and overkill, but bonusPercent
      // is still added below.
      damage = scriptInteger(Con::executefObject(this, sCalculateModifiedScriptedDamage));
      if (!self)
         return 0;
   }
   else
   {
      const F64 rating = F64(isMagic ? magicRating : weaponRating) + F64(ratingBonus) + F64(roll);
      // With a weapon rating of 20, a ratingBonus of 2, a roll of 5 and a damageModifier of 1.5,
      // 40.5 is cut to 40; an overkill of 6 makes 46. The product is clamped before the addition,
      // so the 64-bit sum cannot overflow.
      damage = clampToS32(S64(overkill) + S64(clampToS32(std::trunc(rating * F64(damageModifier)))));
   }
   // The integer division drops the fraction: 10 percent of 46 adds 4, giving 50.
   if (!isHealing && bonusPercent != 0)
      damage = clampToS32(S64(damage) + S64(damage) * bonusPercent / 100);

   // Counted before the loop that runs callbacks, so every target is given the same number even if
   // some are deleted on the way.
   U32 live = 0;
   for (U32 i = 0; i < targetCount; ++i)
      if (targets[i] && targets[i]->getHitPoints() > 0)
         ++live;
   // With nobody above 0 hit points the count becomes 1, for example when healing a fallen member,
   // unless props were hit too; then it stays 0.
   if (live == 0)
      live = propCount == 0 ? 1 : 0;

   S32 lastDamage = 0;
   for (U32 i = 0; i < targetCount; ++i)
   {
      SimObjectGuard<Player> target = targets[i].getObject();
      // Reset on each pass, so the result belongs to the last slot: if that target is gone, 0 is
      // returned even when earlier ones have pending damage.
      lastDamage = 0;
      if (!targets[i])
         continue;
      F32 weakness, resistance;
      if (!askTargetFactors(self, target, &weakness, &resistance))
         return 0;
      Player* victim = target;
      if (!victim)
         continue;
      victim->calculateDamage(damage, targetIsPlayerCharacter, isHealing, multiplier, weakness, resistance,
                              S32(live));
      if (!self)
         return 0;
      // The guard is read again because the victim may have been deleted during its own
      // calculation.
      if ((victim = target))
         lastDamage = victim->getPrecalculatedDamage();
   }

   // Props take the damage before any defence.
   if (!isHealing)
      setPropsPendingDamage(damage);
   damageCalculated = true;
   calculatedDamage = lastDamage;
   return calculatedDamage;
}

S32 Attack::attemptBlock(S32 index, bool lock)
{
   blockResult = -1;
   if (blockAttempted)
      return -1;
   Player* target = getTarget(index);
   if (!target)
      return -1;
   // Locked after the target is found, so a bad index does not use up the block. Once locked,
   // further attempts give -1 until attackTrigger starts a new use; without lock the attempt can
   // be repeated.
   if (lock)
      blockAttempted = true;

   switch (blockState)
   {
   case Counterattack:
   {
      SimObjectGuard<Attack> self = this;
      SimObjectGuard<Player> defender = target;
      const char* answer = Con::executefObject(this, sOnCounterattack);
      // An answer starting with '0' turns the counterattack into an ordinary block. Any other
      // answer, an empty or null one included, keeps it.
      const S32 result = answer && answer[0] == '0' ? Blockable : Counterattack;
      // The defender is told before the attack is tested, because the block still counts for him
      // when script has deleted the attack. The local result can then be returned without touching
      // a member.
      if (defender)
         defender->applyBlockDamage(result == Counterattack);
      if (!self)
         return result;
      blockResult = result;
      break;
   }
   case Blockable:
      target->applyBlockDamage(false);
      blockResult = Blockable;
      break;
   case PartiallyBlockable:
      target->applyPartialBlockDamage();
      blockResult = PartiallyBlockable;
      break;
   default:
      blockResult = 0;
      break;
   }
   return blockResult;
}

// Works on the figures calculateDamage left on the players, so it must run after that and before
// applyDamage. Damage pending on props and the stored calculatedDamage stay as they are.
void Attack::modifyDamage(F32 factor)
{
   lastDamageFactor = factor;
   for (U32 i = 0; i < targetCount; ++i)
      if (Player* target = targets[i])
         target->modifyPrecalculatedDamage(factor);
}

void Attack::checkForAIBlock(Player* defender)
{
   if (!defender)
      return;
   // An even draw means a partial block, so the chance is one half. A null defender draws nothing,
   // which matters for seeded fights.
   const bool partial = U32(globalRandom.randI()) % 2u == 0;
   defender->checkForAIBlock(partial);
}

void Attack::setPropsPendingDamage(S32 damage)
{
   for (U32 i = 0; i < propCount; ++i)
      if (CombatStatePropInstance* prop = props[i])
         prop->setPendingDamage(damage);
}

void Attack::pushBack(Player* target)
{
   // The vector runs from the aim point to the target, so the push is away from the aim point.
   const Point3F d = target->getPosition() - targetPosition;
   const F32 length = d.len();
   // A target standing on the aim point has no direction to go, nor one
   // measured from a point script put at infinity or nowhere.
   if (!(length > 0.0f) || !std::isfinite(length))
      return;
   // A target 10 units away is pushed with length 5, one at 2 units with length 25. Within 0.01 on
   // every axis, 50 / |d| would grow into the thousands, so the push is given a length of 50
   // instead.
   const bool far = std::fabs(d.x) > 0.01f || std::fabs(d.y) > 0.01f || std::fabs(d.z) > 0.01f;
   // Far targets get 50 / |d|: the push weakens with the distance.
   const Point3F push = far ? d * (50.0f / (length * length)) : d * (50.0f / length);
   target->applyKnockback(push, 0.25f);
}

void Attack::applyDamage()
{
   SimObjectGuard<Attack> self = this;
   for (U32 i = 0; i < targetCount; ++i)
   {
      SimObjectGuard<Player> target = targets[i].getObject();
      Player* victim = targets[i];
      // A target protected by now is passed over entirely: no callback, no damage and no push.
      if (!victim || victim->isProtected(!isRanged))
         continue;
      // Script hears about a target just for a positive pending figure, but the figure is applied
      // below in either case.
      if (victim->getPrecalculatedDamage() > 0)
      {
         Con::executefObject(this, sOnTargetDamaged, IdArg(victim).text);
         if (!self)
            return;
         if (!(victim = target))
            continue;
      }
      victim->applyPrecalculatedDamage();
      if (!self)
         return;
      // The push comes after the damage, and just for a victim that still exists.
      if (appliesForce && (victim = target))
         pushBack(victim);
   }

   for (U32 i = 0; i < propCount; ++i)
   {
      // A destroyed prop tells script, which may delete the attack.
      if (CombatStatePropInstance* prop = props[i])
         prop->applyPendingDamage();
      if (!self)
         return;
   }

   // Raised before the flags change, so a script calling calculateDamage from here still gets the
   // stored figure.
   Con::executefObject(this, sOnDamageApplied);
   if (!self)
      return;
   // Clearing this lets the next calculateDamage work out new figures.
   damageCalculated = false;
   calculatedDamage = 0;
   damageApplied = true;
}
