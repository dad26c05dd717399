/*
 * Checks the console's log file by reading back real files in the user folder that PlatformFolders
 * provides. A test picks a mode with Con::setLogMode, prints through Con::printf, then splits
 * console.log into lines with logLines. The mode and the timestamp variable are shared by the
 * whole program, so TearDown resets both before the next test runs.
 */
#include "console/console.h"
#include "consoleCapture.h"
#include "platform/platformTestFolders.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

struct ConsoleLogFile : PlatformFolders
{
   void TearDown() override
   {
      // Mode 0 closes a log that is still open, so this comes before the base class handles the
      // folders.
      Con::setLogMode(0);
      Con::setBoolVariable("Con::logTimestamps", false);
      PlatformFolders::TearDown();
   }

   std::string logPath() const { return userDir + "/console.log"; }

   std::vector<std::string> logLines() const
   {
      std::string text = readText(logPath());
      std::vector<std::string> lines;
      size_t start = 0;
      for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
         lines.push_back(text.substr(start, end - start));
      // The loop leaves start just past the last CR LF, so trailing text without an ending makes
      // the two differ; an empty file gives 0 on both sides.
      EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
      return lines;
   }
};

const std::regex header(
    R"(//-------------------------- \d{1,2}/\d{1,2}/\d{4} -- \d\d:\d\d:\d\d -----)");

TEST_F(ConsoleLogFile, BufferedLinesGoFirstWhenAsked)
{
   Con::clearLogBuffer();
   Con::printf("early\tone");
   Con::setLogMode(5);
   // A line break inside one message starts a new log line, so this adds two to the header and the
   // buffered line.
   Con::printf("now\nthen");
   std::vector<std::string> lines = logLines();
   ASSERT_EQ(lines.size(), 4u);
   EXPECT_TRUE(std::regex_match(lines[0], header)) << lines[0];
   EXPECT_EQ(lines[1], "early^one");
   EXPECT_EQ(lines[2], "now");
   EXPECT_EQ(lines[3], "then");

   // Open-append-close per line: the file can change between lines.
   std::filesystem::remove(logPath());
   Con::printf("after removal");
   EXPECT_EQ(logLines(), (std::vector<std::string>{"after removal"}));
}

TEST_F(ConsoleLogFile, KeptOpenModeEmptiesTheFile)
{
   writeText(logPath(), "old contents\r\n");
   Con::setLogMode(1);
   Con::setLogMode(2);
   // Still empty here: the header arrives with the first line printed, which makes three lines
   // below.
   EXPECT_EQ(readText(logPath()), "");
   Con::printf("first");
   Con::setLogMode(6);  // same kind: nothing changes, the buffer is not written
   Con::printf("second");
   Con::setLogMode(0);  // closes the file
   Con::printf("not logged");
   std::vector<std::string> lines = logLines();
   ASSERT_EQ(lines.size(), 3u);
   EXPECT_TRUE(std::regex_match(lines[0], header));
   EXPECT_EQ(lines[2], "second");

   // Opening again drops the three earlier lines, leaving a new header and the stamped line.
   Con::setLogMode(2);
   Con::setBoolVariable("Con::logTimestamps", true);
   Con::printf("stamped");
   Con::setLogMode(0);
   lines = logLines();
   ASSERT_EQ(lines.size(), 2u);
   EXPECT_TRUE(std::regex_match(lines[0], header));
   EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(\d\d\.\d\d\.\d\d  stamped)"))) << lines[1];
}

TEST_F(ConsoleLogFile, KeptOpenFileHoldsEachLineAsItIsPrinted)
{
   // What a reader following the log sees while the game keeps it open.
   Con::setLogMode(2);
   Con::printf("one\ntwo");
   std::vector<std::string> lines = logLines();
   ASSERT_EQ(lines.size(), 3u);
   EXPECT_EQ(lines[1], "one");
   EXPECT_EQ(lines[2], "two");
   Con::printf("three");
   EXPECT_EQ(logLines().back(), "three");
}

TEST_F(ConsoleLogFile, UnwritableLogStillReachesListenersAndBuffer)
{
   std::filesystem::create_directories(logPath());  // a folder where the file should be
   ConsoleCapture capture;
   Con::setLogMode(1);
   Con::printf("kept anyway");
   Con::setLogMode(2);
   Con::printf("still kept");
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"kept anyway", "still kept"}));
}

} // namespace
