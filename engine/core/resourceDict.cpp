/*
 * Splits and hashes paths, counts references and keeps resources in hashed chains. The hash stored
 * by setPath picks the bucket in add and again in remove, so it must not change while the resource
 * is chained. Because mNext lives in the resource, an entry can stand in one chain at a time.
 * Unlinking clears mNext before the reference is dropped, as the release may destroy the entry.
 */
#include "core/resourceDict.h"

#include "core/stringTable.h"
#include "platform/platform.h"

SplitPath::SplitPath(const char* path)
{
   strCopyN(mBuffer, path, MaxLength);
   mBuffer[MaxLength] = 0;
   // "a/b/c.png" becomes folder "a/b" and name "c.png": the terminator replaces the slash, so one
   // buffer holds both strings.
   char* slash = strFindLastChar(mBuffer, '/');
   if (slash)
   {
      *slash = 0;
      folder = mBuffer;
      name = slash + 1;
   }
   else
   {
      folder = "";
      name = mBuffer;
   }
}

U32 hashPathString(const char* text)
{
   U32 hash = 0;
   for (const char* p = text; *p; ++p)
   {
      S32 c = S8(*p);
      if (c >= 'A' && c <= 'Z')
         c += 32;
      // "Ab" and "ab" both give 97 * 31 + 98 = 3105, which falls into bucket 1057. A negative byte
      // wraps in the unsigned sum.
      hash = hash * 31 + U32(c);
   }
   return hash;
}

S32 RefCountedObj::release()
{
   // The count is copied because the member is gone after the delete.
   S32 count = --mRefCount;
   if (count == 0)
      delete this;
   return count;
}

void ResourceObj::setPath(const char* path)
{
   SplitPath split(path);
   mFolder = StringTable->insert(split.folder);
   mName = StringTable->insert(split.name);
   mPathHash = hashPathString(path);
}

void ResourceObj::getFullPath(char* buffer, U32 size) const
{
   if (size == 0)
      return;
   if (mFolder && mFolder[0])
      strFormat(buffer, size, "%s/%s", mFolder, mName ? mName : "");
   else
      strFormat(buffer, size, "%s", mName ? mName : "");
}

ResourceDict::ResourceDict()
{
   mBuckets = new ResourceObj*[BucketCount]();
}

ResourceDict::~ResourceDict()
{
   clear();
   delete[] mBuckets;
}

ResourceObj* ResourceDict::find(const char* path) const
{
   if (!path)
      return nullptr;
   U32 hash = hashPathString(path);
   SplitPath split(path);
   for (ResourceObj* r = mBuckets[hash % BucketCount]; r; r = r->mNext)
   {
      // Different paths can share a hash, so the strings decide; the hash only spares most
      // comparisons.
      if (r->mPathHash == hash && !strCompareNoCase(r->mName, split.name) &&
          !strCompareNoCase(r->mFolder, split.folder))
         return r;
   }
   return nullptr;
}

bool ResourceDict::add(ResourceObj* resource)
{
   if (!resource || resource->mNext || !resource->mFolder || !resource->mName ||
       resource->mPathHash == 0)
      return false;
   resource->retain();
   ResourceObj*& head = mBuckets[resource->mPathHash % BucketCount];
   resource->mNext = head;
   head = resource;
   ++mCount;
   return true;
}

void ResourceDict::remove(ResourceObj* resource)
{
   if (!resource)
      return;
   // link addresses the pointer that leads to the entry, so the head and later entries unlink
   // alike. A resource that is not in the chain is left untouched.
   for (ResourceObj** link = &mBuckets[resource->mPathHash % BucketCount]; *link;
        link = &(*link)->mNext)
   {
      if (*link == resource)
      {
         *link = resource->mNext;
         resource->mNext = nullptr;
         --mCount;
         resource->release();
         return;
      }
   }
}

void ResourceDict::purge()
{
   for (U32 i = 0; i < BucketCount; ++i)
   {
      ResourceObj** link = &mBuckets[i];
      while (*link)
      {
         ResourceObj* r = *link;
         // A count of 1 is the dictionary's own reference, so entries an iterator holds stay.
         // After an unlink, link already leads to the successor and must not advance.
         if (r->getRefCount() == 1)
         {
            *link = r->mNext;
            r->mNext = nullptr;
            --mCount;
            r->release();
         }
         else
            link = &r->mNext;
      }
   }
}

void ResourceDict::clear()
{
   // Every resource held is counted: an empty dictionary (most runs end
   // with one) has no bucket to walk.
   if (mCount == 0)
      return;
   for (U32 i = 0; i < BucketCount; ++i)
   {
      ResourceObj* r = mBuckets[i];
      mBuckets[i] = nullptr;
      while (r)
      {
         ResourceObj* next = r->mNext;
         r->mNext = nullptr;
         r->release();
         r = next;
      }
   }
   mCount = 0;
}

void ResourceDictIterator::reset(ResourceDict* dict)
{
   if (mCurrent)
      mCurrent->release();
   if (mNext)
      mNext->release();
   // Retained before the old one is released, so restarting on the same dictionary cannot destroy
   // it.
   if (dict)
      dict->retain();
   if (mDict)
      mDict->release();
   mDict = dict;
   mCurrent = nullptr;
   mBucket = -1;
   mNext = mDict ? following(nullptr, &mBucket) : nullptr;
}

ResourceObj* ResourceDictIterator::following(ResourceObj* resource, S32* bucket) const
{
   ResourceObj* found = resource ? resource->mNext : nullptr;
   while (!found && *bucket + 1 < S32(ResourceDict::BucketCount))
      found = mDict->getBucket(U32(++*bucket));
   if (found)
      found->retain();
   return found;
}

ResourceObj* ResourceDictIterator::next()
{
   if (mCurrent)
      mCurrent->release();
   mCurrent = mNext;
   // The successor is fetched and retained ahead, so removing the entry just returned, which
   // clears its mNext, does not lose the next one.
   mNext = mCurrent ? following(mCurrent, &mBucket) : nullptr;
   return mCurrent;
}
