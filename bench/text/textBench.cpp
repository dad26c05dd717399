// bench_text: measuring and drawing text.
//
// Measuring: GFont::getTextWidth of 10 KB of mixed UTF-8 (ASCII, Latin-1 and
// characters the font lacks) against the floor of the same work done with
// the system's tools: glibc's iconv to UTF-16 and a plain sum over a table
// of advances.  Target: within 2x of the floor.
//
// Drawing: 10,000 glyphs from one page in one drawText call through the
// render device, over an OpenGL table that only counts calls (no context is
// needed), reporting the OpenGL calls a frame makes.  Target: no call per
// glyph; one primitive per page change.
#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "render/draw2D.h"
#include "render/glDispatch.h"
#include "render/graphicsShader.h"
#include "render/renderDevice_local.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>
#include <vector>

namespace {

GFont* gFont = nullptr;
std::string gText;
std::vector<float> gAdvances(65536, 0.0f);
unsigned long long gCalls = 0;

/// A font with every ASCII and Latin-1 character on one 256 x 256 page.
GFont* makeFont()
{
   GBitmap* page = new GBitmap(256, 256, false, GBitmap::RGBA);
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

#define GAME_GL_COUNT(result, name, params, args)                                                \
   [] params -> result {                                                                         \
      ++gCalls;                                                                                  \
      return static_cast<result>(0);                                                             \
   },
const GLDispatch kCounting = {GAME_GL_FUNCTIONS(GAME_GL_COUNT) GAME_GLU_FUNCTIONS(GAME_GL_COUNT)};
#undef GAME_GL_COUNT

void BM_DrawTenThousandGlyphs(benchmark::State& state)
{
   const GLDispatch saved = gGL;
   gGL = kCounting;
   gRenderDevice.display.width = 800;
   gRenderDevice.display.height = 600;
   GraphicsShader::init();
   std::string glyphs;
   for (int i = 0; i < 10000; ++i)
      glyphs += char('A' + i % 26);
   unsigned long long calls = 0;
   for (auto _ : state)
   {
      gCalls = 0;
      drawText(gFont, Point2F(0, 0), glyphs.c_str());
      calls = gCalls;
   }
   state.counters["glCallsPerFrame"] = double(calls);
   state.counters["glyphs"] = 10000;
   state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
   GraphicsShader::shutdown();
   gGL = saved;
}

} // namespace

BENCHMARK(BM_GetTextWidth);
BENCHMARK(BM_IconvAndTableSum);
BENCHMARK(BM_DrawTenThousandGlyphs)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
   StringTable::create();
   FrameAllocator::init();
   TextureManager::create();
   Con::setVariable("$fontPath", "fonts");
   gFont = makeFont();
   gText = makeText();
   benchmark::Initialize(&argc, argv);
   benchmark::RunSpecifiedBenchmarks();
   gFont->release();
   return 0;
}
