#pragma once
// FileStream: the stream over one file on disk.
//
// An 8192-byte buffer mirrors one 8192-byte-aligned block of the file at a
// time: the byte at file position p sits at buffer index p mod 8192, and the
// valid bytes bufferHead..bufferTail lie inside one block.  Small transfers
// are served from or gathered in the buffer; a transfer that would reach the
// last byte of the current block or cross it goes straight to the file, so
// large reads and writes cost one platform call and no copy.
//
// Reading into the end of the file: the read that meets the end delivers the
// bytes that exist and succeeds with StreamOk; the next read succeeds with
// StreamEOS and delivers nothing; every further read fails until the position
// is set again.
//
// Relative paths are looked up by the platform: the user folder first, then
// the main folder for reading only; files are written to the user folder.

#include "core/stream.h"
#include "platform/platformFile.h"

class FileStream : public Stream
{
public:
   enum AccessMode
   {
      ModeRead = 0,      ///< an existing file, read
      ModeWrite = 1,     ///< created or emptied, write
      ModeReadWrite = 2, ///< an existing file, read and write
      ModeAppend = 3,    ///< created if missing, writes at the end
   };

   static constexpr U32 BufferSize = 8192;

   FileStream();
   ~FileStream() override;

   bool open(const char* path, AccessMode mode);
   /// Flushes and closes; nothing when already closed.
   void close();
   /// Writes the buffer's bytes changed since the last flush back; the
   /// buffer stays loaded.  Only those bytes are written, so a file opened
   /// to append gets each of them once however often it is flushed.
   bool flush();

   bool hasCapability(Capability capability) const override;
   U32 getPosition() const override;
   bool setPosition(U32 position) override;
   U32 getStreamSize() override;

protected:
   bool _read(U32 size, void* buffer) override;
   bool _write(U32 size, const void* buffer) override;

private:
   /// Copies the file's status into the stream's.
   void setStatus();
   using Stream::setStatus;
   void clearBuffer();
   /// Moves the file to position unless it is there already; false, with the
   /// file's status copied, when it cannot move.
   bool seekFile(U32 position);
   /// Loads the rest of p's block from the file.
   bool fillBuffer(U32 position);
   bool bufferHolds() const { return mBufferHead >= 0; }
   /// True when a transfer of size bytes from p reaches the last byte of p's
   /// block or goes beyond it.
   static bool crossesBlock(U32 position, U32 size);

   File mFile;
   U32 mCapabilities = 0;
   // Head and tail are kept wide so that an empty fill (tail = head - 1)
   // never wraps.
   S64 mBufferHead = -1;
   U32 mStreamPos = 0;
   S64 mBufferTail = 0;
   /// While dirty: the first buffered byte not yet written (the dirty bytes
   /// run from it to the tail).
   S64 mDirtyHead = 0;
   bool mDirty = false;
   bool mEOF = false;
   U8 mBuffer[BufferSize];
};
