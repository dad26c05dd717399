#pragma once
// What the font tests share: a tiny descriptor writer for fonts with exact
// metrics, and a font folder ("fonts", the value of $fontPath) whose files
// are members of a mounted archive, as the game reads fonts.  Page images
// are either archive members (real PNG files, such as mkfont's) or blank
// bitmaps put straight into the resource cache.

#include "console/consoleCapture.h"
#include "core/archiveMgr.h"
#include "core/resourceManager.h"
#include "core/streamTestFolders.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "platform/platformAssert.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

struct FixtureGlyph
{
   unsigned id;
   int x, y, width, height, xoffset, yoffset, xadvance, page;
};

/// A descriptor in the reader's layout.
inline std::string fontDescriptor(const std::string& face, int size, int style, int lineHeight,
                                  int base, const std::vector<std::string>& pages,
                                  const std::vector<FixtureGlyph>& glyphs)
{
   std::string out = "info face=\"" + face + "\" size=" + std::to_string(size) +
                     " bold=" + std::to_string(style & 1) +
                     " italic=" + std::to_string((style >> 1) & 1) + "\n";
   out += "common lineHeight=" + std::to_string(lineHeight) + " base=" + std::to_string(base) +
          " pages=" + std::to_string(pages.size()) + "\n";
   for (size_t i = 0; i < pages.size(); ++i)
      out += "page id=" + std::to_string(i) + " file=\"" + pages[i] + "\"\n";
   out += "chars count=" + std::to_string(glyphs.size()) + "\n";
   for (const FixtureGlyph& g : glyphs)
   {
      char line[256];
      std::snprintf(line, sizeof(line),
                    "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d "
                    "page=%d chnl=15\n",
                    g.id, g.x, g.y, g.width, g.height, g.xoffset, g.yoffset, g.xadvance, g.page);
      out += line;
   }
   return out;
}

/// A fixed-advance font: every printable ASCII glyph a block 10 wide with
/// advance 10, `height` high from the top of the line.
inline std::vector<FixtureGlyph> fixedAdvanceGlyphs(int height)
{
   std::vector<FixtureGlyph> glyphs;
   for (unsigned c = 32; c < 127; ++c)
      glyphs.push_back({c, 0, 0, 10, height, 0, 0, 10, 0});
   return glyphs;
}

/// The measuring font: advances 7 for 'A' and 8 for 'B' (10 wide), glyphs of
/// 5 with advance 5 for 'a'-'d', ' ' and '_', a 9-wide 'W'; no tab.
inline std::vector<FixtureGlyph> measuringGlyphs()
{
   std::vector<FixtureGlyph> glyphs = {
      {'A', 0, 0, 6, 10, 0, 2, 7, 0},  {'B', 8, 0, 10, 10, 0, 2, 8, 0},
      {'W', 20, 0, 9, 10, 0, 2, 10, 0}, {' ', 70, 0, 5, 1, 0, 9, 5, 0},
   };
   int x = 32;
   for (unsigned c : {unsigned('a'), unsigned('b'), unsigned('c'), unsigned('d'), unsigned('_')})
   {
      glyphs.push_back({c, x, 0, 5, 8, 0, 4, 5, 0});
      x += 6;
   }
   return glyphs;
}

class FontFolder : public StreamFolders
{
protected:
   void SetUp() override
   {
      StreamFolders::SetUp();
      TextureManager::create();
      registerBitmapResourceTypes(*ResourceMgr::getShared());
      registerFontResourceType(*ResourceMgr::getShared());
      Con::setVariable("$fontPath", "fonts");
   }

   void TearDown() override
   {
      ResourceMgr::getShared()->clear();
      TextureManager::destroy();
      ResourceMgr::destroyShared();
      ArchiveMgr::destroyShared();
      StreamFolders::TearDown();
   }

   /// An RGBA page in the resource cache as "fonts/NAME", every byte the
   /// value (blank, or opaque white where glyphs are to show solid).
   static void cachePage(const std::string& name, U32 width = 128, U32 height = 64, U8 value = 0)
   {
      GBitmap* page = new GBitmap(width, height, false, GBitmap::RGBA);
      std::memset(page->getWritableBits(), value, size_t(width) * height * 4);
      page->setPath(("fonts/" + name).c_str());
      ResourceMgr::getShared()->add(page);
      page->release();
   }

   /// Mounts an archive holding each file as "fonts/NAME": texts, and the
   /// bytes of files on disk for names given in diskFiles.
   void mountFonts(const std::map<std::string, std::string>& texts,
                   const std::map<std::string, std::string>& diskFiles = {})
   {
      std::string json = "{\"members\": [";
      bool first = true;
      auto member = [&](const std::string& name, const std::string& kind,
                        const std::string& value) {
         json += std::string(first ? "" : ", ") + "{\"path\": \"fonts/" + name + "\", \"" + kind +
                 "\": \"" + value + "\"}";
         first = false;
      };
      for (const auto& [name, text] : texts)
         member(name, "text", jsonEscape(text));
      for (const auto& [name, file] : diskFiles)
         member(name, "hex", hexOf(file));
      json += "]}";
      const std::string archive = root + "/fonts" + std::to_string(mArchives++);
      writeFixture("twa", archive + ".twa", json);
      ASSERT_TRUE(ArchiveMgr::getShared()->mount(archive.c_str(), false));
   }

   /// "Fixed" 10 on a blank page: every glyph 10 wide with advance 10, lines
   /// 16 high with baseline 12.
   void mountFixedFont()
   {
      cachePage("fixed.png", 16, 16);
      mountFonts({{"Fixed 10.fnt", fontDescriptor("Fixed", 10, 0, 16, 12, {"fixed.png"},
                                                  fixedAdvanceGlyphs(16))}});
   }

   /// The fallback font, with one blank page.
   void mountFallback()
   {
      cachePage("fallback.png");
      mountFonts({{"Blambot Casual 24.fnt",
                   fontDescriptor("Blambot Casual", 24, 0, 30, 24, {"fallback.png"},
                                  measuringGlyphs())}});
   }

private:
   static std::string jsonEscape(const std::string& text)
   {
      std::string out;
      for (char c : text)
      {
         if (c == '"' || c == '\\')
            out += '\\';
         if (c == '\n')
            out += "\\n";
         else
            out += c;
      }
      return out;
   }

   static std::string hexOf(const std::string& file)
   {
      std::ifstream in(file, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), {});
      EXPECT_FALSE(bytes.empty()) << file;
      static const char digits[] = "0123456789abcdef";
      std::string out;
      for (unsigned char c : bytes)
      {
         out += digits[c >> 4];
         out += digits[c & 15];
      }
      return out;
   }

   int mArchives = 0;
};

/// Keeps the messages of the assertions reported while it lives.
class AssertMessages
{
public:
   AssertMessages() { installAssertSink(new Sink); }
   ~AssertMessages() { destroyAssertSink(); }
   AssertMessages(const AssertMessages&) = delete;
   AssertMessages& operator=(const AssertMessages&) = delete;

   static std::vector<std::string>& messages()
   {
      static std::vector<std::string> kept;
      return kept;
   }

private:
   struct Sink : PlatformAssert
   {
      Sink() { messages().clear(); }
      bool process(Type, const char*, U32, const char* message) override
      {
         messages().push_back(message);
         return false;
      }
   };
};
