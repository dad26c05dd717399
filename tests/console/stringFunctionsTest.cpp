// Text functions where golden scripts cannot look: every byte through the
// escapes, message levels, results chained through the C++ list operations,
// and tokens taken while no script runs.
#include "console/console.h"
#include "console/stringUnit.h"
#include "consoleCapture.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string run(const std::vector<const char*>& argv)
{
   return Con::executeGlobal(S32(argv.size()), const_cast<const char**>(argv.data()));
}

TEST(StringFunctions, EveryByteSurvivesAnEscapeRoundTrip)
{
   // Every byte comes back from its expansion unchanged (a leading colour
   // code 1 would read as a tag mark, so the text starts with a letter).
   std::string all = "a";
   for (int c = 1; c < 256; ++c)
      all += char(c);
   std::string expanded = run({"expandEscape", all.c_str()});
   EXPECT_EQ(run({"collapseEscape", expanded.c_str()}), all);
}

TEST(StringFunctions, GetSubStrReportsNegativeNumbersAsScriptErrors)
{
   ConsoleCapture capture;
   EXPECT_EQ(run({"getSubStr", "hello", "1", "-2"}), "");
   EXPECT_EQ(run({"getSubStr", "hello", "-1", "2"}), "");
   ASSERT_EQ(capture.lines().size(), 2u);
   EXPECT_EQ(capture.lines()[0].level, U32(Con::Error));
   EXPECT_EQ(capture.lines()[0].text,
             "getSubStr(...): error, starting position and desired length must be >= 0: (1, -2)");
}

TEST(StringFunctions, LongResultsLeaveTheResultRoom)
{
   // Results above 512 bytes live in the shared return buffer; building one
   // from a text that is itself an earlier result must not corrupt it.
   std::string words;
   for (int i = 0; i < 300; ++i)
      words += "w" + std::to_string(i) + " ";
   std::string set = setStringUnit(words.c_str(), 350, "end", StringUnit::WordSeparators);
   EXPECT_EQ(getStringUnitCount(set.c_str(), StringUnit::WordSeparators), 351u);
   EXPECT_STREQ(getStringUnit(set.c_str(), 350, StringUnit::WordSeparators), "end");
   EXPECT_STREQ(getStringUnit(set.c_str(), 320, StringUnit::WordSeparators), "");

   const char* first = setStringUnit(words.c_str(), 0, "x", StringUnit::WordSeparators);
   const char* second = setStringUnit(first, 1, "yyyyyyyyyyyyyyyy", StringUnit::WordSeparators);
   EXPECT_EQ(std::string(second).substr(0, 24), "x yyyyyyyyyyyyyyyy w2 w3");
   const char* removed = removeStringUnit(second, 0, StringUnit::WordSeparators);
   EXPECT_EQ(std::string(removed).substr(0, 22), "yyyyyyyyyyyyyyyy w2 w3");
}

TEST(StringFunctions, NextTokenWithoutRunningScriptSetsAGlobal)
{
   FrameAllocator::init();
   EXPECT_EQ(run({"NextToken", ",,a,b", "tok", ","}), "b");
   EXPECT_STREQ(Con::getVariable("$tok"), "a");
}

} // namespace
