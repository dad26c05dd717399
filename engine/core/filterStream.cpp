/*
 * Forwards stream calls to a source, or confines them to a window of it. ResizeFilterStream keeps
 * its own position: _read clips a request to the window and serves it from mAhead or through
 * readSource, which borrows the source's position and restores it. attachStream must come before
 * setStreamOffset, and both empty the read-ahead because its offsets count from the window's
 * start.
 */
#include "core/filterStream.h"

#include "platform/platform.h"

bool FilterStream::hasCapability(Capability capability) const
{
   Stream* stream = source();
   return stream && stream->hasCapability(capability);
}

U32 FilterStream::getPosition() const
{
   Stream* stream = source();
   return stream ? stream->getPosition() : 0;
}

bool FilterStream::setPosition(U32 position)
{
   Stream* stream = getStream();
   return stream && stream->setPosition(position);
}

U32 FilterStream::getStreamSize()
{
   Stream* stream = getStream();
   return stream ? stream->getStreamSize() : 0;
}

bool FilterStream::_read(U32 size, void* buffer)
{
   Stream* stream = getStream();
   if (!stream)
      return false;
   bool ok = stream->read(size, buffer);
   // The source's status is copied after a failed read too, so the filter reports the end or error
   // that its source met.
   setStatus(stream->getStatus());
   return ok;
}

bool FilterStream::_write(U32, const void*)
{
   return false;
}

ResizeFilterStream::~ResizeFilterStream()
{
   detachStream();
}

bool ResizeFilterStream::attachStream(Stream* stream)
{
   mAheadStart = mAheadCount = 0;
   mSource = stream;
   mStart = 0;
   mSize = stream ? stream->getStreamSize() : 0;
   mPosition = 0;
   setStatus(StreamEOS);
   return true;
}

void ResizeFilterStream::detachStream()
{
   memFree(mAhead);
   mAhead = nullptr;
   mAheadStart = mAheadCount = 0;
   mSource = nullptr;
   mStart = mSize = mPosition = 0;
   setStatus(StreamClosed);
}

bool ResizeFilterStream::setStreamOffset(U32 start, U32 size)
{
   if (!mSource)
      return false;
   U32 sourceSize = mSource->getStreamSize();
   // The sum is taken in 64 bits so that a large start and size cannot wrap to a small value. A
   // start equal to the source size is refused even when size is 0.
   if (start >= sourceSize || U64(start) + size > sourceSize)
      return false;
   mStart = start;
   mSize = size;
   mPosition = 0;
   mAheadStart = mAheadCount = 0;
   setStatus(size > 0 ? StreamOk : StreamEOS);
   return true;
}

bool ResizeFilterStream::setPosition(U32 position)
{
   if (!mSource)
      return false;
   if (position < mSize)
   {
      mPosition = position;
      return true;
   }
   mPosition = mSize;
   return false;
}

bool ResizeFilterStream::readSource(U32 offset, U32 size, void* buffer, U32* got)
{
   U32 sourcePosition = mSource->getPosition();
   *got = 0;
   if (!mSource->setPosition(mStart + offset))
   {
      mSource->setPosition(sourcePosition);
      return false;
   }
   bool ok = mSource->read(size, buffer);
   // read tells only success or failure, so the delivered amount is worked out from how far the
   // source moved, capped at size.
   U32 after = mSource->getPosition();
   if (after > mStart + offset)
      *got = after - (mStart + offset) < size ? after - (mStart + offset) : size;
   // Copied before the source is moved back, because moving can change its status, as it does in
   // FileStream.
   setStatus(mSource->getStatus());
   mSource->setPosition(sourcePosition);
   return ok;
}

bool ResizeFilterStream::_read(U32 size, void* buffer)
{
   if (size == 0)
      return true;
   if (getStatus() == StreamClosed || !mSource)
      return false;
   // The position never passes mSize, so the difference cannot wrap. With 100 bytes left, a
   // request for 300 becomes one for 100.
   if (size > mSize - mPosition)
      size = mSize - mPosition;
   if (size == 0)
   {
      setStatus(StreamEOS);
      return false;
   }

   bool ok = true;
   if (size < ReadAheadSize)
   {
      // Small reads come from the read-ahead: moving a shared file stream
      // away and back for every few bytes would refill its buffer each time.
      if (mPosition < mAheadStart || U64(mPosition) + size > U64(mAheadStart) + mAheadCount)
      {
         if (!mAhead)
            mAhead = static_cast<U8*>(memAlloc(ReadAheadSize));
         U32 want = mSize - mPosition < ReadAheadSize ? mSize - mPosition : ReadAheadSize;
         // The read-ahead restarts at the current position: with offsets 0 to 8191 loaded, a
         // 16-byte read at 8184 does not fit whole and loads again from 8184.
         mAheadStart = mPosition;
         ok = mAhead && readSource(mPosition, want, mAhead, &mAheadCount);
         // An empty read-ahead sends the next small read to the source again.
         if (!ok)
            mAheadCount = 0;
      }
      else
         setStatus(StreamOk);
      U32 count = mAheadCount - (mPosition - mAheadStart);
      if (count > size)
         count = size;
      if (ok && count > 0)
         memCopy(buffer, mAhead + (mPosition - mAheadStart), count);
      mPosition += size;
      return ok;
   }

   U32 got;
   ok = readSource(mPosition, size, buffer, &got);
   mPosition += size;
   return ok;
}
