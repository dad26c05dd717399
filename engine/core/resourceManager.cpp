/*
 * Turns paths into shared resources. On a cache miss, load has Create open a stream, pick a type
 * by extension and run its create and read functions; the result, or a marker for a failure, then
 * goes into the cache. Types must be registered before the first load that needs them, since a
 * failed path is not tried again while its marker stays. Both match walks share one iterator, so
 * starting either one restarts the other.
 */
#include "core/resourceManager.h"

#include "core/archiveMgr.h"
#include "core/fileStream.h"
#include "core/stringTable.h"
#include "core/wildcardMatch.h"
#include "platform/platform.h"
#include "platform/platformLog.h"

namespace {

constexpr U32 MaxPathLength = 1023;
constexpr U32 ListPathSize = 256;

ResourceMgr* gSharedResourceMgr = nullptr;

bool isMissing(const ResourceObj* resource)
{
   return dynamic_cast<const MissingResourceObj*>(resource) != nullptr;
}

} // namespace

S32 getFileExtensionOffset(const char* path)
{
   // "a.b.png" gives 3. A path whose only dot is its first character gives 0 as well, the same as
   // no dot.
   const char* dot = strFindLastCharConst(path, '.');
   return dot ? S32(dot - path) : 0;
}

ResourceMgr::ResourceMgr(const char* name)
{
   mName = StringTable->insert(name ? name : "UnknownResourceMgr");
   mCache = new ResourceDict;
}

ResourceMgr::~ResourceMgr()
{
   // The iterator lets go of its entries and of the dictionary first, so the release below can be
   // the last one and destroy the cache.
   mMatchIterator.reset(nullptr);
   clear();
   mCache->release();
}

ResourceMgr* ResourceMgr::getShared()
{
   if (!gSharedResourceMgr)
      gSharedResourceMgr = new ResourceMgr("SharedResourceMgr");
   return gSharedResourceMgr;
}

void ResourceMgr::destroyShared()
{
   // The manager outlives this call if someone else retained it. A later getShared makes a new
   // manager with no types registered.
   if (gSharedResourceMgr)
      gSharedResourceMgr->release();
   gSharedResourceMgr = nullptr;
}

void ResourceMgr::registerType(const char* extension, CreateFunction create, ReadFunction read)
{
   // A null read function is accepted here, but createFromStream then fails for that type. When an
   // extension is registered twice, the first entry stays in effect, as the search stops there.
   if (!extension || !create || mTypeCount >= MaxTypes)
      return;
   mTypes[mTypeCount++] = {StringTable->insert(extension), create, read};
}

ResourceObj* ResourceMgr::Create(const char* path)
{
   if (!path)
      return nullptr;
   Stream* stream = openStream(path, false);
   if (!stream)
      return nullptr;
   // The stream is deleted right after this call, so a read function must not leave the resource
   // pointing at it.
   ResourceObj* resource = createFromStream(path, *stream);
   delete stream;
   return resource;
}

ResourceObj* ResourceMgr::createFromStream(const char* path, Stream& stream)
{
   char buffer[MaxPathLength + 1];
   strCopyN(buffer, path, MaxPathLength);
   buffer[MaxPathLength] = 0;
   const char* extension = strFindLastCharConst(buffer, '.');
   const ResourceTypeEntry* type = nullptr;
   for (U32 i = 0; extension && i < mTypeCount && !type; ++i)
   {
      if (!strCompareNoCase(mTypes[i].extension, extension))
         type = &mTypes[i];
   }
   if (!type)
   {
      Log::errorf("ResourceMgr::Create: Request for unrecognized resource type '%s'", path);
      return nullptr;
   }

   ResourceObj* resource = type->create();
   if (resource)
   {
      // The path is set before reading, so the read function can already ask the resource for its
      // name and folder.
      resource->setPath(path);
      if (!type->read || !type->read(resource, stream))
      {
         resource->release();
         resource = nullptr;
      }
   }
   return resource;
}

ResourceObj* ResourceMgr::load(const char* path)
{
   if (!path)
      return nullptr;
   // A marker ends the load here without opening the path again.
   if (ResourceObj* cached = mCache->find(path))
      return isMissing(cached) ? nullptr : cached;

   if (ResourceObj* resource = Create(path))
   {
      // A path the cache cannot hold (its hash is the empty value) would
      // leave the caller a resource nobody keeps: give none instead.
      const bool cached = mCache->add(resource);
      // The count is 1 from creation, 2 once cached and 1 again here. If the cache refused the
      // resource, this release drops the creator's reference, so the pointer must not be used
      // afterwards.
      resource->release();
      return cached ? resource : nullptr;
   }
   // The marker keeps the creator's reference, so purging never forgets
   // that the path failed.
   MissingResourceObj* missing = new MissingResourceObj;
   missing->setPath(path);
   // The creator's and the cache's references make 2, and purge takes only entries at 1. A refused
   // marker has just the creator's reference, which is dropped here.
   if (!mCache->add(missing))
      missing->release();
   return nullptr;
}

ResourceObj* ResourceMgr::find(const char* path) const
{
   ResourceObj* cached = mCache->find(path);
   return cached && !isMissing(cached) ? cached : nullptr;
}

void ResourceMgr::add(ResourceObj* resource)
{
   mCache->add(resource);
}

void ResourceMgr::releaseMissingMark(ResourceObj* resource)
{
   // At a count of 1 only the cache's reference is left. Dropping that one would destroy an entry
   // that is still chained, and clear reads its mNext right after this call.
   if (isMissing(resource) && resource->getRefCount() > 1)
      resource->release();
}

void ResourceMgr::remove(ResourceObj* resource)
{
   if (!resource)
      return;
   // Both references of a marker go, so a later load can try the path again.
   releaseMissingMark(resource);
   mCache->remove(resource);
}

void ResourceMgr::clear()
{
   // Missing markers hold a reference of their own; it goes with the cache.
   for (U32 i = 0; i < ResourceDict::BucketCount; ++i)
   {
      for (ResourceObj* r = mCache->getBucket(i); r; r = r->mNext)
         releaseMissingMark(r);
   }
   mCache->clear();
}

Stream* ResourceMgr::openStream(const char* path, bool forWriting)
{
   if (!path || forWriting)
      return nullptr;
   ArchiveMgr* archives = ArchiveMgr::getShared();
   // Once an archive claims the path, its result is returned as it is and the disk is not tried.
   if (archives->isFileInArchive(path))
      return archives->OpenStream(path);

   FileStream* file = new FileStream;
   if (file->open(path, FileStream::ModeRead))
      return file;
   delete file;
   return nullptr;
}

ResourceObj* ResourceMgr::nextMatch(const char* pattern, bool continuing, bool multi)
{
   if (!continuing)
      mMatchIterator.reset(mCache);
   char path[ListPathSize];
   // The iterator holds the returned entry only until the walk moves on or restarts, so a caller
   // that keeps it must retain it. Patterns see at most the first 255 characters of a path.
   while (ResourceObj* r = mMatchIterator.next())
   {
      r->getFullPath(path, sizeof(path));
      if (multi ? isWildcardMatchList(pattern, path, false) : isWildcardMatch(pattern, path, false))
         return r;
   }
   return nullptr;
}

ResourceObj* ResourceMgr::findMatch(const char* pattern, bool continuing)
{
   return nextMatch(pattern, continuing, false);
}

ResourceObj* ResourceMgr::findMatchMultiExprs(const char* patterns, bool continuing)
{
   return nextMatch(patterns, continuing, true);
}

void ResourceMgr::dump()
{
   Log::printf("Resource Manager '%s': %d resources", mName, mCache->getCount());
   ResourceDictIterator walk(mCache);
   // The walk itself holds a reference on the entry it returned, so a resource that only the cache
   // keeps prints 2.
   while (ResourceObj* r = walk.next())
      Log::printf("   %s/%s, %d references", r->mFolder, r->mName, r->getRefCount());
}
