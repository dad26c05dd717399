/*
 * Keeps one unpacked archive member in memory and serves reads from it. attachStream binds the
 * packed source, a derived reader decodes it and passes the block to adoptBlock, and _read and
 * setPosition then work on that block until detachStream frees it. The status decides whether a
 * read may run. DecodeScratch lends a decode its working memory.
 */
#include "core/decodedSubRStream.h"

#include "platform/platform.h"

U8* allocMemberBlock(U32 size)
{
   // One byte more so that an empty member still has a block.
   return static_cast<U8*>(memAlloc(std::size_t(size) + 1));
}

void freeMemberBlock(U8* block)
{
   memFree(block);
}

DecodeScratch::~DecodeScratch()
{
   for (U32 i = 0; i < mCount; ++i)
      memFree(mBlocks[i]);
}

void* DecodeScratch::alloc(U32 size)
{
   // The marker gives null only while no arena exists; the block then comes from the heap and is
   // recorded here, because the marker will not free it.
   if (void* block = mMarker.alloc(size))
      return block;
   if (mCount == MaxBlocks)
      return nullptr;
   void* block = memAlloc(size);
   if (block)
      mBlocks[mCount++] = block;
   return block;
}

DecodedSubRStream::~DecodedSubRStream()
{
   detachStream();
}

bool DecodedSubRStream::attachStream(Stream* stream)
{
   if (mDecoded)
      detachStream();
   if (!stream)
      return false;
   mSource = stream;
   return true;
}

void DecodedSubRStream::detachStream()
{
   freeMemberBlock(mBlock);
   mBlock = nullptr;
   mSource = nullptr;
   mSize = mPosition = 0;
   mDecoded = false;
   setStatus(StreamClosed);
}

void DecodedSubRStream::setCompressedSize(U32 size)
{
   if (mDecoded || !mSource)
      return;
   mCompressedSize = size;
}

bool DecodedSubRStream::hasCapability(Capability capability) const
{
   return (U32(capability) & (StreamRead | StreamPosition)) != 0;
}

bool DecodedSubRStream::setPosition(U32 position)
{
   mPosition = position < mSize ? position : mSize;
   // Leaving the end makes the stream readable again and reaching it stops reads; a StreamClosed
   // status is left alone.
   if (getStatus() == StreamEOS && mPosition < mSize)
      setStatus(StreamOk);
   else if (getStatus() == StreamOk && mPosition == mSize)
      setStatus(StreamEOS);
   return position <= mSize;
}

bool DecodedSubRStream::_read(U32 size, void* buffer)
{
   if (getStatus() != StreamOk)
      return false;
   // With 10 bytes left, a read of 16 copies 10, sets StreamEOS and returns false, while a read of
   // exactly 10 succeeds and leaves StreamOk.
   U32 count = size < mSize - mPosition ? size : mSize - mPosition;
   if (count > 0)
      memCopy(buffer, mBlock + mPosition, count);
   mPosition += count;
   if (count < size)
   {
      setStatus(StreamEOS);
      return false;
   }
   return true;
}

void DecodedSubRStream::adoptBlock(U8* block, U32 size)
{
   mBlock = block;
   mSize = size;
   mPosition = 0;
   mDecoded = true;
   setStatus(StreamOk);
}

U32 DecodedSubRStream::sourceBytesLeft() const
{
   U32 size = mSource->getStreamSize();
   U32 position = mSource->getPosition();
   // A position past the end gives 0 instead of a wrapped difference.
   return position < size ? size - position : 0;
}
