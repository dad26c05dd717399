// Any bytes as a font descriptor through GFont::readFNT, with two 64 x 64
// pages ("fonts/p0.png", "fonts/p1.png") in the resource cache for page lines
// to name.  An accepted font has every glyph on one of its pages and inside
// it, and survives measuring, breaking, wrapping and a scaled copy.
#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void quiet(U32, const char*) {}

bool start()
{
   StringTable::create();
   FrameAllocator::init();
   TextureManager::create();
   Con::addOutputListener(quiet);
   Con::setVariable("$fontPath", "fonts");
   for (const char* name : {"fonts/p0.png", "fonts/p1.png"})
   {
      GBitmap* page = new GBitmap(64, 64, false, GBitmap::RGBA);
      page->setPath(name);
      ResourceMgr::getShared()->add(page);
      page->release();
   }
   return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = start();
   (void)started;
   if (size > 1 << 16)
      return 0;
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   GFont* font = new GFont;
   if (font->readFNT(stream))
   {
      for (U32 c = 0; c < GFont::CodeUnitCount; ++c)
      {
         if (!font->isValidChar(UTF16(c)))
            continue;
         const GlyphInfo& glyph = font->getCharInfo(UTF16(c));
         if (glyph.sheetIndex < 0 || U32(glyph.sheetIndex) >= font->getSheetCount() ||
             glyph.texX + glyph.width > 64 || glyph.texY + glyph.height > 64)
            abort();
      }
      static const char text[] = "The quick\tbrown fox\njumps \xC3\xA9 over";
      font->getTextWidth(text);
      font->getTextWidthPrecise(text);
      font->getBreakPos(text, sizeof(text) - 1, 40, true);
      Vector<U32> starts, lengths;
      font->wrapString(text, 40, starts, lengths);
      GFont* copy = GFont::createScaledCopy(*font, font->getSize() * 2 + 1);
      copy->getTextWidth(text);
      copy->release();
   }
   font->release();
   return 0;
}
