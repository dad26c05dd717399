// Packing and unpacking a million mixed packet fields: flags, integers,
// quantised floats, compressed points and prefix-shared strings, in the mix a
// ghost update stream carries.  Reports fields per second.
#include "core/bitStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr U32 kFields = 1000000;
// Must equal the number of writes in one round of pack(): 1,000,000 fields over 5 kinds gives
// 200,000 rounds, and the items/s figures count on that product.
constexpr U32 kKinds = 5;

struct Inputs
{
   std::vector<S32> ints;
   std::vector<F32> floats;
   std::vector<Point3F> points;
   std::vector<std::string> strings;
};

const Inputs& inputs()
{
   static Inputs in = [] {
      Inputs v;
      const U32 perKind = kFields / kKinds;
      U32 seed = 12345;
      auto next = [&seed] {
         seed = seed * 1664525u + 1013904223u;
         // The low bits of a generator that wraps at a power of two repeat quickly, so the lowest
         // eight are dropped before the callers take remainders.
         return seed >> 8;
      };
      for (U32 i = 0; i < perKind; ++i)
      {
         // Masked to 0..65535, which just fits the 16 bits pack() gives it.
         v.ints.push_back(S32(next() & 0xFFFF));
         v.floats.push_back(F32(next() % 1000) / 1000.0f);
         v.points.push_back(Point3F(F32(next() % 20000) / 100.0f - 100.0f,
                                    F32(next() % 20000) / 100.0f - 100.0f,
                                    F32(next() % 2000) / 100.0f));
         char name[32];
         std::snprintf(name, sizeof(name), "dataBlock%u", next() % 64);
         v.strings.push_back(name);
      }
      return v;
   }();
   return in;
}

/// Writes the million fields; gives the bits used.
U32 pack(BitStream& s, char* strings)
{
   const Inputs& in = inputs();
   // The callers pass an uninitialised array, so it is made an empty string before the stream uses
   // it for shared prefixes. unpack() has to start from the same state.
   strings[0] = 0;
   s.setStringBuffer(strings);
   s.setCompressionPoint(Point3F(0, 0, 0));
   for (size_t i = 0; i < in.ints.size(); ++i)
   {
      s.writeFlag((i & 1) != 0);
      s.writeInt(in.ints[i], 16);
      s.writeFloat(in.floats[i], 10);
      s.writeCompressedPoint(in.points[i]);
      s.writeString(in.strings[i].c_str());
   }
   return s.getCurPos();
}

// Reads must follow pack()'s order, bit widths and compression point exactly, since nothing in
// this loop checks what kind of field comes next. The checksum takes something from each field so
// the reads have a used result.
U64 unpack(BitStream& s, char* strings)
{
   const size_t count = inputs().ints.size();
   strings[0] = 0;
   s.setStringBuffer(strings);
   s.setCompressionPoint(Point3F(0, 0, 0));
   U64 checksum = 0;
   Point3F p;
   char text[256];
   for (size_t i = 0; i < count; ++i)
   {
      checksum += s.readFlag();
      checksum += U32(s.readInt(16));
      checksum += U32(s.readFloat(10) * 1000.0f);
      s.readCompressedPoint(&p);
      checksum += U32(p.z);
      s.readString(text);
      // "dataBlock" fills indices 0 to 8, so index 9 is the first digit of the number.
      checksum += U8(text[9]);
   }
   return checksum;
}

std::vector<U8>& buffer()
{
   // 16 MiB, allocated once and shared by both benchmarks.
   static std::vector<U8> b(16 << 20);
   return b;
}

void BM_PackMixedFields(benchmark::State& state)
{
   char strings[256];
   U32 bits = 0;
   for (auto _ : state)
   {
      // A fresh stream each iteration starts writing at the front of the buffer again.
      BitStream s(buffer().data(), S32(buffer().size()));
      bits = pack(s, strings);
      benchmark::DoNotOptimize(bits);
      if (!s.isValid())
         state.SkipWithError("overflow");
   }
   state.SetItemsProcessed(S64(state.iterations()) * kFields);
   state.counters["bytes"] = F64(bits) / 8;
}

void BM_UnpackMixedFields(benchmark::State& state)
{
   char strings[256];
   {
      BitStream s(buffer().data(), S32(buffer().size()));
      // Packed here, outside the timed loop, so this benchmark also works when it is run alone.
      pack(s, strings);
   }
   for (auto _ : state)
   {
      BitStream s(buffer().data(), S32(buffer().size()));
      benchmark::DoNotOptimize(unpack(s, strings));
      if (!s.isValid())
         state.SkipWithError("underflow");
   }
   state.SetItemsProcessed(S64(state.iterations()) * kFields);
}

BENCHMARK(BM_PackMixedFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackMixedFields)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
