/*
 * Checks file access over two folders: relative paths are written below the user folder, and read
 * from there first with the main folder as the fallback. Most tests plant files straight on disk
 * with writeText, then compare what File and the path functions report with the real state of both
 * folders. The paths mainDir, userDir, home and root come from the shared fixture. Tests that
 * change HOME or switch the user folder off call resetDirectories before asking for the user
 * folder again.
 */
#include "platform/platformFile.h"
#include "platformTestFolders.h"

#include "console/consoleCapture.h"
#include "core/fileList.h"

#include <algorithm>
#include <set>
#include <sys/stat.h>
#include <utime.h>

namespace {

using Folders = PlatformFolders;

// Returns the whole contents of an open, readable file. The string is sized by getSize and then
// cut to the count really read, so a short read leaves no padding. An empty or closed file has
// size 0, skips the read and gives an empty string. The position is left behind the last byte
// read.
std::string readAll(File& file)
{
   std::string text(file.getSize(), '\0');
   U32 count = 0;
   file.setPosition(0);
   if (!text.empty())
      file.read(U32(text.size()), text.data(), &count);
   text.resize(count);
   return text;
}

TEST_F(Folders, UserFolderIsHomeJoinedWithTheSubPath)
{
   EXPECT_STREQ(getMainDirectory(), mainDir.c_str());
   EXPECT_STREQ(getUserDirectory(), userDir.c_str());
}

TEST_F(Folders, WritingGoesToTheUserFolderAndShadowsTheMainCopy)
{
   writeText(mainDir + "/prefs.cs", "shipped");

   File file;
   ASSERT_EQ(file.open("prefs.cs", File::Write), File::Ok);
   EXPECT_TRUE(file.hasCapability(File::FileWrite));
   EXPECT_FALSE(file.hasCapability(File::FileRead));
   U32 written = 0;
   EXPECT_EQ(file.write(4, "mine", &written), File::Ok);
   EXPECT_EQ(written, 4u);
   EXPECT_EQ(file.getSize(), 4u);  // before the stream is flushed
   file.close();

   EXPECT_EQ(readText(userDir + "/prefs.cs"), "mine");
   EXPECT_EQ(readText(mainDir + "/prefs.cs"), "shipped");

   ASSERT_EQ(file.open("prefs.cs", File::Read), File::Ok);
   EXPECT_EQ(readAll(file), "mine");
   // The user copy has 4 bytes and the shipped one 7, so the size shows which of the two was
   // looked up.
   EXPECT_EQ(getFileSize("prefs.cs"), 4);
}

TEST_F(Folders, ReadingFallsBackToTheMainFolder)
{
   writeText(mainDir + "/data/level.txt", "shipped data");
   File file;
   ASSERT_EQ(file.open("data/level.txt", File::Read), File::Ok);
   EXPECT_EQ(readAll(file), "shipped data");
   EXPECT_TRUE(isFile("data/level.txt"));
   EXPECT_TRUE(isDirectory("data"));
   // Reading through the fallback must leave no trace in the user folder, not even an empty
   // folder.
   EXPECT_FALSE(std::filesystem::exists(userDir + "/data"));
}

TEST_F(Folders, AppendCreatesTheFileAndItsFoldersInTheUserFolder)
{
   File file;
   ASSERT_EQ(file.open("logs/today/run.log", File::WriteAppend), File::Ok);
   file.write(3, "one");
   file.close();
   ASSERT_EQ(file.open("logs/today/run.log", File::WriteAppend), File::Ok);
   file.write(3, "two");
   file.close();
   EXPECT_EQ(readText(userDir + "/logs/today/run.log"), "onetwo");

   struct stat info;
   ASSERT_EQ(::stat((userDir + "/logs/today").c_str(), &info), 0);
   // The mask keeps only the permission bits. Folders made on the way to a new file are open to
   // their owner alone.
   EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(Folders, MissingFileLeavesTheFileClosed)
{
   File file;
   EXPECT_EQ(file.getStatus(), File::Closed);
   EXPECT_EQ(file.open("no/such/file.txt", File::Read), File::Closed);
   EXPECT_FALSE(file.hasCapability(File::FileRead));
   char buffer[4];
   U32 count = 77;
   EXPECT_EQ(file.read(4, buffer, &count), File::Closed);
   EXPECT_EQ(count, 77u);  // nothing read, nothing reported
   EXPECT_EQ(file.getSize(), 0u);
   EXPECT_EQ(file.getPosition(), 0u);
   EXPECT_EQ(file.setPosition(2), File::Closed);

   EXPECT_FALSE(isFile("no/such/file.txt"));
   EXPECT_EQ(getFileSize("no/such/file.txt"), -1);
   EXPECT_FALSE(getFileTimes("no/such/file.txt", nullptr, nullptr));
   EXPECT_FALSE(deleteFile("no/such/file.txt"));
   // A read-write open does not create what is missing.
   EXPECT_EQ(file.open("no/such/file.txt", File::ReadWrite), File::Closed);
}

TEST_F(Folders, ShortReadsSetEndOfFileAndSeekingBackClearsIt)
{
   File file;
   ASSERT_EQ(file.open("ten.bin", File::Write), File::Ok);
   file.write(10, "0123456789");
   file.close();

   ASSERT_EQ(file.open("ten.bin", File::Read), File::Ok);
   char buffer[32];
   U32 count = 0;
   // Asking for 20 of 10 bytes still delivers the 10. EOS is therefore not a failure without data,
   // and callers have to look at the count.
   EXPECT_EQ(file.read(20, buffer, &count), File::EOS);
   EXPECT_EQ(count, 10u);
   EXPECT_EQ(file.getPosition(), 10u);
   EXPECT_EQ(file.setPosition(10), File::EOS);  // not before the end
   EXPECT_EQ(file.setPosition(0), File::Ok);
   EXPECT_EQ(file.read(4, buffer, &count), File::Ok);
   EXPECT_EQ(std::string(buffer, 4), "0123");
   // With false as the second argument the offset counts from the present position: 4 + 2 = 6. The
   // next such move would end at 6 - 100 = -94, before the start, and is refused.
   EXPECT_EQ(file.setPosition(2, false), File::Ok);
   EXPECT_EQ(file.getPosition(), 6u);
   EXPECT_EQ(file.setPosition(-100, false), File::UnknownError);
   // Writing to a file opened for reading moves nothing.
   EXPECT_EQ(file.write(1, "x", &count), File::IOError);
}

TEST_F(Folders, ReadWriteSwitchesBetweenReadingAndWriting)
{
   writeText(userDir + "/rw.bin", "abcdef");
   File file;
   ASSERT_EQ(file.open("rw.bin", File::ReadWrite), File::Ok);
   EXPECT_TRUE(file.hasCapability(File::FileRead));
   EXPECT_TRUE(file.hasCapability(File::FileWrite));
   char buffer[8];
   // The read leaves the position at 2, the write replaces "cd" and leaves it at 4, and the next
   // read gets "ef". The caller needs no seek when changing between reading and writing.
   file.read(2, buffer);
   file.write(2, "XY");
   U32 count = 0;
   file.read(2, buffer, &count);
   EXPECT_EQ(std::string(buffer, count), "ef");
   file.close();
   EXPECT_EQ(readText(userDir + "/rw.bin"), "abXYef");
}

TEST_F(Folders, AbsolutePathsAreUsedAsGiven)
{
   std::string path = root + "/elsewhere/abs.txt";
   File file;
   ASSERT_EQ(file.open(path.c_str(), File::Write), File::Ok);
   file.write(2, "ok");
   file.close();
   EXPECT_EQ(readText(path), "ok");
   EXPECT_TRUE(isFile(path.c_str()));
   EXPECT_TRUE(deleteFile(path.c_str()));
   EXPECT_FALSE(isFile(path.c_str()));
}

TEST_F(Folders, PathsLongerThan511CharactersAreRefused)
{
   // At 600 characters the name is too long even before a folder is put in front of it.
   std::string longName(600, 'n');
   File file;
   EXPECT_EQ(file.open(longName.c_str(), File::Write), File::Closed);
   EXPECT_EQ(file.open(("/" + longName).c_str(), File::Read), File::Closed);
   EXPECT_FALSE(isFile(longName.c_str()));
   EXPECT_FALSE(isDirectory(longName.c_str()));
   EXPECT_EQ(getFileSize(longName.c_str()), -1);
   EXPECT_FALSE(createFolderPath((longName + "/x").c_str()));
   EXPECT_FALSE(makeFoldersFor(("/" + longName + "/x").c_str()));
   Vector<FileInfo> files;
   // A path that is too long counts as a walk that finds nothing, so the result is true with an
   // empty list.
   EXPECT_TRUE(dumpPath(longName.c_str(), files, -1));
   EXPECT_EQ(files.size(), 0u);

   // The longest path that fits still works (in folders of at most 100
   // characters, below the file system's own name limit).
   std::string name;
   // The count starts at what 511 leaves after the user folder and one slash. A slash is added
   // only if more than one character remains, so the name never ends in one. With 202 left: 100
   // letters, a slash, 100 letters, then 1 more, which joins the last name.
   for (std::size_t left = 511 - userDir.size() - 1; left > 0;)
   {
      std::size_t part = std::min<std::size_t>(left, 100);
      name += std::string(part, 'k');
      left -= part;
      if (left > 1)
      {
         name += '/';
         --left;
      }
   }
   ASSERT_EQ(file.open(name.c_str(), File::Write), File::Ok);
   file.close();
   EXPECT_TRUE(isFile(name.c_str()));
}

TEST_F(Folders, JoinPath)
{
   // The cases show the normal form: backslashes become slashes, a slash at the end is dropped,
   // and exactly one slash stands between the parts. An empty folder still gets the slash, which
   // makes the result absolute.
   struct Case
   {
      const char* folder;
      const char* name;
      const char* joined;
   } cases[] = {
      {"a", "b", "a/b"},
      {"a/", "b", "a/b"},
      {"a\\", "b\\c/", "a/b/c"},
      {"/root", "dir/", "/root/dir"},
      {"", "x", "/x"},
   };
   for (const Case& c : cases)
   {
      char buffer[PathBufferSize];
      EXPECT_TRUE(joinPath(buffer, sizeof(buffer), c.folder, c.name)) << c.folder << " + " << c.name;
      EXPECT_STREQ(buffer, c.joined) << c.folder << " + " << c.name;
   }
   // "abc/defg" has 8 characters and would need 9 bytes with its null, while "abc/def" fits
   // exactly. On failure the buffer is left as an empty string, not as a cut path.
   char small[8];
   EXPECT_FALSE(joinPath(small, sizeof(small), "abc", "defg"));
   EXPECT_STREQ(small, "");
   EXPECT_TRUE(joinPath(small, sizeof(small), "abc", "def"));

   for (const char* path : {"/x", "\\x", "C:/x", "c:\\x"})
      EXPECT_TRUE(isAbsolutePath(path)) << path;
   // A drive letter makes a path absolute only when a slash or backslash follows the colon, so
   // "C:x" counts as relative.
   for (const char* path : {"x", "./x", "C:x", ""})
      EXPECT_FALSE(isAbsolutePath(path)) << path;
}

TEST_F(Folders, UnsetHomeFallsBackToTheMainFolder)
{
   ::unsetenv("HOME");
   resetDirectories();
   {
      // The capture has to be in place before getUserDirectory is called, because that first
      // lookup after the reset prints the message.
      ConsoleCapture capture;
      EXPECT_STREQ(getUserDirectory(), mainDir.c_str());
      EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                    "Platform: HOME is not set; user files go to the main folder " +
                                    mainDir}));
   }

   File file;
   ASSERT_EQ(file.open("prefs.cs", File::Write), File::Ok);
   file.close();
   EXPECT_TRUE(std::filesystem::exists(mainDir + "/prefs.cs"));
   // One folder: a deleted file is not looked for a second time.
   EXPECT_TRUE(deleteFile("prefs.cs"));
   EXPECT_FALSE(deleteFile("prefs.cs"));
}

TEST_F(Folders, OverlongHomeFallsBackToTheMainFolder)
{
   ::setenv("HOME", ("/" + std::string(500, 'h')).c_str(), 1);
   // HOME has 501 characters here. That is below the 511 a path may have, yet the fallback is
   // already expected.
   resetDirectories();
   EXPECT_STREQ(getUserDirectory(), mainDir.c_str());
}

TEST_F(Folders, NoUserDirectoryUsesTheMainFolder)
{
   setNoUserDirectory(true);
   resetDirectories();
   EXPECT_STREQ(getUserDirectory(), mainDir.c_str());
   File file;
   ASSERT_EQ(file.open("saves/one.sav", File::Write), File::Ok);
   file.close();
   EXPECT_TRUE(std::filesystem::exists(mainDir + "/saves/one.sav"));
   EXPECT_FALSE(std::filesystem::exists(home + "/Library"));

   Vector<FileInfo> files;
   dumpPath("saves", files, 0);
   EXPECT_EQ(files.size(), 1u);  // listed once, not once per folder
}

TEST_F(Folders, FileQueries)
{
   writeText(mainDir + "/dir/file.txt", "12345");
   EXPECT_EQ(getFileSize("dir/file.txt"), 5);
   EXPECT_EQ(getFileSize("dir"), -1);
   EXPECT_FALSE(isFile("dir"));
   EXPECT_FALSE(isDirectory("dir/file.txt"));

   // The access time is 1000 and the modification time 2000, so the check below would notice if
   // the two were mixed up.
   struct utimbuf times = {1000, 2000};
   ASSERT_EQ(::utime((mainDir + "/dir/file.txt").c_str(), &times), 0);
   FileTime created = 0, modified = 0;
   EXPECT_TRUE(getFileTimes("dir/file.txt", &created, &modified));
   EXPECT_EQ(modified, 2000u);
   EXPECT_NE(created, 0u);
   // Both results are optional; with null pointers the call only tells whether the file was found.
   EXPECT_TRUE(getFileTimes("dir/file.txt", nullptr, nullptr));

   FileTime a = 5, b = 7;
   EXPECT_EQ(compareFileTimes(a, b), -1);
   EXPECT_EQ(compareFileTimes(b, a), 1);
   EXPECT_EQ(compareFileTimes(a, a), 0);
}

TEST_F(Folders, ShippedFilesAreNeverChangedOrDeleted)
{
   writeText(mainDir + "/shipped.txt", "main");

   // Read-write and append work on the user copy only: a read-write open
   // finds none, an append makes a new one.
   File file;
   EXPECT_EQ(file.open("shipped.txt", File::ReadWrite), File::Closed);
   ASSERT_EQ(file.open("shipped.txt", File::WriteAppend), File::Ok);
   file.write(4, "user");
   file.close();
   EXPECT_EQ(readText(userDir + "/shipped.txt"), "user");
   // The append above made a user copy, so the same read-write open that failed before now
   // succeeds.
   ASSERT_EQ(file.open("shipped.txt", File::ReadWrite), File::Ok);
   file.close();

   EXPECT_TRUE(deleteFile("shipped.txt"));
   EXPECT_FALSE(std::filesystem::exists(userDir + "/shipped.txt"));
   // The main copy is still there and readable, but deleting looks only in the user folder, so the
   // second call finds nothing.
   EXPECT_FALSE(deleteFile("shipped.txt"));
   EXPECT_EQ(readText(mainDir + "/shipped.txt"), "main");
   // Reading still falls back to the shipped copy.
   ASSERT_EQ(file.open("shipped.txt", File::Read), File::Ok);
   EXPECT_EQ(readAll(file), "main");
}

TEST_F(Folders, CreatingFolders)
{
   // Only what stands before the last slash becomes folders. The slash at the end makes slot1 one
   // of them, while image.png further down is taken as a file name and not created.
   EXPECT_TRUE(createFolderPath("saves/slot1/"));
   EXPECT_TRUE(std::filesystem::is_directory(userDir + "/saves/slot1"));
   EXPECT_TRUE(createFolderPath("shots/today/image.png"));
   EXPECT_TRUE(std::filesystem::is_directory(userDir + "/shots/today"));
   EXPECT_FALSE(std::filesystem::exists(userDir + "/shots/today/image.png"));

   // A file in the way of a folder fails.
   writeText(root + "/blocker", "x");
   EXPECT_FALSE(makeFoldersFor((root + "/blocker/sub/file").c_str()));
   // A name without a slash needs no folders, which counts as success.
   EXPECT_TRUE(makeFoldersFor("plainname"));
}

TEST_F(Folders, DumpPathWalksBelowTheFolderUserCopyFirst)
{
   writeText(userDir + "/art/a.png", "1");
   writeText(mainDir + "/art/b.png", "22");
   writeText(mainDir + "/art/sub/c.png", "333");
   writeText(mainDir + "/art/sub/deeper/d.png", "4444");

   Vector<FileInfo> files;
   // The last argument is the depth: 0 lists the folder itself, 1 adds the files in sub, and -1
   // goes down without limit. Over both copies of art that gives 2, 3 and 4 files.
   EXPECT_TRUE(dumpPath("art", files, 0));
   ASSERT_EQ(files.size(), 2u);
   EXPECT_STREQ(files[0].fullPath, (userDir + "/art/a.png").c_str());
   EXPECT_STREQ(files[0].fileName, "a.png");
   EXPECT_EQ(files[0].fileSize, 1);
   EXPECT_STREQ(files[1].fullPath, (mainDir + "/art/b.png").c_str());

   files.clear();
   dumpPath("art", files, -1);
   // The set makes the check independent of the order in which a folder is listed. Each file has a
   // different size, so a size attached to the wrong name would show.
   std::set<std::string> found;
   for (const FileInfo& info : files)
      found.insert(std::string(info.fileName) + ":" + std::to_string(info.fileSize));
   EXPECT_EQ(found, (std::set<std::string>{"a.png:1", "b.png:2", "c.png:3", "d.png:4"}));

   files.clear();
   dumpPath("art", files, 1);
   EXPECT_EQ(files.size(), 3u);
}

TEST_F(Folders, DumpDirectoriesListsOnlyFolders)
{
   writeText(mainDir + "/mods/plain.txt", "x");
   std::filesystem::create_directories(mainDir + "/mods/alpha/inner");
   std::filesystem::create_directories(mainDir + "/mods/beta");

   Vector<StringTableEntry> dirs;
   // With true as the last argument the names are relative to the folder asked for, as in
   // "alpha/inner"; with false they are full paths.
   dumpDirectories("mods", dirs, 0, true);
   std::set<std::string> names(dirs.begin(), dirs.end());
   EXPECT_EQ(names, (std::set<std::string>{"alpha", "beta"}));

   dirs.clear();
   dumpDirectories("mods", dirs, -1, true);
   names = std::set<std::string>(dirs.begin(), dirs.end());
   EXPECT_EQ(names, (std::set<std::string>{"alpha", "alpha/inner", "beta"}));

   dirs.clear();
   // The slash at the end of the folder must not appear twice in the results.
   dumpDirectories((mainDir + "/mods/").c_str(), dirs, 1, false);
   names = std::set<std::string>(dirs.begin(), dirs.end());
   EXPECT_EQ(names, (std::set<std::string>{mainDir + "/mods/alpha", mainDir + "/mods/alpha/inner",
                                           mainDir + "/mods/beta"}));

   EXPECT_TRUE(hasSubDirectory("mods"));
   EXPECT_FALSE(hasSubDirectory("mods/beta"));
   EXPECT_FALSE(hasSubDirectory("missing"));
}

TEST_F(Folders, WalksEndOnSymbolicLinkCycles)
{
   std::filesystem::create_directories(mainDir + "/loop/a");
   writeText(mainDir + "/loop/a/f.txt", "f");
   // Link targets are resolved from the folder holding the link, so "up" leads back to loop and
   // "self" to a. Following either one at unlimited depth would come round to the same folders
   // again and again.
   std::filesystem::create_directory_symlink("..", mainDir + "/loop/a/up");
   std::filesystem::create_directory_symlink(".", mainDir + "/loop/a/self");

   Vector<FileInfo> files;
   dumpPath("loop", files, -1);
   EXPECT_EQ(files.size(), 1u);

   Vector<StringTableEntry> dirs;
   dumpDirectories("loop", dirs, -1, true);
   std::set<std::string> names(dirs.begin(), dirs.end());
   // The links are listed as folders but not entered: there is no "a/up/a", and f.txt was found
   // once.
   EXPECT_EQ(names, (std::set<std::string>{"a", "a/up", "a/self"}));
}

} // namespace
