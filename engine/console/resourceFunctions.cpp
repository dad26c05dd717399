// Script functions of the archives, the resource cache and the frame
// allocator, written against their public interfaces.
#include "console/console.h"

#include "core/archiveMgr.h"
#include "core/fileStream.h"
#include "core/frameAllocator.h"
#include "core/resourceDict.h"
#include "core/resourceFacade.h"
#include "core/resourceManager.h"
#include "platform/platform.h"

#include <cstdarg>

// --- archives ------------------------------------------------------------------------------

ConsoleFunction(mountArchive, void, 3, 3, "")
{
   ArchiveMgr::getShared()->mount(argv[1], strToBool(argv[2]));
}

ConsoleFunction(UnmountArchive, void, 2, 2, "")
{
   ArchiveMgr::getShared()->unmount(argv[1]);
}

// --- resources -----------------------------------------------------------------------------

namespace {

/// Prints one listing line to the console and, when open, to the file.
void printListLine(FileStream* file, const char* format, ...)
   __attribute__((format(printf, 2, 3)));

void printListLine(FileStream* file, const char* format, ...)
{
   char line[1024];
   va_list args;
   va_start(args, format);
   strFormatV(line, sizeof(line), format, args);
   va_end(args);
   Con::printf("%s", line);
   if (file)
   {
      file->write(U32(strLength(line)), line);
      file->write(1, "\n");
   }
}

void printResourceList(S32 argc, const char** argv, bool unreferencedOnly)
{
   FileStream file;
   FileStream* out = nullptr;
   if (argc > 1 && ResourceFacade::openFileForWrite(file, argv[1], FileStream::ModeWrite))
      out = &file;

   ResourceMgr* manager = ResourceMgr::getShared();
   S32 count = manager->getResourceCount();
   printListLine(out, unreferencedOnly ? "Unreferenced Resources:" : "Resources:");

   // The walk holds one reference on the entry it returns: an entry with a
   // count of 2 is held by the cache alone.
   S32 unreferenced = 0;
   ResourceDictIterator walk(manager->getCache());
   while (ResourceObj* r = walk.next())
   {
      bool alone = r->getRefCount() == 2;
      if (alone)
         ++unreferenced;
      if (!unreferencedOnly)
         printListLine(out, "%d reference(s) to %s/%s", r->getRefCount() - 1, r->mFolder,
                       r->mName);
      else if (alone)
         printListLine(out, "1 reference to %s/%s", r->mFolder, r->mName);
   }
   printListLine(out, "%d resources, %d unreferenced", count, unreferenced);
   file.close();
}

} // namespace

ConsoleFunction(PrintResources, void, 1, 2, "")
{
   printResourceList(argc, argv, false);
}

ConsoleFunction(PrintUnreferencedResources, void, 1, 2, "")
{
   printResourceList(argc, argv, true);
}

ConsoleFunction(isFileLoaded, bool, 2, 2, "")
{
   return ResourceMgr::getShared()->find(argv[1]) != nullptr;
}

ConsoleFunction(setModPaths, void, 2, 2, "")
{
}

// --- frame allocator -----------------------------------------------------------------------

ConsoleFunction(getMaxFrameAllocation, S32, 1, 1, "")
{
   return S32(FrameAllocator::getMaxAllocation());
}
