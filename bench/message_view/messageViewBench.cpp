// bench_message_view: wrapping message-view lines against GNU fold.
//
// 1000 messages of 2000 characters (words of 1 to 12 letters and single
// blanks) in a fixed-advance font (every glyph advances 8 and is 8 wide) at
// a width of 80 columns (8 x 80 + 1 units, no continued-line indent), so
// the view breaks exactly where `fold -s -w 80` does: after the last blank
// that fits, or after the 80th character of a word that does not.  The
// program checks that both give the same number of lines, then times the
// view's wrapping of all messages against fold on the same text, in CPU
// time (the view's thread's, and fold's process's as its shell's children
// count it: on a shared machine wall time also counts the waits for a
// core).  fold's time is its run over the text less its run over an empty
// file, so that starting the process and opening the files do not count.  It also wraps
// one message of 2000 and one of 200000 characters: linear wrapping takes
// the same time per character for both.  Target: linear, no slower than
// fold.
//
//   bench_message_view
#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "gui/containers/guiMessageVectorCtrl.h"

#include "../benchBest.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int Columns = 80;
constexpr int Advance = 8;

GFont* makeFixedFont()
{
   GBitmap* page = new GBitmap(256, 256, false, GBitmap::RGBA);
   page->setPath("fonts/benchFixed.png");
   ResourceMgr::getShared()->add(page);
   page->release();
   std::string glyphs;
   int count = 0;
   for (unsigned c = 32; c < 127; ++c, ++count)
      glyphs += "char id=" + std::to_string(c) + " x=" + std::to_string((count % 32) * 8) +
                " y=" + std::to_string((count / 32) * 12) + " width=8 height=11 xoffset=0 " +
                "yoffset=1 xadvance=" + std::to_string(Advance) + " page=0 chnl=15\n";
   std::string d = "info face=\"BenchFixed\" size=14 bold=0 italic=0\n"
                   "common lineHeight=16 base=12 pages=1\npage id=0 file=\"benchFixed.png\"\n"
                   "chars count=" + std::to_string(count) + "\n" + glyphs;
   std::vector<U8> bytes(d.begin(), d.end());
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   GFont* font = new GFont;
   if (!font->readFNT(stream))
      std::abort();
   return font;
}

/// Words of 1 to 12 letters and single blanks, from a fixed seed.
std::string makeMessage(size_t length, unsigned& seed)
{
   std::string text;
   while (text.size() < length)
   {
      seed = seed * 1103515245u + 12345u;
      const size_t word = 1 + (seed >> 16) % 12;
      for (size_t i = 0; i < word && text.size() < length; ++i)
         text += char('a' + (seed >> (i % 8)) % 26);
      if (text.size() < length)
         text += ' ';
   }
   return text;
}

/// CPU seconds of the finished child processes (user and system).
double childCpuSeconds()
{
   rusage usage;
   getrusage(RUSAGE_CHILDREN, &usage);
   return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
   return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Wraps every message; the number of physical lines.
size_t wrapAll(const GFont& font, const std::vector<std::string>& messages)
{
   size_t lines = 0;
   for (const std::string& message : messages)
      lines += GuiMessageVectorCtrl::wrapText(&font, message.c_str(), Columns * Advance + 1, 0)
                  .lines.size();
   return lines;
}

/// Nanoseconds per character of wrapping one message, best of a few runs.
double nanosPerChar(const GFont& font, const std::string& message)
{
   double best = 1e30;
   for (int run = 0; run < 5; ++run)
   {
      const auto start = std::chrono::steady_clock::now();
      GuiMessageVectorCtrl::wrapText(&font, message.c_str(), Columns * Advance + 1, 0);
      best = std::min(best, secondsSince(start));
   }
   return best * 1e9 / double(message.size());
}

} // namespace

int main()
{
   StringTable::create();
   FrameAllocator::init();
   TextureManager::create();
   // The descriptor's page is looked up in the font folder.
   Con::setVariable("$fontPath", "fonts");
   GFont* font = makeFixedFont();

   unsigned seed = 1;
   std::vector<std::string> messages;
   for (int i = 0; i < 1000; ++i)
      messages.push_back(makeMessage(2000, seed));

   const char* path = "bench_message_view.txt";
   FILE* file = std::fopen(path, "w");
   if (!file)
      return 1;
   for (const std::string& message : messages)
      std::fprintf(file, "%s\n", message.c_str());
   std::fclose(file);

   // The same break points: fold's output has as many lines as the view.
   const std::string count = "fold -s -w " + std::to_string(Columns) + " " + path + " | wc -l";
   FILE* pipe = popen(count.c_str(), "r");
   size_t foldLines = 0;
   if (!pipe || std::fscanf(pipe, "%zu", &foldLines) != 1)
      return 1;
   pclose(pipe);
   const size_t viewLines = wrapAll(*font, messages);
   std::printf("lines: view %zu, fold %zu (%s)\n", viewLines, foldLines,
               viewLines == foldLines ? "the same" : "DIFFERENT");

   const char* emptyPath = "bench_message_view_empty.txt";
   if (FILE* empty = std::fopen(emptyPath, "w"))
      std::fclose(empty);
   else
      return 1;
   auto timeFold = [](const char* input) {
      const std::string fold =
          "fold -s -w " + std::to_string(Columns) + " " + input + " > /dev/null";
      const double start = childCpuSeconds();
      if (std::system(fold.c_str()) != 0)
         std::exit(1);
      return childCpuSeconds() - start;
   };
   double viewBest = 1e30, foldBest = 1e30, emptyBest = 1e30;
   for (int run = 0; run < 7; ++run)
   {
      const double start = threadCpuSeconds();
      wrapAll(*font, messages);
      viewBest = std::min(viewBest, threadCpuSeconds() - start);
      foldBest = std::min(foldBest, timeFold(path));
      emptyBest = std::min(emptyBest, timeFold(emptyPath));
   }
   std::remove(emptyPath);
   const double foldWork = foldBest - emptyBest;
   std::printf("1000 messages of 2000 characters: view %.2f ms, fold %.2f ms (%.2f ms over the text "
               "less %.2f ms over an empty file) (%.2fx)\n",
               viewBest * 1e3, foldWork * 1e3, foldBest * 1e3, emptyBest * 1e3, viewBest / foldWork);

   unsigned longSeed = 7;
   const std::string shortMessage = makeMessage(2000, longSeed);
   const std::string longMessage = makeMessage(200000, longSeed);
   std::printf("per character: %.1f ns at 2000 characters, %.1f ns at 200000\n",
               nanosPerChar(*font, shortMessage), nanosPerChar(*font, longMessage));
   std::remove(path);
   font->release();
   return 0;
}
