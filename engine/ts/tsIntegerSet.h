#pragma once
// TSIntegerSet: a fixed set of the indices 0 to 639 (nodes, objects, decals,
// IFL materials), held in 20 words: bit i is bit (i mod 32) of word i / 32.
// A plain value: copied by assignment, stored inside its owner, never
// allocated on its own, so instances and threads keep sets on the stack.
//
// An index or count beyond the set is reported to the assertion sink and
// then ignored (clamped for counts); no operation touches memory past the 20
// words.
//
// Stream form (shape and sequence files, little-endian): an S32 that is
// always written as 0 and ignored when read, an S32 word count w (the index
// of the last non-zero word plus 1, 0 for an empty set), then w words, word
// 0 first.

#include "platform/types.h"

class Stream;

class TSIntegerSet
{
public:
   static constexpr S32 MaxSize = 640;
   static constexpr S32 WordCount = MaxSize / 32;

   TSIntegerSet() { clearAll(); }

   /// Clears every bit below n.
   void clearAll(S32 n = MaxSize);
   /// Sets every bit below n; the bits from n up are left as they were.
   void setAll(S32 n = MaxSize);
   /// Whether any bit below n is set.
   bool testAll(S32 n = MaxSize) const;

   // Inline: node animation tests and sets members per node and channel.
   bool test(S32 index) const
   {
      if (U32(index) < U32(MaxSize))
         return (mBits[index >> 5] >> (index & 31)) & 1;
      return reportOutOfRange("TS::IntegerSet::test");
   }
   void set(S32 index)
   {
      if (U32(index) < U32(MaxSize))
         mBits[index >> 5] |= 1u << (index & 31);
      else
         reportOutOfRange("TS::IntegerSet::set");
   }
   void clear(S32 index)
   {
      if (U32(index) < U32(MaxSize))
         mBits[index >> 5] &= ~(1u << (index & 31));
      else
         reportOutOfRange("TS::IntegerSet::clear");
   }

   void addSet(const TSIntegerSet& other);    ///< union
   void keepCommon(const TSIntegerSet& other); ///< intersection
   void flipSet(const TSIntegerSet& other);    ///< symmetric difference
   void removeSet(const TSIntegerSet& other);  ///< difference

   /// The lowest member, or MaxSize for an empty set.
   S32 firstMember() const;
   /// The highest member plus 1, or 0 for an empty set.
   S32 pastLastMember() const;
   /// Moves index to the next member above it, or to MaxSize when none is.
   void nextMember(S32& index) const;

   bool operator==(const TSIntegerSet& other) const;
   bool operator!=(const TSIntegerSet& other) const { return !(*this == other); }

   /// Reads the stream form (clearing the whole set first); false when the
   /// stream fails or holds more than 20 words, leaving the set empty.
   bool read(Stream& stream);
   bool write(Stream& stream) const;

private:
   /// Reports an index outside the set; false.
   static bool reportOutOfRange(const char* message);
   /// n within 0..MaxSize, reported when above it.
   static S32 clampCount(S32 n, const char* message);

   U32 mBits[WordCount];
};
