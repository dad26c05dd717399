#pragma once
// ConnectionStringTable: the string map of one connection that translates
// strings.  A tagged string travels once as text and then as a 5-bit slot.
//
// Send side: 32 slots hold the tagged strings sent most recently (each slot
// holds one reference), in a least-recently-used list.  A string not in a
// slot takes the least recently used one and is announced to the peer with
// a NetStringEvent (guaranteed, ordered); once that event is known to have
// arrived the slot is confirmed and the string may travel as its slot
// number.  A string that falls out is announced again when next used.
//
// Receive side: what the peer announced for each of its 32 slots, as local
// ids (one reference each).  Announcements replace each other, so whatever
// a peer sends, the map holds at most 32 strings.
//
// The map is made when the connection starts translating strings and freed
// with the connection, releasing every reference it holds.

#include "sim/netEvent.h"
#include "sim/netStringTable.h"

class ConnectionStringTable
{
public:
   enum : U32
   {
      EntryCount = 32,
      EntryBitSize = 5,
   };

   explicit ConnectionStringTable(NetConnection* parent);
   ~ConnectionStringTable();
   ConnectionStringTable(const ConnectionStringTable&) = delete;
   ConnectionStringTable& operator=(const ConnectionStringTable&) = delete;

   /// The send slot of a tagged string, made the most recently used.  A
   /// string in no slot takes the least recently used one, and the peer is
   /// told of it; *confirmed says whether the peer is known to have it.
   U32 checkString(U32 id, bool* confirmed = nullptr);
   /// The send slot that holds the string, or -1 when none does.
   S32 getNetSendId(U32 id) const;
   /// Whether the peer is known to have the string of a send slot.
   bool isConfirmed(U32 slot) const { return mEntries[slot & (EntryCount - 1)].receiveConfirmed; }
   /// The peer has the string of a send slot, if the slot still holds it.
   void confirm(U32 slot, U32 id);

   /// Stores what the peer announced for a slot (taking a reference and
   /// releasing the old one).
   void mapString(U32 slot, U32 id);
   /// The local id of what the peer announced for a slot, 0 for none.
   U32 lookupString(U32 slot) const { return mRemote[slot & (EntryCount - 1)]; }

   /// The receive side in a demo's start block: per slot a flag, and the
   /// text of a used one.
   void writeDemoState(BitStream* stream) const;
   void readDemoState(BitStream* stream);

private:
   struct Entry
   {
      U32 string;  ///< tagged-string id, one reference held
      U32 index;   ///< fixed slot number
      Entry* nextHash;
      Entry* nextLink;
      Entry* prevLink;
      bool receiveConfirmed;
   };

   void unlink(Entry* entry);
   void linkAtTail(Entry* entry);

   NetConnection* mParent;
   Entry mEntries[EntryCount];
   /// Send entries by id mod 32.
   Entry* mHashTable[EntryCount];
   /// Sentinels of the least-recently-used list: head.nextLink is the least recent.
   Entry mLRUHead;
   Entry mLRUTail;
   U32 mRemote[EntryCount];
};

/// Tells the peer which tagged string a send slot now holds.  Wire form: the
/// slot in 5 bits, the text as a string of at most 255 characters (empty
/// when the id is no longer live).
class NetStringEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   NetStringEvent() = default;
   /// Holds a reference to the string until the event goes.
   NetStringEvent(U32 slot, U32 id) : mSlot(slot), mString(id) {}

   void write(NetConnection* connection, BitStream* stream) override { pack(connection, stream); }
   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;
   void notifyDelivered(NetConnection* connection, bool madeIt) override;

   DECLARE_CONOBJECT(NetStringEvent);

private:
   U32 mSlot = 0;
   NetStringHandle mString;
};
