// exec's choice between a script's source and its compiled file, on real
// files: a main folder and a user folder made for each test.
#include "console/console.h"
#include "console/codeBlock.h"
#include "core/stringTable.h"
#include "platform/platformFile.h"
#include "consoleCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

class ExecTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      char root[] = "/tmp/execTestXXXXXX";
      ASSERT_TRUE(mkdtemp(root));
      mRoot = root;
      mMain = mRoot + "/main";
      mHome = mRoot + "/home";
      mUser = mHome + "/Library/Preferences/TernwickGames/MudgraveEp2";
      ASSERT_EQ(std::system(("mkdir -p " + mMain + " " + mUser).c_str()), 0);
      char cwd[4096];
      ASSERT_TRUE(getcwd(cwd, sizeof(cwd)));
      mSavedCwd = cwd;
      const char* home = std::getenv("HOME");
      mHadHome = home != nullptr;
      mSavedHome = home ? home : "";
      ASSERT_EQ(chdir(mMain.c_str()), 0);
      setenv("HOME", mHome.c_str(), 1);
      resetDirectories();
      Con::setVariable("$Scripts::ignoreDSOs", "");
   }

   void TearDown() override
   {
      Con::setVariable("$Scripts::ignoreDSOs", "");
      Con::setVariable("$DOVIK::SaveGame::extension", "");
      EXPECT_EQ(chdir(mSavedCwd.c_str()), 0);
      if (mHadHome)
         setenv("HOME", mSavedHome.c_str(), 1);
      else
         unsetenv("HOME");
      resetDirectories();
      std::system(("rm -rf " + mRoot).c_str());
   }

   static void write(const std::string& path, const std::string& bytes)
   {
      std::ofstream out(path, std::ios::binary);
      out << bytes;
   }

   static std::string read(const std::string& path)
   {
      std::ifstream in(path, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
   }

   static bool exists(const std::string& path)
   {
      struct stat info;
      return ::stat(path.c_str(), &info) == 0;
   }

   /// Sets a file's modification time, in seconds from now.
   static void age(const std::string& path, long secondsFromNow)
   {
      struct utimbuf times;
      times.actime = times.modtime = time(nullptr) + secondsFromNow;
      ASSERT_EQ(utime(path.c_str(), &times), 0);
   }

   /// Runs exec on the file and gives what it printed, one line per message.
   static std::string exec(const char* file, bool* result = nullptr)
   {
      ConsoleCapture capture;
      bool ok = strToBool(Con::executef("exec", file));
      if (result)
         *result = ok;
      std::string out;
      for (const std::string& line : capture.texts())
         out += line + "\n";
      return out;
   }

   std::string mRoot, mMain, mHome, mUser, mSavedCwd, mSavedHome;
   bool mHadHome = false;
};

TEST_F(ExecTest, CompiledFileIsReusedUntilTheSourceIsNewer)
{
   write(mMain + "/x.cs", "echo(\"first\");");
   EXPECT_EQ(exec("x.cs"), "first\n");
   ASSERT_TRUE(exists(mUser + "/x.cs.dso"));

   // A changed source that is not newer than the compiled file is not read.
   write(mMain + "/x.cs", "echo(\"second\");");
   age(mMain + "/x.cs", -100);
   EXPECT_EQ(exec("x.cs"), "first\n");

   // Once newer, it is compiled again and the new compiled file runs.
   age(mMain + "/x.cs", 100);
   EXPECT_EQ(exec("x.cs"), "second\n");
   age(mMain + "/x.cs", -100);
   EXPECT_EQ(exec("x.cs"), "second\n");
}

TEST_F(ExecTest, CompiledFileOfAnotherVersionIsIgnored)
{
   write(mMain + "/old.cs", "echo(\"from source\");");
   write(mUser + "/old.cs.dso", std::string("\x23\0\0\0", 4) + "whatever follows");
   age(mMain + "/old.cs", -100);
   EXPECT_EQ(exec("old.cs"),
             "exec: Found an old DSO (old.cs.dso, ver 35 < 36), ignoring\nfrom source\n");
   // The source was compiled again over it.
   EXPECT_EQ(read(mUser + "/old.cs.dso").substr(0, 4), std::string("\x24\0\0\0", 4));
}

TEST_F(ExecTest, DamagedCompiledFileFallsBackToTheSource)
{
   write(mMain + "/bad.cs", "echo(\"from source\");");
   write(mUser + "/bad.cs.dso", std::string("\x24\0\0\0\xff\xff\xff\x7f", 8));
   age(mMain + "/bad.cs", -100);
   bool ok = false;
   std::string out = exec("bad.cs", &ok);
   EXPECT_TRUE(ok);
   // One loader error, then the script runs from its source.
   EXPECT_NE(out.find("\nfrom source\n"), std::string::npos) << out;
   EXPECT_EQ(out.find('\n'), out.rfind('\n', out.size() - 2)) << out;

   // Without a source, the damaged file is all there is.
   write(mUser + "/lone.cs.dso", std::string("\x24\0\0\0\x01", 5));
   out = exec("lone.cs", &ok);
   EXPECT_FALSE(ok);
   EXPECT_NE(out.find("exec: Invalid script file lone.cs\n"), std::string::npos) << out;
}

TEST_F(ExecTest, IgnoringCompiledFilesNeitherReadsNorWritesThem)
{
   write(mMain + "/y.cs", "echo(\"source\");");
   write(mMain + "/z.cs", "echo(\"source z\");");
   EXPECT_EQ(exec("z.cs"), "source z\n");
   write(mMain + "/z.cs", "echo(\"changed z\");");
   age(mMain + "/z.cs", -100);

   Con::setBoolVariable("$Scripts::ignoreDSOs", true);
   EXPECT_EQ(exec("y.cs"), "source\n");
   EXPECT_FALSE(exists(mUser + "/y.cs.dso"));
   EXPECT_EQ(exec("z.cs"), "changed z\n");
}

TEST_F(ExecTest, SourceOnlyScriptsAndEditorScripts)
{
   write(mMain + "/prefs.cs", "echo(\"prefs\");");
   EXPECT_EQ(exec("prefs.cs"), "prefs\n");
   EXPECT_FALSE(exists(mUser + "/prefs.cs.dso"));

   Con::setVariable("$DOVIK::SaveGame::extension", "sav");
   write(mMain + "/slot1.SAV", "echo(\"saved game\");");
   EXPECT_EQ(exec("slot1.SAV"), "saved game\n");
   EXPECT_FALSE(exists(mUser + "/slot1.SAV.dso"));

   write(mMain + "/tool.ed.gui", "echo(\"editor\");");
   EXPECT_EQ(exec("tool.ed.gui"), "editor\n");
   EXPECT_TRUE(exists(mUser + "/tool.ed.gui.edso"));
   EXPECT_FALSE(exists(mUser + "/tool.ed.gui.dso"));
}

TEST_F(ExecTest, FilesOpenByTheNameAsWritten)
{
   // The same name in another letter case is already interned.
   StringTable->insert("casecheck.cs");
   write(mMain + "/CaseCheck.cs", "echo(\"found\");");
   EXPECT_EQ(exec("CaseCheck.cs"), "found\n");
   EXPECT_TRUE(exists(mUser + "/CaseCheck.cs.dso"));
}

TEST_F(ExecTest, CompileWritesTheCompiledFile)
{
   write(mMain + "/c.cs", "echo(\"compiled\");");
   ConsoleCapture capture;
   EXPECT_STREQ(Con::executef("compile", "c.cs"), "1");
   EXPECT_TRUE(exists(mUser + "/c.cs.dso"));
   EXPECT_STREQ(Con::executef("compile", "c.cs", "other.dso"), "1");
   EXPECT_TRUE(exists(mUser + "/other.dso"));

   // Syntax errors are reported by the compiler; compile still answers true.
   write(mMain + "/broken.cs", "echo(;");
   EXPECT_STREQ(Con::executef("compile", "broken.cs"), "1");
   EXPECT_STREQ(Con::executef("compile", "absent.cs"), "0");
   std::vector<std::string> texts = capture.texts();
   EXPECT_EQ(texts.front(), "Compiling c.cs...");
   EXPECT_EQ(texts.back(), "compile: invalid script file absent.cs.");
}

} // namespace
