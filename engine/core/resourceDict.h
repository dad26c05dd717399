#pragma once
// Reference-counted resources and the path-keyed dictionary that caches them.
//
// A resource is known by its path, split into folder (up to the last "/",
// empty when there is none) and name, both interned without regard to case,
// and by the hash of the whole path.  The dictionary has 2048 buckets chosen
// by the low 11 bits of that hash; each bucket is a chain linked through the
// resources themselves, newest first, so the newest entry of a path is the one
// found.  The dictionary holds one reference on every entry.

#include "platform/types.h"

/// Hash of a path: h = h * 31 + c over its bytes (signed, ASCII capitals
/// lowered), in unsigned 32-bit arithmetic.  Archive files and the resource
/// cache key their members with it, and archives carry it as their magic.
U32 hashPathString(const char* text);

/// A copy of at most 1023 characters of a path, split at its last "/":
/// folder is empty when there is none.  Both point into the copy.
class SplitPath
{
public:
   explicit SplitPath(const char* path);
   SplitPath(const SplitPath&) = delete;
   SplitPath& operator=(const SplitPath&) = delete;

   const char* folder;
   const char* name;

private:
   static constexpr U32 MaxLength = 1023;
   char mBuffer[MaxLength + 1];
};

class RefCountedObj
{
public:
   RefCountedObj() = default;
   virtual ~RefCountedObj() = default;
   RefCountedObj(const RefCountedObj&) = delete;
   RefCountedObj& operator=(const RefCountedObj&) = delete;

   void retain() { ++mRefCount; }
   /// One reference less; at zero the object is destroyed.  Gives the new count.
   S32 release();
   S32 getRefCount() const { return mRefCount; }

private:
   S32 mRefCount = 1;
};

class ResourceObj : public RefCountedObj
{
public:
   /// Sets folder, name and hash; done before the resource enters a dictionary.
   void setPath(const char* path);
   /// folder/name (the name alone without a folder), cut to the buffer's size.
   void getFullPath(char* buffer, U32 size) const;

   StringTableEntry getFolder() const { return mFolder; }
   StringTableEntry getName() const { return mName; }
   U32 getPathHash() const { return mPathHash; }

   ResourceObj* mNext = nullptr;
   StringTableEntry mFolder = nullptr;
   StringTableEntry mName = nullptr;
   U32 mPathHash = 0;
   /// Check value of the data; -1 until someone computes it.
   S32 mCrc = -1;
};

/// Marks a path whose creation failed.
class MissingResourceObj : public ResourceObj
{
};

class ResourceDict : public RefCountedObj
{
public:
   static constexpr U32 BucketCount = 2048;

   ResourceDict();
   ~ResourceDict() override;

   /// The newest entry of the path (folder and name matched without regard to
   /// case); none for an absent path.
   ResourceObj* find(const char* path) const;
   /// Retains the resource and puts it at the head of its bucket.  Refused
   /// (false) for a resource without a path, whose path hashes to 0, or already
   /// chained behind another entry.
   bool add(ResourceObj* resource);
   /// Unlinks that very entry and releases it.
   void remove(ResourceObj* resource);
   /// Releases every entry that only the dictionary holds.
   void purge();
   /// Releases every entry.
   void clear();

   S32 getCount() const { return mCount; }
   ResourceObj* getBucket(U32 index) const { return mBuckets[index]; }

private:
   ResourceObj** mBuckets;
   S32 mCount = 0;
};

/// A walk over every entry, bucket by bucket and along each chain.  The
/// iterator holds a reference on its dictionary, on the entry it returned last
/// and on the one it returns next, so entries may leave the dictionary while
/// it walks.
class ResourceDictIterator
{
public:
   ResourceDictIterator() = default;
   explicit ResourceDictIterator(ResourceDict* dict) { reset(dict); }
   ~ResourceDictIterator() { reset(nullptr); }
   ResourceDictIterator(const ResourceDictIterator&) = delete;
   ResourceDictIterator& operator=(const ResourceDictIterator&) = delete;

   /// Restarts at the beginning of dict (none ends the walk).
   void reset(ResourceDict* dict);
   /// The following entry, or none at the end.
   ResourceObj* next();

private:
   /// The first entry after resource (the first of all for none), retained.
   ResourceObj* following(ResourceObj* resource, S32* bucket) const;

   ResourceDict* mDict = nullptr;
   ResourceObj* mCurrent = nullptr;
   ResourceObj* mNext = nullptr;
   S32 mBucket = 0;
};
