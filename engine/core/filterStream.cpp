#include "core/filterStream.h"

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
   mSource = stream;
   mStart = 0;
   mSize = stream ? stream->getStreamSize() : 0;
   mPosition = 0;
   setStatus(StreamEOS);
   return true;
}

void ResizeFilterStream::detachStream()
{
   mSource = nullptr;
   mStart = mSize = mPosition = 0;
   setStatus(StreamClosed);
}

bool ResizeFilterStream::setStreamOffset(U32 start, U32 size)
{
   if (!mSource)
      return false;
   U32 sourceSize = mSource->getStreamSize();
   if (start >= sourceSize || U64(start) + size > sourceSize)
      return false;
   mStart = start;
   mSize = size;
   mPosition = 0;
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

bool ResizeFilterStream::_read(U32 size, void* buffer)
{
   if (size == 0)
      return true;
   if (getStatus() == StreamClosed || !mSource)
      return false;
   if (size > mSize - mPosition)
      size = mSize - mPosition;
   if (size == 0)
   {
      setStatus(StreamEOS);
      return false;
   }

   U32 sourcePosition = mSource->getPosition();
   if (!mSource->setPosition(mStart + mPosition))
   {
      mSource->setPosition(sourcePosition);
      return false;
   }
   bool ok = mSource->read(size, buffer);
   mPosition += size;
   setStatus(mSource->getStatus());
   mSource->setPosition(sourcePosition);
   return ok;
}
