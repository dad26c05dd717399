/*
 * Forwards resource calls to the shared ResourceMgr, and answers whether a path can be loaded from
 * the archives or the disk. Match results and collected paths are copied into static buffers, so
 * the pointers callers receive show new text once a later call reuses the buffer. The position of
 * a match walk is kept by the manager, not here.
 */
#include "core/resourceFacade.h"

#include "core/archiveMgr.h"
#include "core/resourceManager.h"
#include "core/wildcardMatch.h"
#include "platform/platform.h"
#include "platform/platformFile.h"
#include "platform/platformLog.h"

namespace {

char gMatchPath[ResourceFacade::PathBufferSize];
char gMultiMatchPath[ResourceFacade::PathBufferSize];

// The collected paths stay where the collector can point at them.
constexpr U32 CollectBufferSize = 16384;
constexpr U32 CollectLimit = 16379;
char gCollectBuffer[CollectBufferSize];

// Without a match, *path keeps its old value.
bool giveMatch(ResourceObj* match, char* buffer, const char** path)
{
   if (!match)
      return false;
   match->getFullPath(buffer, ResourceFacade::PathBufferSize);
   *path = buffer;
   return true;
}

} // namespace

Stream* ResourceFacade::openStream(const char* path)
{
   return ResourceMgr::getShared()->openStream(path, false);
}

bool ResourceFacade::openFileForWrite(FileStream& stream, const char* path,
                                      FileStream::AccessMode mode)
{
   if (!isWritablePath(path))
   {
      // A refused stream is closed too, so it does not stay on a file it had open before.
      stream.close();
      Log::errorf("The path \"%s\" is refused for writing: it must be relative and stay inside the "
                  "user folder.",
                  path);
      return false;
   }
   return stream.open(path, mode);
}

void ResourceFacade::closeStream(Stream* stream)
{
   delete stream;
}

ResourceObj* ResourceFacade::find(const char* path)
{
   return ResourceMgr::getShared()->find(path);
}

ResourceObj* ResourceFacade::load(const char* path)
{
   return ResourceMgr::getShared()->load(path);
}

// The new object is not cached: the caller owns its one reference and must release it.
ResourceObj* ResourceFacade::create(const char* path)
{
   return ResourceMgr::getShared()->Create(path);
}

bool ResourceFacade::findMatch(const char* pattern, const char** path, const char* previous)
{
   // Only whether previous is null matters. Its text is not read; the walk goes on from the
   // manager's last entry.
   ResourceObj* match = ResourceMgr::getShared()->findMatch(pattern, previous != nullptr);
   return giveMatch(match, gMatchPath, path);
}

bool ResourceFacade::findMatchMultiExprs(const char* patterns, const char** path,
                                         const char* previous)
{
   ResourceObj* match = ResourceMgr::getShared()->findMatchMultiExprs(patterns, previous != nullptr);
   return giveMatch(match, gMultiMatchPath, path);
}

bool ResourceFacade::isFileLoadable(const char* path)
{
   return ArchiveMgr::getShared()->isFileInArchive(path) || isFile(path);
}

S32 ResourceFacade::collectMatches(MatchCollector& collector)
{
   // Filling restarts at the beginning of the buffer, so paths a collector got from an earlier
   // call are overwritten.
   U32 used = 0;
   char path[PathBufferSize];
   ResourceDictIterator walk(ResourceMgr::getShared()->getCache());
   while (ResourceObj* r = walk.next())
   {
      r->getFullPath(path, sizeof(path));
      U32 length = U32(strLength(path));
      // The walk ends at the first path that does not fit. At the limit, used + length is 16379
      // and the terminator makes it 16380, still inside the 16384 bytes.
      if (used + length > CollectLimit)
         break;
      char* stored = gCollectBuffer + used;
      memCopy(stored, path, length + 1);
      used += length + 1;
      collector.findMatch(stored, false);
   }
   return S32(collector.numMatches());
}
