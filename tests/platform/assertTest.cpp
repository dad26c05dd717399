/*
 * Checks assertion reports and the guarded debug allocator by their visible effects. A report
 * without a sink is compared on standard output, one with a sink is read back through a
 * ConsoleCapture. Calls that may end the process run in death-test children, so the sink and
 * console variable set there do not reach the other tests. The allocator's counters cover the
 * whole process, so tests compare them with a snapshot.
 */
#include "console/console.h"
#include "console/consoleCapture.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include "platform/platform.h"
#include <string>

namespace {

TEST(Assert, WithoutASinkReportsGoToStandardOutput)
{
   struct Case
   {
      PlatformAssert::Type type;
      const char* text;
   } cases[] = {
      {PlatformAssert::Unknown, "\nUnknown: (a.cpp @ 7) broken\n"},
      {PlatformAssert::Fatal_ISV, "\nFatal-ISV: (a.cpp @ 7) broken\n"},
      {PlatformAssert::Fatal, "\nFatal: (a.cpp @ 7) broken\n"},
      {PlatformAssert::Warning, "\nWarning: (a.cpp @ 7) broken\n"},
   };
   for (const Case& c : cases)
   {
      // GetCapturedStdout ends a capture, so each case starts its own.
      testing::internal::CaptureStdout();
      EXPECT_TRUE(reportAssert(c.type, "a.cpp", 7, "broken"));
      EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
   }
}

TEST(Assert, SinkReportsThroughTheConsoleAndGoesOn)
{
   ASSERT_TRUE(Con::isActive());
   installAssertSink();
   ConsoleCapture capture;
   EXPECT_TRUE(reportAssert(PlatformAssert::Warning, "b.cpp", 3, "just a warning"));
   // The fatal kinds give the dialogs' default answers without a display (an
   // alert, and "OK" to the question), so nothing breaks.
   EXPECT_FALSE(reportAssert(PlatformAssert::Fatal, "b.cpp", 4, "fatal"));
   EXPECT_FALSE(reportAssert(PlatformAssert::Fatal_ISV, "b.cpp", 5, "isv"));
   EXPECT_FALSE(isAssertProcessing());
   destroyAssertSink();

   std::vector<ConsoleCapture::Line> lines = capture.lines();
   // The warning gives one line and each fatal kind two, so 1 + 2 + 2 = 5. ASSERT stops here on a
   // mismatch, as the indexing below would run past the end.
   ASSERT_EQ(lines.size(), 5u);
   EXPECT_EQ(lines[0].level, U32(Con::Warning));
   EXPECT_EQ(lines[0].text, "Warning: (b.cpp @ 3) just a warning");
   EXPECT_EQ(lines[1].level, U32(Con::Error));
   EXPECT_EQ(lines[1].text, "Fatal: (b.cpp @ 4) fatal");
   EXPECT_EQ(lines[2].text, "Fatal: (b.cpp @ 4): fatal");  // the question
   EXPECT_EQ(lines[3].text, "Fatal-ISV: (b.cpp @ 5) isv");
   EXPECT_EQ(lines[4].text, "Fatal-ISV: (b.cpp @ 5): isv");  // the alert
}

TEST(Assert, MacrosEvaluateTheMessageOnlyOnFailure)
{
   int built = 0;
   auto message = [&built]() {
      ++built;
      return formatAssertText("value %d", 42);
   };
   AssertWarn(true, message());
   AssertFatal(1 + 1 == 2, message());
   // The condition reads the counter, so this check fails as well if one of the two macros above
   // built a message.
   AssertISV(built == 0, message());
   EXPECT_EQ(built, 0);

   testing::internal::CaptureStdout();
   AssertWarn(false, message());
   std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ(built, 1);
   EXPECT_NE(out.find("Warning: ("), std::string::npos);
   EXPECT_NE(out.find(") value 42"), std::string::npos);
}

TEST(Assert, FormatAssertTextTruncates)
{
   std::string big(5000, 'x');
   const char* text = formatAssertText("%s", big.c_str());
   // 4095 characters and the terminating null make 4096 bytes; the other 905 of the 5000 are cut
   // off.
   EXPECT_EQ(std::strlen(text), 4095u);
}

TEST(AssertDeathTest, FatalExitsWithStatusOneWhenAssertsAreDisabled)
{
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   // The child reaches std::exit(0) only if reportAssert returns. Status 1 therefore shows that
   // the fatal report ended the process, and status 0 in the second child that the warning came
   // back.
   EXPECT_EXIT(
      {
         installAssertSink();
         Con::setBoolVariable("$FP::DisableAsserts", true);
         reportAssert(PlatformAssert::Fatal, "c.cpp", 9, "cannot go on");
         std::exit(0);
      },
      testing::ExitedWithCode(1), "");
   EXPECT_EXIT(
      {
         installAssertSink();
         Con::setBoolVariable("$FP::DisableAsserts", true);
         reportAssert(PlatformAssert::Warning, "c.cpp", 9, "only a warning");
         std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

TEST(AssertDeathTest, DebugBreakWithoutADebuggerDoesNotStopTheProcess)
{
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   EXPECT_EXIT(
      {
         debugBreak();
         std::exit(3);
      },
      testing::ExitedWithCode(3), "");
}

TEST(AssertDeathTest, LowLevelChecksAbortWithTheSourceAndCondition)
{
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   EXPECT_DEATH(platformAssertAbort("engine/x.cpp", 29, "r == 0"),
                "engine/x.cpp:29: failed assertion `r == 0'");
}

TEST(DebugAlloc, GuardsCatchAByteWrittenPastTheBlock)
{
   // Sizes 1 and 5 are not multiples of four, 4 and 8 are, so the guard is tried directly behind
   // both kinds of block end.
   for (std::size_t size : {1u, 4u, 5u, 8u})
   {
      U8* block = static_cast<U8*>(debugAlloc(size));
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(validateAllocatedMemory(), 0u) << size;
      // Putting the byte back must bring the count to 0 again: validation judges the present
      // contents and does not remember earlier damage.
      U8 saved = block[size];
      block[size] = 0x5A;
      EXPECT_EQ(validateAllocatedMemory(), 1u) << size;
      block[size] = saved;
      EXPECT_EQ(validateAllocatedMemory(), 0u) << size;
      block[-1] = 0;  // head guard
      EXPECT_EQ(validateAllocatedMemory(), 1u) << size;
      debugFree(block);
      EXPECT_EQ(validateAllocatedMemory(), 0u) << size;
   }

   // The report names the block by its allocation number, when validated and
   // again when freed.
   U32 number = getDebugMemoryStats().allocCalls;
   // Blocks are numbered by the calls counted before them: after 12 calls the next block is number
   // 12. No other debugAlloc may come between reading the counter and this line.
   U8* block = static_cast<U8*>(debugAlloc(6));
   block[6] = 0;
   ConsoleCapture capture;
   validateAllocatedMemory();
   debugFree(block);
   std::string expected = "!!! Memory allocation " + std::to_string(number) + " has a clobbered guard.";
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{expected, expected}));
}

TEST(DebugAlloc, StatisticsAndRealloc)
{
   DebugMemoryStats before = getDebugMemoryStats();
   // Both refused sizes return null and are not counted, since allocCalls rises only by the 2
   // successful calls that follow.
   EXPECT_EQ(debugAlloc(0), nullptr);
   EXPECT_EQ(debugAlloc(0x10000000), nullptr);

   U32* words = static_cast<U32*>(debugAlloc(8));
   EXPECT_EQ(words[0], 0xBAADF00Du);
   EXPECT_EQ(words[1], 0xBAADF00Du);
   U8* bytes = static_cast<U8*>(debugAlloc(3));
   DebugMemoryStats now = getDebugMemoryStats();
   // 8 + 3 = 11: the counter adds up the requested sizes, without the guards.
   EXPECT_EQ(now.bytesInUse - before.bytesInUse, 11u);
   EXPECT_EQ(now.blocksInUse - before.blocksInUse, 2u);
   EXPECT_EQ(now.allocCalls - before.allocCalls, 2u);

   flagAllocatedMemory();
   now = getDebugMemoryStats();
   EXPECT_EQ(now.flaggedBlocks, now.blocksInUse);

   // Large enough already: the same block.
   EXPECT_EQ(debugRealloc(words, 4), words);
   words[0] = 1234;
   U32* grown = static_cast<U32*>(debugRealloc(words, 64));
   ASSERT_NE(grown, nullptr);
   EXPECT_EQ(grown[0], 1234u);
   EXPECT_EQ(debugRealloc(nullptr, 0), nullptr);
   debugFree(grown);
   EXPECT_EQ(debugRealloc(bytes, 0), nullptr);

   now = getDebugMemoryStats();
   EXPECT_EQ(now.blocksInUse, before.blocksInUse);
   EXPECT_EQ(now.bytesInUse, before.bytesInUse);
   EXPECT_EQ(now.flaggedBlocks, before.flaggedBlocks);
   // The three frees are the old 8-byte block given up when it grew, the grown block, and the
   // 3-byte block released by the resize to 0.
   EXPECT_EQ(now.freeCalls - before.freeCalls, 3u);
}

TEST(DebugAlloc, DumpMemoryStatsPrintsThreeLines)
{
   void* blocks[2] = {debugAlloc(1000), debugAlloc(48)};
   // Taken after both allocations, because the dump prints totals that may include blocks from
   // elsewhere.
   DebugMemoryStats stats = getDebugMemoryStats();
   ConsoleCapture capture;
   dumpMemoryStats();
   char size[32];
   formatByteSize(size, sizeof(size), stats.bytesInUse);
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{
                std::string("> ") + size + " in " + std::to_string(stats.blocksInUse) + " allocations",
                "> " + std::to_string(stats.flaggedBlocks) + " flagged, " +
                   std::to_string(stats.blocksInUse - stats.flaggedBlocks) + " unflagged",
                "> " + std::to_string(stats.allocCalls) + " alloc calls, " +
                   std::to_string(stats.freeCalls) + " free calls"}));
   for (void* block : blocks)
      debugFree(block);
}

} // namespace
