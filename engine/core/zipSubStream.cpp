/*
 * Converts between raw deflate data and plain bytes with zlib. Reading is done in one go: the
 * member is pulled from the source in chunks and inflated into a block that the stream adopts only
 * on success. Writing is incremental: attaching sets up the deflate state and buffer, each write
 * runs through drain, and detaching finishes the data, so output is complete only after the
 * detach.
 */
#include "core/zipSubStream.h"

#include "platform/platform.h"

namespace {

// The largest input chunk handed to inflate at a time.
constexpr U32 InflateChunkSize = 262144;

// Deflate cannot expand more than 1032 to 1 (a 258-byte match in two bits), so
// a member that claims more is damaged; refusing it keeps a lying size from
// reserving gigabytes.
constexpr U64 MaxDeflateRatio = 1032;

} // namespace

bool ZipSubRStream::inflateMember(U32 unpackedSize)
{
   if (!canDecode())
      return false;

   U32 available = sourceBytesLeft();
   U32 packed = mCompressedSize < available ? mCompressedSize : available;
   // The extra 1032 is slack for tiny members: 10 packed bytes allow up to 11 * 1032 = 11352
   // unpacked. The U64 cast keeps the product from wrapping.
   if (unpackedSize > U64(packed) * MaxDeflateRatio + MaxDeflateRatio)
      return false;

   z_stream zs = {};
   if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
      return false;

   U8* block = allocMemberBlock(unpackedSize);
   DecodeScratch scratch;
   U32 chunkSize = mCompressedSize < InflateChunkSize ? mCompressedSize : InflateChunkSize;
   U8* chunk = static_cast<U8*>(scratch.alloc(chunkSize));
   bool ok = block && chunk;

   zs.next_out = block;
   zs.avail_out = unpackedSize;
   U32 start = mSource->getPosition();
   while (ok && zs.avail_out > 0)
   {
      U32 taken = mSource->getPosition() - start;
      U32 left = mCompressedSize > taken ? mCompressedSize - taken : 0;
      U32 want = left < chunkSize ? left : chunkSize;
      if (want == 0)
      {
         ok = false;
         break;
      }
      // Count what the source delivered, not what it said: a file stream
      // reports a read cut by the end of the file as a success.
      U32 before = mSource->getPosition();
      mSource->read(want, chunk);
      U32 got = mSource->getPosition() - before;
      if (got == 0 || got > want)
      {
         ok = false;
         break;
      }
      zs.next_in = chunk;
      zs.avail_in = got;
      // Z_OK with output space left means the chunk was used up, so the next pass can refill it
      // from the start.
      int result = inflate(&zs, Z_SYNC_FLUSH);
      if (result == Z_STREAM_END)
      {
         // The data ended before the unpacked size was reached.
         ok = zs.avail_out == 0;
         break;
      }
      ok = result == Z_OK;
   }
   inflateEnd(&zs);

   if (!ok)
   {
      freeMemberBlock(block);
      return false;
   }
   adoptBlock(block, unpackedSize);
   return true;
}

ZipSubWStream::~ZipSubWStream()
{
   // A virtual call in a destructor runs this class's own version.
   detachStream();
}

bool ZipSubWStream::attachStream(Stream* stream)
{
   // Finishes the old destination first; attaching null therefore still detaches, then reports
   // false.
   if (mDestination)
      detachStream();
   if (!stream)
      return false;
   mBuffer = static_cast<U8*>(memAlloc(BufferSize));
   if (!mBuffer)
      return false;
   mZStream = {};
   if (deflateInit2(&mZStream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9,
                    Z_DEFAULT_STRATEGY) != Z_OK)
   {
      memFree(mBuffer);
      mBuffer = nullptr;
      return false;
   }
   mZStream.next_out = mBuffer;
   mZStream.avail_out = BufferSize;
   mDestination = stream;
   setStatus(StreamOk);
   return true;
}

bool ZipSubWStream::drain(int flush)
{
   for (;;)
   {
      int result = deflate(&mZStream, flush);
      if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
         return false;
      // Tested before completion, so a successful drain always leaves room in the buffer. If the
      // last input fills it exactly, the next deflate call has nothing to do and returns
      // Z_BUF_ERROR, which is why that code is accepted above.
      if (mZStream.avail_out == 0)
      {
         if (!mDestination->write(BufferSize, mBuffer))
            return false;
         mZStream.next_out = mBuffer;
         mZStream.avail_out = BufferSize;
         continue;
      }
      if (flush == Z_FINISH ? result == Z_STREAM_END : mZStream.avail_in == 0)
         return true;
   }
}

void ZipSubWStream::detachStream()
{
   if (mDestination)
   {
      mZStream.next_in = nullptr;
      mZStream.avail_in = 0;
      if (drain(Z_FINISH))
      {
         // With 5000000 deflated bytes, drain has passed on two blocks (4194304) and 805696 remain
         // here.
         U32 used = BufferSize - mZStream.avail_out;
         if (used > 0)
            mDestination->write(used, mBuffer);
      }
      deflateEnd(&mZStream);
   }
   memFree(mBuffer);
   mBuffer = nullptr;
   mDestination = nullptr;
   setStatus(StreamClosed);
}

bool ZipSubWStream::hasCapability(Capability capability) const
{
   return (U32(capability) & StreamWrite) != 0;
}

bool ZipSubWStream::_read(U32, void*)
{
   setStatus(StreamIllegalCall);
   return false;
}

bool ZipSubWStream::_write(U32 size, const void* buffer)
{
   if (size == 0)
      return true;
   if (!mDestination)
      return false;
   mZStream.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
   mZStream.avail_in = size;
   bool ok = drain(Z_NO_FLUSH);
   // Drain has consumed all input on success; clearing the pointer keeps no reference to the
   // caller's buffer.
   mZStream.next_in = nullptr;
   mZStream.avail_in = 0;
   setStatus(StreamOk);
   return ok;
}
