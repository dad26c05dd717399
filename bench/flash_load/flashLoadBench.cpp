// Flash movies: a generated movie of about 2 MB ("CWS": star-shaped
// polygons, ellipses and rectangles over 4000 shapes, made by mkswf) timed
// three ways, each the best of several runs:
//   loading (create_movie_from_memory) against zlib's own inflate of the
//     same body, in turns and in processor time (target: 1.5 times or less);
//   tessellating every shape against GLU's tessellator called directly on
//     the same contours, in turns and in processor time (target: 1.3 times
//     or less);
//   a load with the cache against a load that tessellates, in wall time
//     (target: the cached load at least 3 times faster).
//
//   bench_flash_load [RUNS]
#include "../benchBest.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "flash/flash_local.h"

#include <GL/glu.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace gameswf;

namespace {

constexpr int Shapes = 4000;

/// Processor seconds the body takes.
double cpuSeconds(const std::function<void()>& body)
{
   auto now = [] {
      timespec t;
      clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
      return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
   };
   const double start = now();
   body();
   return now() - start;
}

std::string description()
{
   std::mt19937 random(7);
   std::uniform_real_distribution<double> unit(0, 1);
   std::string text = "movie version 8 size 800 600 rate 30 compress\n";
   char line[128];
   for (int s = 1; s <= Shapes; ++s)
   {
      text += "shape " + std::to_string(s) + "\n  fill solid 200 10 10\n  fill solid 10 200 10\n"
              "  line 1 0 0 0\n";
      std::snprintf(line, sizeof(line), "  ellipse %.1f %.1f %.1f %.1f fill 2\n",
                    100 + unit(random) * 600, 100 + unit(random) * 400, 20 + unit(random) * 60,
                    20 + unit(random) * 60);
      text += line;
      text += "  rect 10 10 50 30 fill 1 line 1\n  poly fill 1 line 1";
      const double cx = 400, cy = 300;
      for (int p = 0; p < 120; ++p)
      {
         const double angle = 2 * M_PI * p / 120, radius = 50 + unit(random) * 200;
         std::snprintf(line, sizeof(line), " %.2f %.2f", cx + radius * std::cos(angle),
                       cy + radius * std::sin(angle));
         text += line;
      }
      text += "\nend\n";
   }
   return text + "place 1 depth 1\nframe\n";
}

std::vector<U8> readAll(const std::string& path)
{
   std::ifstream in(path, std::ios::binary);
   return std::vector<U8>(std::istreambuf_iterator<char>(in), {});
}

/// Every shape of the definition tessellated now.
void tessellateAll(movie_def_impl* def)
{
   for (int s = 1; s <= Shapes; ++s)
      static_cast<shape_def*>(def->get_character(U16(s)))->tessellate();
}

} // namespace

int main(int argc, char** argv)
{
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
   FrameAllocator::init();
   StringTable::create();
   register_log_callback([](bool, const char* message) { std::fputs(message, stderr); });

   const std::string dir = "/tmp/bench_flash_load";
   std::system(("mkdir -p " + dir).c_str());
   {
      std::ofstream out(dir + "/movie.swfd");
      out << description();
   }
   if (std::system((std::string(MKSWF) + " " + dir + "/movie.swfd " + dir + "/movie.swf").c_str()))
      return 1;
   const std::vector<U8> file = readAll(dir + "/movie.swf");
   const U32 bodySize = U32(file[4]) | U32(file[5]) << 8 | U32(file[6]) << 16 | U32(file[7]) << 24;
   std::printf("movie: %zu bytes (%u uncompressed), %d shapes\n", file.size(), bodySize, Shapes);

   // Loading against inflate.
   std::vector<U8> body(bodySize - 8);
   double inflateTime = 1e30, loadTime = 1e30;
   for (int run = 0; run < runs; ++run)
   {
      inflateTime = std::min(inflateTime, cpuSeconds([&] {
         uLongf size = uLongf(body.size());
         uncompress(body.data(), &size, file.data() + 8, uLong(file.size() - 8));
      }));
      loadTime = std::min(loadTime, cpuSeconds([&] {
         movie_definition* def = create_movie_from_memory(file.data(), U32(file.size()));
         def->drop_ref();
      }));
   }
   std::printf("load            %8.2f ms   inflate %8.2f ms   ratio %.2f (target <= 1.5)\n",
               loadTime * 1e3, inflateTime * 1e3, loadTime / inflateTime);

   // Tessellation against GLU on the same contours.
   movie_def_impl* def =
      static_cast<movie_def_impl*>(create_movie_from_memory(file.data(), U32(file.size())));
   tessellateAll(def); // reads every shape's records once
   std::vector<std::vector<std::vector<polyline>>> contours(Shapes);
   for (int s = 1; s <= Shapes; ++s)
   {
      // The contours our tessellation hands GLU, collected once outside the timing.
      shape_def* shape = static_cast<shape_def*>(def->get_character(U16(s)));
      for (size_t f = 0; f < shape->m_fills.size(); ++f)
      {
         std::vector<polyline> pieces;
         for (const shape_path& p : shape->m_paths)
         {
            if (p.m_fill0 != S32(f) && p.m_fill1 != S32(f))
               continue;
            polyline line{F64(p.m_x), F64(p.m_y)};
            F64 px = p.m_x, py = p.m_y;
            for (U32 k = 0; k < p.m_edge_count; ++k)
            {
               const shape_edge& e = shape->m_edges[p.m_first_edge + k];
               if (e.m_curve)
               {
                  const F64 length = std::hypot(e.m_cx - px, e.m_cy - py) +
                                     std::hypot(e.m_ax - e.m_cx, e.m_ay - e.m_cy);
                  const int n = std::clamp(int(std::ceil(length / 20)), 1, 64);
                  for (int i = 1; i < n; ++i)
                  {
                     const F64 t = F64(i) / n, u = 1 - t;
                     line.push_back(u * u * px + 2 * u * t * e.m_cx + t * t * e.m_ax);
                     line.push_back(u * u * py + 2 * u * t * e.m_cy + t * t * e.m_ay);
                  }
               }
               line.push_back(e.m_ax);
               line.push_back(e.m_ay);
               px = e.m_ax;
               py = e.m_ay;
            }
            pieces.push_back(line);
         }
         std::vector<polyline> joined;
         join_contours(pieces, joined);
         contours[size_t(s - 1)].push_back(joined);
      }
   }
   // The two run in turns, timed in processor time, so that a busy machine
   // weighs on both alike.
   double tessTime = 1e30, gluTime = 1e30;
   for (int run = 0; run < runs; ++run)
   {
      tessTime = std::min(tessTime, cpuSeconds([&] { tessellateAll(def); }));
      gluTime = std::min(gluTime, cpuSeconds([&] {
         GLUtesselator* tess = new_tessellator();
         std::vector<F32> triangles;
         for (const auto& shape : contours)
            for (const auto& fill : shape)
            {
               triangles.clear();
               tessellate_contours(tess, fill, triangles);
            }
         delete_tessellator(tess);
      }));
   }
   std::printf("tessellate     %8.2f ms   GLU     %8.2f ms   ratio %.2f (target <= 1.3)\n",
               tessTime * 1e3, gluTime * 1e3, tessTime / gluTime);

   // A cached load against a tessellating one.
   const std::string cachePath = dir + "/movie.csh";
   {
      tu_file out(cachePath.c_str(), "wb");
      cache_options options;
      options.m_include_unused_shapes = true;
      def->output_cached_data(&out, options);
   }
   def->drop_ref();
   const std::vector<U8> cache = readAll(cachePath);
   const double tessellatingLoad = bestWallSeconds(runs, [&] {
      movie_def_impl* d =
         static_cast<movie_def_impl*>(create_movie_from_memory(file.data(), U32(file.size())));
      tessellateAll(d);
      d->drop_ref();
   });
   const double cachedLoad = bestWallSeconds(runs, [&] {
      movie_definition* d = create_movie_from_memory(file.data(), U32(file.size()));
      std::unique_ptr<tu_file> in(create_memory_file(cache.data(), U32(cache.size())));
      if (!d->input_cached_data(in.get()))
         std::abort();
      d->drop_ref();
   });
   std::printf("cached load    %8.2f ms   tessellating load %8.2f ms   %.1f times faster "
               "(target >= 3)\n",
               cachedLoad * 1e3, tessellatingLoad * 1e3, tessellatingLoad / cachedLoad);
   return 0;
}
