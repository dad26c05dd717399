// Script functions over texts: comparison, search, cutting and rebuilding,
// and the word, field and record lists of stringUnit.h.
//
// A result that is one of the arguments (or a tail of one) is returned as it
// is; every other result is built in the console's return buffer.

#include "console/console.h"
#include "console/escapeSequences.h"
#include "console/stringUnit.h"
#include "core/frameAllocator.h"
#include "platform/platform.h"

namespace {

/// The byte that opens a tagged string: its tag runs to the first blank.
constexpr char TagPrefixByte = 0x01;

bool isTrimBlank(char c)
{
   return c == ' ' || c == '\t' || c == '\n';
}

const char* copyText(const char* text, std::size_t length)
{
   char* ret = Con::getReturnBuffer(U32(length + 1));
   memCopy(ret, text, length);
   ret[length] = 0;
   return ret;
}

/// Offset of the first match of `part` in `text` at or after `start`, or -1.
S32 findFrom(const char* text, const char* part, S64 start)
{
   // A negative start finds nothing; it does not count from the end of the text.
   if (start < 0)
      return -1;
   S64 textLength = S64(strLength(text));
   S64 partLength = S64(strLength(part));
   // Only offsets where the whole part still fits are tried: with 5 bytes of text and a part of 2,
   // the last is 3. A start past the end therefore gives -1 without a read there.
   for (S64 i = start; i + partLength <= textLength; ++i)
      if (strCompareN(text + i, part, std::size_t(partLength)) == 0)
         return S32(i);
   return -1;
}

const char* skipChars(const char* text, const char* set)
{
   // The end test comes first because a search for the zero byte would find the set's own
   // terminator and carry the walk past the text.
   while (*text && strFindCharConst(set, *text))
      ++text;
   return text;
}

const char* rtrimmed(const char* text)
{
   std::size_t length = strLength(text);
   std::size_t end = length;
   while (end > 0 && isTrimBlank(text[end - 1]))
      --end;
   // Cutting the end needs a new terminator and the argument must stay intact, so only a text that
   // loses something is copied.
   return end == length ? text : copyText(text, end);
}

const char* ltrimmed(const char* text)
{
   while (isTrimBlank(*text))
      ++text;
   return text;
}

} // namespace

// --- the script functions, in the order the global namespace lists them -----------------------

ConsoleFunction(strcmp, S32, 3, 3, "strcmp(string1, string2)")
{
   return strCompare(argv[1], argv[2]);
}

ConsoleFunction(stricmp, S32, 3, 3, "stricmp(string1, string2)")
{
   return strCompareNoCase(argv[1], argv[2]);
}

ConsoleFunction(strlen, S32, 2, 2, "strlen(string)")
{
   return S32(strLength(argv[1]));
}

ConsoleFunction(strstr, S32, 3, 3, "strstr(string, substring)")
{
   const char* found = strFindStringConst(argv[1], argv[2]);
   return found ? S32(found - argv[1]) : -1;
}

ConsoleFunction(strpos, S32, 3, 4, "strpos(string, substring, [start])")
{
   S64 start = argc > 3 ? strToInt(argv[3]) : 0;
   return findFrom(argv[1], argv[2], start);
}

ConsoleFunction(ltrim, const char*, 2, 2, "ltrim(string)")
{
   return ltrimmed(argv[1]);
}

ConsoleFunction(rtrim, const char*, 2, 2, "rtrim(string)")
{
   return rtrimmed(argv[1]);
}

ConsoleFunction(trim, const char*, 2, 2, "trim(string)")
{
   // The leading blanks go first because that is a mere step forward in the argument; the end is
   // then cut with at most one copy.
   return rtrimmed(ltrimmed(argv[1]));
}

ConsoleFunction(stripChars, const char*, 3, 3, "stripChars(string, chars)")
{
   const char* text = argv[1];
   const char* set = argv[2];
   // Characters are only dropped, so the source length is room enough. Stripping "an" from
   // "banana" leaves "b".
   char* ret = Con::getReturnBuffer(U32(strLength(text) + 1));
   char* out = ret;
   for (const char* at = text; *at; ++at)
      if (!strFindCharConst(set, *at))
         *out++ = *at;
   *out = 0;
   return ret;
}

ConsoleFunction(stripColorCodes, const char*, 2, 2, "stripColorCodes(string)")
{
   const char* text = argv[1];
   // The cast only drops the const that copyText puts on the writable return buffer; the argument
   // itself is not passed on.
   char* ret = const_cast<char*>(copyText(text, strLength(text)));
   return Con::stripColorCodes(ret);
}

ConsoleFunction(strlwr, const char*, 2, 2, "strlwr(string)")
{
   char* ret = const_cast<char*>(copyText(argv[1], strLength(argv[1])));
   return strToLowerInPlace(ret);
}

ConsoleFunction(strupr, const char*, 2, 2, "strupr(string)")
{
   char* ret = const_cast<char*>(copyText(argv[1], strLength(argv[1])));
   return strToUpperInPlace(ret);
}

ConsoleFunction(strchr, const char*, 3, 3, "strchr(string, char)")
{
   // An empty second text looks for the terminator: the empty text.
   const char* found = strFindCharConst(argv[1], argv[2][0]);
   // The result is the rest of the text from the match on, not the single character: "a.b.c" and
   // "." give ".b.c".
   return found ? found : "";
}

ConsoleFunction(strreplace, const char*, 4, 4, "strreplace(source, from, to)")
{
   const char* text = argv[1];
   const char* from = argv[2];
   const char* to = argv[3];
   std::size_t fromLength = strLength(from);
   // An empty text would match without moving the search on, so the counting loop below would
   // never end.
   if (fromLength == 0)
      return text;
   std::size_t toLength = strLength(to);

   // The first pass counts the matches so that the buffer can be sized exactly. The search resumes
   // behind each match, so matches do not overlap: "aa" occurs once in "aaa".
   U64 count = 0;
   for (const char* at = strFindStringConst(text, from); at;
        at = strFindStringConst(at + fromLength, from))
      ++count;
   // Replacing "a" by "oo" in "banana" gives 6 - 3 * 1 + 3 * 2 + 1 = 10 bytes, terminator
   // included. The sum is made in 64 bits so that the limit test sees the true size.
   U64 size = U64(strLength(text)) - count * fromLength + count * toLength + 1;
   if (size > 0x7FFFFFFFu)
      return text;

   char* ret = Con::getReturnBuffer(U32(size));
   char* out = ret;
   const char* at = text;
   // This pass must find the same matches as the count, or the size would be wrong. It searches
   // the source only, so a replacement that contains the searched text is not replaced again.
   for (const char* found = strFindStringConst(at, from); found;
        found = strFindStringConst(at, from))
   {
      memCopy(out, at, std::size_t(found - at));
      out += found - at;
      memCopy(out, to, toLength);
      out += toLength;
      at = found + fromLength;
   }
   strCopy(out, at);
   return ret;
}

ConsoleFunction(getSubStr, const char*, 4, 4, "getSubStr(string, start, numChars)")
{
   const char* text = argv[1];
   S32 start = strToInt(argv[2]);
   S32 length = strToInt(argv[3]);
   if (start < 0 || length < 0)
   {
      Con::errorfCategory(Con::Script,
                          "getSubStr(...): error, starting position and desired length must be "
                          ">= 0: (%d, %d)",
                          start, length);
      return "";
   }
   std::size_t textLength = strLength(text);
   if (std::size_t(start) > textLength)
      return "";
   // Comparing with what is left after start avoids the sum start + length, which could overflow.
   // For "hello", 3 and 10 the count is 2 and the result "lo"; a start equal to the length gives
   // the empty text.
   std::size_t count = textLength - std::size_t(start);
   if (std::size_t(length) < count)
      count = std::size_t(length);
   return copyText(text + start, count);
}

ConsoleFunction(stripTrailingSpaces, const char*, 2, 2, "stripTrailingSpaces(string)")
{
   const char* text = argv[1];
   std::size_t end = strLength(text);
   // Underscores are cut as well as spaces, while tabs and newlines stay: "Bob_ _" becomes "Bob".
   // Unlike rtrim, the result is a copy even when nothing is cut.
   while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '_'))
      --end;
   return copyText(text, end);
}

ConsoleFunction(getWord, const char*, 3, 3, "getWord(text, index)")
{
   return getStringUnit(argv[1], strToInt(argv[2]), StringUnit::WordSeparators);
}

ConsoleFunction(getField, const char*, 3, 3, "getField(text, index)")
{
   return getStringUnit(argv[1], strToInt(argv[2]), StringUnit::FieldSeparators);
}

ConsoleFunction(getRecord, const char*, 3, 3, "getRecord(text, index)")
{
   return getStringUnit(argv[1], strToInt(argv[2]), StringUnit::RecordSeparators);
}

ConsoleFunction(getWords, const char*, 3, 4, "getWords(text, first, [last])")
{
   // Without a last index the range ends at word 1000000, so words beyond that are left out even
   // then.
   S32 last = argc > 3 ? strToInt(argv[3]) : 1000000;
   return getStringUnits(argv[1], strToInt(argv[2]), last, StringUnit::WordSeparators);
}

ConsoleFunction(getFields, const char*, 3, 4, "getFields(text, first, [last])")
{
   S32 last = argc > 3 ? strToInt(argv[3]) : 1000000;
   return getStringUnits(argv[1], strToInt(argv[2]), last, StringUnit::FieldSeparators);
}

ConsoleFunction(getRecords, const char*, 3, 4, "getRecords(text, first, [last])")
{
   S32 last = argc > 3 ? strToInt(argv[3]) : 1000000;
   return getStringUnits(argv[1], strToInt(argv[2]), last, StringUnit::RecordSeparators);
}

ConsoleFunction(setWord, const char*, 4, 4, "setWord(text, index, replacement)")
{
   // An index past the end is reached by adding spaces: setWord("a", 3, "b") puts three spaces
   // between the two, which makes words 1 and 2 empty.
   return setStringUnit(argv[1], strToInt(argv[2]), argv[3], StringUnit::WordSeparators);
}

ConsoleFunction(setField, const char*, 4, 4, "setField(text, index, replacement)")
{
   return setStringUnit(argv[1], strToInt(argv[2]), argv[3], StringUnit::FieldSeparators);
}

ConsoleFunction(setRecord, const char*, 4, 4, "setRecord(text, index, replacement)")
{
   return setStringUnit(argv[1], strToInt(argv[2]), argv[3], StringUnit::RecordSeparators);
}

ConsoleFunction(removeWord, const char*, 3, 3, "removeWord(text, index)")
{
   // The separator after the word goes with it, or for the last word the one before it: "a b c"
   // without word 1 is "a c", without word 2 "a b".
   return removeStringUnit(argv[1], strToInt(argv[2]), StringUnit::WordSeparators);
}

ConsoleFunction(removeField, const char*, 3, 3, "removeField(text, index)")
{
   return removeStringUnit(argv[1], strToInt(argv[2]), StringUnit::FieldSeparators);
}

ConsoleFunction(removeRecord, const char*, 3, 3, "removeRecord(text, index)")
{
   return removeStringUnit(argv[1], strToInt(argv[2]), StringUnit::RecordSeparators);
}

ConsoleFunction(getWordCount, S32, 2, 2, "getWordCount(text)")
{
   // A separator at the end adds no empty word, so "a b " counts 2, as "a b" does. The empty text
   // counts 0.
   return S32(getStringUnitCount(argv[1], StringUnit::WordSeparators));
}

ConsoleFunction(getFieldCount, S32, 2, 2, "getFieldCount(text)")
{
   return S32(getStringUnitCount(argv[1], StringUnit::FieldSeparators));
}

ConsoleFunction(getRecordCount, S32, 2, 2, "getRecordCount(text)")
{
   return S32(getStringUnitCount(argv[1], StringUnit::RecordSeparators));
}

ConsoleFunction(hasWord, bool, 3, 3, "hasWord(string, substring)")
{
   return strFindStringConst(argv[1], argv[2]) != nullptr;
}

ConsoleFunction(firstWord, const char*, 2, 2, "firstWord(text)")
{
   // Only a space ends the word here, while getWord(text, 0) also stops at a tab or newline. A
   // leading space gives the empty text.
   const char* blank = strFindCharConst(argv[1], ' ');
   if (!blank)
      return argv[1];
   return copyText(argv[1], std::size_t(blank - argv[1]));
}

ConsoleFunction(restWords, const char*, 2, 2, "restWords(text)")
{
   const char* blank = strFindCharConst(argv[1], ' ');
   // Just one space is dropped, so a second one in a row stays at the front of the result.
   return blank ? blank + 1 : "";
}

ConsoleFunction(detag, const char*, 2, 2, "detag(taggedString)")
{
   const char* text = argv[1];
   if (text[0] != TagPrefixByte)
      return text;
   const char* blank = strFindCharConst(text, ' ');
   // A tag with no blank after it has no text behind it, hence the empty result.
   return blank ? blank + 1 : "";
}

ConsoleFunction(getTag, const char*, 2, 2, "getTag(taggedString)")
{
   const char* text = argv[1];
   if (text[0] != TagPrefixByte)
      return text;
   const char* tag = text + 1;
   const char* blank = strFindCharConst(tag, ' ');
   if (!blank)
      return tag;
   return copyText(tag, std::size_t(blank - tag));
}

// Stores the first token in the named variable and returns the text behind it, so a script can
// pass each result back in to walk a list. Runs of delimiters count as one: "a,,b" with "," stores
// "a" and returns "b". With no token left, the variable receives the empty text.
ConsoleFunction(NextToken, const char*, 4, 4, "NextToken(text, variableName, delimiters)")
{
   const char* delimiters = argv[3];
   const char* text = skipChars(argv[1], delimiters);
   std::size_t tokenLength = strSpanExcluding(text, delimiters);

   // The token is stored as a copy: the argument text is left as it was.
   FrameAllocatorMarker marker;
   char* token = static_cast<char*>(marker.alloc(U32(tokenLength + 1)));
   memCopy(token, text, tokenLength);
   token[tokenLength] = 0;
   // Outside any script the name is a global's.
   if (!Con::setLocalVariable(argv[2], token))
      Con::setVariable(argv[2], token);

   const char* rest = text + tokenLength;
   // Skipping the delimiters behind the token as well makes the result empty right after the last
   // token, even for a text such as "a,".
   return skipChars(rest, delimiters);
}

ConsoleFunction(expandEscape, const char*, 2, 2, "expandEscape(text)")
{
   // Room for the longest expansion: four bytes per byte.
   char* ret = Con::getReturnBuffer(U32(4 * strLength(argv[1]) + 1));
   expandEscapeSequences(ret, argv[1]);
   return ret;
}

ConsoleFunction(collapseEscape, const char*, 2, 2, "collapseEscape(text)")
{
   char* ret = const_cast<char*>(copyText(argv[1], strLength(argv[1])));
   collapseEscapeSequences(ret);
   return ret;
}

