#pragma once
// PlayerData: the datablock of every character (party members, people and
// enemies).  Beside what ShapeBaseData holds it carries the movement and
// jump tuning, the collision box, the 57-entry action table that preload
// builds from the shape's sequences, the blood and hit effects, five generic
// particle attacks, motion trails, billboards, constant particles, the
// particle force, the combat sound tables by weapon level, the creator's
// face parts and colour adjustments and the initiative tuning.
//
// Datablock stream, after ShapeBaseData's part (playerData.cpp writes it in
// this order; every raw value is the stream's 4-byte little-endian write,
// strings are bounded by 255 characters, points are compressed at 0.01):
//   1 renderFirstPerson flag
//   2 look, time scale, step, run and forward tuning (11 raw)
//   3 groundCollisionOnly, noPhysics flags
//   4 recoverDelay and jump tuning (8 raw)   5 jumpDelay in 7 bits
//   6 resistance tuning, minImpactSpeed, boundingBox (10 raw)
//   7 decalData ref, decalOffset, dustEmitter ref
//   8 bubbleOffset, somethingToSayOffset points, somethingToSayScale
//   9 ground impact shake (9 raw)
//  10 gameStateFieldName, 13 weaponName, the seven blood names
//  11 six bloodColor (4 bytes each), four bloodDecalData refs
//  12 hairPivot, pivotAngle, eight left/right face part pairs
//  13 meleeHitEffect, meleeDINGEffect, genericHitNode
//  14 five generic particle attacks   15 four body and weapon motion trails
//  16 eight colorAdjustments, the nine "NPC_CRAP_Damage" names, attackSound
//  17 health meter and initiative tuning (5 raw)
//  18 four billboards   19 four constant particles
//  20 combat and interruptible sounds by level   21 hit and block sounds by level
// A datablock reference is a flag, then the id minus 3 in 12 bits; the
// client's preload resolves the ids.

#include "dgl/textureManager.h"
#include "game/shapeBase.h"
#include "math/mColor.h"

class DecalData;
class TSThread;

class PlayerData : public ShapeBaseData
{
   typedef ShapeBaseData Parent;

public:
   static constexpr U32 NumActions = 57;
   static constexpr U32 NumWeaponNames = 13;
   static constexpr U32 NumBloodColors = 6;
   static constexpr U32 NumBloodDecals = 4;
   static constexpr U32 NumFaceParts = 8;
   static constexpr U32 NumGenericAttacks = 5;
   static constexpr U32 NumMotionTrails = 4;
   static constexpr U32 NumColorAdjustments = 8;
   static constexpr U32 NumCrapDamageTypes = 9;
   static constexpr U32 NumBillboards = 4;
   static constexpr U32 NumConstantParticles = 4;
   static constexpr U32 NumCombatSounds = 25;
   static constexpr U32 NumHitSounds = 4;
   static constexpr U32 NumWeaponLevels = 3;
   /// Delays are sent in 7 bits.
   static constexpr S32 MaxDelay = 127;
   /// Datablock ids travel less this, in 12 bits.
   static constexpr U32 DataBlockIdFirst = 3;
   static constexpr U32 DataBlockIdBits = 12;

   struct ActionAnimation
   {
      StringTableEntry name = nullptr;
      S32 sequence = -1;
      Point3F dir{0.0f, 0.0f, 0.0f}; ///< unit direction of the ground motion
      F32 speed = 0.0f;              ///< ground distance per second
      bool velocityScale = true;     ///< playback follows the character's speed
      bool death = false;
   };

   struct GenericParticleAttack
   {
      StringTableEntry effect;
      StringTableEntry node;
      Point3F nodeOffset{0.0f, 0.0f, 0.0f};
      Point3F direction{0.0f, 0.0f, 1.0f};
      bool useNodeOrientation = true;
      bool orientToTarget = false;
      bool useBloodColor = false;
   };

   PlayerData();
   ~PlayerData() override;

   /// Loads the shape (a block without one fails), repairs the tuning,
   /// builds the action table and resolves what the client received as ids.
   bool preload(bool server, char errorBuffer[PreloadErrorSize]) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   /// Leading bloodColor entries of positive alpha (at most 6).
   U32 getBloodColorCount() const;
   const ColorF& getBloodColor(U32 i) const { return bloodColor[i]; }
   /// One of the leading entries of positive alpha; entry 0 when none is.
   const ColorF& getRandomBloodColor() const;
   /// One of the leading non-empty blood decals; null when there is none.
   DecalData* getRandomBloodDecal() const;
   /// The table's names, by action index.
   static const char* getActionTableName(U32 index);

   static void initPersistFields();
   DECLARE_CONOBJECT(PlayerData);

   bool renderFirstPerson = true;
   F32 pickupRadius = 0.0f;
   F32 maxTimeScale = 1.5f;
   F32 minLookAngle = -1.4f;
   F32 maxLookAngle = 1.4f;
   F32 maxFreelookAngle = 3.0f;
   F32 runForce = 360.0f;
   F32 runEnergyDrain = 0.0f;
   F32 minRunEnergy = 0.0f;
   F32 maxForwardSpeed = 5.0f;
   F32 maxForwardAcceleration = 50.0f;
   F32 maxStepHeight = 1.0f;
   F32 runSurfaceAngle = 80.0f;
   F32 horizMaxSpeed = 80.0f;
   F32 horizResistSpeed = 38.0f;
   F32 horizResistFactor = 1.0f;
   F32 upMaxSpeed = 80.0f;
   F32 upResistSpeed = 38.0f;
   F32 upResistFactor = 1.0f;
   S32 recoverDelay = 30;
   F32 recoverRunForceScale = 1.0f;
   F32 jumpForce = 75.0f;
   F32 jumpEnergyDrain = 0.0f;
   F32 minJumpEnergy = 0.0f;
   F32 minJumpSpeed = 500.0f;
   F32 maxJumpSpeed = 1000.0f;
   F32 jumpSurfaceAngle = 78.0f;
   S32 jumpDelay = 30;
   S32 locomotionPriority = 0;
   F32 boxHeadPercentage = 0.85f;
   F32 boxTorsoPercentage = 0.55f;
   S32 boxHeadLeftPercentage = 0;
   S32 boxHeadRightPercentage = 1;
   S32 boxHeadBackPercentage = 0;
   S32 boxHeadFrontPercentage = 1;
   F32 minImpactSpeed = 25.0f;
   F32 decalOffset = 0.0f;
   F32 groundImpactMinSpeed = 10.0f;
   Point3F groundImpactShakeFreq{10.0f, 10.0f, 10.0f};
   Point3F groundImpactShakeAmp{20.0f, 20.0f, 20.0f};
   F32 groundImpactShakeDuration = 1.0f;
   F32 groundImpactShakeFalloff = 10.0f;
   bool groundCollisionOnly = false;
   bool noPhysics = false;
   StringTableEntry attackSound;
   Point3F boundingBox{0.0f, 0.0f, 0.0f};
   DataBlockRef<DecalData> decalData;
   /// A NewParticleEmitterDataBlock; the effects layer sits above this one,
   /// so it is held (and checked, by class name) as its datablock base.
   DataBlockRef<SimDataBlock> dustEmitter;
   Point3F bubbleOffset{0.0f, 0.0f, 2.5f};
   Point3F somethingToSayOffset{0.0f, 0.0f, 2.5f};
   F32 somethingToSayScale = 1.0f;
   StringTableEntry gameStateFieldName;
   StringTableEntry weaponName[NumWeaponNames];
   StringTableEntry bloodName;
   StringTableEntry defaultHitJoint;
   StringTableEntry bloodGeyserName;
   StringTableEntry bloodSpraybackName;
   StringTableEntry bloodDropletName;
   StringTableEntry bloodPoolDecal;
   StringTableEntry bloodPoolNode;
   ColorF bloodColor[NumBloodColors];
   DataBlockRef<DecalData> bloodDecalData[NumBloodDecals];
   StringTableEntry hairPivot;
   F32 pivotAngle = 0.0f;
   StringTableEntry leftFacePart[NumFaceParts];
   StringTableEntry rightFacePart[NumFaceParts];
   StringTableEntry meleeHitEffect;
   StringTableEntry meleeDINGEffect;
   StringTableEntry genericHitNode;
   GenericParticleAttack genericParticleAttack[NumGenericAttacks];
   StringTableEntry motionNode0[NumMotionTrails];
   StringTableEntry motionNode1[NumMotionTrails];
   StringTableEntry motionTextureName[NumMotionTrails];
   F32 motionLifetime[NumMotionTrails] = {};
   ColorI motionColor[NumMotionTrails];
   StringTableEntry weaponMotionNode0[NumMotionTrails];
   StringTableEntry weaponMotionNode1[NumMotionTrails];
   StringTableEntry weaponMotionTextureName[NumMotionTrails];
   F32 weaponMotionLifetime[NumMotionTrails] = {};
   ColorI weaponMotionColor[NumMotionTrails];
   S32 weaponMotionMountNumber[NumMotionTrails];
   StringTableEntry colorAdjustments[NumColorAdjustments];
   F32 healthMeterScale = 1.0f;
   F32 minInitiativePercentAdded = 0.0f;
   F32 maxInitiativePercentAdded = 0.75f;
   S32 initiativeTime = 0;
   F32 followAngle = 0.0f;
   bool unstunnable = false;
   Point3F stunEffectOffset{0.0f, 0.0f, 1.0f};
   bool isPedestrian = false;
   bool lowPriorityContext = false;

   /// Group "NPC_CRAP_Damage", in declaration order: damageCrapItems,
   /// unhurtItemTypes, bloodyItemTypes, boneItemTypes, stumpItemTypes,
   /// genericItemTypes1 to 4.
   StringTableEntry crapDamage[NumCrapDamageTypes];
   StringTableEntry& damageCrapItems() { return crapDamage[0]; }

   StringTableEntry billboardNodeName[NumBillboards];
   Point3F billboardNodeOffset[NumBillboards];
   StringTableEntry billboardTextureName[NumBillboards];
   F32 billboardOffsetToCamera[NumBillboards] = {};
   bool billboardClampZ[NumBillboards] = {};
   bool billboardClampAll[NumBillboards] = {};
   ColorI billboardColor[NumBillboards];
   bool billboardOverrideColor[NumBillboards] = {};
   F32 billboardScaleX[NumBillboards];
   F32 billboardScaleZ[NumBillboards];
   F32 billboardZRotation[NumBillboards] = {};

   StringTableEntry constantParticleDataName[NumConstantParticles];
   StringTableEntry constantParticleNodeName[NumConstantParticles];
   Point3F constantParticleNodeOffset[NumConstantParticles];
   Point3F constantParticleDirection[NumConstantParticles];
   bool constantParticleUseOrientation[NumConstantParticles] = {};

   bool particleForceActive = false;
   bool particleForceReversed = false;
   bool particleForce2D = true;
   F32 particleForceAmount = 3.0f;
   F32 particleForceRadius = 3.0f;
   /// The particle layer's record of the five force fields above, which
   /// every character of this datablock answers as its force; made on
   /// first use (Player::getParticleForceInterface), freed with the block.
   ParticleForce* particleForceRecord = nullptr;

   /// [i][level - 1]
   StringTableEntry combatSound[NumCombatSounds][NumWeaponLevels];
   StringTableEntry interruptibleSound[NumCombatSounds][NumWeaponLevels];
   StringTableEntry combatHitSound[NumHitSounds][NumWeaponLevels];
   StringTableEntry combatBlockSound[NumHitSounds][NumWeaponLevels];

   // --- set by preload, not by script ---------------------------------------------------

   StringTableEntry fleshFootstepSound;
   ActionAnimation actionList[NumActions];
   U32 actionCount = 0;
   S32 lookAction = 0;
   S32 pelvisNode = -1;
   S32 spineNode = -1;
   S32 spine1Node = -1;
   S32 spine2Node = -1;
   S32 neckNode = -1;
   S32 headNode = -1;
   S32 pickupDelta = 0;
   F32 runSurfaceCos = 0.0f;
   F32 jumpSurfaceCos = 0.0f;
   S32 lightRecoilSequence = -1;
   S32 mediumRecoilSequence = -1;
   S32 heavyRecoilSequence = -1;
   /// Datablock ids received by the client until preload resolves them.
   U32 decalID = 0;
   U32 dustID = 0;
   U32 bloodDecalID[NumBloodDecals] = {};
   TextureRef billboardTextures[NumBillboards];

private:
   /// Takes the ground motion of one second of the entry's sequence.
   void getGroundInfo(TSShapeInstance* instance, TSThread* thread, ActionAnimation* entry);
   void resolveReceivedDataBlocks();
};

/// The datablock of characters dressed in character-creator parts.
class CrapPlayerData : public PlayerData
{
   typedef PlayerData Parent;

public:
   DECLARE_CONOBJECT(CrapPlayerData);
};
