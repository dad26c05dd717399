/*
 * Checks how Vector grows, shrinks and removes elements, and how IdPool takes back free ids.
 */
#include "platform/tVector.h"

#include <gtest/gtest.h>

namespace {

TEST(Vector, GrowsInStepsOfSixteen)
{
   Vector<U32> v;
   for (U32 i = 0; i < 16; ++i)
      v.push_back(i);
   EXPECT_EQ(v.capacity(), 16u);
   v.push_back(16);
   EXPECT_EQ(v.capacity(), 32u);

   Vector<U32> r;
   r.reserve(100);
   // Capacity is rounded up to a multiple of 16: 100 becomes 7 * 16 = 112.
   EXPECT_EQ(r.capacity(), 112u);
   EXPECT_EQ(r.size(), 0u);
}

TEST(Vector, CompactAndErase)
{
   Vector<U32> v;
   v.reserve(64);
   for (U32 i = 0; i < 17; ++i)
      v.push_back(i);
   EXPECT_EQ(v.capacity(), 64u);
   v.compact();
   EXPECT_EQ(v.capacity(), 32u);
   // The cast marks the 0 as an index; a plain 0 could also convert to a pointer.
   v.erase(U32(0));
   EXPECT_EQ(v.size(), 16u);
   EXPECT_EQ(v[0], 1u);
   v.remove(5);
   EXPECT_EQ(v.indexOf(5), -1);
   v.remove(999);  // absent: nothing happens
   EXPECT_EQ(v.size(), 15u);

   Vector<U32> one;
   one.push_back(7);
   one.erase(U32(0));
   EXPECT_EQ(one.size(), 0u);
   EXPECT_EQ(one.capacity(), 16u);
   one.compact();
   EXPECT_EQ(one.capacity(), 0u);
   EXPECT_EQ(one.address(), nullptr);
}

TEST(IdPool, Reclaim)
{
   IdPool pool;
   pool.mNextId = 10;
   pool.mFreeIds.push_back(4);
   pool.mFreeIds.push_back(8);
   pool.mFreeIds.push_back(9);
   // 9 and 8 lie directly below the next id, 10, so it drops to 8. 4 stays in the list because 5
   // to 7 are still in use.
   pool.reclaim();
   EXPECT_EQ(pool.mNextId, 8u);
   ASSERT_EQ(pool.mFreeIds.size(), 1u);
   EXPECT_EQ(pool.mFreeIds[0], 4u);
}

} // namespace
