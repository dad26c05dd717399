#include "core/maskRasterizer.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

constexpr S32 kDim = 32;

/// A 32 x 32 mask with guard words on both sides, to catch writes outside it.
struct Mask
{
   static constexpr U32 kGuard = 4;
   std::vector<U32> words = std::vector<U32>(kDim * kDim / 32 + 2 * kGuard, 0);
   U32* bits() { return words.data() + kGuard; }
   bool get(S32 x, S32 y) { return (bits()[y * (kDim / 32) + x / 32] >> (x % 32)) & 1; }
   void set(S32 x, S32 y) { bits()[y * (kDim / 32) + x / 32] |= 1u << (x % 32); }
   bool guardsClear() const
   {
      for (U32 i = 0; i < kGuard; ++i)
         if (words[i] || words[words.size() - 1 - i])
            return false;
      return true;
   }
   std::set<std::pair<S32, S32>> setPixels()
   {
      std::set<std::pair<S32, S32>> out;
      for (S32 y = 0; y < kDim; ++y)
         for (S32 x = 0; x < kDim; ++x)
            if (get(x, y))
               out.insert({x, y});
      return out;
   }
};

TEST(MaskRasterizer, TriangleAndWinding)
{
   const Point2I a(4, 0), b(0, 4), c(0, 0);
   Mask m;
   MaskRasterizer::renderTriangle(&a, &b, &c, kDim, m.bits());
   std::set<std::pair<S32, S32>> want;
   for (S32 y = 0; y <= 4; ++y)
      for (S32 x = 0; x <= 4 - y; ++x)
         want.insert({x, y});
   EXPECT_EQ(m.setPixels(), want);

   Mask culled;
   MaskRasterizer::renderTriangle(&c, &b, &a, kDim, culled.bits());
   EXPECT_TRUE(culled.setPixels().empty());

   // A span crossing a word boundary.
   const Point2I wide[3] = {{2, 3}, {60, 3}, {2, 5}};
   Mask w;
   MaskRasterizer::renderTriangle(&wide[0], &wide[1], &wide[2], kDim, w.bits());
   EXPECT_TRUE(w.get(2, 3) && w.get(31, 3));
   EXPECT_FALSE(w.get(1, 3));
}

TEST(MaskRasterizer, ListsAndStrips)
{
   const Point2I verts[4] = {{0, 0}, {0, 8}, {8, 0}, {8, 8}};
   struct Record
   {
      S16 first, count;
      U32 extra;  // records carry more than the run; the stride skips it
   };

   // The first triangle of the list is culled; the second is still drawn.
   const U16 listIdx[6] = {0, 1, 2, 1, 0, 2};
   const Record list[1] = {{0, 6, 0}};
   Mask l;
   MaskRasterizer::renderTriangles(&list[0].first, 1, sizeof(Record), listIdx, verts, kDim,
                                   l.bits());
   EXPECT_TRUE(l.get(0, 0) && l.get(0, 8) && l.get(8, 0));
   EXPECT_FALSE(l.get(8, 8));

   // Four strip indices: two triangles of one winding filling the square.
   const U16 stripIdx[7] = {0, 1, 2, 3, 0, 1, 0};
   const Record strips[2] = {{0, 4, 0}, {4, 3, 0}};
   Mask s;
   MaskRasterizer::renderStrips(&strips[0].first, 1, sizeof(Record), stripIdx, verts, kDim,
                                s.bits());
   std::set<std::pair<S32, S32>> square;
   for (S32 y = 0; y <= 8; ++y)
      for (S32 x = 0; x <= 8; ++x)
         square.insert({x, y});
   EXPECT_EQ(s.setPixels(), square);

   // A strip whose third index repeats the first draws nothing.
   Mask r;
   MaskRasterizer::renderStrips(&strips[1].first, 1, sizeof(Record), stripIdx, verts, kDim,
                                r.bits());
   EXPECT_TRUE(r.setPixels().empty());
}

TEST(MaskRasterizer, VerticesOutsideAreClipped)
{
   const Point2I big[3] = {{-1000, -1000}, {-1000, 5000}, {5000, -1000}};
   Mask m;
   MaskRasterizer::renderTriangle(&big[0], &big[2], &big[1], kDim, m.bits());
   EXPECT_EQ(m.setPixels().size(), size_t(kDim * kDim));
   EXPECT_TRUE(m.guardsClear());

   const Point2I extreme[3] = {{S32_MIN, S32_MIN}, {S32_MAX, S32_MIN}, {S32_MIN, S32_MAX}};
   Mask e;
   MaskRasterizer::renderTriangle(&extreme[0], &extreme[1], &extreme[2], kDim, e.bits());
   MaskRasterizer::renderTriangle(&extreme[0], &extreme[2], &extreme[1], kDim, e.bits());
   EXPECT_TRUE(e.guardsClear());

   // Entirely outside, on every side.
   const Point2I right[3] = {{40, 0}, {40, 10}, {50, 0}};
   Mask o;
   MaskRasterizer::renderTriangle(&right[0], &right[2], &right[1], kDim, o.bits());
   MaskRasterizer::renderTriangle(&right[0], &right[1], &right[2], kDim, o.bits());
   EXPECT_TRUE(o.setPixels().empty());
   EXPECT_TRUE(o.guardsClear());

   // A size that is not a multiple of 32 draws nothing.
   MaskRasterizer::renderTriangle(&big[0], &big[2], &big[1], 20, o.bits());
   EXPECT_TRUE(o.setPixels().empty());
}

TEST(MaskRasterizer, ExpandAndFilter)
{
   std::vector<U32> word(kDim * kDim / 32, 0);
   word[0] = 0x5;
   std::vector<U8> bytes(kDim * kDim);
   MaskRasterizer::expandToBytes(word.data(), bytes.data(), kDim);
   EXPECT_EQ(bytes[0], 255);
   EXPECT_EQ(bytes[1], 0);
   EXPECT_EQ(bytes[2], 255);
   for (S32 i = 3; i < 32; ++i)
      EXPECT_EQ(bytes[i], 0);

   Mask m;
   m.set(5, 5);  // one pixel
   for (S32 y = 9; y <= 11; ++y)
      for (S32 x = 9; x <= 11; ++x)
         m.set(x, y);  // a full neighbourhood around (10, 10)
   m.set(31, 20);  // wraps to the next row's first pixel
   m.set(0, 0);    // neighbours before the first pixel...
   m.set(31, 31);  // ...and past the last read as clear
   std::vector<U8> alpha(kDim * kDim, 0xAA);
   MaskRasterizer::filterToAlpha(reinterpret_cast<const U8*>(m.bits()), alpha.data(), kDim);
   auto at = [&](S32 x, S32 y) { return alpha[y * kDim + x]; };
   EXPECT_EQ(at(5, 5), 51);
   EXPECT_EQ(at(4, 5), 34);
   EXPECT_EQ(at(5, 6), 34);
   EXPECT_EQ(at(4, 4), 17);
   EXPECT_EQ(at(6, 6), 17);
   EXPECT_EQ(at(7, 5), 0);
   EXPECT_EQ(at(10, 10), 255);
   EXPECT_EQ(at(0, 21), 34);
   for (S32 x = 0; x < kDim; ++x)
   {
      EXPECT_EQ(at(x, 0), 0);
      EXPECT_EQ(at(x, kDim - 1), 0);
   }
   EXPECT_EQ(at(31, 30), 34);  // the pixel below; the one past the last reads clear
}

} // namespace
