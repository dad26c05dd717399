#pragma once
// WeaponData: a weapon a character takes in hand.  Its visible parts are
// state props made through their datablocks' "createStateProp" and mounted
// at the character's mount points; while it is held, up to two skeleton
// nodes of the character are kept from turning.  The character reads the
// weapon's power rating through getAdjustedWeaponPowerRating, which a
// script method on the weapon's own name may decide.
//
// Datablock stream, after SimDataBlock's part: propName (string); a flag
// and, when set, the string for each of secondPropName, lockNode and
// secondLockNode; the flags unmountSecondProp, persistent and isGun; then
// weaponPowerRating (F32), propMountNodeIndex and secondPropMountNodeIndex
// (S32), four bytes each.  Strings are at most 255 characters.

#include "console/simDatablock.h"

class WeaponData : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   bool onAdd() override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   /// The script method "getAdjustedWeaponPowerRating" read as a number
   /// when it answers; weaponPowerRating when it does not.
   F32 getAdjustedWeaponPowerRating();

   static void initPersistFields();
   DECLARE_CONOBJECT(WeaponData);

   StringTableEntry propName = nullptr;
   StringTableEntry secondPropName = nullptr;
   StringTableEntry lockNode = nullptr;
   StringTableEntry secondLockNode = nullptr;
   S32 propMountNodeIndex = 0;
   S32 secondPropMountNodeIndex = 1;
   F32 weaponPowerRating = 1.0f;
   /// The prop at the second mount point goes when the weapon is put away,
   /// even without a second prop of its own.
   bool unmountSecondProp = true;
   /// The character remembers the second prop's name as its persistent prop.
   bool persistent = false;
   /// A firearm: the character's gun trigger fires its props.
   bool isGun = false;
};
