// bench_text: measuring and drawing text.
//
// Measuring: GFont::getTextWidth of 10 KB of mixed UTF-8 (ASCII, Latin-1 and
// characters the font lacks) against the floor of the same work done with
// the system's tools: glibc's iconv to UTF-16 and a plain sum over a table
// of advances.  Target: within 2x of the floor.
//
// Drawing, in the game's window on a real OpenGL driver: 10,000 glyphs a
// frame from one page, 100 lines of 100 glyphs, one drawText call a line,
// against a frame that only clears and swaps.  It reports frames per second,
// the drawing thread's CPU time per frame and in the drawText calls (also
// with the driver's draws dropped: drawText's own share), and the device's
// OpenGL calls and draws per frame.  Target: no call per glyph; one
// draw per run from one page.  The window needs a display (DISPLAY, with
// SDL_VIDEODRIVER=x11; docs/benchmarks.md); without one the drawing half is skipped.
// With Mesa's llvmpipe, LP_NUM_THREADS=0 keeps rasterising on the drawing
// thread, so its CPU time is the whole cost.
//
//   bench_text [BENCHMARK OPTIONS] [--draw-seconds=S]
#include "../benchFrames.h"
#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "render/draw2D.h"
#include "scenes/renderScenes.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

GFont* gFont = nullptr;
std::string gText;
std::vector<float> gAdvances(65536, 0.0f);

/// A font with every ASCII and Latin-1 character on one 256 x 256 page.
GFont* makeFont()
{
   // White texels of varying coverage, so the text blends as real glyphs do.
   GBitmap* page = new GBitmap(256, 256, false, GBitmap::RGBA);
   for (U32 y = 0; y < 256; ++y)
      for (U32 x = 0; x < 256; ++x)
         page->setPixelColor(x, y, ColorI(255, 255, 255, U8((x * 7 + y * 13) & 255)));
   page->setPath("fonts/bench.png");
   ResourceMgr::getShared()->add(page);
   page->release();
   std::string d = "info face=\"Bench\" size=14 bold=0 italic=0\n"
                   "common lineHeight=16 base=12 pages=1\npage id=0 file=\"bench.png\"\n";
   std::string glyphs;
   int count = 0;
   for (unsigned c = 32; c < 256; ++c)
   {
      if (c >= 127 && c < 160)
         continue;
      const int advance = 5 + int(c % 7);
      glyphs += "char id=" + std::to_string(c) + " x=" + std::to_string((count % 32) * 8) +
                " y=" + std::to_string((count / 32) * 12) + " width=7 height=11 xoffset=0 " +
                "yoffset=1 xadvance=" + std::to_string(advance) + " page=0 chnl=15\n";
      gAdvances[c] = float(advance);
      ++count;
   }
   d += "chars count=" + std::to_string(count) + "\n" + glyphs;
   std::vector<U8> bytes(d.begin(), d.end());
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   GFont* font = new GFont;
   if (!font->readFNT(stream))
      std::abort();
   return font;
}

/// 10 KB of words in ASCII, Latin-1 and a few characters the font lacks.
std::string makeText()
{
   const char* words[] = {"the ", "quick ", "caf\xC3\xA9 ", "na\xC3\xAFve ", "\xE6\x97\xA5\xE6\x9C\xAC ",
                          "brown ", "fox ", "\xC3\xBC" "ber ", "jumps\t", "over "};
   std::string text;
   for (size_t i = 0; text.size() < 10240; ++i)
      text += words[(i * 7) % 10];
   return text;
}

void BM_GetTextWidth(benchmark::State& state)
{
   for (auto _ : state)
      benchmark::DoNotOptimize(gFont->getTextWidth(gText.c_str()));
   state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gText.size()));
}

void BM_IconvAndTableSum(benchmark::State& state)
{
   iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
   std::vector<UTF16> out(gText.size() + 1);
   for (auto _ : state)
   {
      char* in = gText.data();
      size_t inLeft = gText.size();
      char* dst = reinterpret_cast<char*>(out.data());
      size_t outLeft = out.size() * sizeof(UTF16);
      iconv(cd, &in, &inLeft, &dst, &outLeft);
      const size_t units = (out.size() * sizeof(UTF16) - outLeft) / sizeof(UTF16);
      float sum = 0.0f;
      for (size_t i = 0; i < units; ++i)
         sum += gAdvances[out[i]];
      benchmark::DoNotOptimize(sum);
   }
   iconv_close(cd);
   state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gText.size()));
}

const int kLines = 100, kGlyphsPerLine = 100;

/// Rounds of text frames and of empty ones, taking turns; each keeps its best.
void benchDrawing(double seconds)
{
   std::string line;
   for (int i = 0; i < kGlyphsPerLine; ++i)
      line += char('A' + i % 26);
   const ColorI white(255, 255, 255, 255);
   double textCpu = 0;
   U64 textFrames = 0;
   auto drawLines = [&] {
      beginWindowPixelFrame();
      const double cpuStart = threadCpuSeconds();
      for (int l = 0; l < kLines; ++l)
         drawTextN(gFont, Point2F(0, F32(l * 6)), line.c_str(), kGlyphsPerLine, &white);
      textCpu += threadCpuSeconds() - cpuStart;
      ++textFrames;
   };

   startCountingGL();
   FrameMeasure text, empty;
   double bestTextCpuMs = 0;
   for (int round = 0; round < 5; ++round)
   {
      textCpu = 0;
      textFrames = 0;
      const FrameMeasure t = measureFrames(seconds / 10, drawLines);
      if (t.framesPerSecond > text.framesPerSecond)
      {
         text = t;
         bestTextCpuMs = textCpu * 1000.0 / double(textFrames);
      }
      const FrameMeasure e = measureFrames(seconds / 10, beginWindowPixelFrame);
      if (e.framesPerSecond > empty.framesPerSecond)
         empty = e;
   }
   // drawText's own share: the same runs with the driver's draws dropped.
   textCpu = 0;
   textFrames = 0;
   gGL.DrawArrays = [](GLenum, GLint, GLsizei) { ++gGLCalls, ++gGLDraws; };
   measureFrames(seconds / 10, drawLines);
   const double ownCpuMs = textCpu * 1000.0 / double(textFrames);
   stopCountingGL();

   std::printf("\nDrawing %d glyphs a frame from one page, %d drawText runs (800 x 600, %s)\n",
               kLines * kGlyphsPerLine, kLines,
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
   const auto print = [](const char* name, const FrameMeasure& m) {
      std::printf("%-28s %8.1f frames/s %8.2f ms CPU/frame %6.0f OpenGL calls/frame %5.0f "
                  "draws/frame\n",
                  name, m.framesPerSecond, m.cpuMsPerFrame, m.callsPerFrame, m.drawsPerFrame);
   };
   print("10,000 glyphs", text);
   print("clear, finish, swap only", empty);
   std::printf("drawText: %.3f ms CPU a frame (%.3f ms without the driver's draws), %.2f OpenGL "
               "calls and %.2f draws a run\n",
               bestTextCpuMs, ownCpuMs, (text.callsPerFrame - empty.callsPerFrame) / kLines,
               (text.drawsPerFrame - empty.drawsPerFrame) / kLines);
}

} // namespace

BENCHMARK(BM_GetTextWidth);
BENCHMARK(BM_IconvAndTableSum);

int main(int argc, char** argv)
{
   double drawSeconds = 5.0;
   for (int i = 1; i < argc; ++i)
      if (std::strncmp(argv[i], "--draw-seconds=", 15) == 0)
         drawSeconds = std::atof(argv[i] + 15);
   const char* display = std::getenv("DISPLAY");
   const bool window = display && display[0];
   if (window)
      openSceneWindow("bench_text");
   else
   {
      StringTable::create();
      FrameAllocator::init();
      TextureManager::create();
   }
   Con::setVariable("$fontPath", "fonts");
   gFont = makeFont();
   gText = makeText();
   benchmark::Initialize(&argc, argv);
   benchmark::RunSpecifiedBenchmarks();
   if (window)
      benchDrawing(drawSeconds);
   else
      std::printf("\nDrawing: skipped, no display (set DISPLAY and SDL_VIDEODRIVER=x11)\n");
   gFont->release();
   if (window)
      closeSceneWindow();
   return 0;
}
