#pragma once
// The object dictionaries: one by id for the whole simulation, and by name
// one global and one inside every SimGroup.
//
// They hold no storage per object: objects are chained through link fields
// of their own (an id link, a global name link and a group name link), and a
// name link with all bits set means "not entered".  A new object goes to the
// head of its bucket, so among objects that share a name a lookup finds the
// one that entered last.  Name buckets are chosen by the hash of the name's
// text, never its address.

#include "platform/types.h"

class SimObject;

class SimIdDictionary
{
public:
   enum
   {
      TableSize = 4096,
      TableMask = TableSize - 1,
   };

   SimIdDictionary();
   SimIdDictionary(const SimIdDictionary&) = delete;
   SimIdDictionary& operator=(const SimIdDictionary&) = delete;

   void insert(SimObject* object);
   void remove(SimObject* object);
   /// Defined in console/sim_local.h: inline, since the interpreter looks
   /// objects up by id for most field accesses and method calls.
   inline SimObject* find(U32 id) const;

private:
   SimObject* mTable[TableSize];
};

/// The shared form of the global and the group name dictionaries; `link`
/// names the object field that chains its bucket.
class SimNameDictionary
{
public:
   explicit SimNameDictionary(SimObject* SimObject::*link, U32 initialSize);
   ~SimNameDictionary();
   SimNameDictionary(const SimNameDictionary&) = delete;
   SimNameDictionary& operator=(const SimNameDictionary&) = delete;

   /// Enters a named object; an unnamed one is never entered.
   void insert(SimObject* object);
   /// Unlinks the object when it is entered; nothing otherwise.
   void remove(SimObject* object);
   /// The object of that interned name that entered last, or nullptr.
   SimObject* find(StringTableEntry name) const;

   U32 getCount() const { return mCount; }
   U32 getBucketCount() const { return mSize; }

   static SimObject* notEntered() { return reinterpret_cast<SimObject*>(~std::uintptr_t(0)); }

private:
   void grow();
   U32 bucketOf(StringTableEntry name) const;

   SimObject* SimObject::*mLink;
   SimObject** mTable = nullptr;
   U32 mSize = 0;
   U32 mCount = 0;
};

/// The one dictionary of every registered, named object (29 buckets at start).
class SimGlobalNameDictionary : public SimNameDictionary
{
public:
   SimGlobalNameDictionary();
};

/// A group's named members; the bucket array is made when the first named
/// member arrives.
class SimGroupNameDictionary : public SimNameDictionary
{
public:
   SimGroupNameDictionary();
};
