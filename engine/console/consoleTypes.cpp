// The console's own data types: texts, numbers, number lists, enums, flags
// and colours.  Object references, math values and the types of later
// subsystems are defined beside the classes they refer to.
//
// Bad input is reported with one console line and leaves the value as it
// was, except where a type's rule says otherwise (an unknown enum label
// stores 0, a flag given the wrong count sets its bits, a list is emptied
// before it is read, a colour text keeps the preset components it lacks).

#include "console/consoleTypes.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/tVector.h"

namespace {

// Converts the basic console values between native memory and script text. Each ConsoleType line
// defines a class and its one static instance, and the ConsoleGetType and ConsoleSetType bodies
// become that class's getData and setData. They receive the value as an untyped dptr, so the cast
// in a body must match the value type named in the ConsoleType line. Getters return stored text, a
// fixed literal, an enum label or a buffer from Con::getReturnBuffer, which is reused later, so
// callers should copy what they keep. Setters branch on argc, since lists and colours accept one
// text or several.
constexpr U32 NumberTextSize = 32;

// The longest S32 text, "-2147483648", takes 12 bytes with its terminator and so fits the 32
// requested.
const char* numberText(const char* format, S32 value)
{
   char* buffer = Con::getReturnBuffer(NumberTextSize);
   strFormat(buffer, NumberTextSize, format, value);
   return buffer;
}

// Lets a text member that is still null read as the empty text.
const char* orEmpty(const char* text) { return text ? text : ""; }

} // namespace

// --- texts --------------------------------------------------------------------

ConsoleType(TypeString, StringTableEntry, "string");

ConsoleGetType(TypeString) { return orEmpty(*static_cast<StringTableEntry*>(dptr)); }

ConsoleSetType(TypeString)
{
   if (argc == 1)
      *static_cast<StringTableEntry*>(dptr) = StringTable->insert(argv[0]);
   else
      Con::printf("(TypeString) Cannot set multiple args to a single string.");
}

ConsoleType(TypeCaseString, StringTableEntry, "caseString");

ConsoleGetType(TypeCaseString) { return orEmpty(*static_cast<StringTableEntry*>(dptr)); }

ConsoleSetType(TypeCaseString)
{
   if (argc == 1)
      *static_cast<StringTableEntry*>(dptr) = StringTable->insert(argv[0], true);
   else
      Con::printf("(TypeCaseString) Cannot set multiple args to a single string.");
}

// The Prep variant also declares a prepData override, which the ConsoleProcessData body below must
// define.
ConsolePrepType(TypeFilename, StringTableEntry, "filename");

ConsoleGetType(TypeFilename) { return orEmpty(*static_cast<StringTableEntry*>(dptr)); }

ConsoleSetType(TypeFilename)
{
   if (argc != 1)
   {
      Con::printf("(TypeFilename) Cannot set multiple args to a single filename.");
      return;
   }
   // The expanded name lives only on the stack, so the member gets the string table's entry and
   // not this buffer. When expansion fails, the function returns before the member is touched.
   char buffer[1024];
   if (!Con::expandScriptFilename(buffer, sizeof(buffer), argv[0]))
   {
      Con::warnf("(TypeFilename) illegal filename detected: %s", argv[0]);
      return;
   }
   *static_cast<StringTableEntry*>(dptr) = StringTable->insert(buffer);
}

// Returns `buffer` on success but the caller's own `data` on failure, so a caller must use the
// returned pointer and not read `buffer` directly.
ConsoleProcessData(TypeFilename)
{
   if (!Con::expandScriptFilename(buffer, bufferLen, data))
   {
      Con::warnf("(TypeFilename) illegal filename detected: %s", data);
      return data;
   }
   return buffer;
}

// --- numbers --------------------------------------------------------------------

ConsoleType(TypeS8, U8, "char");

// The member is read and written as an unsigned byte, so values come back as 0 to 255: storing 300
// keeps 44.
ConsoleGetType(TypeS8) { return numberText("%d", *static_cast<U8*>(dptr)); }

ConsoleSetType(TypeS8)
{
   if (argc == 1)
      *static_cast<U8*>(dptr) = U8(strToInt(argv[0]));
   else
      Con::printf("(TypeU8) Cannot set multiple args to a single S32.");
}

ConsoleType(TypeS32, S32, "int");

ConsoleGetType(TypeS32) { return numberText("%d", *static_cast<S32*>(dptr)); }

ConsoleSetType(TypeS32)
{
   if (argc == 1)
      *static_cast<S32*>(dptr) = strToInt(argv[0]);
   else
      Con::printf("(TypeS32) Cannot set multiple args to a single S32.");
}

ConsoleType(TypeF32, F32, "float");

// %g keeps six significant digits, so a value read as text and set again may change: 16777216
// reads as "1.67772e+07".
ConsoleGetType(TypeF32)
{
   char* buffer = Con::getReturnBuffer(NumberTextSize);
   strFormat(buffer, NumberTextSize, "%g", double(*static_cast<F32*>(dptr)));
   return buffer;
}

ConsoleSetType(TypeF32)
{
   if (argc == 1)
      *static_cast<F32*>(dptr) = strToFloat(argv[0]);
   else
      Con::printf("(TypeF32) Cannot set multiple args to a single F32.");
}

ConsoleType(TypeBool, bool, "bool");

ConsoleGetType(TypeBool) { return *static_cast<bool*>(dptr) ? "1" : "0"; }

ConsoleSetType(TypeBool)
{
   if (argc == 1)
      *static_cast<bool*>(dptr) = strToBool(argv[0]);
   else
      Con::printf("(TypeBool) Cannot set multiple args to a single bool.");
}

// --- number lists -----------------------------------------------------------------
//
// One text is read number by number, each followed by a blank; reading stops
// at the first text that is not a number.  Several texts give one element each.

namespace {

// Appends to the list without emptying it; the setters clear it first. Numbers read before a stop
// are kept: "4 5 x 6" gives 4 and 5.
template <class T>
void readNumberList(Vector<T>& list, const char* text, const char* format)
{
   const char* pos = text;
   for (;;)
   {
      // The scan writes a full S32 for %d, so a bool element is read into an S32 and converted
      // afterwards; a bool variable would be too small for it.
      typename std::conditional<std::is_same_v<T, F32>, F32, S32>::type value;
      S32 consumed = 0;
      // %n does not count as a conversion, so a number read gives 1. Both a mismatch and the end
      // of the text give less.
      if (strScan(pos, format, &value, &consumed) < 1)
         return;
      if constexpr (std::is_same_v<T, bool>)
         list.push_back(value != 0);
      else
         list.push_back(value);
      pos += consumed;
      // Searching for the next blank skips whatever is stuck to the number: "1.5 2" in an integer
      // list reads 1, skips ".5" and then reads 2. A blank at the very end finishes the list.
      const char* blank = strFindCharConst(pos, ' ');
      if (!blank || !blank[1])
         return;
      pos = blank + 1;
   }
}

// Writes elements one after another, where formatOne adds a blank after each and returns the
// length it needed. The final blank is removed, and an empty list gives "".
template <class T, class Format>
const char* writeNumberList(const Vector<T>& list, U32 size, Format formatOne)
{
   char* buffer = Con::getReturnBuffer(size);
   U32 used = 0;
   buffer[0] = 0;
   for (U32 i = 0; i < list.size() && used + 1 < size; ++i)
   {
      S32 n = formatOne(buffer + used, size - used, list[i]);
      // A negative result leaves the position alone, and a length that does not fit moves it to
      // the last byte, which ends the loop. With size 1024 and 1020 used, a result of 6 would
      // reach 1026, so `used` becomes 1023.
      used = n < 0 ? used : (used + U32(n) >= size ? size - 1 : used + U32(n));
   }
   if (used > 0 && buffer[used - 1] == ' ')
      buffer[used - 1] = 0;
   return buffer;
}

} // namespace

ConsoleType(TypeS32Vector, Vector<S32>, "intList");

ConsoleGetType(TypeS32Vector)
{
   const Vector<S32>& list = *static_cast<Vector<S32>*>(dptr);
   return writeNumberList(list, list.size() * 15 + 16, [](char* out, U32 room, S32 v) {
      return strFormat(out, room, "%d ", v);
   });
}

// Several texts give exactly argc elements, since each adds one whatever it contains. For a single
// text the count depends on where readNumberList stops.
ConsoleSetType(TypeS32Vector)
{
   Vector<S32>& list = *static_cast<Vector<S32>*>(dptr);
   list.clear();
   if (argc == 1)
      readNumberList(list, argv[0], "%d%n");
   else if (argc > 1)
      for (S32 i = 0; i < argc; ++i)
         list.push_back(strToInt(argv[i]));
   else
      Con::printf("Vector<S32> must be set as { a, b, c, ... } or \"a b c ...\"");
}

ConsoleType(TypeF32Vector, Vector<F32>, "floatList");

ConsoleGetType(TypeF32Vector)
{
   const Vector<F32>& list = *static_cast<Vector<F32>*>(dptr);
   return writeNumberList(list, list.size() * 15 + 16, [](char* out, U32 room, F32 v) {
      return strFormat(out, room, "%g ", double(v));
   });
}

ConsoleSetType(TypeF32Vector)
{
   Vector<F32>& list = *static_cast<Vector<F32>*>(dptr);
   list.clear();
   // The scan format must match the variable readNumberList declares: %g for F32 lists, %d for S32
   // and bool lists.
   if (argc == 1)
      readNumberList(list, argv[0], "%g%n");
   else if (argc > 1)
      for (S32 i = 0; i < argc; ++i)
         list.push_back(strToFloat(argv[i]));
   else
      Con::printf("Vector<F32> must be set as { a, b, c, ... } or \"a b c ...\"");
}

ConsoleType(TypeBoolVector, Vector<bool>, "boolList");

ConsoleGetType(TypeBoolVector)
{
   const Vector<bool>& list = *static_cast<Vector<bool>*>(dptr);
   // An element takes two characters, so the text of a list longer than 512 elements is cut off.
   return writeNumberList(list, 1024, [](char* out, U32 room, bool v) {
      return strFormat(out, room, "%d ", v ? 1 : 0);
   });
}

// A single text is read as numbers, where nonzero means true: "0 2 1" gives false, true, true, and
// a word ends the reading. Several texts go through strToBool instead.
ConsoleSetType(TypeBoolVector)
{
   Vector<bool>& list = *static_cast<Vector<bool>*>(dptr);
   list.clear();
   if (argc == 1)
      readNumberList(list, argv[0], "%d%n");
   else if (argc > 1)
      for (S32 i = 0; i < argc; ++i)
         list.push_back(strToBool(argv[i]));
   else
      Con::printf("Vector<bool> must be set as { a, b, c, ... } or \"a b c ...\"");
}

// --- enums and flags --------------------------------------------------------------

ConsoleType(TypeEnum, S32, "enumval");

// The first entry with the value wins, so when two labels share a value, the later one reads back
// as the earlier. No table or no match gives "".
ConsoleGetType(TypeEnum)
{
   S32 value = *static_cast<S32*>(dptr);
   if (tbl)
      for (S32 i = 0; i < tbl->size; ++i)
         if (tbl->table[i].index == value)
            return tbl->table[i].label;
   return "";
}

// Only labels are compared, so a number given as text matches only if a label is spelled that way.
// Without a table, any single text stores 0; a wrong argument count keeps the old value and prints
// nothing.
ConsoleSetType(TypeEnum)
{
   if (argc != 1)
      return;
   S32 value = 0;
   if (tbl)
   {
      for (S32 i = 0; i < tbl->size; ++i)
      {
         if (strCompareNoCase(argv[0], tbl->table[i].label) == 0)
         {
            value = tbl->table[i].index;
            break;
         }
      }
   }
   *static_cast<S32*>(dptr) = value;
}

ConsoleType(TypeFlag, S32, "flag");

// A mask of several bits reads as "true" when at least one is set: bits 2 with flag 6 gives
// "true".
ConsoleGetType(TypeFlag) { return (*static_cast<S32*>(dptr) & S32(flag)) ? "true" : "false"; }

ConsoleSetType(TypeFlag)
{
   S32& bits = *static_cast<S32*>(dptr);
   bool set = true;
   if (argc == 1)
      set = strToBool(argv[0]);
   else
      Con::printf("flag must be true or false");
   // Changes only the bits in `flag`, because other flag fields may share the same S32. From bits
   // 5, clearing flag 4 leaves 1, while setting flag 2 gives 7.
   if (set)
      bits |= S32(flag);
   else
      bits &= ~S32(flag);
}

// --- colours ----------------------------------------------------------------------
//
// ColorF and ColorHSV are four F32, ColorI four bytes: red (hue), green
// (saturation), blue (value), alpha.  No range is enforced.

namespace {

constexpr U32 ColorTextSize = 256;

// Shared by ColorF and ColorHSV, which differ in the alpha used when none is given and in the
// usage text. One text may be incomplete: "0.5 0.25" stores 0.5, 0.25, 0 and the default alpha.
// Separate texts must number three or four, otherwise the colour is kept.
void setFloatColor(F32* c, F32 defaultAlpha, S32 argc, const char** argv, const char* usage)
{
   if (argc == 1)
   {
      F32 read[4];
      S32 n = strScan(argv[0], "%g %g %g %g", &read[0], &read[1], &read[2], &read[3]);
      c[0] = c[1] = c[2] = 0.0f;
      c[3] = defaultAlpha;
      // Only the first n entries of `read` were filled, so the loop must stop at n. An empty text
      // gives n below 1 and leaves the presets.
      for (S32 i = 0; i < n && i < 3; ++i)
         c[i] = read[i];
      if (n == 4)
         c[3] = read[3];
   }
   else if (argc == 3 || argc == 4)
   {
      for (S32 i = 0; i < 3; ++i)
         c[i] = strToFloat(argv[i]);
      c[3] = argc == 4 ? strToFloat(argv[3]) : defaultAlpha;
   }
   else
      Con::printf("%s", usage);
}

const char* floatColorText(const F32* c)
{
   char* buffer = Con::getReturnBuffer(ColorTextSize);
   strFormat(buffer, ColorTextSize, "%g %g %g %g", double(c[0]), double(c[1]), double(c[2]),
             double(c[3]));
   return buffer;
}

} // namespace

ConsoleType(TypeColorF, F32[4], "ColorF");

ConsoleGetType(TypeColorF) { return floatColorText(static_cast<F32*>(dptr)); }

ConsoleSetType(TypeColorF)
{
   setFloatColor(static_cast<F32*>(dptr), 1.0f, argc, argv, "Color must be set as { r, g, b [,a] }");
}

ConsoleType(TypeColorHSV, F32[4], "ColorHSV");

ConsoleGetType(TypeColorHSV) { return floatColorText(static_cast<F32*>(dptr)); }

// Alpha defaults to 255 here, against 1 for ColorF.
ConsoleSetType(TypeColorHSV)
{
   setFloatColor(static_cast<F32*>(dptr), 255.0f, argc, argv,
                 "Color must be set as { h, s, v [,a] }");
}

ConsoleType(TypeColorI, U8[4], "ColorI");

ConsoleGetType(TypeColorI)
{
   const U8* c = static_cast<U8*>(dptr);
   char* buffer = Con::getReturnBuffer(ColorTextSize);
   strFormat(buffer, ColorTextSize, "%d %d %d %d", c[0], c[1], c[2], c[3]);
   return buffer;
}

ConsoleSetType(TypeColorI)
{
   U8* c = static_cast<U8*>(dptr);
   if (argc == 1)
   {
      // %d writes a full S32, so the bytes of the colour cannot be scanned into directly.
      S32 read[4];
      S32 n = strScan(argv[0], "%d %d %d %d", &read[0], &read[1], &read[2], &read[3]);
      c[0] = c[1] = c[2] = 0;
      c[3] = 255;
      // The cast keeps the low eight bits, so 256 stores 0 and -1 stores 255.
      for (S32 i = 0; i < n && i < 3; ++i)
         c[i] = U8(read[i]);
      if (n == 4)
         c[3] = U8(read[3]);
   }
   else if (argc == 3 || argc == 4)
   {
      for (S32 i = 0; i < 3; ++i)
         c[i] = U8(strToInt(argv[i]));
      c[3] = argc == 4 ? U8(strToInt(argv[3])) : 255;
   }
   else
      Con::printf("Color must be set as { r, g, b [,a] }");
}
