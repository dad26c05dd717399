// bench_dbgview_open: opening a script in the debugger's source view.
//
// A generated script of 20,000 lines (tabs, carriage returns, "$" and "%"
// names, lines of 10 to 120 characters) is opened by DbgFileView::open: read
// whole, split into lines with tabs expanded and carriage returns dropped,
// and every line measured once to size the cells.
//
// Floor: reading the same file through the same stream and measuring every
// line once with GFont::getTextWidth, which no viewer of the file can skip.
// Target: the open within 1.5x of the floor.  Best of ROUNDS runs each
// (default 30), the two alternating.
//
//   bench_dbgview_open [ROUNDS]
#include "../../tests/gui/headlessGui.h"
#include "../benchBest.h"

#include "core/resourceFacade.h"
#include "core/stream.h"
#include "editor/dbgFileView.h"
#include "platform/platformFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int LineCount = 20000;

int advance(int c) { return c == ' ' ? 4 : 7; }

/// A view that measures its lines with the profile's font without waking.
class BenchView : public DbgFileView
{
public:
   void holdFont(GuiControlProfile* profile) { holdProfileFont(profile, mFont); }
   void releaseFont() { holdProfileFont(nullptr, mFont); }
};

std::string makeScript()
{
   std::string text;
   unsigned x = 12345;
   for (int i = 0; i < LineCount; ++i)
   {
      x = x * 1103515245u + 12345u;
      const int words = 1 + int((x >> 16) % 12);
      text += "\t";
      for (int w = 0; w < words; ++w)
         text += (w % 3 == 0 ? "%local" : w % 3 == 1 ? "$Global::name" : "call") +
                 std::to_string(w) + " ";
      text += ";\r\n";
   }
   return text;
}

/// The floor: the file read whole and every line measured once.
U32 readAndMeasure(const char* path, GFont* font)
{
   Stream* stream = ResourceFacade::openStream(path);
   if (!stream)
      std::abort();
   std::string contents(stream->getStreamSize(), 0);
   stream->read(U32(contents.size()), contents.data());
   ResourceFacade::closeStream(stream);
   U32 widest = 0;
   size_t start = 0;
   while (start < contents.size())
   {
      size_t end = contents.find('\n', start);
      if (end == std::string::npos)
         end = contents.size();
      contents[end == contents.size() ? end - 1 : end] = 0;
      const U32 width = font->getTextWidth(contents.c_str() + start);
      widest = width > widest ? width : widest;
      start = end + 1;
   }
   return widest;
}

} // namespace

int main(int argc, char** argv)
{
   const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
   char folder[] = "/tmp/dbgViewBenchXXXXXX";
   if (!::mkdtemp(folder) || ::chdir(folder) != 0)
      return 1;
   {
      std::ofstream out("script.cs", std::ios::binary);
      out << makeScript();
   }
   resetDirectories();

   GuiControlProfile* profile = startHeadlessGui(advance, 24);
   profile->incRefCount();
   GFont* font = profile->mFont;

   // The two alternate, round by round, so that both meet the same machine.
   volatile U32 sink = 0;
   U32 lines = 0;
   double floor = 1e30, open = 1e30;
   for (int round = 0; round < rounds; ++round)
   {
      floor = std::min(floor, bestWallSeconds(1, [&] { sink = sink + readAndMeasure("script.cs", font); }));
      open = std::min(open, bestWallSeconds(1, [&] {
         BenchView view;
         view.holdFont(profile);
         if (!view.open("script.cs"))
            std::abort();
         lines = view.getLineCount();
         view.releaseFont();
      }));
   }

   std::printf("dbgview_open: %u lines, open %.2f ms, floor (read + one width a line) %.2f ms, "
               "ratio %.2fx (target 1.5x)\n",
               lines, open * 1e3, floor * 1e3, open / floor);
   std::remove("script.cs");
   ::chdir("/");
   ::rmdir(folder);
   return 0;
}
