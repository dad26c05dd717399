// Sequential reading through FileStream and archive member streams.
//
// The archive (a 64 MiB stored member and the same bytes deflated) is made by
// the fixture writer on first run, or named by GAME_BENCH_ARCHIVE.
// bench/compare_inflate.py sets the deflate member's rate against Python's
// zlib.decompress of the same bytes.
#include "core/archiveMgr.h"
#include "core/fileStream.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// 64 << 20 is 67,108,864 bytes, the 1,048,576-byte pattern times 64 repeats in archivePath's
// description. Change them together, or readAll reports a short read.
constexpr U32 MemberSize = 64u << 20;

std::string archivePath()
{
   if (const char* path = std::getenv("GAME_BENCH_ARCHIVE"))
      return path;
   std::string path = std::string(GAME_BINARY_DIR) + "/bench/streams.twa";
   // An archive already at this path is reused as it is, so a change to the description below
   // takes effect only once the old file is deleted.
   if (!isFile(path.c_str()))
   {
      std::string desc = path + ".json";
      FILE* f = fopen(desc.c_str(), "w");
      fprintf(f, R"({"members": [
         {"path": "big/stored.bin", "compression": 0, "pattern": 1048576, "repeat": 64},
         {"path": "big/deflate.bin", "compression": 1, "pattern": 1048576, "repeat": 64}]})");
      fclose(f);
      std::string command = std::string("python3 '") + GAME_SOURCE_DIR +
                            "/tests/tools/fixtures.py' twa '" + path + "' '" + desc + "'";
      if (std::system(command.c_str()) != 0)
         std::abort();
   }
   return path;
}

void start()
{
   // The static's initialiser runs once per process, so each benchmark can call start() first,
   // however often the library re-enters it.
   static bool started = (StringTable::create(), FrameAllocator::init(), true);
   (void)started;
}

void readAll(benchmark::State& state, Stream* stream, U32 chunk)
{
   std::vector<U8> buffer(chunk);
   U64 total = 0;
   for (;;)
   {
      // The bytes delivered are taken from the change in position, which also counts a last read
      // shorter than the chunk.
      U32 before = stream->getPosition();
      stream->read(chunk, buffer.data());
      U32 got = stream->getPosition() - before;
      if (got == 0 || stream->getStatus() != Stream::StreamOk)
      {
         // The read that ends the loop may still have delivered a partial chunk, so it is counted
         // before leaving.
         total += got;
         break;
      }
      total += got;
   }
   benchmark::DoNotOptimize(buffer.data());
   // Tests for less, not unequal: BM_FileStreamRead reads the whole archive, which is longer than
   // its stored member.
   if (total < MemberSize)
      state.SkipWithError("short read");
}

void BM_FileStreamRead(benchmark::State& state)
{
   start();
   std::string path = archivePath();
   S64 size = getFileSize(path.c_str());
   for (auto _ : state)
   {
      FileStream stream;
      if (!stream.open(path.c_str(), FileStream::ModeRead))
      {
         state.SkipWithError("no archive");
         break;
      }
      readAll(state, &stream, U32(state.range(0)));
   }
   state.SetBytesProcessed(S64(state.iterations()) * size);
}
BENCHMARK(BM_FileStreamRead)->Arg(4096)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_MemberRead(benchmark::State& state, const char* member)
{
   start();
   ArchiveMgr* archives = new ArchiveMgr;
   if (!archives->mount(archivePath().c_str(), false))
      state.SkipWithError("no archive");
   for (auto _ : state)
   {
      // A new stream for each pass starts the member from its first byte, so opening it is part of
      // the measured time.
      Stream* stream = archives->OpenStream(member);
      if (!stream)
      {
         state.SkipWithError("member does not open");
         break;
      }
      readAll(state, stream, 1 << 20);
      delete stream;
   }
   // Counts unpacked bytes for both members, so the stored and deflate rates compare directly.
   state.SetBytesProcessed(S64(state.iterations()) * MemberSize);
   archives->release();
}
BENCHMARK_CAPTURE(BM_MemberRead, stored, "big/stored.bin")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemberRead, deflate, "big/deflate.bin")->Unit(benchmark::kMillisecond);

void BM_SmallReads(benchmark::State& state)
{
   start();
   ArchiveMgr* archives = new ArchiveMgr;
   archives->mount(archivePath().c_str(), false);
   // Argument 1 reads the stored member, 0 the archive file itself.
   Stream* stream = state.range(0) ? archives->OpenStream("big/stored.bin") : nullptr;
   FileStream file;
   if (!stream)
   {
      file.open(archivePath().c_str(), FileStream::ModeRead);
      stream = &file;
   }
   U32 value;
   for (auto _ : state)
   {
      // After 16,777,216 four-byte reads the 64 MiB member is used up; the next read fails and
      // rewinds for the following iteration.
      if (!stream->read(&value))
         stream->setPosition(0);
      benchmark::DoNotOptimize(value);
   }
   state.SetBytesProcessed(S64(state.iterations()) * 4);
   // Only the member stream is on the heap; file is a local.
   if (stream != &file)
      delete stream;
   archives->release();
}
BENCHMARK(BM_SmallReads)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
