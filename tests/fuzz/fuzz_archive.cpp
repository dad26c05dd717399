// Any bytes as an archive file: mounted both from disk and from memory, then
// every member it lists is opened and read to its end.
#include "core/archiveMgr.h"
#include "core/frameAllocator.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "fuzzFiles.h"

#include <string>
#include <vector>

namespace {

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
   for (const std::string& path : paths)
   {
      Stream* stream = archives->OpenStream(path.c_str());
      if (!stream)
         continue;
      readToEnd(stream);
      delete stream;
   }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (FrameAllocator::init(), StringTable::create(), true);
   static ScratchFile scratch("/tmp/fuzzArchiveXXXXXX");
   (void)started;
   if (size > 65536)
      return 0;
   scratch.write(data, size);

   for (bool readWhole : {false, true})
   {
      ArchiveMgr* archives = new ArchiveMgr;
      if (archives->mount(scratch.path.c_str(), readWhole))
         readMembers(archives);
      archives->release();
   }
   return 0;
}
