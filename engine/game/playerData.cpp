// PlayerData: the character datablock's fields, preload with the action
// table, the datablock stream and the blood accessors.
#include "game/playerData.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "game/player.h"
#include "math/mMathFn.h"
#include "math/mRandom.h"
#include "platform/formatNumber.h"
#include "platform/platform.h"
#include "sceneGraph/decalData.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <utility>

// Holds the settings shared by characters of one kind and carries them from script to the game and
// across the network. The constructor fills in defaults, initPersistFields ties script names to
// the members, and packData and unpackData move the values in one fixed order. References to other
// datablocks travel as ids, which unpackData stores and preload later turns into pointers. preload
// also corrects out-of-range values, finds nodes and sequences in the shape and measures the
// ground motion of each action, so it must run after the fields are set or unpacked. The blood
// accessors pick at random from the filled front part of their arrays.
IMPLEMENT_CO_DATABLOCK(PlayerData);
IMPLEMENT_CO_DATABLOCK(CrapPlayerData);

namespace {

// One row of the fixed action table. A row's position is the action's index, so inserting or
// moving a row shifts the meaning of the indices after it.
struct ActionTableEntry
{
   const char* name;
   // The direction to assume when the sequence itself has no ground motion. preload copies it into
   // the action entry, and getGroundInfo falls back on it.
   Point3F dir;
};

// A zero direction gives getGroundInfo nothing to fall back on, so an action that stays in place
// ends with speed 0.
constexpr Point3F NoDir{0.0f, 0.0f, 0.0f};
// Forward is +y in the character's own space. The run actions use it, so they keep a usable
// direction even when their animation does not move the ground.
constexpr Point3F Forward{0.0f, 1.0f, 0.0f};

// The animation states choose actions by these indices.
const ActionTableEntry ActionTable[PlayerData::NumActions] = {
   {"root", NoDir},           {"root2", NoDir},          {"root3", NoDir},
   {"root4", NoDir},          {"combatroot", NoDir},     {"combatroot2", NoDir},
   {"combatroot3", NoDir},    {"combatroot4", NoDir},    {"combatidle", NoDir},
   {"combatidle2", NoDir},    {"combatidle3", NoDir},    {"combatidle4", NoDir},
   {"stun", NoDir},           {"run", Forward},          {"run2", Forward},
   {"run3", Forward},         {"run4", Forward},         {"attack", NoDir},
   {"attack2", NoDir},        {"attack3", NoDir},        {"attack4", NoDir},
   {"attack5", NoDir},        {"anticipate", NoDir},     {"powerup", NoDir},
   {"specialAttack1", NoDir}, {"specialAttack2", NoDir}, {"specialAttack3", NoDir},
   {"specialAttack4", NoDir}, {"specialAttack5", NoDir}, {"teamUpAll", NoDir},
   {"teamUpPraneOskel", NoDir}, {"teamUpCrapPrane", NoDir}, {"teamUpCrapOskel", NoDir},
   {"victory1", NoDir},       {"victory2", NoDir},       {"victory3", NoDir},
   {"getUp", NoDir},          {"talk", NoDir},           {"throw", NoDir},
   {"resolve", NoDir},        {"block", NoDir},          {"block2", NoDir},
   {"block3", NoDir},         {"block4", NoDir},         {"hit", NoDir},
   {"hit2", NoDir},           {"hit3", NoDir},           {"hit4", NoDir},
   {"combatidlehit", NoDir},  {"combatidlehit2", NoDir}, {"combatidlehit3", NoDir},
   {"combatidlehit4", NoDir}, {"death", NoDir},          {"manualAnim0", NoDir},
   {"manualAnim1", NoDir},    {"manualAnim2", NoDir},    {"manualAnim3", NoDir},
};

// The script names of the crapDamage slots, in slot order. initPersistFields pairs name i with
// element i, so reordering this list would send script values to other slots.
const char* const CrapDamageNames[PlayerData::NumCrapDamageTypes] = {
   "damageCrapItems",   "unhurtItemTypes",   "bloodyItemTypes",
   "boneItemTypes",     "stumpItemTypes",    "genericItemTypes1",
   "genericItemTypes2", "genericItemTypes3", "genericItemTypes4",
};

/// Offset of element `index` of an array member whose elements are `size` bytes.
constexpr std::size_t elementOffset(std::size_t base, std::size_t index, std::size_t size)
{
   // With base 100, index 2 and elements of 8 bytes this gives 116. The size must be that of the
   // whole element, padding included, which is why the callers pass sizeof.
   return base + index * size;
}

// --- stream encodings -------------------------------------------------------------------

void writeDataBlockRef(BitStream* stream, SimObject* block)
{
   // A null reference costs a single flag bit. Otherwise the id follows, counted from
   // DataBlockIdFirst so that it fits the narrow field: the id DataBlockIdFirst + 5 is sent as 5.
   // The block must therefore have an id within the datablock range.
   if (stream->writeFlag(block != nullptr))
      stream->writeInt(S32(block->getId() - PlayerData::DataBlockIdFirst), PlayerData::DataBlockIdBits);
}

/// The received id, 0 when none was sent.
U32 readDataBlockRef(BitStream* stream)
{
   // The flag has to be read first, because no id bits follow when it is false.
   if (!stream->readFlag())
      return 0;
   // Adding DataBlockIdFirst undoes the subtraction in writeDataBlockRef, so a sent 5 becomes
   // DataBlockIdFirst + 5 again.
   return U32(stream->readInt(PlayerData::DataBlockIdBits)) + PlayerData::DataBlockIdFirst;
}

// Writes the values in list order with no count or tag. The matching readFloats call must name the
// same members in the same order, or the values after the first difference land in the wrong
// places.
void writeFloats(BitStream* stream, std::initializer_list<F32> values)
{
   for (F32 value : values)
      stream->write(value);
}

// Takes pointers because the list's own elements are constant copies; the values have to reach the
// members behind them.
void readFloats(BitStream* stream, std::initializer_list<F32*> values)
{
   for (F32* value : values)
      stream->read(value);
}

/// Resolves a received id into a datablock of the named class; reports a
/// wrong one.
template <class T>
void resolveReceived(U32 id, DataBlockRef<T>* slot, const char* className, const char* fieldName)
{
   // A slot that already holds a block is kept, which also makes a second call harmless for it. An
   // id of 0 means that no reference was sent and is no error.
   if (*slot || id == 0)
      return;
   // The cast gives null both when no object has this id and when the object is of an unrelated
   // type, so the two cases end in the same error below.
   T* block = dynamic_cast<T*>(Sim::findObject(SimObjectId(id)));
   // The class is also checked by its registered name, so the received object must be of that
   // class or derived from it as the engine's class records see it, not just pass the C++ cast.
   AbstractClassRep* wanted = AbstractClassRep::findClassRep(className);
   // On a mismatch the slot stays null and the error is logged. Nothing is returned, so preload
   // carries on without the reference.
   if (block && wanted && block->getClassRep() && block->getClassRep()->isClass(wanted))
      *slot = block;
   else
      Con::errorf("PlayerData::preload - Invalid packet, bad datablockId(%s): 0x%x", fieldName, id);
}

} // namespace

// Gives the name fields a valid string at once, since later code looks at their first character
// without testing for null: preload does so with billboardTextureName.
PlayerData::PlayerData()
{
   shadowEnable = true;
   shadowCanMove = true;
   shadowCanAnimate = true;
   mass = 9.0f;

   // One shared empty entry serves the unset names. They are string table entries, like the names
   // unpackData reads later.
   StringTableEntry empty = StringTable->insert("");
   attackSound = gameStateFieldName = hairPivot = empty;
   meleeHitEffect = meleeDINGEffect = genericHitNode = empty;
   for (StringTableEntry& name : weaponName)
      name = empty;
   bloodName = StringTable->insert("BloodEmitter");
   defaultHitJoint = StringTable->insert("neck_JNT");
   bloodGeyserName = StringTable->insert("BloodEmitter3");
   bloodSpraybackName = StringTable->insert("BloodEmitter2");
   bloodDropletName = StringTable->insert("BloodEmitter");
   bloodPoolDecal = StringTable->insert("BloodPoolData");
   bloodPoolNode = StringTable->insert("neck_JNT");

   // The first colour is opaque and the rest have alpha 0, so getBloodColorCount starts at 1. A
   // script that adds colours has to give them an alpha above 0 and leave no gap.
   bloodColor[0].set(0.294f, 0.022f, 0.052f, 1.0f);
   for (U32 i = 1; i < NumBloodColors; ++i)
      bloodColor[i].set(0.0f, 0.0f, 0.0f, 0.0f);
   // Looked up by name while this datablock is being built, so the decal is found if it exists by
   // then. Otherwise the slot is null and getRandomBloodDecal counts no decals until one is set.
   bloodDecalData[0] = dynamic_cast<DecalData*>(Sim::findObject("BloodSplatterData"));

   for (U32 i = 0; i < NumFaceParts; ++i)
      leftFacePart[i] = rightFacePart[i] = empty;
   for (GenericParticleAttack& attack : genericParticleAttack)
      attack.effect = attack.node = empty;
   for (U32 i = 0; i < NumMotionTrails; ++i)
   {
      motionNode0[i] = motionNode1[i] = motionTextureName[i] = empty;
      weaponMotionNode0[i] = weaponMotionNode1[i] = weaponMotionTextureName[i] = empty;
      // White at full alpha, in 0 to 255 channels; the blood colours above use 0 to 1 instead.
      motionColor[i].set(255, 255, 255, 255);
      weaponMotionColor[i].set(255, 255, 255, 255);
      // The default is negative, so the number has to keep its sign in the datablock stream.
      weaponMotionMountNumber[i] = -1;
   }
   for (StringTableEntry& text : colorAdjustments)
      text = empty;
   for (StringTableEntry& name : crapDamage)
      name = empty;
   for (U32 i = 0; i < NumBillboards; ++i)
   {
      billboardNodeName[i] = billboardTextureName[i] = empty;
      billboardNodeOffset[i].set(0.0f, 0.0f, 0.0f);
      billboardColor[i].set(255, 255, 255, 255);
      // Scales start at 1 because a scale of 0 would leave the billboard without any size.
      billboardScaleX[i] = billboardScaleZ[i] = 1.0f;
   }
   for (U32 i = 0; i < NumConstantParticles; ++i)
   {
      constantParticleDataName[i] = constantParticleNodeName[i] = empty;
      constantParticleNodeOffset[i].set(0.0f, 0.0f, 0.0f);
      // The default direction is a unit vector along +z, so the direction is not a zero vector
      // when a script leaves it unset.
      constantParticleDirection[i].set(0.0f, 0.0f, 1.0f);
   }
   for (U32 level = 0; level < NumWeaponLevels; ++level)
   {
      // The sound arrays are indexed by sound first and weapon level second. addSoundPair computes
      // its offsets from this same layout.
      for (U32 i = 0; i < NumCombatSounds; ++i)
         combatSound[i][level] = interruptibleSound[i][level] = empty;
      for (U32 i = 0; i < NumHitSounds; ++i)
         combatHitSound[i][level] = combatBlockSound[i][level] = empty;
   }

   fleshFootstepSound = StringTable->insert("dovik_ep2/permanent/Global/footfall_flesh");
   // Gives the entries their names from the start; preload sets them again together with the
   // direction, speed and sequence.
   for (U32 i = 0; i < NumActions; ++i)
      actionList[i].name = StringTable->insert(ActionTable[i].name);
}

PlayerData::~PlayerData()
{
   // The release goes through Player's hook, so both the record and the hook must be present
   // before the call is made.
   if (particleForceRecord && Player::smEffectHooks.freeParticleForce)
      Player::smEffectHooks.freeParticleForce(particleForceRecord);
}

const char* PlayerData::getActionTableName(U32 index)
{
   // The index is unsigned, so a negative number passed in turns into a very large one and also
   // gives the empty string instead of reading outside the table.
   return index < NumActions ? ActionTable[index].name : "";
}

void PlayerData::initPersistFields()
{
   // The parent's fields are brought in first, then this class adds its own.
   inheritFields(&Parent::initPersistFields);

// The script name is the member's own name turned into text. Renaming a member therefore renames
// the script field, and existing datablock scripts would no longer set it.
#define PD_FIELD(name, type) addField(#name, type, Offset(name, PlayerData))
// The same for an array, registered once under one name with its element count, so script reaches
// the elements by index.
#define PD_ARRAY(name, type, count) addField(#name, type, Offset(name, PlayerData), count, nullptr)
   PD_FIELD(renderFirstPerson, TypeBool);
   PD_FIELD(pickupRadius, TypeF32);
   PD_FIELD(maxTimeScale, TypeF32);
   PD_FIELD(minLookAngle, TypeF32);
   PD_FIELD(maxLookAngle, TypeF32);
   PD_FIELD(maxFreelookAngle, TypeF32);
   PD_FIELD(runForce, TypeF32);
   PD_FIELD(runEnergyDrain, TypeF32);
   PD_FIELD(minRunEnergy, TypeF32);
   PD_FIELD(maxForwardSpeed, TypeF32);
   PD_FIELD(maxForwardAcceleration, TypeF32);
   PD_FIELD(maxStepHeight, TypeF32);
   PD_FIELD(runSurfaceAngle, TypeF32);
   PD_FIELD(horizMaxSpeed, TypeF32);
   PD_FIELD(horizResistSpeed, TypeF32);
   PD_FIELD(horizResistFactor, TypeF32);
   PD_FIELD(upMaxSpeed, TypeF32);
   PD_FIELD(upResistSpeed, TypeF32);
   PD_FIELD(upResistFactor, TypeF32);
   PD_FIELD(recoverDelay, TypeS32);
   PD_FIELD(recoverRunForceScale, TypeF32);
   PD_FIELD(jumpForce, TypeF32);
   PD_FIELD(jumpEnergyDrain, TypeF32);
   PD_FIELD(minJumpEnergy, TypeF32);
   PD_FIELD(minJumpSpeed, TypeF32);
   PD_FIELD(maxJumpSpeed, TypeF32);
   PD_FIELD(jumpSurfaceAngle, TypeF32);
   PD_FIELD(jumpDelay, TypeS32);
   PD_FIELD(locomotionPriority, TypeS32);
   PD_FIELD(boxHeadPercentage, TypeF32);
   PD_FIELD(boxTorsoPercentage, TypeF32);
   PD_FIELD(boxHeadLeftPercentage, TypeS32);
   PD_FIELD(boxHeadRightPercentage, TypeS32);
   PD_FIELD(boxHeadBackPercentage, TypeS32);
   PD_FIELD(boxHeadFrontPercentage, TypeS32);
   PD_FIELD(minImpactSpeed, TypeF32);
   PD_FIELD(decalOffset, TypeF32);
   PD_FIELD(groundImpactMinSpeed, TypeF32);
   PD_FIELD(groundImpactShakeFreq, TypePoint3F);
   PD_FIELD(groundImpactShakeAmp, TypePoint3F);
   PD_FIELD(groundImpactShakeDuration, TypeF32);
   PD_FIELD(groundImpactShakeFalloff, TypeF32);
   PD_FIELD(groundCollisionOnly, TypeBool);
   PD_FIELD(noPhysics, TypeBool);
   PD_FIELD(attackSound, TypeString);
   PD_FIELD(boundingBox, TypePoint3F);
   PD_FIELD(decalData, TypeDecalDataPtr);
   PD_FIELD(dustEmitter, TypeNewParticleEmitterDataBlockPtr);
   PD_FIELD(bubbleOffset, TypePoint3F);
   PD_FIELD(somethingToSayOffset, TypePoint3F);
   PD_FIELD(somethingToSayScale, TypeF32);
   PD_FIELD(gameStateFieldName, TypeString);
   PD_ARRAY(weaponName, TypeString, NumWeaponNames);
   PD_FIELD(bloodName, TypeString);
   PD_FIELD(defaultHitJoint, TypeString);
   PD_FIELD(bloodGeyserName, TypeString);
   PD_FIELD(bloodSpraybackName, TypeString);
   PD_FIELD(bloodDropletName, TypeString);
   PD_FIELD(bloodPoolDecal, TypeString);
   PD_FIELD(bloodPoolNode, TypeString);
   PD_ARRAY(bloodColor, TypeColorF, NumBloodColors);
   PD_ARRAY(bloodDecalData, TypeDecalDataPtr, NumBloodDecals);
   PD_FIELD(hairPivot, TypeString);
   PD_FIELD(pivotAngle, TypeF32);
   PD_ARRAY(leftFacePart, TypeString, NumFaceParts);
   PD_ARRAY(rightFacePart, TypeString, NumFaceParts);
   PD_FIELD(meleeHitEffect, TypeString);
   PD_FIELD(meleeDINGEffect, TypeString);
   PD_FIELD(genericHitNode, TypeString);
   PD_ARRAY(motionNode0, TypeString, NumMotionTrails);
   PD_ARRAY(motionNode1, TypeString, NumMotionTrails);
   PD_ARRAY(motionTextureName, TypeString, NumMotionTrails);
   PD_ARRAY(motionLifetime, TypeF32, NumMotionTrails);
   PD_ARRAY(motionColor, TypeColorI, NumMotionTrails);
   PD_ARRAY(weaponMotionNode0, TypeString, NumMotionTrails);
   PD_ARRAY(weaponMotionNode1, TypeString, NumMotionTrails);
   PD_ARRAY(weaponMotionTextureName, TypeString, NumMotionTrails);
   PD_ARRAY(weaponMotionLifetime, TypeF32, NumMotionTrails);
   PD_ARRAY(weaponMotionColor, TypeColorI, NumMotionTrails);
   PD_ARRAY(weaponMotionMountNumber, TypeS32, NumMotionTrails);
   PD_ARRAY(colorAdjustments, TypeString, NumColorAdjustments);
   PD_FIELD(healthMeterScale, TypeF32);
   PD_FIELD(minInitiativePercentAdded, TypeF32);
   PD_FIELD(maxInitiativePercentAdded, TypeF32);
   PD_FIELD(initiativeTime, TypeS32);
   PD_FIELD(followAngle, TypeF32);
   PD_FIELD(unstunnable, TypeBool);
   PD_FIELD(stunEffectOffset, TypePoint3F);
   PD_FIELD(isPedestrian, TypeBool);
   PD_FIELD(lowPriorityContext, TypeBool);

   // One generic particle attack at a time; attacks 2 to 5 end in their digit.
   const std::size_t attacks = Offset(genericParticleAttack, PlayerData);
   // Each attack is a struct, so its members lie sizeof(GenericParticleAttack) apart and cannot be
   // registered as plain arrays. The outer loop finds where attack k starts, and the inner one
   // adds each member's offset within the struct.
   for (U32 k = 0; k < NumGenericAttacks; ++k)
   {
      const std::size_t base = elementOffset(attacks, k, sizeof(GenericParticleAttack));
      // Each row gives the middle of the script name, the console type and the member's place
      // within one attack. The type must agree with the member, because the console writes through
      // the raw offset.
      const struct
      {
         const char* name;
         S32 type;
         std::size_t offset;
      } fields[] = {
         {"Effect", TypeString, offsetof(GenericParticleAttack, effect)},
         {"Node", TypeString, offsetof(GenericParticleAttack, node)},
         {"NodeOffset", TypePoint3F, offsetof(GenericParticleAttack, nodeOffset)},
         {"Direction", TypePoint3F, offsetof(GenericParticleAttack, direction)},
         {"UseNodeOrientation", TypeBool, offsetof(GenericParticleAttack, useNodeOrientation)},
         {"OrientToTarget", TypeBool, offsetof(GenericParticleAttack, orientToTarget)},
         {"UseBloodColor", TypeBool, offsetof(GenericParticleAttack, useBloodColor)},
      };
      // Joined, not formatted: the names are made for every class that
      // brings these fields, at every start.
      char digit[12] = "";
      // The number shown to script is one higher than the index: k = 0 adds nothing and gives
      // genericParticleAttackEffect, while k = 1 gives genericParticleAttackEffect2.
      if (k > 0)
         formatInteger(digit, sizeof(digit), S32(k + 1));
      for (const auto& field : fields)
      {
         // The longest name, genericParticleAttackUseNodeOrientation with its digit, takes 40
         // characters and so fits with its end mark. A longer row name has to stay within these
         // 64.
         char name[64];
         strCopyList(name, sizeof(name), "genericParticleAttack", field.name, digit, nullptr);
         addField(name, field.type, base + field.offset);
      }
   }

   addGroup("NPC_CRAP_Damage");
   const std::size_t crap = Offset(crapDamage, PlayerData);
   // Unlike the PD_ARRAY fields, each slot of this array appears in script under a name of its
   // own, without an index.
   for (U32 i = 0; i < NumCrapDamageTypes; ++i)
      addField(CrapDamageNames[i], TypeString, elementOffset(crap, i, sizeof(StringTableEntry)));
   endGroup("NPC_CRAP_Damage");

   addGroup("billboards");
   PD_ARRAY(billboardNodeName, TypeString, NumBillboards);
   PD_ARRAY(billboardNodeOffset, TypePoint3F, NumBillboards);
   PD_ARRAY(billboardTextureName, TypeString, NumBillboards);
   PD_ARRAY(billboardOffsetToCamera, TypeF32, NumBillboards);
   PD_ARRAY(billboardClampZ, TypeBool, NumBillboards);
   PD_ARRAY(billboardClampAll, TypeBool, NumBillboards);
   PD_ARRAY(billboardColor, TypeColorI, NumBillboards);
   PD_ARRAY(billboardOverrideColor, TypeBool, NumBillboards);
   PD_ARRAY(billboardScaleX, TypeF32, NumBillboards);
   PD_ARRAY(billboardScaleZ, TypeF32, NumBillboards);
   PD_ARRAY(billboardZRotation, TypeF32, NumBillboards);
   endGroup("billboards");

   addGroup("constantParticles");
   PD_ARRAY(constantParticleDataName, TypeString, NumConstantParticles);
   PD_ARRAY(constantParticleNodeName, TypeString, NumConstantParticles);
   PD_ARRAY(constantParticleNodeOffset, TypePoint3F, NumConstantParticles);
   PD_ARRAY(constantParticleDirection, TypePoint3F, NumConstantParticles);
   PD_ARRAY(constantParticleUseOrientation, TypeBool, NumConstantParticles);
   endGroup("constantParticles");

   addGroup("particle force");
   PD_FIELD(particleForceActive, TypeBool);
   PD_FIELD(particleForceReversed, TypeBool);
   PD_FIELD(particleForce2D, TypeBool);
   PD_FIELD(particleForceAmount, TypeF32);
   PD_FIELD(particleForceRadius, TypeF32);
   endGroup("particle force");
#undef PD_FIELD
#undef PD_ARRAY

   // The sound tables: level 1 has the plain name, levels 2 and 3 a suffix.
   auto addSoundPair = [](const char* first, const char* second, std::size_t firstBase,
                          std::size_t secondBase, U32 index) {
      // Registers two tables side by side for one sound number. Both bases must belong to arrays
      // of the same shape, since one slot offset is used for the two of them.
      for (U32 level = 0; level < NumWeaponLevels; ++level)
      {
         // The two-dimensional array lies in memory row by row, one row for each sound. With three
         // levels, sound 2 at level index 1 is element 2 * 3 + 1 = 7, and its byte offset is 7
         // times the size of a table entry.
         const std::size_t slot = (index * NumWeaponLevels + level) * sizeof(StringTableEntry);
         char name[64];
         // Twelve characters hold the longest 32-bit number, which is 11 characters with its sign,
         // and the end mark.
         char indexText[12];
         formatInteger(indexText, sizeof(indexText), S32(index));
         char levelText[12] = "";
         // Sound 2 is called combatSound2 at level index 0 and combatSound2_level2 at level index
         // 1. The first level passes empty strings for the suffix, because a null would be taken
         // as the end of the list.
         if (level > 0)
            formatInteger(levelText, sizeof(levelText), S32(level + 1));
         for (const auto& [prefix, base] : {std::pair{first, firstBase}, std::pair{second, secondBase}})
         {
            strCopyList(name, sizeof(name), prefix, indexText, level > 0 ? "_level" : "", levelText,
                        nullptr);
            addField(name, TypeString, base + slot);
         }
      }
   };
   for (U32 i = 0; i < NumCombatSounds; ++i)
      addSoundPair("combatSound", "interruptibleSound", Offset(combatSound, PlayerData),
                   Offset(interruptibleSound, PlayerData), i);
   // The hit and block sounds have their own count, so they need a separate loop from the combat
   // sounds.
   for (U32 i = 0; i < NumHitSounds; ++i)
      addSoundPair("combatHitSound", "combatBlockSound", Offset(combatHitSound, PlayerData),
                   Offset(combatBlockSound, PlayerData), i);
}

// --- preload ----------------------------------------------------------------------------

bool PlayerData::preload(bool server, char errorBuffer[PreloadErrorSize])
{
   // The parent has to succeed first, as the shape fetched next comes from it.
   if (!Parent::preload(server, errorBuffer))
      return false;
   TSShape* shape = getShape();
   // Every character animates its shape: a block without one cannot stand
   // for a character.
   if (!shape)
   {
      // Returning false with a text in errorBuffer is how the caller learns why the datablock was
      // refused. The smaller problems further down are corrected or logged, and preload still
      // succeeds.
      strFormat(errorBuffer, PreloadErrorSize, "PlayerData requires a shape.");
      return false;
   }

   // The angles are in degrees, so they are turned into radians first. 60 degrees gives a cosine
   // of 0.5, and a steeper limit gives a smaller one, so a comparison with these cosines runs the
   // opposite way from one with the angles.
   runSurfaceCos = std::cos(runSurfaceAngle * M_PI_F / 180.0f);
   jumpSurfaceCos = std::cos(jumpSurfaceAngle * M_PI_F / 180.0f);
   // The energy needed for a jump is raised to at least what the jump drains: with a drain of 10
   // and a minimum of 5, the minimum becomes 10.
   if (jumpEnergyDrain > minJumpEnergy)
      minJumpEnergy = jumpEnergyDrain;
   // Only the upper end is held here; a lower value passes unchanged.
   if (recoverDelay > MaxDelay)
   {
      recoverDelay = MaxDelay;
      Con::printf("PlayerData:: Recover delay exceeds range (0-%d)", MaxDelay);
   }
   if (jumpDelay > MaxDelay)
   {
      jumpDelay = MaxDelay;
      Con::printf("PlayerData:: Jump delay exceeds range (0-%d)", MaxDelay);
   }

   {
      // A temporary instance used for measuring. It exists only within this block, so nothing
      // taken from it may be kept; getGroundInfo copies its results into the action entry.
      TSShapeInstance instance(shape, false);
      TSThread* thread = instance.addThread();
      for (U32 i = 0; i < NumActions; ++i)
      {
         ActionAnimation& entry = actionList[i];
         entry.name = StringTable->insert(ActionTable[i].name);
         // The table direction must be in place before getGroundInfo runs, because that method
         // reads it as its fallback and then overwrites it.
         entry.dir = ActionTable[i].dir;
         entry.speed = 0.0f;
         entry.velocityScale = true;
         entry.death = false;
         // Names are found in two steps: first the name's index in the shape, then the sequence
         // that uses it. Either step can fail, and the entry then keeps sequence -1, speed 0 and
         // its table direction.
         const S32 nameIndex = shape->findName(entry.name);
         entry.sequence = nameIndex < 0 ? -1 : shape->findSequence(nameIndex);
         if (entry.sequence != -1 && thread)
            getGroundInfo(&instance, thread, &entry);
      }
      actionCount = NumActions;
   }

   StringTableEntry look = StringTable->insert("look");
   for (U32 i = 0; i < actionCount; ++i)
      if (actionList[i].name == look)
         lookAction = S32(i);

   // The test on the name index keeps a negative index from reaching findNode. The result is -1
   // when the name is unknown.
   auto findNode = [shape](const char* name) {
      const S32 nameIndex = shape->findName(name);
      return nameIndex < 0 ? -1 : shape->findNode(nameIndex);
   };
   auto findSequence = [shape](const char* name) {
      const S32 nameIndex = shape->findName(name);
      return nameIndex < 0 ? -1 : shape->findSequence(nameIndex);
   };
   // A shape without one of these nodes or sequences still loads. The member is then -1, so code
   // that uses it as an index has to test it first.
   pelvisNode = findNode("Bip01 Pelvis");
   spineNode = findNode("Bip01 Spine");
   spine1Node = findNode("Bip01 Spine1");
   spine2Node = findNode("Bip01 Spine2");
   neckNode = findNode("Bip01 Neck");
   headNode = findNode("Bip01 Head");
   lightRecoilSequence = findSequence("light_recoil");
   mediumRecoilSequence = findSequence("medium_recoil");
   heavyRecoilSequence = findSequence("heavy_recoil");

   // The pickup radius is held between one and two times the longer horizontal side of the box.
   // With a box of 1.2 by 0.8, a radius of 0.5 becomes 1.2 and one of 5 becomes 2.4. The second
   // case leaves a pickupDelta of 1, as 1.2 is cut to a whole number.
   const F32 reach = boundingBox.x > boundingBox.y ? boundingBox.x : boundingBox.y;
   if (pickupRadius < reach)
      pickupRadius = reach;
   else if (pickupRadius > 2.0f * reach)
      pickupRadius = 2.0f * reach;
   // A radius that is no number passed both tests above.
   pickupDelta = mTruncS32(pickupRadius - reach);

   // Keeps the two speeds apart, so that a division by their difference cannot be one by zero.
   // With both at 6 the maximum becomes 6.1.
   if (minJumpSpeed >= maxJumpSpeed)
      maxJumpSpeed = minJumpSpeed + 0.1f;

   // unpackData could store only ids. This is where they become pointers, so code that needs the
   // decals or the dust emitter has to wait for preload.
   resolveReceivedDataBlocks();

   // An empty name means that the billboard has no texture and is skipped without a message. A
   // texture that fails to load is logged but does not fail the preload.
   for (U32 i = 0; i < NumBillboards; ++i)
      if (billboardTextureName[i][0] && !billboardTextures[i].load(billboardTextureName[i], MeshTexture))
         Con::errorf("Missing player billboard texture: %s", billboardTextureName[i]);
   return true;
}

// Each id is paired with the slot it was packed from. A datablock reference added to the stream
// needs a line here too, or its pointer stays null on the receiving side.
void PlayerData::resolveReceivedDataBlocks()
{
   resolveReceived(decalID, &decalData, "DecalData", "decalData");
   resolveReceived(dustID, &dustEmitter, "NewParticleEmitterDataBlock", "dustEmitter");
   for (U32 i = 0; i < NumBloodDecals; ++i)
      resolveReceived(bloodDecalID[i], &bloodDecalData[i], "DecalData", "bloodDecalData");
}

// Measures how far an action's animation moves the ground in one second and stores that as a unit
// direction and a speed. It expects entry->dir to hold the table direction, velocityScale to be
// true and the sequence to be valid, all of which preload has seen to.
void PlayerData::getGroundInfo(TSShapeInstance* instance, TSThread* thread, ActionAnimation* entry)
{
   // Only the first five letters are compared and case does not matter, so any name beginning with
   // "death" counts. Such an action is given no motion and its sequence is not measured.
   entry->death = strCompareNoCaseN(entry->name, "death", 5) == 0;
   if (entry->death)
   {
      entry->speed = 0.0f;
      entry->dir.set(0.0f, 0.0f, 0.0f);
      return;
   }
   // Saved now because entry->dir is overwritten with the measured movement below.
   const Point3F remembered = entry->dir;
   // The order matters: the sequence is set to its start, time moves on by one second, and
   // animateGround then works out the ground movement over that step. Reading the transform before
   // this would not give the movement of this sequence.
   instance->setSequence(thread, entry->sequence, 0.0f);
   instance->animate();
   instance->advanceTime(1.0f);
   instance->animateGround();
   entry->dir = instance->getGroundTransform().getPosition();
   // The step was one second long, so the distance is also the speed. A movement of (0, 4, 0)
   // gives speed 4 and, after the division, direction (0, 1, 0).
   entry->speed = entry->dir.len();
   // The small threshold also keeps the division away from zero for an animation that stays in
   // place.
   if (entry->speed >= 0.01f)
      entry->dir /= entry->speed;
   else if (remembered.len() > 0.01f)
   {
      // A run action without ground motion comes here: it takes the table's forward direction with
      // a nominal speed of 1. velocityScale goes false because that speed was not measured and
      // says nothing about the animation's real pace.
      entry->dir = remembered;
      entry->speed = 1.0f;
      entry->velocityScale = false;
   }
   else
      entry->speed = 0.0f;
}

// --- blood ------------------------------------------------------------------------------

U32 PlayerData::getBloodColorCount() const
{
   // Counts up to the first colour whose alpha is not above 0. Alphas of 1, 0, 1 give 1, so a
   // colour after a gap is not reached.
   U32 count = 0;
   while (count < NumBloodColors && bloodColor[count].alpha > 0.0f)
      ++count;
   return count;
}

const ColorF& PlayerData::getRandomBloodColor() const
{
   // The count is taken on every call, so a change to the colours takes effect at once. With none
   // usable, the first colour is returned as it is, which also avoids a remainder by zero.
   const U32 count = getBloodColorCount();
   if (count == 0)
      return bloodColor[0];
   // The cast to unsigned keeps the remainder from being negative, so the index stays between 0
   // and count - 1. The result refers to the datablock's own array and must not outlive it.
   return bloodColor[U32(globalRandom.randI()) % count];
}

DecalData* PlayerData::getRandomBloodDecal() const
{
   // Only the unbroken run of decals at the front is counted, as with the colours. Here an empty
   // list gives null, so the caller has to test the result.
   U32 count = 0;
   while (count < NumBloodDecals && bloodDecalData[count])
      ++count;
   if (count == 0)
      return nullptr;
   return bloodDecalData[U32(globalRandom.randI()) % count];
}

// --- datablock stream -------------------------------------------------------------------

void PlayerData::packData(BitStream* stream)
{
   // The parent's part comes first, and unpackData reads it first too. The stream holds no field
   // names, so the order and width of each write below are the format: a change here needs the
   // same change at the same place in unpackData.
   Parent::packData(stream);
   stream->writeFlag(renderFirstPerson);
   writeFloats(stream, {minLookAngle, maxLookAngle, maxFreelookAngle, maxTimeScale, maxStepHeight, runForce,
                        runEnergyDrain, minRunEnergy, maxForwardSpeed, maxForwardAcceleration, runSurfaceAngle});
   stream->writeFlag(groundCollisionOnly);
   stream->writeFlag(noPhysics);
   stream->write(recoverDelay);
   writeFloats(stream, {recoverRunForceScale, jumpForce, jumpEnergyDrain, minJumpEnergy, minJumpSpeed,
                        maxJumpSpeed, jumpSurfaceAngle});
   // Seven bits hold 0 to 127, so a delay outside that range would not arrive intact. This relies
   // on preload having cut the delay to MaxDelay before the block is sent. recoverDelay above is
   // written without such a narrow width.
   stream->writeInt(jumpDelay, 7);
   writeFloats(stream, {horizMaxSpeed, horizResistSpeed, horizResistFactor, upMaxSpeed, upResistSpeed,
                        upResistFactor, minImpactSpeed, boundingBox.x, boundingBox.y, boundingBox.z});
   // Only the id is sent, as a pointer has no meaning on the other side. unpackData puts it in
   // decalID, not in decalData.
   writeDataBlockRef(stream, decalData);
   stream->write(decalOffset);
   writeDataBlockRef(stream, dustEmitter);
   stream->writeCompressedPoint(bubbleOffset);
   stream->writeCompressedPoint(somethingToSayOffset);
   stream->write(somethingToSayScale);
   writeFloats(stream, {groundImpactMinSpeed, groundImpactShakeFreq.x, groundImpactShakeFreq.y,
                        groundImpactShakeFreq.z, groundImpactShakeAmp.x, groundImpactShakeAmp.y,
                        groundImpactShakeAmp.z, groundImpactShakeDuration, groundImpactShakeFalloff});

   // Names are sent as text, because the address of a string table entry is valid only within its
   // own process.
   stream->writeString(gameStateFieldName);
   for (StringTableEntry name : weaponName)
      stream->writeString(name);
   for (StringTableEntry name : {bloodName, defaultHitJoint, bloodGeyserName, bloodSpraybackName,
                                 bloodDropletName, bloodPoolDecal, bloodPoolNode})
      stream->writeString(name);
   // The whole array is sent, including the colours with alpha 0, so the receiver finds the same
   // end of the list in getBloodColorCount.
   for (const ColorF& color : bloodColor)
      stream->writeColorF(color);
   // Empty slots are written as well, one flag each. Skipping them would shift the later decals
   // and put the reader out of step.
   for (DecalData* decal : bloodDecalData)
      writeDataBlockRef(stream, decal);

   stream->writeString(hairPivot);
   stream->write(pivotAngle);
   // Left and right parts alternate, so the reader must use one loop for both and not one loop for
   // each array.
   for (U32 j = 0; j < NumFaceParts; ++j)
   {
      stream->writeString(leftFacePart[j]);
      stream->writeString(rightFacePart[j]);
   }
   stream->writeString(meleeHitEffect);
   stream->writeString(meleeDINGEffect);
   stream->writeString(genericHitNode);

   for (const GenericParticleAttack& attack : genericParticleAttack)
   {
      stream->writeString(attack.effect);
      stream->writeString(attack.node);
      stream->writeCompressedPoint(attack.nodeOffset);
      stream->writeCompressedPoint(attack.direction);
      stream->writeFlag(attack.useNodeOrientation);
      stream->writeFlag(attack.orientToTarget);
      stream->writeFlag(attack.useBloodColor);
   }
   for (U32 i = 0; i < NumMotionTrails; ++i)
   {
      stream->writeString(motionNode0[i]);
      stream->writeString(motionNode1[i]);
      stream->writeString(motionTextureName[i]);
      stream->write(motionLifetime[i]);
      stream->writeColorI(motionColor[i]);
      stream->writeString(weaponMotionNode0[i]);
      stream->writeString(weaponMotionNode1[i]);
      stream->writeString(weaponMotionTextureName[i]);
      stream->write(weaponMotionLifetime[i]);
      stream->writeColorI(weaponMotionColor[i]);
      // Written as a plain number and not in a few bits, so that the default of -1 survives.
      stream->write(weaponMotionMountNumber[i]);
   }

   for (StringTableEntry text : colorAdjustments)
      stream->writeString(text);
   for (StringTableEntry name : crapDamage)
      stream->writeString(name);
   stream->writeString(attackSound);
   writeFloats(stream, {healthMeterScale, minInitiativePercentAdded, maxInitiativePercentAdded});
   stream->write(initiativeTime);
   stream->write(followAngle);

   for (U32 i = 0; i < NumBillboards; ++i)
   {
      stream->writeString(billboardNodeName[i]);
      stream->writeCompressedPoint(billboardNodeOffset[i]);
      stream->writeString(billboardTextureName[i]);
      stream->write(billboardOffsetToCamera[i]);
      stream->writeFlag(billboardClampZ[i]);
      stream->writeFlag(billboardClampAll[i]);
      stream->writeColorI(billboardColor[i]);
      stream->writeFlag(billboardOverrideColor[i]);
      writeFloats(stream, {billboardScaleX[i], billboardScaleZ[i], billboardZRotation[i]});
   }
   for (U32 i = 0; i < NumConstantParticles; ++i)
   {
      stream->writeString(constantParticleDataName[i]);
      stream->writeString(constantParticleNodeName[i]);
      stream->writeCompressedPoint(constantParticleNodeOffset[i]);
      stream->writeCompressedPoint(constantParticleDirection[i]);
      stream->writeFlag(constantParticleUseOrientation[i]);
   }
   // The sounds go by number, then level, with the two tables alternating at each step. The names
   // sit in the same cells that addSoundPair registered for script.
   for (U32 i = 0; i < NumCombatSounds; ++i)
      for (U32 level = 0; level < NumWeaponLevels; ++level)
      {
         stream->writeString(combatSound[i][level]);
         stream->writeString(interruptibleSound[i][level]);
      }
   for (U32 i = 0; i < NumHitSounds; ++i)
      for (U32 level = 0; level < NumWeaponLevels; ++level)
      {
         stream->writeString(combatHitSound[i][level]);
         stream->writeString(combatBlockSound[i][level]);
      }
}

// Reads exactly what packData wrote, in the same order. The values are taken as they come: derived
// members such as the surface cosines and the node indices are not sent and stay unset until
// preload computes them.
void PlayerData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   renderFirstPerson = stream->readFlag();
   readFloats(stream, {&minLookAngle, &maxLookAngle, &maxFreelookAngle, &maxTimeScale, &maxStepHeight,
                       &runForce, &runEnergyDrain, &minRunEnergy, &maxForwardSpeed, &maxForwardAcceleration,
                       &runSurfaceAngle});
   groundCollisionOnly = stream->readFlag();
   noPhysics = stream->readFlag();
   stream->read(&recoverDelay);
   readFloats(stream, {&recoverRunForceScale, &jumpForce, &jumpEnergyDrain, &minJumpEnergy, &minJumpSpeed,
                       &maxJumpSpeed, &jumpSurfaceAngle});
   // The unsigned seven-bit read matches the width used in packData; another width would misalign
   // everything after it.
   jumpDelay = stream->readInt(7);
   readFloats(stream, {&horizMaxSpeed, &horizResistSpeed, &horizResistFactor, &upMaxSpeed, &upResistSpeed,
                       &upResistFactor, &minImpactSpeed, &boundingBox.x, &boundingBox.y, &boundingBox.z});
   // The id is kept apart from the decalData pointer, as the lookup is left to
   // resolveReceivedDataBlocks. It is 0 when the sender had no decal.
   decalID = readDataBlockRef(stream);
   stream->read(&decalOffset);
   dustID = readDataBlockRef(stream);
   stream->readCompressedPoint(&bubbleOffset);
   stream->readCompressedPoint(&somethingToSayOffset);
   stream->read(&somethingToSayScale);
   readFloats(stream, {&groundImpactMinSpeed, &groundImpactShakeFreq.x, &groundImpactShakeFreq.y,
                       &groundImpactShakeFreq.z, &groundImpactShakeAmp.x, &groundImpactShakeAmp.y,
                       &groundImpactShakeAmp.z, &groundImpactShakeDuration, &groundImpactShakeFalloff});

   // readSTString gives a string table entry, so a received name can be kept in the member without
   // a buffer to own or free.
   gameStateFieldName = stream->readSTString();
   for (StringTableEntry& name : weaponName)
      name = stream->readSTString();
   // The list holds the members' addresses so that the loop assigns to the members themselves.
   // Their order is the one packData uses for the same seven names.
   for (StringTableEntry* name : {&bloodName, &defaultHitJoint, &bloodGeyserName, &bloodSpraybackName,
                                  &bloodDropletName, &bloodPoolDecal, &bloodPoolNode})
      *name = stream->readSTString();
   for (ColorF& color : bloodColor)
      stream->readColorF(&color);
   // Each id is overwritten, also with 0 for an empty slot, so none is left over from an earlier
   // unpack.
   for (U32& id : bloodDecalID)
      id = readDataBlockRef(stream);

   hairPivot = stream->readSTString();
   stream->read(&pivotAngle);
   for (U32 j = 0; j < NumFaceParts; ++j)
   {
      leftFacePart[j] = stream->readSTString();
      rightFacePart[j] = stream->readSTString();
   }
   meleeHitEffect = stream->readSTString();
   meleeDINGEffect = stream->readSTString();
   genericHitNode = stream->readSTString();

   // The fields of one attack are read together before the next attack begins, just as they were
   // written; the three flags take a single bit each.
   for (GenericParticleAttack& attack : genericParticleAttack)
   {
      attack.effect = stream->readSTString();
      attack.node = stream->readSTString();
      stream->readCompressedPoint(&attack.nodeOffset);
      stream->readCompressedPoint(&attack.direction);
      attack.useNodeOrientation = stream->readFlag();
      attack.orientToTarget = stream->readFlag();
      attack.useBloodColor = stream->readFlag();
   }
   for (U32 i = 0; i < NumMotionTrails; ++i)
   {
      motionNode0[i] = stream->readSTString();
      motionNode1[i] = stream->readSTString();
      motionTextureName[i] = stream->readSTString();
      stream->read(&motionLifetime[i]);
      stream->readColorI(&motionColor[i]);
      weaponMotionNode0[i] = stream->readSTString();
      weaponMotionNode1[i] = stream->readSTString();
      weaponMotionTextureName[i] = stream->readSTString();
      stream->read(&weaponMotionLifetime[i]);
      stream->readColorI(&weaponMotionColor[i]);
      stream->read(&weaponMotionMountNumber[i]);
   }

   for (StringTableEntry& text : colorAdjustments)
      text = stream->readSTString();
   for (StringTableEntry& name : crapDamage)
      name = stream->readSTString();
   attackSound = stream->readSTString();
   readFloats(stream, {&healthMeterScale, &minInitiativePercentAdded, &maxInitiativePercentAdded});
   stream->read(&initiativeTime);
   stream->read(&followAngle);

   // The name must be stored before preload runs, since the texture itself is not sent: the
   // receiver loads it from its own files by this name.
   for (U32 i = 0; i < NumBillboards; ++i)
   {
      billboardNodeName[i] = stream->readSTString();
      stream->readCompressedPoint(&billboardNodeOffset[i]);
      billboardTextureName[i] = stream->readSTString();
      stream->read(&billboardOffsetToCamera[i]);
      billboardClampZ[i] = stream->readFlag();
      billboardClampAll[i] = stream->readFlag();
      stream->readColorI(&billboardColor[i]);
      billboardOverrideColor[i] = stream->readFlag();
      readFloats(stream, {&billboardScaleX[i], &billboardScaleZ[i], &billboardZRotation[i]});
   }
   for (U32 i = 0; i < NumConstantParticles; ++i)
   {
      constantParticleDataName[i] = stream->readSTString();
      constantParticleNodeName[i] = stream->readSTString();
      stream->readCompressedPoint(&constantParticleNodeOffset[i]);
      stream->readCompressedPoint(&constantParticleDirection[i]);
      constantParticleUseOrientation[i] = stream->readFlag();
   }
   for (U32 i = 0; i < NumCombatSounds; ++i)
      for (U32 level = 0; level < NumWeaponLevels; ++level)
      {
         combatSound[i][level] = stream->readSTString();
         interruptibleSound[i][level] = stream->readSTString();
      }
   // These are the last values in the block. A field added at the end of packData belongs after
   // this loop.
   for (U32 i = 0; i < NumHitSounds; ++i)
      for (U32 level = 0; level < NumWeaponLevels; ++level)
      {
         combatHitSound[i][level] = stream->readSTString();
         combatBlockSound[i][level] = stream->readSTString();
      }
}
