#pragma once
// TextStack: the interpreter's string stack.
//
// Every string value the interpreter computes lives in one byte buffer: the
// current text sits at `top`; concatenation writes the next text right after
// it (a segment) and rewinds to the joined text; a call frame reserves
// ResultRoom bytes for the call's result ahead of its argument texts, so a
// native result of up to 512 bytes can be built there while the arguments
// stay intact.  Larger results go to a separate return buffer.
//
// Storage never moves under texts handed out earlier: when the buffer (or the
// return buffer) must grow, the contents are copied into a larger block and
// the old block is retired, not freed, so argument, scratch and result
// pointers still read the bytes they were given.  Blocks at least double on
// growth, so retired blocks together never outweigh the live one; they are
// freed with the stack.
//
// Number arguments: an argument closed right after the interpreter made it
// from a whole number (advanceWithNumber) keeps the number instead of its
// "%d" text, in NumberRoom bytes reserved where the text goes; its segment
// says so and holds the number.  A script function binds the number without
// the text ever being written or read back; everything else that reads the
// argument gets the text written in place first: takeArguments for any
// caller that does not take the numbers, writeNumberArguments for one that
// takes them and then needs the texts, and rewind and compareTop when they
// join or compare such a segment.  A number goes with its segment.

// The program's one string stack belongs to the evaluation state
// (console/evalState.h).  Main thread only.  Frames and segments nest
// strictly, as the compiler emits them; their counts are not limited here
// (the interpreter limits recursion).

#include "platform/formatNumber.h"
#include "platform/platform.h"
#include "platform/tVector.h"
#include "platform/types.h"

/// A stack of 64-bit items whose push is one test and a store (growth, by
/// doubling, is out of line).  Every argument, call and concatenation
/// pushes here.
class ItemStack
{
public:
   ItemStack() = default;
   ~ItemStack() { memFree(mItems); }
   ItemStack(const ItemStack&) = delete;
   ItemStack& operator=(const ItemStack&) = delete;

   U32 size() const { return mCount; }
   bool empty() const { return mCount == 0; }
   U64 operator[](U32 index) const { return mItems[index]; }
   U64 last() const { return mItems[mCount - 1]; }
   /// The items from index on (valid until the next push).
   const U64* from(U32 index) const { return mItems + index; }
   [[gnu::always_inline]] void push_back(U64 item)
   {
      const U32 count = mCount;
      if (count == mCapacity)
         grow();
      mItems[count] = item;
      mCount = count + 1;
   }
   /// Callers pop only what they pushed.
   void pop_back() { --mCount; }
   /// Shrinks to the first count items (count at most size()).
   void setSize(U32 count) { mCount = count; }

private:
   [[gnu::noinline]] void grow();

   U64* mItems = nullptr;
   U32 mCount = 0;
   U32 mCapacity = 0;
};

class TextStack
{
public:
   enum
   {
      InitialSize = 10240,
      InitialReturnSize = 4096,
      /// Room for a call's result ahead of its arguments.
      ResultRoom = 512,
      /// The function name and up to 21 arguments: as many as the widest
      /// registered function takes (commandToClient: the connection, the
      /// command and 19 arguments), so no call a record allows loses one.
      MaxArgs = 22,
      /// Room for one number's text.
      NumberSize = 32,
      /// Room a number argument reserves: "%d" of any 32-bit value and its terminator.
      NumberRoom = 12,
   };

   /// A segment: its start offset in the low 31 bits; the segment of a
   /// number argument whose text is not written yet has NumberSegment set
   /// and the number in the upper 32 bits.  (Offsets stay far below 2^31:
   /// the interpreter stops a script that runs the stack away.)
   enum : U64
   {
      NumberSegment = U64(1) << 31,
      SegmentStartMask = NumberSegment - 1,
   };
   static U32 segmentStart(U64 segment) { return U32(segment & SegmentStartMask); }

   char* mBuffer = nullptr;
   U32 mBufferSize = 0;
   const char* mArgV[MaxArgs];
   /// Per open call frame, the segment count when the frame was opened.
   ItemStack mFrameBases;
   ItemStack mSegments;
   U32 mStart = 0;  ///< the current text's offset ("top")
   U32 mLen = 0;    ///< the current text's length
   U32 mFunctionOffset = 0;  ///< scratch bytes reserved above the current text
   char* mReturnBuffer = nullptr;
   U32 mReturnBufferSize = 0;
   /// Set by takeArguments for the arguments it leaves as numbers (the bits
   /// of its number mask), by argv index.
   S32 mArgNumbers[MaxArgs];

   TextStack();
   ~TextStack();
   TextStack(const TextStack&) = delete;
   TextStack& operator=(const TextStack&) = delete;

   const char* getText() const { return mBuffer + mStart; }
   char* getCurrentTextBuffer() { return mBuffer + mStart; }
   U32 getFrameCount() const { return mFrameBases.size(); }
   U32 getSegmentCount() const { return mSegments.size(); }

   /// Makes a copy of text the current text (nullptr: the empty text).  The
   /// text may lie inside the stack itself.
   void setText(const char* text)
   {
      if (!text)
      {
         mLen = 0;
         mBuffer[mStart] = 0;
         return;
      }
      setText(text, U32(strLength(text)));
   }
   /// setText(nullptr), inline wherever it is called.
   [[gnu::always_inline]] void clearText()
   {
      mLen = 0;
      mBuffer[mStart] = 0;
   }
   /// setText for a text of known length.
   void setText(const char* text, U32 len)
   {
      // A text inside the old block stays readable: growth retires blocks.
      ensure(mStart + len + 2);
      if (len < 16)
         memMoveShort(mBuffer + mStart, text, len + 1);
      else
         memMove(mBuffer + mStart, text, len + 1);
      mLen = len;
   }
   /// Makes the text (of known length) followed by "%d" of the value the
   /// current text: the name of an array element.
   void setTextWithInt(const char* text, U32 len, S32 value)
   {
      ensure(mStart + len + NumberRoom + 2);
      char* const out = mBuffer + mStart;
      if (len < 16)
         memMoveShort(out, text, len);
      else
         memMove(out, text, len);
      mLen = len + formatInt(out + len, value);
   }
   /// Takes the length of a text already written at the current position.
   void setTextLength(U32 len) { mLen = len; }
   /// Makes "%d" of the value the current text.  A single digit (the most
   /// common value: counts, flags, indices) is written here, inline in
   /// every caller (the interpreter makes most texts this way).
   [[gnu::always_inline]] void setIntValue(S32 value)
   {
      if (U32(value) < 10)
      {
         const U32 start = mStart;
         ensure(start + 2);
         char* const text = mBuffer + start;
         mLen = 1;
         text[0] = char('0' + value);
         text[1] = 0;
         return;
      }
      setLongIntValue(value);
   }
   void setFloatValue(F64 value);
   /// Writes "%d" of the value (at most 11 characters and the terminator); gives the length.
   static U32 formatInt(char* out, S32 value) { return writeIntegerText(out, value); }
   static U32 countDigits(U32 value) { return countDecimalDigits(value); }

   /// Whole numbers of up to six digits: "%g" prints them as "%d" does
   /// (negative zero aside), so their text reads back exactly.
   [[gnu::always_inline]] static bool isShortWholeNumber(F64 value, S32& whole)
   {
      if (!(value > -1000000.0 && value < 1000000.0))
         return false;
      whole = S32(value);
      return F64(whole) == value && (whole != 0 || !__builtin_signbit(value));
   }

   void advance()
   {
      const U32 start = mStart;
      mSegments.push_back(start);
      mStart = start + mLen;
      mLen = 0;
   }
   /// Ends the current text with c and opens the next text after it (c = 0 separates them).
   void advanceWithChar(char c)
   {
      // The members are read before the bytes are written (see advanceWithNumber).
      const U32 start = mStart;
      const U32 end = start + mLen;
      ensure(end + 2);
      mSegments.push_back(start);
      mStart = end + 1;
      mLen = 0;
      char* const text = mBuffer + end;
      text[0] = c;
      text[1] = 0;
   }
   /// Closes an argument whose text is "%d" of the value, leaving the text
   /// unwritten (see the number arguments above).
   [[gnu::always_inline]] void advanceWithNumber(S32 value)
   {
      // Every member is read before the first byte is written: a byte
      // store may alias any of them and would force them to be read again.
      const U32 start = mStart;
      ensure(start + NumberRoom + 2);
      mSegments.push_back(U64(start) | NumberSegment | (U64(U32(value)) << 32));
      mStart = start + NumberRoom;
      mLen = 0;
      char* const room = mBuffer + start;
      room[0] = 0;
      room[NumberRoom - 1] = 0;
      room[NumberRoom] = 0;
   }
   void rewind()
   {
      if (mSegments.empty())
         return;
      const U32 index = mSegments.size() - 1;
      const U32 start = writeNumberAt(index);
      mSegments.pop_back();
      // The joined text is the segment's text, its separator and the
      // current text, all of known length, unless the separator is a nul
      // or the segment is a call frame's result room.
      const U32 joined = mStart - start;
      const bool frameRoom = !mFrameBases.empty() && mFrameBases.last() == index;
      if (joined && (mBuffer[mStart - 1] == 0 || frameRoom))
         mLen = U32(strLength(mBuffer + start));
      else
         mLen += joined;
      mStart = start;
   }
   void terminateAndRewind()
   {
      mBuffer[mStart] = 0;
      mLen = 0;
      rewind();
   }
   /// Compares the earlier segment with the current text, case ignored, and empties the current text.
   bool compareTop();

   void openCallFrame()
   {
      const U32 start = mStart;
      mFrameBases.push_back(mSegments.size());
      mSegments.push_back(start);
      mStart = start + ResultRoom;
      ensure(start + ResultRoom + 1);
   }
   /// Closes the innermost call frame: argv[0] is name, then at most 21 argument texts.
   void takeArguments(StringTableEntry name, U32& argc, const char**& argv)
   {
      U32 numberMask;
      takeArguments(name, argc, argv, numberMask);
      if (numberMask)
         writeNumberArguments(argv, numberMask);
   }
   /// The same, leaving number arguments unwritten: bit i of numberMask
   /// says argv[i] is the number mArgNumbers[i], its text not written yet.
   [[gnu::always_inline]] void takeArguments(StringTableEntry name, U32& argc, const char**& argv,
                                             U32& numberMask)
   {
      mArgV[0] = name;
      argv = mArgV;
      numberMask = 0;
      if (mFrameBases.empty())
      {
         argc = 1;
         return;
      }
      const U32 first = U32(mFrameBases.last()) + 1;
      mFrameBases.pop_back();
      const U32 segments = mSegments.size();
      U32 n = segments > first ? segments - first : 0;
      if (n > MaxArgs - 1)
         n = MaxArgs - 1;
      numberMask = collectArguments(first, n, 0);
      closeFrame(first);
      argc = n + 1;
   }
   /// advanceWithNumber(value) and then takeArguments in one, for a call
   /// whose last argument is that number: the same stack, argument vector
   /// and mask.  False, with nothing done, where the number would not come
   /// out as an argument of the innermost frame (none open, the argument
   /// limit reached): then take those two steps.
   [[gnu::always_inline]] bool takeArgumentsWithNumber(StringTableEntry name, S32 value, U32& argc,
                                                       const char**& argv, U32& numberMask)
   {
      if (mFrameBases.empty())
         return false;
      const U32 first = U32(mFrameBases.last()) + 1;
      const U32 segments = mSegments.size();
      // The number would close segment `segments`: argument n.
      if (segments < first || segments - first >= MaxArgs - 1)
         return false;
      const U32 n = segments + 1 - first;
      const char* const room = clearNumberRoom(mStart);
      mArgV[0] = name;
      mArgV[n] = room;
      argv = mArgV;
      mArgNumbers[n] = value;
      numberMask = collectArguments(first, n - 1, 1u << n);
      mFrameBases.pop_back();
      closeFrame(first);
      argc = n + 1;
      return true;
   }
   /// openCallFrame, advanceWithNumber(value) and takeArgumentsWithNumber in
   /// one, for a call whose only argument is that number: the same stack,
   /// argument vector and mask.  False, with nothing done, where the number
   /// would not stay one (the pending numbers full).
   [[gnu::always_inline]] bool takeOnlyArgumentNumber(StringTableEntry name, S32 value, U32& argc,
                                                      const char**& argv, U32& numberMask)
   {
      // The frame would open at the current text, its argument after the
      // result room; closing it leaves the stack where it is, the current
      // text emptied.
      const char* const room = clearNumberRoom(mStart + ResultRoom);
      mArgV[0] = name;
      mArgV[1] = room;
      argv = mArgV;
      mArgNumbers[1] = value;
      numberMask = 2;
      mLen = 0;
      argc = 2;
      return true;
   }
   /// The segments of the innermost call frame's arguments where it has n
   /// of them (1 to MaxArgs - 1) and every one is a number argument (its
   /// number in the item's upper 32 bits); null otherwise.  For a caller
   /// that binds the numbers itself and then closes the frame
   /// (dropCallFrame), never writing or reading their texts.
   [[gnu::always_inline]] const U64* numberArguments(U32& n) const
   {
      const U32 segments = mSegments.size();
      if (mFrameBases.empty() || !segments || !(mSegments.last() & NumberSegment))
         return nullptr;
      const U32 first = U32(mFrameBases.last()) + 1;
      n = segments - first;
      if (n > MaxArgs - 1)
         return nullptr;
      const U64* const items = mSegments.from(first);
      for (U32 i = 0; i + 1 < n; ++i)
         if (!(items[i] & NumberSegment))
            return nullptr;
      return items;
   }
   /// openCallFrame and advanceWithNumber of each of the count numbers,
   /// made as if they had come before the current text: that text (of
   /// mLen bytes) is moved past them and stays the current text
   /// (keepText), or the current text is emptied there.  For numbers that
   /// were held apart from the stack while the current text was made.
   void openCallFrameBefore(const S32* numbers, U32 count, bool keepText)
   {
      const U32 len = keepText ? mLen : 0;
      const U32 textAt = mStart + ResultRoom + count * NumberRoom;
      ensure(textAt + len + 2);
      // The text first: the rooms may lie where it was.
      memMove(mBuffer + textAt, mBuffer + mStart, len);
      const char first = len ? mBuffer[textAt] : 0;
      openCallFrame();
      for (U32 i = 0; i < count; ++i)
         advanceWithNumber(numbers[i]);
      // The last number emptied the text where it now starts.
      mBuffer[textAt] = first;
      mBuffer[textAt + len] = 0;
      mLen = len;
   }
   /// Closes the innermost call frame as takeArguments does, its arguments
   /// unread.
   void dropCallFrame()
   {
      const U32 first = U32(mFrameBases.last()) + 1;
      mFrameBases.pop_back();
      closeFrame(first);
   }
   /// The rooms of n number arguments (mArgV[1] to mArgV[n]) where a call
   /// frame opened at the current text would have them, each reading as
   /// the empty text until its number is written: for a call whose
   /// arguments were all made as numbers without a frame.
   void placeNumberArguments(U32 n)
   {
      // The last room first: growing the buffer then leaves the others in place.
      for (U32 i = n; i >= 1; --i)
         mArgV[i] = clearNumberRoom(mStart + ResultRoom + (i - 1) * NumberRoom);
   }
   /// Writes the texts of the number arguments takeArguments left unwritten.
   void writeNumberArguments(const char** argv, U32 numberMask)
   {
      for (; numberMask; numberMask &= numberMask - 1)
      {
         const U32 i = U32(__builtin_ctz(numberMask));
         formatInt(const_cast<char*>(argv[i]), mArgNumbers[i]);
      }
   }

   /// Where the nesting stood, for an activation that must unwind to it.
   struct Mark
   {
      U32 frames;
      U32 segments;
      U32 start;
   };
   Mark mark() const { return {mFrameBases.size(), mSegments.size(), mStart}; }
   /// Closes the frames and segments opened since the mark; the current
   /// text becomes the empty text at the marked position.
   void restore(const Mark& mark);

   char* getReturnBuffer(U32 size);
   char* getArgBuffer(U32 size);
   /// Scratch space is released when an activation starts.
   void clearFunctionOffset() { mFunctionOffset = 0; }

private:
   /// The room of a number argument at that offset, made to read as the
   /// empty text (with the terminator after it) until the number is written.
   [[gnu::always_inline]] const char* clearNumberRoom(U32 start)
   {
      ensure(start + NumberRoom + 2);
      char* const room = mBuffer + start;
      room[0] = 0;
      room[NumberRoom - 1] = 0;
      room[NumberRoom] = 0;
      return room;
   }
   /// Writes the text of the number argument of that segment, if it is one
   /// (the segment is being popped); gives the segment's start.
   U32 writeNumberAt(U32 segment)
   {
      const U64 item = mSegments[segment];
      const U32 start = segmentStart(item);
      if (item & NumberSegment)
         formatInt(mBuffer + start, S32(U32(item >> 32)));
      return start;
   }
   /// The argument texts of the n segments from first on, into mArgV from
   /// index `at`, and the numbers among them into mArgNumbers; gives their
   /// number mask (with mask's bits kept).
   U32 collectArguments(U32 first, U32 n, U32 mask)
   {
      for (U32 i = 0; i < n; ++i)
      {
         const U64 item = mSegments[first + i];
         mArgV[i + 1] = mBuffer + segmentStart(item);
         if (item & NumberSegment)
         {
            mask |= 2u << i;
            mArgNumbers[i + 1] = S32(U32(item >> 32));
         }
      }
      return mask;
   }
   /// Closes the frame whose arguments start at segment first (its base
   /// popped already): the current text is emptied at the frame's start.
   void closeFrame(U32 first)
   {
      mStart = segmentStart(mSegments[first - 1]);
      mSegments.setSize(first - 1);
      mLen = 0;
   }

   /// Makes the buffer hold at least `needed` bytes.
   void ensure(U32 needed)
   {
      if (needed > mBufferSize)
         growBuffer(needed);
   }
   void growBuffer(U32 needed);
   /// setIntValue of any value.
   void setLongIntValue(S32 value);

   /// Blocks replaced by growth, kept until the stack is destroyed.
   Vector<char*> mRetired;
};
