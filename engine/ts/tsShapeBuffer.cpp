/*
 * Moves shape data from three independently advancing streams into one aligned memory block, and
 * collects the same three streams for output. Reading runs beginRead with resetSize, a counting
 * pass, allocateShapeMemory, beginRead without resetSize, then the same pass again to fill. Stream
 * access goes through the skip functions, which check bounds and move the positions; placements
 * and reservations go through take, which does the size arithmetic. A failure in either sets one
 * flag that stops both. Writing runs from beginWrite to write and shares the guard counters and
 * multiplier with reading, so the two must not be interleaved.
 */
#include "ts/tsShapeBuffer.h"

#include "core/stream.h"
#include "platform/platform.h"

#include <cstring>

TSShapeBuffer& TSShapeBuffer::get()
{
   static TSShapeBuffer buffer;
   return buffer;
}

// --- reading -------------------------------------------------------------------

void TSShapeBuffer::beginRead(const U32* words, U32 wordCount, const S16* halves, U32 halfCount,
                              const U8* bytes, U32 byteCount, bool resetSize)
{
   // The streams are borrowed, not copied, so they must stay in place until reading ends.
   mWordData = words;
   mHalfData = halves;
   mByteData = bytes;
   mWordCount = wordCount;
   mHalfCount = halfCount;
   mByteCount8 = byteCount;
   mWordPos = mHalfPos = mBytePos = 0;
   mFailed = false;
   mGuard32 = mGuard16 = mGuard8 = 0;
   mLastGuard32 = mLastGuard16 = mLastGuard8 = 0;
   sizeMultiplier = 1;
   // Without resetSize the block, destination and counted size survive, so the filling pass can
   // rewind the streams and still write into the block just made.
   if (resetSize)
   {
      mBlock = mDestination = nullptr;
      mByteCount = 0;
      mCountedSize = 0;
   }
}

U8* TSShapeBuffer::fileRoom(U32 size)
{
   // The room only grows, so it can be larger than asked for and still hold bytes of an earlier
   // file; a larger request may move it and invalidate earlier pointers.
   if (mFile.size() < size)
      mFile.resize(size);
   return mFile.data();
}

U8* TSShapeBuffer::allocateShapeMemory()
{
   // The count becomes the limit that take enforces, then restarts at 0 so that the filling pass
   // derives the same paddings from the same offsets.
   mCountedSize = mByteCount;
   mBlock = mCountedSize ? static_cast<U8*>(memAlloc(mCountedSize)) : nullptr;
   if (mBlock)
      std::memset(mBlock, 0, mCountedSize);
   mDestination = mBlock;
   mByteCount = 0;
   return mBlock;
}

S32 TSShapeBuffer::readWord32()
{
   // A failed read leaves its target untouched, so this initial 0 is what the caller gets.
   S32 value = 0;
   readInto32(&value, 1);
   return value;
}

F32 TSShapeBuffer::readFloat32()
{
   F32 value = 0.0f;
   readInto32(&value, 1);
   return value;
}

S16 TSShapeBuffer::readWord16()
{
   S16 value = 0;
   readInto16(&value, 1);
   return value;
}

U8 TSShapeBuffer::readWord8()
{
   U8 value = 0;
   readInto8(&value, 1);
   return value;
}

bool TSShapeBuffer::readInto32(void* target, U32 n)
{
   const U32* source = skip32(n);
   if (source && n)
      std::memcpy(target, source, n * 4);
   return source != nullptr;
}

bool TSShapeBuffer::readInto16(void* target, U32 n)
{
   const S16* source = skip16(n);
   if (source && n)
      std::memcpy(target, source, n * 2);
   return source != nullptr;
}

bool TSShapeBuffer::readInto8(void* target, U32 n)
{
   const U8* source = skip8(n);
   if (source && n)
      std::memcpy(target, source, n);
   return source != nullptr;
}

const U32* TSShapeBuffer::skip32(U32 n)
{
   // Comparing n with what is left, rather than adding it to the position, cannot overflow for a
   // huge n from a damaged file.
   if (mFailed || n > wordsLeft())
   {
      mFailed = true;
      return nullptr;
   }
   const U32* at = mWordData + mWordPos;
   mWordPos += n;
   return at;
}

const S16* TSShapeBuffer::skip16(U32 n)
{
   if (mFailed || n > halvesLeft())
   {
      mFailed = true;
      return nullptr;
   }
   const S16* at = mHalfData + mHalfPos;
   mHalfPos += n;
   return at;
}

const U8* TSShapeBuffer::skip8(U32 n)
{
   if (mFailed || n > bytesLeft())
   {
      mFailed = true;
      return nullptr;
   }
   const U8* at = mByteData + mBytePos;
   mBytePos += n;
   return at;
}

U8* TSShapeBuffer::take(U32 bytes, U32 alignment)
{
   if (mFailed)
      return nullptr;
   const U32 factor = U32(sizeMultiplier);
   // Padding follows the byte count, not the address, because the counting pass has no address. At
   // count 10 with alignment 4 it is (4 - 2) & 3 = 2; at 12 the outer mask turns 4 into 0.
   const U32 padding = factor ? (alignment - (mByteCount & (alignment - 1))) & (alignment - 1) : 0;
   // The block was sized by the counting pass: a filling pass that would
   // pass its end means the two passes disagree.
   const U64 end = U64(mByteCount) + padding + U64(bytes) * factor;
   if (end > U32_MAX || (mBlock && end > mCountedSize))
   {
      mFailed = true;
      return nullptr;
   }
   mByteCount += padding;
   // A skipped mesh (multiplier 0) takes no room: it gets no address either,
   // or its copies would land on whatever is reserved next.
   U8* at = mDestination && factor ? mDestination + padding : nullptr;
   mByteCount = U32(end);
   if (at)
      mDestination = at + bytes;
   return at;
}

void* TSShapeBuffer::place(const void* source, U32 bytes, U32 alignment, bool sourceWhenCounting)
{
   if (!source)
      return nullptr;
   U8* at = take(bytes, alignment);
   // take gives null both on failure and when there is nowhere to copy to (counting, or a skipped
   // mesh); only the flag tells them apart.
   if (mFailed)
      return nullptr;
   if (!at)
      return sourceWhenCounting ? const_cast<void*>(source) : nullptr;
   if (sizeMultiplier && bytes)
      std::memcpy(at, source, bytes);
   return at;
}

void* TSShapeBuffer::placeInShape32(U32 n, bool sourceWhenCounting)
{
   return place(skip32(n), n * 4, 4, sourceWhenCounting);
}

void* TSShapeBuffer::placeInShape16(U32 n, bool sourceWhenCounting)
{
   return place(skip16(n), n * 2, 2, sourceWhenCounting);
}

void* TSShapeBuffer::placeInShape8(U32 n, bool sourceWhenCounting)
{
   return place(skip8(n), n, 1, sourceWhenCounting);
}

void* TSShapeBuffer::reserveInShape(U32 bytes, U32 alignment)
{
   return take(bytes, alignment);
}

void TSShapeBuffer::readGuards()
{
   mLastGuard32 = readWord32();
   mLastGuard16 = readWord16();
   mLastGuard8 = S8(readWord8());
   ++mGuard32;
   ++mGuard16;
   ++mGuard8;
}

bool TSShapeBuffer::checkGuard32()
{
   mLastGuard32 = readWord32();
   // The counter moves on even after a mismatch, which is only reported and does not fail the
   // buffer.
   return mLastGuard32 == mGuard32++;
}

bool TSShapeBuffer::checkGuard16()
{
   mLastGuard16 = readWord16();
   return mLastGuard16 == mGuard16++;
}

bool TSShapeBuffer::checkGuard8()
{
   mLastGuard8 = S8(readWord8());
   // Both sides are signed bytes: the 129th guard, stored as 128, reads back as -128 and matches a
   // counter that has wrapped past 127.
   return mLastGuard8 == mGuard8++;
}

// --- writing -------------------------------------------------------------------

void TSShapeBuffer::beginWrite()
{
   mWords.clear();
   mHalves.clear();
   mBytes.clear();
   mGuard32 = mGuard16 = mGuard8 = 0;
   sizeMultiplier = 1;
}

void TSShapeBuffer::writeFloat32(F32 value)
{
   U32 word;
   std::memcpy(&word, &value, 4);
   mWords.push_back(word);
}

void TSShapeBuffer::writeArray32(const void* values, U32 n)
{
   const U32* first = static_cast<const U32*>(values);
   if (n)
      mWords.insert(mWords.end(), first, first + n);
}

void TSShapeBuffer::writeArray16(const void* values, U32 n)
{
   const S16* first = static_cast<const S16*>(values);
   if (n)
      mHalves.insert(mHalves.end(), first, first + n);
}

void TSShapeBuffer::writeArray8(const void* values, U32 n)
{
   const U8* first = static_cast<const U8*>(values);
   if (n)
      mBytes.insert(mBytes.end(), first, first + n);
}

void TSShapeBuffer::writeGuards()
{
   writeGuard32();
   writeGuard16();
   writeGuard8();
}

void TSShapeBuffer::write(Stream& stream)
{
   const U32 words = U32(mWords.size());
   // Rounds up to whole words, since the part offsets are counted in words. With 5 words, 3 halves
   // and 5 bytes, both smaller parts take 2 words, so the header is 9, 5, 7.
   const U32 halfWords = (U32(mHalves.size()) + 1) / 2;
   const U32 byteWords = (U32(mBytes.size()) + 3) / 4;
   stream.write(words + halfWords + byteWords);
   stream.write(words);
   stream.write(words + halfWords);
   // Padding goes out as zeros.
   mHalves.resize(halfWords * 2, 0);
   mBytes.resize(byteWords * 4, 0);
   if (words)
      stream.write(words * 4, mWords.data());
   if (halfWords)
      stream.write(halfWords * 4, mHalves.data());
   if (byteWords)
      stream.write(byteWords * 4, mBytes.data());
   mWords.clear();
   mHalves.clear();
   mBytes.clear();
}
