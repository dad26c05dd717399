#pragma once
// BitStream: the bit-level stream every network packet, ghost update, event,
// move and demo block is written in and read from.  Both ends of a connection
// are this program, so the encodings below are the wire format.
//
// Bit order: stream bit n is bit (n mod 8) of byte n / 8, bit 0 the least
// significant.  A value of k bits goes least significant bit first, so an
// integer lies in the stream exactly as its little-endian bytes would,
// shifted to the current bit position.
//
// Limits: a read or write that would pass the read or write limit transfers
// nothing, leaves the position alone and sets the error flag.  Later
// operations are still attempted and succeed when they fit, so writers check
// the flag once after a whole packet.  Only setBuffer and getPacketStream
// clear it.
//
// Strings are Huffman-coded with a fixed table when that is strictly shorter
// than raw bytes, and with a string buffer set, share their prefix with the
// previous string of the stream.

#include "core/stream.h"
#include "math/mPoint.h"

#include <initializer_list>

class MatrixF;
struct NetAddress;

class BitStream : public Stream
{
public:
   /// An empty stream without a buffer (every transfer fails until setBuffer).
   BitStream();
   BitStream(void* data, S32 size, S32 maxWriteSize = -1);

   /// Points the stream at a buffer the caller owns: position 0, read limit
   /// size bytes, write limit maxWriteSize bytes (size when negative, never
   /// more than size); clears the error flag and the compression point.
   void setBuffer(void* data, S32 size, S32 maxWriteSize = -1);
   U8* getBuffer() const { return mDataPtr; }
   /// The buffer from the byte that holds the current position.
   U8* getBytePtr() const { return mDataPtr + getPosition(); }
   /// Bytes between the current byte position and the read limit.
   U32 getReadByteSize() const;

   /// Bit position.
   U32 getCurPos() const { return U32(mBitNum); }
   /// Sets the bit position; a position past the buffer goes to its end and
   /// gives false.
   bool setCurPos(U32 bitPosition);
   /// Byte position 0.
   void reset() { mBitNum = 0; }
   /// Zeroes the whole buffer.
   void clear();
   /// False once any transfer has failed.
   bool isValid() const { return !mError; }

   /// Set, clear or read one bit anywhere in the buffer without moving the
   /// position; bits outside the buffer are ignored and read as clear.
   void setBit(S32 bitIndex, bool value);
   bool testBit(S32 bitIndex) const;

   /// Writes the bytes from the buffer start to the byte position.
   void copyToStream(Stream& other) const;

   virtual void writeBits(S32 bitCount, const void* bits);
   virtual void readBits(S32 bitCount, void* bits);
   /// Returns the value written, or false when the stream is full.  Flags
   /// fill most updates, so the common case is inline.
   bool writeFlag(bool value)
   {
      if (mBitNum < mInlineWriteBitNum) [[likely]]
      {
         putFlag(mDataPtr, mBitNum, value);
         ++mBitNum;
         return value;
      }
      return writeFlagChecked(value);
   }
   /// False at the read limit.
   bool readFlag()
   {
      if (mBitNum < mMaxReadBitNum) [[likely]]
      {
         const bool value = (mDataPtr[mBitNum >> 3] >> (mBitNum & 7)) & 1;
         ++mBitNum;
         return value;
      }
      mError = true;
      return false;
   }

   /// Flags, and integers among them, gathered in a word, written in one
   /// step by writeFlags.  Runs of flags fill most updates.
   struct FlagWord
   {
      static constexpr S32 MaxFlags = 57;
      U64 bits = 0;
      S32 count = 0;
      /// The bits that belong to integers, and the last bit of each.
      U64 wide = 0;
      U64 ends = 0;
      /// Adds the next flag (MaxFlags bits at most in all) and gives its value.
      bool add(bool value)
      {
         bits |= U64(value) << (count & 63);
         ++count;
         return value;
      }
      /// Adds an integer: the low bitCount (1 to 32) bits of value, as
      /// writeInt would write them.
      void addInt(U32 value, S32 bitCount)
      {
         const U64 field = (U64(1) << bitCount) - 1;
         bits |= (value & field) << (count & 63);
         wide |= field << (count & 63);
         ends |= U64(1) << ((count + bitCount - 1) & 63);
         count += bitCount;
      }
   };
   /// Writes the word as its writeFlag and writeInt calls would one by one,
   /// bit for bit (the position, the error flag and the bits around them
   /// included), and gives what the last flag's call would where a flag
   /// ends the word: its value, false when it was not written.  A guarded
   /// field therefore follows its flag as the last one.
   bool writeFlags(const FlagWord& flags)
   {
      const S32 count = flags.count;
      if (count > 0 && count <= FlagWord::MaxFlags && S64(mBitNum) + count <= mInlineWriteBitNum &&
          (mBitNum >> 3) + 8 <= mBufSize) [[likely]]
      {
         putFlags(mDataPtr, mBitNum, flags);
         mBitNum += count;
         return (flags.bits & ~flags.wide) >> (count - 1) & 1;
      }
      return writeFlagsOneByOne(flags);
   }
   /// Flags taken from one look at the next bits: taking them and ending
   /// the look reads exactly what as many readFlag calls would (past the
   /// read limit false, the position held at the limit, the error flag set).
   class FlagReader
   {
   public:
      explicit FlagReader(BitStream* stream) : mStream(stream), mBits(stream->peekBits(MaxFlags)) {}
      /// The next flag; at most MaxFlags are taken from one look.
      bool take()
      {
         const bool value = (mBits >> (mTaken & 63)) & 1;
         ++mTaken;
         return value;
      }
      /// The next count flags (1 to those left of MaxFlags), the first in
      /// bit 0, without taking them.
      U64 peek(S32 count) const { return (mBits >> (mTaken & 63)) & ((U64(1) << count) - 1); }
      /// Takes count flags unread.
      void skip(S32 count) { mTaken += count; }
      /// Moves the stream past the flags taken; nothing may be read from it
      /// before this.
      void end()
      {
         // More would be bits that were never looked at.
         if (mTaken > MaxFlags)
            mStream->mError = true;
         mStream->skipBits(mTaken);
      }

   private:
      static constexpr S32 MaxFlags = 57;
      BitStream* mStream;
      U64 mBits;
      S32 mTaken = 0;
   };

   /// The next bitCount bits (0 to 57) without moving; bits past the read
   /// limit read as 0.
   U64 peekBits(S32 bitCount) const
   {
      if (bitCount > 0 && bitCount <= 57 && S64(mBitNum) + bitCount <= mMaxReadBitNum &&
          (mBitNum >> 3) + 8 <= mBufSize) [[likely]]
      {
         U64 bits;
         __builtin_memcpy(&bits, mDataPtr + (mBitNum >> 3), 8);
         return (bits >> (mBitNum & 7)) & ((U64(1) << bitCount) - 1);
      }
      return peekBitsNearEnd(bitCount);
   }
   /// Moves past bitCount bits as reading them one by one would: at the read
   /// limit the position stops and the error flag is set.
   void skipBits(S32 bitCount)
   {
      if (bitCount > 0 && S64(mBitNum) + bitCount <= mMaxReadBitNum) [[likely]]
         mBitNum += bitCount;
      else
         skipBitsChecked(bitCount);
   }

   /// The low bitCount bits (0 to 32) of value; inline where they fit.
   void writeInt(S32 value, S32 bitCount)
   {
      if (bitCount > 0 && bitCount <= 32 && hasWriteRoom(bitCount)) [[likely]]
         writeRoomyBits(U32(value), bitCount);
      else
         writeIntChecked(value, bitCount);
   }
   /// bitCount bits as an unsigned value; inline where they lie well inside
   /// the buffer.
   S32 readInt(S32 bitCount)
   {
      if (bitCount > 0 && bitCount <= 32 && S64(mBitNum) + bitCount <= mMaxReadBitNum &&
          (mBitNum >> 3) + 8 <= mBufSize) [[likely]]
      {
         U64 word;
         __builtin_memcpy(&word, mDataPtr + (mBitNum >> 3), 8);
         word >>= (mBitNum & 7);
         mBitNum += bitCount;
         return S32(U32(word & ((U64(1) << bitCount) - 1)));
      }
      return readIntChecked(bitCount);
   }
   /// A sign flag, then the magnitude in bitCount - 1 bits.  The flag comes
   /// first, so where both fit they are one integer of bitCount bits with
   /// the sign in bit 0, moved inline (speech commands and values fill
   /// character updates).
   void writeSignedInt(S32 value, S32 bitCount)
   {
      if (bitCount >= 2 && bitCount <= 32 && hasWriteRoom(bitCount)) [[likely]]
      {
         const U32 magnitude = value < 0 ? 0u - U32(value) : U32(value);
         writeRoomyBits(U32(magnitude << 1 | U32(value < 0)), bitCount);
         return;
      }
      writeSignedIntChecked(value, bitCount);
   }
   S32 readSignedInt(S32 bitCount)
   {
      if (bitCount >= 2 && bitCount <= 32 && S64(mBitNum) + bitCount <= mMaxReadBitNum &&
          (mBitNum >> 3) + 8 <= mBufSize) [[likely]]
      {
         U64 word;
         __builtin_memcpy(&word, mDataPtr + (mBitNum >> 3), 8);
         const U32 bits = U32((word >> (mBitNum & 7)) & ((U64(1) << bitCount) - 1));
         mBitNum += bitCount;
         const U32 magnitude = bits >> 1;
         return S32(bits & 1 ? 0u - magnitude : magnitude);
      }
      return readSignedIntChecked(bitCount);
   }

   /// f in [0, 1] quantised to bitCount bits (1 to 32); values outside the
   /// range, and NaN, take the nearest end (NaN takes 0).
   void writeFloat(F32 f, S32 bitCount);
   F32 readFloat(S32 bitCount);
   /// f in [-1, 1] quantised to bitCount bits.
   void writeSignedFloat(F32 f, S32 bitCount);
   F32 readSignedFloat(S32 bitCount);

   /// Points are sent relative to this point, at a precision chosen by their
   /// distance from it; without one they are sent as raw floats.
   void setCompressionPoint(const Point3F& p);
   void clearCompressionPoint() { mCompressRelative = false; }
   /// Both ends must use the same scale (every caller uses 0.01) and the
   /// same compression point.
   void writeCompressedPoint(const Point3F& p, F32 scale = 0.01f);
   void readCompressedPoint(Point3F* p, F32 scale = 0.01f);

   /// Translation as raw floats, rotation as a normalised quaternion's
   /// vector part plus the sign of w.
   void writeAffineTransform(const MatrixF& m);
   void readAffineTransform(MatrixF* m);

   /// A unit vector as two angles (bitCount + 1 bits of heading, bitCount of
   /// elevation).
   void writeNormalVector(const Point3F& n, S32 bitCount);
   void readNormalVector(Point3F* n, S32 bitCount);
   /// A unit vector as its z (zBitCount bits) and heading (angleBitCount).
   void writeNormalVector(const Point3F& n, S32 angleBitCount, S32 zBitCount);
   void readNormalVector(Point3F* n, S32 angleBitCount, S32 zBitCount);
   /// The vector as it comes out of the first normal encoding.
   static Point3F quantizeNormal(const Point3F& n, S32 bitCount);

   /// Turns prefix sharing on (a 256-byte buffer that both ends start with
   /// the same content, normally empty) or off (nullptr).
   void setStringBuffer(char buffer[256]) { mStringBuffer = buffer; }
   /// A null text is sent as the empty one; maxLength is at most 255.
   /// Empty texts (names never set) fill many updates: without prefix
   /// sharing their nine clear bits are written inline.
   bool writeString(const char* text, S32 maxLength = 255) final
   {
      const S32 bits = EmptyStringBits + (mStringBuffer ? 1 : 0);
      if ((!text || !*text || maxLength <= 0) && S64(mBitNum) + bits <= mMaxWriteBitNum) [[likely]]
      {
         if (mStringBuffer)
            mStringBuffer[0] = 0;  // the string to share a prefix with
         if ((mBitNum >> 3) + 8 <= mBufSize) [[likely]]
         {
            // The bits as writeFlag (the prefix flag, clear) and
            // writeEmptyString leave them, in one step: clear from the
            // position to the end of the byte after the one the string's
            // own bits begin in.
            U8* at = mDataPtr + (mBitNum >> 3);
            const S32 shift = mBitNum & 7;
            const S32 end = 8 * (((shift + bits - EmptyStringBits) >> 3) + 2);
            U64 word;
            __builtin_memcpy(&word, at, 8);
            word &= ((U64(1) << shift) - 1) | (~U64(0) << end);
            __builtin_memcpy(at, &word, 8);
            mBitNum += bits;
            setStatus(StreamOk);
            return isValid();
         }
         if (mStringBuffer)
         {
            mDataPtr[mBitNum >> 3] &= U8(~(1u << (mBitNum & 7)));
            ++mBitNum;
         }
         writeEmptyString();
         return isValid();
      }
      return writeCodedString(text, maxLength);
   }
   /// A short text with its Huffman code worked out once, for a text that
   /// is sent again and again (a name that seldom changes): writeString and
   /// readString with it give the same bits and texts as with the text
   /// alone, without coding or decoding it each time.
   class CodedText
   {
   public:
      static constexpr S32 MaxLength = 63;
      /// At most MaxLength characters of text.
      void set(const char* text);
      /// The text, clear past its end.
      const char (&text() const)[MaxLength + 1] { return mText; }

   private:
      friend class BitStream;
      static constexpr S32 PieceBits = 56;
      /// Clear past the text's end, so that it is copied whole.
      char mText[MaxLength + 1] = {};
      /// The code in pieces of PieceBits bits (each one 8-byte load or store
      /// at any bit offset), the first bit in bit 0 of mPieces[0] and the
      /// bits past the code clear; empty while the code would not be the
      /// shorter form.
      U64 mPieces[(MaxLength * 15 + 9 + PieceBits - 1) / PieceBits];
      U32 mBits = 0;
   };
   /// writeString of the text, at most CodedText::MaxLength characters.
   bool writeString(const CodedText& coded);
   /// readString where the next string is likely the coded one: the same
   /// text, position and error flag, taken without decoding when it is
   /// (then true).
   bool readString(char buffer[256], const CodedText& likely);

   /// Writes whose bits together are known to fit before they are made
   /// (an ordered event's head): where bitCount more bits fit the write
   /// limit of a stream that does not grow, with the 8 bytes that the last of
   /// them may load inside the buffer, fits() is true and the writes below
   /// go exactly as the stream's own inline forms of them go (the bits, the
   /// bits around them, the string buffer and the status), with the
   /// position held aside and no check of the limit each; done() hands the
   /// position back to the stream.  Where fits() is false the caller writes
   /// to the stream itself, which keeps every rule at the limit.  Nothing
   /// may use the stream while a writer that fits is writing to it.
   class RoomyWriter
   {
   public:
      RoomyWriter(BitStream* stream, S32 bitCount)
          : mStream(stream), mData(stream->mDataPtr), mAt(stream->mBitNum), mFits(stream->hasRoomyRoom(bitCount))
      {
      }
      bool fits() const { return mFits; }
      void done() { mStream->mBitNum = mAt; }

      bool writeFlag(bool value)
      {
         putFlag(mData, mAt, value);
         ++mAt;
         return value;
      }
      /// As the stream's writeFlags: 1 to FlagWord::MaxFlags bits.
      bool writeFlags(const FlagWord& flags)
      {
         static_assert(FlagWord::MaxFlags <= 57);
         const S32 count = flags.count;
         if (count <= 0 || count > FlagWord::MaxFlags) [[unlikely]]
            return count > 0 ? mStream->writeFlagsOneByOne(flags) : false;
         putFlags(mData, mAt, flags);
         mAt += count;
         return (flags.bits & ~flags.wide) >> (count - 1) & 1;
      }
      /// 1 to 32 bits.
      void writeInt(S32 value, S32 bitCount) { putBits(U32(value), bitCount); }
      /// 1 to 57 bits, the first in bit 0: flags and integers that end in
      /// an integer, as their writes one after the other leave them.
      void writeBits(U64 bits, S32 bitCount) { putBits(bits, bitCount); }
      /// 2 to 32 bits.
      void writeSignedInt(S32 value, S32 bitCount)
      {
         const U32 magnitude = value < 0 ? 0u - U32(value) : U32(value);
         putBits(U32(magnitude << 1 | U32(value < 0)), bitCount);
      }
      /// count (1 to MaxEmptyRun) empty texts, as writeStrings writes them.
      void writeEmptyStrings(S32 count)
      {
         const S32 each = EmptyStringBits + (mStream->mStringBuffer ? 1 : 0);
         clearEmptyStrings(mData, mAt, each, count);
         mAt += each * count;
         if (mStream->mStringBuffer)
            mStream->mStringBuffer[0] = 0;
         mStream->setStatus(StreamOk);
      }
      /// The stream's writeString of a coded text (counted in bitCount at
      /// its longest: the text raw, after a shared prefix's flag and count).
      void writeString(const CodedText& coded)
      {
         mStream->mBitNum = mAt;
         mStream->writeString(coded);
         mAt = mStream->mBitNum;
      }

   private:
      void putBits(U64 value, S32 bitCount)
      {
         BitStream::putBits(mData, mAt, value, bitCount);
         mAt += bitCount;
      }

      BitStream* mStream;
      U8* mData;
      S32 mAt;
      bool mFits;
   };
   /// A RoomyWriter's writes gathered in a register and stored 32 bits at a
   /// time, for a long run of short writes (a character's update), where
   /// the 8-byte load and store of each write would cost more than the
   /// write.  The same room rule as RoomyWriter, and after done() the same
   /// buffer as the stream's own writes leave: every bit from the start to
   /// the position as written; past the position, to the end of its byte,
   /// the bits cleared when the last write that clears (every write but a
   /// flag clears the rest of the byte it ends in) ended in that byte, and
   /// every other bit as it was.  Between the constructor and done() the
   /// buffer holds only some of the bits: nothing may read it or use the
   /// stream (writes the writer cannot make itself go through the stream
   /// between a done() and a new start).
   class WordWriter
   {
   public:
      WordWriter(BitStream* stream, S32 bitCount) : mStream(stream), mFits(stream->hasRoomyRoom(bitCount))
      {
         if (mFits)
            start();
      }
      bool fits() const { return mFits; }
      /// Stores the gathered bits and hands the position back to the stream.
      [[gnu::always_inline]] void done()
      {
         const S32 cleared = mCleared > 0 ? (mCleared + 7) & ~7 : 0;
         const S32 top = mCount > cleared ? mCount : cleared;
         U64 word;
         __builtin_memcpy(&word, mOut, 8);
         word = (word & (~U64(0) << top)) | mWord;
         __builtin_memcpy(mOut, &word, 8);
         mStream->mBitNum = S32(mOut - mStream->mDataPtr) * 8 + mCount;
      }

      [[gnu::always_inline]] bool writeFlag(bool value)
      {
         put(U64(value), 1);
         return value;
      }
      /// As the stream's writeFlags.
      [[gnu::always_inline]] bool writeFlags(const FlagWord& flags)
      {
         const S32 count = flags.count;
         if (count <= 0 || count > FlagWord::MaxFlags) [[unlikely]]
         {
            done();
            const bool last = count > 0 ? mStream->writeFlagsOneByOne(flags) : false;
            start();
            return last;
         }
         putLong(flags.bits, count);
         // An integer clears the rest of the byte it ends in; flags after
         // it clear nothing.
         if (flags.ends)
            mCleared = mCount - count + (64 - __builtin_clzll(flags.ends));
         return (flags.bits & ~flags.wide) >> (count - 1) & 1;
      }
      /// 1 to 32 bits.
      [[gnu::always_inline]] void writeInt(S32 value, S32 bitCount) { putCleared(U32(value) & ((U64(1) << bitCount) - 1), bitCount); }
      /// 2 to 32 bits.
      [[gnu::always_inline]] void writeSignedInt(S32 value, S32 bitCount)
      {
         const U32 magnitude = value < 0 ? 0u - U32(value) : U32(value);
         putCleared(U64(magnitude << 1 | U32(value < 0)) & ((U64(1) << bitCount) - 1), bitCount);
      }
      /// count (1 to MaxEmptyRun) empty texts, as writeStrings writes them.
      [[gnu::always_inline]] void writeEmptyStrings(S32 count)
      {
         // Clear bits: the word only moves on (count is known where it is
         // inlined, so each form is a few steps).
         if (mStream->mStringBuffer)
         {
            putClear((EmptyStringBits + 1) * count);
            mStream->mStringBuffer[0] = 0;
         }
         else
            putClear(EmptyStringBits * count);
         mCleared = mCount;
         mStream->setStatus(StreamOk);
      }
      /// The stream's writeString of a coded text (counted in bitCount at
      /// its longest: the text raw, after a shared prefix's flag and count).
      [[gnu::always_inline]] bool writeString(const CodedText& coded)
      {
         const char* text = coded.mText;
         char* shared = mStream->mStringBuffer;
         // The stream sends a text that shares more than two characters
         // with the last one, or has no code, in other forms.
         if (!coded.mBits || (shared && text[0] && text[0] == shared[0] && text[1] && text[1] == shared[1] &&
                              text[2] && text[2] == shared[2])) [[unlikely]]
         {
            done();
            const bool valid = mStream->writeString(coded);
            start();
            return valid;
         }
         if (shared)
            __builtin_memcpy(shared, text, sizeof(coded.mText));
         // The clear prefix flag goes in front of the first piece.
         const S32 flagBits = shared ? 1 : 0;
         U32 left = coded.mBits;
         U32 count = left < U32(CodedText::PieceBits) ? left : U32(CodedText::PieceBits);
         putLong(coded.mPieces[0] << flagBits, S32(count) + flagBits);
         for (const U64* piece = coded.mPieces + 1; left -= count; ++piece)
         {
            count = left < U32(CodedText::PieceBits) ? left : U32(CodedText::PieceBits);
            putLong(*piece, S32(count));
         }
         mCleared = mCount;
         return mStream->isValid();
      }

   private:
      /// Gathers from the position: the bits below it in its byte kept.
      [[gnu::always_inline]] void start()
      {
         const S32 at = mStream->mBitNum;
         mOut = mStream->mDataPtr + (at >> 3);
         mCount = at & 7;
         mWord = *mOut & ((1u << mCount) - 1);
         mCleared = 0;
      }
      /// bitCount (0 to 32) bits, none set above them.
      [[gnu::always_inline]] void put(U64 bits, S32 bitCount)
      {
         mWord |= bits << mCount;
         mCount += bitCount;
         if (mCount >= 32)
         {
            const U32 low = U32(mWord);
            __builtin_memcpy(mOut, &low, 4);
            mOut += 4;
            mWord >>= 32;
            mCount -= 32;
            mCleared -= 32;
         }
      }
      /// bitCount (0 to MaxEmptyRun * 10) clear bits.
      [[gnu::always_inline]] void putClear(S32 bitCount)
      {
         for (; bitCount > 32; bitCount -= 32)
            put(0, 32);
         put(0, bitCount);
      }
      /// 1 to 64 bits, none set above them.
      [[gnu::always_inline]] void putLong(U64 bits, S32 bitCount)
      {
         if (bitCount > 32)
         {
            put(bits & 0xFFFFFFFFu, 32);
            put(bits >> 32, bitCount - 32);
         }
         else
            put(bits, bitCount);
      }
      [[gnu::always_inline]] void putCleared(U64 bits, S32 bitCount)
      {
         put(bits, bitCount);
         mCleared = mCount;
      }

      BitStream* mStream;
      /// The byte that mWord's bit 0 belongs in.
      U8* mOut = nullptr;
      /// The bits gathered (fewer than 32 between writes), from mOut's bit 0.
      U64 mWord = 0;
      S32 mCount = 0;
      /// Where the last write that clears ended, counted as mCount is (0 or
      /// less: before mOut).
      S32 mCleared = 0;
      bool mFits;
   };
   /// The most bits writeString(CodedText) writes: the flag and count of a
   /// shared prefix, then the text raw.
   static constexpr S32 MaxCodedTextBits = 1 + 8 + 1 + 8 + 8 * 63;
   /// Reads that together lie inside the read limit: where bitCount more
   /// bits do, with the 8 bytes that the last of them may load inside the
   /// buffer, fits() is true and the reads below give what the stream's own
   /// reads give there (none of them can fail), with the position held
   /// aside; done() hands it back to the stream.  Where fits() is false the
   /// caller reads from the stream itself.
   class RoomyReader
   {
   public:
      RoomyReader(BitStream* stream, S32 bitCount)
          : mStream(stream), mData(stream->mDataPtr), mAt(stream->mBitNum),
            mFits(bitCount >= 0 && S64(stream->mBitNum) + bitCount <= stream->mMaxReadBitNum &&
                  ((S64(stream->mBitNum) + bitCount) >> 3) + 8 <= stream->mBufSize)
      {
      }
      bool fits() const { return mFits; }
      void done() { mStream->mBitNum = mAt; }

      bool readFlag()
      {
         const bool value = (mData[mAt >> 3] >> (mAt & 7)) & 1;
         ++mAt;
         return value;
      }
      /// The next bitCount (1 to 32) bits, the first in bit 0: a run of
      /// flags, or an integer as readInt reads it.
      U32 readBits(S32 bitCount)
      {
         U64 word;
         __builtin_memcpy(&word, mData + (mAt >> 3), 8);
         const U32 bits = U32((word >> (mAt & 7)) & ((U64(1) << bitCount) - 1));
         mAt += bitCount;
         return bits;
      }
      /// The next bitCount (1 to 57) bits, the first in bit 0, without
      /// moving: flags and integers to take apart, then skip past.
      U64 peekBits(S32 bitCount) const
      {
         U64 word;
         __builtin_memcpy(&word, mData + (mAt >> 3), 8);
         return (word >> (mAt & 7)) & ((U64(1) << bitCount) - 1);
      }
      /// Moves past bits looked at, as reading them would.
      void skip(S32 bitCount) { mAt += bitCount; }
      /// bitCount (2 to 32) bits as the stream's readSignedInt reads them.
      S32 readSignedInt(S32 bitCount)
      {
         const U32 bits = readBits(bitCount);
         const U32 magnitude = bits >> 1;
         return S32(bits & 1 ? 0u - magnitude : magnitude);
      }
      /// Takes the next string where it is the likely coded text (counted
      /// in bitCount with its prefix flag) and gives true, as the stream's
      /// readString with it would leave the string buffer; otherwise reads
      /// nothing and gives false.
      bool skipString(const CodedText& likely)
      {
         char* shared = mStream->mStringBuffer;
         const S32 flagBits = shared ? 1 : 0;
         U32 left = likely.mBits;
         if (!left)
            return false;
         U32 count = left < U32(CodedText::PieceBits) ? left : U32(CodedText::PieceBits);
         if (peekBits(S32(count) + flagBits) != likely.mPieces[0] << flagBits)
            return false;
         S32 at = mAt + flagBits + S32(count);
         for (const U64* piece = likely.mPieces + 1; left -= count; ++piece)
         {
            count = left < U32(CodedText::PieceBits) ? left : U32(CodedText::PieceBits);
            U64 word;
            __builtin_memcpy(&word, mData + (at >> 3), 8);
            if (((word >> (at & 7)) & ((U64(1) << count) - 1)) != *piece)
               return false;
            at += S32(count);
         }
         mAt = at;
         if (shared)
            __builtin_memcpy(shared, likely.mText, sizeof(likely.mText));
         return true;
      }
      /// Reads count (1 to MaxEmptyRun) empty strings as readString would
      /// and gives true where the next strings are that many empty ones;
      /// otherwise reads nothing.
      bool skipEmptyStrings(S32 count)
      {
         const S32 each = EmptyStringBits + (mStream->mStringBuffer ? 1 : 0);
         U64 word;
         __builtin_memcpy(&word, mData + (mAt >> 3), 8);
         if ((word >> (mAt & 7)) & ((U64(1) << (each * count)) - 1))
            return false;
         mAt += each * count;
         if (mStream->mStringBuffer)
            mStream->mStringBuffer[0] = 0;
         mStream->setStatus(StreamOk);
         return true;
      }

   private:
      BitStream* mStream;
      const U8* mData;
      S32 mAt;
      bool mFits;
   };

   /// The texts as writeString would write them one by one (at most 255
   /// characters each); a run of empty ones (names never set fill many
   /// updates) goes in one step.  Inline, so that the run's length and
   /// texts are known where it is written.
   [[gnu::always_inline]] void writeStrings(std::initializer_list<const char*> texts)
   {
      const S32 count = S32(texts.size());
      const S32 each = EmptyStringBits + (mStringBuffer ? 1 : 0);
      bool empty = count <= MaxEmptyRun;
#pragma GCC unroll 8
      for (const char* text : texts)
         empty &= !text || !*text;
      if (empty && count > 0 && S64(mBitNum) + each * count <= mMaxWriteBitNum && (mBitNum >> 3) + 8 <= mBufSize)
      {
         clearEmptyStrings(mDataPtr, mBitNum, each, count);
         mBitNum += each * count;
         if (mStringBuffer)
            mStringBuffer[0] = 0;
         setStatus(StreamOk);
         return;
      }
      for (const char* text : texts)
         writeString(text);
   }
   /// How many of the next strings (up to most, at most MaxEmptyRun) are
   /// empty as readString would find them; 0 where it cannot tell at once.
   S32 emptyStringsAhead(S32 most) const
   {
      const S32 each = EmptyStringBits + (mStringBuffer ? 1 : 0);
      if (most <= 0 || most > MaxEmptyRun || (mBitNum >> 3) + 8 > mBufSize)
         return 0;
      U64 word;
      __builtin_memcpy(&word, mDataPtr + (mBitNum >> 3), 8);
      // A set bit past the run ends the count of clear ones.
      const U64 bits = (word >> (mBitNum & 7)) | U64(1) << (each * most);
      const S32 clear = S32(__builtin_ctzll(bits));
      S32 count = mStringBuffer ? clear / (EmptyStringBits + 1) : clear / EmptyStringBits;
      // Only whole strings inside the read limit count.
      if (S64(mBitNum) + S64(each) * count > mMaxReadBitNum) [[unlikely]]
         count = S32((S64(mMaxReadBitNum) - mBitNum) / each);
      return count;
   }
   /// Reads count empty strings that emptyStringsAhead found, as readString
   /// would.
   void skipEmptyStrings(S32 count)
   {
      if (count <= 0)
         return;
      mBitNum += (EmptyStringBits + (mStringBuffer ? 1 : 0)) * count;
      if (mStringBuffer)
         mStringBuffer[0] = 0;
      setStatus(StreamOk);
   }
   static constexpr S32 MaxEmptyRun = 5;

   /// A damaged prefix that would run past the 255 characters of the string
   /// sets the error flag and gives the empty text.
   void readString(char buffer[256]) final
   {
      const S32 bits = EmptyStringBits + (mStringBuffer ? 1 : 0);
      if (nextBitsAreClear(bits)) [[likely]]
      {
         // An empty string (after a clear prefix flag where strings share
         // prefixes).
         mBitNum += bits;
         buffer[0] = 0;
         if (mStringBuffer)
            mStringBuffer[0] = 0;
         setStatus(StreamOk);
         return;
      }
      readCodedString(buffer);
   }

   /// Whether the next count bits (1 to 17) lie inside the read limit and
   /// are all clear; the read limit lies inside the buffer, so every byte
   /// that holds one of them is there.
   bool nextBitsAreClear(S32 count) const
   {
      if (S64(mBitNum) + count > mMaxReadBitNum)
         return false;
      const U8* at = mDataPtr + (mBitNum >> 3);
      const S32 shift = mBitNum & 7;
      U64 bits;
      if ((mBitNum >> 3) + 8 <= mBufSize) [[likely]]
         __builtin_memcpy(&bits, at, 8);
      else
      {
         bits = at[0];
         if (shift + count > 8)
            bits |= U32(at[1]) << 8;
         if (shift + count > 16)
            bits |= U32(at[2]) << 16;
      }
      return ((bits >> shift) & ((1u << count) - 1)) == 0;
   }

   bool hasCapability(Capability) const override { return true; }
   /// Byte position: the bit position rounded up.
   U32 getPosition() const override { return U32((S64(mBitNum) + 7) / 8); }
   /// A position past the buffer goes to its end and gives false.
   bool setPosition(U32 position) override;
   U32 getStreamSize() override { return U32(mBufSize); }

   /// The one packet stream over a static 100000-byte buffer, reset: write
   /// limit writeSize bytes (the whole buffer when 0 or larger), read limit
   /// the whole buffer.
   static BitStream* getPacketStream(U32 writeSize = 0);
   /// Sends the packet stream's bytes up to its position to the address.
   static S32 sendPacketStream(const NetAddress* address);

protected:
   bool _read(U32 size, void* buffer) override;
   bool setBitPosition(U64 bitPosition);
   bool _write(U32 size, const void* buffer) override;
   /// The bits of an empty string: the raw-coding flag (clear) and a length of 0.
   static constexpr S32 EmptyStringBits = 9;
   /// Writes them where they fit: the bits below the position kept, the rest
   /// of the two bytes cleared, as writeBits leaves them.  A growing stream
   /// has its room here already.
   void writeEmptyString()
   {
      U8* at = mDataPtr + (mBitNum >> 3);
      at[0] &= U8((1u << (mBitNum & 7)) - 1);
      at[1] = 0;
      mBitNum += EmptyStringBits;
      setStatus(StreamOk);
   }
   /// Whether the next bits are those of an empty string.
   bool nextStringIsEmpty() const { return nextBitsAreClear(EmptyStringBits); }
   U64 peekBitsNearEnd(S32 bitCount) const;
   void skipBitsChecked(S32 bitCount);
   /// Whether a RoomyWriter or WordWriter of bitCount bits fits: inside the
   /// write limit of a stream that does not grow, with the 8 bytes from
   /// the byte of the last bit inside the buffer.
   bool hasRoomyRoom(S32 bitCount) const
   {
      return !mGrowsBeforeWriting && bitCount >= 0 && S64(mBitNum) + bitCount <= mMaxWriteBitNum &&
             ((S64(mBitNum) + bitCount) >> 3) + 8 <= mBufSize;
   }
   /// Whether bitCount more bits fit the write limit and can be written
   /// without growing the stream first.
   bool hasWriteRoom(S64 bitCount) const
   {
      return !mGrowsBeforeWriting && S64(mBitNum) + bitCount <= mMaxWriteBitNum;
   }
   /// bitCount (1 to 57) bits of value where hasWriteRoom said they fit: as
   /// writeBits leaves them, in one 8-byte load and store where the buffer
   /// allows.
   void writeRoomyBits(U64 value, S32 bitCount)
   {
      const S32 firstByte = mBitNum >> 3;
      if (firstByte + 8 > mBufSize)
      {
         writeBits(bitCount, &value);
         return;
      }
      const S32 shift = mBitNum & 7;
      const S32 end = (shift + bitCount + 7) & ~7;
      U64 keep = (U64(1) << shift) - 1;
      if (end < 64)
         keep |= ~((U64(1) << end) - 1);
      U64 word;
      __builtin_memcpy(&word, mDataPtr + firstByte, 8);
      word = (word & keep) | ((value & ((U64(1) << bitCount) - 1)) << shift);
      __builtin_memcpy(mDataPtr + firstByte, &word, 8);
      mBitNum += bitCount;
   }
   /// The inline writes' bits at bit of data, the 8 bytes from the byte that
   /// holds it inside the buffer.  A flag changes its bit alone.
   static void putFlag(U8* data, S32 bit, bool value)
   {
      U8& byte = data[bit >> 3];
      const U8 mask = U8(1u << (bit & 7));
      byte = U8((byte & ~mask) | (value ? mask : 0));
   }
   /// A word of flags changes its own bits, and an integer in it clears the
   /// rest of the byte it ends in.
   static void putFlags(U8* data, S32 bit, const FlagWord& flags)
   {
      U8* at = data + (bit >> 3);
      const S32 shift = bit & 7;
      U64 mask = ((U64(1) << flags.count) - 1) << shift;
      if (flags.ends)
      {
         const S32 cleared = (shift + 64 - __builtin_clzll(flags.ends) + 7) & ~7;
         mask |= (cleared < 64 ? (U64(1) << cleared) - 1 : ~U64(0)) & ~((U64(1) << shift) - 1);
      }
      U64 word;
      __builtin_memcpy(&word, at, 8);
      word = (word & ~mask) | (flags.bits << shift);
      __builtin_memcpy(at, &word, 8);
   }
   /// bitCount (1 to 57) bits of value, the rest of the byte they end in
   /// cleared, as writeBits leaves them (and writeRoomyBits, which keeps
   /// its own copy of these lines: the stream's raw writes are timed
   /// against as they are).
   static void putBits(U8* data, S32 bit, U64 value, S32 bitCount)
   {
      const S32 shift = bit & 7;
      const S32 end = (shift + bitCount + 7) & ~7;
      U64 keep = (U64(1) << shift) - 1;
      if (end < 64)
         keep |= ~((U64(1) << end) - 1);
      U64 word;
      __builtin_memcpy(&word, data + (bit >> 3), 8);
      word = (word & keep) | ((value & ((U64(1) << bitCount) - 1)) << shift);
      __builtin_memcpy(data + (bit >> 3), &word, 8);
   }
   /// count (1 to MaxEmptyRun) empty strings of each bits: clear from the
   /// position to where the last string's own bits leave it, the end of
   /// the byte after the one they begin in.
   static void clearEmptyStrings(U8* data, S32 bit, S32 each, S32 count)
   {
      U8* at = data + (bit >> 3);
      const S32 shift = bit & 7;
      const S32 lastBegins = shift + each * (count - 1) + each - EmptyStringBits;
      const S32 end = 8 * ((lastBegins >> 3) + 2);
      U64 word;
      __builtin_memcpy(&word, at, 8);
      word &= ((U64(1) << shift) - 1) | (end < 64 ? ~U64(0) << end : 0);
      __builtin_memcpy(at, &word, 8);
   }
   friend class HuffmanStringCoder;
   /// Whether the next bits lie inside the read limit and are flagBits (0
   /// or 1) clear bits followed by the coded text's code.
   bool nextBitsAreCode(const CodedText& coded, S32 flagBits) const;
   /// count (1 to 57) bits from bit at, inside the read limit; inline
   /// where the 8 bytes from its byte lie inside the buffer (comparisons of
   /// coded texts make a few such reads a text).
   U64 bitsAt(S32 at, S32 count) const
   {
      const S32 first = at >> 3;
      if (first + 8 > mBufSize) [[unlikely]]
         return bitsNearEnd(at, count);
      U64 bits;
      __builtin_memcpy(&bits, mDataPtr + first, 8);
      return (bits >> (at & 7)) & ((U64(1) << count) - 1);
   }
   U64 bitsNearEnd(S32 at, S32 count) const;
   bool writeCodedString(const char* text, S32 maxLength);
   void readCodedString(char buffer[256]);
   /// writeFlag where the inline test fails: at the write limit, or on a
   /// stream that must grow before every write.
   virtual bool writeFlagChecked(bool value);
   bool writeFlagsOneByOne(const FlagWord& flags);
   /// The signed integers where the inline tests fail, one part after the
   /// other: past a limit, on a growing stream, or of a width outside 2 to 32.
   void writeSignedIntChecked(S32 value, S32 bitCount);
   /// writeInt and readInt where the inline tests fail.
   void writeIntChecked(S32 value, S32 bitCount);
   S32 readIntChecked(S32 bitCount);
   S32 readSignedIntChecked(S32 bitCount);
   /// The write limit in bits; a stream that grows before writing keeps
   /// its inline flag writes off.
   void setWriteLimit(S32 bits)
   {
      mMaxWriteBitNum = bits;
      mInlineWriteBitNum = mGrowsBeforeWriting ? 0 : bits;
   }

   U8* mDataPtr = nullptr;
   S32 mBitNum = 0;
   S32 mBufSize = 0;
   bool mError = false;
   S32 mMaxReadBitNum = 0;
   S32 mMaxWriteBitNum = 0;
   /// Flags below this bit are written inline: the write limit, or 0.
   S32 mInlineWriteBitNum = 0;
   bool mGrowsBeforeWriting = false;
   char* mStringBuffer = nullptr;
   bool mCompressRelative = false;
   Point3F mCompressPoint;
};

/// A bit stream over a heap buffer of its own that grows when validate is
/// called between bursts of writing.  A burst longer than the space left
/// still overflows like any other write.
class ResizeBitStream : public BitStream
{
public:
   /// initialSize bytes, or 2 * minSpace when 0.
   ResizeBitStream(U32 minSpace = 5000, U32 initialSize = 0);
   ~ResizeBitStream() override;
   ResizeBitStream(const ResizeBitStream&) = delete;
   ResizeBitStream& operator=(const ResizeBitStream&) = delete;

   /// Grows the buffer to position + 2 * minSpace bytes when less than
   /// minSpace bytes remain.  A failed growth sets the error flag.
   void validate();

protected:
   /// Reallocates to newSize bytes, keeping the content; both limits follow.
   bool resizeTo(U64 newSize);

   U32 mMinSpace;
};

/// A resizing stream that grows before every write, so it never overflows.
class InfiniteBitStream : public ResizeBitStream
{
public:
   InfiniteBitStream();

   /// Grows the buffer to position + upcomingBytes + minSpace bytes when it
   /// is smaller.
   void validate(U32 upcomingBytes);

   void writeBits(S32 bitCount, const void* bits) override;

protected:
   bool writeFlagChecked(bool value) override;
};

/// Byte lookup tables built once at start-up.
namespace BitTables {
void init();
/// How many bits of v are set.
U8 numSetBits(U8 v);
/// The positions of the set bits of v, lowest first (numSetBits of them).
const U8* setBitPositions(U8 v);
/// The index of the highest set bit of v plus 1; 0 for 0.
U8 highestBitPlusOne(U8 v);
} // namespace BitTables
