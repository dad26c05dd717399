// CombatStatePropInstance: hit points, damaged states, destruction and the
// selection flag with its update bit.  Drawing is in combatStatePropRender.cpp.
#include "game/combat/combatStatePropInstance.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "game/combatHooks.h"
#include "math/mOrientation.h"
#include "physics/vode.h"
#include "sceneGraph/decalData.h"
#include "sceneGraph/decalManager.h"
#include "sceneGraph/simPath.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

// The damage and script methods change the hit points and then call updateDamagedState, which
// picks the state to show or hands over to destroy. An attack arrives in two steps,
// setPendingDamage and later applyPendingDamage, while script can also step, reset or destroy the
// prop outright. destroy runs the effects of the end in a fixed order and, because some of them
// call script, tests a guarded pointer to the prop before it goes on. The selection flag is
// independent of all this and travels as one extra bit behind the parent's update.
IMPLEMENT_CO_NETOBJECT(CombatStatePropInstance);

namespace {

constexpr U32 StaticShapeCategoryBit = 0x2000;
constexpr U32 PlayerCategoryBit = 0x4000;
/// What the destruction ray may hit.
constexpr U32 DecalRayMask = 255;
const char* const StartState = "start";
const char* const DestroyedState = "destroyed";

// Null and empty both count as unset, so a field that was never given a value and one that was
// emptied read alike.
bool isSet(StringTableEntry text) { return text && text[0]; }

/// Reads "NAME THRESHOLD": the first word into name (at most
/// MaxStateNameLength characters; a longer word is cut), the second as a
/// whole number clamped to S32.  A missing or malformed number reads as 0.
void readStateText(const char* text, char* name, S32* threshold)
{
   constexpr U32 MaxName = CombatStatePropInstance::MaxStateNameLength;
   const char* p = text;
   // The cast keeps isspace defined for characters above 127, which are negative where char is
   // signed.
   while (*p && std::isspace(static_cast<unsigned char>(*p)))
      ++p;
   U32 length = 0;
   // Characters past the limit are still stepped over, so the number is looked for behind the
   // whole word. "cracked 60" gives "cracked" and 60.
   for (; *p && !std::isspace(static_cast<unsigned char>(*p)); ++p)
      if (length < MaxName)
         name[length++] = *p;
   name[length] = '\0';
   if (!threshold)
      return;
   // strtoll sets errno on overflow but does not reset it on success; an ERANGE left from earlier
   // would make a good number look out of range.
   errno = 0;
   char* end = nullptr;
   const long long value = std::strtoll(p, &end, 10);
   if (end == p)
      *threshold = 0;
   else if (errno == ERANGE || value > INT_MAX || value < INT_MIN)
      *threshold = value < 0 ? INT_MIN : INT_MAX;
   else
      *threshold = S32(value);
}

/// One below the threshold, staying inside S32.
S32 justBelow(S32 threshold) { return threshold == INT_MIN ? INT_MIN : threshold - 1; }

} // namespace

CombatStatePropInstance::CombatStatePropInstance()
{
   // Cover props are picked and attacked like characters.
   mPhysicsCategoryBits = (mPhysicsCategoryBits & ~StaticShapeCategoryBit) | PlayerCategoryBit;
}

void CombatStatePropInstance::consoleInit()
{
   CombatHooks::Table hooks;
   // The cast gives null for a null pointer as well as for an object of another class, so the hook
   // answers false for both.
   hooks.isCoverProp = [](SimObject* object) { return dynamic_cast<CombatStatePropInstance*>(object) != nullptr; };
   CombatHooks::registerHooks(hooks);
}

void CombatStatePropInstance::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("coveredMarkerName", TypeString, Offset(mCoveredMarkerName, CombatStatePropInstance));
   addField("destructionDecalName", TypeString, Offset(mDestructionDecalName, CombatStatePropInstance));
   addField("hitPoints", TypeS32, Offset(mHitPoints, CombatStatePropInstance));
   addField("intermediateStates", TypeString, Offset(mIntermediateStates, CombatStatePropInstance),
            MaxIntermediateStates, nullptr);
   addField("removeCollisionOnDestroyed", TypeBool,
            Offset(mRemoveCollisionOnDestroyed, CombatStatePropInstance));
}

bool CombatStatePropInstance::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (isGhost() && !mRingTexture)
      mRingTexture.load(RingTextureName, MeshTexture);
   // A client copy whose first update named the server's state keeps it:
   // the server may be showing damage already.
   if (!isGhost() || !getStateName())
      setStateName(StartState);
   return true;
}

void CombatStatePropInstance::onStaticModified(const char* slotName)
{
   // The pointer turns null if the parent's handler leads to the prop being deleted, and no member
   // is touched then.
   SimObjectPtr<CombatStatePropInstance> self(this);
   Parent::onStaticModified(slotName);
   if (!self || !slotName)
      return;
   // A new full value also refills the current hit points. The shown state is not chosen again
   // here.
   if (!strCompareNoCase(slotName, "hitPoints"))
      mCurrentHitPoints = mHitPoints;
   else if (!strCompareNoCase(slotName, "prop"))
      setStateName(StartState);
}

// --- damage ----------------------------------------------------------------------------

void CombatStatePropInstance::setPendingDamage(S32 damage) { mPendingDamage = damage > 0 ? damage : 0; }

void CombatStatePropInstance::applyPendingDamage()
{
   if (mCurrentHitPoints <= 0)
      return;
   // Both are positive here, so the difference cannot overflow.
   const S32 left = mCurrentHitPoints - mPendingDamage;
   // With 50 left and 70 pending the difference is -20 and 0 is stored, which destroys the prop
   // below; with 20 pending, 30 remain.
   mCurrentHitPoints = left > 0 ? left : 0;
   mPendingDamage = 0;
   updateDamagedState();
}

void CombatStatePropInstance::parseIntermediateStates()
{
   // A count above 0 means the thresholds were read already, so later edits to the texts leave
   // them unchanged. While the first text is unset the count stays 0 and each call looks again.
   if (mStateCount != 0 || !isSet(mIntermediateStates[0]))
      return;
   char name[MaxStateNameLength + 1];
   for (U32 k = 0; k < MaxIntermediateStates && isSet(mIntermediateStates[k]); ++k)
   {
      readStateText(mIntermediateStates[k], name, &mThresholds[k]);
      ++mStateCount;
   }
}

void CombatStatePropInstance::updateDamagedState()
{
   parseIntermediateStates();
   // An earlier destruction is not remembered here: every call at 0 or less runs destroy again.
   // That is why the methods that take hit points away return early for a destroyed prop.
   if (mCurrentHitPoints <= 0)
   {
      destroy();
      return;
   }
   if (mStateCount == 0)
   {
      setStateName(StartState);
      return;
   }
   S32 chosen = -1;
   for (U32 k = 0; k < mStateCount; ++k)
   {
      const S32 t = mThresholds[k];
      // With hitPoints 100 and thresholds 60 and 30, 45 points fit only 60, while 20 fit both and
      // the smaller 30 wins. The strict comparison lets the earlier text win a tie.
      if (mCurrentHitPoints <= t && t < mHitPoints && (chosen < 0 || t < mThresholds[chosen]))
         chosen = S32(k);
   }
   if (chosen < 0)
      return;
   char name[MaxStateNameLength + 1];
   // Only thresholds are stored, so the name is read from the text again; a name the prop has no
   // state for changes nothing.
   readStateText(mIntermediateStates[chosen], name, nullptr);
   if (hasStateNamed(name))
      setStateName(name);
}

void CombatStatePropInstance::selectNextDamagedState()
{
   parseIntermediateStates();
   // A destroyed prop has no further state to step to: stepping it again
   // would lay another decal and tell script a second time.
   if (mCurrentHitPoints <= 0)
      return;
   if (mCurrentHitPoints == mHitPoints)
      mCurrentHitPoints = justBelow(mThresholds[0]);
   else
   {
      S32 upper = mHitPoints;
      // upper is the threshold listed before entry k, so the texts are expected in falling order.
      // With 100 hit points and thresholds 60 and 30 the steps lead to 59, then 29. The unused
      // third threshold is 0, so the next step stores -1 and the prop is destroyed.
      for (U32 k = 0; k < MaxIntermediateStates; ++k)
      {
         if (mThresholds[k] <= mCurrentHitPoints && mCurrentHitPoints < upper)
         {
            mCurrentHitPoints = justBelow(mThresholds[k]);
            break;
         }
         upper = mThresholds[k];
      }
   }
   updateDamagedState();
}

void CombatStatePropInstance::resetState()
{
   mCurrentHitPoints = mHitPoints;
   updateDamagedState();
}

void CombatStatePropInstance::setDestroyed()
{
   if (mCurrentHitPoints <= 0)
      return;
   mCurrentHitPoints = 0;
   updateDamagedState();
}

void CombatStatePropInstance::markAsSelected(bool selected)
{
   mSelected = selected;
   // The client copy has nothing to send; it receives the flag in unpackUpdate.
   if (!isGhost())
      setMaskBits(SelectedMask);
}

// --- destruction -----------------------------------------------------------------------

void CombatStatePropInstance::layDestructionDecal()
{
   if (!isSet(mDestructionDecalName) || !gDecalManager)
      return;
   DecalData* decal = dynamic_cast<DecalData*>(Sim::findObject(mDestructionDecalName));
   if (!decal)
      return;
   // The ray starts 1 unit above the prop's position and ends 4 below it, so ground slightly
   // higher than the position is still found. Without a hit no decal is laid.
   const Point3F position = getPosition();
   vode::RayCastResult hit;
   if (!vode::castRay(&hit, position + Point3F(0.0f, 0.0f, 1.0f), position - Point3F(0.0f, 0.0f, 4.0f),
                      DecalRayMask, nullptr))
      return;
   // A random direction in the ground's plane turns the decal about the normal.
   const Point3F up = randomDirInCone(hit.normal, 90.0f, 90.0f, 0.0f, 360.0f);
   gDecalManager->addDecal(hit.point, up, hit.normal, decal, ColorF(1.0f, 1.0f, 1.0f, 1.0f));
}

void CombatStatePropInstance::destroy()
{
   SimObjectPtr<CombatStatePropInstance> self(this);
   setStateName(DestroyedState);
   if (!self)
      return;
   layDestructionDecal();
   if (isSet(mCoveredMarkerName))
   {
      if (Marker* marker = dynamic_cast<Marker*>(Sim::findObject(mCoveredMarkerName)))
      {
         marker->mMeleeAttackProtected = false;
         marker->mRangedAttackProtected = false;
      }
      // Both calls can run script that deletes the prop, so it is tested after the first, and the
      // second must return true before the physics body is touched.
      Con::executef("onCoverDestroyed");
      if (!self || !callScript("testPropDestroyed"))
         return;
   }
   if (mRemoveCollisionOnDestroyed)
      destroyPhysics();
}

// --- the update ------------------------------------------------------------------------

U32 CombatStatePropInstance::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   // The flag follows the parent's data whatever the mask says, because unpackUpdate reads it each
   // time. Writing it on a condition would shift the bits that come after it in the stream.
   const U32 retMask = Parent::packUpdate(connection, mask, stream);
   stream->writeFlag(mSelected);
   return retMask;
}

void CombatStatePropInstance::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   SimObjectPtr<CombatStatePropInstance> self(this);
   Parent::unpackUpdate(connection, stream);
   if (!self)
      return;
   mSelected = stream->readFlag();
}

// --- script methods --------------------------------------------------------------------

ConsoleMethod(CombatStatePropInstance, markAsSelected, void, 3, 3, "(bool selected)")
{
   object->markAsSelected(strToBool(argv[2]));
}

ConsoleMethod(CombatStatePropInstance, selectNextDamagedState, void, 2, 2, "()")
{
   object->selectNextDamagedState();
}

ConsoleMethod(CombatStatePropInstance, resetState, void, 2, 2, "()") { object->resetState(); }

ConsoleMethod(CombatStatePropInstance, setDestroyed, void, 2, 2, "()") { object->setDestroyed(); }

ConsoleMethod(CombatStatePropInstance, getHitPoints, S32, 2, 2, "()") { return object->getHitPoints(); }
