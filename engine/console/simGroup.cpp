// SimGroup: ownership, the name rules, removal and destruction order, and
// the group's script methods.

#include "console/simSet.h"

#include "console/console.h"
#include "console/knownCast.h"
#include "console/simChanges.h"
#include "console/sim_local.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <utility>

IMPLEMENT_CONOBJECT(SimGroup);

namespace {

const char* groupNameForMessage(const SimGroup* group)
{
   return group->getName() ? group->getName() : "<UNKNOWN>";
}

} // namespace

SimGroup::~SimGroup()
{
   for (SimObject* member : mObjectList)
      mNameDictionary.remove(member);
   sortById();
   // The list is taken out first: a member's destruction must find no list
   // of ours to change while we walk it.
   SimObjectList members = std::move(mObjectList);
   for (U32 i = members.size(); i-- > 0;)
      members[i]->destroyAsMember();
}

bool SimGroup::processArguments(S32, const char**) { return true; }

void SimGroup::addObject(SimObject* object)
{
   if (object == this)
   {
      Con::errorf("SimGroup::addObject - (%d) can't add self!", S32(getId()));
      return;
   }
   // Most objects added are no set, and so no group either: both checks
   // below concern sets alone.
   static KnownCast<SimSet> asSet;
   if (asSet(object))
   {
      // The sets and groups the simulation holds stay where it made them.
      if (this != Sim::state().rootGroup && Sim::isFixedObject(object))
      {
         Con::errorf("SimGroup::addObject - (%d) can't take %s: it stays in the root group.",
                     S32(getId()), object->getName() ? object->getName() : "");
         return;
      }
      // A group inside the object would make the object own itself: the
      // pair would drop out of the tree and never be freed, and deleting it
      // would recurse without end.
      static KnownCast<SimGroup> asGroup;
      SimGroup* objectGroup = asGroup(object);
      if (objectGroup && isChildOfGroup(objectGroup))
      {
         Con::errorf("SimGroup::addObject - (%d) can't add a group that contains it!", S32(getId()));
         return;
      }
   }

   if (object->mGroup != this)
   {
      if (object->mGroup)
         object->mGroup->removeObject(object);

      if (!mAllowAnonymous && !object->getName())
         Con::errorf("Adding anonymous object (%d) to SimGroup '%s'", S32(object->getId()),
                     groupNameForMessage(this));

      if (!mAllowDuplicates && object->getName())
      {
         SimObject* older = mNameDictionary.find(object->getName());
         if (older && older != object)
         {
            Con::errorf("SimObject '%s' already exists in SimGroup '%s'", object->getName(),
                        groupNameForMessage(this));
            // One that may not be deleted (a datablock in use) stays a
            // member beside the new one.
            if (!older->refusesDeletion())
            {
               removeObject(older);
               older->deleteObject();
            }
         }
      }

      object->mGroup = this;
      // An unnamed object is never entered in a name dictionary.
      if (object->getName())
         mNameDictionary.insert(object);
      mObjectList.push_back(object);
      mListeningMembers += object->listensToGroupMembers() ? 1 : 0;
      Sim::noteSetChange();
      object->onGroupAdd();
   }
   if (mListeningMembers)
      tellListeners(&SimObject::onGroupMemberAdded);
}

void SimGroup::removeObject(SimObject* object)
{
   if (object->mGroup == this)
   {
      object->onGroupRemove();
      if (object->getName())
         mNameDictionary.remove(object);
      // A member is in the list once; the one added last is the one most
      // often removed (a script's short-lived objects), found without a scan.
      if (!mObjectList.empty() && mObjectList.last() == object)
         mObjectList.pop_back();
      else
         mObjectList.remove(object);
      Sim::noteSetChange();
      object->mGroup = nullptr;
      // Counted when it joined: mGroup is set nowhere else for good.
      mListeningMembers -= object->listensToGroupMembers() ? 1 : 0;
   }
   if (mListeningMembers)
      tellListeners(&SimObject::onGroupMemberRemoved);
}

void SimGroup::tellListeners(void (SimObject::*hook)())
{
   for (U32 i = 0; i < mObjectList.size(); ++i)
      if (mObjectList[i]->listensToGroupMembers())
         (mObjectList[i]->*hook)();
}

void SimGroup::onRemove()
{
   sortById();
   for (U32 i = mObjectList.size(); i-- > 0;)
   {
      // A member's removal callbacks may have changed the list meanwhile:
      // a member deleted by another one's onRemove shifts the later ones
      // down, so the index may reach a member removed already, which must
      // not be removed (and told) twice.
      if (i >= mObjectList.size())
         continue;
      SimObject* member = mObjectList[i];
      if (member->isRemoved())
         continue;
      if (member->mRegistering)
      {
         // Its onAdd (the script it called) is deleting the group: the
         // member is only marked, leaves the group, and its registration
         // fails and hands it back to its caller to free.
         member->deleteObject();
         removeObject(member);
         continue;
      }
      member->onGroupRemove();
      // Cleared so that the member does not leave the list being walked.
      member->mGroup = nullptr;
      member->unregisterObject();
      member->mGroup = this;
   }
   SimObject::onRemove();
}

void SimGroup::warnIfNotEmpty()
{
   if (!mObjectList.empty())
      Con::warnf("Changing name permissions on non-empty group '%s'", groupNameForMessage(this));
}

void SimGroup::setAllowDuplicates(bool allow)
{
   warnIfNotEmpty();
   mAllowDuplicates = allow;
}

void SimGroup::setAllowAnonymous(bool allow)
{
   warnIfNotEmpty();
   mAllowAnonymous = allow;
}

// --- script methods ------------------------------------------------------------------------

ConsoleMethod(SimGroup, allowDuplicateObjects, void, 3, 3, "")
{
   object->setAllowDuplicates(strToBool(argv[2]));
}

ConsoleMethod(SimGroup, allowAnonymousObjects, void, 3, 3, "")
{
   object->setAllowAnonymous(strToBool(argv[2]));
}

ConsoleMethod(SimGroup, findObjectByInternalName, S32, 3, 4, "")
{
   StringTableEntry internalName = StringTable->insert(argv[2]);
   bool searchChildren = argc > 3 && strToBool(argv[3]);
   SimObject* found = object->findObjectByInternalName(internalName, searchChildren);
   return found ? S32(found->getId()) : 0;
}
