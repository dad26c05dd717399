// Image coding through the bitmap's readers and writers against the
// libraries' own paths, in one binary on the same bytes: a 2,048 x 2,048 RGBA
// PNG decoded and encoded (level 6) by readPNG/writePNG and by libpng's
// simplified interface (png_image_*), and a 2,048 x 2,048 JPEG decoded by
// readJPEG and by libjpeg-turbo's TurboJPEG interface.  Each time is the best
// of several runs in CPU time; the ratio is ours over the library's.
//
//   bench_images [RUNS]   (needs libturbojpeg0-dev: scripts/deps.sh --bench)
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr U32 Side = 2048;

double cpuSeconds()
{
   timespec t;
   clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
   return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double best(int runs, const std::function<void()>& body)
{
   double fastest = 1e30;
   for (int i = 0; i < runs; ++i)
   {
      double start = cpuSeconds();
      body();
      fastest = std::min(fastest, cpuSeconds() - start);
   }
   return fastest;
}

/// Smooth gradients with a little noise: a texture, not a photograph of noise.
void paint(GBitmap& bitmap)
{
   U8* p = bitmap.getWritableBits(0);
   const U32 bpp = bitmap.getBytesPerPixel();
   U32 seed = 1;
   for (U32 y = 0; y < Side; ++y)
      for (U32 x = 0; x < Side; ++x, p += bpp)
      {
         seed = seed * 1103515245u + 12345u;
         const U32 noise = (seed >> 16) & 7;
         p[0] = U8((x / 8 + noise) & 0xFF);
         p[1] = U8((y / 8 + noise) & 0xFF);
         p[2] = U8(((x + y) / 16) & 0xFF);
         if (bpp == 4)
            p[3] = U8(x < Side / 2 ? 255 : (y & 0xFF));
      }
}

std::vector<U8> encoded(const std::function<bool(Stream&)>& write)
{
   std::vector<U8> out(64u << 20);
   MemStream stream(U32(out.size()), out.data(), false, true);
   if (!write(stream))
   {
      std::fprintf(stderr, "bench_images: encoding failed\n");
      std::exit(1);
   }
   out.resize(stream.getPosition());
   return out;
}

void report(const char* what, double ours, double library)
{
   std::printf("%-12s ours %8.2f ms   library %8.2f ms   ratio %.3f\n", what, ours * 1e3,
               library * 1e3, ours / library);
}

} // namespace

int main(int argc, char** argv)
{
   const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
   StringTable::create();
   FrameAllocator::init();

   GBitmap rgba(Side, Side, false, GBitmap::RGBA);
   paint(rgba);
   GBitmap rgb(Side, Side, false, GBitmap::RGB);
   paint(rgb);
   std::vector<U8> png = encoded([&](Stream& s) { return rgba.writePNG(s); });
   std::vector<U8> jpeg = encoded([&](Stream& s) { return rgb.writeJPEG(s); });
   std::printf("PNG %zu bytes, JPEG %zu bytes, %d runs each\n", png.size(), jpeg.size(), runs);

   const double readPng = best(runs, [&] {
      MemStream stream(U32(png.size()), png.data(), true, false);
      GBitmap bitmap;
      if (!bitmap.readPNG(stream))
         std::exit(1);
   });
   const double libpngRead = best(runs, [&] {
      png_image image = {};
      image.version = PNG_IMAGE_VERSION;
      if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
         std::exit(1);
      image.format = PNG_FORMAT_RGBA;
      std::vector<U8> pixels(PNG_IMAGE_SIZE(image));
      if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
         std::exit(1);
   });
   report("PNG decode", readPng, libpngRead);

   std::vector<U8> sink(64u << 20);
   const double writePng = best(runs, [&] {
      MemStream stream(U32(sink.size()), sink.data(), false, true);
      if (!rgba.writePNG(stream))
         std::exit(1);
   });
   const double libpngWrite = best(runs, [&] {
      png_image image = {};
      image.version = PNG_IMAGE_VERSION;
      image.width = Side;
      image.height = Side;
      image.format = PNG_FORMAT_RGBA;
      png_alloc_size_t size = sink.size();
      if (!png_image_write_to_memory(&image, sink.data(), &size, 0, rgba.getBits(0), 0, nullptr))
         std::exit(1);
   });
   report("PNG encode", writePng, libpngWrite);

   const double readJpeg = best(runs, [&] {
      MemStream stream(U32(jpeg.size()), jpeg.data(), true, false);
      GBitmap bitmap;
      if (!bitmap.readJPEG(stream))
         std::exit(1);
   });
   tjhandle turbo = tjInitDecompress();
   const double turboRead = best(runs, [&] {
      std::vector<U8> pixels(size_t(Side) * Side * 3);
      if (tjDecompress2(turbo, jpeg.data(), jpeg.size(), pixels.data(), Side, 0, Side, TJPF_RGB,
                        0) != 0)
         std::exit(1);
   });
   tjDestroy(turbo);
   report("JPEG decode", readJpeg, turboRead);

   FrameAllocator::destroy();
   StringTable::destroy();
   return 0;
}
