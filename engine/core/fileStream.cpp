/*
 * Buffers file access through one aligned block that reads and writes share. open sets the
 * capabilities that _read and _write check; both use the loaded buffer first, then write dirty
 * bytes back and go on at the file's own position, either directly or through a newly started
 * block. While the buffer is loaded mStreamPos is the stream's position, otherwise the file's
 * position is, so pending bytes must be flushed before the buffer is dropped.
 */
#include "core/fileStream.h"

#include "platform/platform.h"

namespace {

bool isUsable(Stream::Status status)
{
   return status == Stream::StreamOk || status == Stream::StreamEOS;
}

U32 blockOffset(U64 position)
{
   return U32(position % FileStream::BufferSize);
}

} // namespace

FileStream::FileStream()
{
   clearBuffer();
}

FileStream::~FileStream()
{
   close();
}

void FileStream::setStatus()
{
   // The status is carried over by number, so File::Status and Stream::Status must agree up to
   // StreamUnknownError; a larger value leaves the stream's status unchanged.
   File::Status status = mFile.getStatus();
   if (U32(status) <= U32(StreamUnknownError))
      setStatus(Status(status));
}

void FileStream::clearBuffer()
{
   // A head of -1 marks the buffer as not loaded. Dirty bytes are forgotten here, so callers flush
   // first.
   mBufferHead = -1;
   mStreamPos = 0;
   mBufferTail = 0;
   mDirty = false;
   mEOF = false;
}

bool FileStream::crossesBlock(U32 position, U32 size)
{
   U64 blockStart = position - blockOffset(position);
   // At position 8000, 191 bytes end at offset 8190 and go through the buffer, while 192 would
   // fill offset 8191 and go straight to the file.
   return U64(position) + size > blockStart + BufferSize - 1;
}

bool FileStream::open(const char* path, AccessMode mode)
{
   // Reopening an open stream writes its pending bytes to the old file first.
   if (getStatus() != StreamClosed)
      close();
   clearBuffer();
   mFile.open(path, File::AccessMode(mode));
   setStatus();
   if (mFile.getStatus() != File::Ok)
      return false;
   switch (mode)
   {
   case ModeRead:
      mCapabilities = StreamRead | StreamPosition;
      break;
   case ModeWrite:
   case ModeAppend:
      mCapabilities = StreamWrite | StreamPosition;
      break;
   case ModeReadWrite:
      mCapabilities = StreamRead | StreamWrite | StreamPosition;
      break;
   }
   return true;
}

void FileStream::close()
{
   if (getStatus() == StreamClosed)
      return;
   if (mDirty)
      flush();
   mFile.close();
   mCapabilities = 0;
   setStatus(StreamClosed);
   clearBuffer();
}

bool FileStream::seekFile(U32 position)
{
   if (mFile.getPosition() == position)
      return true;
   mFile.setPosition(S32(position), true);
   File::Status status = mFile.getStatus();
   if (status == File::Ok || status == File::EOS)
      return true;
   setStatus();
   return false;
}

bool FileStream::flush()
{
   if (!mDirty)
      return true;
   if (!seekFile(U32(mDirtyHead)))
      return false;
   // The tail is inclusive, hence the + 1: a dirty head of 100 and a tail of 149 write 50 bytes
   // from buffer index 100.
   mFile.write(U32(mBufferTail - mDirtyHead + 1), mBuffer + blockOffset(U64(mDirtyHead)));
   setStatus();
   if (getStatus() == StreamEOS)
      mEOF = true;
   // After a failed write the bytes stay dirty, so a later flush tries them again.
   if (!isUsable(getStatus()))
      return false;
   mDirty = false;
   return true;
}

bool FileStream::fillBuffer(U32 position)
{
   if (!seekFile(position))
      return false;
   mStreamPos = position;

   // Position 8200 loads at index 8 and asks for 8184 bytes. The bytes before it are not loaded,
   // which is why the head becomes the position and not the start of the block.
   U32 offset = blockOffset(position);
   U32 count = 0;
   mFile.read(BufferSize - offset, mBuffer + offset, &count);
   setStatus();
   if (!isUsable(getStatus()))
   {
      mBufferHead = -1;
      return false;
   }
   mBufferHead = position;
   mBufferTail = S64(position) + count - 1;
   // A short read that delivered bytes is still a success; mEOF remembers the end for a later read
   // to report.
   if (count > 0 && getStatus() == StreamEOS)
   {
      setStatus(StreamOk);
      mEOF = true;
   }
   return true;
}

bool FileStream::_read(U32 size, void* buffer)
{
   if (!(mCapabilities & StreamRead))
   {
      setStatus(StreamIllegalCall);
      return false;
   }
   if (getStatus() != StreamOk)
      return false;
   if (size == 0)
      return true;

   U8* out = static_cast<U8*>(buffer);
   U32 remaining = size;
   if (bufferHolds())
   {
      S64 available = mBufferTail + 1 - mStreamPos;
      U32 count = available > 0 ? U32(available < remaining ? available : remaining) : 0;
      memCopy(out, mBuffer + blockOffset(mStreamPos), count);
      mStreamPos += count;
      out += count;
      remaining -= count;
      // The buffer is used up. Reading goes on from the file's position, which after a load or a
      // flush is just past the tail, so dirty bytes must be written before the head is reset.
      if (remaining > 0 && mStreamPos > mBufferTail)
      {
         if (mDirty)
            flush();
         mBufferHead = -1;
      }
   }
   if (remaining > 0 && mEOF)
   {
      setStatus(StreamEOS);
      return true;
   }
   if (remaining == 0)
      return true;

   if (mDirty)
      flush();
   U32 position = mFile.getPosition();
   mStreamPos = position;
   if (crossesBlock(position, remaining))
   {
      // This also resets mEOF, which is set again below when the direct read meets the end.
      clearBuffer();
      U32 count = 0;
      mFile.read(remaining, out, &count);
      setStatus();
      if (!isUsable(getStatus()))
         return false;
      if (count > 0 && getStatus() == StreamEOS)
      {
         setStatus(StreamOk);
         mEOF = true;
      }
      return true;
   }

   if (!fillBuffer(position))
      return false;
   S64 available = mBufferTail + 1 - mStreamPos;
   U32 count = available > 0 ? U32(available < remaining ? available : remaining) : 0;
   memCopy(out, mBuffer + blockOffset(mStreamPos), count);
   mStreamPos += count;
   return true;
}

bool FileStream::_write(U32 size, const void* buffer)
{
   if (!(mCapabilities & StreamWrite))
   {
      setStatus(StreamIllegalCall);
      return false;
   }
   if (!isUsable(getStatus()))
      return false;
   if (size == 0)
      return true;

   const U8* in = static_cast<const U8*>(buffer);
   U32 remaining = size;
   if (bufferHolds())
   {
      // With the head at 8200 the block ends at 16384, so a write at 16380 puts 4 bytes here and
      // passes the rest on.
      U64 blockEnd = U64(mBufferHead) - blockOffset(U64(mBufferHead)) + BufferSize;
      U32 room = mStreamPos < blockEnd ? U32(blockEnd - mStreamPos) : 0;
      U32 count = remaining < room ? remaining : room;
      if (count > 0)
      {
         // The dirty bytes form one run up to the tail, so a write before the old start moves the
         // start back, and clean bytes in between are written again unchanged.
         if (!mDirty || S64(mStreamPos) < mDirtyHead)
            mDirtyHead = mStreamPos;
         memCopy(mBuffer + blockOffset(mStreamPos), in, count);
         mStreamPos += count;
         if (S64(mStreamPos) - 1 > mBufferTail)
            mBufferTail = S64(mStreamPos) - 1;
         mDirty = true;
         in += count;
         remaining -= count;
      }
      if (remaining == 0)
         return true;
   }

   if (mDirty)
      flush();
   U32 position = mFile.getPosition();
   mStreamPos = position;
   if (crossesBlock(position, remaining))
   {
      clearBuffer();
      mFile.write(remaining, in);
      setStatus();
      return isUsable(getStatus());
   }

   // A block started by a write is not read from the file first. The head and tail enclose just
   // the new bytes, so the rest of the buffer is never taken for file contents.
   memCopy(mBuffer + blockOffset(position), in, remaining);
   mBufferHead = position;
   mDirtyHead = position;
   mStreamPos = position + remaining;
   mBufferTail = S64(mStreamPos) - 1;
   mDirty = true;
   return true;
}

bool FileStream::setPosition(U32 position)
{
   // Within the loaded bytes only the position moves and dirty bytes stay pending; any other
   // target writes them back before the buffer is dropped.
   if (bufferHolds() && mBufferHead <= position && position <= mBufferTail)
   {
      mStreamPos = position;
      setStatus(StreamOk);
      return true;
   }
   if (mDirty)
      flush();
   clearBuffer();
   mFile.setPosition(S32(position), true);
   setStatus();
   if (getStatus() == StreamEOS)
      mEOF = true;
   return isUsable(getStatus());
}

U32 FileStream::getPosition() const
{
   return bufferHolds() ? mStreamPos : mFile.getPosition();
}

U32 FileStream::getStreamSize()
{
   U32 size = mFile.getSize();
   // Pending bytes past the end of the file count too: 100 bytes on disk with dirty bytes up to
   // offset 149 give 150.
   if (mDirty && mBufferTail + 1 > S64(size))
      return U32(mBufferTail + 1);
   return size;
}

bool FileStream::hasCapability(Capability capability) const
{
   return (U32(capability) & mCapabilities) != 0;
}
