// Any bytes as a zip file: its central directory is read and every member it
// lists is opened and read to its end.
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "core/zipDirectory.h"
#include "fuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (FrameAllocator::init(), StringTable::create(), true);
   static ScratchFile scratch("/tmp/fuzzZipXXXXXX");
   (void)started;
   if (size > 65536)
      return 0;
   scratch.write(data, size);

   ZipDirectory dir;
   if (!dir.open(scratch.path.c_str()))
      return 0;
   for (U32 i = 0; i < dir.getEntries().size(); ++i)
   {
      Stream* stream = dir.openMember(i);
      if (!stream)
         continue;
      readToEnd(stream);
      delete stream;
   }
   return 0;
}
