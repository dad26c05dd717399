/*
 * Gives the program its memory, text, number and character helpers, mostly as thin calls into the
 * C library. Number reading and writing have faster paths of their own: short integers are read by
 * one shared routine, with atoi or atof taking what it refuses, and integers and six-decimal
 * floats are written backwards from a table of digit pairs, with a scratch copy when the buffer is
 * short. Formatters return the full length of the text even when it was cut, following snprintf.
 * Nothing is stored here between calls; strTokenize and randomUnitFloat rely on state inside the C
 * library.
 */
#include "platform/formatNumber.h"
#include "platform/platform.h"

#include "platform/platformAssert.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// The plain and Raw pairs both use the malloc heap, and memRealloc works on blocks from it too.
void* memAlloc(std::size_t size) { return std::malloc(size); }
void memFree(void* block) { std::free(block); }
// When realloc cannot grow the block it gives null and the old block stays allocated, so the
// caller must keep the old pointer until the result is checked.
void* memRealloc(void* block, std::size_t size) { return std::realloc(block, size); }
void* memAllocRaw(std::size_t size) { return std::malloc(size); }
void memFreeRaw(void* block) { std::free(block); }
// The two ranges must not overlap; memMove is the one for overlapping ranges.
void* memCopy(void* dst, const void* src, std::size_t count) { return std::memcpy(dst, src, count); }
void* memMove(void* dst, const void* src, std::size_t count) { return std::memmove(dst, src, count); }
void* memFill(void* dst, int value, std::size_t count) { return std::memset(dst, value, count); }

// The copy belongs to the caller, who releases it with memFree. It is null when the allocation
// fails; the text itself must not be null.
char* strDuplicate(const char* text)
{
   std::size_t len = std::strlen(text) + 1;
   char* copy = static_cast<char*>(memAlloc(len));
   if (copy)
      std::memcpy(copy, text, len);
   return copy;
}

char* strAppend(char* dst, const char* src) { return std::strcat(dst, src); }
// n limits the characters taken from src, not the size of dst, and a terminator is written after
// them: dst needs room for its own text plus n + 1.
char* strAppendN(char* dst, const char* src, std::size_t n) { return std::strncat(dst, src, n); }
int strCompare(const char* a, const char* b) { return std::strcmp(a, b); }
int strCompareNoCase(const char* a, const char* b) { return ::strcasecmp(a, b); }
int strCompareN(const char* a, const char* b, std::size_t n) { return std::strncmp(a, b, n); }
int strCompareNoCaseN(const char* a, const char* b, std::size_t n) { return ::strncasecmp(a, b, n); }
char* strCopy(char* dst, const char* src) { return std::strcpy(dst, src); }
// A src of n or more characters leaves dst without a terminator; a shorter one is padded with
// zeros up to n.
char* strCopyN(char* dst, const char* src, std::size_t n) { return std::strncpy(dst, src, n); }
std::size_t strLength(const char* s) { return std::strlen(s); }
char* strFindChar(char* s, int c) { return std::strchr(s, c); }
const char* strFindCharConst(const char* s, int c) { return std::strchr(s, c); }
char* strFindLastChar(char* s, int c) { return std::strrchr(s, c); }
const char* strFindLastCharConst(const char* s, int c) { return std::strrchr(s, c); }
std::size_t strSpanExcluding(const char* s, const char* set) { return std::strcspn(s, set); }
char* strFindString(char* s, const char* part) { return std::strstr(s, part); }
const char* strFindStringConst(const char* s, const char* part) { return std::strstr(s, part); }
// strtok writes terminators into s and remembers its place between calls: pass the text first,
// then null for each further token. Two texts cannot be split in turns.
char* strTokenize(char* s, const char* delimiters) { return std::strtok(s, delimiters); }
namespace {

/// A text of at most nine digits with an optional sign and nothing else,
/// read exactly as the C library would read it.  Script values pass through
/// here all the time, and most are such small integers.
bool readShortInteger(const char* text, int& value)
{
   const char* p = text;
   bool negative = *p == '-';
   if (negative || *p == '+')
      ++p;
   int v = 0;
   // Nine digits reach at most 999999999, so v cannot overflow an S32. A tenth digit ends the loop
   // and leaves the text to the C library.
   for (int count = 0; count < 9; ++count)
   {
      // Also refuses an empty text or a lone sign, since the terminator is no digit. On refusal,
      // value is left unset.
      if (*p < '0' || *p > '9')
         return false;
      v = v * 10 + (*p++ - '0');
      if (!*p)
      {
         value = negative ? -v : v;
         return true;
      }
   }
   return false;
}

} // namespace

int strToInt(const char* text)
{
   int value;
   // Anything but a plain short number goes to atoi, which skips leading spaces and stops at the
   // first odd character: "12abc" gives 12.
   return readShortInteger(text, value) ? value : std::atoi(text);
}

F32 strToFloat(const char* text)
{
   int value;
   if (readShortInteger(text, value))
      return static_cast<F32>(static_cast<double>(value));
   return static_cast<F32>(std::atof(text));
}

// Numbers are true when not zero, so "2" and "0.5" are true. Among words only "true", in any case,
// counts; "false" reaches atof, which reads 0.
bool strToBool(const char* text)
{
   // Flags are mostly "0" or "1".
   if ((text[0] == '0' || text[0] == '1') && !text[1])
      return text[0] == '1';
   int value;
   if (readShortInteger(text, value))
      return value != 0;
   if (::strcasecmp(text, "true") == 0)
      return true;
   return std::atof(text) != 0.0;
}

// The call uses up args, so a caller that needs them again must va_copy them first.
int strFormatV(char* buffer, std::size_t size, const char* format, va_list args)
{
   return std::vsnprintf(buffer, size, format, args);
}

int strFormat(char* buffer, std::size_t size, const char* format, ...)
{
   va_list args;
   va_start(args, format);
   int len = std::vsnprintf(buffer, size, format, args);
   va_end(args);
   return len;
}

namespace {

/// Copies a text made in a scratch buffer as snprintf would: cut to size - 1
/// and terminated.
int copyFormatted(char* buffer, std::size_t size, const char* text, std::size_t length)
{
   // With size 0 nothing is written, and size - 1 never wraps around. With size 4, "12345" becomes
   // "123" and the result is still 5, so a result of size or more means the text was cut.
   if (size > 0)
   {
      const std::size_t kept = length < size - 1 ? length : size - 1;
      std::memcpy(buffer, text, kept);
      buffer[kept] = 0;
   }
   return int(length);
}

/// "00" to "99".
constexpr char DigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

/// The decimal digits of value, written backwards ending before end, two at
/// a time; gives the first digit's place.
template <class Unsigned>
char* writeDigitsBackwards(char* end, Unsigned value)
{
   // 12345 writes "45", then "23", and leaves 1 for the single digit below. Zero skips the loop
   // and still writes "0".
   while (value >= 100)
   {
      const U32 pair = U32(value % 100) * 2;
      value /= 100;
      *--end = DigitPairs[pair + 1];
      *--end = DigitPairs[pair];
   }
   if (value >= 10)
   {
      *--end = DigitPairs[value * 2 + 1];
      *--end = DigitPairs[value * 2];
   }
   else
      *--end = char('0' + value);
   return end;
}

/// How many decimal digits value has (1 for 0).
std::size_t decimalDigits(U64 value)
{
   std::size_t digits = 1;
   // The largest U64 has 20 digits. The digits test stops the loop there, before the overflowed
   // limit would be compared.
   for (U64 limit = 10; digits < 20 && value >= limit; limit *= 10)
      ++digits;
   return digits;
}

} // namespace

// Digits are written in place, back to front, after counting them: a text
// written to scratch and moved out in one piece would be read back before
// its bytes settle, which costs more than the count.
U32 writeIntegerText(char* text, S32 value)
{
   // Negating as unsigned keeps the lowest S32 valid: -2147483648 gives the magnitude 2147483648,
   // which no S32 can hold.
   const U32 magnitude = value < 0 ? 0u - U32(value) : U32(value);
   const U32 length = U32(value < 0) + countDecimalDigits(magnitude);
   text[length] = 0;
   writeDigitsBackwards(text + length, magnitude);
   if (value < 0)
      text[0] = '-';
   return length;
}

int formatInteger(char* buffer, std::size_t size, S32 value)
{
   // Only a buffer with room for the longest integer text is written directly, because
   // writeIntegerText checks no size.
   if (size >= IntegerTextSize)
      return int(writeIntegerText(buffer, value));
   char scratch[IntegerTextSize];
   return copyFormatted(buffer, size, scratch, writeIntegerText(scratch, value));
}

int formatFixed(char* buffer, std::size_t size, F32 value)
{
   U32 bits;
   std::memcpy(&bits, &value, sizeof(bits));
   const U32 exponent = (bits >> 23) & 0xFF;
   // From 2^40 on (and for infinities and NaN) the C library formats.
   if (exponent >= 127 + 40)
      return strFormat(buffer, size, "%f", F64(value));
   // value = mantissa * 2^-shift exactly; mantissa * 10^6 < 2^44.
   const U64 mantissa = exponent ? (bits & 0x7FFFFF) | 0x800000 : bits & 0x7FFFFF;
   // An exponent field of 0 marks zero and subnormal values, which have no implicit leading bit
   // and a fixed scale of 2^-149. For 1.5 the mantissa is 12582912 and the shift 23, which makes
   // micros 1500000.
   const S32 shift = exponent ? 150 - S32(exponent) : 149;
   const U64 scaled = mantissa * 1000000u;
   U64 micros;
   // The exponent limit above keeps the left shift to 16 at most, so the result stays below 2^60.
   if (shift <= 0)
      micros = scaled << -shift;
   else if (shift >= 64)
      micros = 0;  // below half a millionth
   else
   {
      micros = scaled >> shift;
      // Ties go to the even digit, as in the C library: 0.0078125 is 7812.5 millionths and prints
      // as 0.007812, while 0.0234375 prints as 0.023438.
      const U64 rest = scaled & ((U64(1) << shift) - 1);
      const U64 half = U64(1) << (shift - 1);
      if (rest > half || (rest == half && (micros & 1)))
         ++micros;
   }
   const U64 whole = micros / 1000000u;
   U32 fraction = U32(micros - whole * 1000000u);
   // The 7 is the point and six decimals. The sign comes from the sign bit, so negative zero
   // prints as "-0.000000".
   const std::size_t length = std::size_t(bits >> 31) + decimalDigits(whole) + 7;
   char scratch[32];
   // Strictly less, to leave room for the terminator. The scratch text has none; copyFormatted
   // adds it.
   const bool inPlace = length < size;
   char* end = inPlace ? buffer + length : scratch + sizeof(scratch);
   if (inPlace)
      *end = 0;
   // Always six decimals: three pairs, zeros kept.
   for (U32 pair = 0; pair < 3; ++pair, fraction /= 100)
   {
      *--end = DigitPairs[fraction % 100 * 2 + 1];
      *--end = DigitPairs[fraction % 100 * 2];
   }
   *--end = '.';
   char* first = writeDigitsBackwards(end, whole);
   if (bits >> 31)
      *--first = '-';
   return inPlace ? int(length) : copyFormatted(buffer, size, first, length);
}

int strScan(const char* text, const char* format, ...)
{
   enum { MaxConversions = 20 };
   int count = 0;
   for (const char* p = format; *p; ++p)
   {
      if (*p != '%')
         continue;
      // "%%" matches a percent sign and takes no argument; both characters are skipped so that the
      // second does not count as a conversion.
      if (p[1] == '%')
      {
         ++p;
         continue;
      }
      ++count;
   }
   if (count > MaxConversions)
      return 0;

   void* args[MaxConversions] = {};
   va_list list;
   va_start(list, format);
   // Exactly count pointers are read, since reading more than the caller passed is undefined. The
   // remaining slots stay null.
   for (int i = 0; i < count; ++i)
      args[i] = va_arg(list, void*);
   va_end(list);

   // sscanf ignores pointers beyond the format's conversions, so passing all
   // twenty slots is the same as passing exactly `count` of them.
   return std::sscanf(text, format, args[0], args[1], args[2], args[3], args[4], args[5],
                      args[6], args[7], args[8], args[9], args[10], args[11], args[12],
                      args[13], args[14], args[15], args[16], args[17], args[18], args[19]);
}

// Joins the texts up to a null pointer, which must end every list. Writing starts at the beginning
// of dst, and used never exceeds size - 1: with size 6, "abc" and "def" give "abcde".
static char* copyListV(char* dst, std::size_t size, va_list list)
{
   if (size == 0)
      return dst;
   std::size_t used = 0;
   while (const char* text = va_arg(list, const char*))
   {
      // A text may be dst itself (appending to what it holds): moved, not copied.
      const std::size_t length = std::min(std::strlen(text), size - 1 - used);
      std::memmove(dst + used, text, length);
      used += length;
   }
   dst[used] = 0;
   return dst;
}

char* strCopyList(char* dst, std::size_t size, ...)
{
   va_list list;
   va_start(list, size);
   copyListV(dst, size, list);
   va_end(list);
   return dst;
}

// Works just as strCopyList does: what dst holds is kept only when dst is passed as the first
// text, because later writes cover its terminator.
char* strCatList(char* dst, std::size_t size, ...)
{
   va_list list;
   va_start(list, size);
   copyListV(dst, size, list);
   va_end(list);
   return dst;
}

static const char* skipHexPrefix(const char* text)
{
   if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
      return text + 2;
   return text;
}

S32 hexDigitValue(char c)
{
   if (c >= '0' && c <= '9')
      return c - '0';
   if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
   if (c >= 'A' && c <= 'F')
      return c - 'A' + 10;
   return -1;
}

bool isHexText(const char* text)
{
   // Ten characters fit "0x" and eight digits. An empty text or a bare prefix passes as
   // hexadecimal.
   if (std::strlen(text) > 10)
      return false;
   for (const char* p = skipHexPrefix(text); *p; ++p)
      if (hexDigitValue(*p) < 0)
         return false;
   return true;
}

// Reading stops at the first character that is no hex digit: "0x1F" gives 31 and a text without
// digits 0. Beyond eight digits the earlier ones are shifted out of the value.
U32 hexTextToInt(const char* text)
{
   U32 value = 0;
   const char* p = skipHexPrefix(text);
   for (int n = 0; *p && n < 15; ++p, ++n)
   {
      S32 digit = hexDigitValue(*p);
      if (digit < 0)
         break;
      value = (value << 4) | U32(digit);
   }
   return value;
}

char* strToUpperInPlace(char* text)
{
   if (text)
      for (char* p = text; *p; ++p)
         *p = char(std::toupper(static_cast<unsigned char>(*p)));
   return text;
}

char* strToLowerInPlace(char* text)
{
   if (text)
      for (char* p = text; *p; ++p)
         *p = char(std::tolower(static_cast<unsigned char>(*p)));
   return text;
}

// These tests look at the low byte of c only, which keeps the argument in the range the C library
// accepts. The result follows the current C locale.
bool isDigitChar(int c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool isAlphaChar(int c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isAlphaNumChar(int c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool isSpaceChar(int c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

void formatByteSize(char* buffer, std::size_t size, U32 bytes)
{
   // Below 1024 the count is exact; 1536 gives "1.500K" and 1048576 is the first to give "1.000M".
   if (bytes < 1024)
      strFormat(buffer, size, "%i", S32(bytes));
   else if (bytes <= 0xFFFFF)
      strFormat(buffer, size, "%.3fK", F64(bytes) / 1024.0);
   else
      strFormat(buffer, size, "%.3fM", F64(bytes) / 1048576.0);
}

F32 randomUnitFloat()
{
   // The largest values of rand() round up to 1 in single precision.
   F32 value = F32(F64(std::rand()) * (1.0 / 2147483648.0));
   // Keeps the result below 1, so scaling it to an index cannot reach the end; the substitute is
   // the largest single-precision value under 1.
   return value < 1.0f ? value : 0.99999994f;
}

int printToStdout(const char* format, ...)
{
   va_list args;
   va_start(args, format);
   int n = std::vprintf(format, args);
   va_end(args);
   return n;
}

// qsort promises no order among elements that compare equal.
void sortArray(void* base, std::size_t count, std::size_t size,
               int (*compare)(const void*, const void*))
{
   if (count > 1)  // qsort's array must not be null, even for no elements
      std::qsort(base, count, size, compare);
}

const char* getCharSetName(U32 charset)
{
   // The charset number is the index here, so the order must stay as it is.
   static const char* const names[] = {
       "ansi",   "symbol", "shiftjis", "hangeul",    "hangul", "gb2312",     "chinesebig5",
       "oem",    "johab",  "hebrew",   "arabic",     "greek",  "turkish",    "vietnamese",
       "thai",   "easteurope", "russian", "mac",     "baltic",
   };
   if (charset < sizeof(names) / sizeof(names[0]))
      return names[charset];
   // An unknown number is reported, and the debugger break follows only if the report asks for it.
   // The caller then gets an empty text, not null.
   if (reportAssert(PlatformAssert::Fatal_ISV, "engine/platform/platformString", 126,
                    "getCharSetName - unknown charset! Update table in platformString!"))
      debugBreak();
   return "";
}
