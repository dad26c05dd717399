#pragma once
// MaskRasterizer: flat 2-D triangles in integer pixel coordinates drawn into
// a square one-bit mask, and masks turned into 8-bit alpha.
//
// The mask is dim x dim pixels with dim a positive multiple of 32 (other
// sizes draw nothing).  Row y is dim / 32 consecutive U32 words; pixel x of
// row y is bit (x mod 32) of word y * dim / 32 + x / 32, bit 0 the least
// significant.  Seen as bytes on this little-endian platform that is bit
// (x mod 8) of byte (y * dim + x) / 8.  The caller clears the mask; drawing
// only sets bits.
//
// Winding: a triangle (p0, p1, p2), in the order the renderer forms it, is
// drawn only when (p0 - p1) x (p2 - p1) <= 0, so a closed mesh projected to
// the plane gives its silhouette.  Parts of triangles outside the mask are
// clipped away.

#include "math/mPoint.h"

namespace MaskRasterizer {

void renderTriangle(const Point2I* a, const Point2I* b, const Point2I* c, S32 dim, U32* mask);

/// records: recordCount records spaced recordStride bytes apart, each
/// beginning with two S16 values (first index, index count) that select a run
/// of indices.  Each run is a triangle list, three indices per triangle.
void renderTriangles(const S16* records, U32 recordCount, U32 recordStride, const U16* indices,
                     const Point2I* verts, S32 dim, U32* mask);
/// As renderTriangles, each run being a strip: i0 i1 i2 i3 i4 ... gives
/// (i1, i0, i2), (i1, i2, i3), (i3, i2, i4), (i3, i4, i5), ... so that every
/// triangle has the same winding.  Triangles with a repeated index are
/// skipped.
void renderStrips(const S16* records, U32 recordCount, U32 recordStride, const U16* indices,
                  const Point2I* verts, S32 dim, U32* mask);

/// dim x dim bytes: 0xFF for a set pixel, 0 otherwise.
void expandToBytes(const U32* mask, U8* out, S32 dim);
/// dim x dim bytes of alpha from the mask (given as its bytes): the first and
/// last rows are 0, every other pixel 17 times the 3 x 3 weighted count of set
/// pixels (kernel 1 2 1 / 2 3 2 / 1 2 1, so a full neighbourhood is 255).
/// The mask is read as one run of pixels, so a row's first pixel has the
/// previous row's last pixel as its left neighbour and a row's last pixel the
/// next row's first as its right; pixels before the first or past the last
/// count as clear.
void filterToAlpha(const U8* mask, U8* out, S32 dim);

} // namespace MaskRasterizer
