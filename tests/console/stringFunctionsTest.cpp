// The text and list script functions, called through the console the way
// scripts call them.
#include "console/console.h"
#include "console/consoleDictionary.h"
#include "console/stringUnit.h"
#include "consoleCapture.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Call
{
   std::vector<const char*> argv;
   const char* expected;
};

std::string run(const std::vector<const char*>& argv)
{
   return Con::executeGlobal(S32(argv.size()), const_cast<const char**>(argv.data()));
}

void expectCalls(const std::vector<Call>& calls)
{
   for (const Call& c : calls)
   {
      std::string shown = c.argv[0];
      for (size_t i = 1; i < c.argv.size(); ++i)
         shown += std::string(i == 1 ? "(\"" : ", \"") + c.argv[i] + "\"";
      EXPECT_EQ(run(c.argv), c.expected) << shown << ")";
   }
}

TEST(StringFunctions, WordFieldAndRecordLists)
{
   expectCalls({
       {{"getWordCount", ""}, "0"},
       {{"getWordCount", " "}, "1"},
       {{"getWordCount", "a  b"}, "3"},
       {{"getWordCount", "a b "}, "2"},
       {{"getWord", "a b c", "1"}, "b"},
       {{"getWord", "a b c", "3"}, ""},
       {{"getWord", "a b c", "-1"}, ""},
       {{"getWord", "a  b", "1"}, ""},
       {{"getWord", "a\tb\nc", "2"}, "c"},
       {{"getWords", "a b c d", "1", "2"}, "b c"},
       {{"getWords", "a b c", "1"}, "b c"},
       {{"getWords", "a b c", "2", "1"}, ""},
       {{"getWords", "a b ", "0", "1"}, "a b "},
       {{"getWords", "a b ", "2"}, ""},
       {{"getWords", "a b c", "-1", "2"}, ""},
       {{"getWords", "a b c", "0", "2147483647"}, "a b c"},
       {{"setWord", "a b c", "1", "x"}, "a x c"},
       {{"setWord", "a", "2", "x"}, "a  x"},
       {{"setWord", "", "0", "x"}, "x"},
       {{"setWord", "a b", "-1", "x"}, "a b"},
       {{"setWord", "a b", "2147483647", "x"}, "a b"},
       {{"setField", "a", "2", "x"}, "a\t\tx"},
       {{"setRecord", "a\nb", "1", "x y"}, "a\nx y"},
       {{"removeWord", "a b c", "1"}, "a c"},
       {{"removeWord", "a b c", "2"}, "a b"},
       {{"removeWord", "a b c", "0"}, "b c"},
       {{"removeWord", "a", "0"}, ""},
       {{"removeWord", "a b", "5"}, "a b"},
       {{"removeWord", "a b", "-1"}, "a b"},
       {{"getFieldCount", "a b\tc\nd"}, "3"},
       {{"getField", "a b\tc\nd", "0"}, "a b"},
       {{"getFields", "a\tb\tc", "1"}, "b\tc"},
       {{"removeField", "a b\tc", "0"}, "c"},
       {{"getRecordCount", "a\tb\nc\n"}, "2"},
       {{"getRecord", "a\tb\nc", "0"}, "a\tb"},
       {{"getRecords", "a\nb\nc", "0", "1"}, "a\nb"},
       {{"removeRecord", "a\nb", "1"}, "a"},
       {{"firstWord", "a b c"}, "a"},
       {{"firstWord", "a\tb"}, "a\tb"},
       {{"restWords", "a b c"}, "b c"},
       {{"restWords", "abc"}, ""},
   });
}

TEST(StringFunctions, SearchCutAndCompare)
{
   expectCalls({
       {{"strcmp", "abc", "abc"}, "0"},
       {{"stricmp", "abc", "ABC"}, "0"},
       {{"strlen", "hello"}, "5"},
       {{"strstr", "hello", "ll"}, "2"},
       {{"strstr", "hello", "x"}, "-1"},
       {{"strpos", "abcabc", "c", "3"}, "5"},
       {{"strpos", "abcabc", "c"}, "2"},
       {{"strpos", "abc", "a", "-1"}, "-1"},
       {{"strpos", "abc", "", "3"}, "3"},
       {{"strpos", "abc", "", "4"}, "-1"},
       {{"strpos", "abc", "c", "2147483647"}, "-1"},
       {{"hasWord", "abc def", "bc"}, "1"},
       {{"hasWord", "abc def", "x"}, "0"},
       {{"strchr", "a.b.c", "."}, ".b.c"},
       {{"strchr", "abc", "x"}, ""},
       {{"strchr", "abc", ""}, ""},
       {{"ltrim", " \t\nab \r"}, "ab \r"},
       {{"rtrim", " ab \t\n"}, " ab"},
       {{"trim", "\r ab  "}, "\r ab"},
       {{"stripChars", "a-b_c-", "-_"}, "abc"},
       {{"stripChars", "abc", ""}, "abc"},
       {{"strlwr", "AbC\xC4"}, "abc\xC4"},
       {{"strupr", "aBc"}, "ABC"},
       {{"strreplace", "aaa", "aa", "b"}, "ba"},
       {{"strreplace", "abc", "", "x"}, "abc"},
       {{"strreplace", "a.b.c", ".", "::"}, "a::b::c"},
       {{"strreplace", "aAa", "A", ""}, "aa"},
       {{"getSubStr", "hello", "1", "3"}, "ell"},
       {{"getSubStr", "hello", "3", "10"}, "lo"},
       {{"getSubStr", "hello", "5", "1"}, ""},
       {{"getSubStr", "hello", "6", "1"}, ""},
       {{"stripTrailingSpaces", "a_ _"}, "a"},
       {{"stripTrailingSpaces", "_ _"}, ""},
       {{"stripTrailingSpaces", "a b"}, "a b"},
       {{"detag", "\x01" "12 hello world"}, "hello world"},
       {{"detag", "\x01" "12"}, ""},
       {{"detag", "plain text"}, "plain text"},
       {{"getTag", "\x01" "12 hello"}, "12"},
       {{"getTag", "\x01" "12"}, "12"},
       {{"getTag", "plain text"}, "plain text"},
   });
}

TEST(StringFunctions, EscapeRoundTrips)
{
   expectCalls({
       {{"expandEscape", "a\tb\"c'\\\n\r"}, "a\\tb\\\"c\\'\\\\\\n\\r"},
       {{"expandEscape", "x\x01y\x1f"}, "x\\c0y\\x1F"},
       {{"collapseEscape", "a\\tb\\\"c\\\\\\n"}, "a\tb\"c\\\n"},
       {{"collapseEscape", "\\x41\\c1"}, "A\x02"},
   });
   // Every byte comes back from its expansion unchanged (a leading colour
   // code 1 would read as a tag mark, so the text starts with a letter).
   std::string all = "a";
   for (int c = 1; c < 256; ++c)
      all += char(c);
   std::string expanded = run({"expandEscape", all.c_str()});
   EXPECT_EQ(run({"collapseEscape", expanded.c_str()}), all);
}

TEST(StringFunctions, ComparisonSigns)
{
   EXPECT_LT(std::stoi(run({"strcmp", "a", "b"})), 0);
   EXPECT_GT(std::stoi(run({"strcmp", "a", "A"})), 0);
   EXPECT_LT(std::stoi(run({"stricmp", "A", "b"})), 0);
}

TEST(StringFunctions, GetSubStrReportsNegativeNumbers)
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

TEST(StringFunctions, NextTokenStoresTheTokenAndGivesTheRest)
{
   FrameAllocator::init();
   EXPECT_EQ(run({"NextToken", ",,a,b", "tok", ","}), "b");
   EXPECT_STREQ(Con::getVariable("$tok"), "a");
   EXPECT_EQ(run({"NextToken", "b", "tok", ","}), "");
   EXPECT_STREQ(Con::getVariable("$tok"), "b");
   EXPECT_EQ(run({"NextToken", " a b  c", "tok", " "}), "b  c");

   // Inside a running function the token goes to its local variable.
   gEvalState.pushFrame(StringTable->insert("someFunction"), nullptr);
   Con::setVariable("$tok", "");
   EXPECT_EQ(run({"NextToken", "x;y", "tok", ";"}), "y");
   EXPECT_STREQ(Con::getLocalVariable("tok"), "x");
   EXPECT_STREQ(Con::getVariable("$tok"), "");
   gEvalState.popFrame();
}

} // namespace
