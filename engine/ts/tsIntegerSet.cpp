/*
 * Carries out the whole-set operations on 640 bits held in 20 words. Operations that take a count
 * pass it through clampCount, handle n >> 5 full words and then mask the part of the next word
 * that lies below n. Searches skip zero words and count zero bits in the first word that has any.
 * Streams hold only the words up to the last non-zero one, so reading clears the set before
 * filling its front.
 */
#include "ts/tsIntegerSet.h"

#include "core/stream.h"
#include "platform/platformAssert.h"

#include <bit>

namespace {

constexpr U32 wordMask(S32 index)
{
   return 1u << (index & 31);
}

} // namespace

S32 TSIntegerSet::clampCount(S32 n, const char* message)
{
   AssertISV(n <= MaxSize, message);
   return n < 0 ? 0 : (n > MaxSize ? MaxSize : n);
}

void TSIntegerSet::clearAll(S32 n)
{
   n = clampCount(n, "TSIntegerSet::clearAll: out of range");
   const S32 words = n >> 5;
   for (S32 i = 0; i < words; ++i)
      mBits[i] = 0;
   // For n = 70 this masks bits 0 to 5 of word 2, members 64 to 69. For n = 640 the remainder is
   // 0, so mBits[20], past the end, is not touched.
   if (n & 31)
      mBits[words] &= ~(wordMask(n) - 1);
}

void TSIntegerSet::setAll(S32 n)
{
   n = clampCount(n, "TSIntegerSet::setAll: out of range");
   const S32 words = n >> 5;
   for (S32 i = 0; i < words; ++i)
      mBits[i] = ~0u;
   if (n & 31)
      mBits[words] |= wordMask(n) - 1;
}

bool TSIntegerSet::testAll(S32 n) const
{
   n = clampCount(n, "TSIntegerSet::testAll: out of range");
   const S32 words = n >> 5;
   for (S32 i = 0; i < words; ++i)
      if (mBits[i])
         return true;
   return (n & 31) && (mBits[words] & (wordMask(n) - 1));
}

bool TSIntegerSet::reportOutOfRange(const char* message)
{
   AssertISV(false, message);
   return false;
}

void TSIntegerSet::addSet(const TSIntegerSet& other)
{
   for (S32 i = 0; i < WordCount; ++i)
      mBits[i] |= other.mBits[i];
}

void TSIntegerSet::keepCommon(const TSIntegerSet& other)
{
   for (S32 i = 0; i < WordCount; ++i)
      mBits[i] &= other.mBits[i];
}

void TSIntegerSet::flipSet(const TSIntegerSet& other)
{
   for (S32 i = 0; i < WordCount; ++i)
      mBits[i] ^= other.mBits[i];
}

void TSIntegerSet::removeSet(const TSIntegerSet& other)
{
   for (S32 i = 0; i < WordCount; ++i)
      mBits[i] &= ~other.mBits[i];
}

S32 TSIntegerSet::firstMember() const
{
   for (S32 i = 0; i < WordCount; ++i)
      if (mBits[i])
         return (i << 5) + std::countr_zero(mBits[i]);
   return MaxSize;
}

// With 37 as highest member, word 1 has 26 leading zeros, giving 32 + 32 - 26 = 38.
S32 TSIntegerSet::pastLastMember() const
{
   for (S32 i = WordCount - 1; i >= 0; --i)
      if (mBits[i])
         return (i << 5) + 32 - std::countl_zero(mBits[i]);
   return 0;
}

void TSIntegerSet::nextMember(S32& index) const
{
   S32 next = index + 1;
   // Any index below -1 starts the search at member 0 too.
   if (next < 0)
      next = 0;
   if (next >= MaxSize)
   {
      index = MaxSize;
      return;
   }
   // The rest of index's word first, then whole words.
   S32 word = next >> 5;
   // From index 37, next is 38, so bits 0 to 5 of word 1 are masked off.
   U32 bits = mBits[word] & ~(wordMask(next) - 1);
   while (!bits)
   {
      if (++word == WordCount)
      {
         index = MaxSize;
         return;
      }
      bits = mBits[word];
   }
   index = (word << 5) + std::countr_zero(bits);
}

bool TSIntegerSet::operator==(const TSIntegerSet& other) const
{
   for (S32 i = 0; i < WordCount; ++i)
      if (mBits[i] != other.mBits[i])
         return false;
   return true;
}

bool TSIntegerSet::read(Stream& stream)
{
   clearAll();
   S32 ignored = 0;
   S32 words = 0;
   // The word count must be checked before the next read, which writes straight into mBits.
   if (!stream.read(&ignored) || !stream.read(&words) || words < 0 || words > WordCount)
      return false;
   if (words && !stream.read(U32(words) * 4, mBits))
   {
      clearAll();
      return false;
   }
   return true;
}

bool TSIntegerSet::write(Stream& stream) const
{
   // Rounds up to whole words: 33 gives 2, 32 gives 1 and 0 gives 0.
   const S32 words = (pastLastMember() + 31) >> 5;
   return stream.write(S32(0)) && stream.write(words) &&
          (words == 0 || stream.write(U32(words) * 4, mBits));
}
