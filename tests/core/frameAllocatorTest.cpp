#include "core/frameAllocator.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace {

struct FrameAllocatorFixture : ::testing::Test
{
   void SetUp() override { FrameAllocator::init(); }
   void TearDown() override { FrameAllocator::destroy(); }
};

TEST(FrameAllocatorLifecycle, NoArenaGivesNull)
{
   EXPECT_EQ(FrameAllocator::alloc(8), nullptr);
   FrameAllocator::init();
   EXPECT_EQ(FrameAllocator::getHighWaterMark(), 131072u);
   FrameAllocator::alloc(16);
   FrameAllocator::init();  // a second init changes nothing
   EXPECT_EQ(FrameAllocator::getWaterMark(), 16u);
   FrameAllocator::destroy();
   EXPECT_EQ(FrameAllocator::getHighWaterMark(), 0u);
   EXPECT_EQ(FrameAllocator::getWaterMark(), 0u);
   EXPECT_EQ(FrameAllocator::alloc(8), nullptr);
}

TEST_F(FrameAllocatorFixture, ArenaThenHeapFallback)
{
   U8* start = static_cast<U8*>(FrameAllocator::alloc(1));
   EXPECT_EQ(FrameAllocator::getWaterMark(), 8u);
   EXPECT_EQ(static_cast<U8*>(FrameAllocator::alloc(3)), start + 8);
   EXPECT_EQ(FrameAllocator::getWaterMark(), 16u);

   FrameAllocator::setWaterMark(0);
   EXPECT_EQ(FrameAllocator::alloc(131072), start);  // fills the arena exactly
   EXPECT_EQ(FrameAllocator::getWaterMark(), 131072u);
   U8* heap = static_cast<U8*>(FrameAllocator::alloc(1));
   EXPECT_TRUE(heap < start || heap >= start + 131072);
   EXPECT_EQ(FrameAllocator::getWaterMark(), 131072u);
   EXPECT_EQ(FrameAllocator::getSysAllocCount(), 1u);
   EXPECT_GE(FrameAllocator::getMaxAllocation(), 131072u);

   FrameAllocator::setWaterMark(0);
   EXPECT_EQ(FrameAllocator::getSysAllocCount(), 0u);
   // The peak survives setting the watermark back.
   EXPECT_EQ(FrameAllocator::getMaxAllocation(), 131072u);
}

TEST_F(FrameAllocatorFixture, SetWaterMarkFreesOnlyBlocksAtOrAbove)
{
   FrameAllocator::alloc(64);
   FrameAllocator::alloc(200000);  // recorded at 64
   FrameAllocator::alloc(64);
   FrameAllocator::alloc(200000);  // recorded at 128
   EXPECT_EQ(FrameAllocator::getSysAllocCount(), 2u);
   FrameAllocator::setWaterMark(100);
   EXPECT_EQ(FrameAllocator::getSysAllocCount(), 1u);
   EXPECT_EQ(FrameAllocator::getWaterMark(), 100u);
   FrameAllocator::setWaterMark(64);
   EXPECT_EQ(FrameAllocator::getSysAllocCount(), 0u);
}

TEST_F(FrameAllocatorFixture, MarkerRestoresAndKeepsOuterHeapBlocks)
{
   FrameAllocator::alloc(24);
   {
      FrameAllocatorMarker outer;
      outer.alloc(131072 - 24);  // the arena is now full
      U8* outerBlock = static_cast<U8*>(outer.alloc(100));
      memFill(outerBlock, 0x5A, 100);
      {
         // Opened at the same watermark as the outer block was taken at.
         FrameAllocatorMarker inner;
         inner.alloc(50);
         EXPECT_EQ(FrameAllocator::getSysAllocCount(), 2u);
      }
      // The inner scope freed its own block only; the outer one is intact
      // (AddressSanitizer would report a use after free here otherwise).
      EXPECT_EQ(FrameAllocator::getSysAllocCount(), 1u);
      EXPECT_EQ(outerBlock[99], 0x5A);
   }
   EXPECT_EQ(FrameAllocator::getSysAllocCount(), 0u);
   EXPECT_EQ(FrameAllocator::getWaterMark(), 24u);
}

} // namespace
