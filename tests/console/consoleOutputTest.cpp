/*
 * Checks how printed messages reach output listeners and the log buffer, and which bytes
 * colour-code stripping removes. ConsoleCapture records what listeners hear, while bufferTail and
 * bufferCount read the buffer between lockLogBuffer and unlockLogBuffer. The buffer outlives a
 * single test, so a test notes the count before printing or clears the buffer first.
 */
#include "console/console.h"
#include "console/consoleDictionary.h"
#include "console/evalState.h"
#include "consoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> bufferTail(U32 fromIndex)
{
   const Con::LogBufferEntry* entries;
   U32 count;
   Con::lockLogBuffer(entries, count);
   std::vector<std::string> out;
   // Texts are copied while the lock is held, so the result stays usable after unlocking; a
   // fromIndex at or past the count gives an empty list.
   for (U32 i = fromIndex; i < count; ++i)
      out.push_back(entries[i].text);
   Con::unlockLogBuffer();
   return out;
}

U32 bufferCount()
{
   const Con::LogBufferEntry* entries;
   U32 count;
   Con::lockLogBuffer(entries, count);
   Con::unlockLogBuffer();
   return count;
}

TEST(ConsoleOutput, ListenersGetWholeMessageBufferGetsLines)
{
   ConsoleCapture capture;
   U32 before = bufferCount();
   Con::printf("a\tb\nc\n");
   ASSERT_EQ(capture.lines().size(), 1u);
   EXPECT_EQ(capture.lines()[0].text, "a\tb\nc\n");
   EXPECT_EQ(capture.lines()[0].level, U32(Con::Normal));
   // The buffer splits at line breaks and shows a tab as ^; the final break leaves an empty third
   // entry.
   EXPECT_EQ(bufferTail(before), (std::vector<std::string>{"a^b", "c", ""}));

   const Con::LogBufferEntry* entries;
   U32 count;
   Con::lockLogBuffer(entries, count);
   EXPECT_EQ(entries[count - 1].level, U32(Con::Normal));
   Con::unlockLogBuffer();
}

TEST(ConsoleOutput, LevelsAndCategories)
{
   ConsoleCapture capture;
   U32 before = bufferCount();
   Con::warnf("w");
   Con::errorfCategory(Con::Script, "e%d", 2);
   ASSERT_EQ(capture.lines().size(), 2u);
   EXPECT_EQ(capture.lines()[0].level, U32(Con::Warning));
   EXPECT_EQ(capture.lines()[1].level, U32(Con::Error));
   EXPECT_EQ(capture.lines()[1].text, "e2");

   const Con::LogBufferEntry* entries;
   U32 count;
   Con::lockLogBuffer(entries, count);
   ASSERT_EQ(count, before + 2);
   EXPECT_EQ(entries[before + 1].category, U32(Con::Script));
   Con::unlockLogBuffer();
}

TEST(ConsoleOutput, TracingIndentsByFrameDepth)
{
   ConsoleCapture capture;
   for (int i = 0; i < 3; ++i)
      gEvalState.pushFrame(nullptr, nullptr);
   // Three frames with tracing on give nine spaces; y, printed at the same depth with tracing off,
   // gets none.
   gEvalState.traceOn = true;
   Con::printf("x");
   gEvalState.traceOn = false;
   Con::printf("y");
   for (int i = 0; i < 3; ++i)
      gEvalState.popFrame();
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"         x", "y"}));
}

TEST(ConsoleOutput, LongMessagesAreCut)
{
   ConsoleCapture capture;
   std::string longText(10000, 'z');
   Con::printf("%s", longText.c_str());
   ASSERT_EQ(capture.lines().size(), 1u);
   EXPECT_EQ(capture.lines()[0].text.size(), 4095u);
}

TEST(ConsoleOutput, LockedBufferKeepsLinesAndRefusesClear)
{
   Con::printf("kept");
   U32 before = bufferCount();
   const Con::LogBufferEntry* entries;
   U32 count;
   Con::lockLogBuffer(entries, count);
   // Neither call changes the locked buffer: the line is not added and the clear has no effect, so
   // the count stays at before.
   Con::printf("not buffered");
   Con::clearLogBuffer();
   Con::unlockLogBuffer();
   EXPECT_EQ(bufferCount(), before);

   Con::clearLogBuffer();
   EXPECT_EQ(bufferCount(), 0u);
   Con::lockLogBuffer(entries, count);
   EXPECT_EQ(entries, nullptr);
   Con::unlockLogBuffer();
}

TEST(ConsoleOutput, BufferSwitch)
{
   Con::clearLogBuffer();
   Con::setBoolVariable("Con::logBufferEnabled", false);
   Con::printf("dropped");
   // The name works with or without the leading $: this turns the same switch back on.
   Con::setBoolVariable("$Con::logBufferEnabled", true);
   Con::printf("kept");
   EXPECT_EQ(bufferTail(0), (std::vector<std::string>{"kept"}));
}

TEST(ConsoleOutput, ListenerRegistration)
{
   // Static, so the lambda can count without a capture and still convert to a plain function
   // pointer.
   static int calls = 0;
   auto listener = [](U32, const char*) { calls++; };
   Con::addOutputListener(listener);
   Con::addOutputListener(listener);
   Con::printf("twice");
   Con::removeOutputListener(listener);
   Con::printf("once");
   Con::removeOutputListener(listener);
   // Two registrations give two calls for the first message and one for the second, three in all;
   // this third removal finds nothing to remove.
   Con::removeOutputListener(listener);
   Con::printf("none");
   EXPECT_EQ(calls, 3);
}

TEST(ConsoleOutput, StripColorCodes)
{
   // Bytes 1 to 7, 0x0b, 0x0c and 0x0e to 0x11 are dropped; tab, backspace, line breaks, 0x12 and
   // UTF-8 bytes stay.
   struct Case
   {
      std::string in, out;
   } cases[] = {
       {"\x01red\tx", "red\tx"},
       {"a\x02\x03\x04\x05\x06\x07\x0b\x0c\x0e\x0f\x10\x11z", "az"},
       {"keep\b\n\r\x12~", "keep\b\n\r\x12~"},
       {"caf\xc3\xa9", "caf\xc3\xa9"},
   };
   for (const Case& c : cases)
   {
      std::string text = c.in;
      EXPECT_EQ(std::string(Con::stripColorCodes(text.data())), c.out);
   }
}

} // namespace
