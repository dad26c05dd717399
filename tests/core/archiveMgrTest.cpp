/*
 * Mounts archives that writeFixture builds from short JSON descriptions and checks what ArchiveMgr
 * finds, reads and reports. Mounting fills a slot and makes the members findable by path,
 * OpenStream returns a stream the caller owns, and unmounting empties the slot and takes its
 * members away. Damage is sorted by where it shows: a bad header or table makes mount fail, while
 * bad member data fails only when that member is opened. The tests use a manager of their own,
 * except the one for script functions, which goes through the shared one.
 */
#include "console/console.h"
#include "core/archiveMgr.h"
#include "core/stream.h"
#include "console/consoleCapture.h"
#include "streamTestFolders.h"

#include <cstring>
#include <filesystem>
#include <memory>

namespace {

struct ArchiveMgrTest : StreamFolders
{
   ArchiveMgr* archives = nullptr;

   void SetUp() override
   {
      StreamFolders::SetUp();
      archives = new ArchiveMgr;
   }

   void TearDown() override
   {
      // The manager is given up through release, not delete, and before the base fixture is torn
      // down, the reverse of the order in SetUp.
      archives->release();
      StreamFolders::TearDown();
   }

   /// The whole member as text, or "<none>" when it does not open.
   std::string readMember(const char* path) { return readWhole(archives->OpenStream(path)); }

   /// A one-member archive description with the given member fields.
   static std::string oneMember(const std::string& fields, const std::string& header = "")
   {
      // The header text goes directly before "members", so it must bring its own trailing comma:
      // with "magic": 1234, the result starts {"magic": 1234, "members": [.
      return "{" + header + "\"members\": [{\"path\": \"m/x.bin\", " + fields + "}]}";
   }
};

// Compression 0 is stored, 1 is deflate and 2 is LZMA. A "pattern" member holds as many generated
// bytes as its number says, the same bytes that pattern() returns for comparison.
const char* const ThreeKinds = R"({"members": [
   {"path": "art/rock.png", "compression": 0, "text": "stored bytes"},
   {"path": "scripts/main.cs.dso", "compression": 1, "pattern": 700000},
   {"path": "lang/en.lng", "compression": 2, "pattern": 300000},
   {"path": "readme.txt", "compression": 1, "text": "no folder"},
   {"path": "empty.bin", "compression": 0, "text": ""}]})";

TEST_F(ArchiveMgrTest, MountsAndReadsEveryKindOfMember)
{
   std::string data = root + "/data";
   writeFixture("twa", data + "/pack.twa", ThreeKinds);

   for (bool readWhole : {false, true})
   {
      // The name is given without its extension and the slot still shows "pack.twa", so mount
      // completes it. With readWhole the archive's bytes are held in memory; otherwise they are
      // read from the file as needed.
      ASSERT_TRUE(archives->mount((data + "/pack").c_str(), readWhole));
      const ArchiveMgr::MountedArchive& slot = archives->getSlot(0);
      EXPECT_STREQ(slot.fileName, "pack.twa");
      EXPECT_STREQ(slot.folder, data.c_str());
      EXPECT_EQ(slot.file && slot.file->contents != nullptr, readWhole);

      EXPECT_EQ(readMember("art/rock.png"), "stored bytes");
      EXPECT_EQ(readMember("scripts/main.cs.dso"), pattern(700000));
      EXPECT_EQ(readMember("lang/en.lng"), pattern(300000));
      EXPECT_EQ(readMember("readme.txt"), "no folder");
      // Member paths are matched without regard to case.
      EXPECT_EQ(readMember("ART/Rock.PNG"), "stored bytes");
      EXPECT_TRUE(archives->isFileInArchive("Lang/EN.lng"));
      // An empty stored member has no window and does not open.
      EXPECT_EQ(readMember("empty.bin"), "<none>");
      EXPECT_EQ(readMember("art/none.png"), "<none>");
      EXPECT_EQ(readMember(""), "<none>");

      // Unmounting takes the full name with its extension. It also frees slot 0, which the second
      // round expects to fill again.
      archives->unmount((data + "/pack.twa").c_str());
      EXPECT_EQ(archives->getSlot(0).fileName, nullptr);
   }
}

TEST_F(ArchiveMgrTest, MemberStreamsAreIndependent)
{
   writeFixture("twa", root + "/pack.twa", ThreeKinds);
   ASSERT_TRUE(archives->mount((root + "/pack.twa").c_str(), false));
   // Two openings of one deflate member decode it twice; a stored window and
   // a decoded member read alternately each see their own bytes.
   std::unique_ptr<Stream> a(archives->OpenStream("scripts/main.cs.dso"));
   std::unique_ptr<Stream> b(archives->OpenStream("scripts/main.cs.dso"));
   std::unique_ptr<Stream> c(archives->OpenStream("art/rock.png"));
   ASSERT_TRUE(a && b && c);
   std::string expected = pattern(700000);
   // Six zeroed bytes for reads of five keep the buffers terminated for the text comparisons.
   char x[6] = {}, y[6] = {}, z[6] = {};
   ASSERT_TRUE(a->read(5, x));
   ASSERT_TRUE(c->read(5, z));
   ASSERT_TRUE(b->read(5, y));
   EXPECT_EQ(std::string(x), expected.substr(0, 5));
   EXPECT_EQ(std::string(y), expected.substr(0, 5));
   EXPECT_STREQ(z, "store");
   // This stream continues at byte 5 of "stored bytes", unmoved by the reads from the other two.
   ASSERT_TRUE(c->read(5, z));
   EXPECT_STREQ(z, "d byt");
}

TEST_F(ArchiveMgrTest, SlotsLaterMountsAndUnmounting)
{
   writeFixture("twa", root + "/base.twa",
                R"({"members": [{"path": "a/same.txt", "text": "base"},
                                {"path": "a/only.txt", "text": "only in base"}]})");
   writeFixture("twa", root + "/patch.twa",
                R"({"members": [{"path": "A/SAME.txt", "compression": 1, "text": "patch"}]})");
   std::string base = root + "/base";
   std::string patch = root + "/patch.twa";

   // Named without its extension, the same archive fills a new slot each time;
   // with it, a second mount finds the first.
   ASSERT_TRUE(archives->mount(base.c_str(), false));
   ASSERT_TRUE(archives->mount(base.c_str(), true));
   EXPECT_STREQ(archives->getSlot(1).fileName, "base.twa");
   // When two slots hold the same path, the lookup gives the member of the later mount, here slot
   // 1.
   EXPECT_EQ(static_cast<ArchivedResource*>(archives->getMembers()->find("a/only.txt"))->mArchive,
             1);
   ASSERT_TRUE(archives->mount(patch.c_str(), false));
   // The full name matches a mounted slot, so the mount is refused and slot 3 stays empty.
   EXPECT_FALSE(archives->mount(patch.c_str(), false));
   EXPECT_EQ(archives->getSlot(3).fileName, nullptr);

   EXPECT_EQ(readMember("a/same.txt"), "patch");
   archives->unmount(patch.c_str());
   // The member from base was only hidden by the one from patch, whose path differs just in case,
   // and it comes back once patch is gone.
   EXPECT_EQ(readMember("a/same.txt"), "base");

   // Unmounting takes the archive's members with it; slot 0 still has them.
   archives->unmount((root + "/base.twa").c_str());
   // Slots 0 and 1 carry the same name, and one call empties only the later of them.
   EXPECT_EQ(archives->getSlot(1).fileName, nullptr);
   EXPECT_STREQ(archives->getSlot(0).fileName, "base.twa");
   EXPECT_EQ(readMember("a/only.txt"), "only in base");
   archives->unmount((root + "/base.twa").c_str());
   EXPECT_EQ(readMember("a/only.txt"), "<none>");
   EXPECT_FALSE(archives->isFileInArchive("a/only.txt"));

   // A later archive in the freed slot is not reached through old entries.
   ASSERT_TRUE(archives->mount(patch.c_str(), false));
   EXPECT_EQ(readMember("a/only.txt"), "<none>");
   EXPECT_EQ(readMember("a/same.txt"), "patch");

   // Mounting what is not there does nothing.
   EXPECT_FALSE(archives->mount((root + "/nothing").c_str(), false));
   EXPECT_FALSE(archives->mount("", false));
   EXPECT_FALSE(archives->mount(nullptr, false));
}

TEST_F(ArchiveMgrTest, AtMostThirtyTwoArchives)
{
   writeFixture("twa", root + "/one.twa", R"({"members": [{"path": "x", "text": "1"}]})");
   // Leaving out the extension lets a single file take a new slot each time, so it can fill the
   // whole table.
   for (U32 i = 0; i < ArchiveMgr::MaxArchives; ++i)
      EXPECT_TRUE(archives->mount((root + "/one").c_str(), false));
   EXPECT_FALSE(archives->mount((root + "/one").c_str(), false));
   EXPECT_EQ(readMember("x"), "1");
}

TEST_F(ArchiveMgrTest, ReadWholeClosesTheFile)
{
   // Counts this process's open descriptors through Linux's /proc. The iterator's own descriptor
   // is part of every count, so it cancels out when counts are compared.
   auto openFiles = []
   {
      auto fds = std::filesystem::directory_iterator("/proc/self/fd");
      return std::distance(begin(fds), end(fds));
   };
   std::string path = root + "/pack.twa";
   writeFixture("twa", path, R"({"members": [{"path": "x", "text": "first"}]})");
   auto before = openFiles();
   ASSERT_TRUE(archives->mount(path.c_str(), true));
   // With the whole archive in memory its file is closed again, so the count is unchanged.
   EXPECT_EQ(openFiles(), before);
   // Mounted without the extension because the full name would be refused as already mounted. This
   // second slot keeps its file open, which adds one descriptor.
   ASSERT_TRUE(archives->mount((root + "/pack").c_str(), false));
   EXPECT_EQ(openFiles(), before + 1);
   EXPECT_EQ(readMember("x"), "first");
   archives->unmount((root + "/pack").c_str()); // names no slot: nothing happens
   EXPECT_EQ(openFiles(), before + 1);
   archives->unmount(path.c_str());
   // The later slot, the one with the open file, is the one that went; the copy in memory still
   // serves "x" below.
   EXPECT_EQ(openFiles(), before);
   EXPECT_EQ(readMember("x"), "first");
}

TEST_F(ArchiveMgrTest, StoredMemberOutlivesUnmount)
{
   // A script may unmount an archive while a stored member is still open (a
   // FileObject reading it): the member keeps its archive file until closed.
   std::string path = root + "/pack.twa";
   writeFixture("twa", path, R"({"members": [{"path": "x", "text": "stored text"}]})");
   for (bool readWhole : {false, true})
   {
      ASSERT_TRUE(archives->mount(path.c_str(), readWhole));
      // A stored member is a window onto the archive's file or its bytes in memory, not a copy, so
      // the stream must keep that source alive after the slot is emptied.
      std::unique_ptr<Stream> member(archives->OpenStream("x"));
      ASSERT_TRUE(member);
      archives->unmount(path.c_str());
      // The path can no longer be opened, although the stream opened earlier goes on reading.
      EXPECT_EQ(archives->OpenStream("x"), nullptr);
      char text[12] = {};
      ASSERT_TRUE(member->read(11, text));
      EXPECT_STREQ(text, "stored text");
   }
}

TEST_F(ArchiveMgrTest, UnknownCompression)
{
   // The code 7 goes into the member table only. Mounting does not look at it, so the failure
   // appears when the member is opened.
   writeFixture("twa", root + "/pack.twa", oneMember(R"("text": "abc", "compressionCode": 7)"));
   ASSERT_TRUE(archives->mount((root + "/pack").c_str(), false));
   ConsoleCapture console;
   EXPECT_EQ(archives->OpenStream("m/x.bin"), nullptr);
   std::string expected = "ArchiveMgr::OpenStream: Unknown compression for 'm/x.bin' in archive '" +
                          root + "/pack.twa'";
   EXPECT_EQ(console.texts(), std::vector<std::string>{expected});
}

TEST_F(ArchiveMgrTest, DamagedArchivesAreNotMounted)
{
   struct Case
   {
      const char* what;
      std::string json;
   };
   // Each case spoils one field or cuts the file short. The huge count and sizes go far beyond
   // what such a small file can hold, so mount has to check them against the file before relying
   // on them.
   const Case cases[] = {
      {"magic", oneMember(R"("text": "abc")", R"("magic": 1234, )")},
      {"version", oneMember(R"("text": "abc")", R"("version": 2, )")},
      {"short header", oneMember(R"("text": "abc")", R"("truncate": 10, )")},
      {"member table cut", oneMember(R"("text": "abc")", R"("truncate": 40, )")},
      {"member count", oneMember(R"("text": "abc")", R"("count": 268435456, )")},
      {"string table size", oneMember(R"("text": "abc")", R"("stringSize": 4294967295, )")},
      {"name offset", oneMember(R"("text": "abc", "nameOffset": 9)")},
      {"folder offset", oneMember(R"("text": "abc", "folderOffset": 4294967295)")},
   };
   for (const Case& c : cases)
   {
      std::string path = root + "/bad.twa";
      writeFixture("twa", path, c.json);
      ConsoleCapture console;
      // The three cases whose names start with m are mounted with readWhole and the other five
      // from the open file, so both ways of reading meet damage.
      EXPECT_FALSE(archives->mount(path.c_str(), c.what[0] == 'm'));
      // A refused mount reports once and leaves nothing half done: no slot is taken and no member
      // is added.
      EXPECT_EQ(console.texts().size(), 1u) << c.what;
      EXPECT_EQ(archives->getSlot(0).fileName, nullptr) << c.what;
      EXPECT_EQ(archives->getMembers()->getCount(), 0) << c.what;
   }
}

TEST_F(ArchiveMgrTest, DamagedMembersDoNotOpen)
{
   struct Case
   {
      const char* what;
      std::string fields;
   };
   // The table entries can be read in all of these; sizes, offsets or packed data are wrong. In
   // the first, "abc" has 3 bytes, so a size of 4 reaches one byte past the end. Sizes near
   // 4294967295 must end in a plain failure as well.
   const Case cases[] = {
      {"stored data past the end", R"("text": "abc", "unpackedSize": 4)"},
      {"data offset past the end", R"("text": "abc", "dataOffset": 4000000)"},
      {"stored size of gigabytes", R"("text": "abc", "unpackedSize": 4294967295)"},
      {"deflate cut", R"("compression": 1, "pattern": 5000, "cutData": 300)"},
      {"deflate size of gigabytes", R"("compression": 1, "pattern": 5000, "unpackedSize": 4294967280)"},
      {"deflate packed size 0", R"("compression": 1, "text": "abc", "packedSize": 0)"},
      {"deflate longer than its data", R"("compression": 1, "text": "abc", "unpackedSize": 4)"},
      {"lzma cut", R"("compression": 2, "pattern": 5000, "cutData": 300)"},
      {"lzma size of gigabytes", R"("compression": 2, "pattern": 5000, "unpackedSize": 4294967280)"},
      {"lzma packed size 0", R"("compression": 2, "text": "abc", "packedSize": 0)"},
      {"lzma properties", R"("compression": 2, "text": "abc", "lzmaProps": "e100001000")"},
      {"lzma longer than its data", R"("compression": 2, "text": "abc", "unpackedSize": 40)"},
   };
   for (const Case& c : cases)
   {
      std::string path = root + "/bad.twa";
      writeFixture("twa", path, oneMember(c.fields));
      ASSERT_TRUE(archives->mount(path.c_str(), false)) << c.what;
      ConsoleCapture console;
      EXPECT_EQ(archives->OpenStream("m/x.bin"), nullptr) << c.what;
      EXPECT_EQ(console.texts().size(), 1u) << c.what;
      // The next case writes and mounts the same full path, which would be refused while this one
      // was still mounted.
      archives->unmount(path.c_str());
   }
}

TEST_F(ArchiveMgrTest, ScriptFunctions)
{
   writeFixture("twa", root + "/pack.twa", R"({"members": [{"path": "x", "text": "abc"}]})");
   // Finds a registered script function by name, skipping class methods, and calls it as the
   // console would. The argument vector includes the function's own name, so its size has to equal
   // both the minimum and the maximum count.
   auto call = [](const char* name, std::vector<const char*> argv)
   {
      for (const ConsoleConstructor* c : ConsoleConstructor::all())
      {
         if (!c->className && !strcmp(c->funcName, name))
         {
            // ASSERT_NE returns from the lambda alone, so after a failure here the test itself
            // goes on.
            ASSERT_NE(c->vc, nullptr);
            EXPECT_EQ(c->mina, S32(argv.size()));
            EXPECT_EQ(c->maxa, S32(argv.size()));
            c->vc(nullptr, S32(argv.size()), argv.data());
            return;
         }
      }
      FAIL() << name;
   };
   std::string path = root + "/pack";
   call("mountArchive", {"mountArchive", path.c_str(), "TRUE"});
   ArchiveMgr* shared = ArchiveMgr::getShared();
   // The contents are in memory, which shows that the text "TRUE" was taken as true for the
   // readWhole argument.
   EXPECT_NE(shared->getSlot(0).file->contents, nullptr);
   EXPECT_TRUE(shared->isFileInArchive("x"));
   std::string file = path + ".twa";
   call("UnmountArchive", {"UnmountArchive", file.c_str()});
   EXPECT_FALSE(shared->isFileInArchive("x"));
   // Drops the shared manager so that its state does not carry over into other tests.
   ArchiveMgr::destroyShared();
}

} // namespace
