/*
 * Chains objects into hash buckets through link fields inside the objects themselves, so entering
 * one allocates nothing but, at times, a bucket array. The global and the group name dictionaries
 * use different link fields, which lets one object sit in both at once. Removal finds the bucket
 * from the object's current id or name, so an object must leave before either changes.
 */
#include "console/simDictionary.h"

#include "console/simChanges.h"
#include "console/simObject.h"
#include "console/sim_local.h"
#include "core/stringTable.h"
#include "platform/platform.h"

// --- ids ----------------------------------------------------------------------------

SimIdDictionary::SimIdDictionary()
{
   for (SimObject*& head : mTable)
      head = nullptr;
}

void SimIdDictionary::insert(SimObject* object)
{
   // The low 12 bits pick the bucket: ids 3 and 4099 both land in bucket 3.
   SimObject*& head = mTable[object->getId() & TableMask];
   object->nextIdObject = head;
   head = object;
}

void SimIdDictionary::remove(SimObject* object)
{
   // Walks the links rather than the objects, so unlinking the head needs no special case.
   for (SimObject** walk = &mTable[object->getId() & TableMask]; *walk;
        walk = &(*walk)->nextIdObject)
   {
      if (*walk == object)
      {
         *walk = object->nextIdObject;
         object->nextIdObject = nullptr;
         return;
      }
   }
}

// --- names ----------------------------------------------------------------------------

namespace {
constexpr U32 InitialNameBuckets = 29;
}

SimNameDictionary::SimNameDictionary(SimObject* SimObject::*link, U32 initialSize) : mLink(link)
{
   // With size 0 no table exists until insert makes one; find and remove check for that.
   if (initialSize)
   {
      mSize = initialSize;
      mTable = new SimObject*[mSize]();
   }
}

SimNameDictionary::~SimNameDictionary() { delete[] mTable; }

U32 SimNameDictionary::bucketOf(StringTableEntry name) const
{
   return StringTable::hashString(name) % mSize;
}

void SimNameDictionary::insert(SimObject* object)
{
   StringTableEntry name = object->getName();
   if (!name)
      return;
   // Noted only past the name test: an unnamed object changes no lookup.
   Sim::noteSetChange();
   if (!mTable)
   {
      mSize = InitialNameBuckets;
      mTable = new SimObject*[mSize]();
   }
   SimObject*& head = mTable[bucketOf(name)];
   // The object must not be entered already, or it could end up linked to itself and the chain
   // would never end.
   object->*mLink = head;
   head = object;
   // With 29 buckets the 30th object triggers growth to 59.
   if (++mCount > mSize)
      grow();
}

void SimNameDictionary::grow()
{
   // Every old bucket is walked head to tail and its objects appended to
   // their new buckets, so objects that share a name (and therefore a
   // bucket) keep their order: the newest stays first.
   U32 newSize = 2 * mSize + 1;
   SimObject** newTable = new SimObject*[newSize]();
   // The last object of each new bucket, so appending needs no walk.
   SimObject** tails = new SimObject*[newSize]();
   for (U32 i = 0; i < mSize; ++i)
   {
      SimObject* walk = mTable[i];
      while (walk)
      {
         // Saved first, because the link is cleared below to end the new chain.
         SimObject* next = walk->*mLink;
         U32 bucket = StringTable::hashString(walk->getName()) % newSize;
         walk->*mLink = nullptr;
         if (tails[bucket])
            tails[bucket]->*mLink = walk;
         else
            newTable[bucket] = walk;
         tails[bucket] = walk;
         walk = next;
      }
   }
   delete[] tails;
   delete[] mTable;
   mTable = newTable;
   mSize = newSize;
}

void SimNameDictionary::remove(SimObject* object)
{
   // A null link means last in its bucket, so absence needs its own marker.
   if (object->*mLink == notEntered())
      return;
   Sim::noteSetChange();
   StringTableEntry name = object->getName();
   if (name && mTable)
   {
      for (SimObject** walk = &mTable[bucketOf(name)]; *walk; walk = &((*walk)->*mLink))
      {
         if (*walk == object)
         {
            *walk = object->*mLink;
            mCount--;
            break;
         }
      }
   }
   object->*mLink = notEntered();
}

SimObject* SimNameDictionary::find(StringTableEntry name) const
{
   if (!name || !mTable)
      return nullptr;
   // Names are compared by pointer, so the caller must pass the interned entry; equal text at
   // another address finds nothing.
   for (SimObject* walk = mTable[bucketOf(name)]; walk; walk = walk->*mLink)
      if (walk->getName() == name)
         return walk;
   return nullptr;
}

SimGlobalNameDictionary::SimGlobalNameDictionary()
    : SimNameDictionary(&SimObject::nextManagerNameObject, InitialNameBuckets)
{
}

SimGroupNameDictionary::SimGroupNameDictionary()
    : SimNameDictionary(&SimObject::nextNameObject, 0)
{
}
