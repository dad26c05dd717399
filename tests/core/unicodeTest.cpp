/*
 * Checks text conversion between UTF-8, UTF-16 and UTF-32, first one character at a time, then
 * into buffers of fixed capacity, then into newly allocated strings, and last the composing of
 * UTF-16 text into normal form C. The tests mostly walk tables of input and expected output. One
 * rule runs through the conversion tests: a character that is malformed, a surrogate or too large
 * for one 16-bit unit becomes U+FFFD, so one UTF-16 unit stands for one character. The allocating
 * test sets up the frame allocator and destroys it again, because its last step needs it gone.
 */
#include "core/frameAllocator.h"
#include "core/unicode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

typedef std::basic_string<UTF16> String16;
typedef std::basic_string<UTF32> String32;

TEST(Unicode, OneUTF8Character)
{
   // A literal such as "\xC3" "A" is split because a hex escape takes every hex digit that
   // follows, so "\xC3A" would be one escape.
   struct Case
   {
      const char* bytes;
      UTF32 expected;
      // How many bytes the caller must step over. A sequence cut short by 'A' counts only its
      // first byte, so the 'A' is still read as the next character, while a complete sequence
      // beyond the BMP counts all 4 and gives one U+FFFD instead of four.
      U32 consumed;
   } cases[] = {
      {"A", 'A', 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xA9", 0xFFFD, 1},               // a lone continuation byte
      {"\xC3", 0xFFFD, 1},               // cut short by the terminator
      {"\xC3" "A", 0xFFFD, 1},           // cut short by a lead byte
      {"\xF0\x9F\x98\x80", 0xFFFD, 4},   // beyond the BMP
      {"\xED\xA0\x80", 0xFFFD, 3},       // a surrogate value
      {"\xC0\x80", 0, 2},                // overlong forms are not rejected
      {"\xFD\xBF\xBF\xBF\xBF\xBF", 0xFFFD, 6},
      {"\xF0\x80\x81\x81", 'A', 4},     // overlong, also in the longer forms
      {"\xFE", 0xFFFD, 1},
      {"\xE2\x82\xAC", 0x20AC, 3},
      {"\xEF\xBF\xBF", 0xFFFF, 3},
   };
   for (const Case& c : cases)
   {
      // Reset for each case, so a count left from the previous case cannot pass.
      U32 consumed = 0;
      EXPECT_EQ(oneUTF8toUTF32(c.bytes, &consumed), c.expected) << c.bytes;
      EXPECT_EQ(consumed, c.consumed) << c.bytes;
   }
   EXPECT_EQ(oneUTF8toUTF32("\xC3\xA9"), 0xE9u);  // consumed is optional
}

TEST(Unicode, OneUTF16Character)
{
   // A high surrogate followed by 'a' consumes one unit only, which keeps the 'a'. A full pair
   // consumes both, or its second half would be read again as a lone low surrogate and give a
   // second U+FFFD.
   struct Case
   {
      UTF16 units[3];
      UTF32 expected;
      U32 consumed;
   } cases[] = {
      {{0x00E9, 0}, 0xE9, 1},
      {{0xD83D, 0xDE00, 0}, 0xFFFD, 2},  // a pair: one character beyond the BMP
      {{0xD83D, 'a', 0}, 0xFFFD, 1},     // high surrogate without its partner
      {{0xD83D, 0, 0}, 0xFFFD, 1},
      {{0xDC00, 0}, 0xFFFD, 1},          // lone low surrogate
   };
   for (const Case& c : cases)
   {
      U32 consumed = 0;
      EXPECT_EQ(oneUTF16toUTF32(c.units, &consumed), c.expected);
      EXPECT_EQ(consumed, c.consumed);
   }
}

// The values sit on both sides of each change in length: 0x7F takes one byte and 0x80 two, 0x7FF
// two and 0x800 three. Surrogates and values above 0xFFFF come out as the three bytes of U+FFFD.
TEST(Unicode, EncodeOneCharacter)
{
   struct Case
   {
      UTF32 c;
      std::string bytes;
   } cases[] = {
      {0x41, "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFD, "\xEF\xBF\xBD"},
      {0xD800, "\xEF\xBF\xBD"},
      {0x1F600, "\xEF\xBF\xBD"},
   };
   for (const Case& c : cases)
   {
      UTF8 out[4] = {};
      U32 n = oneUTF32toUTF8(c.c, out);
      // The string is built from the returned length, so a wrong count fails as well as a wrong
      // byte.
      EXPECT_EQ(std::string(out, n), c.bytes) << std::hex << c.c;
   }
   EXPECT_EQ(oneUTF32toUTF16(0x20AC), 0x20AC);
   EXPECT_EQ(oneUTF32toUTF16(0xDFFF), 0xFFFD);
   EXPECT_EQ(oneUTF32toUTF16(0x10000), 0xFFFD);
}

TEST(Unicode, ConversionsKeepToCapacity)
{
   // For UTF-16 and UTF-32 targets the capacity leaves out the terminator: a capacity of 3 writes
   // "hel" plus a zero, four units, and a capacity of 0 still writes the zero. That is why 7 is
   // the largest capacity passed for these arrays of 8.
   UTF16 u16[8];
   EXPECT_EQ(convertUTF8toUTF16("hello", u16, 3), 3u);
   EXPECT_EQ(String16(u16), String16({'h', 'e', 'l'}));
   EXPECT_EQ(convertUTF8toUTF16("hello", u16, 0), 0u);
   EXPECT_EQ(u16[0], 0);
   EXPECT_EQ(convertUTF8toUTF16("\xC3", u16, 7), 1u);  // stops at the terminator
   EXPECT_EQ(String16(u16), String16({0xFFFD}));

   UTF32 u32[8];
   EXPECT_EQ(convertUTF8toUTF32("a\xC3\xA9" "b", u32, 7), 3u);
   EXPECT_EQ(String32(u32), String32({'a', 0xE9, 'b'}));
   const UTF16 pair[] = {'x', 0xD83D, 0xDE00, 'y', 0};
   EXPECT_EQ(convertUTF16toUTF32(pair, u32, 7), 3u);
   EXPECT_EQ(String32(u32), String32({'x', 0xFFFD, 'y'}));
   const UTF32 wide[] = {'x', 0x1F600, 0xE9, 0};
   EXPECT_EQ(convertUTF32toUTF16(wide, u16, 2), 2u);
   EXPECT_EQ(String16(u16), String16({'x', 0xFFFD}));

   // UTF-8 targets convert a character only while 4 bytes are left.
   const UTF16 text[] = {'a', 'b', 'c', 'd', 0};
   struct Case
   {
      // Here the size includes the terminator. With size 5, 'a' is written with 5 bytes left and
      // 'b' with 4, then 3 are left and the conversion stops at "ab", although 'c' would have
      // fitted.
      U32 size;
      const char* expected;
   } cases[] = {{1, ""}, {3, ""}, {4, "a"}, {5, "ab"}, {7, "abcd"}};
   for (const Case& c : cases)
   {
      UTF8 out[8];
      // The filler shows up both a missing terminator and a write past the size.
      memset(out, 'Z', sizeof(out));
      convertUTF16toUTF8(text, out, c.size);
      EXPECT_STREQ(out, c.expected) << c.size;
      EXPECT_EQ(out[c.size], 'Z') << c.size;  // nothing written past the size
   }
   UTF8 out[8];
   const UTF32 euro[] = {0x20AC, 0x20AC, 0};
   EXPECT_EQ(convertUTF32toUTF8(euro, out, 6), 3u);  // the second would leave < 4
   EXPECT_STREQ(out, "\xE2\x82\xAC");
}

TEST(Unicode, AllocatingConversionsRoundTrip)
{
   FrameAllocator::init();
   const char* text = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80!";
   // Every conversion below must bring the water mark back to this value, whatever scratch memory
   // it took.
   U32 mark = FrameAllocator::getWaterMark();

   UTF16* u16 = newUTF16fromUTF8(text);
   EXPECT_EQ(String16(u16), String16({'c', 'a', 'f', 0xE9, ' ', 0x20AC, ' ', 0xFFFD, '!'}));
   UTF32* u32 = newUTF32fromUTF16(u16);
   UTF8* back8 = newUTF8fromUTF32(u32);
   // The trip loses the emoji: it became U+FFFD on the way into UTF-16, so its four bytes come
   // back as EF BF BD.
   EXPECT_STREQ(back8, "caf\xC3\xA9 \xE2\x82\xAC \xEF\xBF\xBD!");
   UTF8* from16 = newUTF8fromUTF16(u16);
   EXPECT_STREQ(from16, back8);
   UTF16* again16 = newUTF16fromUTF32(u32);
   EXPECT_EQ(String16(again16), String16(u16));
   UTF32* direct32 = newUTF32fromUTF8(text);
   EXPECT_EQ(String32(direct32), String32(u32));
   EXPECT_EQ(utf16Length(u16), 9u);
   EXPECT_EQ(utf32Length(u32), 9u);
   EXPECT_EQ(FrameAllocator::getWaterMark(), mark);  // scratch given back

   // The results come from new[] and belong to the caller, so they outlive the scratch memory.
   delete[] u16;
   delete[] again16;
   delete[] u32;
   delete[] direct32;
   delete[] back8;
   delete[] from16;
   FrameAllocator::destroy();

   // Without a frame allocator the conversions still work.
   UTF16* early = newUTF16fromUTF8("ok");
   EXPECT_EQ(String16(early), String16({'o', 'k'}));
   delete[] early;
}

} // namespace

TEST(Unicode, NormalisationFormCComposes)
{
   // Marks are sorted by combining class before composing: U+0323 sorts ahead of U+0302, so both
   // orders after 'a' give U+1EAD. Hangul is computed: the first lead and first vowel give U+AC00,
   // and the first trailing consonant adds 1 to make U+AC01.
   struct Case
   {
      const char* what;
      std::u16string in, out;
   } cases[] = {
      {"letter and accent", u"e\u0301", u"\u00E9"},
      {"composed stays", u"caf\u00E9 au lait", u"caf\u00E9 au lait"},
      {"singleton", u"\u212B", u"\u00C5"},
      {"marks in canonical order", u"a\u0302\u0323", u"\u1EAD"},
      {"marks already in order", u"a\u0323\u0302", u"\u1EAD"},
      {"second mark of one class is blocked", u"a\u0301\u0301", u"\u00E1\u0301"},
      {"mark before any letter", u"\u0301a", u"\u0301a"},
      {"Hangul jamo", u"\u1100\u1161\u11A8", u"\uAC01"},
      {"Hangul syllable and trailing consonant", u"\uAC00\u11A8", u"\uAC01"},
      {"exclusion stays decomposed", u"\u0958", u"\u0915\u093C"},
      {"non-starter decomposition", u"\u0344", u"\u0308\u0301"},
      {"decomposed twice over", u"\u1E69", u"\u1E69"},
      {"zero unit kept", std::u16string(u"a\0e\u0301", 4), std::u16string(u"a\0\u00E9", 3)},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      // The result can be longer than the input: U+0344 alone turns into two units.
      std::vector<UTF16> out(c.in.size() * 3);
      // The length is passed in and returned, so a zero unit is plain data and does not end the
      // text.
      const U32 written = normalizeUTF16toNFC(reinterpret_cast<const UTF16*>(c.in.data()),
                                              U32(c.in.size()), out.data(), U32(out.size()));
      EXPECT_EQ(std::u16string(out.begin(), out.begin() + written), c.out);
   }
   // The capacity counts composed units. Six units would compose to three, and the call stops
   // after two, filling the array with no room kept for a terminator.
   UTF16 small[2];
   const std::u16string text = u"e\u0301e\u0301e\u0301";
   EXPECT_EQ(normalizeUTF16toNFC(reinterpret_cast<const UTF16*>(text.data()), U32(text.size()),
                                 small, 2),
             2u);
   EXPECT_EQ(small[1], 0x00E9);
}
