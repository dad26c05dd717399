#pragma once
// GameBaseData: the base of the game's datablocks.  So far it adds nothing to
// the wire (its pack and unpack write and read nothing) and preloads as every
// datablock does; a block read from the network remembers that it came from
// the server.

#include "console/simDatablock.h"

class GameBaseData : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   bool preload(bool server, char errorBuffer[PreloadErrorSize]) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   /// Whether the block was read from the server.
   bool isPacked() const { return mPacked; }

   DECLARE_CONOBJECT(GameBaseData);

private:
   bool mPacked = false;
};
