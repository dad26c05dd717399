#pragma once
// A set kept by a pair of addresses (two interned names, a namespace and a
// name), for the lookups that would otherwise walk a list: open addressing
// with linear probing, at most half full, never shrunk.  It is keyed by
// addresses and never walked, so no order comes from it.

#include "platform/types.h"

#include <cstdint>
#include <vector>

struct AddressPair
{
   const void* first;
   const void* second;
};

/// Slot is a pointer or a small value whose default value is the empty
/// slot; KeyOf()(slot) gives its two addresses as an AddressPair.
template <typename Slot, typename KeyOf>
class AddressPairTable
{
public:
   explicit AddressPairTable(U32 expected = 0)
   {
      if (expected)
         rehash(sizeFor(expected));
   }

   /// The slot holding the pair, or the empty slot.
   Slot find(const void* first, const void* second) const
   {
      if (mSlots.empty())
         return Slot{};
      const U32 mask = U32(mSlots.size()) - 1;
      for (U32 at = slotOf(first, second) & mask; !(mSlots[at] == Slot{}); at = (at + 1) & mask)
      {
         const AddressPair key = KeyOf()(mSlots[at]);
         if (key.first == first && key.second == second)
            return mSlots[at];
      }
      return Slot{};
   }

   /// Adds a slot whose pair is not in the table yet.
   void add(const Slot& slot)
   {
      if ((mCount + 1) * 2 > mSlots.size())
         rehash(mSlots.empty() ? MinimumSize : U32(mSlots.size()) * 2);
      place(slot);
      mCount++;
   }

   /// Adds the slot unless its pair is in the table: false when it was.
   bool insert(const Slot& slot)
   {
      if ((mCount + 1) * 2 > mSlots.size())
         rehash(mSlots.empty() ? MinimumSize : U32(mSlots.size()) * 2);
      const AddressPair key = KeyOf()(slot);
      const U32 mask = U32(mSlots.size()) - 1;
      U32 at = slotOf(key.first, key.second) & mask;
      for (; !(mSlots[at] == Slot{}); at = (at + 1) & mask)
      {
         const AddressPair held = KeyOf()(mSlots[at]);
         if (held.first == key.first && held.second == key.second)
            return false;
      }
      mSlots[at] = slot;
      mCount++;
      return true;
   }

private:
   static constexpr U32 MinimumSize = 64;

   std::vector<Slot> mSlots;
   U32 mCount = 0;

   static U32 sizeFor(U32 expected)
   {
      U32 size = MinimumSize;
      while (size < expected * 2)
         size *= 2;
      return size;
   }

   static U32 slotOf(const void* first, const void* second)
   {
      const U64 key = U64(reinterpret_cast<std::uintptr_t>(first)) * 31 +
                      U64(reinterpret_cast<std::uintptr_t>(second));
      return U32((key * 0x9E3779B97F4A7C15ull) >> 32);
   }

   void place(const Slot& slot)
   {
      const U32 mask = U32(mSlots.size()) - 1;
      const AddressPair key = KeyOf()(slot);
      U32 at = slotOf(key.first, key.second) & mask;
      while (!(mSlots[at] == Slot{}))
         at = (at + 1) & mask;
      mSlots[at] = slot;
   }

   void rehash(U32 size)
   {
      std::vector<Slot> old(size, Slot{});
      old.swap(mSlots);
      for (const Slot& slot : old)
         if (!(slot == Slot{}))
            place(slot);
   }
};
