/*
 * Checks that console types turn script text into C++ values and back. Many tests go through
 * roundTrip, which stores text with Con::setData and reads it with Con::getData, while
 * ConsoleCapture collects the messages printed for refused input. The filename tests also install
 * a running-script source, a setting shared by the whole program, so they put it back to null. The
 * last test adds two conflicting type objects and runs ConsoleBaseType::initialize again to see
 * which claim wins.
 */
#include "console/console.h"
#include "console/consoleTypes.h"
#include "consoleCapture.h"
#include "core/stringTable.h"
#include "platform/tVector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Stores argv through the type, reads the value back as text.
template <class T>
std::string roundTrip(S32 type, T& value, std::vector<const char*> argv,
                      const EnumTable* table = nullptr, U32 flag = 0)
{
   // The size of argv is the argument count, so {"1 2"} is one text to split and {"1", "2"} are
   // two values.
   Con::setData(type, &value, 0, S32(argv.size()), argv.data(), table, flag);
   return Con::getData(type, &value, 0, table, flag);
}

TEST(ConsoleTypes, FixedIds)
{
   EXPECT_EQ(TypeString, 0);
   EXPECT_EQ(TypeSimObjectName, 17);
   EXPECT_EQ(TypeGuiProfile, 30);
   EXPECT_EQ(TypePoint2I, 31);
   EXPECT_EQ(TypeDecalDataPtr, 41);
   EXPECT_EQ(ConsoleTypeCount, 42);
   for (S32 id = TypeString; id <= TypeColorHSV; ++id)
   {
      ConsoleBaseType* type = ConsoleBaseType::getType(id);
      ASSERT_NE(type, nullptr) << id;
      EXPECT_EQ(type->getTypeID(), id);
      EXPECT_STREQ(type->getTypeName(), ConsoleBaseType::getSlotName(id));
   }
   EXPECT_STREQ(ConsoleBaseType::getType(TypeS8)->getTypeClassName(), "char");
   EXPECT_EQ(ConsoleBaseType::getType(TypeColorI)->getTypeSize(), 4);
   // Ids run from 0 to 41, so these are the nearest values outside on either side.
   EXPECT_EQ(ConsoleBaseType::getType(-1), nullptr);
   EXPECT_EQ(ConsoleBaseType::getType(42), nullptr);
   // The list runs from the highest id down.
   S32 previous = ConsoleTypeCount;
   for (ConsoleBaseType* t = ConsoleBaseType::getListHead(); t; t = t->getListNext())
   {
      EXPECT_LT(t->getTypeID(), previous);
      previous = t->getTypeID();
   }
}

TEST(ConsoleTypes, Scalars)
{
   U8 s8 = 0;
   // A U8 keeps the low eight bits: 300 - 256 = 44, and -1 becomes 255.
   EXPECT_EQ(roundTrip(TypeS8, s8, {"300"}), "44");
   EXPECT_EQ(roundTrip(TypeS8, s8, {"-1"}), "255");
   S32 s32 = 0;
   EXPECT_EQ(roundTrip(TypeS32, s32, {"-17x"}), "-17");
   F32 f32 = 0;
   EXPECT_EQ(roundTrip(TypeF32, f32, {"2.5"}), "2.5");
   bool b = false;
   EXPECT_EQ(roundTrip(TypeBool, b, {"TRUE"}), "1");
   EXPECT_EQ(roundTrip(TypeBool, b, {"0.0"}), "0");
   EXPECT_EQ(roundTrip(TypeBool, b, {"3"}), "1");

   // Interned first in capitals, so TypeString, which ignores letter case, gives this spelling
   // back while TypeCaseString keeps its own. No earlier test in the program may intern another
   // spelling of the name.
   StringTable->insert("FOOTYPE");
   StringTableEntry s = nullptr;
   EXPECT_EQ(roundTrip(TypeString, s, {"FooType"}), "FOOTYPE");
   EXPECT_EQ(roundTrip(TypeCaseString, s, {"FooType"}), "FooType");
   StringTableEntry none = nullptr;
   EXPECT_STREQ(Con::getData(TypeString, &none, 0), "");
}

TEST(ConsoleTypes, SeveralValuesForAScalar)
{
   struct Case
   {
      S32 type;
      const char* message;
   } cases[] = {
       {TypeString, "(TypeString) Cannot set multiple args to a single string."},
       {TypeCaseString, "(TypeCaseString) Cannot set multiple args to a single string."},
       {TypeFilename, "(TypeFilename) Cannot set multiple args to a single filename."},
       {TypeS8, "(TypeU8) Cannot set multiple args to a single S32."},
       {TypeS32, "(TypeS32) Cannot set multiple args to a single S32."},
       {TypeF32, "(TypeF32) Cannot set multiple args to a single F32."},
       {TypeBool, "(TypeBool) Cannot set multiple args to a single bool."},
   };
   for (const Case& c : cases)
   {
      // One aligned eight-byte buffer serves every type in the table, including those that store a
      // string pointer.
      alignas(8) U8 value[8] = {1, 2, 3, 4, 5, 6, 7, 8};
      const char* argv[] = {"1", "2"};
      ConsoleCapture capture;
      Con::setData(c.type, value, 0, 2, argv);
      EXPECT_EQ(capture.texts(), (std::vector<std::string>{c.message}));
      EXPECT_EQ(value[0], 1) << c.message;  // unchanged
   }
}

TEST(ConsoleTypes, NumberLists)
{
   Vector<S32> ints;
   EXPECT_EQ(roundTrip(TypeS32Vector, ints, {"1 2 3"}), "1 2 3");
   // A word that is not a number ends the list, so the 3 is lost as well.
   EXPECT_EQ(roundTrip(TypeS32Vector, ints, {"1 x 3"}), "1");
   EXPECT_EQ(roundTrip(TypeS32Vector, ints, {""}), "");
   EXPECT_EQ(roundTrip(TypeS32Vector, ints, {"4   5 "}), "4 5");
   EXPECT_EQ(roundTrip(TypeS32Vector, ints, {"7", "8", "9"}), "7 8 9");
   Vector<F32> floats;
   EXPECT_EQ(roundTrip(TypeF32Vector, floats, {"0.5 -2"}), "0.5 -2");
   Vector<bool> bools;
   EXPECT_EQ(roundTrip(TypeBoolVector, bools, {"0 2 1"}), "0 1 1");
   EXPECT_EQ(roundTrip(TypeBoolVector, bools, {"true", "0"}), "1 0");

   ConsoleCapture capture;
   // No arguments at all is reported and leaves the list empty; the 7 8 9 stored above is gone.
   EXPECT_EQ(roundTrip(TypeS32Vector, ints, {}), "");
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                  "Vector<S32> must be set as { a, b, c, ... } or \"a b c ...\""}));

   // Long lists are cut at the buffer's end, never written past it.
   std::string many;
   for (int i = 0; i < 600; ++i)
      many += "1 ";
   // Uncut, 600 ones and their 599 separators would take 1199 characters.
   EXPECT_EQ(roundTrip(TypeBoolVector, bools, {many.c_str()}).size(), 1023u);
}

TEST(ConsoleTypes, EnumsAndFlags)
{
   static const EnumTable::Enums entries[] = {{1, "A"}, {2, "B"}};
   EnumTable table(2, entries);
   S32 value = 0;
   // Labels match in any letter case and read back in the table's spelling.
   EXPECT_EQ(roundTrip(TypeEnum, value, {"b"}, &table), "B");
   EXPECT_EQ(value, 2);
   // An unknown label stores 0, and a value with no entry in the table, such as 0 or 5, reads as
   // empty text.
   EXPECT_EQ(roundTrip(TypeEnum, value, {"c"}, &table), "");
   EXPECT_EQ(value, 0);
   value = 5;
   EXPECT_STREQ(Con::getData(TypeEnum, &value, 0, &table), "");

   // The flag argument is a mask: setting 0x3 on 0x10 gives 0x13 and clearing 0x1 gives 0x12, so
   // bits outside the mask survive.
   S32 bits = 0x10;
   EXPECT_EQ(roundTrip(TypeFlag, bits, {"1"}, nullptr, 0x3), "true");
   EXPECT_EQ(bits, 0x13);
   EXPECT_EQ(roundTrip(TypeFlag, bits, {"false"}, nullptr, 0x1), "false");
   EXPECT_EQ(bits, 0x12);
   ConsoleCapture capture;
   EXPECT_EQ(roundTrip(TypeFlag, bits, {"0", "0"}, nullptr, 0x1), "true");
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"flag must be true or false"}));
}

TEST(ConsoleTypes, Colours)
{
   F32 colorF[4] = {9, 9, 9, 9};
   // Parts left out of a single string become 0, except alpha, which becomes opaque: 1 here, 255
   // for HSV and integer colours.
   EXPECT_EQ(roundTrip(TypeColorF, colorF, {"1 0.5"}), "1 0.5 0 1");
   EXPECT_EQ(roundTrip(TypeColorF, colorF, {"1 0.5 0.25 0.5"}), "1 0.5 0.25 0.5");
   EXPECT_EQ(roundTrip(TypeColorF, colorF, {"0.1", "0.2", "0.3"}), "0.1 0.2 0.3 1");
   EXPECT_EQ(roundTrip(TypeColorF, colorF, {"junk"}), "0 0 0 1");
   F32 hsv[4] = {};
   EXPECT_EQ(roundTrip(TypeColorHSV, hsv, {"10 20 30"}), "10 20 30 255");
   U8 colorI[4] = {};
   EXPECT_EQ(roundTrip(TypeColorI, colorI, {"255", "128", "0"}), "255 128 0 255");
   EXPECT_EQ(roundTrip(TypeColorI, colorI, {"1 2 3 4"}), "1 2 3 4");
   // Parts wrap to eight bits: 256 becomes 0 and -1 becomes 255.
   EXPECT_EQ(roundTrip(TypeColorI, colorI, {"256 -1"}), "0 255 0 255");

   ConsoleCapture capture;
   // Two separate values are refused, and both colours still read as the last accepted write left
   // them: 0 0 0 1 from junk, 10 20 30 255 for HSV.
   EXPECT_EQ(roundTrip(TypeColorF, colorF, {"1", "2"}), "0 0 0 1");
   EXPECT_EQ(roundTrip(TypeColorHSV, hsv, {"1", "2"}), "10 20 30 255");
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"Color must be set as { r, g, b [,a] }",
                                                        "Color must be set as { h, s, v [,a] }"}));
}

// Three folders deep, so that ~/, ./ and ../ lead to different places: game, game/scripts/ui and
// game/scripts.
const char* runningMenuScript() { return "game/scripts/ui/menu.cs"; }

TEST(ConsoleTypes, Filenames)
{
   StringTableEntry file = nullptr;
   EXPECT_EQ(roundTrip(TypeFilename, file, {"~/data/x.png"}), "~/data/x.png");
   Con::setRunningFileNameSource(&runningMenuScript);
   EXPECT_EQ(roundTrip(TypeFilename, file, {"~/data/x.png"}), "game/data/x.png");
   EXPECT_EQ(roundTrip(TypeFilename, file, {"./y.cs"}), "game/scripts/ui/y.cs");

   char buffer[64];
   ConsoleBaseType* type = ConsoleBaseType::getType(TypeFilename);
   EXPECT_STREQ(type->prepData("../z.cs", buffer, sizeof(buffer)), "game/scripts/z.cs");
   Con::setRunningFileNameSource(nullptr);
}

const char* runningBareScript() { return "menu.cs"; }
const char* runningNothing() { return nullptr; }

TEST(ConsoleTypes, ScriptPathExpansion)
{
   // A leading ~ becomes the first folder of the running script's path, or a dot when it has none.
   // A leading colon becomes a dot even with no script running. From a bare file name ../ has no
   // folder to leave and is refused, while with no script running it passes unchanged.
   struct Case
   {
      const char* (*running)();
      const char* path;
      const char* expanded;  // nullptr: refused
   } cases[] = {
       {runningMenuScript, "~/data/x.png", "game/data/x.png"},
       {runningMenuScript, "./y.cs", "game/scripts/ui/y.cs"},
       {runningMenuScript, "../z.cs", "game/scripts/z.cs"},
       {runningMenuScript, "plain/p.cs", "plain/p.cs"},
       {runningMenuScript, ":q.cs", ".q.cs"},
       {runningBareScript, "~/a", "./a"},
       {runningBareScript, "../b", nullptr},
       {runningBareScript, "./c", "./c"},
       {runningNothing, "../d", "../d"},
       {runningNothing, ":e", ".e"},
   };
   for (const Case& c : cases)
   {
      Con::setRunningFileNameSource(c.running);
      char buffer[64] = "untouched";
      bool ok = Con::expandScriptFilename(buffer, sizeof(buffer), c.path);
      EXPECT_EQ(ok, c.expanded != nullptr) << c.path;
      EXPECT_STREQ(buffer, c.expanded ? c.expanded : "untouched") << c.path;
   }

   Con::setRunningFileNameSource(&runningBareScript);
   // A refused path is reported and the field keeps its earlier name.
   StringTableEntry file = StringTable->insert("kept");
   ConsoleCapture capture;
   EXPECT_EQ(roundTrip(TypeFilename, file, {"../b"}), "kept");
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{"(TypeFilename) illegal filename detected: ../b"}));

   char small[8];
   Con::setRunningFileNameSource(&runningMenuScript);
   // Seven characters and the terminator fit; the cut path still answers true, so the result does
   // not tell a caller about truncation.
   EXPECT_TRUE(Con::expandScriptFilename(small, sizeof(small), "./long-name.cs"));
   EXPECT_STREQ(small, "game/sc");
   Con::setRunningFileNameSource(nullptr);
}

TEST(ConsoleTypes, MissingTypeIsReported)
{
   ConsoleCapture capture;
   S32 value = 3;
   const char* argv[] = {"1"};
   Con::setData(-1, &value, 0, 1, argv);
   EXPECT_STREQ(Con::getData(99, &value, 0), "");
   EXPECT_EQ(value, 3);
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"There is no console type with id -1.",
                                                        "There is no console type with id 99."}));
}

TEST(ConsoleTypes, ArrayElements)
{
   S32 values[3] = {0, 0, 0};
   const char* argv[] = {"7"};
   // The index counts elements, not bytes: 2 is the third S32.
   Con::setData(TypeS32, values, 2, 1, argv);
   EXPECT_EQ(values[2], 7);
   EXPECT_STREQ(Con::getData(TypeS32, values, 2), "7");
}

} // namespace

namespace {

// Claims a slot that is already taken, under the slot's proper name; its getData text would show
// if it had won.
class SecondS32 : public ConsoleBaseType
{
public:
   SecondS32() : ConsoleBaseType(sizeof(S32), TypeS32, "TypeS32") {}
   void setData(void*, S32, const char**, const EnumTable*, U32) override {}
   const char* getData(void*, const EnumTable*, U32) override { return "second"; }
   const char* getTypeClassName() override { return "int"; }
};

// Pairs a real id with a name that is not the slot's, so initialize reports the name rather than a
// second definition.
class Misnamed : public ConsoleBaseType
{
public:
   Misnamed() : ConsoleBaseType(sizeof(S32), TypeS32, "TypeNotS32") {}
   void setData(void*, S32, const char**, const EnumTable*, U32) override {}
   const char* getData(void*, const EnumTable*, U32) override { return "misnamed"; }
   const char* getTypeClassName() override { return "int"; }
};

TEST(ConsoleTypes, SlotClaimsAreChecked)
{
   // Static, since constructing a type object makes it known to initialize and nothing here takes
   // it back, so both must outlive the test.
   static SecondS32 second;
   static Misnamed misnamed;
   ConsoleCapture capture;
   ConsoleBaseType::initialize();
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{
                 "ConsoleBaseType::initialize - TypeNotS32 is not a known console type.",
                 "ConsoleBaseType::initialize - console type TypeS32 is defined twice."}));
   S32 value = 3;
   EXPECT_STREQ(Con::getData(TypeS32, &value, 0), "3");  // the first claim keeps the slot
}

} // namespace
