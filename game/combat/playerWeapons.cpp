// The character's weapons and the names of the props its animations mount:
// taking and putting down a WeaponData (its state props made through
// script and mounted, its lock nodes held still), the weapon by upgrade
// number, the power rating, and the script methods.  They need combat's
// WeaponData, so they live beside it; Player's own files call none of them.
#include "console/console.h"
#include "core/stringTable.h"
#include "game/combat/combatMethods_local.h"
#include "game/combat/weaponData.h"
#include "game/fx/stateProp.h"
#include "game/fx/statePropInstance.h"
#include "game/player.h"
#include "game/playerData.h"
#include "game/playerScriptTable.h"
#include "game/shapeBaseImageData.h"
#include "platform/platform.h"
#include "ts/tsShapeInstance.h"

using CombatMethods::findArgument;

namespace {

/// Animation-control bits of a node: none, or its rotation held by code.
constexpr U32 NodeAnimated = 0;
constexpr U32 NodeRotationControlled = 1;
/// Image slots of the props animations put in the hand.
constexpr U32 MainPropSlot = 1;

bool isSet(StringTableEntry name) { return name && name[0]; }

bool validMountPoint(S32 point) { return point >= 0 && point < S32(ShapeBaseData::MaxMountNodes); }

/// The node of that name in the character's shape, -1 when none.
S32 findNodeNamed(TSShapeInstance* instance, const char* name)
{
   TSShape* shape = instance && isSet(name) ? instance->getShape() : nullptr;
   const S32 nameIndex = shape ? shape->findName(name) : -1;
   return nameIndex < 0 ? -1 : shape->findNode(nameIndex);
}

/// Sets the node's animation-control bits on the animated copy.
void setNodeControl(Player* player, const char* nodeName, U32 bits)
{
   Player* animated = player->isGhost() ? player : player->getClientObject();
   TSShapeInstance* instance = animated ? animated->getShapeInstance() : nullptr;
   const S32 node = findNodeNamed(instance, nodeName);
   if (node >= 0)
      instance->setNodeAnimationState(node, bits);
}

/// Unmounts and deletes the state prop at the mount point, when there is one.
void removeProp(Player* player, S32 point)
{
   MountedStateProp* prop = player->findStatePropInstance(point);
   if (!prop)
      return;
   SceneObject* object = prop->getPropObject();
   prop->unmount();
   object->deleteObject();
}

/// Makes the prop through its datablock's "createStateProp" and mounts it.
/// False when any step found nothing, or when the script deleted the
/// character (then *alive is false too).
bool makeProp(Player* player, StringTableEntry propName, S32 point, bool* alive)
{
   StateProp* data = isSet(propName) ? findArgument<StateProp>(propName) : nullptr;
   if (!data)
      return false;
   SimObjectPtr<Player> self(player);
   char idText[16];
   strFormat(idText, sizeof(idText), "%d", S32(data->getId()));
   const char* answer = Con::executefObject(data, "createStateProp", idText);
   if (!self)
   {
      *alive = false;
      return false;
   }
   StatePropInstance* prop = isSet(answer) ? findArgument<StatePropInstance>(answer) : nullptr;
   if (!prop || !validMountPoint(point))
      return false;
   player->mountStateProp(prop, U32(point));
   return true;
}

} // namespace

void Player::equipWeapon(SimDataBlock* block)
{
   if (auto* old = dynamic_cast<WeaponData*>(mWeapon.getObject()))
   {
      if (isSet(old->propName))
         removeProp(this, old->propMountNodeIndex);
      if (isSet(old->secondPropName) || old->unmountSecondProp)
         removeProp(this, old->secondPropMountNodeIndex);
      setNodeControl(this, old->lockNode, NodeAnimated);
      setNodeControl(this, old->secondLockNode, NodeAnimated);
   }
   SimObjectPtr<WeaponData> weapon(dynamic_cast<WeaponData*>(block));
   mWeapon = weapon.getObject();
   if (!weapon)
      return;

   // Each call into script may delete the character or the weapon.
   bool alive = true;
   if (makeProp(this, weapon->propName, weapon->propMountNodeIndex, &alive) && weapon)
      setNodeControl(this, weapon->lockNode, NodeRotationControlled);
   if (!alive || !weapon)
      return;
   if (!makeProp(this, weapon->secondPropName, weapon->secondPropMountNodeIndex, &alive) || !weapon)
      return;
   if (weapon->persistent)
   {
      mPersistentPropName = weapon->secondPropName;
      setMaskBits(CombatMask);
   }
   setNodeControl(this, weapon->secondLockNode, NodeRotationControlled);
}

void Player::setWeaponByUpgrade(S32 upgrade)
{
   const bool known = upgrade >= 0 && upgrade < S32(PlayerData::NumWeaponNames) && mDataBlock;
   StringTableEntry name = known ? mDataBlock->weaponName[upgrade] : nullptr;
   WeaponData* weapon = isSet(name) ? findArgument<WeaponData>(name) : nullptr;
   if (!weapon)
      Con::warnf("Unable to find weapon %s for upgrade", name ? name : "");
   equipWeapon(weapon);
}

F32 Player::getWeaponPowerRating()
{
   auto* weapon = dynamic_cast<WeaponData*>(mWeapon.getObject());
   return weapon ? weapon->getAdjustedWeaponPowerRating() : 1.0f;
}

void Player::unmountWeapon(S32 mountPoint) { removeProp(this, mountPoint); }

void Player::setCurrentMountPropName(const char* name)
{
   mCurrentMountPropName = StringTable->insert(name);
   setMaskBits(CombatMask);
}

void Player::setAltCurrentMountPropName(const char* name)
{
   mAltCurrentMountPropName = StringTable->insert(name);
   setMaskBits(CombatMask);
}

void Player::setPersistentPropName(const char* name)
{
   mPersistentPropName = StringTable->insert(name);
   setMaskBits(CombatMask);
   Player* server = isGhost() ? getServerObject() : this;
   if (auto* image = findArgument<ShapeBaseImageData>(name); image && server)
   {
      NetStringHandle skin;
      server->mountImage(image, MainPropSlot, true, skin);
   }
}

void Player::setLockdownNode(const char* name) { mLockdownNode = findNodeNamed(getShapeInstance(), name); }

// --- script methods --------------------------------------------------------------------

PlayerMethod(setWeapon, void)
{
   object->equipWeapon(findArgument<WeaponData>(argv[2]));
}

PlayerMethod(setWeaponByUpgradeNumber, void)
{
   object->setWeaponByUpgrade(strToInt(argv[2]));
}

PlayerMethod(unmountWeapon, void) { object->unmountWeapon(strToInt(argv[2])); }

PlayerMethod(getWeaponPowerRating, F32) { return object->getWeaponPowerRating(); }

PlayerMethod(setCurrentMountPropName, void)
{
   object->setCurrentMountPropName(argv[2]);
}

PlayerMethod(setAltCurrentMountPropName, void)
{
   object->setAltCurrentMountPropName(argv[2]);
}

PlayerMethod(setPersistentPropName, void)
{
   object->setPersistentPropName(argv[2]);
}

PlayerMethod(setLockdownNode, void) { object->setLockdownNode(argv[2]); }
