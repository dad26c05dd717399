// The play-test and file-access logs as files: their names from the start-up
// time, a whole scripted run byte for byte, the switches, a fresh start when
// a log is switched on mid-run, the end block of the shutdown and the cut of
// long lines.
#include "console/console.h"
#include "console/fileAccessLog.h"
#include "game/combat/playtestLog.h"
#include "platform/platformTestFolders.h"
#include "platform/platformTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

/// 7:05:09 on 3 February 2009, the logs started afresh.
class PlaytestLogFiles : public PlatformFolders
{
protected:
   void SetUp() override
   {
      PlatformFolders::SetUp();
      LocalTime t = {};
      // Years count from 1900 and months from 0, so 109 and 1 become 2009 and month 2 in the names
      // and texts.
      t.year = 109;
      t.month = 1;
      t.monthday = 3;
      t.hour = 7;
      t.min = 5;
      t.sec = 9;
      // The clock has to be fixed before the two init calls, because the file names are made from
      // the start-up time.
      setFixedLocalTime(&t);
      initFileAccessLog();
      initPlaytestLog();
   }
   void TearDown() override
   {
      // Both switches are console variables that outlive the fixture, so they go off here, or the
      // next test would start with logging on.
      Con::setBoolVariable("$dovik::playtestLog", false);
      Con::setBoolVariable("$dovik::logFileAccess", false);
      setFixedLocalTime(nullptr);
      PlatformFolders::TearDown();
   }

   std::string playtestPath() const { return userDir + "/playtest2-3-2009-07-05-09.xml"; }
   std::string accessPath() const { return userDir + "/access2-3-2009-07-05-09.xml"; }
};

const char* const kDate = "2/3/2009 07:05:09";

TEST_F(PlaytestLogFiles, AScriptedRunWritesTheLinesOfItsCallsInOrder)
{
   EXPECT_STREQ(getPlaytestLogFileName(), "playtest2-3-2009-07-05-09.xml");
   EXPECT_STREQ(getFileAccessLogFileName(), "access2-3-2009-07-05-09.xml");
   Con::evaluate("$dovik::playtestLog = true;"
                 "PlaytestBegin(); PlaytestCombatBegin(\"Dock\"); PlaytestAttack(\"Punch\");"
                 "PlaytestSuccessfulBlock(); PlaytestAttackEnd(); PlaytestCombatFailed();"
                 "PlaytestBeginDialog(\"Vendor\"); PlaytestEndDialog(); PlaytestEnd();");
   const std::string d = kDate;
   // PlaytestCombatFailed alone writes the failed mark, the end time and the closing combat tag.
   // Its end time has a blank before the closing tag, which the dialog's has not.
   const std::string expected =
      "<!-- Playtest Log " + d + " -->\r\n<playtest>\r\n\t<starttime>" + d + "</starttime>\r\n\r\n" +
      "<combat>Dock\r\n\t<start>" + d + "</start>\r\n" +
      "\t<Attack>Punch\r\n\t<block>true</block>\r\n\t</Attack>\r\n" +
      "\t<combatfailed>true</combatfailed>\r\n\t<end>" + d + " </end>\r\n</combat>\r\n" +
      "\t<dialog>Vendor\r\n\t\t<start>" + d + "</start>\r\n\t\t<end>" + d + "</end>\r\n" +
      "\t</dialog>\r\n\t<endtime>" + d + "</endtime>\r\n</playtest>\r\n";
   EXPECT_EQ(readText(playtestPath()), expected);

   // The shutdown writes the end block again while the log is on.
   playtestEnd();
   // That PlaytestEnd already ran makes no difference to playtestEnd: the same two lines are
   // appended a second time.
   EXPECT_EQ(readText(playtestPath()),
             expected + "\t<endtime>" + d + "</endtime>\r\n</playtest>\r\n");
}

TEST_F(PlaytestLogFiles, NothingIsWrittenWhileTheSwitchIsOff)
{
   Con::evaluate("PlaytestBegin(); PlaytestAttack(\"Punch\"); PlaytestEnd();");
   playtestEnd();
   logFileAccess("x.cs.dso");
   // The init calls ran in SetUp, so this also shows that they create no file by themselves.
   EXPECT_FALSE(std::filesystem::exists(playtestPath()));
   EXPECT_FALSE(std::filesystem::exists(accessPath()));
}

TEST_F(PlaytestLogFiles, TheFirstLineOfARunStartsTheFileAfreshAndLongLinesAreCut)
{
   // The "Before" line comes with the switch off: it is dropped and does not use up the fresh
   // start. The first line after switching on then replaces the old text.
   writeText(playtestPath(), "an older run's lines\r\n");
   Con::evaluate("PlaytestAttack(\"Before\"); $dovik::playtestLog = true;"
                 "PlaytestCombatItemUsed(\"Bandage\");");
   EXPECT_EQ(readText(playtestPath()), "\t<itemused>Bandage</itemused>\r\n");

   const std::string name(300, 'n');
   Con::evaluate(("PlaytestAttack(\"" + name + "\");").c_str());
   // A line is cut to 127 characters before its line ending is added: the tab and the tag take 9,
   // so 118 of the 300 letters remain.
   EXPECT_EQ(readText(playtestPath()), "\t<itemused>Bandage</itemused>\r\n\t<Attack>" +
                                           name.substr(0, 127 - 9) + "\r\n");
}

TEST_F(PlaytestLogFiles, ALineThatCannotBeWrittenIsDroppedAndTheNextTriesAgain)
{
   Con::evaluate("$dovik::playtestLog = true; PlaytestAttack(\"First\");");
   const std::string kept = readText(playtestPath());
   // Tests run with every file right, so a folder in the file's place stands
   // for a file that cannot be written.
   std::filesystem::rename(playtestPath(), playtestPath() + ".kept");
   std::filesystem::create_directory(playtestPath());
   Con::evaluate("PlaytestAttack(\"Lost\");");
   std::filesystem::remove(playtestPath());
   std::filesystem::rename(playtestPath() + ".kept", playtestPath());
   Con::evaluate("PlaytestAttack(\"Next\");");
   // A failed line neither turns the log off nor makes the next one start the file again: "Next"
   // is appended to what was kept.
   EXPECT_EQ(readText(playtestPath()), kept + "\t<Attack>Next\r\n");
}

TEST_F(PlaytestLogFiles, TheAccessLogStartsWithItsHeaderAndListsEveryReportedFile)
{
   reportFileAccess("before.cs.dso");
   Con::setBoolVariable("$dovik::logFileAccess", true);
   reportFileAccess("main.cs.dso");
   logFileAccess("data/stats.cs.dso");
   // The header is written once, ahead of the first line after the switch, and both calls add to
   // the same file. The access reported while the log was off is not made up for.
   EXPECT_EQ(readText(accessPath()),
             std::string("//-File Access Log------------------------- 2/3/2009 -- 07:05:09 -----\r\n") +
                "main.cs.dso\r\ndata/stats.cs.dso\r\n");
}

} // namespace
