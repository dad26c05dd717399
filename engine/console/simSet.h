#pragma once
// SimSet: an ordered list of objects it does not own.  An object may be in
// any number of sets; a set watches each member (one watch pair per
// addition) and drops it when the member is removed.
//
// SimGroup: a set that owns its members.  An object is in at most one group
// (its group field), leaves its old group when it joins another, is found
// by name inside its group, and is unregistered and freed with the group:
// members with higher ids first, at every level.  Groups form the object
// tree below the root group.

#include "console/simDictionary.h"
#include "console/simObject.h"
#include "platform/tVector.h"

typedef Vector<SimObject*> SimObjectList;

class SimSet : public SimObject
{
   typedef SimObject Parent;

public:
   typedef SimObjectList::iterator iterator;

   SimSet() = default;
   ~SimSet() override = default;

   /// Moves a member right before the target, or to the end without one.
   virtual bool reOrder(SimObject* object, SimObject* target = nullptr);
   /// The sets and groups the simulation holds refuse (Sim::isFixedObject).
   bool refusesDeletion() override;
   /// Appends the object unless it is a member; watches it in every case.
   virtual void addObject(SimObject* object);
   virtual void removeObject(SimObject* object);
   /// Moves a member to the end or appends another object; watches it.
   virtual void pushObject(SimObject* object);
   virtual void popObject();

   bool isMember(SimObject* object) const { return mObjectList.contains(object); }
   U32 size() const { return mObjectList.size(); }
   bool empty() const { return mObjectList.empty(); }
   SimObject* at(U32 index) const { return mObjectList[index]; }
   SimObject* operator[](U32 index) const { return mObjectList[index]; }
   SimObject* first() const { return mObjectList.first(); }
   SimObject* last() const { return mObjectList.last(); }
   iterator begin() { return mObjectList.begin(); }
   iterator end() { return mObjectList.end(); }

   /// Ascending ids.
   void sortById();
   /// The first member with that interned internal name; with searchChildren
   /// each member group (not plain sets) is searched right after its own test.
   SimObject* findObjectByInternalName(StringTableEntry internalName, bool searchChildren = false);

   void onRemove() override;
   void onDeleteNotify(SimObject* object) override;
   SimObject* findObject(const char* path) override;
   /// Members' blocks nested in the set's own (simObjectWrite.cpp).
   void write(Stream& stream, U32 tabStop, U32 flags) override;

   /// One console line per member.
   void listObjects();

   DECLARE_CONOBJECT(SimSet);

protected:
   SimObjectList mObjectList;
   /// Members that listen to the group hooks, counted as they join (and
   /// pushed ones too) and uncounted as they leave the group: never fewer
   /// than the list holds, so while it is zero no member needs telling.
   U32 mListeningMembers = 0;
};

class SimGroup : public SimSet
{
   typedef SimSet Parent;
   friend class SimObject;

public:
   SimGroup() = default;
   ~SimGroup() override;

   void addObject(SimObject* object) override;
   void removeObject(SimObject* object) override;

   /// Allows or forbids two members of one name: a forbidden duplicate
   /// replaces (deletes) the older member.
   void setAllowDuplicates(bool allow);
   /// Allows or forbids unnamed members: a forbidden one joins with an error line.
   void setAllowAnonymous(bool allow);
   bool getAllowDuplicates() const { return mAllowDuplicates; }
   bool getAllowAnonymous() const { return mAllowAnonymous; }

   /// The member of that interned name that joined (or was named) last.
   SimObject* findObjectByName(StringTableEntry name) const { return mNameDictionary.find(name); }

   bool processArguments(S32 argc, const char** argv) override;
   void onRemove() override;
   SimObject* findObject(const char* path) override;

   DECLARE_CONOBJECT(SimGroup);

private:
   void warnIfNotEmpty();
   /// Runs a member hook on each listening member, in list order; the list
   /// is read afresh at every step.
   void tellListeners(void (SimObject::*hook)());

   SimGroupNameDictionary mNameDictionary;
   bool mAllowDuplicates = true;
   bool mAllowAnonymous = true;
};

/// Depth-first walk of a set and every set inside it: each set's members
/// before its next sibling.
class SimSetIterator
{
public:
   explicit SimSetIterator(SimSet* set);

   /// The current object, or nullptr when the walk is over.
   SimObject* operator*() const;
   SimObject* operator->() const { return **this; }
   SimSetIterator& operator++();

protected:
   /// Whether the walk descends into this member.
   virtual SimSet* enterable(SimObject* object) const;

   struct Level
   {
      SimSet* set;
      U32 index;
   };
   Vector<Level> mStack;

private:
   void skipExhausted();
};

/// The same walk, descending only into groups.
class SimGroupIterator : public SimSetIterator
{
public:
   explicit SimGroupIterator(SimSet* set) : SimSetIterator(set) {}

protected:
   SimSet* enterable(SimObject* object) const override;
};
