#pragma once
// EventRing: the storage of a connection's event queues.  Entries lie in
// one block, in a ring of a power of two of them: taking from the front and
// adding at either end move an index, and the i-th entry from the front is
// one masked load.  The block is made on the first add and doubled when
// full (the entries keep their order); nothing is given back before the
// ring goes.  Entries are plain values: references they stand for are the
// owner's to keep.

#include "platform/types.h"

#include <cstring>
#include <new>
#include <type_traits>

template <class T>
class EventRing
{
   static_assert(std::is_trivially_copyable_v<T>);

public:
   EventRing() = default;
   ~EventRing() { ::operator delete(mData); }
   EventRing(const EventRing&) = delete;
   EventRing& operator=(const EventRing&) = delete;

   U32 size() const { return mCount; }
   bool empty() const { return mCount == 0; }
   /// The entry i places from the front (i < size()).
   T& operator[](U32 i) { return mData[(mFront + i) & mMask]; }
   const T& operator[](U32 i) const { return mData[(mFront + i) & mMask]; }
   T& front() { return mData[mFront & mMask]; }
   T& back() { return mData[(mFront + mCount - 1) & mMask]; }

   void pushBack(const T& entry)
   {
      if (mCount == capacity()) [[unlikely]]
         grow();
      mData[(mFront + mCount) & mMask] = entry;
      mCount++;
   }
   void pushFront(const T& entry)
   {
      if (mCount == capacity()) [[unlikely]]
         grow();
      mFront--;
      mData[mFront & mMask] = entry;
      mCount++;
   }
   /// Takes the front entry (the ring is not empty).
   T popFront()
   {
      const T entry = mData[mFront & mMask];
      mFront++;
      mCount--;
      return entry;
   }

private:
   /// 0 before the first add: the mask starts as all ones.
   U32 capacity() const { return mMask + 1; }
   void grow()
   {
      const U32 size = mData ? 2 * (mMask + 1) : 16;
      T* data = static_cast<T*>(::operator new(sizeof(T) * size));
      for (U32 i = 0; i < mCount; ++i)
         std::memcpy(static_cast<void*>(data + i), &(*this)[i], sizeof(T));
      ::operator delete(mData);
      mData = data;
      mMask = size - 1;
      mFront = 0;
   }

   T* mData = nullptr;
   U32 mMask = ~0u;
   U32 mFront = 0;  ///< runs on past the size and wraps; masked on every use
   U32 mCount = 0;
};
