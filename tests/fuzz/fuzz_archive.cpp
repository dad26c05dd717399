// Any bytes as an archive file: mounted both from disk and from memory, then
// every member it lists is opened and read to its end.
#include "core/archiveMgr.h"
#include "core/frameAllocator.h"
#include "core/stream.h"
#include "core/stringTable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/// The file each input is written to, removed at exit.
struct ScratchFile
{
   std::string path;
   ScratchFile()
   {
      char pattern[] = "/tmp/fuzzArchiveXXXXXX";
      int fd = mkstemp(pattern);
      if (fd < 0)
         abort();
      close(fd);
      path = pattern;
   }
   ~ScratchFile() { unlink(path.c_str()); }
};

void readMembers(ArchiveMgr* archives)
{
   std::vector<std::string> paths;
   ResourceDict* members = archives->getMembers();
   for (U32 bucket = 0; bucket < ResourceDict::BucketCount; ++bucket)
   {
      for (ResourceObj* r = members->getBucket(bucket); r; r = r->mNext)
      {
         char path[512];
         r->getFullPath(path, sizeof(path));
         paths.push_back(path);
      }
   }
   std::vector<U8> buffer(4096);
   for (const std::string& path : paths)
   {
      Stream* stream = archives->OpenStream(path.c_str());
      if (!stream)
         continue;
      while (stream->read(U32(buffer.size()), buffer.data()) &&
             stream->getStatus() == Stream::StreamOk)
         ;
      delete stream;
   }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (FrameAllocator::init(), StringTable::create(), true);
   static ScratchFile scratch;
   const std::string& path = scratch.path;
   (void)started;
   if (size > 65536)
      return 0;
   FILE* file = fopen(path.c_str(), "wb");
   if (!file)
      abort();
   fwrite(data, 1, size, file);
   fclose(file);

   for (bool readWhole : {false, true})
   {
      ArchiveMgr* archives = new ArchiveMgr;
      if (archives->mount(path.c_str(), readWhole))
         readMembers(archives);
      archives->release();
   }
   return 0;
}
