// BitStream buffers, raw bits, flags and integers; the resizing streams; the
// global packet stream; the bit tables.
//
// Positions and limits are S32 bit counts; every limit test is made in 64 bits
// so that no count a caller passes can overflow it, and every limit lies
// inside the buffer, so a transfer that passes the test stays in bounds.

#include "core/bitStream.h"

#include "platform/platform.h"
#include "platform/platformNet.h"

#include <algorithm>

namespace {

constexpr S32 kPacketBufferSize = 100000;
U8 gPacketBuffer[kPacketBufferSize];
BitStream gPacketStream;

/// The largest byte size whose bit count still fits an S32.
constexpr U64 kMaxBufferBytes = U64(S32_MAX) / 8;

} // namespace

BitStream::BitStream() { setStatus(StreamOk); }

BitStream::BitStream(void* data, S32 size, S32 maxWriteSize) { setBuffer(data, size, maxWriteSize); }

void BitStream::setBuffer(void* data, S32 size, S32 maxWriteSize)
{
   if (size < 0 || !data)
      size = 0;
   if (U64(size) > kMaxBufferBytes)
      size = S32(kMaxBufferBytes);
   // A write limit past the buffer would let writes run off its end.
   if (maxWriteSize < 0 || maxWriteSize > size)
      maxWriteSize = size;
   mDataPtr = static_cast<U8*>(data);
   mBufSize = size;
   mBitNum = 0;
   mMaxReadBitNum = size * 8;
   setWriteLimit(maxWriteSize * 8);
   mError = false;
   mCompressRelative = false;
   setStatus(StreamOk);
}

U32 BitStream::getReadByteSize() const
{
   const S64 left = S64(mMaxReadBitNum / 8) - S64(getPosition());
   return left > 0 ? U32(left) : 0;
}

bool BitStream::setBitPosition(U64 bitPosition)
{
   // The packet stream reads past its write size, so the read limit counts.
   const U64 end = std::max(U64(mBufSize) * 8, U64(mMaxReadBitNum));
   if (bitPosition > end)
   {
      mBitNum = S32(end);
      return false;
   }
   mBitNum = S32(bitPosition);
   return true;
}

bool BitStream::setCurPos(U32 bitPosition) { return setBitPosition(bitPosition); }

bool BitStream::setPosition(U32 position) { return setBitPosition(U64(position) * 8); }

void BitStream::clear()
{
   if (mDataPtr && mBufSize > 0)
      memFill(mDataPtr, 0, std::size_t(mBufSize));
}

void BitStream::setBit(S32 bitIndex, bool value)
{
   if (bitIndex < 0 || S64(bitIndex) >= S64(mBufSize) * 8)
      return;
   const U8 mask = U8(1u << (bitIndex & 7));
   if (value)
      mDataPtr[bitIndex >> 3] |= mask;
   else
      mDataPtr[bitIndex >> 3] &= U8(~mask);
}

bool BitStream::testBit(S32 bitIndex) const
{
   if (bitIndex < 0 || S64(bitIndex) >= S64(mBufSize) * 8)
      return false;
   return (mDataPtr[bitIndex >> 3] >> (bitIndex & 7)) & 1;
}

void BitStream::copyToStream(Stream& other) const
{
   const U32 bytes = getPosition();
   if (bytes)
      other.write(bytes, mDataPtr);
}

void BitStream::writeBits(S32 bitCount, const void* bits)
{
   if (bitCount <= 0)
      return;
   if (S64(mBitNum) + bitCount > mMaxWriteBitNum)
   {
      mError = true;
      return;
   }
   const S32 firstByte = mBitNum >> 3;
   if (bitCount <= 32 && firstByte + 8 <= mBufSize)
   {
      // Up to 32 bits in one 8-byte word: the bits below the position are
      // kept, the rest of the last byte written is cleared, and the bytes
      // beyond it keep their values.
      // Fixed-size copies compile to plain loads and stores.
      const U8* from = static_cast<const U8*>(bits);
      U32 source = 0;
      for (S32 b = 0; b < bitCount; b += 8)
         source |= U32(from[b >> 3]) << b;
      const S32 shift = mBitNum & 7;
      const S32 end = (shift + bitCount + 7) & ~7;
      U64 keep = (U64(1) << shift) - 1;
      if (end < 64)
         keep |= ~((U64(1) << end) - 1);
      const U64 value = U64(bitCount == 32 ? source : source & ((1u << bitCount) - 1)) << shift;
      U64 word;
      __builtin_memcpy(&word, mDataPtr + firstByte, 8);
      word = (word & keep) | value;
      __builtin_memcpy(mDataPtr + firstByte, &word, 8);
      mBitNum += bitCount;
      return;
   }
   // A byte of source at a time.  Each chunk keeps the bits below it in its
   // first byte and clears those above it in its last, so after the whole
   // copy the bits above the last written bit are clear and no byte beyond
   // it has been touched.
   const U8* src = static_cast<const U8*>(bits);
   S32 pos = mBitNum;
   for (S32 left = bitCount; left > 0; left -= 8, ++src)
   {
      const S32 n = left < 8 ? left : 8;
      const U32 chunk = U32(*src) & ((1u << n) - 1);
      U8* dst = mDataPtr + (pos >> 3);
      const S32 shift = pos & 7;
      dst[0] = U8((dst[0] & ((1u << shift) - 1)) | (chunk << shift));
      if (shift + n > 8)
         dst[1] = U8(chunk >> (8 - shift));
      pos += n;
   }
   mBitNum = pos;
}

void BitStream::readBits(S32 bitCount, void* bits)
{
   if (bitCount <= 0)
      return;
   if (S64(mBitNum) + bitCount > mMaxReadBitNum)
   {
      mError = true;
      return;
   }
   if (bitCount <= 32 && (mBitNum >> 3) + 8 <= mBufSize)
   {
      // Up to 32 bits out of one 8-byte load.
      const U64 value = peekBits(bitCount);
      U8* to = static_cast<U8*>(bits);
      for (S32 b = 0; b < bitCount; b += 8)
         to[b >> 3] = U8(value >> b);
      mBitNum += bitCount;
      return;
   }
   U8* dst = static_cast<U8*>(bits);
   S32 pos = mBitNum;
   for (S32 left = bitCount; left > 0; left -= 8, ++dst)
   {
      const S32 n = left < 8 ? left : 8;
      const U8* src = mDataPtr + (pos >> 3);
      const S32 shift = pos & 7;
      U32 chunk = U32(src[0]) >> shift;
      if (shift + n > 8)
         chunk |= U32(src[1]) << (8 - shift);
      *dst = U8(chunk & ((1u << n) - 1));
      pos += n;
   }
   mBitNum = pos;
}

bool BitStream::writeFlagChecked(bool value)
{
   if (S64(mBitNum) + 1 > mMaxWriteBitNum)
   {
      mError = true;
      return false;
   }
   const U8 mask = U8(1u << (mBitNum & 7));
   if (value)
      mDataPtr[mBitNum >> 3] |= mask;
   else
      mDataPtr[mBitNum >> 3] &= U8(~mask);
   ++mBitNum;
   return value;
}

bool BitStream::writeFlagsOneByOne(const FlagWord& flags)
{
   // More would be flags the word never held.
   if (flags.count > FlagWord::MaxFlags)
   {
      mError = true;
      return false;
   }
   bool last = false;
   for (S32 i = 0; i < flags.count;)
   {
      if (!((flags.wide >> i) & 1))
      {
         last = writeFlag((flags.bits >> i) & 1);
         ++i;
         continue;
      }
      const S32 width = S32(__builtin_ctzll(flags.ends >> i)) + 1;
      writeInt(S32(U32((flags.bits >> i) & ((U64(1) << width) - 1))), width);
      last = false;
      i += width;
   }
   return last;
}

U64 BitStream::peekBitsNearEnd(S32 bitCount) const
{
   const S64 available = S64(mMaxReadBitNum) - mBitNum;
   if (bitCount > 57)
      bitCount = 57;
   if (available < bitCount)
      bitCount = S32(available);
   if (bitCount <= 0)
      return 0;
   return bitsAt(mBitNum, bitCount);
}

U64 BitStream::bitsNearEnd(S32 at, S32 count) const
{
   U64 bits = 0;
   for (S32 b = (at + count - 1) >> 3; b >= at >> 3; --b)
      bits = (bits << 8) | mDataPtr[b];
   return (bits >> (at & 7)) & ((U64(1) << count) - 1);
}

void BitStream::skipBitsChecked(S32 bitCount)
{
   if (bitCount <= 0)
      return;
   if (S64(mBitNum) + bitCount > mMaxReadBitNum)
   {
      mBitNum = mMaxReadBitNum > mBitNum ? mMaxReadBitNum : mBitNum;
      mError = true;
      return;
   }
   mBitNum += bitCount;
}

void BitStream::writeIntChecked(S32 value, S32 bitCount)
{
   if (bitCount > 32)
      bitCount = 32;
   const U32 bits = U32(value);
   writeBits(bitCount, &bits);
}

S32 BitStream::readIntChecked(S32 bitCount)
{
   if (bitCount > 32)
      bitCount = 32;
   U32 bits = 0;
   readBits(bitCount, &bits);
   if (bitCount > 0 && bitCount < 32)
      bits &= (1u << bitCount) - 1;
   return S32(bits);
}

void BitStream::writeSignedIntChecked(S32 value, S32 bitCount)
{
   const U32 magnitude = value < 0 ? 0u - U32(value) : U32(value);
   writeFlag(value < 0);
   writeInt(S32(magnitude), bitCount - 1);
}

S32 BitStream::readSignedIntChecked(S32 bitCount)
{
   const bool negative = readFlag();
   const U32 magnitude = U32(readInt(bitCount - 1));
   return S32(negative ? 0u - magnitude : magnitude);
}

bool BitStream::_read(U32 size, void* buffer)
{
   if (U64(size) * 8 > U64(S32_MAX))
   {
      mError = true;
      setStatus(StreamEOS);
      return false;
   }
   const S32 before = mBitNum;
   readBits(S32(size * 8), buffer);
   const bool ok = size == 0 || mBitNum != before;
   setStatus(ok ? StreamOk : StreamEOS);
   return ok;
}

bool BitStream::_write(U32 size, const void* buffer)
{
   if (U64(size) * 8 > U64(S32_MAX))
   {
      mError = true;
      setStatus(StreamEOS);
      return false;
   }
   const S32 before = mBitNum;
   writeBits(S32(size * 8), buffer);
   const bool ok = size == 0 || mBitNum != before;
   setStatus(ok ? StreamOk : StreamEOS);
   return ok;
}

void BitStream::setCompressionPoint(const Point3F& p)
{
   mCompressRelative = true;
   mCompressPoint = p;
}

BitStream* BitStream::getPacketStream(U32 writeSize)
{
   if (writeSize == 0 || writeSize > U32(kPacketBufferSize))
      writeSize = kPacketBufferSize;
   gPacketStream.setBuffer(gPacketBuffer, S32(writeSize));
   // Reads may run over the whole static buffer whatever the write size.
   gPacketStream.mMaxReadBitNum = kPacketBufferSize * 8;
   return &gPacketStream;
}

S32 BitStream::sendPacketStream(const NetAddress* address)
{
   return loopbackSend(address, gPacketBuffer, gPacketStream.getPosition());
}

// --- growing streams ---------------------------------------------------------

ResizeBitStream::ResizeBitStream(U32 minSpace, U32 initialSize) : mMinSpace(minSpace)
{
   U64 size = initialSize ? initialSize : U64(minSpace) * 2;
   if (size > kMaxBufferBytes)
      size = kMaxBufferBytes;
   void* block = size ? memAlloc(std::size_t(size)) : nullptr;
   setBuffer(block, block ? S32(size) : 0);
}

ResizeBitStream::~ResizeBitStream() { memFree(mDataPtr); }

bool ResizeBitStream::resizeTo(U64 newSize)
{
   if (newSize > kMaxBufferBytes)
   {
      mError = true;
      return false;
   }
   void* grown = mDataPtr ? memRealloc(mDataPtr, std::size_t(newSize))
                          : memAlloc(std::size_t(newSize));
   if (!grown)
   {
      // The old buffer stays; the writes that do not fit will set the flag
      // too, but the writer learns of it here already.
      mError = true;
      return false;
   }
   mDataPtr = static_cast<U8*>(grown);
   mBufSize = S32(newSize);
   mMaxReadBitNum = mBufSize * 8;
   setWriteLimit(mBufSize * 8);
   return true;
}

void ResizeBitStream::validate()
{
   if (U64(getPosition()) + mMinSpace > U64(mBufSize))
      resizeTo(U64(getPosition()) + 2 * U64(mMinSpace));
}

InfiniteBitStream::InfiniteBitStream() : ResizeBitStream(5000)
{
   // Every flag goes through writeFlagChecked, which grows the buffer first.
   mGrowsBeforeWriting = true;
   setWriteLimit(mMaxWriteBitNum);
}

void InfiniteBitStream::validate(U32 upcomingBytes)
{
   const U64 needed = U64(getPosition()) + upcomingBytes + mMinSpace;
   if (needed > U64(mBufSize))
      resizeTo(needed);
}

void InfiniteBitStream::writeBits(S32 bitCount, const void* bits)
{
   if (bitCount > 0)
      validate(U32(bitCount / 8 + 1));
   BitStream::writeBits(bitCount, bits);
}

bool InfiniteBitStream::writeFlagChecked(bool value)
{
   validate(1);
   return BitStream::writeFlagChecked(value);
}

// --- bit tables --------------------------------------------------------------

namespace {

struct BitTableData
{
   bool built = false;
   U8 numSet[256];
   U8 positions[256][8];
   U8 highest[256];
};

BitTableData gBitTables;

/// Builds the tables while static storage is initialised.
struct BitTablesStartup
{
   BitTablesStartup() { BitTables::init(); }
} gBitTablesStartup;

} // namespace

void BitTables::init()
{
   if (gBitTables.built)
      return;
   gBitTables.built = true;
   for (U32 v = 0; v < 256; ++v)
   {
      U8 count = 0, highest = 0;
      for (U8 bit = 0; bit < 8; ++bit)
         if (v & (1u << bit))
         {
            gBitTables.positions[v][count++] = bit;
            highest = U8(bit + 1);
         }
      for (U8 k = count; k < 8; ++k)
         gBitTables.positions[v][k] = 0;
      gBitTables.numSet[v] = count;
      gBitTables.highest[v] = highest;
   }
}

U8 BitTables::numSetBits(U8 v) { return gBitTables.numSet[v]; }
const U8* BitTables::setBitPositions(U8 v) { return gBitTables.positions[v]; }
U8 BitTables::highestBitPlusOne(U8 v) { return gBitTables.highest[v]; }
