// SimSet: list operations, ordering, path lookup, the depth-first iterators
// and the set's script methods.

#include "console/simSet.h"

#include "console/simChanges.h"

#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <algorithm>

// Keeps an ordered list of object pointers in step with the watches that let a set drop a member
// when that object goes away. Additions pair a list change with deleteNotify, removals with
// clearNotify, and a deleted object comes back through onDeleteNotify. Path lookup resolves one
// name per level and hands the rest of the path to the member found. The iterators walk nested
// sets with an explicit stack, and the script methods turn their text arguments into objects
// before calling the same list operations.
IMPLEMENT_CONOBJECT(SimSet);

U32 Sim::gSetChanges = 0;

// --- list operations -------------------------------------------------------------------

bool SimSet::refusesDeletion()
{
   // Logs the refusal here, so a caller has just the result to act on.
   if (!Sim::isFixedObject(this))
      return false;
   Con::errorf("Cannot delete %s (%d): the simulation keeps it while it runs.",
               getName() ? getName() : "", S32(getId()));
   return true;
}

void SimSet::addObject(SimObject* object)
{
   if (!mObjectList.contains(object))
   {
      mObjectList.push_back(object);
      Sim::noteSetChange();
   }
   deleteNotify(object);
}

void SimSet::removeObject(SimObject* object)
{
   mObjectList.remove(object);
   Sim::noteSetChange();
   clearNotify(object);
}

void SimSet::pushObject(SimObject* object)
{
   // Tested before the removal below: afterwards contains would be false for a member that is just
   // moving to the end, and it would be counted a second time.
   if (object->listensToGroupMembers() && !mObjectList.contains(object))
      mListeningMembers++;
   mObjectList.remove(object);
   mObjectList.push_back(object);
   Sim::noteSetChange();
   deleteNotify(object);
}

void SimSet::popObject()
{
   if (mObjectList.empty())
      return;
   // Read before pop_back, since clearNotify still needs the pointer once the list has let go of
   // it.
   SimObject* object = mObjectList.last();
   mObjectList.pop_back();
   Sim::noteSetChange();
   clearNotify(object);
}

bool SimSet::reOrder(SimObject* object, SimObject* target)
{
   if (mObjectList.empty())
      return false;
   S32 from = mObjectList.indexOf(object);
   if (from < 0)
      return false;
   // Moving a member before itself is already done. Without this exit the erase below would take
   // the target out too, and indexOf would give -1 as the insert position.
   if (object == target)
      return true;
   Sim::noteSetChange();

   if (target)
   {
      if (!mObjectList.contains(target))
         return false;
      mObjectList.erase(U32(from));
      // The target's index is looked up after the erase, which shifts later members down. Moving A
      // before C in A B C D leaves B C D, finds C at 1 and gives B A C D.
      mObjectList.insert(U32(mObjectList.indexOf(target)), object);
      return true;
   }
   // A member already at the end stays where it is; with three members that is index 2, as 2 + 1
   // equals the size.
   if (U32(from) + 1 != mObjectList.size())
   {
      mObjectList.erase(U32(from));
      mObjectList.push_back(object);
   }
   return true;
}

void SimSet::sortById()
{
   Sim::noteSetChange();
   std::sort(mObjectList.begin(), mObjectList.end(),
             [](const SimObject* a, const SimObject* b) { return a->getId() < b->getId(); });
}

SimObject* SimSet::findObjectByInternalName(StringTableEntry internalName, bool searchChildren)
{
   for (SimObject* member : mObjectList)
   {
      // Compares pointers, not text, so the caller must pass an interned string.
      if (member->getInternalName() == internalName)
         return member;
      if (!searchChildren)
         continue;
      // A nested group is searched to its full depth before the next sibling is tested, so a deep
      // match in an earlier group wins over a later direct member.
      if (SimGroup* group = dynamic_cast<SimGroup*>(member))
         if (SimObject* found = group->findObjectByInternalName(internalName, true))
            return found;
   }
   return nullptr;
}

// --- removal and path lookup ------------------------------------------------------------

void SimSet::onRemove()
{
   // Sorting first makes the backward loop release the watches from the highest id to the lowest,
   // whatever order the members were in.
   sortById();
   for (U32 i = mObjectList.size(); i-- > 0;)
      clearNotify(mObjectList[i]);
   Parent::onRemove();
}

void SimSet::onDeleteNotify(SimObject* object)
{
   // The set's own removal, whatever the class overrides: a group that was
   // handed an object through pushObject watches it without owning it, and
   // must still let go of it here.
   SimSet::removeObject(object);
   Parent::onDeleteNotify(object);
}

namespace {

/// The interned first component of a path and where the rest begins (null
/// without a rest); null when no name of that text was ever interned.
StringTableEntry firstPathComponent(const char* path, const char*& rest)
{
   // For "a/b/c" the length is 1 and the rest is "b/c"; for "a" the rest is null. A trailing
   // slash, as in "a/", gives an empty rest that is not null, so the lookup still goes on into the
   // member.
   const char* slash = strFindCharConst(path, '/');
   S32 len = slash ? S32(slash - path) : S32(strLength(path));
   rest = slash ? slash + 1 : nullptr;
   return StringTable->lookupn(path, len);
}

} // namespace

SimObject* SimSet::findObject(const char* path)
{
   const char* rest = nullptr;
   StringTableEntry name = firstPathComponent(path, rest);
   if (!name)
      return nullptr;
   // The first member of that name in list order settles the result: if the rest of the path fails
   // inside it, a later member of the same name is not tried.
   for (SimObject* member : mObjectList)
      if (member->getName() == name)
         return rest ? member->findObject(rest) : member;
   return nullptr;
}

SimObject* SimGroup::findObject(const char* path)
{
   const char* rest = nullptr;
   StringTableEntry name = firstPathComponent(path, rest);
   if (!name)
      return nullptr;
   // Uses the group's name dictionary instead of walking the list, so among members sharing a name
   // the dictionary picks, not list order.
   SimObject* member = mNameDictionary.find(name);
   if (!member)
      return nullptr;
   return rest ? member->findObject(rest) : member;
}

void SimSet::listObjects()
{
   for (SimObject* member : mObjectList)
   {
      // Plain sets get the mark as well as groups, since SimGroup derives from SimSet.
      const char* suffix = dynamic_cast<SimSet*>(member) ? "(g)" : "";
      if (member->getName())
         Con::printf("   %d,\"%s\": %s %s", S32(member->getId()), member->getName(),
                     member->getClassName(), suffix);
      else
         Con::printf("   %d: %s %s", S32(member->getId()), member->getClassName(), suffix);
   }
}

// --- iterators ------------------------------------------------------------------------------

SimSetIterator::SimSetIterator(SimSet* set)
{
   // An empty set is never pushed, here or in operator++, so the top level's index always names a
   // member when the walk starts. The starting set is not put to enterable, so a group walk may
   // begin at a plain set.
   if (set && !set->empty())
      mStack.push_back({set, 0});
}

SimObject* SimSetIterator::operator*() const
{
   if (mStack.empty())
      return nullptr;
   const Level& top = mStack.last();
   return top.set->at(top.index);
}

SimSet* SimSetIterator::enterable(SimObject* object) const { return dynamic_cast<SimSet*>(object); }

SimSet* SimGroupIterator::enterable(SimObject* object) const
{
   return dynamic_cast<SimGroup*>(object);
}

SimSetIterator& SimSetIterator::operator++()
{
   if (mStack.empty())
      return *this;
   // The walk visits a set before its members. With S holding G and x, and G holding a, the order
   // is G, a, x, then null.
   SimSet* inner = enterable(**this);
   if (inner && !inner->empty())
   {
      mStack.push_back({inner, 0});
      return *this;
   }
   // The parent's index stays on the inner set during the descent; skipExhausted moves it on when
   // that level is popped.
   mStack.last().index++;
   skipExhausted();
   return *this;
}

void SimSetIterator::skipExhausted()
{
   // Loops because finishing one level can finish its parent too, when the inner set was the
   // parent's last member.
   while (!mStack.empty() && mStack.last().index >= mStack.last().set->size())
   {
      mStack.pop_back();
      if (!mStack.empty())
         mStack.last().index++;
   }
}

// --- script methods ----------------------------------------------------------------------------

ConsoleMethod(SimSet, listObjects, void, 2, 2, "")
{
   object->listObjects();
}

ConsoleMethod(SimSet, add, void, 3, 0, "")
{
   // Script arguments start at index 2, after the method name and the object id. A name that is
   // not found is reported and the remaining ones are still handled.
   for (S32 i = 2; i < argc; ++i)
   {
      if (SimObject* member = Sim::findObject(argv[i]))
         object->addObject(member);
      else
         Con::printf("Set::add: Object \"%s\" doesn't exist", argv[i]);
   }
}

ConsoleMethod(SimSet, remove, void, 3, 0, "")
{
   for (S32 i = 2; i < argc; ++i)
   {
      SimObject* member = Sim::findObject(argv[i]);
      if (member && object->isMember(member))
         object->removeObject(member);
      else
         Con::printf("Set::remove: Object \"%s\" does not exist in set", argv[i]);
   }
}

ConsoleMethod(SimSet, clear, void, 2, 2, "")
{
   // A member the class's removal does not take out ends the loop rather
   // than spinning on it.
   while (!object->empty())
   {
      U32 before = object->size();
      object->removeObject(object->first());
      if (object->size() >= before)
         break;
   }
}

ConsoleMethod(SimSet, clearAndDelete, void, 2, 2, "")
{
   while (!object->empty())
   {
      U32 before = object->size();
      // Held in a local because the removal changes what first returns, and the object is deleted
      // after it has left the set.
      SimObject* member = object->first();
      object->removeObject(member);
      member->deleteObject();
      if (object->size() >= before)
         break;
   }
}

namespace {

void reorderMembers(SimSet* set, const char* objectText, const char* targetText)
{
   SimObject* member = Sim::findObject(objectText);
   SimObject* target = Sim::findObject(targetText);
   // Both must exist: a null target passed on to reOrder would mean "move to the end" rather than
   // "not found".
   if (member && target)
      set->reOrder(member, target);
}

} // namespace

ConsoleMethod(SimSet, reorderChild, void, 4, 4, "")
{
   reorderMembers(object, argv[2], argv[3]);
}

ConsoleMethod(SimSet, reorder, void, 4, 4, "")
{
   reorderMembers(object, argv[2], argv[3]);
}

ConsoleMethod(SimSet, bringToFront, void, 3, 3, "")
{
   SimObject* member = Sim::findObject(argv[2]);
   // The empty test guards first. An object outside the set is turned down by reOrder, and one
   // already in front is left alone there.
   if (member && !object->empty())
      object->reOrder(member, object->first());
}

ConsoleMethod(SimSet, pushToBack, void, 3, 3, "")
{
   if (SimObject* member = Sim::findObject(argv[2]))
      object->reOrder(member, nullptr);
}

ConsoleMethod(SimSet, getCount, S32, 2, 2, "")
{
   return S32(object->size());
}

ConsoleMethod(SimSet, getObject, S32, 3, 3, "")
{
   S32 index = strToInt(argv[2]);
   // The sign is tested before the cast, as -1 would otherwise become a huge unsigned index.
   if (index < 0 || U32(index) >= object->size())
   {
      Con::printf("Set::getObject index out of range.");
      return -1;
   }
   return S32(object->at(U32(index))->getId());
}

ConsoleMethod(SimSet, getObjectByName, S32, 3, 3, "")
{
   SimObject* member = Sim::findObject(argv[2]);
   if (!member)
   {
      Con::printf("SimSet::getObjectByName: %s is not an object.", argv[2]);
      return -1;
   }
   if (!object->isMember(member))
   {
      Con::printf("SimSet::getObjectByName: %s is not a member of %s.", argv[2],
                  object->getName() ? object->getName() : "");
      return -1;
   }
   return S32(member->getId());
}

ConsoleMethod(SimSet, isMember, bool, 3, 3, "")
{
   SimObject* member = Sim::findObject(argv[2]);
   if (!member)
   {
      Con::printf("SimSet::isMember: %s is not an object.", argv[2]);
      return false;
   }
   return object->isMember(member);
}
