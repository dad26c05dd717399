// tools/scriptc: exit status, messages on stderr, and the compiled file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ToolRun
{
   int status;
   std::string output;  ///< what the tool wrote to stderr
};

ToolRun runScriptc(const std::string& arguments)
{
   std::string command = std::string(GAME_BINARY_DIR) + "/tools/scriptc " + arguments +
                         " 2>&1 1>/dev/null";  // only what goes to stderr
   FILE* pipe = popen(command.c_str(), "r");
   ToolRun run{-1, ""};
   char chunk[512];
   size_t n;
   while ((n = std::fread(chunk, 1, sizeof(chunk), pipe)) > 0)
      run.output.append(chunk, n);
   int status = pclose(pipe);
   run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
   return run;
}

void writeFile(const std::string& path, const char* text)
{
   FILE* f = std::fopen(path.c_str(), "wb");
   std::fputs(text, f);
   std::fclose(f);
}

} // namespace

TEST(Scriptc, CompilesOrReports)
{
   char dir[] = "/tmp/scriptcXXXXXX";
   ASSERT_TRUE(mkdtemp(dir));
   const std::string good = std::string(dir) + "/good.cs";
   const std::string bad = std::string(dir) + "/bad.cs";
   writeFile(good, "function f(%a) { return %a + 1; }\n");
   writeFile(bad, "function f(%a) {\n return %a +;\n}\n");

   ToolRun run = runScriptc(good);
   EXPECT_EQ(run.status, 0) << run.output;
   EXPECT_EQ(access((good + ".dso").c_str(), F_OK), 0);

   run = runScriptc(good + " " + dir + "/named.out");
   EXPECT_EQ(run.status, 0);
   EXPECT_EQ(access((std::string(dir) + "/named.out").c_str(), F_OK), 0);

   run = runScriptc(bad);
   EXPECT_EQ(run.status, 1);
   EXPECT_NE(run.output.find("bad.cs Line: 2 - parse error"), std::string::npos) << run.output;
   EXPECT_NE(access((bad + ".dso").c_str(), F_OK), 0);

   EXPECT_EQ(runScriptc(std::string(dir) + "/missing.cs").status, 1);
   EXPECT_EQ(runScriptc("").status, 2);
   std::system((std::string("rm -rf ") + dir).c_str());
}
