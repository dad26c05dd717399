// Any bytes as a zip file: its central directory is read and every member it
// lists is opened and read to its end.
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "core/zipDirectory.h"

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
      char pattern[] = "/tmp/fuzzZipXXXXXX";
      int fd = mkstemp(pattern);
      if (fd < 0)
         abort();
      close(fd);
      path = pattern;
   }
   ~ScratchFile() { unlink(path.c_str()); }
};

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

   ZipDirectory dir;
   if (!dir.open(path.c_str()))
      return 0;
   std::vector<U8> buffer(4096);
   for (U32 i = 0; i < dir.getEntries().size(); ++i)
   {
      Stream* stream = dir.openMember(i);
      if (!stream)
         continue;
      while (stream->read(U32(buffer.size()), buffer.data()) &&
             stream->getStatus() == Stream::StreamOk)
         ;
      delete stream;
   }
   return 0;
}
