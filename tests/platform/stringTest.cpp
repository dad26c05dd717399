#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlatformString, StrToBool)
{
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
   EXPECT_EQ(w[0], 0);

   // "%%" is a literal percent sign, not a conversion.
   int a = 0, b = 0;
   EXPECT_EQ(strScan("50% 7", "%d%% %d", &a, &b), 2);
   EXPECT_EQ(b, 7);
}

TEST(PlatformString, CopyListStopsAtTheBufferSize)
{
   char small[4];
   EXPECT_STREQ(strCopyList(small, sizeof(small), "ab", "cd", nullptr), "abc");
   char large[16];
   EXPECT_STREQ(strCatList(large, sizeof(large), "ab", "", "cd", nullptr), "abcd");
   EXPECT_STREQ(strCatList(large, sizeof(large), nullptr), "");
}

TEST(PlatformString, CaseMappingPassesNullThrough)
{
   EXPECT_EQ(strToUpperInPlace(nullptr), nullptr);
   char text[] = "MiXed 12";
   EXPECT_STREQ(strToLowerInPlace(text), "mixed 12");
   EXPECT_STREQ(strToUpperInPlace(text), "MIXED 12");
}

} // namespace
