// Any bytes as markup: as the control's UTF-16 text, every "<" read as a tag
// the way the layout reads it; laid out by a headless markup control with a
// fixed-advance font (the fallback face, in the resource cache) at a width
// and line spacing taken from the input; as a script string, stripped for a
// player.
#include "console/console.h"
#include "console/sim.h"
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "core/unicode.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "gui/controls/guiMLTextMarkup.h"
#include "gui/core/guiTypes.h"
#include "gui/markup/guiMLTextCtrl.h"
#include "platformSDL/platformVideo.h"

#include <string>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void quiet(U32, const char*) {}

/// The fallback face with every printable glyph 10 wide, lines 16 high.
void cacheFixedFont()
{
   GBitmap* page = new GBitmap(16, 16, false, GBitmap::RGBA);
   page->setPath("fonts/fixed.png");
   ResourceMgr::getShared()->add(page);
   page->release();
   std::string text = "info face=\"Blambot Casual\" size=24 bold=0 italic=0\n"
                      "common lineHeight=16 base=12 pages=1\n"
                      "page id=0 file=\"fixed.png\"\nchars count=95\n";
   for (int c = 32; c < 127; ++c)
      text += "char id=" + std::to_string(c) +
              " x=0 y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";
   MemStream stream(U32(text.size()), text.data(), true, false);
   GFont* font = new GFont;
   if (!font->readFNT(stream))
      abort();
   font->setPath("fonts/Blambot Casual 24.fnt");
   ResourceMgr::getShared()->add(font);
   font->release();
}

GuiControlProfile* start()
{
   StringTable::create();
   Con::init();
   Sim::init();
   FrameAllocator::init();
   TextureManager::create();
   Con::addOutputListener(quiet);
   Con::setVariable("$fontPath", "fonts");
   cacheFixedFont();
   GuiControlProfile* profile = new GuiControlProfile;
   profile->mFontType = StringTable->insert("Blambot Casual");
   profile->mFontSize = 24;
   profile->registerObject();
   return profile;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static GuiControlProfile* const profile = start();
   if (size > 8192)
      return 0;
   std::vector<char> text(data, data + size);
   text.push_back(0);

   // Invalid UTF-8 becomes U+FFFD on the way in, as setText converts it.
   UTF16* units = newUTF16fromUTF8(text.data());
   const U32 length = utf16Length(units);
   char buffer[MLTagBufferSize];
   for (U32 pos = 0; pos < length; ++pos)
   {
      if (units[pos] != '<')
         continue;
      MLTag tag;
      if (!scanMLTag(units, length, pos, tag, buffer))
         continue;
      if (tag.units == 0 || tag.units > length - pos || tag.length >= MLTagBufferSize ||
          tag.argCount > 2)
         abort();
      for (U32 i = 0; i < tag.argCount; ++i)
      {
         const MLTagArg& arg = tag.args[i];
         if (arg.start + arg.length > tag.length || arg.unitStart < pos ||
             arg.unitStart >= pos + tag.units)
            abort();
         readMLTagInt(buffer, arg);
      }
      readMLTagColor(buffer, tag);
      if (tag.kind == MLTagKind::TabStops)
      {
         U32 cursor = 0;
         S32 stop = 0;
         U32 count = 0;
         while (nextMLTabStop(buffer, tag.args[0], cursor, stop))
            if (++count > tag.length)
               abort();
      }
   }
   delete[] units;

   // The first two bytes choose the width (0 to 510) and the line spacing
   // (-64 to 63); the layout must end and stay inside the text.
   if (size >= 2)
   {
      // A control of its own: the fonts it loads are freed with it.
      GuiMLTextCtrl* control = new GuiMLTextCtrl;
      control->registerObject();
      control->setControlProfile(profile);
      control->setDataField(StringTable->insert("lineSpacing"), nullptr,
                           std::to_string(S32(data[1] & 127) - 64).c_str());
      control->resize(Point2F(0, 0), Point2F(F32(data[0]) * 2, 20));
      control->setText(text.data() + 2, U32(size - 2));
      control->reflow();
      const U32 textLength = control->getTextLength();
      for (const auto* line = control->getLines(); line; line = line->next)
         for (const auto* run = line->runs; run; run = run->next)
            if (run->start + run->length > textLength)
               abort();
      for (F32 y = -20; y < 200; y += 7)
         if (control->textPositionAt(Point2F(F32(data[0]), y)) > S32(textLength))
            abort();
      control->setCursorPosition(S32(textLength / 2));
      control->caretPosition();
      control->deleteObject();
   }

   char out[MLStripSize + 8];
   std::memset(out, 0x55, sizeof out);
   stripMLControlChars(text.data(), out, MLStripSize);
   const size_t n = strlen(out);
   if (n >= MLStripSize || out[MLStripSize] != 0x55)
      abort();
   for (size_t i = 0; i < n; ++i)
      if (static_cast<unsigned char>(out[i]) < ' ')
         abort();
   return 0;
}
