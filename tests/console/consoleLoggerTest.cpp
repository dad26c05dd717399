/*
 * Checks which console messages a ConsoleLogger writes to its file, and when they get there. The
 * create helper brings a logger to the attached state; the tests then print through Con and
 * compare the file in the user folder byte for byte. The fixture starts Sim on top of the folders,
 * since loggers are registered with it and join its GUI group.
 */
#include "console/consoleLogger.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "consoleCapture.h"
#include "core/frameAllocator.h"
#include "platform/platformTestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ConsoleLoggerTest : public PlatformFolders
{
protected:
   void SetUp() override
   {
      PlatformFolders::SetUp();
      FrameAllocator::init();
      Sim::init();
   }
   void TearDown() override
   {
      // Reverse order of SetUp: Sim is gone before the base class handles the folders.
      Sim::shutdown();
      PlatformFolders::TearDown();
   }

   /// What `new ConsoleLogger(name, args...)` in a script does.
   static ConsoleLogger* create(std::vector<const char*> args, const char* level = nullptr)
   {
      auto* logger = new ConsoleLogger;
      EXPECT_TRUE(logger->processArguments(S32(args.size()), args.data()));
      if (level)
         logger->setDataField(StringTable->insert("level"), nullptr, level);
      EXPECT_TRUE(logger->registerObject());
      Sim::getGuiGroup()->addObject(logger);
      return logger;
   }

   std::string logText(const char* name) const { return readText(userDir + "/" + name); }
};

TEST_F(ConsoleLoggerTest, LevelsAppendAndDetach)
{
   writeText(userDir + "/warn.log", "old\r\n");
   ConsoleLogger* everything = create({"all.log"});
   // The second argument asks to append, so the old line survives; the level lets warnings and
   // errors through but not the plain message.
   ConsoleLogger* warnings = create({"warn.log", "true"}, "warning");
   Con::printf("plain\tline\nsecond");
   Con::warnf("careful");
   Con::errorf("broken");
   EXPECT_EQ(Con::executefObject(everything, "detach"), std::string("1"));
   // Answers 0 because the logger is already detached; the late error therefore reaches warn.log
   // alone.
   EXPECT_EQ(Con::executefObject(everything, "detach"), std::string("0"));
   Con::errorf("late");
   warnings->deleteObject();
   Con::errorf("after delete");
   // One write per message, its line breaks and tabs untouched.
   EXPECT_EQ(logText("all.log"), "plain\tline\nsecond\r\ncareful\r\nbroken\r\n");
   EXPECT_EQ(logText("warn.log"), "old\r\ncareful\r\nbroken\r\nlate\r\n");
}

TEST_F(ConsoleLoggerTest, EveryMessageIsInTheFileAsItIsPrinted)
{
   // What a reader following the file sees while the logger stays attached.
   ConsoleLogger* logger = create({"follow.log"});
   Con::printf("first");
   EXPECT_EQ(logText("follow.log"), "first\r\n");
   logger->logLine("second");
   EXPECT_EQ(logText("follow.log"), "first\r\nsecond\r\n");
   logger->deleteObject();
}

TEST_F(ConsoleLoggerTest, AttachNeedsAFileName)
{
   auto* logger = new ConsoleLogger;
   EXPECT_FALSE(logger->processArguments(0, nullptr));
   ConsoleCapture capture;
   EXPECT_FALSE(logger->attach());
   EXPECT_EQ(capture.texts(),
             std::vector<std::string>{"ConsoleLogger failed to attach: no filename supplied."});
   // Never registered, so plain delete is used where the tests above call deleteObject.
   delete logger;

   // Attaching twice fails quietly; a second attach after detach starts over.
   ConsoleLogger* attached = create({"again.log"});
   capture.clear();
   EXPECT_FALSE(attached->attach());
   EXPECT_TRUE(capture.lines().empty());
   attached->logLine("kept");
   attached->detach();
   // Without the append argument, attaching again empties the file, so the kept line is gone.
   EXPECT_TRUE(attached->attach());
   attached->logLine("fresh");
   attached->detach();
   EXPECT_EQ(logText("again.log"), "fresh\r\n");
}

} // namespace
