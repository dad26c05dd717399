#pragma once
// The platform's thin service layer: memory and string functions that the
// rest of the program calls instead of the C library directly.  Most forward
// to the C library one to one; the few that decide something (boolean
// parsing, the bounded scan, list concatenation, hexadecimal text) say so.
//
// Files, folders, clocks, threads and assertions have headers of their own in
// this folder.

#include "platform/types.h"

#include <cstdarg>

// --- memory (C heap) --------------------------------------------------------
void* memAlloc(std::size_t size);
void memFree(void* block);
void* memRealloc(void* block, std::size_t size);
/// Raw heap access for the debug memory manager's own records.
void* memAllocRaw(std::size_t size);
void memFreeRaw(void* block);
void* memCopy(void* dst, const void* src, std::size_t count);  // no overlap
void* memMove(void* dst, const void* src, std::size_t count);
void* memFill(void* dst, int value, std::size_t count);
/// memMove of 1 to 16 bytes with a few wide moves instead of a call to the C
/// library, for the short texts that hot paths copy.  Everything is read
/// before anything is written, so the bytes may overlap.
// GCC 12 at -O2 inlines this into callers passing a short constant text and
// warns of the wide moves on branches such a length never takes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
inline void memMoveShort(void* dst, const void* src, U32 n)
{
   char* to = static_cast<char*>(dst);
   const char* from = static_cast<const char*>(src);
   if (n >= 8)
   {
      U64 head, tail;
      __builtin_memcpy(&head, from, 8);
      __builtin_memcpy(&tail, from + n - 8, 8);
      __builtin_memcpy(to, &head, 8);
      __builtin_memcpy(to + n - 8, &tail, 8);
   }
   else if (n >= 4)
   {
      U32 head, tail;
      __builtin_memcpy(&head, from, 4);
      __builtin_memcpy(&tail, from + n - 4, 4);
      __builtin_memcpy(to, &head, 4);
      __builtin_memcpy(to + n - 4, &tail, 4);
   }
   else
   {
      const char first = from[0];
      const char middle = from[n / 2];
      const char last = from[n - 1];
      to[0] = first;
      to[n / 2] = middle;
      to[n - 1] = last;
   }
}
#pragma GCC diagnostic pop
/// A copy of the text in a new memAlloc block (free with memFree).
char* strDuplicate(const char* text);

// --- strings ----------------------------------------------------------------
char* strAppend(char* dst, const char* src);
char* strAppendN(char* dst, const char* src, std::size_t n);
int strCompare(const char* a, const char* b);
int strCompareNoCase(const char* a, const char* b);
int strCompareN(const char* a, const char* b, std::size_t n);
int strCompareNoCaseN(const char* a, const char* b, std::size_t n);
char* strCopy(char* dst, const char* src);
/// strncpy: no terminator when the source has n or more characters.
char* strCopyN(char* dst, const char* src, std::size_t n);
std::size_t strLength(const char* s);
char* strFindChar(char* s, int c);
const char* strFindCharConst(const char* s, int c);
char* strFindLastChar(char* s, int c);
const char* strFindLastCharConst(const char* s, int c);
std::size_t strSpanExcluding(const char* s, const char* set);
char* strFindString(char* s, const char* part);
const char* strFindStringConst(const char* s, const char* part);
/// strtok: one shared state for the whole process.
char* strTokenize(char* s, const char* delimiters);
int strToInt(const char* text);
F32 strToFloat(const char* text);
/// True for "true" in any case, or text that parses to a number other than 0.
bool strToBool(const char* text);
/// vsnprintf into a sized buffer; gives the length the whole text would have.
int strFormat(char* buffer, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int strFormatV(char* buffer, std::size_t size, const char* format, va_list args);
/// sscanf with at most 20 conversions; a longer format scans nothing and gives 0.
int strScan(const char* text, const char* format, ...);
/// Concatenates texts (list ended by nullptr) into dst, at most size - 1
/// characters, always terminated.
char* strCopyList(char* dst, std::size_t size, ...);
/// The same list concatenation under the name the script engine uses.
char* strCatList(char* dst, std::size_t size, ...);
bool isHexText(const char* text);
U32 hexTextToInt(const char* text);
/// The value of one hexadecimal digit (either case), or -1 for any other byte.
S32 hexDigitValue(char c);
char* strToUpperInPlace(char* text);
char* strToLowerInPlace(char* text);
bool isDigitChar(int c);
bool isAlphaChar(int c);
bool isAlphaNumChar(int c);
bool isSpaceChar(int c);
/// The byte count as "%i" below 1024, else "%.3fK" up to 0xFFFFF, else "%.3fM".
void formatByteSize(char* buffer, std::size_t size, U32 bytes);
/// The font code's name of a character set id (0-18); any other id is a
/// fatal report and gives "".
const char* getCharSetName(U32 charset);
/// The C library's rand() scaled into [0, 1).
F32 randomUnitFloat();
int printToStdout(const char* format, ...) __attribute__((format(printf, 1, 2)));
void sortArray(void* base, std::size_t count, std::size_t size,
               int (*compare)(const void*, const void*));
