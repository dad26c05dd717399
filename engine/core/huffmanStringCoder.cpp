// The packet string coder, and BitStream's string operations built on it.

#include "core/huffmanStringCoder.h"

#include "core/bitStream.h"
#include "platform/platform.h"

#include <cstring>

namespace {

// How often each byte value appears in typical packet strings; byte values
// not listed count 0.
struct CharFrequency
{
   U8 byte;
   U16 count;
};
const CharFrequency kCharFrequencies[] = {
   {9, 329}, {10, 21}, {32, 2809}, {33, 68}, {35, 27}, {37, 58}, {38, 3}, {39, 62}, {40, 4},
   {41, 7}, {44, 15}, {45, 65}, {46, 554}, {47, 3}, {48, 394}, {49, 404}, {50, 189}, {51, 117},
   {52, 30}, {53, 51}, {54, 27}, {55, 15}, {56, 34}, {57, 32}, {58, 80}, {59, 1}, {60, 142},
   {61, 3}, {62, 142}, {63, 39}, {65, 144}, {66, 125}, {67, 44}, {68, 122}, {69, 275}, {70, 70},
   {71, 135}, {72, 61}, {73, 127}, {74, 8}, {75, 12}, {76, 113}, {77, 246}, {78, 122}, {79, 36},
   {80, 185}, {81, 1}, {82, 149}, {83, 309}, {84, 335}, {85, 12}, {86, 11}, {87, 14}, {88, 54},
   {89, 151}, {92, 2}, {95, 211}, {97, 2090}, {98, 344}, {99, 736}, {100, 993}, {101, 2872},
   {102, 701}, {103, 605}, {104, 646}, {105, 1552}, {106, 328}, {107, 305}, {108, 1240},
   {109, 735}, {110, 1533}, {111, 1713}, {112, 562}, {113, 3}, {114, 1775}, {115, 1149},
   {116, 1469}, {117, 979}, {118, 407}, {119, 553}, {120, 59}, {121, 279}, {122, 31}, {126, 68},
};

S16 leafIndex(U32 i) { return S16(-S32(i) - 1); }

S32 clampStringLength(S32 maxLength) { return maxLength < 0 ? 0 : (maxLength > 255 ? 255 : maxLength); }

} // namespace

HuffmanStringCoder gHuffmanStringCoder;

U32 HuffmanStringCoder::populationOf(S16 index) const
{
   return index < 0 ? mLeaves[U32(-(index + 1))].population : mNodes[U32(index)].population;
}

void HuffmanStringCoder::buildTree()
{
   mBuilt = true;
   mLeaves.setSize(256);
   mNodes.reserve(256);
   mNodes.setSize(1);  // the root, filled in last
   for (U32 i = 0; i < 256; ++i)
      mLeaves[i] = Leaf{1, 0, U8(i), 0};
   for (const CharFrequency& f : kCharFrequencies)
      mLeaves[f.byte].population += f.count;

   // Repeatedly join the two least populous entries of the work list.  Among
   // equal populations the lower index is taken first, which fixes the codes.
   S16 work[256];
   for (U32 i = 0; i < 256; ++i)
      work[i] = leafIndex(i);
   U32 count = 256;
   while (count > 1)
   {
      U32 min1Pop = 0xFFFFFFFEu, min2Pop = 0xFFFFFFFFu;
      S32 min1 = -1, min2 = -1;
      for (U32 j = 0; j < count; ++j)
      {
         const U32 pop = populationOf(work[j]);
         if (pop < min1Pop)
         {
            min2 = min1;
            min2Pop = min1Pop;
            min1 = S32(j);
            min1Pop = pop;
         }
         else if (pop < min2Pop)
         {
            min2 = S32(j);
            min2Pop = pop;
         }
      }
      mNodes.push_back(Node{min1Pop + min2Pop, work[min1], work[min2]});
      const U32 lo = U32(min1 < min2 ? min1 : min2);
      const U32 hi = U32(min1 < min2 ? min2 : min1);
      work[lo] = S16(mNodes.size() - 1);
      --count;
      if (hi != count)
         work[hi] = work[count];
   }
   mNodes[0] = mNodes.last();
   assignCodes(0, 0, 0);
   buildDecodeTable();
}

void HuffmanStringCoder::buildDecodeTable()
{
   mMaxCodeBits = 0;
   for (const Leaf& leaf : mLeaves)
      if (leaf.numBits > mMaxCodeBits)
         mMaxCodeBits = leaf.numBits;
   // Every index whose low bits are a code decodes to that code's symbol.
   mDecodeTable.setSize(1u << mMaxCodeBits);
   for (const Leaf& leaf : mLeaves)
      for (U32 i = leaf.code; i < mDecodeTable.size(); i += 1u << leaf.numBits)
         mDecodeTable[i] = U16(leaf.numBits | U32(leaf.symbol) << 8);
   for (U32 i = 0; i < 256; ++i)
      mEncodeTable[i] = mLeaves[i].code | U32(mLeaves[i].numBits) << 16;
   mPairEncodeTable.setSize(1u << 16);
   for (U32 second = 0; second < 256; ++second)
      for (U32 first = 0; first < 256; ++first)
      {
         const Leaf& a = mLeaves[first];
         const Leaf& b = mLeaves[second];
         const U32 bits = U32(a.numBits) + b.numBits;
         mPairEncodeTable[first | second << 8] =
             bits <= PairCodeFieldBits ? (a.code | b.code << a.numBits) | bits << PairCodeFieldBits : 0;
      }
   // A code's symbol is fixed by its own bits alone, so the code after the
   // first is read from what is left of the index where it fits there.
   const U32 longMask = (1u << mMaxCodeBits) - 1;
   for (U32 i = 0; i < (1u << PairCodeBits); ++i)
   {
      const U16 first = mDecodeTable[i & longMask];
      const U32 firstBits = first & 0xFFu;
      if (firstBits > PairCodeBits)
      {
         mPairDecodeTable[i] = 0;
         continue;
      }
      U32 entry = firstBits | U32(first & 0xFF00u) | 1u << 24;
      const U16 second = mDecodeTable[(i >> firstBits) & longMask];
      const U32 secondBits = second & 0xFFu;
      if (firstBits + secondBits <= PairCodeBits)
         entry = (firstBits + secondBits) | U32(first & 0xFF00u) | U32(second & 0xFF00u) << 8 | 2u << 24;
      mPairDecodeTable[i] = entry;
   }
}

void HuffmanStringCoder::assignCodes(S16 index, U32 code, U8 depth)
{
   if (index < 0)
   {
      Leaf& leaf = mLeaves[U32(-(index + 1))];
      leaf.code = code;
      leaf.numBits = depth;
      return;
   }
   const Node node = mNodes[U32(index)];
   assignCodes(node.index0, code, U8(depth + 1));
   assignCodes(node.index1, code | (1u << depth), U8(depth + 1));
}

U32 HuffmanStringCoder::getCode(U8 symbol)
{
   if (!mBuilt)
      buildTree();
   return mLeaves[symbol].code;
}

U8 HuffmanStringCoder::getCodeLength(U8 symbol)
{
   if (!mBuilt)
      buildTree();
   return mLeaves[symbol].numBits;
}

U32 HuffmanStringCoder::codeWords(const char* text, S32 maxLength, U32* words, U32* lenOut)
{
   if (!mBuilt)
      buildTree();
   const S32 limit = clampStringLength(maxLength);
   const U32* codes = mEncodeTable;
   const U32* pairCodes = mPairEncodeTable.address();
   // One pass gathers the text's codes after room for the flag and the
   // length.
   U32 wordCount = 0;
   U64 pending = 0;
   U32 pendingBits = 9;
   // The length first, so that the loop below has one test a character.
   const U32 len = U32(strnlen(text, size_t(limit)));
   // Two characters a step, mostly from one look at the pair table: their
   // codes (30 bits at most) join the fewer than 32 bits pending, which so
   // never pass 64.
   U32 at = 0;
   for (; at + 2 <= len; at += 2)
   {
      U16 two;
      __builtin_memcpy(&two, text + at, 2);
      const U32 pair = pairCodes[two];
      U64 pairCode = pair & ((1u << PairCodeFieldBits) - 1);
      U32 pairBits = pair >> PairCodeFieldBits;
      if (pair == 0) [[unlikely]]
      {
         const U32 first = codes[U8(text[at])];
         const U32 second = codes[U8(text[at + 1])];
         const U32 firstBits = first >> 16;
         pairCode = U64(first & 0xFFFF) | U64(second & 0xFFFF) << firstBits;
         pairBits = firstBits + (second >> 16);
      }
      pending |= pairCode << pendingBits;
      pendingBits += pairBits;
      // A word fills every step or two, in no pattern a branch could
      // learn: the low word is stored each time and kept when full.
      words[wordCount] = U32(pending);
      const U32 full = pendingBits >> 5;
      wordCount += full;
      pending >>= full * 32;
      pendingBits &= 31;
   }
   if (at < len)
   {
      const U32 code = codes[U8(text[at])];
      pending |= U64(code & 0xFFFF) << pendingBits;
      pendingBits += code >> 16;
      words[wordCount] = U32(pending);
      const U32 full = pendingBits >> 5;
      wordCount += full;
      pending >>= full * 32;
      pendingBits &= 31;
   }
   *lenOut = len;
   const U32 bits = wordCount * 32 + pendingBits;
   if (bits - 9 >= len * 8)
      return 0;
   if (pendingBits)
      words[wordCount] = U32(pending);
   words[0] |= 1 | len << 1;
   return bits;
}

void HuffmanStringCoder::encode(BitStream* stream, const char* text, S32 maxLength)
{
   if (!text)
   {
      stream->writeFlag(false);
      stream->writeInt(0, 8);
      return;
   }
   encodeText(stream, text, U32(strnlen(text, size_t(clampStringLength(maxLength)))));
}

void HuffmanStringCoder::encodeText(BitStream* stream, const char* text, U32 len)
{
   if (!mBuilt)
      buildTree();
   const S32 startByte = stream->mBitNum >> 3;
   if (len <= InPlaceMost && !stream->mGrowsBeforeWriting && startByte + S32(InPlaceBytes) <= stream->mBufSize)
   {
      // A short text is coded straight into the buffer, over a copy of the
      // bytes it may reach, before it is known whether the codes are the
      // shorter form and fit the write limit; where not, the copy goes back.
      U8* const at = stream->mDataPtr + startByte;
      U8 saved[InPlaceBytes];
      __builtin_memcpy(saved, at, InPlaceBytes);
      const U32 start = U32(stream->mBitNum);
      const U32 bits = writeCodesInPlace(stream->mDataPtr, start, text, len);
      const bool shorter = bits - 9 < len * 8;
      if (shorter && stream->hasWriteRoom(S64(bits)))
      {
         // The bytes after the one the text ends in as they were.
         const U32 after = ((start + bits - 1) >> 3) + 1 - U32(startByte);
         __builtin_memcpy(at + after, saved + after, 8);
         stream->mBitNum = S32(start + bits);
         return;
      }
      __builtin_memcpy(at, saved, InPlaceBytes);
      if (!shorter)
      {
         stream->writeFlag(false);
         stream->writeInt(S32(len), 8);
         stream->write(len, text);
      }
      else
         writeCodesPieceByPiece(stream, text, len);
      return;
   }
   U32 words[(255 * 15 + 9) / 32 + 1];
   U32 codedLength;
   const U32 bits = codeWords(text, S32(len), words, &codedLength);
   if (!bits)
   {
      stream->writeFlag(false);
      stream->writeInt(S32(len), 8);
      stream->write(len, text);
      return;
   }
   // Where the whole text fits the stream, each word goes out in one step.
   if (!stream->hasWriteRoom(S64(bits)))
   {
      writeCodesPieceByPiece(stream, text, len);
      return;
   }
   writeWords(stream, words, bits);
}

[[gnu::always_inline]] inline U32 HuffmanStringCoder::writeCodesInPlace(U8* data, U32 start, const char* text, U32 len)
{
   // pending holds the pendingBits bits from byte out on (fewer than 8
   // after each store; at first those below the position in its byte).
   // Each store puts all 8 bytes from out, clear above the pending bits, and
   // the next store starts inside them: the byte the codes end in is left
   // clear above them, and up to 7 bytes after it are overwritten.
   const U32* codes = mEncodeTable;
   const U32* pairCodes = mPairEncodeTable.address();
   constexpr U32 PairCodeMask = (1u << PairCodeFieldBits) - 1;
   U8* out = data + (start >> 3);
   U32 pendingBits = start & 7;
   U64 pending = out[0] & ((1u << pendingBits) - 1);
   auto store = [&] {
      __builtin_memcpy(out, &pending, 8);
      out += pendingBits >> 3;
      pending >>= pendingBits & ~7u;
      pendingBits &= 7;
   };
   auto put = [&](U64 code, U32 bits) {
      pending |= code << pendingBits;
      pendingBits += bits;
   };
   // Two characters whose codes the pair table lacks (more than 27 bits).
   auto putTwoCodes = [&](const char* two) {
      const U32 first = codes[U8(two[0])];
      const U32 second = codes[U8(two[1])];
      put(first & 0xFFFF, first >> 16);
      put(second & 0xFFFF, second >> 16);
   };
   put(1 | len << 1, 9);
   store();
   // Four characters a step from two looks at the pair table: 54 bits at
   // most, which join the fewer than 8 pending.
   const char* at = text;
   const char* const end = text + len;
   for (; end - at >= 4; at += 4)
   {
      U32 four;
      __builtin_memcpy(&four, at, 4);
      const U32 low = pairCodes[four & 0xFFFF];
      const U32 high = pairCodes[four >> 16];
      if (low == 0 || high == 0) [[unlikely]]
      {
         for (const char* two = at; two < at + 4; two += 2)
         {
            U16 both;
            __builtin_memcpy(&both, two, 2);
            const U32 pair = pairCodes[both];
            if (pair)
               put(pair & PairCodeMask, pair >> PairCodeFieldBits);
            else
               putTwoCodes(two);
            store();
         }
         continue;
      }
      put(low & PairCodeMask, low >> PairCodeFieldBits);
      put(high & PairCodeMask, high >> PairCodeFieldBits);
      store();
   }
   for (; at < end; ++at)
   {
      const U32 code = codes[U8(*at)];
      put(code & 0xFFFF, code >> 16);
   }
   // At most three codes of 15 bits are left.
   store();
   return U32(out - data) * 8 + pendingBits - start;
}

void HuffmanStringCoder::writeWords(BitStream* stream, const U32* words, U32 bits)
{
   const S32 firstByte = stream->mBitNum >> 3;
   const U32 whole = bits >> 5;
   if (S64(firstByte) + 4 * whole + 8 <= stream->mBufSize)
   {
      // Each whole word fills four bytes with what lies below it: the bits
      // below the position in the first byte, then those the word before
      // pushed past its bytes; the rest goes out as writeBits leaves it.
      U8* at = stream->mDataPtr + firstByte;
      const U32 shift = U32(stream->mBitNum & 7);
      U64 carry = at[0] & ((1u << shift) - 1);
      for (U32 i = 0; i < whole; ++i, at += 4)
      {
         const U64 value = carry | U64(words[i]) << shift;
         const U32 low = U32(value);
         __builtin_memcpy(at, &low, 4);
         carry = value >> 32;
      }
      stream->mBitNum += S32(whole * 32);
      const U32 rest = bits & 31;
      if (rest || shift)
      {
         // The bits carried (below the position in the last byte reached)
         // and those left, the byte they end in cleared above them.
         const U32 end = (shift + rest + 7) & ~7u;
         U64 word;
         __builtin_memcpy(&word, at, 8);
         const U64 keep = end < 64 ? ~((U64(1) << end) - 1) : 0;
         word = (word & keep) | carry | (U64(words[whole]) & ((U64(1) << rest) - 1)) << shift;
         __builtin_memcpy(at, &word, 8);
         stream->mBitNum += S32(rest);
      }
      return;
   }
   U32 i = 0;
   for (; bits >= 32; bits -= 32)
      stream->writeRoomyBits(words[i++], 32);
   if (bits)
      stream->writeRoomyBits(words[i], S32(bits));
}

void HuffmanStringCoder::writeCodesPieceByPiece(BitStream* stream, const char* text, U32 len)
{
   // The flag, the length and then the codes in 32-bit pieces, each write
   // failing or not on its own at the write limit (or growing the stream).
   stream->writeFlag(true);
   stream->writeInt(S32(len), 8);
   U64 pending = 0;
   U32 pendingBits = 0;
   for (U32 i = 0; i < len; ++i)
   {
      const U32 code = mEncodeTable[U8(text[i])];
      pending |= U64(code & 0xFFFF) << pendingBits;
      pendingBits += code >> 16;
      if (pendingBits >= 32)
      {
         const U32 word = U32(pending);
         stream->writeBits(32, &word);
         pending >>= 32;
         pendingBits -= 32;
      }
   }
   if (pendingBits)
   {
      const U32 word = U32(pending);
      stream->writeBits(S32(pendingBits), &word);
   }
}

namespace {

/// One look at the codes that begin window (lowest bit first): two
/// characters where both codes fit the pair table, else one from the table of
/// single codes.  Takes at most 15 bits off window and gives how many.
[[gnu::always_inline]] inline U32 decodeStep(U64& window, const U16* table, const U32* pairTable, U32 pairMask,
                                             U32 mask, char* dst, U32& i)
{
   const U32 pair = pairTable[window & pairMask];
   if (pair == 0) [[unlikely]]
   {
      const U32 entry = table[window & mask];
      dst[i] = char(entry >> 8);
      ++i;
      window >>= entry & 63;
      return entry & 0xFF;
   }
   // Both bytes go out in one store; a second character that did not fit
   // is written over next.
   const U16 chars = U16(pair >> 8);
   __builtin_memcpy(dst + i, &chars, 2);
   i += pair >> 24;
   window >>= pair & 63;
   return pair & 0xFF;
}

/// The codes of one look at the next 57 bits (window, lowest bit first),
/// mostly two characters at a time, while two or more are left and the
/// longest code still lies inside the look; returns the bits used.
inline U32 decodeWindow(U64 window, const U16* table, const U32* pairTable, U32 pairMask, U32 mask, U32 reach,
                        char* dst, U32& i, U32 len)
{
   U32 used = 0;
   do
      used += decodeStep(window, table, pairTable, pairMask, mask, dst, i);
   while (i + 1 < len && used + reach <= 57);
   return used;
}

} // namespace

U32 HuffmanStringCoder::decode(BitStream* stream, char* dst)
{
   if (!mBuilt)
      buildTree();
   U32 len;
   if (stream->readFlag())
   {
      len = U32(stream->readInt(8));
      // Every index decodes to a symbol, so even a damaged packet gives one
      // per character; past the read limit bits read as 0, as flags would.
      // Codes come out mostly two at a time, taken whole while two
      // characters or more are left; the last one, where one is left, comes
      // from the table of single codes.
      const U16* table = mDecodeTable.address();
      const U32* pairTable = mPairDecodeTable;
      const U32 maxBits = mMaxCodeBits;
      const U32 reach = maxBits > PairCodeBits ? maxBits : U32(PairCodeBits);
      const U32 mask = (1u << maxBits) - 1;
      const U32 pairMask = (1u << PairCodeBits) - 1;
      U32 i = 0;
      // Where every code the length allows, and a look past the last one,
      // lies inside the read limit (a string inside a packet), the bits come
      // by straight loads from the buffer and the position moves once.
      const S64 furthest = S64(stream->mBitNum) + S64(len) * maxBits + 64;
      if (furthest <= stream->mMaxReadBitNum && (furthest >> 3) + 8 <= stream->mBufSize)
      {
         // window holds the next count bits (count 49 to 63 after a fill,
         // and the stream's own bits above them) and next is the byte after
         // them, so that a fill's load depends on the fill before, not on the
         // looks since: the looks are the only chain.  Three looks take at
         // most 45 bits.
         const U8* data = stream->mDataPtr;
         const U32 start = U32(stream->mBitNum);
         const U8* next = data + (start >> 3) + 7;
         U64 window;
         __builtin_memcpy(&window, data + (start >> 3), 8);
         window >>= start & 7;
         U32 count = 56 - (start & 7);
         auto fill = [&] {
            U64 more;
            __builtin_memcpy(&more, next, 8);
            window |= more << count;
            next += (63 - count) >> 3;
            count |= 56;
         };
         while (i + 1 < len)
         {
            count -= decodeStep(window, table, pairTable, pairMask, mask, dst, i);
            if (i + 1 >= len)
               break;
            count -= decodeStep(window, table, pairTable, pairMask, mask, dst, i);
            if (i + 1 >= len)
               break;
            count -= decodeStep(window, table, pairTable, pairMask, mask, dst, i);
            fill();
         }
         // Two looks at most since the last fill (or the first load) leave
         // 19 bits or more, enough for the longest code.
         if (i < len)
         {
            const U32 entry = table[window & mask];
            dst[i] = char(entry >> 8);
            count -= entry & 0xFF;
         }
         stream->mBitNum = S32(U32(next - data) * 8 - count);
         dst[len] = 0;
         return len;
      }
      while (i + 1 < len)
      {
         U64 window = stream->peekBits(57);
         stream->skipBits(S32(decodeWindow(window, table, pairTable, pairMask, mask, reach, dst, i, len)));
      }
      if (i < len)
      {
         const U16 entry = table[stream->peekBits(S32(reach)) & mask];
         dst[i] = char(entry >> 8);
         stream->skipBits(S32(entry & 0xFF));
      }
   }
   else
   {
      len = U32(stream->readInt(8));
      // A short packet leaves zeros, never the caller's stale bytes.
      if (!stream->read(len, dst))
         memFill(dst, 0, len);
   }
   dst[len] = 0;
   return len;
}

bool BitStream::writeCodedString(const char* text, S32 maxLength)
{
   if (!text)
      text = "";
   S32 length = S32(strnlen(text, size_t(clampStringLength(maxLength))));
   if (mStringBuffer)
   {
      // The comparison stops at the shared string's end, so what lies past
      // it never counts: only the new text and its end are copied.
      S32 prefix = 0;
      while (prefix < length && text[prefix] == mStringBuffer[prefix])
         ++prefix;
      memcpy(mStringBuffer + prefix, text + prefix, size_t(length - prefix));
      mStringBuffer[length] = 0;
      // A prefix of 1 or 2 characters costs more than it saves.
      if (writeFlag(prefix > 2))
      {
         writeInt(prefix, 8);
         text += prefix;
         length -= prefix;
      }
   }
   // Where the empty string's bits do not fit, the coder fails as it always did.
   if (length == 0 && S64(mBitNum) + EmptyStringBits <= mMaxWriteBitNum)
      writeEmptyString();
   else
      gHuffmanStringCoder.encodeText(this, text, U32(length));
   return isValid();
}

void BitStream::readCodedString(char buffer[256])
{
   if (mStringBuffer && readFlag())
   {
      const U32 offset = U32(readInt(8));
      char rest[256];
      const U32 len = gHuffmanStringCoder.decode(this, rest);
      if (offset + len > 255)
      {
         // Only a damaged packet shares more than the string holds.
         mError = true;
         buffer[0] = 0;
         return;
      }
      // Both ends' shared strings agree up to their ends; what lies past
      // them is never read as text.
      memCopy(mStringBuffer + offset, rest, len + 1);
      memCopy(buffer, mStringBuffer, strnlen(mStringBuffer, 255) + 1);
      buffer[255] = 0;
      return;
   }
   U32 len = 0;
   if (nextStringIsEmpty())
   {
      mBitNum += EmptyStringBits;
      buffer[0] = 0;
      setStatus(StreamOk);
   }
   else
      len = gHuffmanStringCoder.decode(this, buffer);
   if (mStringBuffer)
      memCopy(mStringBuffer, buffer, len + 1);
}

void BitStream::CodedText::set(const char* text)
{
   U32 length = 0;
   while (length < U32(MaxLength) && text && text[length])
   {
      mText[length] = text[length];
      ++length;
   }
   memFill(mText + length, 0, sizeof(mText) - length);
   U32 words[(MaxLength * 15 + 9) / 32 + 1];
   U32 len;
   mBits = length ? gHuffmanStringCoder.codeWords(mText, MaxLength, words, &len) : 0;
   // The words cut into pieces.
   for (U32 piece = 0; piece * PieceBits < mBits; ++piece)
   {
      U64 bits = 0;
      const U32 first = piece * PieceBits;
      const U32 count = mBits - first < U32(PieceBits) ? mBits - first : U32(PieceBits);
      for (U32 b = 0; b < count; ++b)
         bits |= U64((words[(first + b) / 32] >> ((first + b) % 32)) & 1) << b;
      mPieces[piece] = bits;
   }
}

bool BitStream::writeString(const CodedText& coded)
{
   const char* text = coded.mText;
   S32 prefix = 0;
   if (mStringBuffer)
      while (prefix < CodedText::MaxLength && text[prefix] && text[prefix] == mStringBuffer[prefix])
         ++prefix;
   // A shared prefix is coded from where it ends, as is a text the stream
   // has no room for in one go.
   const S32 flagBits = mStringBuffer ? 1 : 0;
   if (!coded.mBits || prefix > 2 || !hasWriteRoom(S64(coded.mBits) + flagBits))
      return writeString(text, CodedText::MaxLength);
   if (mStringBuffer)
      __builtin_memcpy(mStringBuffer, text, sizeof(coded.mText));
   // The clear prefix flag goes in front of the first piece.
   U32 left = coded.mBits;
   U32 count = left < U32(CodedText::PieceBits) ? left : U32(CodedText::PieceBits);
   writeRoomyBits(coded.mPieces[0] << flagBits, S32(count) + flagBits);
   for (const U64* piece = coded.mPieces + 1; left -= count; ++piece)
   {
      count = left < U32(CodedText::PieceBits) ? left : U32(CodedText::PieceBits);
      writeRoomyBits(*piece, S32(count));
   }
   return isValid();
}

// Inline in the one reader of a likely text, which runs for every
// speaking character of an update.
[[gnu::always_inline]] inline bool BitStream::nextBitsAreCode(const CodedText& coded, S32 flagBits) const
{
   U32 left = coded.mBits;
   if (S64(mBitNum) + flagBits + left > mMaxReadBitNum)
      return false;
   U32 count = left < U32(CodedText::PieceBits) ? left : U32(CodedText::PieceBits);
   if (bitsAt(mBitNum, S32(count) + flagBits) != coded.mPieces[0] << flagBits)
      return false;
   S32 at = mBitNum + flagBits + S32(count);
   for (const U64* piece = coded.mPieces + 1; left -= count; ++piece)
   {
      count = left < U32(CodedText::PieceBits) ? left : U32(CodedText::PieceBits);
      if (bitsAt(at, S32(count)) != *piece)
         return false;
      at += S32(count);
   }
   return true;
}

bool BitStream::readString(char buffer[256], const CodedText& likely)
{
   const S32 flagBits = mStringBuffer ? 1 : 0;
   if (!likely.mBits || !nextBitsAreCode(likely, flagBits))
   {
      readString(buffer);
      return false;
   }
   // The very bits the text is coded as: decoding them gives the text.
   mBitNum += flagBits + S32(likely.mBits);
   __builtin_memcpy(buffer, likely.mText, sizeof(likely.mText));
   if (mStringBuffer)
      __builtin_memcpy(mStringBuffer, likely.mText, sizeof(likely.mText));
   return true;
}

