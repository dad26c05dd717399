#pragma once
// Wildcard patterns for names: '*' stands for a run of characters, '?' for
// one character.
//
// The matching keeps three long-standing rules that callers rely on:
//   - a star never matches an empty run at the end of the string: "abc*"
//     matches "abcd" but not "abc", and "*" does not match "";
//   - the character after a star is searched for byte for byte, so "*?" only
//     matches where a literal '?' occurs, and in case-insensitive matching
//     the character after a star must appear in exactly the case written in
//     the pattern ("*D" does not match "abd");
//   - case-insensitive comparison folds a-z to A-Z and nothing else.
// MatchCollector upper-cases both sides, which sidesteps the second rule.

#include "platform/tVector.h"
#include "platform/types.h"

bool isWildcardMatch(const char* pattern, const char* str, bool caseSensitive);
/// True when any pattern of a blank- or tab-separated list matches.
bool isWildcardMatchList(const char* patterns, const char* str, bool caseSensitive);

/// Gathers the strings that match one pattern, up to a maximum count.  It
/// keeps the caller's pointers, not copies.
class MatchCollector
{
public:
   explicit MatchCollector(U32 maxMatches);
   MatchCollector(const char* pattern, U32 maxMatches);
   ~MatchCollector();
   MatchCollector(const MatchCollector&) = delete;
   MatchCollector& operator=(const MatchCollector&) = delete;

   void setExpression(const char* pattern);
   /// Records str when it matches and there is room; true when recorded.
   /// Only the first 255 characters of str take part in the match.
   bool findMatch(const char* str, bool caseSensitive);

   U32 numMatches() const { return mMatches.size(); }
   const Vector<const char*>& getMatches() const { return mMatches; }

private:
   char* mPattern = nullptr;
   U32 mMaxMatches;
   Vector<const char*> mMatches;
};
