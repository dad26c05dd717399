/*
 * Carries a datablock from empty fields through namespace linking in onAdd, then tracks with one
 * flag whether network data has arrived since the last successful preload.
 */
#include "sim/gameBaseData.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/dataBlockPtrType.h"
#include "platform/platform.h"

IMPLEMENT_CO_DATABLOCK(GameBaseData);
IMPLEMENT_DATABLOCK_PTR_TYPE(TypeGameBaseDataPtr, GameBaseData);

// mClassName copies mCategory, so mCategory must stay declared first; both start as a readable
// empty string, which onAdd's first-character tests rely on.
GameBaseData::GameBaseData() : mCategory(StringTable->insert("")), mClassName(mCategory) {}

void GameBaseData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("category", TypeCaseString, Offset(mCategory, GameBaseData));
   addField("className", TypeString, Offset(mClassName, GameBaseData));
}

bool GameBaseData::onAdd()
{
   if (!Parent::onAdd())
      return false;
   const char* name = getName();
   if (name && name[0])
   {
      const char* className = getClassName();
      bool linked;
      // With className "Gun" and name "Rifle", the else branch puts Gun under the class and Rifle
      // under Gun.
      if (!mClassName[0] || !strCompareNoCase(mClassName, className))
         linked = Con::linkNamespaces(className, name);
      else
      {
         Con::linkNamespaces(className, mClassName);
         linked = Con::linkNamespaces(mClassName, name);
      }
      if (linked)
         mNameSpace = Con::lookupNamespace(name);
   }
   // Unnamed blocks get this default too.
   if (!mClassName[0])
      mClassName = StringTable->insert(getClassName());
   return true;
}

bool GameBaseData::preload(bool server, char errorBuffer[PreloadErrorSize])
{
   if (!Parent::preload(server, errorBuffer))
      return false;
   // A failed parent preload returns earlier and leaves the mark as it was.
   mPacked = false;
   return true;
}

void GameBaseData::packData(BitStream* stream) { Parent::packData(stream); }

void GameBaseData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   mPacked = true;
}
