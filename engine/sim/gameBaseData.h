#pragma once
// GameBaseData: the base of the game's datablocks, the shared descriptions
// game objects point at.  It links the datablock's script namespaces so that
// callbacks raised on a datablock reach the script class its designer named:
// a named datablock's namespace is its name, below `className` when that is
// set (and is not the datablock's class name in other case), below the
// class.  An empty `className` becomes the class name when the datablock is
// added.
//
// It writes nothing to the datablock stream of its own; a block read from
// the network is marked packed until its next preload.
//
// TypeGameBaseDataPtr is the field type of a game object's `dataBlock`.

#include "console/simDatablock.h"
#include "core/stringTable.h"

class GameBaseData : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   GameBaseData();

   bool onAdd() override;
   bool preload(bool server, char errorBuffer[PreloadErrorSize]) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   /// Whether the block was read from the server since its last preload.
   bool isPacked() const { return mPacked; }
   StringTableEntry getScriptClassName() const { return mClassName; }

   static void initPersistFields();
   DECLARE_CONOBJECT(GameBaseData);

private:
   bool mPacked = false;
   /// Editor category; no effect at run time.
   StringTableEntry mCategory;
   StringTableEntry mClassName;
};
