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

#include "console/simSet.h"

class BitStream;

class SimDataBlock : public SimObject
{
   typedef SimObject Parent;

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

   /// Every datablock group member deleted, the id and key counters reset.
   static void deleteDataBlocks();
   /// Resets both counters (start-up).
   static void resetCounters();
   /// The key the last registration or change received.
   static U32 getLastObjectKey();

   DECLARE_CONOBJECT(SimDataBlock);

private:
   U32 mModifiedKey = 0;
};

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
