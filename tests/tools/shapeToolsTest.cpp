// tools/mkshape and tools/shapetool: exit status, errors by description
// line, the files written, the listing and writing back.
#include "toolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Binary mode keeps the bytes as they are for the comparison of shape files. A file that cannot be
// opened reads as an empty string.
std::string readAll(const std::string& path)
{
   std::ifstream in(path, std::ios::binary);
   return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(ShapeTools, MakeListAndWriteBack)
{
   char dir[] = "/tmp/shapetoolsXXXXXX";
   ASSERT_TRUE(mkdtemp(dir));
   const std::string folder = dir;
   writeFile(folder + "/crate.shape", R"(version 28 exporter 3
texture crate.png checker 2 200 150 100 100 75 50
material crate
ifl sea sea.ifl "sea1.png 2" sea2.png
node root
object box node root
mesh box 1 1 1 material crate
detail d 8
sequence open keys 2
spin root 0 0 1
trigger 0.5 4
)");
   writeFile(folder + "/bad.shape", "node a\nnode b parent c\n");

   ToolRun run = runTool("mkshape", folder + "/crate.shape " + folder + "/out");
   ASSERT_EQ(run.status, 0) << run.output;
   const std::string dts = folder + "/out/crate.dts";
   for (const char* made : {"/out/crate.dts", "/out/crate.png", "/out/sea.ifl"})
      EXPECT_TRUE(std::filesystem::exists(folder + made)) << made;
   // One line per frame: a frame given with a count keeps it, and a frame without one stays bare.
   EXPECT_EQ(readAll(folder + "/out/sea.ifl"), "sea1.png 2\nsea2.png\n");

   // The listing goes to standard output, so this run has to ask for that stream; the default
   // would collect only the errors.
   run = runTool("shapetool", "info " + dts, ToolOutput::Listing);
   EXPECT_EQ(run.status, 0);
   // Pieces of the listing that follow from the description. The box has 6 faces of 4 vertices,
   // which makes 24, and 6 faces of 2 triangles of 3 indices, which makes 36.
   for (const char* line : {"version 28 exporter 3\n", "nodes 1\n0 \"root\" parent -1",
                            "meshes 1\n0 frames 1 per-frame 24 vertices 24",
                            "  tris start 0 count 36 material 0\n",
                            "0 \"open\" keys 2 duration 1 priority 0 flags toolbegin 0\n",
                            "  rotation {0}\n", "triggers 1\n0 at 0.5 number 4 on\n",
                            "materials 2\n0 \"crate\" flags 0x0",
                            "1 \"\" flags 0x8000000", "shaders 0\n"})
      EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;

   // Written back in the current version, then again: the same bytes.
   EXPECT_EQ(runTool("shapetool", "write " + dts + " " + folder + "/again.dts").status, 0);
   // The second file is written from the first rewritten one, so equal bytes mean that reading and
   // writing lose nothing once a file is in the current version.
   EXPECT_EQ(runTool("shapetool", "write " + folder + "/again.dts " + folder + "/twice.dts").status, 0);
   EXPECT_EQ(readAll(folder + "/again.dts"), readAll(folder + "/twice.dts"));
   // If neither file had been written, both would read as empty and the comparison above would
   // pass.
   EXPECT_NE(readAll(folder + "/again.dts"), "");

   run = runTool("mkshape", folder + "/bad.shape " + folder + "/out");
   EXPECT_EQ(run.status, 1);
   // The whole output is compared, so nothing besides this one line may be printed.
   EXPECT_EQ(run.output, folder + "/bad.shape: line 2: no node 'c'\n");
   EXPECT_EQ(runTool("mkshape", folder + "/missing.shape " + folder).status, 1);
   // The text description is not a binary shape, so shapetool must fail on it with status 1,
   // unlike the unknown command "list" below, which is a wrong call and gives 2.
   EXPECT_EQ(runTool("shapetool", "info " + folder + "/bad.shape").status, 1);
   EXPECT_EQ(runTool("mkshape", "").status, 2);
   EXPECT_EQ(runTool("shapetool", "list " + dts).status, 2);
   std::filesystem::remove_all(folder);
}
