#include "core/wildcardMatch.h"

#include "platform/platform.h"

#include <string>

namespace {

enum SegmentResult
{
   Fail,
   Success,
   AtStar,
};

inline char foldUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

inline bool sameChar(char p, char s, bool caseSensitive)
{
   return caseSensitive ? p == s : foldUpper(p) == foldUpper(s);
}

// Matches the pattern up to its next star.  Gives Success or Fail when the
// pattern ends first, else AtStar with p on the star and s on a character
// (never the terminator: a star needs something to match).
SegmentResult matchSegment(const char*& p, const char*& s, bool caseSensitive)
{
   if (!*p)
      return *s ? Fail : Success;
   if (!*s)
      return Fail;
   while (*p != '*')
   {
      if (*p != '?' && !sameChar(*p, *s, caseSensitive))
         return Fail;
      ++p;
      ++s;
      if (!*p)
         return *s ? Fail : Success;
      if (!*s)
         return Fail;
   }
   return AtStar;
}

} // namespace

bool isWildcardMatch(const char* pattern, const char* str, bool caseSensitive)
{
   // A star tries, in order, every later position of str holding the pattern
   // character that follows it.  Once one attempt reaches the next star the
   // choice is final: a later attempt would reach that star further along,
   // where it has a subset of the same positions to try.  So a failed later
   // star never sends the search back to an earlier one, and matching stays
   // linear in the pattern times the string.
   const char* p = pattern;
   const char* s = str;
   SegmentResult result = matchSegment(p, s, caseSensitive);
   while (result == AtStar)
   {
      const char* rest = p + 1;
      char c = *rest;
      result = Fail;
      for (const char* q = strFindCharConst(s, c); q; q = *q ? strFindCharConst(q + 1, c) : nullptr)
      {
         const char* tryP = rest;
         const char* tryS = q;
         SegmentResult attempt = matchSegment(tryP, tryS, caseSensitive);
         if (attempt == Success)
            return true;
         if (attempt == AtStar)
         {
            p = tryP;
            s = tryS;
            result = AtStar;
            break;
         }
      }
   }
   return result == Success;
}

bool isWildcardMatchList(const char* patterns, const char* str, bool caseSensitive)
{
   // Split a private copy, so that no caller's tokenizing state is disturbed.
   std::string list(patterns);
   for (char& c : list)
      if (c == '\t')
         c = ' ';
   std::size_t pos = 0;
   while (pos < list.size())
   {
      std::size_t start = list.find_first_not_of(' ', pos);
      if (start == std::string::npos)
         break;
      std::size_t end = list.find(' ', start);
      if (end == std::string::npos)
         end = list.size();
      if (end < list.size())
         list[end] = 0;
      if (isWildcardMatch(list.c_str() + start, str, caseSensitive))
         return true;
      pos = end + 1;
   }
   return false;
}

MatchCollector::MatchCollector(U32 maxMatches) : mMaxMatches(maxMatches)
{
   mMatches.reserve(maxMatches);
}

MatchCollector::MatchCollector(const char* pattern, U32 maxMatches) : MatchCollector(maxMatches)
{
   setExpression(pattern);
}

MatchCollector::~MatchCollector() { memFree(mPattern); }

void MatchCollector::setExpression(const char* pattern)
{
   memFree(mPattern);
   mPattern = strDuplicate(pattern);
   strToUpperInPlace(mPattern);
}

bool MatchCollector::findMatch(const char* str, bool caseSensitive)
{
   if (mMatches.size() >= mMaxMatches)
      return false;
   char upper[256];
   strCopyN(upper, str, sizeof(upper) - 1);
   upper[sizeof(upper) - 1] = 0;
   strToUpperInPlace(upper);
   if (!isWildcardMatch(mPattern ? mPattern : "", upper, caseSensitive))
      return false;
   mMatches.push_back(str);
   return true;
}
