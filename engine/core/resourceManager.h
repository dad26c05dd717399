#pragma once
// ResourceMgr: the cache of shared, loaded-once data (bitmaps, fonts, shapes).
//
// Resources are made by file extension and cached by path, so every user of
// one path shares one object.  A path is read from the mounted archives first,
// then from the user folder, then from the main folder (the game's content is
// generated, not shipped packed, so loose files must load as archived ones do).  A path
// whose creation failed is remembered as missing for the rest of the run: its
// marker keeps a reference of its own, so purging never forgets it.
//
// Reference counting: the cache holds one reference per entry; load and find
// hand out the cached object without adding one (callers that keep it retain
// it); Create hands its new object to the caller with the creator's reference.

#include "core/resourceDict.h"

class Stream;

class ResourceMgr : public RefCountedObj
{
public:
   typedef ResourceObj* (*CreateFunction)();
   typedef bool (*ReadFunction)(ResourceObj* resource, Stream& stream);

   struct ResourceTypeEntry
   {
      StringTableEntry extension; ///< with its dot, such as ".png"
      CreateFunction create;
      ReadFunction read;
   };

   static constexpr U32 MaxTypes = 64;

   explicit ResourceMgr(const char* name = nullptr);
   ~ResourceMgr() override;

   static ResourceMgr* getShared();
   static void destroyShared();

   /// Ignored without an extension or create function, or when 64 types are
   /// registered.
   void registerType(const char* extension, CreateFunction create, ReadFunction read);

   /// A new, uncached resource from an archive member or a file (openStream's
   /// order); none on failure.
   ResourceObj* Create(const char* path);
   /// A new, uncached resource of the path's type read from the stream; none
   /// when the extension has no type or reading fails.  The stream stays the
   /// caller's.
   ResourceObj* createFromStream(const char* path, Stream& stream);
   /// The cached resource of the path, created and cached when absent; none
   /// for a path that failed (now or before).
   ResourceObj* load(const char* path);
   /// The cached resource without creating anything; none when absent or missing.
   ResourceObj* find(const char* path) const;

   void add(ResourceObj* resource);
   void remove(ResourceObj* resource);
   void purgeUnreferenced() { mCache->purge(); }
   void clear();

   /// A read stream over the path, owned by the caller: the member of a
   /// mounted archive, or else the file on disk (user folder, then main
   /// folder).  None for writing or when neither exists.
   Stream* openStream(const char* path, bool forWriting);

   /// The next cached entry whose full path matches the wildcard pattern (or,
   /// for the multi form, any of the patterns separated by tabs or blanks),
   /// case-insensitively; without continuing the walk restarts.
   ResourceObj* findMatch(const char* pattern, bool continuing);
   ResourceObj* findMatchMultiExprs(const char* patterns, bool continuing);

   ResourceDict* getCache() const { return mCache; }
   S32 getResourceCount() const { return mCache->getCount(); }
   StringTableEntry getName() const { return mName; }
   /// Prints the manager's name, its count and one line per entry.
   void dump();

private:
   ResourceObj* nextMatch(const char* pattern, bool continuing, bool multi);
   /// Drops the missing marker's own reference (see the top of the file).
   static void releaseMissingMark(ResourceObj* resource);

   StringTableEntry mName;
   ResourceTypeEntry mTypes[MaxTypes] = {};
   U32 mTypeCount = 0;
   ResourceDict* mCache;
   ResourceDictIterator mMatchIterator;
};

/// Offset of the last "." of the path; 0 when it has none.
S32 getFileExtensionOffset(const char* path);
