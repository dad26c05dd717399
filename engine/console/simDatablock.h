#pragma once
// Datablocks: the shared, static descriptions (of shapes, particles, sound
// profiles, character types) that live objects point at and that the server
// sends to its clients before a mission.
//
// A datablock takes an id of its own range, 3 to 4098, and a modification
// key from one global counter that orders changes; registered inside that
// range it joins the one datablock group.  Registration and every change of
// a static field by name take the next key, so later changes carry higher
// keys.  A datablock outside the range
// (made on one side only) stays out of the group.
//
// Datablocks in use.  Objects, other datablocks, their client copies and
// the particles and effects made from them point at datablocks; every such
// pointer kept beyond the call that reads it is a DataBlockRef, and each
// counts as one user of its datablock.  A datablock with users is never
// freed while they point at it:
//   - deleting it (script's delete, deleteDataBlocks, a preload that fails,
//     a group's duplicate rule, a block from the server replacing it) is
//     refused with one console error naming its users' count, and the
//     datablock stays as it is;
//   - a group removed with it (the client's connection, the simulation at
//     shutdown) unregisters it with the rest and leaves it to its last user
//     to free.
// So a mission that deletes its objects before its datablocks, and the
// client that drops its connection, free everything as before, and script
// that deletes a datablock too early gets an error instead of objects that
// read freed memory.  A datablock named by id or name only (a field text, a
// self-clearing SimObjectPtr) is no user.

#include "console/simSet.h"

class BitStream;

class SimDataBlock : public SimObject
{
   typedef SimObject Parent;
   friend class DataBlockUse;

public:
   /// Room for the reason preload gives when it fails.
   static constexpr U32 PreloadErrorSize = 256;

   SimDataBlock();

   /// Writes the fields clients need; subclasses write, in order, what they read back.
   virtual void packData(BitStream* stream);
   virtual void unpackData(BitStream* stream);
   /// Resolves resources and other datablocks; on failure writes a reason
   /// into errorBuffer (PreloadErrorSize bytes) and gives false.
   virtual bool preload(bool server, char errorBuffer[PreloadErrorSize]);

   /// Keeps an id already in the datablock range, else gives the next one.
   /// When the range is used up the datablock gets none, the failure is
   /// reported, and the block can never be registered.
   bool assignId();
   U32 getModifiedKey() const { return mModifiedKey; }

   bool onAdd() override;
   void onStaticModified(const char* slotName) override;
   /// Refused, with the error, while the datablock has users.
   bool refusesDeletion() override;
   /// The DataBlockRefs that point here.
   U32 getUserCount() const { return mUserCount; }

   /// Every datablock group member deleted, the id and key counters reset.
   static void deleteDataBlocks();
   /// Resets both counters (start-up).
   static void resetCounters();
   /// The key the last registration or change received.
   static U32 getLastObjectKey();

   DECLARE_CONOBJECT(SimDataBlock);

protected:
   /// Its group is freed: a datablock with users waits for the last of them.
   void destroyAsMember() override;

private:
   void addUser() { ++mUserCount; }
   void dropUser()
   {
      if (--mUserCount == 0 && mFreeWhenUnused)
         delete this;
   }

   U32 mModifiedKey = 0;
   U32 mUserCount = 0;
   /// Unregistered with its group while in use: the last user frees it.
   bool mFreeWhenUnused = false;
};

/// The untyped part of a DataBlockRef: one pointer, counted as a user of
/// the datablock it points at.  The datablock field types write through it.
class DataBlockUse
{
public:
   DataBlockUse() = default;
   DataBlockUse(const DataBlockUse& other) { set(other.mBlock); }
   DataBlockUse& operator=(const DataBlockUse& other)
   {
      set(other.mBlock);
      return *this;
   }
   ~DataBlockUse() { set(nullptr); }

   void set(SimDataBlock* block)
   {
      if (block == mBlock)
         return;
      if (block)
         block->addUser();
      // Let go last: the old block may be freed by it.
      SimDataBlock* old = mBlock;
      mBlock = block;
      if (old)
         old->dropUser();
   }
   SimDataBlock* getBlock() const { return mBlock; }

private:
   SimDataBlock* mBlock = nullptr;
};

/// A pointer to a datablock of class T that counts as one of its users (see
/// the top of this file).  Reads like a T*.
template <class T>
class DataBlockRef : public DataBlockUse
{
public:
   DataBlockRef() = default;
   DataBlockRef(T* block) { set(block); }
   DataBlockRef& operator=(T* block)
   {
      set(block);
      return *this;
   }

   T* get() const { return static_cast<T*>(getBlock()); }
   operator T*() const { return get(); }
   T* operator->() const { return get(); }
   /// Tests need no complete T.
   explicit operator bool() const { return getBlock() != nullptr; }
};
static_assert(sizeof(DataBlockRef<SimDataBlock>) == sizeof(SimDataBlock*),
              "a datablock field's element is one pointer wide");

/// The one group of registered datablocks.  Not a script class: scripts see
/// it as a SimGroup.
class SimDataBlockGroup : public SimGroup
{
   typedef SimGroup Parent;

public:
   /// Sorts the members by ascending key when any key changed since the last sort.
   void sortByKey();

private:
   U32 mLastModifiedKey = 0;
};
