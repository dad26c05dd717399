/*
 * Exercises console variables at two levels: Dictionary objects used directly, and the Con
 * functions together with gEvalState, whose state outlasts a single test. An entry keeps a text
 * beside its integer and float readings, and several tests check that these agree whichever setter
 * ran last. Tests that push frames pop them all again, since a frame left behind would change what
 * local variables mean to the next test.
 */
#include "console/console.h"
#include "console/consoleDictionary.h"
#include "console/evalState.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "consoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Gives the string table's pointer for the text, which is the form Dictionary takes names in.
StringTableEntry name(const std::string& text) { return StringTable->insert(text.c_str()); }

TEST(Variables, TableGrowsAtTheThirtyFirstVariable)
{
   Dictionary dict;
   // Thirty variables still fit in 15 buckets, two for each bucket; the thirty-first makes the
   // table grow to 59.
   for (int i = 1; i <= 30; ++i)
      dict.setVariable(name("$grow" + std::to_string(i)), std::to_string(i).c_str());
   EXPECT_EQ(dict.getBucketCount(), 15);
   dict.setVariable(name("$grow31"), "31");
   EXPECT_EQ(dict.getBucketCount(), 59);
   // Entries have to be found under the new bucket count too, so every name is read back after the
   // growth.
   for (int i = 1; i <= 31; ++i)
      EXPECT_STREQ(dict.getVariable(name("$grow" + std::to_string(i))), std::to_string(i).c_str());

   // Besides dropping the entries, reset takes the table back to its starting 15 buckets.
   dict.reset();
   EXPECT_EQ(dict.getBucketCount(), 15);
   EXPECT_EQ(dict.getCount(), 0);
   EXPECT_EQ(dict.lookup(name("$grow1")), nullptr);
}

TEST(Variables, TextNumberAndDefaults)
{
   // A global may be named without its $, and the lookup ignores case: "num", "$num" and "$NUM"
   // are one variable. Its integer reading cuts 3.5 to 3.
   Con::setVariable("num", "3.5");
   EXPECT_STREQ(Con::getVariable("$num"), "3.5");
   EXPECT_EQ(Con::getIntVariable("num"), 3);
   EXPECT_FLOAT_EQ(Con::getFloatVariable("$NUM"), 3.5f);
   EXPECT_TRUE(Con::getBoolVariable("num"));

   // A variable holding an empty text yields the caller's default, 7, just as one that was never
   // set does.
   Con::setVariable("empty", "");
   EXPECT_EQ(Con::getIntVariable("empty", 7), 7);
   EXPECT_EQ(Con::getIntVariable("neverSet", -2), -2);
   EXPECT_FLOAT_EQ(Con::getFloatVariable("neverSet", 1.5f), 1.5f);
   EXPECT_TRUE(Con::getBoolVariable("neverSet", true));

   Con::setIntVariable("i", -12);
   Con::setFloatVariable("f", 0.25f);
   Con::setBoolVariable("b", true);
   EXPECT_STREQ(Con::getVariable("i"), "-12");
   EXPECT_STREQ(Con::getVariable("f"), "0.25");
   EXPECT_STREQ(Con::getVariable("b"), "1");
}

TEST(Variables, LongNumberTextHasNoNumericValue)
{
   // A text this long is kept whole, but it is not converted: both numeric readings are 0.
   std::string digits(300, '7');
   Dictionary::Entry* e = gEvalState.globalVars.add(name("$longNumber"));
   e->setStringValue(digits.c_str());
   EXPECT_EQ(std::string(e->getStringValue()), digits);
   EXPECT_EQ(e->ival, 0);
   EXPECT_EQ(e->fval, 0.0f);
   e->setStringValue("42");
   EXPECT_EQ(e->ival, 42);
   // The 300 digits and their terminator need 301 bytes, held in a block of 304.
   EXPECT_EQ(e->bufferLen, 304u);  // a shorter text reuses the block

   // The new value may lie inside the entry's own buffer, so the setter must not free or overwrite
   // the source before it has copied it. Offset 9 of "self and tail" is where "tail" starts.
   e->setStringValue("self and tail");
   e->setStringValue(e->getStringValue());
   e->setStringValue(e->getStringValue() + 9);
   EXPECT_STREQ(e->getStringValue(), "tail");
}

// Whatever state an entry was in, a stored text reads as strToInt and
// strToFloat read it, and the entry knows its length and whether it is a
// plain run of digits.
TEST(Variables, StoredTextsKeepTheirReadings)
{
   // The flag is expected for one to nine digits and nothing else: "007" and "999999999" have it,
   // a sign or a space rules it out, and so does a tenth digit, with which a number can pass the
   // S32 limit of 2147483647.
   struct Case
   {
      const char* text;
      bool digitsOnly;
   };
   const Case cases[] = {
      {"0", true},          {"7", true},         {"007", true},       {"123456789", true},
      {"1234567890", false}, {"-5", false},       {"+5", false},       {"-", false},
      {"", false},          {"12abc", false},    {" 42", false},      {"3.5", false},
      {"1e3", false},       {"-2147483648", false}, {"999999999", true}, {"0x10", false},
   };
   Dictionary::Entry* e = gEvalState.globalVars.add(name("$readings"));
   const std::string longText(100, '9');
   for (const Case& c : cases)
   {
      // From a text, a number, a float and a long (heap) text.
      for (int before = 0; before < 4; ++before)
      {
         // Round 0 sets nothing here, so it starts from the text the previous round stored, or
         // from a new entry in the very first case.
         if (before == 1)
            e->setIntValue(5);
         else if (before == 2)
            e->setFloatValue(0.5f);
         else if (before == 3)
            e->setStringValue(longText.c_str());
         e->setStringValue(c.text);
         EXPECT_STREQ(e->getStringValue(), c.text) << before;
         EXPECT_EQ(e->textLength, std::strlen(c.text)) << c.text;
         EXPECT_EQ(e->ival, strToInt(c.text)) << c.text;
         EXPECT_EQ(e->fval, strToFloat(c.text)) << c.text;
         EXPECT_EQ(e->digitsOnly, c.digitsOnly) << c.text;
      }
   }
   // The entry sits in the shared global table, so it is taken out again for later tests.
   gEvalState.globalVars.removeVariable(name("$readings"));
}

// A whole number stored without its text is, once the text is read, the
// entry setStringValue leaves for that text; and an entry holds a whole
// number only when its text is exactly "%d" of it.
TEST(Variables, WholeNumbersWithoutText)
{
   // One entry gets the number itself and the other its text; after the first one's text is read,
   // the two must match field by field.
   Dictionary::Entry* e = gEvalState.globalVars.add(name("$whole"));
   Dictionary::Entry* t = gEvalState.globalVars.add(name("$wholeText"));
   const std::string longText(100, '9');
   for (S32 value : {0, 7, -7, 123456789, -999999999, 999999999})
   {
      const std::string text = std::to_string(value);
      for (int before = 0; before < 3; ++before)
      {
         if (before == 1)
            e->setStringValue(longText.c_str());
         else if (before == 2)
            e->setFloatValue(0.5f);
         e->setWholeValue(value);
         // These checks come before getStringValue on purpose, while the entry still has only its
         // number; reading the text changes the state being tested.
         EXPECT_EQ(e->ival, value);
         EXPECT_TRUE(e->holdsWhole(value));
         EXPECT_FALSE(e->holdsWhole(value + 1));
         EXPECT_STREQ(e->getStringValue(), text.c_str());
         t->setStringValue(text.c_str());
         EXPECT_EQ(e->type, t->type);
         EXPECT_EQ(e->textLength, t->textLength);
         EXPECT_EQ(e->ival, t->ival);
         EXPECT_EQ(e->fval, t->fval);
         EXPECT_EQ(e->digitsOnly, t->digitsOnly);
         // Asked a second time because the text now exists, and the answer must be the same in
         // both states.
         EXPECT_TRUE(e->holdsWhole(value));
      }
   }
   // All of these resemble 5, but "%d" prints it as "5" alone, so none may count as the whole
   // number.
   for (const char* other : {"05", "+5", "5 ", " 5", "5.0", "5x", "0x5"})
   {
      e->setStringValue(other);
      EXPECT_FALSE(e->holdsWhole(5)) << other;
   }
   // Zero prints as "0", so "-0" is not its exact text even though the value is equal.
   e->setStringValue("-0");
   EXPECT_FALSE(e->holdsWhole(0));
   gEvalState.globalVars.removeVariable(name("$whole"));
   gEvalState.globalVars.removeVariable(name("$wholeText"));
}

TEST(Variables, NumericStores)
{
   Dictionary::Entry* e = gEvalState.globalVars.add(name("$numeric"));
   // The same 32 bits read as signed in the text, "-1", but as unsigned in the float.
   e->setIntValue(U32(-1));
   EXPECT_STREQ(e->getStringValue(), "-1");
   EXPECT_EQ(e->getFloatValue(), 4294967295.0f);
   e->setFloatValue(2.75f);
   EXPECT_STREQ(e->getStringValue(), "2.75");
   EXPECT_EQ(e->getIntValue(), 2);
   // Conversion to an integer is held to the unsigned range: -3 becomes 0 and 1e20 becomes
   // 4294967295, while 2.75 above just loses its fraction.
   e->setFloatValue(-3.0f);
   EXPECT_EQ(e->getIntValue(), 0);
   e->setFloatValue(1e20f);
   EXPECT_EQ(U32(e->getIntValue()), 4294967295u);
}

TEST(Variables, UndefinedWarningOnlyWhenAsked)
{
   ConsoleCapture capture;
   EXPECT_STREQ(Con::getVariable("undefinedOne"), "");
   EXPECT_TRUE(capture.lines().empty());
   Con::setBoolVariable("Con::warnUndefinedVariables", true);
   EXPECT_STREQ(Con::getVariable("undefinedOne"), "");
   // Switched off before the assertions, since ASSERT_EQ may leave the test early and the setting
   // is global.
   Con::setBoolVariable("Con::warnUndefinedVariables", false);
   ASSERT_EQ(capture.lines().size(), 1u);
   EXPECT_EQ(capture.lines()[0].text, " *** Accessed undefined variable '$undefinedOne'");
   EXPECT_EQ(capture.lines()[0].level, U32(Con::Warning));
}

TEST(Variables, BoundVariables)
{
   // The console holds on to this address until removeVariable, so the variable must not live on
   // the stack.
   static S32 bound = 5;
   ASSERT_TRUE(Con::addVariable("boundInt", TypeS32, &bound));
   EXPECT_STREQ(Con::getVariable("$boundInt"), "5");
   Con::setVariable("boundInt", "17");
   EXPECT_EQ(bound, 17);
   // A change made directly in C++ shows at the next read, because a bound variable is read
   // through its pointer.
   bound = -4;
   EXPECT_EQ(Con::getIntVariable("boundInt"), -4);

   ConsoleCapture capture;
   const char* two[] = {"1", "2"};
   // Two values cannot go into one S32: the store is refused with a message and the variable keeps
   // -4.
   Con::setData(TypeS32, &bound, 0, 2, two);
   EXPECT_EQ(bound, -4);
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{"(TypeS32) Cannot set multiple args to a single S32."}));

   EXPECT_TRUE(Con::removeVariable("boundInt"));
   EXPECT_STREQ(Con::getVariable("boundInt"), "");
   EXPECT_FALSE(Con::removeVariable("boundInt"));
   EXPECT_FALSE(Con::removeVariable("noSuchVariableEverMade"));
   // Trying to remove an unknown name must not add that name to the string table.
   EXPECT_EQ(StringTable->lookup("$noSuchVariableEverMade"), nullptr);
}

TEST(Variables, ConsoleVariablesAreBound)
{
   // The expected values hold only as long as no earlier test in the same run has changed these
   // globals.
   EXPECT_STREQ(Con::getVariable("$Con::Prompt"), "% ");
   EXPECT_STREQ(Con::getVariable("Con::printLevel"), "10");
   EXPECT_STREQ(Con::getVariable("Con::shipping"), "1");
   EXPECT_STREQ(Con::getVariable("Con::logTimestamps"), "0");
   // The file of the unit that ran last stays published after it ends, so
   // what this reads before the evaluation depends on the tests before it.
   Con::evaluate("$boundFileRan = 1;", false, "boundFile.cs");
   EXPECT_STREQ(Con::getVariable("Con::File"), "boundFile.cs");
}

TEST(Variables, LocalFrames)
{
   EXPECT_STREQ(Con::getLocalVariable("x"), "");
   Con::setLocalVariable("x", "lost");  // no frame: nothing happens

   gEvalState.pushFrame(name("outer"), nullptr);
   Con::setLocalVariable("x", "1");
   EXPECT_STREQ(Con::getLocalVariable("%x"), "1");
   gEvalState.pushFrameRef(0);  // shares the outer frame's variables
   Con::setLocalVariable("y", "2");
   EXPECT_STREQ(Con::getLocalVariable("x"), "1");
   gEvalState.popFrame();
   // Popping the sharing frame must leave the table to its owner, so y, set through the popped
   // frame, is still there.
   EXPECT_STREQ(Con::getLocalVariable("y"), "2");
   // A frame with its own table hides the outer one: x is unset here although the outer frame has
   // it.
   gEvalState.pushFrame(name("inner"), nullptr);
   EXPECT_STREQ(Con::getLocalVariable("x"), "");
   gEvalState.popFrame();
   gEvalState.popFrame();
   EXPECT_EQ(gEvalState.getFrameCount(), 0u);

   gEvalState.pushFrame(name("again"), nullptr);  // a reused frame starts empty
   EXPECT_STREQ(Con::getLocalVariable("x"), "");
   gEvalState.popFrame();
}

TEST(Variables, FramesSharingATableComeAndGoBetweenKeptFrames)
{
   // Three frames popped and kept, then a sharing frame pushed at the
   // first depth: the kept frames stay whole and empty.
   gEvalState.pushFrame(name("a"), nullptr);
   Con::setLocalVariable("x", "1");
   gEvalState.pushFrame(name("b"), nullptr);
   gEvalState.pushFrame(name("c"), nullptr);
   gEvalState.popFrame();
   gEvalState.popFrame();
   // This frame takes the depth where b was, but its argument 0 names the frame whose variables it
   // uses, so it sees a's x.
   gEvalState.pushFrameRef(0);
   EXPECT_STREQ(Con::getLocalVariable("x"), "1");
   gEvalState.pushFrame(name("d"), nullptr);
   EXPECT_STREQ(Con::getLocalVariable("x"), "");
   EXPECT_EQ(gEvalState.getFrameCount(), 3u);
   gEvalState.popFrame();
   gEvalState.popFrame();
   EXPECT_EQ(gEvalState.innermostFrame()->scopeName, name("a"));
   gEvalState.popFrame();
   // Four pushes go one deeper than this test went before, so the kept frames and the one beyond
   // them are all checked for leftovers.
   for (int i = 0; i < 4; ++i)
   {
      gEvalState.pushFrame(name("e"), nullptr);
      EXPECT_STREQ(Con::getLocalVariable("x"), "");
   }
   for (int i = 0; i < 4; ++i)
      gEvalState.popFrame();
   EXPECT_EQ(gEvalState.getFrameCount(), 0u);
}

TEST(Variables, SelectionCacheHoldsOnlyEntriesOfItsTable)
{
   // The cache holds plain entry pointers by name slot. Once an entry is gone such a pointer would
   // dangle, so removal by name, by pattern and by reset each have to clear the slot.
   Dictionary frame;
   Dictionary::SelectionCache& cache = frame.getTable()->selections;
   for (StringTableEntry n : cache.names)
      EXPECT_EQ(n, nullptr);
   const StringTableEntry x = name("%cached");
   const U32 slot = Dictionary::selectionSlot(x);
   // Fills the slot by hand, so the test does not depend on what else would put an entry there.
   auto enter = [&](Dictionary::Entry* entry) {
      cache.names[slot] = x;
      cache.entries[slot] = entry;
   };
   enter(frame.add(x));
   frame.removeVariable(x);
   EXPECT_EQ(cache.names[slot], nullptr);
   enter(frame.add(x));
   frame.deleteVariables("%cach*");
   EXPECT_EQ(cache.names[slot], nullptr);
   enter(frame.add(x));
   frame.reset();
   EXPECT_EQ(cache.names[slot], nullptr);
   // Another name in the slot stays when an entry it does not name goes.
   const StringTableEntry other = name("%other");
   enter(frame.add(x));
   frame.add(other);
   frame.removeVariable(other);
   EXPECT_EQ(cache.names[slot], x);
}

// A stand-in object model: one object "obj" with the field "name", and an
// object per name "a".."c" whose field of the same name holds "<name>!".
SimObject* fakeFind(const char* text)
{
   // The pointer handed out is really the address of one of these literals. fakeField casts it
   // back to text, and nothing may use it as a true SimObject.
   static const char* known[] = {"obj", "a", "b", "c"};
   for (const char* k : known)
      if (strcmp(k, text) == 0)
         return reinterpret_cast<SimObject*>(const_cast<char*>(k));
   return nullptr;
}

const char* fakeField(SimObject* object, StringTableEntry field, const char*)
{
   const char* objectName = reinterpret_cast<const char*>(object);
   if (strcmp(objectName, "obj") == 0)
      return field == StringTable->insert("name") ? "Bob" : nullptr;
   // Static so that the returned text outlives the call; the next call for a lettered object
   // overwrites it.
   static std::string value;
   value = std::string(field) + "!";
   return strcmp(objectName, field) == 0 ? value.c_str() : nullptr;
}

void globalAB(SimObject*, S32, const char**) {}

TEST(Variables, ObjectPaths)
{
   Con::SimServices services;
   services.findObject = &fakeFind;
   services.getDataField = &fakeField;
   Con::setSimServices(services);

   EXPECT_STREQ(Con::getVariable("obj.name"), "Bob");
   EXPECT_STREQ(Con::getVariable("obj.other"), "");
   EXPECT_STREQ(Con::getVariable("nosuch.x"), "");
   // The text "b!" can come only from field b of object b, so the last part of the path names both
   // the object and the field.
   EXPECT_STREQ(Con::getVariable("a.a.b"), "b!");
   EXPECT_STREQ(Con::getVariable("a.a.nosuch"), "");

   // Once a function has this dotted name, the name is read as a plain global and no longer as an
   // object path.
   Con::addNativeFunction(nullptr, "obj.fn", &globalAB, "", 1, 1);
   Con::setVariable("$obj.fn", "global");
   EXPECT_STREQ(Con::getVariable("obj.fn"), "global");

   // Empty services take the fakes out again, and object paths then read as empty.
   Con::setSimServices(Con::SimServices());
   EXPECT_STREQ(Con::getVariable("obj.name"), "");
}

TEST(Variables, DeleteByPattern)
{
   Dictionary dict;
   for (const char* n : {"$pref::a", "$PREF::B", "$prefx", "$other"})
      dict.setVariable(name(n), "1");
   // The pattern ignores case, so $PREF::B goes as well; $prefx stays because it lacks the "::".
   dict.deleteVariables("$pref::*");
   EXPECT_EQ(dict.lookup(name("$pref::a")), nullptr);
   EXPECT_EQ(dict.lookup(name("$pref::b")), nullptr);
   EXPECT_NE(dict.lookup(name("$prefx")), nullptr);
   EXPECT_NE(dict.lookup(name("$other")), nullptr);
   EXPECT_EQ(dict.getCount(), 2);
}

TEST(Variables, TabCompletion)
{
   Dictionary dict;
   for (const char* n : {"$prA", "$PRB", "$prc", "$other"})
      dict.setVariable(name(n), "1");

   std::vector<std::string> forward;
   // The number 3 is the length of the typed part, "$pr", which stays fixed while each result is
   // passed back as the current text. After "$prc" there is no further match and the null result
   // ends the loop.
   std::string text = "$pr";
   while (StringTableEntry next = dict.tabComplete(text.c_str(), 3, true))
   {
      forward.push_back(next);
      text = next;
   }
   EXPECT_EQ(forward, (std::vector<std::string>{"$prA", "$PRB", "$prc"}));

   // Going backward from the bare prefix starts at the last match, and before the first match
   // there is nothing: completion does not wrap around.
   StringTableEntry last = dict.tabComplete("$pr", 3, false);
   ASSERT_NE(last, nullptr);
   EXPECT_STREQ(last, "$prc");
   EXPECT_STREQ(dict.tabComplete("$prc", 3, false), "$PRB");
   EXPECT_EQ(dict.tabComplete("$prA", 3, false), nullptr);
}

} // namespace
