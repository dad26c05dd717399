/*
 * Checks the platform's text helpers: parsing of booleans and hex, byte sizes, scanning, list
 * copying, case mapping and number formatting. Most tests walk a table of inputs and expected
 * results. The number formatters are instead compared with snprintf, which printed() wraps as the
 * reference while fixedText() wraps the function under test.
 */
#include "platform/formatNumber.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

TEST(PlatformString, StrToBool)
{
   // The word "true" counts in any mix of case, but not with letters after it. Otherwise the text
   // is read as a number, with leading space allowed, so "-2" is true while "yes" and "0.0" are
   // false.
   struct Case
   {
      const char* text;
      bool value;
   } cases[] = {
      {"true", true}, {"TRUE", true}, {"TrUe", true}, {"1", true},    {"1.5", true},
      {"-2", true},   {"yes", false}, {"0.0", false}, {"0", false},   {"", false},
      {"false", false}, {"truex", false}, {" 3", true},
   };
   for (const Case& c : cases)
      EXPECT_EQ(strToBool(c.text), c.value) << '"' << c.text << '"';
}

TEST(PlatformString, HexText)
{
   // Reading stops at the first character that is no hex digit, so "1G2" gives 1. Of more than
   // eight digits the last eight remain: "12345678901" gives 0x45678901 and is not accepted as
   // hex. An empty text and a bare "0x" are accepted and give 0.
   struct Case
   {
      const char* text;
      U32 value;
      bool isHex;
   } cases[] = {
      {"0x1f", 31, true},        {"0X1F", 31, true},     {"1G2", 1, false},
      {"0x", 0, true},           {"", 0, true},          {"ffffffff", 0xFFFFFFFF, true},
      {"0xDEADBEEF", 0xDEADBEEF, true}, {"G", 0, false}, {"12345678901", 0x45678901, false},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(hexTextToInt(c.text), c.value) << '"' << c.text << '"';
      EXPECT_EQ(isHexText(c.text), c.isHex) << '"' << c.text << '"';
   }
}

TEST(PlatformString, FormatByteSize)
{
   // The unit changes at exactly 1024 and 1048576. The three decimals are rounded, so 0xFFFFFFFF,
   // one byte short of 4096M, prints as 4096.000M.
   struct Case
   {
      U32 bytes;
      const char* text;
   } cases[] = {
      {0, "0"},           {1023, "1023"},          {1024, "1.000K"},
      {1536, "1.500K"},   {1048575, "1023.999K"},  {1048576, "1.000M"},
      {0xFFFFFFFF, "4096.000M"},
   };
   for (const Case& c : cases)
   {
      char buffer[32];
      formatByteSize(buffer, sizeof(buffer), c.bytes);
      EXPECT_STREQ(buffer, c.text) << c.bytes;
   }
}

TEST(PlatformString, ScanRefusesMoreThanTwentyConversions)
{
   int v[21] = {};
   std::string twenty, twentyOne, input;
   for (int i = 0; i < 21; ++i)
   {
      // The input holds 21 numbers for both formats, so the number of conversions alone decides
      // the outcome.
      if (i < 20)
         twenty += "%d ";
      twentyOne += "%d ";
      input += std::to_string(i + 1) + " ";
   }
   EXPECT_EQ(strScan(input.c_str(), twenty.c_str(), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                     &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], &v[15],
                     &v[16], &v[17], &v[18], &v[19]),
             20);
   EXPECT_EQ(v[19], 20);

   int w[21] = {};
   EXPECT_EQ(strScan(input.c_str(), twentyOne.c_str(), &w[0], &w[1], &w[2], &w[3], &w[4], &w[5],
                     &w[6], &w[7], &w[8], &w[9], &w[10], &w[11], &w[12], &w[13], &w[14], &w[15],
                     &w[16], &w[17], &w[18], &w[19], &w[20]),
             0);
   // The refusal comes before anything is stored, so the first target is untouched.
   EXPECT_EQ(w[0], 0);

   // "%%" is a literal percent sign, not a conversion.
   int a = 0, b = 0;
   EXPECT_EQ(strScan("50% 7", "%d%% %d", &a, &b), 2);
   EXPECT_EQ(b, 7);
}

TEST(PlatformString, CopyListStopsAtTheBufferSize)
{
   char small[4];
   // Four bytes hold three characters and the terminator, so "cd" is cut to "c".
   EXPECT_STREQ(strCopyList(small, sizeof(small), "ab", "cd", nullptr), "abc");
   char large[16];
   // The buffer starts uninitialized, so strCatList must write from its beginning and not append
   // to what is there. An empty string does not end the list; the null pointer does.
   EXPECT_STREQ(strCatList(large, sizeof(large), "ab", "", "cd", nullptr), "abcd");
   EXPECT_STREQ(strCatList(large, sizeof(large), nullptr), "");
}

TEST(PlatformString, CaseMappingPassesNullThrough)
{
   EXPECT_EQ(strToUpperInPlace(nullptr), nullptr);
   char text[] = "MiXed 12";
   // Both calls change the same array, so the second one starts from the lowered text.
   EXPECT_STREQ(strToLowerInPlace(text), "mixed 12");
   EXPECT_STREQ(strToUpperInPlace(text), "MIXED 12");
}

} // namespace

namespace {

std::string printed(const char* format, double value)
{
   char text[512];
   std::snprintf(text, sizeof(text), format, value);
   return text;
}

// Also checks that the returned length agrees with the text written, for each value that passes
// through here.
std::string fixedText(F32 value)
{
   char text[512];
   const int length = formatFixed(text, sizeof(text), value);
   EXPECT_EQ(length, int(std::strlen(text)));
   return text;
}

} // namespace

TEST(PlatformString, FormatFixedMatchesTheCLibrary)
{
   // Ties at the sixth decimal (2^-7 = 0.0078125 rounds to even), values just
   // around them, the sign of zero and of tiny negatives, the edge of the
   // direct path (2^40) and what the C library keeps.
   const F32 cases[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.0078125f, 0.0234375f, -0.0078125f, 0.5f, 1e-7f, -1e-7f,
                        4.9999997e-7f, 5e-7f, 1.5e-6f, 2.5e-6f, 0.1f, 123.456f, 999999.94f, 1099511562240.0f,
                        1099511627776.0f, 3.4028235e38f, -3.4028235e38f, 1e-45f, -1e-45f, 1.17549435e-38f,
                        std::numeric_limits<F32>::infinity(), -std::numeric_limits<F32>::infinity(),
                        std::numeric_limits<F32>::quiet_NaN()};
   for (F32 value : cases)
      EXPECT_EQ(fixedText(value), printed("%f", value)) << value;
   // A sweep over the whole range of bit patterns.
   for (U64 bits = 0; bits < (U64(1) << 32); bits += 16411)
   {
      F32 value;
      const U32 pattern = U32(bits);
      // Copies the bits unchanged; a cast would convert the number instead.
      std::memcpy(&value, &pattern, sizeof(value));
      ASSERT_EQ(fixedText(value), printed("%f", value)) << std::hex << pattern;
   }
   // The only exact ties at the sixth decimal are odd multiples of 2^-7;
   // each with its neighbours one step away.
   for (U32 odd = 1; odd < 400000; odd += 2)
   {
      // Exact, since the odd numbers stay far below 2^24 and dividing by 128 changes just the
      // exponent. The largest tie is 399999 / 128, about 3125, so 1e9f lies above them all and
      // nextafter steps upward.
      const F32 tie = F32(odd) / 128.0f;
      for (F32 value : {tie, std::nextafter(tie, 0.0f), std::nextafter(tie, 1e9f), -tie})
         ASSERT_EQ(fixedText(value), printed("%f", value)) << odd;
   }
}

TEST(PlatformString, FormatIntegerAndShortBuffers)
{
   for (S32 value : {0, 7, -7, 10, 2147483647, -2147483647 - 1, 1000000, -450})
   {
      char text[16];
      // A double holds every 32-bit integer exactly, so "%.0f" is a valid reference here.
      EXPECT_EQ(formatInteger(text, sizeof(text), value), int(printed("%.0f", value).size()));
      EXPECT_EQ(std::string(text), printed("%.0f", value));
   }
   // Cut like snprintf: the length of the whole text, size - 1 characters kept.
   char text[4] = {'x', 'x', 'x', 'x'};
   // The whole text is "-12.500000", 10 characters, of which three fit beside the terminator.
   EXPECT_EQ(formatFixed(text, sizeof(text), -12.5f), 10);
   EXPECT_STREQ(text, "-12");
   EXPECT_EQ(formatInteger(text, 3, 12345), 5);
   EXPECT_STREQ(text, "12");
   // With size 0 nothing is written, not even a terminator, so the earlier "12" stays.
   EXPECT_EQ(formatInteger(text, 0, 5), 1);
   EXPECT_STREQ(text, "12");
}
