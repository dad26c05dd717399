// exec's choice between a script's source and its compiled file, on real
// files: a main folder and a user folder made for each test.
#include "console/console.h"
#include "console/codeBlock.h"
#include "platform/platformTestFolders.h"
#include "consoleCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <utime.h>

namespace {

class ExecTest : public PlatformFolders
{
protected:
   void SetUp() override
   {
      PlatformFolders::SetUp();
      std::filesystem::create_directories(userDir);
      Con::setVariable("$Scripts::ignoreDSOs", "");
   }

   void TearDown() override
   {
      Con::setVariable("$Scripts::ignoreDSOs", "");
      Con::setVariable("$DOVIK::SaveGame::extension", "");
      PlatformFolders::TearDown();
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

};

TEST_F(ExecTest, CompiledFileIsReusedUntilTheSourceIsNewer)
{
   writeText(mainDir + "/x.cs", "echo(\"first\");");
   EXPECT_EQ(exec("x.cs"), "first\n");
   ASSERT_TRUE(exists(userDir + "/x.cs.dso"));

   // A changed source that is not newer than the compiled file is not read.
   writeText(mainDir + "/x.cs", "echo(\"second\");");
   age(mainDir + "/x.cs", -100);
   EXPECT_EQ(exec("x.cs"), "first\n");

   // Once newer, it is compiled again and the new compiled file runs.
   age(mainDir + "/x.cs", 100);
   EXPECT_EQ(exec("x.cs"), "second\n");
   age(mainDir + "/x.cs", -100);
   EXPECT_EQ(exec("x.cs"), "second\n");
}

TEST_F(ExecTest, CompiledFileOfAnotherVersionIsIgnored)
{
   writeText(mainDir + "/old.cs", "echo(\"from source\");");
   writeText(userDir + "/old.cs.dso", std::string("\x23\0\0\0", 4) + "whatever follows");
   age(mainDir + "/old.cs", -100);
   EXPECT_EQ(exec("old.cs"),
             "exec: Found an old DSO (old.cs.dso, ver 35 < 36), ignoring\nfrom source\n");
   // The source was compiled again over it.
   EXPECT_EQ(readText(userDir + "/old.cs.dso").substr(0, 4), std::string("\x24\0\0\0", 4));
}

TEST_F(ExecTest, DamagedCompiledFileFallsBackToTheSource)
{
   writeText(mainDir + "/bad.cs", "echo(\"from source\");");
   writeText(userDir + "/bad.cs.dso", std::string("\x24\0\0\0\xff\xff\xff\x7f", 8));
   age(mainDir + "/bad.cs", -100);
   bool ok = false;
   std::string out = exec("bad.cs", &ok);
   EXPECT_TRUE(ok);
   // One loader error, then the script runs from its source.
   EXPECT_NE(out.find("\nfrom source\n"), std::string::npos) << out;
   EXPECT_EQ(out.find('\n'), out.rfind('\n', out.size() - 2)) << out;

   // Without a source, the damaged file is all there is.
   writeText(userDir + "/lone.cs.dso", std::string("\x24\0\0\0\x01", 5));
   out = exec("lone.cs", &ok);
   EXPECT_FALSE(ok);
   EXPECT_NE(out.find("exec: Invalid script file lone.cs\n"), std::string::npos) << out;
}

TEST_F(ExecTest, IgnoringCompiledFilesNeitherReadsNorWritesThem)
{
   writeText(mainDir + "/y.cs", "echo(\"source\");");
   writeText(mainDir + "/z.cs", "echo(\"source z\");");
   EXPECT_EQ(exec("z.cs"), "source z\n");
   writeText(mainDir + "/z.cs", "echo(\"changed z\");");
   age(mainDir + "/z.cs", -100);

   Con::setBoolVariable("$Scripts::ignoreDSOs", true);
   EXPECT_EQ(exec("y.cs"), "source\n");
   EXPECT_FALSE(exists(userDir + "/y.cs.dso"));
   EXPECT_EQ(exec("z.cs"), "changed z\n");
}

TEST_F(ExecTest, SourceOnlyScriptsAndEditorScripts)
{
   writeText(mainDir + "/prefs.cs", "echo(\"prefs\");");
   EXPECT_EQ(exec("prefs.cs"), "prefs\n");
   EXPECT_FALSE(exists(userDir + "/prefs.cs.dso"));

   Con::setVariable("$DOVIK::SaveGame::extension", "sav");
   writeText(mainDir + "/slot1.SAV", "echo(\"saved game\");");
   EXPECT_EQ(exec("slot1.SAV"), "saved game\n");
   EXPECT_FALSE(exists(userDir + "/slot1.SAV.dso"));

   writeText(mainDir + "/tool.ed.gui", "echo(\"editor\");");
   EXPECT_EQ(exec("tool.ed.gui"), "editor\n");
   EXPECT_TRUE(exists(userDir + "/tool.ed.gui.edso"));
   EXPECT_FALSE(exists(userDir + "/tool.ed.gui.dso"));
}

TEST_F(ExecTest, FilesOpenByTheNameAsWritten)
{
   // The same name in another letter case is already interned.
   StringTable->insert("casecheck.cs");
   writeText(mainDir + "/CaseCheck.cs", "echo(\"found\");");
   EXPECT_EQ(exec("CaseCheck.cs"), "found\n");
   EXPECT_TRUE(exists(userDir + "/CaseCheck.cs.dso"));
}

TEST_F(ExecTest, CompileWritesTheCompiledFile)
{
   writeText(mainDir + "/c.cs", "echo(\"compiled\");");
   ConsoleCapture capture;
   EXPECT_STREQ(Con::executef("compile", "c.cs"), "1");
   EXPECT_TRUE(exists(userDir + "/c.cs.dso"));
   EXPECT_STREQ(Con::executef("compile", "c.cs", "other.dso"), "1");
   EXPECT_TRUE(exists(userDir + "/other.dso"));

   // Syntax errors are reported by the compiler; compile still answers true.
   writeText(mainDir + "/broken.cs", "echo(;");
   EXPECT_STREQ(Con::executef("compile", "broken.cs"), "1");
   EXPECT_STREQ(Con::executef("compile", "absent.cs"), "0");
   std::vector<std::string> texts = capture.texts();
   EXPECT_EQ(texts.front(), "Compiling c.cs...");
   EXPECT_EQ(texts.back(), "compile: invalid script file absent.cs.");
}

} // namespace
