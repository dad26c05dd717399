#pragma once
// Vector: the engine's growable array of plain elements.
//
// Storage is managed by one shared routine, resizeVectorStorage, which grows
// and shrinks in steps of 16 elements (never by doubling) so the slack of any
// vector stays below 16 elements, and frees the storage when the size drops
// to zero.  Elements are moved by byte copies and never constructed or
// destroyed by the vector, so only trivially copyable types may be stored.

#include "platform/platform.h"

#include <type_traits>

/// Resizes a vector's storage to hold newCount elements (capacity rounded up
/// to a multiple of 16) and sets the count; newCount 0 frees the storage.
/// Always returns true.
bool resizeVectorStorage(U32* capacity, U32* count, void** array, U32 newCount, U32 elementSize);

template <class T>
class Vector
{
   static_assert(std::is_trivially_copyable_v<T>, "Vector holds plain elements only");

   U32 mElementCount = 0;
   U32 mArraySize = 0;
   T* mArray = nullptr;

   void resize(U32 count)
   {
      resizeVectorStorage(&mArraySize, &mElementCount, reinterpret_cast<void**>(&mArray), count,
                          sizeof(T));
   }

public:
   typedef T value_type;
   typedef T* iterator;
   typedef const T* const_iterator;

   Vector() = default;
   explicit Vector(U32 initialReserve) { reserve(initialReserve); }
   Vector(const Vector& other) { *this = other; }
   Vector(Vector&& other) noexcept
       : mElementCount(other.mElementCount), mArraySize(other.mArraySize), mArray(other.mArray)
   {
      other.mElementCount = other.mArraySize = 0;
      other.mArray = nullptr;
   }
   ~Vector() { memFree(mArray); }

   Vector& operator=(const Vector& other)
   {
      if (this != &other)
      {
         setSize(other.mElementCount);
         if (mElementCount)
            memCopy(mArray, other.mArray, mElementCount * sizeof(T));
      }
      return *this;
   }
   Vector& operator=(Vector&& other) noexcept
   {
      if (this != &other)
      {
         memFree(mArray);
         mElementCount = other.mElementCount;
         mArraySize = other.mArraySize;
         mArray = other.mArray;
         other.mElementCount = other.mArraySize = 0;
         other.mArray = nullptr;
      }
      return *this;
   }

   U32 size() const { return mElementCount; }
   bool empty() const { return mElementCount == 0; }
   U32 capacity() const { return mArraySize; }
   T* address() { return mArray; }
   const T* address() const { return mArray; }

   iterator begin() { return mArray; }
   iterator end() { return mArray + mElementCount; }
   const_iterator begin() const { return mArray; }
   const_iterator end() const { return mArray + mElementCount; }

   T& operator[](U32 index) { return mArray[index]; }
   const T& operator[](U32 index) const { return mArray[index]; }
   T& first() { return mArray[0]; }
   const T& first() const { return mArray[0]; }
   T& last() { return mArray[mElementCount - 1]; }
   const T& last() const { return mArray[mElementCount - 1]; }
   T& front() { return first(); }
   T& back() { return last(); }

   /// Adds one element at the end and leaves it unset.
   void increment()
   {
      if (mElementCount + 1 > mArraySize)
         resize(mElementCount + 1);
      else
         ++mElementCount;
   }
   /// Adds n elements at the end and leaves them unset.
   void increment(U32 n)
   {
      if (mElementCount + n > mArraySize)
         resize(mElementCount + n);
      else
         mElementCount += n;
   }
   void decrement(U32 n = 1) { mElementCount = n >= mElementCount ? 0 : mElementCount - n; }

   void push_back(const T& value)
   {
      T copy = value;  // the value may live inside this vector's storage
      increment();
      mArray[mElementCount - 1] = copy;
   }
   void push_front(const T& value) { insert(0, value); }
   void pop_back() { decrement(); }
   void pop_front() { erase(U32(0)); }

   /// Opens a slot at index (moving the later elements up) and leaves it unset.
   void insert(U32 index)
   {
      increment();
      memMove(&mArray[index + 1], &mArray[index], (mElementCount - index - 1) * sizeof(T));
   }
   void insert(U32 index, const T& value)
   {
      T copy = value;
      insert(index);
      mArray[index] = copy;
   }

   /// Removes the element at index, moving the later ones down.
   void erase(U32 index)
   {
      memMove(&mArray[index], &mArray[index + 1], (mElementCount - index - 1) * sizeof(T));
      mElementCount = mElementCount < 2 ? 0 : mElementCount - 1;
   }
   void erase(iterator it) { erase(U32(it - mArray)); }
   /// Removes the element at index by moving the last element into its slot.
   void erase_fast(U32 index)
   {
      if (index + 1 < mElementCount)
         mArray[index] = mArray[mElementCount - 1];
      decrement();
   }
   /// Removes the first element equal to value; nothing when absent.
   void remove(const T& value)
   {
      for (U32 i = 0; i < mElementCount; ++i)
         if (mArray[i] == value)
         {
            erase(i);
            return;
         }
   }
   /// Index of the first element equal to value, or -1.
   S32 indexOf(const T& value) const
   {
      for (U32 i = 0; i < mElementCount; ++i)
         if (mArray[i] == value)
            return S32(i);
      return -1;
   }
   bool contains(const T& value) const { return indexOf(value) >= 0; }

   void clear() { mElementCount = 0; }
   /// Shrinks the storage to the next multiple of 16 above the count; frees it at 0.
   void compact() { resize(mElementCount); }
   /// Grows the storage to hold n elements without changing the count.
   void reserve(U32 n)
   {
      if (mArraySize < n)
      {
         U32 count = mElementCount;
         resize(n);
         mElementCount = count;
      }
   }
   void setSize(U32 n)
   {
      if (mArraySize < n)
         resize(n);
      else
         mElementCount = n;
   }
};

/// A small pool of reusable integer ids on a Vector.
class IdPool
{
public:
   U32 mReserved0 = 0;
   U32 mReserved1 = 0;
   Vector<U32> mFreeIds;
   U32 mNextId = 0;

   /// Hands out a free id, or the next never-used one.
   U32 alloc()
   {
      if (!mFreeIds.empty())
      {
         U32 id = mFreeIds.last();
         mFreeIds.pop_back();
         return id;
      }
      return mNextId++;
   }
   void free(U32 id) { mFreeIds.push_back(id); }
   /// While the last free id is next id - 1, drops it and lowers next id.
   void reclaim()
   {
      while (!mFreeIds.empty() && mFreeIds.last() == mNextId - 1)
      {
         mNextId--;
         mFreeIds.pop_back();
      }
   }
};
