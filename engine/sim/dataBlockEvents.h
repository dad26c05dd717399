#pragma once
// The events of datablock transmission and the mission checksum.
//
// Before a mission the server sends its client a copy of every datablock the
// client lacks, as ordered events, at most 16 in flight: each delivery posts
// the block 16 places further on.  A connection remembers the highest
// modification key it has delivered, so a later transmission sends only the
// blocks declared or changed since; an event whose block the client got
// meanwhile carries a single 0 bit.  Wire form of SimDataBlockEvent, in bit
// order:
//
//   1    a block follows (0: nothing else)
//   12   id - 3
//   --   the block's class id (datablock type, the connection's class group)
//   12   its index in the datablock group
//   13   the number of blocks in the group
//   --   the block's packData
//
// The client registers each block under the server's id (or updates the
// block of that id and class in place), then preloads the blocks in arrival
// order (GameConnection's load list).  Connection message 6 closes a
// transmission; the client answers with message 7 once everything before it
// is loaded, and the server raises "onDataBlocksDone".
//
// SetMissionCRCEvent carries one 32-bit value to the client's missionCRC.

#include "sim/netEvent.h"

class SimDataBlock;

class SimDataBlockEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   enum : U32
   {
      IdBits = 12,
      IndexBits = 12,
      TotalBits = 13,
      /// At most this many blocks of a transmission are in flight.
      BlocksInFlight = 16,
      /// The scratch a block is copied through when updated in place.
      UpdateBufferSize = 5000,
   };

   /// Server: the block is looked up by id when the event is packed.
   explicit SimDataBlockEvent(SimDataBlock* block = nullptr, U32 index = 0, U32 total = 0,
                              U32 sequence = 0);
   ~SimDataBlockEvent() override;

   void write(NetConnection* connection, BitStream* stream) override;
   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;
   void notifyDelivered(NetConnection* connection, bool madeIt) override;

   bool hasBlock() const { return mHasBlock; }
   U32 getIndex() const { return mIndex; }

   DECLARE_CONOBJECT(SimDataBlockEvent);

private:
   /// Fields 2 to 6 of the wire form.
   void writeBlock(NetConnection* connection, BitStream* stream, SimDataBlock* block);

   SimObjectId mId = 0;
   /// Client: the received copy, owned until it is handed over.
   SimDataBlock* mDataBlock = nullptr;
   U32 mIndex;
   U32 mTotal;
   U32 mSequence;
   bool mHasBlock = false;
};

class SetMissionCRCEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   explicit SetMissionCRCEvent(U32 crc = 0xFFFFFFFFu) : mCrc(crc) {}

   void write(NetConnection* connection, BitStream* stream) override { pack(connection, stream); }
   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;

   DECLARE_CONOBJECT(SetMissionCRCEvent);

private:
   U32 mCrc;
};
