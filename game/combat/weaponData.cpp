// WeaponData: fields, datablock stream and the scripted power rating.
#include "game/combat/weaponData.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/scriptObject.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "platform/platform.h"

IMPLEMENT_CO_DATABLOCK(WeaponData);

namespace {

// Null and the empty string both count as not set.
bool isSet(StringTableEntry name) { return name && name[0]; }

/// A string the flag announced, interned; left alone when the flag is clear.
void readFlaggedString(BitStream* stream, StringTableEntry* name)
{
   if (!stream->readFlag())
      return;
   char text[256];
   stream->readString(text);
   *name = StringTable->insert(text);
}

void writeFlaggedString(BitStream* stream, StringTableEntry name)
{
   // writeFlag hands back the bit it wrote, so one test both tells the reader whether a string
   // follows and decides whether to send it.
   if (stream->writeFlag(isSet(name)))
      stream->writeString(name);
}

} // namespace

void WeaponData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   // A field is reached through its offset, so the console type named here has to match the
   // member's C++ type.
   addField("propName", TypeString, Offset(propName, WeaponData));
   addField("secondPropName", TypeString, Offset(secondPropName, WeaponData));
   addField("lockNode", TypeString, Offset(lockNode, WeaponData));
   addField("secondLockNode", TypeString, Offset(secondLockNode, WeaponData));
   addField("propMountNodeIndex", TypeS32, Offset(propMountNodeIndex, WeaponData));
   addField("secondPropMountNodeIndex", TypeS32, Offset(secondPropMountNodeIndex, WeaponData));
   addField("unmountSecondProp", TypeBool, Offset(unmountSecondProp, WeaponData));
   addField("persistent", TypeBool, Offset(persistent, WeaponData));
   addField("isGun", TypeBool, Offset(isGun, WeaponData));
   addField("weaponPowerRating", TypeF32, Offset(weaponPowerRating, WeaponData));
}

bool WeaponData::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Script functions written on the weapon's name act as its methods.
   mNameSpace = linkScriptNamespaces(getClassName(), nullptr, nullptr, getName());
   return true;
}

// The stream carries no field names, so the order and types of these writes must match the reads
// in unpackData. A change to one side alone makes the values after it come out wrong.
void WeaponData::packData(BitStream* stream)
{
   Parent::packData(stream);
   // propName goes without a flag: null is sent as an empty string, so the reader ends up with an
   // interned empty string where the sender had null.
   stream->writeString(propName ? propName : "");
   writeFlaggedString(stream, secondPropName);
   writeFlaggedString(stream, lockNode);
   writeFlaggedString(stream, secondLockNode);
   stream->writeFlag(unmountSecondProp);
   stream->writeFlag(persistent);
   stream->writeFlag(isGun);
   stream->write(weaponPowerRating);
   stream->write(propMountNodeIndex);
   stream->write(secondPropMountNodeIndex);
}

void WeaponData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   char text[256];
   stream->readString(text);
   // The text buffer ends with this call; interning gives the member a string that outlives it.
   propName = StringTable->insert(text);
   readFlaggedString(stream, &secondPropName);
   readFlaggedString(stream, &lockNode);
   readFlaggedString(stream, &secondLockNode);
   unmountSecondProp = stream->readFlag();
   persistent = stream->readFlag();
   isGun = stream->readFlag();
   stream->read(&weaponPowerRating);
   stream->read(&propMountNodeIndex);
   stream->read(&secondPropMountNodeIndex);
}

F32 WeaponData::getAdjustedWeaponPowerRating()
{
   // The script may delete this weapon while it runs. The pointer then turns null, which is how
   // the last line knows that the members can no longer be read.
   SimObjectPtr<WeaponData> self(this);
   // An answer of "0" is not empty, so it gives a rating of 0 and does not fall back to
   // weaponPowerRating.
   const char* answer = Con::executefObject(this, "getAdjustedWeaponPowerRating");
   if (answer && answer[0])
      return strToFloat(answer);
   // A script that deleted the weapon leaves the unarmed rating.
   return self ? weaponPowerRating : 1.0f;
}
