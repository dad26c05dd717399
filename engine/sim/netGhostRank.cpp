// Ranking a connection's update zone for the ghost writer: records are
// filed by kind when they enter the zone and taken out when they leave, so
// that a packet visits only what it writes, the records asked for a
// priority of their own, and the few in flight or leaving (netGhost.h
// describes the structure).
#include "sim/netGhost.h"

#include <algorithm>
#include <bit>

namespace {

constexpr U32 InFlight = GhostRecord::Ghosting | GhostRecord::KillingGhost;
constexpr U32 KeptInScope = GhostRecord::ScopeAlwaysRecord | GhostRecord::ScopeLocalAlways;
/// A deletion goes before any update.
constexpr F32 DeletionPriority = 10000.0f;

void appendTo(std::vector<GhostRecord*>& list, U32 GhostRecord::*slot, GhostRecord* record)
{
   record->*slot = U32(list.size());
   list.push_back(record);
}

/// Removes a record from a list that keeps each member's position; the
/// last member takes its place.
void removeFrom(std::vector<GhostRecord*>& list, U32 GhostRecord::*slot, GhostRecord* record)
{
   U32 at = record->*slot;
   GhostRecord* last = list.back();
   list[at] = last;
   last->*slot = at;
   list.pop_back();
   record->*slot = GhostRanking::NoSlot;
}

/// Ranks below the other: a lower priority, or an equal one and a higher index.
bool ranksBelow(F32 priority, U32 index, F32 otherPriority, U32 otherIndex)
{
   return priority < otherPriority || (priority == otherPriority && index > otherIndex);
}

/// The plain entries' order: more packets waited ranks higher.  Waiting
/// one packet more moves every entry alike, so the order holds from packet
/// to packet.
constexpr auto plainBelow = [](const GhostRanking::PlainEntry& a, const GhostRanking::PlainEntry& b) {
   return a.key > b.key;
};
constexpr auto plainAbove = [](const GhostRanking::PlainEntry& a, const GhostRanking::PlainEntry& b) {
   return a.key < b.key;
};

constexpr auto rankedBelow = [](const GhostRanking::Ranked& a, const GhostRanking::Ranked& b) {
   return ranksBelow(a.priority, a.index, b.priority, b.index);
};

void pushPlain(GhostRanking& rank, GhostRecord* record)
{
   record->rankStamp = ++rank.stamps;
   rank.plainIncoming.push_back(
       {record->skipsFrom << GhostRanking::IndexBits | record->index, record->rankStamp});
}

/// Files a record of the update zone by what ranks it.
void rankIn(GhostRanking& rank, GhostRecord* record)
{
   if (record->flags & (InFlight | GhostRecord::KillGhost))
   {
      record->rankKind = GhostRecord::Watched;
      appendTo(rank.watched, &GhostRecord::rankSlot, record);
   }
   else if (record->ownPriority)
   {
      record->rankKind = GhostRecord::Own;
      appendTo(rank.own, &GhostRecord::rankSlot, record);
   }
   else
   {
      record->rankKind = GhostRecord::Plain;
      pushPlain(rank, record);
   }
}

/// A plain record's heap entry goes stale: it no longer matches its kind.
void rankOut(GhostRanking& rank, GhostRecord* record)
{
   if (record->rankKind == GhostRecord::Own)
      removeFrom(rank.own, &GhostRecord::rankSlot, record);
   else if (record->rankKind == GhostRecord::Watched)
      removeFrom(rank.watched, &GhostRecord::rankSlot, record);
   record->rankKind = GhostRecord::Unranked;
}

} // namespace

void NetConnection::fileGhostRecord(GhostRecord* record)
{
   GhostRanking& rank = *mGhostRanking;
   rank.pendingIndexes[record->index / 64] |= U64(1) << (record->index % 64);
   if (!(record->flags & KeptInScope) && record->scopeSlot == GhostRanking::NoSlot)
      appendTo(rank.scoped, &GhostRecord::scopeSlot, record);
   rankIn(rank, record);
}

void NetConnection::unfileGhostRecord(GhostRecord* record)
{
   GhostRanking& rank = *mGhostRanking;
   rank.pendingIndexes[record->index / 64] &= ~(U64(1) << (record->index % 64));
   if (record->scopeSlot != GhostRanking::NoSlot)
      removeFrom(rank.scoped, &GhostRecord::scopeSlot, record);
   rankOut(rank, record);
}

void NetConnection::refileGhostRecord(GhostRecord* record)
{
   if (record->arrayIndex >= mGhostZeroUpdateIndex)
      return;
   rankOut(*mGhostRanking, record);
   rankIn(*mGhostRanking, record);
}

void NetConnection::watchGhostScope(GhostRecord* record)
{
   if (record->arrayIndex < mGhostZeroUpdateIndex && !(record->flags & KeptInScope) &&
       record->scopeSlot == GhostRanking::NoSlot)
      appendTo(mGhostRanking->scoped, &GhostRecord::scopeSlot, record);
}

void NetConnection::clearGhostRanking()
{
   GhostRanking& rank = *mGhostRanking;
   rank.plainRun.clear();
   rank.plainRunNext = 0;
   rank.plainHeap.clear();
   rank.plainIncoming.clear();
   rank.own.clear();
   rank.watched.clear();
   rank.scoped.clear();
   std::fill(std::begin(rank.pendingIndexes), std::end(rank.pendingIndexes), 0);
}

// --- one packet's steps, in the writer's order --------------------------------------------

void NetConnection::startGhostPacket()
{
   GhostRanking& rank = *mGhostRanking;
   // Every record of the update zone waits one packet more.
   rank.packets++;
   for (GhostRecord* record : rank.scoped)
      if (!(record->flags & KeptInScope))
         record->flags &= ~U32(GhostRecord::InScope);
}

void NetConnection::detachLeavingGhosts()
{
   // Records already leaving have no object.
   std::vector<GhostRecord*>& leaving = mGhostRanking->leaving;
   leaving.clear();
   for (GhostRecord* record : mGhostRanking->scoped)
      if (record->object && !(record->flags & GhostRecord::InScope))
         leaving.push_back(record);
   for (GhostRecord* record : leaving)
      detachObject(record);
   leaving.clear();
}

U32 NetConnection::highestPendingIndex() const
{
   const GhostRanking& rank = *mGhostRanking;
   for (U32 word = MaxGhostCount / 64; word-- > 0;)
      if (U64 bits = rank.pendingIndexes[word])
         return word * 64 + 63 - U32(std::countl_zero(bits));
   return 0;
}

void NetConnection::freeUnsentGhosts()
{
   // Records never made on the client go without a word, from the top of
   // the update zone down (freeing swaps in the zone's last record).
   std::vector<GhostRecord*>& unsent = mGhostRanking->deletions;
   unsent.clear();
   for (GhostRecord* record : mGhostRanking->watched)
      if ((record->flags & GhostRecord::KillGhost) && (record->flags & GhostRecord::NotYetGhosted))
         unsent.push_back(record);
   std::sort(unsent.begin(), unsent.end(),
             [](const GhostRecord* a, const GhostRecord* b) { return a->arrayIndex > b->arrayIndex; });
   for (GhostRecord* record : unsent)
      freeGhostRecord(record);
   unsent.clear();
}

void NetConnection::rankGhostRecords(CameraScopeQuery* query)
{
   GhostRanking& rank = *mGhostRanking;
   rank.deletions.clear();
   rank.nextDeletion = 0;
   rank.ranked.clear();

   // Watched records in flight wait; the others are deletions or rank again
   // as any record (a creation that arrived, a lost one to repeat).
   for (U32 i = 0; i < rank.watched.size();)
   {
      GhostRecord* record = rank.watched[i];
      if (record->flags & InFlight)
      {
         record->priority = 0.0f;
         i++;
      }
      else if (record->flags & GhostRecord::KillGhost)
      {
         record->priority = DeletionPriority;
         rank.deletions.push_back(record);
         i++;
      }
      else
      {
         rankOut(rank, record);
         rankIn(rank, record);
      }
   }
   std::sort(rank.deletions.begin(), rank.deletions.end(),
             [](const GhostRecord* a, const GhostRecord* b) { return a->index < b->index; });

   // Plain records filed since the last packet join the heap one by one,
   // or, when they outnumber those waiting (a round's updates), everything
   // is sorted into one run.
   std::vector<GhostRanking::PlainEntry>& incoming = rank.plainIncoming;
   std::vector<GhostRanking::PlainEntry>& heap = rank.plainHeap;
   const size_t waiting = rank.plainRun.size() - rank.plainRunNext + heap.size();
   if (incoming.size() > waiting + 16)
   {
      incoming.insert(incoming.end(), rank.plainRun.begin() + S32(rank.plainRunNext),
                      rank.plainRun.end());
      incoming.insert(incoming.end(), heap.begin(), heap.end());
      heap.clear();
      std::sort(incoming.begin(), incoming.end(), plainAbove);
      rank.plainRun.swap(incoming);
      rank.plainRunNext = 0;
   }
   else
   {
      if (rank.plainRunNext == rank.plainRun.size())
      {
         rank.plainRun.clear();
         rank.plainRunNext = 0;
      }
      for (const GhostRanking::PlainEntry& entry : incoming)
      {
         heap.push_back(entry);
         std::push_heap(heap.begin(), heap.end(), plainBelow);
      }
   }
   incoming.clear();

   for (GhostRecord* record : rank.own)
   {
      F32 priority = record->object->getUpdatePriority(query, record->updateMask,
                                                       S32(rank.skipCount(record)));
      // A priority that is no number could not be ranked.
      record->priority = priority == priority ? priority : 0.0f;
      rank.ranked.push_back({record->priority, record->index, record});
   }
   std::make_heap(rank.ranked.begin(), rank.ranked.end(), rankedBelow);
}

GhostRecord* NetConnection::takeBestGhostRecord()
{
   GhostRanking& rank = *mGhostRanking;
   std::vector<GhostRanking::PlainEntry>& run = rank.plainRun;
   std::vector<GhostRanking::PlainEntry>& heap = rank.plainHeap;
   auto live = [this](const GhostRanking::PlainEntry& entry) {
      const GhostRecord& record = mGhostRecords[entry.key & (MaxGhostCount - 1)];
      return record.rankKind == GhostRecord::Plain && record.rankStamp == entry.stamp;
   };
   // Stale plain entries go as they come up.
   while (rank.plainRunNext < run.size() && !live(run[rank.plainRunNext]))
      rank.plainRunNext++;
   // The common case: the run's records alone (a round of plain updates).
   if (heap.empty() && rank.ranked.empty() && rank.nextDeletion == rank.deletions.size())
   {
      if (rank.plainRunNext == run.size())
         return nullptr;
      const U64 key = run[rank.plainRunNext++].key;
      GhostRecord* record = &mGhostRecords[key & (MaxGhostCount - 1)];
      record->priority =
          NetObject::basePriority(S32(rank.packets - (key >> GhostRanking::IndexBits)));
      return record;
   }
   while (!heap.empty() && !live(heap.front()))
   {
      std::pop_heap(heap.begin(), heap.end(), plainBelow);
      heap.pop_back();
   }
   const bool fromRun = rank.plainRunNext < run.size() &&
                        (heap.empty() || plainAbove(run[rank.plainRunNext], heap.front()));
   const GhostRanking::PlainEntry* plain =
       fromRun ? &run[rank.plainRunNext] : heap.empty() ? nullptr : &heap.front();

   // The plain candidate against the best own record and the next deletion.
   F32 priority = 0.0f;
   U32 index = 0;
   if (plain)
   {
      priority = NetObject::basePriority(S32(rank.packets - (plain->key >> GhostRanking::IndexBits)));
      index = U32(plain->key & (MaxGhostCount - 1));
   }
   const bool own = !rank.ranked.empty() &&
                    (!plain || ranksBelow(priority, index, rank.ranked.front().priority,
                                          rank.ranked.front().index));
   if (own)
   {
      priority = rank.ranked.front().priority;
      index = rank.ranked.front().index;
   }
   if (rank.nextDeletion < rank.deletions.size())
   {
      GhostRecord* deletion = rank.deletions[rank.nextDeletion];
      if ((!plain && !own) || ranksBelow(priority, index, DeletionPriority, deletion->index))
      {
         rank.nextDeletion++;
         return deletion;
      }
   }
   if (own)
   {
      std::pop_heap(rank.ranked.begin(), rank.ranked.end(), rankedBelow);
      rank.ranked.pop_back();
      return &mGhostRecords[index];
   }
   if (!plain)
      return nullptr;
   if (fromRun)
      rank.plainRunNext++;
   else
   {
      std::pop_heap(heap.begin(), heap.end(), plainBelow);
      heap.pop_back();
   }
   mGhostRecords[index].priority = priority;
   return &mGhostRecords[index];
}

void NetConnection::rankWrittenGhost(GhostRecord* record)
{
   GhostRanking& rank = *mGhostRanking;
   // Updated: its skip count starts again.
   record->skipsFrom = rank.packets;
   if (record->flags & InFlight)
      refileGhostRecord(record);
   else if (record->rankKind == GhostRecord::Plain)
      pushPlain(rank, record);
}

void NetConnection::finishGhostRanking()
{
   GhostRanking& rank = *mGhostRanking;
   rank.ranked.clear();
   rank.deletions.clear();

   // Stale entries go once they outnumber the zone.
   std::vector<GhostRanking::PlainEntry>& heap = rank.plainHeap;
   if (heap.size() > 2 * size_t(mGhostZeroUpdateIndex) + 64)
   {
      std::erase_if(heap, [this](const GhostRanking::PlainEntry& entry) {
         const GhostRecord& record = mGhostRecords[entry.key & (MaxGhostCount - 1)];
         return record.rankKind != GhostRecord::Plain || record.rankStamp != entry.stamp;
      });
      std::make_heap(heap.begin(), heap.end(), plainBelow);
   }
}
