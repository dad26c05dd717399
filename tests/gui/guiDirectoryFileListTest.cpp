// The directory file list on real folders: names with and without
// extensions, the filter, the time comments (in UTC), the time sorts, the
// user and main copies of a folder, the selection texts and refused paths.
#include "guiTestFixture.h"

#include "gui/containers/guiDirectoryFileListCtrl.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <utime.h>

namespace {

class DirectoryListTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      const char* zone = std::getenv("TZ");
      mHadZone = zone != nullptr;
      if (zone)
         mOldZone = zone;
      ::setenv("TZ", "UTC0", 1);
      ::tzset();
      run("new GuiDirectoryFileListCtrl(Files);");
      list = find<GuiDirectoryFileListCtrl>("Files");
      ASSERT_NE(list, nullptr);
   }
   void TearDown() override
   {
      if (mHadZone)
         ::setenv("TZ", mOldZone.c_str(), 1);
      else
         ::unsetenv("TZ");
      ::tzset();
      GuiTest::TearDown();
   }

   /// A file in the folder (main or user) modified at the UTC time given.
   static void file(const std::string& folder, const std::string& name, int year, int month,
                    int day, int hour, int minute)
   {
      const std::string path = folder + "/" + name;
      writeText(path, name);
      std::tm when = {};
      when.tm_year = year - 1900;
      when.tm_mon = month - 1;
      when.tm_mday = day;
      when.tm_hour = hour;
      when.tm_min = minute;
      const std::time_t seconds = ::timegm(&when);
      const utimbuf times{seconds, seconds};
      ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
   }
   void file(const std::string& name, int hour, int minute = 0)
   {
      file(mainDir + "/shots", name, 2009, 3, 3, hour, minute);
   }

   /// "text|comment" of every row.
   std::string rows() const
   {
      std::string out;
      for (S32 i = 0; i < list->getItemCount(); ++i)
      {
         out += out.empty() ? "" : ", ";
         out += list->getItemText(i);
         const char* comment = list->getItemComment(i);
         if (comment && comment[0])
            out += std::string("|") + comment;
      }
      return out;
   }

   GuiDirectoryFileListCtrl* list = nullptr;

private:
   bool mHadZone = false;
   std::string mOldZone;
};

} // namespace

TEST_F(DirectoryListTest, NamesFollowTheFilterAndLoseTheirLastExtension)
{
   file("a.b.c", 1);
   file("plain", 2);
   file("shot.PNG", 3);
   file("notes.txt", 4);
   // A new list has no filter, and an empty filter lists nothing.
   EXPECT_EQ(run("return Files.setPath(\"shots\");"), "1");
   EXPECT_EQ(rows(), "");
   run("Files.sortMethod = AscendingFileTime; Files.setFilter(\"*.*\");");
   EXPECT_EQ(rows(), "a.b.c, shot.PNG, notes.txt");  // "*.*" wants a dot

   run("Files.showExtensions = false; Files.setFilter(\"*\");");
   EXPECT_EQ(rows(), "a.b, plain, shot, notes");
   // Patterns separated by blanks or tabs, matched ignoring case.
   run("Files.setFilter(\"*.png\t*.TXT\");");
   EXPECT_EQ(rows(), "shot, notes");
   run("Files.setFilter(\"\");");
   EXPECT_EQ(rows(), "");
}

TEST_F(DirectoryListTest, CommentsShowTheTwelveHourClockAndTheYearFrom2000)
{
   const std::string shots = mainDir + "/shots";
   file(shots, "a.x", 2009, 3, 3, 14, 7);
   file(shots, "b.x", 2009, 3, 4, 11, 5);
   file(shots, "c.x", 2009, 3, 5, 12, 5);
   file(shots, "d.x", 2009, 3, 6, 0, 30);
   file(shots, "e.x", 1999, 12, 31, 23, 59);
   run("Files.showFileTimes = true; Files.sortMethod = DescendingFileTime;");
   ASSERT_EQ(run("return Files.setPath(\"shots/\", \"*.x\");"), "1");
   EXPECT_EQ(rows(), "d.x|6 Mar '09, 12:30 AM, c.x|5 Mar '09, 12:05 PM, "
                     "b.x|4 Mar '09, 11:05 AM, a.x|3 Mar '09, 2:07 PM, e.x|31 Dec '-1, 11:59 PM");
   // A refresh of an unsorted list keeps the lister's order.
   run("Files.sortMethod = NotSorted; Files.refresh();");
   const std::string first = rows();
   run("Files.refresh();");
   EXPECT_EQ(rows(), first);
}

TEST_F(DirectoryListTest, AFileInBothCopiesOfAFolderIsListedTwice)
{
   file(mainDir + "/saves", "both.sav", 2009, 1, 1, 10, 0);
   file(mainDir + "/saves", "main.sav", 2009, 1, 1, 9, 0);
   file(userDir + "/saves", "both.sav", 2009, 1, 1, 11, 0);
   ASSERT_EQ(run("return Files.setPath(\"saves\", \"*\");"), "1");
   EXPECT_EQ(list->getItemCount(), 3);
   S32 both = 0;
   for (S32 i = 0; i < list->getItemCount(); ++i)
      both += std::string(list->getItemText(i)) == "both.sav";
   EXPECT_EQ(both, 2);
}

TEST_F(DirectoryListTest, TheRootIsTheMainAndUserFolder)
{
   // What waking the list shows.
   file(mainDir, "root.x", 2009, 1, 1, 1, 0);
   file(mainDir + "/sub", "deeper.x", 2009, 1, 1, 1, 0);
   ASSERT_TRUE(list->setPath("/", "*.*"));
   EXPECT_EQ(rows(), "root.x");
}

TEST_F(DirectoryListTest, SelectionTextsAndRefusedPaths)
{
   file("one.x", 1);
   file("two.x", 2);
   file(mainDir + "/shots", std::string(200, 'n') + ".x", 2009, 3, 3, 3, 0);
   run("Files.sortMethod = AscendingFileTime;");
   ASSERT_EQ(run("return Files.setPath(\"shots\", \"*.x\");"), "1");
   EXPECT_EQ(run("return Files.getSelectedFile();"), "");
   EXPECT_EQ(run("return Files.getSelectedFiles();"), "");
   // Selected last-first, reported in row order; long names are not cut.
   run("Files.setSelected(2); Files.setSelected(0);");
   EXPECT_EQ(run("return Files.getSelectedFile();"), "one.x");
   EXPECT_EQ(run("return Files.getSelectedFiles();"), "one.x " + std::string(200, 'n') + ".x");

   // Refused paths change nothing.
   const std::string before = rows();
   const std::string longPath = "shots/" + std::string(600, 'p');
   EXPECT_EQ(run("return Files.setPath(\"" + longPath + "\");"), "0");
   EXPECT_EQ(run("return Files.setPath(\"shots/one.x\");"), "0");
   EXPECT_EQ(run("return Files.setPath(\"nowhere\", \"*\");"), "0");
   EXPECT_EQ(rows(), before);
}
