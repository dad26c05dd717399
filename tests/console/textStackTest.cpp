#include "console/console.h"
#include "console/textStack.h"
#include "core/stringTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Each test works on a stack of its own, so the program's stack is untouched.
struct TextStackTest : ::testing::Test
{
   TextStack stack;

   void pushArgument(const char* text)
   {
      stack.setText(text);
      stack.advanceWithChar(0);
   }
};

TEST_F(TextStackTest, ConcatenateAndCompare)
{
   stack.setText("a");
   stack.advanceWithChar('_');
   stack.setText("1");
   stack.rewind();
   EXPECT_STREQ(stack.getText(), "a_1");

   stack.advance();
   stack.setText("xyz");
   stack.rewind();
   EXPECT_STREQ(stack.getText(), "a_1xyz");

   stack.advance();
   stack.setText("tail");
   stack.terminateAndRewind();
   EXPECT_STREQ(stack.getText(), "a_1xyz");

   stack.setText("ABC");
   stack.advanceWithChar(0);
   stack.setText("abc");
   EXPECT_TRUE(stack.compareTop());
   EXPECT_STREQ(stack.getText(), "");
   stack.setText("ABC");
   stack.advanceWithChar(0);
   stack.setText("abd");
   EXPECT_FALSE(stack.compareTop());
   EXPECT_EQ(stack.getSegmentCount(), 0u);
}

// A rewound text's length is worked out from the parts: it must always be
// the text's real length, whatever the separator.
TEST_F(TextStackTest, RewoundTextsKnowTheirLength)
{
   struct Case
   {
      const char* first;
      int separator;  // -1: none (advance)
      const char* second;
      bool terminate;
      const char* joined;
   };
   const Case cases[] = {
      {"ab", -1, "cd", false, "abcd"},   {"ab", -1, "cd", true, "ab"},
      {"ab", ' ', "cd", false, "ab cd"}, {"ab", ' ', "cd", true, "ab "},
      {"ab", 0, "cd", false, "ab"},      {"ab", 0, "cd", true, "ab"},
      {"", -1, "cd", false, "cd"},       {"", -1, "", false, ""},
      {"", 0, "cd", false, ""},          {"", '_', "", true, "_"},
   };
   for (const Case& c : cases)
   {
      stack.setText("x");
      stack.advance();  // an outer segment, so the cases do not start at 0
      stack.setText(c.first);
      if (c.separator < 0)
         stack.advance();
      else
         stack.advanceWithChar(char(c.separator));
      stack.setText(c.second);
      if (c.terminate)
         stack.terminateAndRewind();
      else
         stack.rewind();
      EXPECT_STREQ(stack.getText(), c.joined) << c.first << "|" << c.second;
      EXPECT_EQ(stack.mLen, std::strlen(stack.getText())) << c.first << "|" << c.second;
      stack.rewind();
      EXPECT_STREQ(stack.getText(), (std::string("x") + c.joined).c_str());
      EXPECT_EQ(stack.mLen, std::strlen(stack.getText()));
   }

   // A call frame's result room rewound by damaged code reads as whatever text starts it.
   stack.setText("lead");
   stack.openCallFrame();
   stack.setText("arg");
   stack.rewind();
   EXPECT_STREQ(stack.getText(), "lead");
   EXPECT_EQ(stack.mLen, 4u);
}

TEST_F(TextStackTest, CallTakesNameAndTwentyOneArguments)
{
   stack.setText("before");
   stack.openCallFrame();
   for (int i = 0; i < 25; ++i)
      pushArgument(std::to_string(i).c_str());
   U32 argc;
   const char** argv;
   stack.takeArguments(StringTable->insert("fn"), argc, argv);
   ASSERT_EQ(argc, 22u);
   EXPECT_STREQ(argv[0], "fn");
   EXPECT_STREQ(argv[1], "0");
   EXPECT_STREQ(argv[21], "20");
   EXPECT_EQ(stack.getFrameCount(), 0u);
   EXPECT_EQ(stack.getSegmentCount(), 0u);
   EXPECT_STREQ(stack.getText(), "before");  // the text current when the frame opened
}

TEST_F(TextStackTest, ResultRoomAndReturnBuffer)
{
   stack.openCallFrame();
   pushArgument("arg");
   U32 argc;
   const char** argv;
   stack.takeArguments(StringTable->insert("fn"), argc, argv);

   char* small = stack.getReturnBuffer(512);
   EXPECT_EQ(small, stack.getCurrentTextBuffer());
   memset(small, 'r', 511);
   small[511] = 0;
   EXPECT_STREQ(argv[1], "arg");  // the result room lies below the arguments

   char* large = stack.getReturnBuffer(513);
   EXPECT_NE(large, stack.getCurrentTextBuffer());
   EXPECT_EQ(large, stack.mReturnBuffer);
   char* larger = stack.getReturnBuffer(100000);
   memset(larger, 'x', 99999);
   larger[99999] = 0;
   EXPECT_STREQ(argv[1], "arg");
}

TEST_F(TextStackTest, GrowthNeverMovesTextsHandedOut)
{
   stack.openCallFrame();
   pushArgument("first");
   pushArgument("second");
   U32 argc;
   const char** argv;
   stack.takeArguments(StringTable->insert("fn"), argc, argv);
   const char* first = argv[1];
   char* scratch = stack.getArgBuffer(16);
   strcpy(scratch, "scratch");
   char* bigResult = stack.getReturnBuffer(5000);
   strcpy(bigResult, "big");
   char* number = Con::getIntArg(-7);

   std::string huge(200000, 'h');
   stack.setText(huge.c_str());  // forces the stack to grow
   stack.getReturnBuffer(1000000);
   EXPECT_GT(stack.mBufferSize, 200000u);
   EXPECT_STREQ(first, "first");
   EXPECT_STREQ(scratch, "scratch");
   EXPECT_STREQ(bigResult, "big");
   EXPECT_STREQ(number, "-7");
   EXPECT_EQ(std::string(stack.getText()), huge);

   // A text taken from inside the stack survives its own growth.
   stack.setText(stack.getText());
   EXPECT_EQ(std::string(stack.getText()), huge);
}

TEST_F(TextStackTest, NumbersAndScratch)
{
   stack.setIntValue(-42);
   EXPECT_STREQ(stack.getText(), "-42");
   stack.setFloatValue(0.5);
   EXPECT_STREQ(stack.getText(), "0.5");
   stack.setText(nullptr);
   EXPECT_STREQ(stack.getText(), "");

   char* a = stack.getArgBuffer(8);
   char* b = stack.getArgBuffer(8);
   EXPECT_EQ(b, a + 8);
   stack.clearFunctionOffset();
   EXPECT_EQ(stack.getArgBuffer(8), a);
}

// The shortcuts for whole numbers must print exactly what "%d" and "%g" print.
TEST_F(TextStackTest, NumbersFormatLikeTheCLibrary)
{
   const S32 ints[] = {0, 7, -7, 9, 10, 99, 100, 101, 999, 1000, 65535, 99999, 100000, 999999,
                       1000000, 123456789, 999999999, 1000000000, INT_MAX, -INT_MAX, INT_MIN};
   for (S32 value : ints)
   {
      char expected[32];
      std::snprintf(expected, sizeof(expected), "%d", value);
      stack.setIntValue(value);
      EXPECT_STREQ(stack.getText(), expected) << value;
      EXPECT_EQ(std::strlen(expected), std::strlen(stack.getText()));
      EXPECT_STREQ(Con::getIntArg(value), expected);
   }
   const F64 floats[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 123456.0, 999999.0, -999999.0, 1000000.0,
                         -1000000.0, 1e15, 999999.5, 1.0 / 3.0, 3e9, -2147483648.0};
   for (F64 value : floats)
   {
      char expected[32];
      std::snprintf(expected, sizeof(expected), "%g", value);
      stack.setFloatValue(value);
      EXPECT_STREQ(stack.getText(), expected) << value;
      EXPECT_STREQ(Con::getFloatArg(value), expected);
   }
}

// A number argument's text is written wherever anything reads it: by the
// plain takeArguments, on request, and when a rewind or a comparison pops
// its segment (compiled code never does, damaged code may); a restore
// forgets it.
TEST_F(TextStackTest, NumberArgumentsGetTheirTextsWhenRead)
{
   U32 argc, mask;
   const char** argv;

   stack.openCallFrame();
   pushArgument("text");
   stack.advanceWithNumber(-123);
   stack.advanceWithNumber(45);
   stack.takeArguments(StringTable->insert("fn"), argc, argv, mask);
   ASSERT_EQ(argc, 4u);
   EXPECT_EQ(mask, (1u << 2) | (1u << 3));
   EXPECT_EQ(stack.mArgNumbers[2], -123);
   EXPECT_EQ(stack.mArgNumbers[3], 45);
   EXPECT_STREQ(argv[1], "text");
   stack.writeNumberArguments(argv, mask);
   EXPECT_STREQ(argv[2], "-123");
   EXPECT_STREQ(argv[3], "45");

   // Inner frames take only their own numbers; the plain call writes them.
   stack.openCallFrame();
   stack.advanceWithNumber(1);
   stack.openCallFrame();
   stack.advanceWithNumber(INT_MIN);
   stack.takeArguments(StringTable->insert("inner"), argc, argv);
   EXPECT_STREQ(argv[1], "-2147483648");
   stack.takeArguments(StringTable->insert("outer"), argc, argv, mask);
   EXPECT_EQ(mask, 2u);
   EXPECT_EQ(stack.mArgNumbers[1], 1);
   EXPECT_EQ(stack.getSegmentCount(), 0u);

   // Joined and compared as texts.
   stack.setText("a");
   stack.advanceWithChar(0);
   stack.advanceWithNumber(678);
   stack.setText("b");
   stack.rewind();
   EXPECT_STREQ(stack.getText(), "678");
   stack.rewind();
   EXPECT_STREQ(stack.getText(), "a");
   stack.advanceWithNumber(9);
   stack.setText("9");
   EXPECT_TRUE(stack.compareTop());
   EXPECT_EQ(stack.getSegmentCount(), 0u);

   // Forgotten past a restore: a text argument in the same place is a text.
   const TextStack::Mark mark = stack.mark();
   stack.openCallFrame();
   stack.advanceWithNumber(5);
   stack.restore(mark);
   stack.openCallFrame();
   pushArgument("five");
   stack.takeArguments(StringTable->insert("fn"), argc, argv, mask);
   EXPECT_EQ(mask, 0u);
   EXPECT_STREQ(argv[1], "five");

   // Numbers past the argument limit are dropped with their texts; those
   // kept are written.
   stack.openCallFrame();
   for (U32 i = 0; i < TextStack::MaxArgs + 40; ++i)
      stack.advanceWithNumber(S32(i));
   stack.takeArguments(StringTable->insert("fn"), argc, argv);
   EXPECT_EQ(argc, U32(TextStack::MaxArgs));
   EXPECT_STREQ(argv[1], "0");
   EXPECT_STREQ(argv[21], "20");
   EXPECT_EQ(stack.getSegmentCount(), 0u);
}

// A call's last number taken with the frame in one step leaves the same
// stack and hands over the same arguments as closing it and then taking
// them; where it would not be an argument of the innermost frame the step
// is refused and changes nothing.
TEST_F(TextStackTest, LastNumberTakenWithItsFrame)
{
   struct Shape
   {
      const char* name;
      void (*build)(TextStack&);
      bool taken;
   };
   static const Shape shapes[] = {
       {"alone", [](TextStack& s) { s.openCallFrame(); }, true},
       {"after a text",
        [](TextStack& s) {
           s.openCallFrame();
           s.setText("t");
           s.advanceWithChar(0);
        },
        true},
       {"after numbers and texts",
        [](TextStack& s) {
           s.openCallFrame();
           s.advanceWithNumber(-7);
           s.setText("m");
           s.advanceWithChar(0);
           s.advanceWithNumber(8);
        },
        true},
       {"inside an outer call's arguments",
        [](TextStack& s) {
           s.openCallFrame();
           s.advanceWithNumber(1);
           s.setText("outer");
           s.advanceWithChar(0);
           s.openCallFrame();
           s.advanceWithNumber(2);
        },
        true},
       {"twenty-first argument",
        [](TextStack& s) {
           s.openCallFrame();
           for (U32 i = 0; i < TextStack::MaxArgs - 2; ++i)
              s.advanceWithNumber(S32(i));
        },
        true},
       {"no frame", [](TextStack& s) { s.setText("x"); }, false},
       {"past the argument limit",
        [](TextStack& s) {
           s.openCallFrame();
           for (U32 i = 0; i < TextStack::MaxArgs - 1; ++i)
              s.advanceWithNumber(S32(i));
        },
        false},
       {"under many open frames",
        [](TextStack& s) {
           for (U32 i = 0; i < 80; ++i)
           {
              s.openCallFrame();
              s.advanceWithNumber(S32(i));
           }
           s.openCallFrame();
        },
        true},
   };
   const StringTableEntry name = StringTable->insert("fn");
   for (const Shape& shape : shapes)
   {
      SCOPED_TRACE(shape.name);
      TextStack twoSteps;
      TextStack oneStep;
      shape.build(twoSteps);
      shape.build(oneStep);
      const TextStack::Mark before = oneStep.mark();
      U32 argc1 = 0, mask1 = 0, argc2 = 0, mask2 = 0;
      const char** argv1 = nullptr;
      const char** argv2 = nullptr;
      const bool taken = oneStep.takeArgumentsWithNumber(name, 4321, argc2, argv2, mask2);
      ASSERT_EQ(taken, shape.taken);
      if (!taken)
      {
         const TextStack::Mark after = oneStep.mark();
         EXPECT_EQ(after.frames, before.frames);
         EXPECT_EQ(after.segments, before.segments);
         EXPECT_EQ(after.start, before.start);
         continue;
      }
      twoSteps.advanceWithNumber(4321);
      twoSteps.takeArguments(name, argc1, argv1, mask1);
      ASSERT_EQ(argc2, argc1);
      EXPECT_EQ(mask2, mask1);
      EXPECT_EQ(argv2[0], name);
      for (U32 i = 1; i < argc1; ++i)
      {
         if (mask1 & (1u << i))
            EXPECT_EQ(oneStep.mArgNumbers[i], twoSteps.mArgNumbers[i]) << "argument " << i;
         else
            EXPECT_STREQ(argv2[i], argv1[i]) << "argument " << i;
         // Written on request, the texts agree too.
         EXPECT_EQ(argv2[i] - oneStep.mBuffer, argv1[i] - twoSteps.mBuffer) << "argument " << i;
      }
      EXPECT_EQ(mask2 >> (argc2 - 1), 1u);
      EXPECT_EQ(oneStep.mArgNumbers[argc2 - 1], 4321);
      oneStep.writeNumberArguments(argv2, mask2);
      twoSteps.writeNumberArguments(argv1, mask1);
      for (U32 i = 1; i < argc1; ++i)
         EXPECT_STREQ(argv2[i], argv1[i]) << "argument " << i;
      const TextStack::Mark after1 = twoSteps.mark();
      const TextStack::Mark after2 = oneStep.mark();
      EXPECT_EQ(after2.frames, after1.frames);
      EXPECT_EQ(after2.segments, after1.segments);
      EXPECT_EQ(after2.start, after1.start);
      EXPECT_EQ(oneStep.mLen, twoSteps.mLen);
      // The outer frames' numbers are still theirs.
      while (oneStep.getFrameCount())
      {
         U32 outerArgc1, outerMask1, outerArgc2, outerMask2;
         const char** outerArgv1;
         const char** outerArgv2;
         oneStep.takeArguments(name, outerArgc2, outerArgv2, outerMask2);
         twoSteps.takeArguments(name, outerArgc1, outerArgv1, outerMask1);
         ASSERT_EQ(outerArgc2, outerArgc1);
         EXPECT_EQ(outerMask2, outerMask1);
         for (U32 i = 1; i < outerArgc1; ++i)
         {
            if (outerMask1 & (1u << i))
            {
               EXPECT_EQ(oneStep.mArgNumbers[i], twoSteps.mArgNumbers[i]);
            }
         }
      }
   }
}

} // namespace
