/*
 * Checks wildcard matching of names against single patterns and pattern lists, and the collector
 * that keeps the names that matched. A table fixes the rules by example, then a short recursive
 * matcher serves as a model against which thousands of random pairs are compared. Another test
 * guards the running time on patterns with many stars. The rules differ from common globbing
 * around the star, so a change to the matcher has to hold against both the table and the model.
 */
#include "core/wildcardMatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

TEST(WildcardMatch, Cases)
{
   struct Case
   {
      const char* pattern;
      const char* str;
      bool caseSensitive;
      bool expected;
   } cases[] = {
      {"*.dso", "main.cs.dso", false, true},
      {"?ain.cs", "main.cs", false, true},
      {"?ain.cs", "Main.cs", false, true},
      {"?ain.cs", "mmain.cs", false, false},
      {"MAIN.CS", "main.cs", false, true},
      {"MAIN.CS", "main.cs", true, false},
      {"abc*", "abcd", false, true},
      {"abc*", "abc", false, false},  // a star at the end needs a character
      {"*", "", false, false},
      {"*", "x", false, true},
      {"", "", false, true},
      {"", "a", false, false},
      {"a", "", false, false},
      {"*D", "abd", false, false},  // the character after a star is found by exact byte
      {"*d", "abd", false, true},
      {"*d", "ABD", false, false},
      {"a*b*c", "axxbyyc", true, true},
      {"a*b*c", "axxbyyb", true, false},
      {"*a*b", "aab", true, true},
      {"*ab", "aab", true, true},   // the second 'a' is tried after the first fails
      {"*?", "ab", true, false},     // '?' after a star is searched literally
      {"*?", "a?", true, true},
      {"**", "a*b", true, true},
      {"a?c", "abc", true, true},
      {"a?c", "ac", true, false},
      {"*.*", "noext", false, false},
   };
   for (const Case& c : cases)
      EXPECT_EQ(isWildcardMatch(c.pattern, c.str, c.caseSensitive), c.expected)
          << "'" << c.pattern << "' vs '" << c.str << "'";
}

// The matching rules written out as the plain recursive search: the matcher
// must agree with it everywhere, including on the quirks.
bool referenceMatch(const char* p, const char* s, bool cs)
{
   // The pattern is tested first, so two empty strings match, while "*" against an empty string
   // gets to the next test and fails.
   if (!*p)
      return !*s;
   if (!*s)
      return false;
   while (*p != '*')
   {
      char a = p[0], b = s[0];
      if (!cs)
      {
         // Only the ASCII letters are folded, 32 being the distance between the two cases.
         a = (a >= 'a' && a <= 'z') ? char(a - 32) : a;
         b = (b >= 'a' && b <= 'z') ? char(b - 32) : b;
      }
      if (*p != '?' && a != b)
         return false;
      // Both ends are tested right after the step, before the loop looks for a star. This is why
      // "abc*" fails on "abc": the string is used up before the star is reached.
      ++p;
      ++s;
      if (!*p)
         return !*s;
      if (!*s)
         return false;
   }
   // Tries each place where the character after the star occurs. For "*ab" on "aab" the first 'a'
   // fails at the second character and the next 'a' succeeds. For a star at the end p[1] is the
   // terminator, which strchr finds too, so the rest of the string is accepted. The test of *q
   // keeps the search from going on past that terminator.
   for (const char* q = strchr(s, p[1]); q; q = *q ? strchr(q + 1, p[1]) : nullptr)
      if (referenceMatch(p + 1, q, cs))
         return true;
   return false;
}

TEST(WildcardMatch, AgreesWithPlainRecursiveSearch)
{
   // The fixed seed gives the same pairs on each run, so a failure can be repeated.
   std::mt19937 rng(1234);
   // Few letters make matches frequent, and the strings hold '*' and '?' as well, which reaches
   // the cases where those are searched literally.
   const char patternChars[] = "ab*?A";
   const char strChars[] = "abAB?*";
   for (int i = 0; i < 20000; ++i)
   {
      std::string p, s;
      for (int n = rng() % 7; n > 0; --n)
         p += patternChars[rng() % 5];
      for (int n = rng() % 8; n > 0; --n)
         s += strChars[rng() % 6];
      bool cs = rng() % 2;
      ASSERT_EQ(isWildcardMatch(p.c_str(), s.c_str(), cs), referenceMatch(p.c_str(), s.c_str(), cs))
          << "'" << p << "' vs '" << s << "'";
   }
}

// Each of the 40 "*a" groups could settle on thousands of positions, and no 'b' exists to end the
// search. A matcher that tried all combinations would never finish, so a regression shows as a
// hang, not as a wrong answer.
TEST(WildcardMatch, ManyStarsDoNotBacktrackExponentially)
{
   std::string pattern;
   for (int i = 0; i < 40; ++i)
      pattern += "*a";
   pattern += "*b";
   std::string str(5000, 'a');
   EXPECT_FALSE(isWildcardMatch(pattern.c_str(), str.c_str(), true));
}

TEST(WildcardMatch, Lists)
{
   // Tabs and spaces both separate patterns, and runs of them or blanks at the ends add no empty
   // pattern.
   EXPECT_TRUE(isWildcardMatchList("*.png\t*.jpg", "photo.jpg", false));
   EXPECT_TRUE(isWildcardMatchList("  *.png   *.JPG ", "photo.jpg", false));
   EXPECT_FALSE(isWildcardMatchList("*.png\t*.jpg", "photo.gif", false));
   EXPECT_FALSE(isWildcardMatchList("", "photo.gif", false));
}

TEST(MatchCollector, RecordsUpToTheMaximum)
{
   // Unlike the plain matcher, the collector lets the character after a star match in either case:
   // "*d" accepts "abD". "third" would match too, but the two places are taken.
   MatchCollector collector("*d", 2);
   const char* names[] = {"abD", "xyz", "Second", "third"};
   EXPECT_TRUE(collector.findMatch(names[0], false));  // both sides upper-cased
   EXPECT_FALSE(collector.findMatch(names[1], false));
   EXPECT_TRUE(collector.findMatch(names[2], false));
   EXPECT_FALSE(collector.findMatch(names[3], false));  // full
   ASSERT_EQ(collector.numMatches(), 2u);
   // Pointers are compared, not text: the collector keeps no copies, so the names must live as
   // long as its results are used.
   EXPECT_EQ(collector.getMatches()[0], names[0]);  // the caller's pointers
   EXPECT_EQ(collector.getMatches()[1], names[2]);

   // Only the first 255 characters take part.
   MatchCollector longNames("*X", 4);
   // Index 254 is the last of the first 255 characters, so an 'x' there ends the cut name and
   // matches "*X". At index 299 it is cut away.
   std::string name(300, 'a');
   name[254] = 'x';
   EXPECT_TRUE(longNames.findMatch(name.c_str(), false));
   name[254] = 'a';
   name[299] = 'x';
   EXPECT_FALSE(longNames.findMatch(name.c_str(), false));
}

} // namespace
