// bench_markup: laying out marked-up text.
//
// Reflow: a 20 KB tagged text (colours, style pushes and pops, links, line
// breaks, a tab list) laid out by GuiMLTextCtrl at width 1280 with a 14-pixel
// font.  Typing: 200 keystrokes into a 5 KB text of GuiMLTextEditCtrl, each
// followed by the full reflow the control makes after every change.
//
// Peer: FLTK 1.3's Fl_Help_View laying out the equivalent HTML (font
// colours, links, <br>) at the same width with a 14-point system font, one
// value() call a layout; it measures with the X server's fonts, so it needs
// a display (DISPLAY; under Xvfb in the test machine, README) and is skipped
// without one.  Target: the same order of time as the peer (within 2x).
//
//   bench_markup [ROUNDS]
#include "console/console.h"
#include "console/sim.h"
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "gui/core/guiTypes.h"
#include "gui/markup/guiMLTextCtrl.h"
#include "gui/markup/guiMLTextEditCtrl.h"

#include <FL/Fl.H>
#include <FL/Fl_Help_View.H>
#include <FL/Fl_Window.H>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void quiet(U32, const char*) {}

/// The fallback face: printable ASCII with advances 5 to 11, lines 16 high.
void cacheFont()
{
   GBitmap* page = new GBitmap(256, 256, false, GBitmap::RGBA);
   page->setPath("fonts/bench.png");
   ResourceMgr::getShared()->add(page);
   page->release();
   std::string text = "info face=\"Blambot Casual\" size=24 bold=0 italic=0\n"
                      "common lineHeight=16 base=12 pages=1\npage id=0 file=\"bench.png\"\n"
                      "chars count=95\n";
   for (int c = 32; c < 127; ++c)
      text += "char id=" + std::to_string(c) + " x=" + std::to_string(((c - 32) % 32) * 8) +
              " y=" + std::to_string(((c - 32) / 32) * 16) +
              " width=7 height=14 xoffset=0 yoffset=1 xadvance=" + std::to_string(5 + c % 7) +
              " page=0 chnl=15\n";
   MemStream stream(U32(text.size()), text.data(), true, false);
   GFont* font = new GFont;
   if (!font->readFNT(stream))
      std::abort();
   font->setPath("fonts/Blambot Casual 24.fnt");
   ResourceMgr::getShared()->add(font);
   font->release();
}

const char* const gWords[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy",
                              "dogs", "while", "party", "camps", "beside", "river"};

/// About size bytes of markup and the equivalent HTML.
void makeTexts(size_t size, std::string& markup, std::string& html)
{
   markup = "<tab:100,200,300>";
   html = "<html><body>";
   for (U32 i = 0; markup.size() < size; ++i)
   {
      const char* word = gWords[i % 13];
      switch (i % 29)
      {
         case 3:
            markup += "<spush><color:aa2200>" + std::string(word) + "<spop> ";
            html += "<font color=\"#aa2200\">" + std::string(word) + "</font> ";
            break;
         case 11:
            markup += "<a:gamelink" + std::to_string(i) + ">" + word + "</a> ";
            html += "<a href=\"gamelink" + std::to_string(i) + "\">" + word + "</a> ";
            break;
         case 28:
            markup += std::string(word) + "<br>";
            html += std::string(word) + "<br>";
            break;
         default:
            markup += std::string(word) + " ";
            html += std::string(word) + " ";
            break;
      }
   }
   html += "</body></html>";
}

double msSince(std::chrono::steady_clock::time_point start)
{
   return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
       .count();
}

} // namespace

int main(int argc, char** argv)
{
   const int rounds = argc > 1 ? std::atoi(argv[1]) : 50;
   StringTable::create();
   Con::init();
   Sim::init();
   FrameAllocator::init();
   TextureManager::create();
   Con::addOutputListener(quiet);
   Con::setVariable("$fontPath", "fonts");
   cacheFont();
   GuiControlProfile* profile = new GuiControlProfile;
   profile->mFontType = StringTable->insert("Blambot Casual");
   profile->mFontSize = 14;
   profile->registerObject();

   std::string markup, html, editMarkup, editHtml;
   makeTexts(20 * 1024, markup, html);
   makeTexts(5 * 1024, editMarkup, editHtml);

   GuiMLTextCtrl* text = new GuiMLTextCtrl;
   text->registerObject();
   text->setControlProfile(profile);
   text->resize(Point2F(0, 0), Point2F(1280, 100));
   text->setText(markup.c_str(), U32(markup.size()));
   text->reflow();
   U32 lines = 0;
   for (auto* line = text->getLines(); line; line = line->next)
      ++lines;
   auto start = std::chrono::steady_clock::now();
   for (int i = 0; i < rounds; ++i)
      text->reflow();
   const double reflowMs = msSince(start) / rounds;

   GuiMLTextEditCtrl* edit = new GuiMLTextEditCtrl;
   edit->registerObject();
   edit->setControlProfile(profile);
   edit->resize(Point2F(0, 0), Point2F(1280, 100));
   edit->setText(editMarkup.c_str(), U32(editMarkup.size()));
   // Typing goes in after a space, between tags.
   edit->setCursorPosition(S32(editMarkup.find(' ', editMarkup.size() / 2) + 1));
   edit->reflow();
   start = std::chrono::steady_clock::now();
   for (int i = 0; i < 200; ++i)
   {
      GuiEvent key;
      key.keyCode = 33;
      key.ascii = U16(i % 10 == 9 ? ' ' : 'a' + i % 26);
      edit->onKeyDown(key);
      edit->reflow();
   }
   const double typingMs = msSince(start);

   std::printf("markup reflow of %zu bytes at width 1280: %.3f ms (%u lines)\n", markup.size(),
               reflowMs, lines);
   std::printf("200 keystrokes into %zu bytes, a reflow after each: %.2f ms (%.3f ms a key)\n",
               editMarkup.size(), typingMs, typingMs / 200);
   std::printf("frame allocator heap blocks left: %u, peak use %u bytes\n",
               FrameAllocator::getSysAllocCount(), FrameAllocator::getMaxAllocation());

   if (!std::getenv("DISPLAY"))
   {
      std::printf("Fl_Help_View: skipped (no DISPLAY)\n");
      return 0;
   }
   Fl_Window window(1300, 800);
   Fl_Help_View view(0, 0, 1300, 800);
   view.textsize(14);
   window.end();
   view.value(html.c_str());
   start = std::chrono::steady_clock::now();
   for (int i = 0; i < rounds; ++i)
      view.value(html.c_str());
   const double peerMs = msSince(start) / rounds;
   std::string typed = editHtml;
   const size_t at = editHtml.find(' ', editHtml.size() / 2) + 1;
   start = std::chrono::steady_clock::now();
   for (int i = 0; i < 200; ++i)
   {
      typed.insert(at + size_t(i), 1, char(i % 10 == 9 ? ' ' : 'a' + i % 26));
      view.value(typed.c_str());
   }
   const double peerTypingMs = msSince(start);
   std::printf("Fl_Help_View layout of %zu bytes of HTML: %.3f ms (ratio %.2f)\n", html.size(),
               peerMs, reflowMs / peerMs);
   std::printf("Fl_Help_View, 200 keystrokes into %zu bytes: %.2f ms (ratio %.2f)\n",
               editHtml.size(), peerTypingMs, typingMs / peerTypingMs);
   return 0;
}
