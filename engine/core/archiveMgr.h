#pragma once
// ArchiveMgr: the game's archive files (.twa), mounted read-only.
//
// File layout (unsigned 32-bit little-endian numbers, offsets from the start
// of the file):
//
//   0        magic: hashPathString("Ternwick Archive")
//   4        version: 0x00010000
//   8        S: size of the string table in bytes
//   12       N: number of member entries
//   16       string table: zero-terminated strings, named by their offset
//   16 + S   N entries of six numbers (TernwickArchiveEntry):
//              folder  string offset of the member's folder ("" for none)
//              name    string offset of the member's file name
//              compression  0 stored, 1 raw deflate, 2 LZMA (5-byte
//                           properties header, then the range-coded data)
//              dataOffset   where the member's data starts
//              unpackedSize size of the contents
//              packedSize   size of the stored data
//   anywhere after: member data
//
// Up to 32 archives are mounted at once.  One table keyed by member path
// (folder/name, without regard to case) holds the members of all of them;
// a member added later, from the same archive or a later-mounted one, hides
// an earlier one of the same path.  Unmounting an archive takes its members
// out of the table again, uncovering what they hid.
//
// Every count, offset and string of an archive is checked against the file
// before it is used: a damaged archive is not mounted and a damaged member
// does not open, each with one console error.

#include "core/resourceDict.h"

class Stream;

/// One member of a mounted archive; its path is the entry's folder/name.
class ArchivedResource : public ResourceObj
{
public:
   S32 mArchive = -1;
   U32 mDataOffset = 0;
   U32 mPackedSize = 0;
   U32 mUnpackedSize = 0;
   U32 mCompression = 0;
};

class ArchiveMgr : public RefCountedObj
{
public:
   static constexpr U32 MaxArchives = 32;
   static constexpr U32 Version = 0x00010000;

   enum Compression
   {
      Stored = 0,
      Deflate = 1,
      LZMA = 2,
   };

   /// An archive's open file, shared by its slot and by every stored-member
   /// stream reading through it: unmounting while such a stream is open
   /// leaves that stream readable, and the file goes with the last holder.
   struct ArchiveFile
   {
      Stream* stream = nullptr;
      U8* contents = nullptr; ///< the whole file when it was read into memory
      U32 holders = 1;
      void release();
   };

   struct MountedArchive
   {
      StringTableEntry folder = nullptr;
      StringTableEntry fileName = nullptr; ///< null marks a free slot
      Stream* stream = nullptr;            ///< file->stream while mounted
      ArchiveFile* file = nullptr;
   };

   explicit ArchiveMgr(const char* name = nullptr);
   ~ArchiveMgr() override;

   static ArchiveMgr* getShared();
   static void destroyShared();

   /// Mounts path, or path + ".twa", as found by the platform's lookup.
   /// With readWhole the file is read into memory and closed at once;
   /// otherwise it stays open while mounted.  True when mounted.
   bool mount(const char* path, bool readWhole);
   void unmount(const char* path);
   bool isFileInArchive(const char* path) const;
   /// A new read stream over one member, owned by the caller, or none.
   Stream* OpenStream(const char* path);

   const MountedArchive& getSlot(U32 index) const { return mSlots[index]; }
   ResourceDict* getMembers() const { return mMembers; }

   /// The suffixes tried after the path when mounting.
   static const char* const extensions[2];

private:
   /// Reads and checks the header and member table, then fills the slot.
   bool readTable(U32 slot, Stream* stream, const char* path);
   void freeSlot(U32 slot);

   StringTableEntry mName;
   ResourceDict* mMembers;
   MountedArchive mSlots[MaxArchives];
};
