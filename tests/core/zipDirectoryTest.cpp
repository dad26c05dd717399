/*
 * Checks that a zip archive's directory is read into a list of entries and that members can be
 * opened from it by index. Each test builds an archive from a JSON description, damaged on purpose
 * in the later ones, and opens it. Damage to the directory itself makes opening fail with an empty
 * list, while false values inside one member's record come to light only when that member is
 * opened. Each such failure must give exactly one console message.
 */
#include "core/zipDirectory.h"
#include "console/consoleCapture.h"
#include "streamTestFolders.h"

namespace {

struct ZipDirectoryTest : StreamFolders
{
   std::string zip;
   void SetUp() override
   {
      // The base class is set up first, before root is used to build the path.
      StreamFolders::SetUp();
      zip = root + "/maps.zip";
   }
};

// Six records lead to four entries: the folder and the bzip2 member are left out, so empty.txt has
// index 3. The JSON escape in the third member stands for a single backslash, which is taken as a
// folder separator.
const char* const Members = R"({"folders": ["levels/"], "members": [
   {"name": "levels/one.mis", "method": "deflate", "pattern": 40000},
   {"name": "readme.txt", "method": "stored", "text": "hello"},
   {"name": "levels\\two.mis", "method": "stored", "text": "two"},
   {"name": "packed.bz", "method": "bzip2", "text": "dropped"},
   {"name": "empty.txt", "method": "stored", "text": ""}]})";

TEST_F(ZipDirectoryTest, ListsStoredAndDeflatedMembers)
{
   writeFixture("zip", zip, Members);
   ZipDirectory dir;
   ASSERT_TRUE(dir.open(zip.c_str()));
   const Vector<ZipDirectory::Entry>& entries = dir.getEntries();
   ASSERT_EQ(entries.size(), 4u);
   // Members appear under a folder named after the archive without its extension: levels/one.mis
   // in maps.zip is found in maps/levels.
   std::string maps = root + "/maps";
   EXPECT_EQ(std::string(entries[0].folder), maps + "/levels");
   EXPECT_STREQ(entries[0].name, "one.mis");
   EXPECT_EQ(entries[0].compression, U32(ZipDirectory::Deflate));
   EXPECT_EQ(entries[0].unpackedSize, 40000u);
   EXPECT_EQ(std::string(entries[1].folder), maps);
   EXPECT_STREQ(entries[1].name, "readme.txt");
   EXPECT_EQ(entries[1].compression, U32(ZipDirectory::Stored));
   EXPECT_EQ(std::string(entries[2].folder), maps + "/levels");
   EXPECT_STREQ(entries[2].name, "two.mis");

   EXPECT_EQ(readWhole(dir.openMember(0)), pattern(40000));
   EXPECT_EQ(readWhole(dir.openMember(1)), "hello");
   EXPECT_EQ(readWhole(dir.openMember(2)), "two");
   // Index 3 is the empty member, which is listed but gives no stream. Index 4 is one past the end
   // of the list.
   EXPECT_EQ(readWhole(dir.openMember(3)), "<none>");
   EXPECT_EQ(readWhole(dir.openMember(4)), "<none>");

   // Opening again forgets the old list.
   EXPECT_FALSE(dir.open((root + "/none.zip").c_str()));
   EXPECT_EQ(dir.getEntries().size(), 0u);
}

TEST_F(ZipDirectoryTest, DamagedOrUnsupportedFilesGiveNoList)
{
   struct Case
   {
      const char* what;
      std::string json;
   };
   const std::string members = R"("members": [{"name": "a.txt", "text": "abc"},
                                               {"name": "b.txt", "method": "deflate", "text": "bbb"}])";
   // A patch names a record, a byte offset in it and the new bytes in hex, low byte first. "0300"
   // claims 3 entries where 2 exist, in both the count for this disk and the total. Patching only
   // the first count to 1 makes the two disagree. "ffffff7f" puts the directory at 0x7FFFFFFF. The
   // archive comment moves the end record away from the last bytes of the file.
   const Case cases[] = {
      {"comment", "{" + members + R"(, "comment": "hi"})"},
      {"more entries than there are", "{" + members + R"(, "patch": [["eocd", 8, "0300"], ["eocd", 10, "0300"]]})"},
      {"entries on other disks", "{" + members + R"(, "patch": [["eocd", 8, "0100"]]})"},
      {"directory past the end", "{" + members + R"(, "patch": [["eocd", 16, "ffffff7f"]]})"},
      {"damaged header signature", "{" + members + R"(, "patch": [["cd", 0, "00"]]})"},
      {"name longer than the file", "{" + members + R"(, "patch": [["cd", 28, "ffff"]]})"},
      {"not a zip", R"({"members": [], "patch": [["eocd", 0, "00000000"]]})"},
   };
   for (const Case& c : cases)
   {
      writeFixture("zip", zip, c.json);
      ZipDirectory dir;
      // A new capture for each case, so the count of one belongs to that case alone.
      ConsoleCapture console;
      EXPECT_FALSE(dir.open(zip.c_str())) << c.what;
      EXPECT_EQ(dir.getEntries().size(), 0u) << c.what;
      EXPECT_EQ(console.texts().size(), 1u) << c.what;
   }
}

TEST_F(ZipDirectoryTest, LyingMemberRecords)
{
   // The second central header starts after the first one's 46 bytes and
   // its name "a.txt".
   const std::string members = R"({"members": [{"name": "a.txt", "text": "abc"},
                                               {"name": "b.txt", "method": "deflate", "text": "bbbbbbbb"}],
                                   "patch": [["cd", 42, "ffffff00"], ["cd", 71, "01"], ["cd", 75, "ffffff7f"]]})";
   // The second header begins at 46 + 5 = 51. Offset 42 sends the first member's data to
   // 0x00FFFFFF, past the end of the file. Offsets 71 and 75 are bytes 20 and 24 of the second
   // header: a packed size of 1 and an unpacked size of 0x7FFFFFFF.
   writeFixture("zip", zip, members);
   ZipDirectory dir;
   // Opening still succeeds, because the directory is well formed and the false values matter only
   // to openMember.
   ASSERT_TRUE(dir.open(zip.c_str()));
   ASSERT_EQ(dir.getEntries().size(), 2u);
   for (U32 i = 0; i < 2; ++i)
   {
      ConsoleCapture console;
      EXPECT_EQ(dir.openMember(i), nullptr) << i;
      EXPECT_EQ(console.texts().size(), 1u) << i;
   }
}

} // namespace
