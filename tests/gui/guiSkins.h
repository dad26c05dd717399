#pragma once
// Skins and shapes for the GUI tests: bitmap-array skins cached under a
// path, as mkskin makes them, and the rectangles a drawn primitive covers
// and samples.

#include "render/drawCapture.h"

#include "core/resourceManager.h"
#include "dgl/gBitmap.h"
#include "math/mRect.h"

#include <algorithm>
#include <vector>

/// An RGBA bitmap of the size, cached as the path (with its extension).
inline GBitmap* cacheBitmap(const char* path, U32 width, U32 height)
{
   GBitmap* bitmap = new GBitmap(width, height, false, GBitmap::RGBA);
   bitmap->setPath(path);
   ResourceMgr::getShared()->add(bitmap);
   bitmap->release();
   return bitmap;
}

struct SkinCell
{
   U32 width, height;
};

/// A bitmap array of the given rows of cells, laid out as the profiles cut
/// it: separator colour at (0, 0), one separator row above each row, cells
/// one separator column apart from x 0.  Cell i is filled with the grey
/// level i + 1.  The cells' rectangles, in order, go to rects when given.
inline void cacheSkin(const char* path, const std::vector<std::vector<SkinCell>>& rows,
                      std::vector<RectF>* rects = nullptr)
{
   U32 width = 1, height = 1;
   for (const auto& row : rows)
   {
      U32 rowWidth = 0, rowHeight = 0;
      for (const SkinCell& cell : row)
      {
         rowWidth += cell.width + 1;
         rowHeight = std::max(rowHeight, cell.height);
      }
      width = std::max(width, rowWidth);
      height += rowHeight + 1;
   }
   GBitmap* bitmap = cacheBitmap(path, width, height);
   const ColorI separator(255, 0, 255, 255);
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
         bitmap->setPixelColor(x, y, separator);
   U32 y = 1, index = 0;
   for (const auto& row : rows)
   {
      U32 x = 0, rowHeight = 0;
      for (const SkinCell& cell : row)
      {
         const U8 grey = U8(++index);
         for (U32 cy = 0; cy < cell.height; ++cy)
            for (U32 cx = 0; cx < cell.width; ++cx)
               bitmap->setPixelColor(x + cx, y + cy, ColorI(grey, grey, grey, 255));
         if (rects)
            rects->push_back(RectF(F32(x), F32(y), F32(cell.width), F32(cell.height)));
         x += cell.width + 1;
         rowHeight = std::max(rowHeight, cell.height);
      }
      y += rowHeight + 1;
   }
}

/// The smallest and largest x and y of a primitive's vertices.
inline RectF bounds(const CapturedPrimitive& p)
{
   float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
   for (const CapturedVertex& v : p.vertices)
   {
      x0 = std::min(x0, v.x);
      y0 = std::min(y0, v.y);
      x1 = std::max(x1, v.x);
      y1 = std::max(y1, v.y);
   }
   return RectF(x0, y0, x1 - x0, y1 - y0);
}

/// The texel rectangle a quad samples, from its texture coordinates.
inline RectF texels(const CapturedPrimitive& p, float texWidth, float texHeight)
{
   float u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
   for (const CapturedVertex& v : p.vertices)
   {
      u0 = std::min(u0, v.u);
      v0 = std::min(v0, v.v);
      u1 = std::max(u1, v.u);
      v1 = std::max(v1, v.v);
   }
   return RectF(u0 * texWidth, v0 * texHeight, (u1 - u0) * texWidth, (v1 - v0) * texHeight);
}
