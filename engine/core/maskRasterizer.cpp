// One-bit mask rasteriser.
//
// Edges are walked one row at a time with an integer x that advances by the
// truncated quotient dx / dy plus one extra pixel whenever the remainder
// accumulates to dy; after n rows that is exactly x0 + trunc(n * dx / dy),
// which is what edgeX computes, so rows above the mask can be skipped without
// walking them.  Products of coordinate differences are formed in 128 bits:
// any S32 vertices are accepted.

#include "core/maskRasterizer.h"

#include "platform/platform.h"

#include <utility>

namespace {

typedef __int128 S128;

bool validDim(S32 dim) { return dim > 0 && dim % 32 == 0; }

/// Sets pixels x0..x1 (inclusive, both inside the row) of one mask row.
void setSpan(U32* row, S32 x0, S32 x1)
{
   const S32 w0 = x0 >> 5, w1 = x1 >> 5;
   const U32 high = 0xFFFFFFFFu << (x0 & 31);       // bits x0 mod 32 .. 31
   const U32 low = 0xFFFFFFFFu >> (31 - (x1 & 31));  // bits 0 .. x1 mod 32
   if (w0 == w1)
   {
      row[w0] |= high & low;
      return;
   }
   row[w0] |= high;
   for (S32 w = w0 + 1; w < w1; ++w)
      row[w] = 0xFFFFFFFFu;
   row[w1] |= low;
}

/// x of the edge from a to b on row y (a.y <= y <= b.y); a flat edge stays at a.x.
S64 edgeX(const Point2I& a, const Point2I& b, S64 y)
{
   const S64 dy = S64(b.y) - a.y;
   if (dy == 0)
      return a.x;
   const S128 num = S128(y - a.y) * (S64(b.x) - a.x);
   return a.x + S64(num / dy);
}

bool isDrawnWinding(const Point2I& p0, const Point2I& p1, const Point2I& p2)
{
   const S128 cross = S128(S64(p0.x) - p1.x) * (S64(p2.y) - p1.y) -
                      S128(S64(p0.y) - p1.y) * (S64(p2.x) - p1.x);
   return cross <= 0;
}

/// Reads the (first index, count) pair that begins record r.
void readRecord(const S16* records, U32 r, U32 stride, S32* first, S32* count)
{
   S16 pair[2];
   memCopy(pair, reinterpret_cast<const U8*>(records) + std::size_t(r) * stride, sizeof(pair));
   *first = pair[0];
   *count = pair[1];
}

} // namespace

namespace MaskRasterizer {

void renderTriangle(const Point2I* a, const Point2I* b, const Point2I* c, S32 dim, U32* mask)
{
   if (!validDim(dim) || !isDrawnWinding(*a, *b, *c))
      return;

   const Point2I* top = a;
   const Point2I* mid = b;
   const Point2I* bot = c;
   if (mid->y < top->y)
      std::swap(top, mid);
   if (bot->y < mid->y)
      std::swap(mid, bot);
   if (mid->y < top->y)
      std::swap(top, mid);

   const S64 firstRow = top->y > 0 ? top->y : 0;
   const S64 lastRow = bot->y < dim - 1 ? bot->y : dim - 1;
   const S32 wordsPerRow = dim / 32;
   for (S64 y = firstRow; y <= lastRow; ++y)
   {
      // The long edge runs top to bottom; the short side switches from the
      // top-middle edge to the middle-bottom edge once the middle row is passed.
      const S64 xa = edgeX(*top, *bot, y);
      const S64 xb = y < mid->y ? edgeX(*top, *mid, y) : edgeX(*mid, *bot, y);
      S64 x0 = xa < xb ? xa : xb;
      S64 x1 = xa < xb ? xb : xa;
      if (x1 < 0 || x0 > dim - 1)
         continue;
      if (x0 < 0)
         x0 = 0;
      if (x1 > dim - 1)
         x1 = dim - 1;
      setSpan(mask + y * wordsPerRow, S32(x0), S32(x1));
   }
}

void renderTriangles(const S16* records, U32 recordCount, U32 recordStride, const U16* indices,
                     const Point2I* verts, S32 dim, U32* mask)
{
   for (U32 r = 0; r < recordCount; ++r)
   {
      S32 first, count;
      readRecord(records, r, recordStride, &first, &count);
      if (first < 0)
         continue;
      const U16* run = indices + first;
      for (S32 k = 0; k + 2 < count; k += 3)
         renderTriangle(&verts[run[k]], &verts[run[k + 1]], &verts[run[k + 2]], dim, mask);
   }
}

void renderStrips(const S16* records, U32 recordCount, U32 recordStride, const U16* indices,
                  const Point2I* verts, S32 dim, U32* mask)
{
   for (U32 r = 0; r < recordCount; ++r)
   {
      S32 first, count;
      readRecord(records, r, recordStride, &first, &count);
      if (first < 0)
         continue;
      const U16* run = indices + first;
      for (S32 k = 2; k < count; ++k)
      {
         // The vertex that is replaced alternates, so the order of the two
         // kept ones flips every other triangle to keep one winding.
         const U16 i0 = (k & 1) ? run[k - 2] : run[k - 1];
         const U16 i1 = (k & 1) ? run[k - 1] : run[k - 2];
         const U16 i2 = run[k];
         if (i0 == i1 || i2 == i0 || i2 == i1)
            continue;
         renderTriangle(&verts[i0], &verts[i1], &verts[i2], dim, mask);
      }
   }
}

void expandToBytes(const U32* mask, U8* out, S32 dim)
{
   if (!validDim(dim))
      return;
   const S32 words = dim * (dim / 32);
   for (S32 w = 0; w < words; ++w)
      for (S32 bit = 0; bit < 32; ++bit)
         *out++ = (mask[w] >> bit) & 1 ? 0xFF : 0x00;
}

void filterToAlpha(const U8* mask, U8* out, S32 dim)
{
   if (!validDim(dim))
      return;
   const S64 pixels = S64(dim) * dim;
   auto bit = [mask, pixels](S64 i) -> U32 {
      return (i < 0 || i >= pixels) ? 0 : (mask[i >> 3] >> (i & 7)) & 1;
   };
   static const U32 weights[3][3] = {{1, 2, 1}, {2, 3, 2}, {1, 2, 1}};

   memFill(out, 0, std::size_t(dim));
   memFill(out + std::size_t(dim) * (dim - 1), 0, std::size_t(dim));
   for (S32 y = 1; y < dim - 1; ++y)
      for (S32 x = 0; x < dim; ++x)
      {
         const S64 centre = S64(y) * dim + x;
         U32 sum = 0;
         for (S32 dy = -1; dy <= 1; ++dy)
            for (S32 dx = -1; dx <= 1; ++dx)
               sum += weights[dy + 1][dx + 1] * bit(centre + S64(dy) * dim + dx);
         out[centre] = U8(sum * 17);
      }
}

} // namespace MaskRasterizer
