// The file and path script functions against per-test user and main folders.
#include "console/console.h"
#include "console/fileChooser.h"
#include "consoleCapture.h"
#include "core/archiveMgr.h"
#include "core/resourceManager.h"
#include "core/streamTestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The first element of argv is the function's name and counts towards the argument count. The
// result is copied into a std::string, so a test can keep it across later calls, as the resource
// search does with its first match.
std::string run(std::vector<const char*> argv)
{
   return Con::executeGlobal(S32(argv.size()), argv.data());
}

// Splits at whitespace and sorts, so a list compares equal whatever order its folders were read
// in. A file name holding a space would come out as two words.
std::vector<std::string> sortedWords(const std::string& text)
{
   std::vector<std::string> words;
   std::istringstream in(text);
   for (std::string word; in >> word;)
      words.push_back(word);
   std::sort(words.begin(), words.end());
   return words;
}

using FileFunctions = StreamFolders;

TEST_F(FileFunctions, TestCreateDeleteAndList)
{
   // The two saves folders hold one file each, so a function that looks in only one of the roots
   // fails one of the checks below.
   writeText(userDir + "/saves/one.sav", "12345");
   writeText(mainDir + "/saves/two.sav", "1");
   writeText(mainDir + "/art/a/b/c.png", "");

   EXPECT_EQ(run({"getWorkingDirectory"}), mainDir);
   EXPECT_EQ(run({"isFile", "saves/one.sav"}), "1");
   EXPECT_EQ(run({"isFile", "saves/two.sav"}), "1");
   EXPECT_EQ(run({"isFile", "saves"}), "0");
   EXPECT_EQ(run({"fileSize", "saves/one.sav"}), "5");
   // A missing file gives -1, which keeps it apart from an empty file of size 0.
   EXPECT_EQ(run({"fileSize", "saves/none.sav"}), "-1");

   EXPECT_EQ(run({"isWriteableFileName", "saves/one.sav"}), "1");
   EXPECT_EQ(run({"isWriteableFileName", "saves/new.sav"}), "1");
   // The folder must already exist: saves does, so a new name in it is accepted, while nowhere
   // does not. A bare name without a folder is refused too.
   EXPECT_EQ(run({"isWriteableFileName", "nowhere/new.sav"}), "0");
   EXPECT_EQ(run({"isWriteableFileName", "new.sav"}), "0");

   EXPECT_EQ(sortedWords(run({"getFileList", "saves"})),
             (std::vector<std::string>{"one.sav", "two.sav"}));
   // art holds only the folder a, and folders are not listed as files.
   EXPECT_EQ(run({"getFileList", "art"}), "");
   EXPECT_EQ(run({"getDirectoryList", "art"}), "a");
   // With -1 the listing goes down the tree and gives paths relative to the start, so b appears as
   // a/b. Without it only the first level is listed.
   EXPECT_EQ(sortedWords(run({"getDirectoryList", "art/", "-1"})),
             (std::vector<std::string>{"a", "a/b"}));
   EXPECT_EQ(run({"getDirectoryList", "art/a/b"}), "");

   // The last part of the path becomes a folder as well, although no slash follows it, and it is
   // made under the main folder.
   EXPECT_EQ(run({"createPath", "levels/one"}), "1");
   EXPECT_TRUE(std::filesystem::is_directory(mainDir + "/levels/one"));

   EXPECT_EQ(run({"fileDelete", "saves/one.sav"}), "1");
   EXPECT_FALSE(std::filesystem::exists(userDir + "/saves/one.sav"));
   EXPECT_EQ(run({"fileDelete", "saves/one.sav"}), "0");
}

TEST_F(FileFunctions, PathsOutsideTheGameFoldersAreRefused)
{
   writeText(root + "/outside.txt", "keep");
   std::string absolute = root + "/outside.txt";
   ConsoleCapture capture;
   EXPECT_EQ(run({"fileDelete", absolute.c_str()}), "0");
   EXPECT_EQ(run({"fileDelete", "../outside.txt"}), "0");
   EXPECT_EQ(run({"fileDelete", "saves/../../outside.txt"}), "0");
   EXPECT_EQ(run({"createPath", "/tmp/x"}), "0");
   EXPECT_EQ(run({"getFileList", ".."}), "");
   // This path would resolve to a folder inside the game, yet it is refused: a ".." part is
   // rejected as such and not worked out first.
   EXPECT_EQ(run({"getDirectoryList", "a/.."}), "");
   // Here the source path is acceptable and only the destination climbs, so both arguments have to
   // be checked.
   EXPECT_EQ(run({"pathCopy", "a.txt", "../b.txt"}), "0");
   EXPECT_TRUE(std::filesystem::exists(root + "/outside.txt"));
   ASSERT_EQ(capture.lines().size(), 7u);
   for (const ConsoleCapture::Line& line : capture.lines())
      EXPECT_EQ(line.level, U32(Con::Error)) << line.text;
   EXPECT_EQ(capture.lines()[1].text, "fileDelete: the path \"../outside.txt\" is refused: it must "
                                      "be relative and stay inside the game's folders.");

   // A name that merely holds dots is no climb.
   EXPECT_EQ(run({"createPath", "a..b/...c"}), "1");
}

ResourceObj* createPlainResource()
{
   return new ResourceObj;
}

// Reports success without reading the stream, because the searches need only the resources' names.
bool readPlainResource(ResourceObj*, Stream&)
{
   return true;
}

TEST_F(FileFunctions, ResourceSearch)
{
   ResourceMgr* manager = ResourceMgr::getShared();
   manager->registerType(".png", createPlainResource, readPlainResource);
   writeFixture("twa", root + "/art.twa", R"({"members": [
      {"path": "art/rock.png", "text": "r"},
      {"path": "art/tree.png", "text": "t"},
      {"path": "art/note.txt", "text": "n"}]})");
   ASSERT_TRUE(ArchiveMgr::getShared()->mount((root + "/art").c_str(), false));
   // The searches below match loaded resources, so both pictures are loaded first. The text file
   // never is, and no type is registered for it.
   ASSERT_NE(manager->load("art/rock.png"), nullptr);
   ASSERT_NE(manager->load("art/tree.png"), nullptr);

   std::vector<std::string> found{run({"findFirstFile", "art/*.png"})};
   found.push_back(run({"findNextFile", "art/*.png"}));
   EXPECT_EQ(run({"findNextFile", "art/*.png"}), "");
   std::sort(found.begin(), found.end());
   EXPECT_EQ(found, (std::vector<std::string>{"art/rock.png", "art/tree.png"}));

   // Counting runs its own search, so the next step starts over.
   std::string first = run({"findFirstFile", "art/*.png"});
   EXPECT_EQ(run({"getFileCount", "art/*.png"}), "2");
   EXPECT_EQ(run({"findNextFile", "art/*.png"}), first);

   // Several patterns go in one string, separated by a space or, as below, by a tab.
   EXPECT_EQ(run({"getFileCountMultiExpr", "*rock* *tree*"}), "2");
   // Only art/rock.png can match: art/note.txt lies in the mounted archive, where isFile sees it,
   // but it was never loaded. So the next step already finds nothing.
   EXPECT_NE(run({"findFirstFileMultiExpr", "*.txt\t*rock*"}), "");
   EXPECT_EQ(run({"findNextFileMultiExpr", "*.txt\t*rock*"}), "");
   EXPECT_EQ(run({"isFile", "art/note.txt"}), "1");

   run({"PurgeResources"});
   EXPECT_EQ(run({"getFileCount", "*"}), "0");
   // Both managers are shared by the whole process, so they are emptied and destroyed here to keep
   // the mount and the registered type out of later tests.
   manager->clear();
   ResourceMgr::destroyShared();
   ArchiveMgr::destroyShared();
}

TEST(FileChoosers, ChosenPathsCannotChangeTheCallbackScript)
{
   Con::evaluate("function onPickedFile(%path) { return \"got:\" @ %path; }");
   ConsoleCapture capture;
   // Pasted between quotes in a script, this text would end the string and run echo. The callback
   // must receive it unchanged, and the empty capture shows that echo did not run.
   const char* sneaky = "a\"); echo(\"injected\"); (\"\\b.cs";
   EXPECT_EQ(std::string(runChosenFileCallback("onPickedFile", sneaky)), std::string("got:") + sneaky);
   EXPECT_EQ(capture.texts(), std::vector<std::string>());
}

} // namespace
