/*
 * Serves reads and writes from one fixed block through a shared position. Each transfer is cut to
 * the bytes left, so the position stays between 0 and the size and the subtraction of the two
 * cannot wrap. A cut transfer still moves the bytes that fit and returns false.
 */
#include "core/memStream.h"

#include "platform/platform.h"

MemStream::MemStream(U32 size, void* block, bool allowRead, bool allowWrite)
   : mSize(size),
     mBlock(static_cast<U8*>(block)),
     mCapabilities((allowRead ? StreamRead : 0) | (allowWrite ? StreamWrite : 0))
{
   setStatus(StreamOk);
}

MemStream::~MemStream()
{
   mBlock = nullptr;
   setStatus(StreamClosed);
}

bool MemStream::hasCapability(Capability capability) const
{
   if (getStatus() == StreamClosed)
      return false;
   return (U32(capability) & (mCapabilities | StreamPosition)) != 0;
}

bool MemStream::_read(U32 size, void* buffer)
{
   // An empty read succeeds before the capability check and leaves the old status.
   if (size == 0)
      return true;
   if (!(mCapabilities & StreamRead))
   {
      setStatus(StreamIllegalCall);
      return false;
   }
   bool whole = true;
   // With size 10 and position 8, a read of 4 copies 2 bytes, moves to 10, sets StreamEOS and
   // returns false.
   if (size > mSize - mPosition)
   {
      size = mSize - mPosition;
      whole = false;
   }
   if (size > 0)
      memCopy(buffer, mBlock + mPosition, size);
   mPosition += size;
   setStatus(whole ? StreamOk : StreamEOS);
   return whole;
}

bool MemStream::_write(U32 size, const void* buffer)
{
   if (size == 0)
      return true;
   if (!(mCapabilities & StreamWrite))
   {
      setStatus(StreamIllegalCall);
      return false;
   }
   bool whole = true;
   if (size > mSize - mPosition)
   {
      size = mSize - mPosition;
      whole = false;
   }
   if (size > 0)
      memCopy(mBlock + mPosition, buffer, size);
   mPosition += size;
   // Unlike a read, a write that exactly fills the block already reports StreamEOS, though it
   // returns true.
   setStatus(mPosition == mSize ? StreamEOS : StreamOk);
   return whole;
}

bool MemStream::setPosition(U32 position)
{
   // A refused position leaves the old one, so reads stay inside the block.
   if (position > mSize)
   {
      setStatus(StreamUnknownError);
      return false;
   }
   mPosition = position;
   setStatus(position == mSize ? StreamEOS : StreamOk);
   return true;
}
