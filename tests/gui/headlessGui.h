#pragma once
// The GUI without a window or a font folder on disk, for fuzz targets and
// benchmarks: the console, the object model, the frame allocator and the
// texture manager started, and a stand-in for the fallback face ("Blambot
// Casual" 24, which GFont::create needs): every printable ASCII glyph on one
// blank page, with the advance the caller chooses, lines 16 high with
// baseline 12, in the resource cache as "fonts/Blambot Casual 24.fnt"
// ($fontPath "fonts").

#include "console/console.h"
#include "console/sim.h"
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/resourceManager.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "core/stringTable.h"
#include "gui/core/guiTypes.h"

#include <cstdlib>
#include <string>

/// advance(c) gives each glyph's advance; its image is 7 wide.
inline void cacheFallbackFont(int (*advance)(int))
{
   GBitmap* page = new GBitmap(256, 256, false, GBitmap::RGBA);
   page->setPath("fonts/fallback.png");
   ResourceMgr::getShared()->add(page);
   page->release();
   std::string text = "info face=\"Blambot Casual\" size=24 bold=0 italic=0\n"
                      "common lineHeight=16 base=12 pages=1\npage id=0 file=\"fallback.png\"\n"
                      "chars count=95\n";
   for (int c = 32; c < 127; ++c)
      text += "char id=" + std::to_string(c) + " x=" + std::to_string(((c - 32) % 32) * 8) +
              " y=" + std::to_string(((c - 32) / 32) * 16) +
              " width=7 height=14 xoffset=0 yoffset=1 xadvance=" + std::to_string(advance(c)) +
              " page=0 chnl=15\n";
   MemStream stream(U32(text.size()), text.data(), true, false);
   GFont* font = new GFont;
   if (!font->readFNT(stream))
      std::abort();
   font->setPath("fonts/Blambot Casual 24.fnt");
   ResourceMgr::getShared()->add(font);
   font->release();
}

/// Starts it all once, printing nothing, and gives a registered profile of
/// the stand-in face at fontSize.
inline GuiControlProfile* startHeadlessGui(int (*advance)(int), S32 fontSize)
{
   StringTable::create();
   Con::init();
   Sim::init();
   FrameAllocator::init();
   TextureManager::create();
   Con::addOutputListener([](U32, const char*) {});
   Con::setVariable("$fontPath", "fonts");
   cacheFallbackFont(advance);
   GuiControlProfile* profile = new GuiControlProfile;
   profile->mFontType = StringTable->insert("Blambot Casual");
   profile->mFontSize = fontSize;
   profile->registerObject();
   return profile;
}
