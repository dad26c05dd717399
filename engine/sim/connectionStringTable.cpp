// The string map of a connection and the event that announces a slot.
#include "sim/connectionStringTable.h"

#include "core/bitStream.h"

IMPLEMENT_CO_NETEVENT(NetStringEvent, 0);

ConnectionStringTable::ConnectionStringTable(NetConnection* parent) : mParent(parent)
{
   // The tail is copied while both sentinels still have null links, and only then are they joined
   // to each other. With a sentinel at either end, unlink and linkAtTail need no null checks.
   mLRUHead = {0, 0, nullptr, nullptr, nullptr, false};
   mLRUTail = mLRUHead;
   mLRUHead.nextLink = &mLRUTail;
   mLRUTail.prevLink = &mLRUHead;
   for (U32 i = 0; i < EntryCount; ++i)
   {
      // String 0 marks a slot not used yet. Linking in index order makes slot 0 the first to be
      // taken, then slot 1.
      mEntries[i] = {0, i, nullptr, nullptr, nullptr, false};
      linkAtTail(&mEntries[i]);
      mHashTable[i] = nullptr;
      mRemote[i] = 0;
   }
}

ConnectionStringTable::~ConnectionStringTable()
{
   if (!gNetStringTable)
      return;
   for (U32 i = 0; i < EntryCount; ++i)
   {
      gNetStringTable->removeString(mEntries[i].string);
      gNetStringTable->removeString(mRemote[i]);
   }
}

void ConnectionStringTable::unlink(Entry* entry)
{
   // The entry's own links are left stale, so linkAtTail must follow to keep all 32 entries in the
   // list.
   entry->prevLink->nextLink = entry->nextLink;
   entry->nextLink->prevLink = entry->prevLink;
}

void ConnectionStringTable::linkAtTail(Entry* entry)
{
   entry->prevLink = mLRUTail.prevLink;
   entry->nextLink = &mLRUTail;
   mLRUTail.prevLink->nextLink = entry;
   mLRUTail.prevLink = entry;
}

U32 ConnectionStringTable::checkString(U32 id, bool* confirmed)
{
   if (confirmed)
      *confirmed = false;
   // Only a live string can be held in a slot and announced.
   if (!gNetStringTable || !gNetStringTable->isLive(id))
      return 0;
   // Ids that are equal modulo 32 share a chain: 5 and 37 both hang off bucket 5.
   for (Entry* walk = mHashTable[id % EntryCount]; walk; walk = walk->nextHash)
   {
      if (walk->string == id)
      {
         unlink(walk);
         linkAtTail(walk);
         if (confirmed)
            *confirmed = walk->receiveConfirmed;
         return walk->index;
      }
   }

   // This cannot be the tail sentinel, because every entry is in the list between calls.
   Entry* entry = mLRUHead.nextLink;
   unlink(entry);
   linkAtTail(entry);

   if (entry->string)
   {
      // The bucket comes from the old id, so the entry must leave its chain before string is
      // overwritten below.
      for (Entry** link = &mHashTable[entry->string % EntryCount]; *link; link = &(*link)->nextHash)
      {
         if (*link == entry)
         {
            *link = entry->nextHash;
            break;
         }
      }
      gNetStringTable->removeString(entry->string);
   }
   gNetStringTable->incStringRef(id);
   entry->string = id;
   // Any earlier confirmation was for the string just evicted.
   entry->receiveConfirmed = false;
   entry->nextHash = mHashTable[id % EntryCount];
   mHashTable[id % EntryCount] = entry;

   mParent->postNetEvent(new NetStringEvent(entry->index, id));
   return entry->index;
}

// A pure lookup: it neither refreshes the entry's place in the list nor announces anything.
S32 ConnectionStringTable::getNetSendId(U32 id) const
{
   for (const Entry* walk = mHashTable[id % EntryCount]; walk; walk = walk->nextHash)
      if (walk->string == id)
         return S32(walk->index);
   return -1;
}

void ConnectionStringTable::confirm(U32 slot, U32 id)
{
   Entry& entry = mEntries[slot & (EntryCount - 1)];
   // The slot may have been reused since the announcement: if slot 3 went from id 40 to id 72, a
   // late confirmation of 40 changes nothing.
   if (entry.string == id)
      entry.receiveConfirmed = true;
}

void ConnectionStringTable::mapString(U32 slot, U32 id)
{
   if (!gNetStringTable)
      return;
   U32& remote = mRemote[slot & (EntryCount - 1)];
   // The new reference is taken first, so announcing the same id again cannot drop its last
   // reference in between.
   gNetStringTable->incStringRef(id);
   gNetStringTable->removeString(remote);
   remote = id;
}

void ConnectionStringTable::writeDemoState(BitStream* stream) const
{
   for (U32 id : mRemote)
   {
      const char* text = id && gNetStringTable ? gNetStringTable->lookupString(id) : nullptr;
      if (stream->writeFlag(text != nullptr))
         stream->writeString(text);
   }
}

void ConnectionStringTable::readDemoState(BitStream* stream)
{
   // A clear flag leaves the slot as it was. The slot number is not in the stream, so the order
   // must match writeDemoState.
   for (U32 slot = 0; slot < EntryCount; ++slot)
   {
      if (!stream->readFlag())
         continue;
      char text[256];
      stream->readString(text);
      // The handle holds the string until mapString has taken its own reference.
      NetStringHandle handle(text);
      mapString(slot, handle.getIndex());
   }
}

// --- the announcement ----------------------------------------------------------------

void NetStringEvent::pack(NetConnection*, BitStream* stream)
{
   stream->writeInt(S32(mSlot), ConnectionStringTable::EntryBitSize);
   const char* text = mString.getString();
   stream->writeString(text ? text : "");
}

void NetStringEvent::unpack(NetConnection*, BitStream* stream)
{
   mSlot = U32(stream->readInt(ConnectionStringTable::EntryBitSize));
   char text[256];
   stream->readString(text);
   mString = NetStringHandle(text);
}

void NetStringEvent::process(NetConnection* connection)
{
   // A connection that does not translate strings has no use for the name.
   if (ConnectionStringTable* map = connection->getStringTable())
      map->mapString(mSlot, mString.getIndex());
}

void NetStringEvent::notifyDelivered(NetConnection* connection, bool madeIt)
{
   // A lost announcement leaves the slot unconfirmed.
   if (!madeIt || connection->isRemoved())
      return;
   if (ConnectionStringTable* map = connection->getStringTable())
      map->confirm(mSlot, mString.getIndex());
}
