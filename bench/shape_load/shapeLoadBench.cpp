// Shape files: reading and writing a generated shape of about 5 MB (eleven
// 100 x 100 grids with texture coordinates, two sequences of keys) through
// TSShape::read and TSShape::write on file streams, against a plain fread
// of the same bytes into memory plus a memcpy of them (reading), and a
// memcpy plus an fwrite (writing).  Each time is the best of several runs in
// the thread's CPU time, its system calls included (the file stays in the
// page cache, and on a shared machine wall time also counts the waits for a
// core), ours and the plain copy's runs taking turns; the ratio is ours over
// the plain copy's, and the target is 4 or less for both.
//
//   bench_shape_load [RUNS]
#include "../benchBest.h"
#include "console/console.h"
#include "core/fileStream.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "dgl/textureManager.h"
#include "shapes/shapeDesc.h"
#include "ts/tsShape.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double Target = 4.0;
constexpr int Grids = 11;

std::string description()
{
   std::string text = "version 29\nmaterial ground\nnode root\n";
   for (int i = 0; i < Grids; ++i)
   {
      text += "node n" + std::to_string(i) + " parent root translate " + std::to_string(i * 110) +
              " 0 0\nobject o" + std::to_string(i) + " node n" + std::to_string(i) +
              "\nmesh grid 100 100 1 1 height \"sin(x * 0.1) * cos(y * 0.1) * " +
              std::to_string(i + 1) + "\" material ground\n";
   }
   text += "detail high 64\nsequence spin cyclic keys 32\n";
   for (int i = 0; i < Grids; ++i)
      text += "spin n" + std::to_string(i) + " 0 0 1\nmove n" + std::to_string(i) + " 0 0 5\n";
   text += "sequence walk keys 16\nwalk 10 90 64\n";
   return text;
}

bool report(const char* what, double ours, double plain)
{
   const double ratio = ours / plain;
   std::printf("%-8s shape %8.3f ms   fread/fwrite + memcpy (floor) %8.3f ms   %5.2f x the floor  %s\n", what,
               ours * 1e3, plain * 1e3, ratio, ratio <= Target ? "within 4x" : "over 4x");
   return ratio <= Target;
}

} // namespace

int main(int argc, char** argv)
{
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
   FrameAllocator::init();
   StringTable::create();
   Con::init();
   Con::addOutputListener([](U32, const char* text) { std::fprintf(stderr, "%s\n", text); });
   TextureManager::create();

   std::string error;
   std::unique_ptr<TSShape> shape(buildShapeFromText(description().c_str(), error));
   if (!shape)
   {
      std::fprintf(stderr, "bench_shape_load: %s\n", error.c_str());
      return 1;
   }
   const std::vector<U8> bytes = writeShapeBytes(*shape, 29);
   char path[] = "/tmp/shapeloadXXXXXX";
   const int fd = mkstemp(path);
   if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
      return 1;
   close(fd);
   std::printf("shape file: %.2f MB\n", double(bytes.size()) / (1 << 20));

   std::vector<U8> buffer(bytes.size()), copy(bytes.size());
   char outPath[] = "/tmp/shapewriteXXXXXX";
   close(mkstemp(outPath));
   auto plainRead = [&] {
      FILE* f = std::fopen(path, "rb");
      if (std::fread(buffer.data(), 1, buffer.size(), f) != buffer.size())
         std::exit(1);
      std::fclose(f);
      std::memcpy(copy.data(), buffer.data(), buffer.size());
   };
   auto shapeRead = [&] {
      FileStream stream;
      TSShape read;
      if (!stream.open(path, FileStream::ModeRead) || !read.read(stream))
         std::exit(1);
   };
   auto plainWrite = [&] {
      std::memcpy(copy.data(), bytes.data(), bytes.size());
      FILE* f = std::fopen(outPath, "wb");
      std::fwrite(copy.data(), 1, copy.size(), f);
      std::fclose(f);
   };
   auto shapeWrite = [&] {
      FileStream stream;
      if (!stream.open(outPath, FileStream::ModeWrite) || !shape->write(stream))
         std::exit(1);
   };
   // The sides take turns, so that both meet the same load of the machine.
   double best[4] = {1e30, 1e30, 1e30, 1e30};
   for (int run = 0; run < runs; ++run)
   {
      best[0] = std::min(best[0], bestCpuSeconds(1, plainRead));
      best[1] = std::min(best[1], bestCpuSeconds(1, shapeRead));
      best[2] = std::min(best[2], bestCpuSeconds(1, plainWrite));
      best[3] = std::min(best[3], bestCpuSeconds(1, shapeWrite));
   }
   unlink(path);
   unlink(outPath);

   const bool reading = report("reading", best[1], best[0]);
   const bool writing = report("writing", best[3], best[2]);
   return reading && writing ? 0 : 1;
}
