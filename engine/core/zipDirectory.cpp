/*
 * Reads a zip file from its end: the last 22 bytes give the place and number of the central
 * headers, and each header that is kept becomes an Entry whose strings live in the string table. A
 * member's data is located only when openMember reads its local header; the stream it returns then
 * inflates the data or shows it through a window. The directory reading and the member streams
 * share mStream and its position, so openMember moves to the place it needs before reading.
 * Opening another path closes that stream, so member streams must be finished with by then.
 */
#include "core/zipDirectory.h"

#include "core/filterStream.h"
#include "core/stringTable.h"
#include "core/zipSubStream.h"
#include "platform/platform.h"
#include "platform/platformLog.h"

namespace {

constexpr U32 EndRecordSignature = 0x06054b50;
constexpr U32 CentralHeaderSignature = 0x02014b50;
constexpr U32 LocalHeaderSignature = 0x04034b50;
// Sizes of the records in the file, not of the structs below, which may be padded: the fields of
// the end record add up to 4 + 4 x 2 + 2 x 4 + 2 = 22 bytes.
constexpr U32 EndRecordSize = 22;
constexpr U32 CentralHeaderSize = 46;
constexpr U32 LocalHeaderSize = 30;
constexpr U16 MethodStored = 0;
constexpr U16 MethodDeflate = 8;

struct EndRecord
{
   U32 signature;
   U16 disk;
   U16 directoryDisk;
   U16 diskEntries;
   U16 totalEntries;
   U32 directorySize;
   U32 directoryOffset;
   U16 commentLength;
};

struct CentralHeader
{
   U32 signature;
   U16 versionMadeBy, versionNeeded, flags, method, time, date;
   U32 crc, packedSize, unpackedSize;
   U16 nameLength, extraLength, commentLength, diskStart, internalAttributes;
   U32 externalAttributes, localHeaderOffset;
};

struct LocalHeader
{
   U32 signature;
   U16 versionNeeded, flags, method, time, date;
   U32 crc, packedSize, unpackedSize;
   U16 nameLength, extraLength;
};

// Reads one field at a time, in file order, because padding would put a block read out of step.
// The order of the calls is the file format, here and in the two readers below.
bool readEndRecord(Stream& s, EndRecord* r)
{
   return s.read(&r->signature) && s.read(&r->disk) && s.read(&r->directoryDisk) &&
          s.read(&r->diskEntries) && s.read(&r->totalEntries) && s.read(&r->directorySize) &&
          s.read(&r->directoryOffset) && s.read(&r->commentLength);
}

bool readCentral(Stream& s, CentralHeader* h)
{
   return s.read(&h->signature) && s.read(&h->versionMadeBy) && s.read(&h->versionNeeded) &&
          s.read(&h->flags) && s.read(&h->method) && s.read(&h->time) && s.read(&h->date) &&
          s.read(&h->crc) && s.read(&h->packedSize) && s.read(&h->unpackedSize) &&
          s.read(&h->nameLength) && s.read(&h->extraLength) && s.read(&h->commentLength) &&
          s.read(&h->diskStart) && s.read(&h->internalAttributes) &&
          s.read(&h->externalAttributes) && s.read(&h->localHeaderOffset);
}

bool readLocal(Stream& s, LocalHeader* h)
{
   return s.read(&h->signature) && s.read(&h->versionNeeded) && s.read(&h->flags) &&
          s.read(&h->method) && s.read(&h->time) && s.read(&h->date) && s.read(&h->crc) &&
          s.read(&h->packedSize) && s.read(&h->unpackedSize) && s.read(&h->nameLength) &&
          s.read(&h->extraLength);
}

} // namespace

ZipDirectory::~ZipDirectory()
{
   clear();
}

void ZipDirectory::clear()
{
   mEntries.clear();
   memFree(mPath);
   mPath = nullptr;
   mStream.close();
}

bool ZipDirectory::open(const char* path)
{
   clear();
   if (!path)
      return false;
   mPath = strDuplicate(path);
   if (!mStream.open(path, FileStream::ModeRead))
      return false;
   if (readDirectory())
      return true;
   // Members read before the damage was met are dropped as well, so after a failed open no index
   // gets past the check in openMember.
   mEntries.clear();
   return false;
}

bool ZipDirectory::readDirectory()
{
   // Every read below is checked against the size first: a file stream
   // reports a read cut by the end of the file as a success.
   U32 fileSize = mStream.getStreamSize();
   EndRecord end;
   // The size is tested first because the subtraction would wrap round for a file shorter than the
   // record.
   if (fileSize < EndRecordSize || !mStream.setPosition(fileSize - EndRecordSize) ||
       !readEndRecord(mStream, &end) || end.signature != EndRecordSignature ||
       end.disk != end.directoryDisk || end.diskEntries != end.totalEntries)
   {
      Log::errorf("ZipDirectory::open: '%s' is not a single-disk zip file without a comment", mPath);
      return false;
   }

   // The directory stem: the zip's path without its extension.
   char stem[MaxNameLength + 1];
   strCopyN(stem, mPath, MaxNameLength);
   stem[MaxNameLength] = 0;
   // Only a dot in the last part of the path starts an extension: "data/base.zip" gives
   // "data/base", while "data.v1/base" stays whole.
   char* dot = strFindLastChar(stem, '.');
   if (dot && !strFindCharConst(dot, '/'))
      *dot = 0;

   U32 start = mStream.getPosition();
   bool ok = mStream.setPosition(end.directoryOffset);
   // Kept in 64 bits so that adding header and name lengths to an offset near the 32-bit limit
   // cannot wrap and pass the size checks.
   U64 at = end.directoryOffset;
   char name[MaxNameLength + 1];
   for (U32 i = 0; ok && i < end.totalEntries; ++i)
   {
      CentralHeader h = {};
      ok = at + CentralHeaderSize <= fileSize && readCentral(mStream, &h) &&
           h.signature == CentralHeaderSignature && h.nameLength <= MaxNameLength;
      // Worked out even when the header was refused; h starts zeroed, so the sum is defined, and
      // ok keeps it from being used.
      U64 next = at + CentralHeaderSize + h.nameLength + h.extraLength + h.commentLength;
      // The name length is known to fit the buffer by now, with a byte left for the terminator.
      // Moving to the next header here passes over the extra field and comment, and lets the loop
      // skip a member without touching the stream.
      ok = ok && next <= fileSize && mStream.read(h.nameLength, name) &&
           mStream.setPosition(U32(next));
      if (!ok)
         break;
      at = next;
      name[h.nameLength] = 0;

      bool folder = h.nameLength > 0 && name[h.nameLength - 1] == '/' && h.packedSize == 0 &&
                    h.unpackedSize == 0;
      if (folder || (h.method != MethodStored && h.method != MethodDeflate))
         continue;
      for (char* c = name; *c; ++c)
         if (*c == '\\')
            *c = '/';

      // Holds the longest case exactly: 1023 characters of stem, the slash, 1023 of name and the
      // terminator make 2048.
      char path[2 * MaxNameLength + 2];
      strFormat(path, sizeof(path), "%s/%s", stem, name);
      // The format puts in a slash, so one is always found. Stem "data/base" and name "art/a.png"
      // give folder "data/base/art" and name "a.png".
      char* slash = strFindLastChar(path, '/');
      *slash = 0;
      Entry entry;
      entry.folder = StringTable->insert(path);
      entry.name = StringTable->insert(slash + 1);
      entry.localHeaderOffset = h.localHeaderOffset;
      entry.unpackedSize = h.unpackedSize;
      entry.packedSize = h.packedSize;
      entry.compression = h.method == MethodDeflate ? Deflate : Stored;
      mEntries.push_back(entry);
   }
   if (!ok)
   {
      Log::errorf("ZipDirectory::open: The central directory of '%s' is damaged", mPath);
      mStream.setPosition(start);
   }
   return ok;
}

Stream* ZipDirectory::openMember(U32 index)
{
   if (index >= mEntries.size() || mStream.getStatus() == Stream::StreamClosed)
      return nullptr;
   const Entry& entry = mEntries[index];
   U32 fileSize = mStream.getStreamSize();
   U32 start = mStream.getPosition();

   LocalHeader h = {};
   // First the end of the fixed header, then, once its lengths are known, the start of the data:
   // an offset of 100 and a 9-character name without extra field give 130 and then 139.
   U64 data = U64(entry.localHeaderOffset) + LocalHeaderSize;
   bool ok = data <= fileSize && mStream.setPosition(entry.localHeaderOffset) &&
             readLocal(mStream, &h) && h.signature == LocalHeaderSignature;
   // The lengths must come from the local header, since its extra field can differ in size from
   // the one in the central directory.
   data += ok ? h.nameLength + h.extraLength : 0;
   ok = ok && data <= fileSize && mStream.setPosition(U32(data));
   if (!ok)
   {
      Log::errorf("ZipDirectory::openMember: The local header of '%s/%s' is damaged",
                  entry.folder, entry.name);
      mStream.setPosition(start);
      return nullptr;
   }

   Stream* stream;
   if (entry.compression == Deflate)
   {
      ZipSubRStream* zip = new ZipSubRStream;
      zip->attachStream(&mStream);
      // Sizes are taken from the directory entry because a local header may hold zeros for them
      // when the zip was written as a stream.
      zip->setCompressedSize(entry.packedSize);
      zip->inflateMember(entry.unpackedSize);
      stream = zip;
   }
   else
   {
      ResizeFilterStream* window = new ResizeFilterStream;
      window->attachStream(&mStream);
      // Stored data is not packed, so the unpacked size is also its length in the file. The offset
      // passed the check against the file size, so the cast keeps its value.
      window->setStreamOffset(U32(data), entry.unpackedSize);
      stream = window;
   }
   // An empty stored member also ends in a null result, only without the error message, so callers
   // cannot take null alone as a sign of damage.
   if (stream->getStatus() == Stream::StreamOk)
      return stream;
   // An empty stored member has no window; anything else is damage.
   if (entry.unpackedSize > 0)
      Log::errorf("ZipDirectory::openMember: Unable to read '%s/%s'", entry.folder, entry.name);
   delete stream;
   return nullptr;
}
