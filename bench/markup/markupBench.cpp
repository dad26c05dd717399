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
// a display (DISPLAY; under Xvfb in the test machine, docs/benchmarks.md) and is skipped
// without one.  Target: the same order of time as the peer (within 2x).
//
//   bench_markup [ROUNDS]
#include "../../tests/gui/headlessGui.h"
#include "core/frameAllocator.h"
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
   GuiControlProfile* profile = startHeadlessGui([](int c) { return 5 + c % 7; }, 14);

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
