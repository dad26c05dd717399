/*
 * Mounts archive files into a fixed set of slots and opens their members as read streams through
 * one shared path table. mount picks a free slot and an existing file, builds a counted
 * ArchiveFile record, and lets readTable check the tables before it names the slot and adds the
 * members. Each member keeps its slot index, through which OpenStream reaches the archive's
 * stream. unmount takes the members out first and frees the slot last.
 */
#include "core/archiveMgr.h"

#include "core/fileStream.h"
#include "core/lzmaSubStream.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "core/zipSubStream.h"
#include "platform/platform.h"
#include "platform/platformLog.h"
#include "platform/tVector.h"

namespace {

constexpr const char* ArchiveTitle = "Ternwick Archive";
constexpr U32 HeaderSize = 16;
constexpr U32 EntrySize = 24;
constexpr U32 MemberPathSize = 512;

ArchiveMgr* gSharedArchiveMgr = nullptr;

/// An entry of the member table as it stands in the file.
struct TernwickArchiveEntry
{
   U32 folder;
   U32 name;
   U32 compression;
   U32 dataOffset;
   U32 unpackedSize;
   U32 packedSize;
};
// Six 4-byte numbers make 24 bytes. readTable sizes the table with EntrySize, so it must match
// what readEntry consumes.
static_assert(sizeof(TernwickArchiveEntry) == EntrySize);

// Reads the fields in file order and stops at the first failure, leaving the later ones unset, so
// the entry may be used only when this returns true.
bool readEntry(Stream* stream, TernwickArchiveEntry* entry)
{
   return stream->read(&entry->folder) && stream->read(&entry->name) &&
          stream->read(&entry->compression) && stream->read(&entry->dataOffset) &&
          stream->read(&entry->unpackedSize) && stream->read(&entry->packedSize);
}

// A free slot has a null fileName and never matches. Both parts are compared without regard to
// case.
bool sameArchive(const ArchiveMgr::MountedArchive& slot, const SplitPath& path)
{
   return slot.fileName && !strCompareNoCase(slot.fileName, path.name) &&
          !strCompareNoCase(slot.folder, path.folder);
}

} // namespace

const char* const ArchiveMgr::extensions[2] = {"", ".twa"};

ArchiveMgr::ArchiveMgr(const char* name)
{
   mName = StringTable->insert(name ? name : "UnknownArchiveMgr");
   mMembers = new ResourceDict;
}

ArchiveMgr::~ArchiveMgr()
{
   mMembers->release();
   // A stored-member stream that is still open has its own hold on the file, so freeing the slots
   // does not take the file from it.
   for (U32 i = 0; i < MaxArchives; ++i)
      freeSlot(i);
}

// Creates the manager on first use. No reference is added for the caller, and after destroyShared
// the next call makes a new manager.
ArchiveMgr* ArchiveMgr::getShared()
{
   if (!gSharedArchiveMgr)
      gSharedArchiveMgr = new ArchiveMgr("SharedArchiveMgr");
   return gSharedArchiveMgr;
}

void ArchiveMgr::destroyShared()
{
   if (gSharedArchiveMgr)
      gSharedArchiveMgr->release();
   gSharedArchiveMgr = nullptr;
}

// Gives up one hold. With one window open the count is 2; unmounting makes it 1 and deleting the
// window makes it 0, which frees the file.
void ArchiveMgr::ArchiveFile::release()
{
   if (--holders)
      return;
   // The stream goes before the contents because a memory stream reads from that buffer.
   delete stream;
   memFree(contents);
   delete this;
}

namespace {

/// A stored member's window that holds its archive's file open.
class ArchiveMemberWindow : public ResizeFilterStream
{
public:
   explicit ArchiveMemberWindow(ArchiveMgr::ArchiveFile* file) : mFile(file) { ++file->holders; }
   ~ArchiveMemberWindow() override
   {
      // Detach first: release may delete the very stream this window is attached to.
      detachStream();
      mFile->release();
   }

private:
   ArchiveMgr::ArchiveFile* mFile;
};

} // namespace

void ArchiveMgr::freeSlot(U32 slot)
{
   MountedArchive& archive = mSlots[slot];
   // A free slot has no file, so calling this on one only resets it again.
   if (archive.file)
      archive.file->release();
   archive = MountedArchive();
}

bool ArchiveMgr::mount(const char* path, bool readWhole)
{
   if (!path || !path[0])
      return false;
   SplitPath split(path);

   U32 slot = MaxArchives;
   // The scan goes on after the first free slot, since a later slot may already hold this archive.
   // MaxArchives stands for "none found yet".
   for (U32 i = 0; i < MaxArchives; ++i)
   {
      if (sameArchive(mSlots[i], split))
         return false;
      if (!mSlots[i].fileName && slot == MaxArchives)
         slot = i;
   }
   if (slot == MaxArchives)
      return false;

   char candidate[MemberPathSize];
   bool found = false;
   // The path as given is tried first, so an existing file of that exact name wins over the one
   // with the suffix.
   for (const char* suffix : extensions)
   {
      S32 length = split.folder[0] ? strFormat(candidate, sizeof(candidate), "%s/%s%s",
                                               split.folder, split.name, suffix)
                                   : strFormat(candidate, sizeof(candidate), "%s%s", split.name, suffix);
      // A cut candidate could name some other file.
      if (length < S32(sizeof(candidate)) && isFile(candidate))
      {
         found = true;
         break;
      }
   }
   if (!found)
      return false;

   // The archive's shared record owns what is made for it from the start;
   // every way out before the slot takes it releases the record, and with it
   // the stream and the contents.
   struct PendingArchive
   {
      ArchiveFile* file = new ArchiveFile;
      ~PendingArchive()
      {
         if (file)
            file->release();
      }
   } pending;

   FileStream* opened = new FileStream;
   pending.file->stream = opened;
   if (!opened->open(candidate, FileStream::ModeRead))
   {
      Log::errorf("ArchiveMgr::mount: Unable to open '%s'", candidate);
      return false;
   }
   if (readWhole)
   {
      U32 size = opened->getStreamSize();
      // The extra byte means that even an empty file asks for a non-zero allocation.
      U8* contents = static_cast<U8*>(memAlloc(std::size_t(size) + 1));
      pending.file->contents = contents;
      // The position must also end at size, so a short read counts as a failure.
      bool ok = contents && opened->read(size, contents) && opened->getPosition() == size;
      delete opened;
      // The record would otherwise delete the closed file stream a second time when it is
      // released.
      pending.file->stream = nullptr;
      if (!ok)
      {
         Log::errorf("ArchiveMgr::mount: Unable to read '%s'", candidate);
         return false;
      }
      pending.file->stream = new MemStream(size, contents, true, false);
   }

   if (!readTable(slot, pending.file->stream, candidate))
      return false;
   mSlots[slot].stream = pending.file->stream;
   mSlots[slot].file = pending.file;
   // The record's first hold passes to the slot, so the count stays 1 and pending must not release
   // it.
   pending.file = nullptr;
   return true;
}

bool ArchiveMgr::readTable(U32 slot, Stream* stream, const char* path)
{
   U32 fileSize = stream->getStreamSize();
   U32 magic = 0, version = 0, stringSize = 0, count = 0;
   stream->setPosition(0);
   if (fileSize < HeaderSize || !stream->read(&magic) || !stream->read(&version) ||
       magic != hashPathString(ArchiveTitle) || version != Version)
   {
      Log::errorf("ArchiveMgr::mount: '%s' is not an archive of version 0x%08x", path, Version);
      return false;
   }
   // The sum is done in 64 bits because it can pass the 32-bit range: 178956971 entries of 24
   // bytes are 4294967304 bytes, which would wrap to 8 and seem to fit.
   if (!stream->read(&stringSize) || !stream->read(&count) ||
       U64(HeaderSize) + stringSize + U64(count) * EntrySize > fileSize)
   {
      Log::errorf("ArchiveMgr::mount: The member table of '%s' runs past the end of the file",
                  path);
      return false;
   }

   // The table is terminated once more after its end, so every string that
   // starts inside it ends inside the buffer.
   Vector<char> table;
   table.setSize(stringSize + 1);
   char* strings = table.address();
   strings[stringSize] = 0;
   // All entries are read and checked before the slot or the member table is touched, so a damaged
   // entry leaves nothing half mounted.
   Vector<TernwickArchiveEntry> entries;
   bool ok = stream->read(stringSize, strings);
   entries.reserve(count);
   for (U32 i = 0; ok && i < count; ++i)
   {
      TernwickArchiveEntry entry;
      ok = readEntry(stream, &entry);
      // Valid offsets run from 0 to stringSize - 1, so with an empty string table every entry is
      // refused.
      if (ok && (entry.folder >= stringSize || entry.name >= stringSize))
      {
         Log::errorf("ArchiveMgr::mount: Member %u of '%s' names a string outside its table", i,
                     path);
         return false;
      }
      entries.push_back(entry);
   }
   if (!ok)
   {
      Log::errorf("ArchiveMgr::mount: Unable to read the member table of '%s'", path);
      return false;
   }
   stream->setPosition(0);

   SplitPath split(path);
   // Interned because split and its strings last only for this call, while the slot keeps the
   // pointers. Setting fileName also marks the slot as taken.
   mSlots[slot].folder = StringTable->insert(split.folder);
   mSlots[slot].fileName = StringTable->insert(split.name);

   for (const TernwickArchiveEntry& entry : entries)
   {
      const char* memberFolder = strings + entry.folder;
      const char* memberName = strings + entry.name;
      char memberPath[MemberPathSize];
      if (memberFolder[0])
         strFormat(memberPath, sizeof(memberPath), "%s/%s", memberFolder, memberName);
      else
         strFormat(memberPath, sizeof(memberPath), "%s", memberName);

      ArchivedResource* member = new ArchivedResource;
      member->setPath(memberPath);
      member->mArchive = S32(slot);
      member->mDataOffset = entry.dataOffset;
      member->mPackedSize = entry.packedSize;
      member->mUnpackedSize = entry.unpackedSize;
      member->mCompression = entry.compression;
      mMembers->add(member);
      // Gives up the creating reference, leaving the member to the table.
      member->release();
   }
   return true;
}

void ArchiveMgr::unmount(const char* path)
{
   if (!path || !path[0])
      return;
   SplitPath split(path);

   S32 slot = -1;
   for (U32 i = 0; i < MaxArchives; ++i)
   {
      if (sameArchive(mSlots[i], split))
         slot = S32(i);
   }
   if (slot < 0 || !mSlots[slot].stream)
      return;

   // Its members leave the table with it: none of them may reach the stream
   // that is about to go, nor a later archive mounted into the same slot.
   for (U32 bucket = 0; bucket < ResourceDict::BucketCount; ++bucket)
   {
      ResourceObj* entry = mMembers->getBucket(bucket);
      while (entry)
      {
         // Fetched before the removal, which may destroy the entry and its link.
         ResourceObj* next = entry->mNext;
         // The cast relies on the table holding only ArchivedResource objects, the kind readTable
         // adds.
         if (static_cast<ArchivedResource*>(entry)->mArchive == slot)
            mMembers->remove(entry);
         entry = next;
      }
   }
   freeSlot(U32(slot));
}

// Tells only that the path is in the member table; OpenStream can still return null for it when
// its data is damaged.
bool ArchiveMgr::isFileInArchive(const char* path) const
{
   return path && mMembers->find(path) != nullptr;
}

Stream* ArchiveMgr::OpenStream(const char* path)
{
   if (!path || !path[0])
      return nullptr;
   ArchivedResource* member = static_cast<ArchivedResource*>(mMembers->find(path));
   if (!member)
      return nullptr;
   const MountedArchive& slot = mSlots[member->mArchive];
   Stream* archive = slot.stream;
   if (!archive)
      return nullptr;

   // An offset equal to the file size passes here. Moving the stream also sets the starting point
   // for whichever reader is attached below.
   if (member->mDataOffset > archive->getStreamSize() ||
       !archive->setPosition(member->mDataOffset))
   {
      Log::errorf("ArchiveMgr::OpenStream: The data of '%s' lies outside archive '%s/%s'", path,
                  slot.folder, slot.fileName);
      return nullptr;
   }

   Stream* stream = nullptr;
   switch (member->mCompression)
   {
   case Stored:
   {
      // The window takes a hold on the file, so it can outlive the slot.
      ResizeFilterStream* window = new ArchiveMemberWindow(slot.file);
      window->attachStream(archive);
      // An empty stored member has no window to read and does not open.
      if (member->mUnpackedSize > 0 &&
          !window->setStreamOffset(archive->getPosition(), member->mUnpackedSize))
         Log::errorf("ArchiveMgr::OpenStream: The data of '%s' lies outside archive '%s/%s'",
                     path, slot.folder, slot.fileName);
      stream = window;
      break;
   }
   case Deflate:
   {
      ZipSubRStream* zip = new ZipSubRStream;
      zip->attachStream(archive);
      zip->setCompressedSize(member->mPackedSize);
      // A failure is only logged here; the status check after the switch decides whether the
      // stream is handed out. The LZMA case works the same way.
      if (!zip->inflateMember(member->mUnpackedSize))
         Log::errorf("ArchiveMgr::OpenStream: Unable to inflate '%s' in archive '%s/%s'", path,
                     slot.folder, slot.fileName);
      stream = zip;
      break;
   }
   case LZMA:
   {
      LZMASubRStream* lzma = new LZMASubRStream;
      lzma->attachStream(archive);
      lzma->setCompressedSize(member->mPackedSize);
      if (!lzma->decodeMember(member->mUnpackedSize))
         Log::errorf("ArchiveMgr::OpenStream: Unable to decode '%s' in archive '%s/%s'", path,
                     slot.folder, slot.fileName);
      stream = lzma;
      break;
   }
   default:
      Log::errorf("ArchiveMgr::OpenStream: Unknown compression for '%s' in archive '%s/%s'", path,
                  slot.folder, slot.fileName);
      // Nothing has been allocated yet on this path, so it can return directly.
      return nullptr;
   }

   // The caller gets ownership only of a stream in good state; one that failed to set up is
   // deleted here and reported as null.
   if (stream->getStatus() == Stream::StreamOk)
      return stream;
   delete stream;
   return nullptr;
}
