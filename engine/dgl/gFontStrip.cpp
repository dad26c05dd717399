// GFont: glyph strips, every glyph image of a font side by side in one PNG,
// for editing a font's images outside the game and packing them back.
//
// Layout: glyphs with an image, in glyph order, each in a cell of
// (kerning + width + 2 padding) x (height + 2 padding) pixels; a cell's
// glyph sits padding + kerning from its left edge and padding below its top,
// and the cells share one baseline: a cell's top is baseline - yOrigin below
// the strip's top, moved down by the height of the glyph that reaches
// highest above the line's top (a glyph taller than its line would otherwise
// fall off the strip).
#include "dgl/gFont.h"

#include "console/console.h"
#include "core/resourceFacade.h"
#include "dgl/gBitmap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr S32 PageSide = 256;

/// A counter over the whole program names the imported pages.
U32 sImportedPageCount = 0;

/// How far the highest glyph reaches above the line's top (0 or less).
S32 highestTop(const Vector<GlyphInfo>& glyphs, S32 baseline)
{
   S32 top = 0;
   for (const GlyphInfo& glyph : glyphs)
      top = std::min(top, baseline - S32(glyph.yOrigin));
   return top;
}

bool hasImage(const GlyphInfo& glyph, U32 sheetCount)
{
   return glyph.sheetIndex >= 0 && U32(glyph.sheetIndex) < sheetCount && glyph.width != 0 &&
          glyph.height != 0;
}

} // namespace

bool GFont::exportStrip(const char* path, U32 padding, U32 kerning)
{
   if (mTextureSheets.empty() || !mTextureSheets[0].getBitmap())
      return false;
   const U32 sheets = U32(mTextureSheets.size());
   const S32 p = S32(padding), k = S32(kerning);
   const S32 baseline = S32(mBaseline);

   S64 width = 0;
   const S32 top = highestTop(mGlyphs, baseline);
   S32 bottom = 0;
   for (const GlyphInfo& glyph : mGlyphs)
   {
      width = S64(F32(width) + F32(k) + glyph.width + F32(2 * p));
      bottom = std::max(bottom, baseline - S32(glyph.yOrigin) + S32(glyph.height));
   }
   const S64 height = S64(bottom) - top + 2 * p;
   if (width < 1 || height < 1 || width > S64(GBitmap::MaxImageSide) ||
       height > S64(GBitmap::MaxImageSide))
   {
      Con::errorf("GFont::exportStrip - a strip of %lld x %lld pixels is too large for '%s'.",
                  (long long)width, (long long)height, path);
      return false;
   }

   const GBitmap& first = *mTextureSheets[0].getBitmap();
   GBitmap strip(U32(width), U32(height), false, first.getFormat());
   std::memset(strip.getWritableBits(), 0, strip.getByteSize());
   F32 penX = F32(p + k);
   for (const GlyphInfo& glyph : mGlyphs)
   {
      if (!hasImage(glyph, sheets))
         continue;
      if (const GBitmap* page = mTextureSheets[U32(glyph.sheetIndex)].getBitmap())
         strip.copyRect(*page,
                        RectI(S32(glyph.texX), S32(glyph.texY), S32(glyph.width),
                              S32(glyph.height)),
                        Point2I(S32(penX), p + baseline - S32(glyph.yOrigin) - top));
      penX = F32(S32(penX + F32(k) + glyph.width + F32(2 * p)));
   }

   FileStream stream;
   if (!ResourceFacade::openFileForWrite(stream, path))
   {
      Con::errorf("GFont::exportStrip - failed to open '%s' for writing.", path);
      return false;
   }
   return strip.writePNG(stream);
}

bool GFont::importStrip(const char* path, U32 padding, U32 kerning)
{
   mCurrentSheet = mCurrentX = mCurrentY = 0;
   mTextureSheets.clear();

   const GBitmap* strip = findBitmapInFolders(path);
   if (!strip)
   {
      Con::errorf("GFont::importStrip - could not load file '%s'!", path);
      return false;
   }

   // Cut one cell per glyph with an image, in glyph order.
   struct Cell
   {
      U32 glyph;
      S32 x, y, width, height;
   };
   const S32 p = S32(padding), k = S32(kerning);
   const S32 baseline = S32(mBaseline);
   const S32 top = highestTop(mGlyphs, baseline);
   std::vector<Cell> cells;
   S32 cellX = 0;
   for (U32 i = 0; i < mGlyphs.size(); ++i)
   {
      GlyphInfo& glyph = mGlyphs[i];
      if (glyph.sheetIndex < 0 || glyph.width == 0 || glyph.height == 0)
         continue;
      const S32 w = S32(F32(k) + glyph.width + F32(2 * p));
      const S32 h = S32(glyph.height + F32(2 * p));
      if (w > PageSide || h > PageSide)
      {
         Con::errorf("GFont::importStrip - glyph %u of '%s' does not fit a page.", i, path);
         return false;
      }
      cells.push_back({i, cellX, baseline - S32(glyph.yOrigin) - top, w, h});
      cellX += w;
      // The cell's image takes the glyph's place: its blank margins move the
      // origin so that the glyph draws where it did.
      glyph.width = F32(w);
      glyph.height = F32(h);
      glyph.xIncrement += F32(k);
      glyph.xOrigin -= F32(p + k);
      glyph.yOrigin += F32(p);
   }

   // Pack the cells, tallest first, in rows of 256-pixel pages.
   std::stable_sort(cells.begin(), cells.end(),
                    [](const Cell& a, const Cell& b) { return a.height > b.height; });
   std::vector<Point2I> places(cells.size());
   std::vector<S32> pageOf(cells.size());
   S32 page = 0, x = 0, y = 0, rowHeight = 0;
   for (std::size_t c = 0; c < cells.size(); ++c)
   {
      if (x + cells[c].width > PageSide)
      {
         x = 0;
         y += rowHeight;
         rowHeight = 0;
      }
      if (y + cells[c].height > PageSide)
      {
         ++page;
         x = y = rowHeight = 0;
      }
      places[c] = Point2I(x, y);
      pageOf[c] = page;
      x += cells[c].width;
      rowHeight = std::max(rowHeight, cells[c].height);
   }
   mCurrentSheet = page;
   mCurrentX = x;
   mCurrentY = y;

   const S32 pageCount = cells.empty() ? 0 : page + 1;
   std::vector<GBitmap*> bitmaps;
   for (S32 i = 0; i < pageCount; ++i)
   {
      GBitmap* bitmap = new GBitmap(PageSide, PageSide, false, strip->getFormat());
      std::memset(bitmap->getWritableBits(), 0, bitmap->getByteSize());
      bitmaps.push_back(bitmap);
   }
   for (std::size_t c = 0; c < cells.size(); ++c)
   {
      GlyphInfo& glyph = mGlyphs[cells[c].glyph];
      glyph.sheetIndex = S16(pageOf[c]);
      glyph.texX = F32(places[c].x);
      glyph.texY = F32(places[c].y);
      bitmaps[U32(pageOf[c])]->copyRect(
         *strip, RectI(cells[c].x, cells[c].y, cells[c].width, cells[c].height), places[c]);
   }
   for (GBitmap* bitmap : bitmaps)
   {
      char name[32];
      std::snprintf(name, sizeof(name), "newfont_%u", sImportedPageCount++);
      TextureRef sheet;
      sheet.set(name, bitmap, BitmapTexture, 0);
      sheet.refresh();
      mTextureSheets.push_back(sheet);
   }
   return true;
}
