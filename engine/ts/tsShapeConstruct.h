#pragma once
// TSShapeConstructor: a datablock that completes a shape resource before any
// object uses it.  Its preload loads `baseShape` through the resource manager
// (so every later load of that path gets the completed shape), imports the
// sequence files of its entries ("FILE NAME": the sequence read from FILE is
// also called NAME) and attaches named triggers ("SEQUENCE POS NAME [A [B]]").
//
// Trigger slot i is at once the index in the sorted trigger list, the entry
// of the shape's trigger table, the name-hash slot and the bit an instance
// sets when a thread passes it: the list is kept in case-insensitive text
// order, so the triggers of one sequence lie together and form one run.
//
// The first constructor that completes a shape wins; later ones for the same
// shape add nothing.  A failed sequence leaves the shape uncompleted, so a
// later preload tries again (sequences already imported are then skipped by
// name).

#include "console/simDatablock.h"

class TSShape;

class TSShapeConstructor : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   static constexpr S32 MaxSequences = 127;
   static constexpr S32 MaxTriggers = 254;

   TSShapeConstructor();
   ~TSShapeConstructor() override;

   static void initPersistFields();
   void onStaticModified(const char* slotName) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;
   bool preload(bool server, char errorBuffer[PreloadErrorSize]) override;

   /// The completed shape once preloaded (a counted reference), else none.
   TSShape* getShape() const { return mShapeResource; }

   StringTableEntry mShape = nullptr; ///< baseShape
   StringTableEntry mSequence[MaxSequences] = {};
   /// The animTrigger assignments in case-insensitive order.
   StringTableEntry mTriggers[MaxTriggers] = {};
   /// The value just assigned; moved into mTriggers at once.
   StringTableEntry mAnimTrigger = nullptr;
   S32 mTriggerCount = 0;

   DECLARE_CONOBJECT(TSShapeConstructor);

private:
   /// Imports the sequence entries; false when any failed (the reason in error).
   bool loadSequences(char error[PreloadErrorSize]);
   void attachTriggers();

   TSShape* mShapeResource = nullptr;
   bool mWarnedFullTriggers = false;
};
