// mkfont [options] FONTFILE OUTDIR
//
// Renders a TrueType or OpenType face with FreeType into the game's bitmap
// fonts: for every size, RGBA page PNGs (white glyphs, coverage in alpha)
// and a text descriptor, written as the font reader expects them:
//
//   OUTDIR/FACE[ Bold][ Italic] SIZE.fnt        one per size
//   OUTDIR/FACE[ Bold][ Italic] SIZE_PAGE.png   its pages
//   OUTDIR/FACE[ Bold][ Italic].fnt             the size-less descriptor: the
//                                               largest size's, for scaling
//
// Options:
//   --face NAME       the face name written (default: the file's family name),
//                     so one file can stand for another face
//   --sizes LIST      comma-separated pixel sizes (default 14)
//   --bold, --italic  the style written (choose the matching FONTFILE)
//   --ranges LIST     code point ranges "A-B" or single "A", comma-separated,
//                     decimal or 0x hex (default 32-126,160-255: ASCII and Latin-1)
//   --page SIDE       page side in pixels, at least 256 (default 256)
//
// Glyphs are packed in code point order, one pixel apart, into as many pages
// as they need.  Exit status: 0 when everything was written, 1 on a face or
// file error, 2 on bad usage.
#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "toolFiles.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns one font face into packed glyph pages and text descriptors, size by size. The command line
// is parsed in full into Options before FreeType starts, so bad usage leaves no output. Each size
// is then rendered into a RenderedSize: its page images are written first, and its descriptor
// follows from the names and glyph rectangles gathered on the way. Sizes run in ascending order,
// so the last result kept is the largest and also supplies the size-less descriptor. The first
// failure ends the run, leaving files already written in place.
struct Options
{
   std::string face;
   // Kept ascending, without repeats and never empty; run relies on this to find the largest size.
   std::vector<int> sizes{14};
   bool bold = false;
   bool italic = false;
   // Both ends of a pair are included.
   std::vector<std::pair<unsigned, unsigned>> ranges{{32, 126}, {160, 255}};
   int pageSide = 256;
   std::string fontFile;
   std::string outDir;
};

// The rectangle is in page pixels. The offsets place it relative to the pen and the top of the
// line, and xadvance moves the pen on.
struct Glyph
{
   unsigned id;
   int x, y, width, height, xoffset, yoffset, xadvance, page;
};

// Filled by renderSize and read by writeDescriptor. A glyph's page is an index into pageFiles, so
// the order of the names matters.
struct RenderedSize
{
   int size;
   int lineHeight;
   int base;
   std::vector<std::string> pageFiles;
   std::vector<Glyph> glyphs;
};

bool parseNumber(const std::string& text, unsigned& out)
{
   // Without this test an empty string would pass as 0, since strtoul stops at once on the
   // terminator.
   if (text.empty())
      return false;
   char* end = nullptr;
   // Base 0 accepts decimal and 0x hex, and also reads a leading 0 as octal: "010" is 8.
   const unsigned long value = std::strtoul(text.c_str(), &end, 0);
   if (*end || value > 0xFFFF)
      return false;
   out = unsigned(value);
   return true;
}

std::vector<std::string> splitCommas(const std::string& text)
{
   std::vector<std::string> parts;
   std::size_t start = 0;
   for (;;)
   {
      const std::size_t comma = text.find(',', start);
      // For the last part comma is npos, and substr cuts the huge length down to what remains.
      // Empty parts are kept, so "14,,16" yields an empty middle part that parseNumber then
      // refuses.
      parts.push_back(text.substr(start, comma - start));
      if (comma == std::string::npos)
         return parts;
      start = comma + 1;
   }
}

bool parseRanges(const std::string& text, Options& options)
{
   options.ranges.clear();
   for (const std::string& part : splitCommas(text))
   {
      // The search starts at the second character, so a leading '-' is not taken for the
      // separator. "0x41-0x5A" gives {65, 90}; "65" has no dash and gives {65, 65}.
      const std::size_t dash = part.find('-', 1);
      unsigned first, last;
      if (!parseNumber(part.substr(0, dash), first))
         return false;
      last = first;
      if (dash != std::string::npos && !parseNumber(part.substr(dash + 1), last))
         return false;
      if (last < first)
         return false;
      options.ranges.push_back({first, last});
   }
   return true;
}

bool parseSizes(const std::string& text, Options& options)
{
   options.sizes.clear();
   for (const std::string& part : splitCommas(text))
   {
      unsigned size;
      if (!parseNumber(part, size) || size < 1 || size > 255)
         return false;
      options.sizes.push_back(int(size));
   }
   // unique removes only neighbouring repeats, so the sort must come first: "20,12,12" becomes
   // {12, 20}.
   std::sort(options.sizes.begin(), options.sizes.end());
   options.sizes.erase(std::unique(options.sizes.begin(), options.sizes.end()),
                       options.sizes.end());
   return true;
}

bool parseOptions(int argc, char** argv, Options& options)
{
   std::vector<std::string> positional;
   for (int i = 1; i < argc; ++i)
   {
      const std::string arg = argv[i];
      const bool hasValue = i + 1 < argc;
      if (arg == "--bold")
         options.bold = true;
      else if (arg == "--italic")
         options.italic = true;
      else if (arg == "--face" && hasValue)
         options.face = argv[++i];
      else if (arg == "--sizes" && hasValue)
      {
         if (!parseSizes(argv[++i], options))
            return false;
      }
      else if (arg == "--ranges" && hasValue)
      {
         if (!parseRanges(argv[++i], options))
            return false;
      }
      else if (arg == "--page" && hasValue)
      {
         // atoi gives 0 for text that is not a number, which the lower limit then rejects.
         options.pageSide = std::atoi(argv[++i]);
         if (options.pageSide < 256 || options.pageSide > 4096)
            return false;
      }
      else if (arg.rfind("--", 0) == 0)
         return false;
      else
         positional.push_back(arg);
   }
   // An option that needs a value but comes last fails its hasValue test and ends in the "--"
   // branch above, so it never counts as a positional argument.
   if (positional.size() != 2)
      return false;
   options.fontFile = positional[0];
   options.outDir = positional[1];
   return true;
}

/// The file name stem the font reader builds: face, style words, size.
std::string stemOf(const Options& options, int size)
{
   std::string stem = options.face;
   if (options.bold)
      stem += " Bold";
   if (options.italic)
      stem += " Italic";
   // Size 0 stands for the size-less name.
   if (size > 0)
      stem += " " + std::to_string(size);
   return stem;
}

// FreeType measures in 64ths of a pixel; this rounds up to whole pixels, so 640 gives 10 and 641
// gives 11.
int fontUnitsToPixels(FT_Pos value) { return int((value + 63) >> 6); }

/// Renders one size into pages; false on a FreeType or file error.
bool renderSize(FT_Face face, const Options& options, int size, RenderedSize& out)
{
   if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)))
   {
      std::fprintf(stderr, "mkfont: the face has no size %d\n", size);
      return false;
   }
   out.size = size;
   out.lineHeight = fontUnitsToPixels(face->size->metrics.height);
   out.base = fontUnitsToPixels(face->size->metrics.ascender);

   const int side = options.pageSide;
   std::vector<GBitmap*> pages;
   auto newPage = [&]() {
      GBitmap* page = new GBitmap(U32(side), U32(side), false, GBitmap::RGBA);
      // Clears the page so the gaps between glyphs stay transparent.
      std::memset(page->getWritableBits(), 0, page->getByteSize());
      pages.push_back(page);
   };
   // One page exists from the start, so pages.back() is valid below even for the first glyph.
   newPage();
   int penX = 1, penY = 1, rowHeight = 0;
   bool ok = true;

   for (const auto& range : options.ranges)
      for (unsigned code = range.first; code <= range.second && ok; ++code)
      {
         // Index 0 means the face lacks the character; skipping it keeps the missing-glyph box out
         // of the font.
         if (!FT_Get_Char_Index(face, code))
            continue;
         if (FT_Load_Char(face, code, FT_LOAD_RENDER))
            continue;
         const FT_GlyphSlot slot = face->glyph;
         const FT_Bitmap& bitmap = slot->bitmap;
         // bitmap_top counts up from the baseline, while yoffset counts down from the line top:
         // base 12 and top 10 give 2.
         Glyph glyph{code, 0, 0, int(bitmap.width), int(bitmap.rows), slot->bitmap_left,
                     out.base - slot->bitmap_top, fontUnitsToPixels(slot->advance.x), 0};
         // Leaves a one-pixel margin on both sides, which guarantees that a glyph passing here
         // fits on a fresh page.
         if (glyph.width > side - 2 || glyph.height > side - 2)
         {
            std::fprintf(stderr, "mkfont: glyph %u does not fit a page of %d\n", code, side);
            ok = false;
            break;
         }
         // A glyph without pixels, such as a space, takes no page room but is still recorded for
         // its advance.
         if (glyph.width > 0 && glyph.height > 0)
         {
            // With side 256 and penX 240, a width of 15 just fits, while 16 needs 257 and starts a
            // new row.
            if (penX + glyph.width + 1 > side)
            {
               penX = 1;
               penY += rowHeight + 1;
               rowHeight = 0;
            }
            // Tested after the row change, because that may have moved penY past the bottom.
            if (penY + glyph.height + 1 > side)
            {
               newPage();
               penX = penY = 1;
               rowHeight = 0;
            }
            GBitmap* page = pages.back();
            for (int row = 0; row < glyph.height; ++row)
               for (int col = 0; col < glyph.width; ++col)
               {
                  // Rows are stepped by pitch, not width, since FreeType may pad them. The copy
                  // must happen now: the next FT_Load_Char reuses the slot.
                  const U8 coverage = bitmap.buffer[row * bitmap.pitch + col];
                  page->setPixelColor(U32(penX + col), U32(penY + row),
                                      ColorI(255, 255, 255, coverage));
               }
            glyph.x = penX;
            glyph.y = penY;
            glyph.page = int(pages.size()) - 1;
            penX += glyph.width + 1;
            rowHeight = std::max(rowHeight, glyph.height);
         }
         out.glyphs.push_back(glyph);
      }

   // Page i gets suffix _i, matching Glyph::page. Names are stored without the folder, as
   // descriptors lie beside their pages.
   for (std::size_t i = 0; i < pages.size() && ok; ++i)
   {
      const std::string file = stemOf(options, size) + "_" + std::to_string(i) + ".png";
      out.pageFiles.push_back(file);
      if (!toolWritePNG(*pages[i], options.outDir + "/" + file))
      {
         std::fprintf(stderr, "mkfont: cannot write %s/%s\n", options.outDir.c_str(),
                      file.c_str());
         ok = false;
      }
   }
   // Reached on success and failure alike, so the pages are freed either way.
   for (GBitmap* page : pages)
      delete page;
   return ok;
}

bool writeDescriptor(const Options& options, const RenderedSize& font, const std::string& path)
{
   FILE* file = std::fopen(path.c_str(), "w");
   if (!file)
   {
      std::fprintf(stderr, "mkfont: cannot write %s\n", path.c_str());
      return false;
   }
   std::fprintf(file, "info face=\"%s\" size=%d bold=%d italic=%d\n", options.face.c_str(),
                font.size, options.bold ? 1 : 0, options.italic ? 1 : 0);
   std::fprintf(file, "common lineHeight=%d base=%d pages=%d\n", font.lineHeight, font.base,
                int(font.pageFiles.size()));
   for (std::size_t i = 0; i < font.pageFiles.size(); ++i)
      std::fprintf(file, "page id=%d file=\"%s\"\n", int(i), font.pageFiles[i].c_str());
   std::fprintf(file, "chars count=%d\n", int(font.glyphs.size()));
   for (const Glyph& g : font.glyphs)
      std::fprintf(file,
                   "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d "
                   "page=%d chnl=15\n",
                   g.id, g.x, g.y, g.width, g.height, g.xoffset, g.yoffset, g.xadvance, g.page);
   // Buffered text may reach the disk only on closing, so a full disk can first show up here.
   const bool ok = std::fclose(file) == 0;
   if (!ok)
      std::fprintf(stderr, "mkfont: cannot write %s\n", path.c_str());
   return ok;
}

int run(const Options& given)
{
   FT_Library library;
   if (FT_Init_FreeType(&library))
   {
      std::fprintf(stderr, "mkfont: FreeType does not start\n");
      return 1;
   }
   FT_Face face;
   if (FT_New_Face(library, given.fontFile.c_str(), 0, &face))
   {
      std::fprintf(stderr, "mkfont: cannot read the face %s\n", given.fontFile.c_str());
      FT_Done_FreeType(library);
      return 1;
   }
   // A copy, because the face name may have to come from the font; it must be settled before
   // stemOf builds any file name.
   Options options = given;
   if (options.face.empty())
      options.face = face->family_name ? face->family_name : "Unnamed";

   bool ok = true;
   RenderedSize largest;
   for (int size : options.sizes)
   {
      RenderedSize font;
      ok = renderSize(face, options, size, font) &&
           writeDescriptor(options, font, options.outDir + "/" + stemOf(options, size) + ".fnt");
      if (!ok)
         break;
      largest = font;
   }
   // Repeats the largest size's descriptor under the size-less name, pointing to the same page
   // files.
   if (ok)
      ok = writeDescriptor(options, largest, options.outDir + "/" + stemOf(options, 0) + ".fnt");

   // The face belongs to the library, so it is released first.
   FT_Done_Face(face);
   FT_Done_FreeType(library);
   return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
   Options options;
   if (!parseOptions(argc, argv, options))
   {
      std::fprintf(stderr, "usage: mkfont [--face NAME] [--sizes 12,14] [--bold] [--italic] "
                           "[--ranges 32-126,160-255] [--page SIDE] FONTFILE OUTDIR\n");
      return 2;
   }
   StringTable::create();
   FrameAllocator::init();
   // All bitmaps are created and deleted inside run, between the setup and teardown of the engine
   // services.
   const int status = run(options);
   FrameAllocator::destroy();
   StringTable::destroy();
   return status;
}
