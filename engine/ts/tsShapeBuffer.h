#pragma once
// TSShapeBuffer: the three parallel streams of a shape file's buffer, read
// and written by the shape and its meshes.
//
// A shape file's buffer holds a stream of 32-bit words, one of 16-bit
// values and one of bytes, one after the other; every section of the shape
// reads from one named stream, and the three advance independently.  A
// guard point consumes one value of each stream; writers put 0, 1, 2, ...
// there, counted per stream, and readers do not compare them.
//
// Reading runs twice over the same streams.  The counting pass (no
// destination) only adds up the bytes that every placement and reservation
// will take in the shape's memory block; allocateShapeMemory then makes the
// block, and the filling pass places the same data into it.  Every
// placement is aligned to its own type (8 bytes for objects and pointers),
// both passes align the same way, and the filling pass must end exactly at
// the counted size.  A size multiplier (1, or 0 while a skipped mesh is
// read) scales every placement, reservation and alignment.
//
// Nothing read is trusted: a read, skip or placement that would pass its
// stream's end fails the buffer, which then stays failed (reads give 0,
// placements none) until the next beginRead; the assemblers test failed()
// before they use what they read.
//
// Writing appends to three growable arrays, which write() lays out as the
// buffer of the file form.  One instance serves the whole program (the
// readers and writers of shapes and meshes reach it through get()); main
// thread only.

#include "platform/types.h"

#include <vector>

class Stream;

class TSShapeBuffer
{
public:
   static TSShapeBuffer& get();

   // --- reading -------------------------------------------------------------------

   /// The three streams (counts in their own elements).  resetSize starts a
   /// counting pass: no destination, a byte count of 0.
   void beginRead(const U32* words, U32 wordCount, const S16* halves, U32 halfCount,
                  const U8* bytes, U32 byteCount, bool resetSize);
   /// A zeroed block of the counted bytes, made the destination; null when
   /// the counted size is 0.  The caller owns it (memFree).
   U8* allocateShapeMemory();
   bool hasDestination() const { return mDestination != nullptr; }
   /// Bytes placed or reserved since the block was made (in the filling
   /// pass), or counted so far (in the counting pass).
   U32 getByteCount() const { return mByteCount; }
   U32 getCountedSize() const { return mCountedSize; }

   bool failed() const { return mFailed; }
   /// Marks the buffer failed (an assembler found a value out of range).
   void fail() { mFailed = true; }

   U32 wordsLeft() const { return mWordCount - mWordPos; }
   U32 halvesLeft() const { return mHalfCount - mHalfPos; }
   U32 bytesLeft() const { return mByteCount8 - mBytePos; }

   S32 readWord32();
   S16 readWord16();
   U8 readWord8();
   F32 readFloat32();
   /// Copies n values to target; false (failed) when fewer are left.
   bool readInto32(void* target, U32 n);
   bool readInto16(void* target, U32 n);
   bool readInto8(void* target, U32 n);
   /// The values where they lie in the stream, which moves past them; null
   /// when fewer are left.
   const U32* skip32(U32 n);
   const S16* skip16(U32 n);
   const U8* skip8(U32 n);
   /// Places n stream values in the shape's memory and moves past them.
   /// Gives the copy; in the counting pass the values in the stream when
   /// sourceWhenCounting, else null; null on failure.
   void* placeInShape32(U32 n, bool sourceWhenCounting = false);
   void* placeInShape16(U32 n, bool sourceWhenCounting = false);
   void* placeInShape8(U32 n, bool sourceWhenCounting = false);
   /// Room for bytes in the shape's memory at the given alignment (a power
   /// of two); the destination, null in the counting pass.
   void* reserveInShape(U32 bytes, U32 alignment);
   /// Room for n values of the stream's width.
   void* reserveInShape32(U32 n) { return reserveInShape(n * 4, 4); }
   void* reserveInShape16(U32 n) { return reserveInShape(n * 2, 2); }
   void* reserveInShape8(U32 n) { return reserveInShape(n, 1); }
   /// Pads the shape memory to a multiple of 4 bytes.
   void alignShape32() { reserveInShape(0, 4); }
   /// Consumes one guard value of each stream.
   void readGuards();
   /// Consumes a guard of one stream; whether it equals that stream's count.
   bool checkGuard32();
   bool checkGuard16();
   bool checkGuard8();
   S32 getLastGuard32() const { return mLastGuard32; }
   S16 getLastGuard16() const { return mLastGuard16; }
   S8 getLastGuard8() const { return mLastGuard8; }

   /// Room for a whole shape file while it is read (kept for the next).
   U8* fileRoom(U32 size);

   /// Scales every placement, reservation and alignment: 1 normally, 0
   /// while a skipped mesh is read.
   S32 sizeMultiplier = 1;

   // --- writing -------------------------------------------------------------------

   void beginWrite();
   void writeWord32(S32 value) { mWords.push_back(U32(value)); }
   void writeFloat32(F32 value);
   void writeWord16(S16 value) { mHalves.push_back(value); }
   void writeWord8(U8 value) { mBytes.push_back(value); }
   void writeArray32(const void* values, U32 n);
   void writeArray16(const void* values, U32 n);
   void writeArray8(const void* values, U32 n);
   /// Appends each stream's guard counter to it and counts on.
   void writeGuards();
   /// The same for one stream.
   void writeGuard32() { mWords.push_back(U32(mGuard32++)); }
   void writeGuard16() { mHalves.push_back(mGuard16++); }
   void writeGuard8() { mBytes.push_back(U8(mGuard8++)); }
   /// Appends n zeroed values and gives them for the caller to fill; they
   /// stay valid until the next append to the same stream.
   U32* extend32(U32 n) { return extend(mWords, n); }
   S16* extend16(U32 n) { return extend(mHalves, n); }
   U8* extend8(U32 n) { return extend(mBytes, n); }
   /// The file form of the three arrays: buffer size in words, start of the
   /// 16-bit part, start of the 8-bit part, then the arrays padded to whole
   /// words.  The arrays are emptied afterwards; like the room for files
   /// being read, their memory is kept for the next shape, since growing
   /// it anew for each shape cost more than the rest of the work.
   void write(Stream& stream);

   U32 getWordCount() const { return U32(mWords.size()); }
   U32 getHalfCount() const { return U32(mHalves.size()); }
   U32 getByteWriteCount() const { return U32(mBytes.size()); }
   const U32* getWords() const { return mWords.data(); }
   const S16* getHalves() const { return mHalves.data(); }
   const U8* getBytes() const { return mBytes.data(); }
   /// The guard counters written so far, minus one.
   S32 getGuard32() const { return mGuard32 - 1; }
   S32 getGuard16() const { return mGuard16 - 1; }
   S32 getGuard8() const { return mGuard8 - 1; }

private:
   template <class T>
   static T* extend(std::vector<T>& values, U32 n)
   {
      const size_t first = values.size();
      values.resize(first + n);
      return values.data() + first;
   }
   /// Advances the shape memory by bytes x multiplier after padding to the
   /// alignment; the destination before the advance (null while counting).
   U8* take(U32 bytes, U32 alignment);
   void* place(const void* source, U32 bytes, U32 alignment, bool sourceWhenCounting);

   const U32* mWordData = nullptr;
   const S16* mHalfData = nullptr;
   const U8* mByteData = nullptr;
   U32 mWordCount = 0, mHalfCount = 0, mByteCount8 = 0;
   U32 mWordPos = 0, mHalfPos = 0, mBytePos = 0;
   bool mFailed = false;

   U8* mBlock = nullptr;
   U8* mDestination = nullptr;
   U32 mByteCount = 0;
   U32 mCountedSize = 0;

   S32 mGuard32 = 0;
   S16 mGuard16 = 0;
   S8 mGuard8 = 0;
   S32 mLastGuard32 = 0;
   S16 mLastGuard16 = 0;
   S8 mLastGuard8 = 0;

   std::vector<U32> mWords;
   std::vector<S16> mHalves;
   std::vector<U8> mBytes;
   std::vector<U8> mFile;
};
