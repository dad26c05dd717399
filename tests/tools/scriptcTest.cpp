// tools/scriptc: exit status, messages on stderr, and the compiled file.
#include "toolRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Leaves the output choice at its default, so run.output holds what the compiler wrote to standard
// error, where its messages go.
ToolRun runScriptc(const std::string& arguments)
{
   return runTool("scriptc", arguments);
}

} // namespace

TEST(Scriptc, CompilesOrReports)
{
   // A writable array and not a pointer to a literal, because mkdtemp replaces the six X
   // characters in place.
   char dir[] = "/tmp/scriptcXXXXXX";
   ASSERT_TRUE(mkdtemp(dir));
   const std::string good = std::string(dir) + "/good.cs";
   const std::string bad = std::string(dir) + "/bad.cs";
   writeFile(good, "function f(%a) { return %a + 1; }\n");
   writeFile(bad, "function f(%a) {\n return %a +;\n}\n");

   // Without a second argument the compiled file takes the source's name with .dso appended; with
   // one, as below, it takes that name.
   ToolRun run = runScriptc(good);
   EXPECT_EQ(run.status, 0) << run.output;
   EXPECT_EQ(access((good + ".dso").c_str(), F_OK), 0);

   run = runScriptc(good + " " + dir + "/named.out");
   EXPECT_EQ(run.status, 0);
   EXPECT_EQ(access((std::string(dir) + "/named.out").c_str(), F_OK), 0);

   run = runScriptc(bad);
   EXPECT_EQ(run.status, 1);
   EXPECT_NE(run.output.find("bad.cs Line: 2 - parse error"), std::string::npos) << run.output;
   // A failed compile must not leave an output file behind.
   EXPECT_NE(access((bad + ".dso").c_str(), F_OK), 0);

   EXPECT_EQ(runScriptc(std::string(dir) + "/missing.cs").status, 1);
   // Status 2 is for a wrong call, here one without arguments; status 1 is for a file that could
   // not be compiled or read.
   EXPECT_EQ(runScriptc("").status, 2);
   std::system((std::string("rm -rf ") + dir).c_str());
}
