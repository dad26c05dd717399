#pragma once
// ZipDirectory: the central directory of a standard ZIP file, read into a
// member list shaped like an archive's member table, so that a zip file can
// serve as a source of members.
//
// Only a zip without an archive comment is recognised (the end-of-directory
// record must be the last 22 bytes), on one disk.  A member's path is the
// zip file's path without its extension, "/", and the member's name with
// backslashes turned into slashes; folder entries are skipped, and members
// compressed other than stored (0) or deflated (8) are dropped.  Every count,
// size and offset is checked against the file: a damaged directory gives one
// console error and an empty list.

#include "core/fileStream.h"
#include "platform/tVector.h"

class ZipDirectory
{
public:
   enum Compression
   {
      Stored = 0,
      Deflate = 1,
   };

   struct Entry
   {
      StringTableEntry folder;
      StringTableEntry name;
      U32 localHeaderOffset;
      U32 unpackedSize;
      U32 packedSize;
      U32 compression;
   };

   /// The longest member name accepted; a longer one fails the reading.
   static constexpr U32 MaxNameLength = 1023;

   ZipDirectory() = default;
   ~ZipDirectory();
   ZipDirectory(const ZipDirectory&) = delete;
   ZipDirectory& operator=(const ZipDirectory&) = delete;

   /// Forgets the previous contents and reads the directory of the file.
   bool open(const char* path);

   const Vector<Entry>& getEntries() const { return mEntries; }
   const char* getPath() const { return mPath; }

   /// A new read stream over one member, owned by the caller, reading from
   /// this directory's open file (which must outlive it); none when its local
   /// header or data is damaged.
   Stream* openMember(U32 index);

private:
   void clear();
   bool readDirectory();
   bool readCentralHeader(char* name);

   char* mPath = nullptr;
   Vector<Entry> mEntries;
   FileStream mStream;
};
