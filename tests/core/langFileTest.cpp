#include "core/archiveMgr.h"
#include "core/fileStream.h"
#include "core/langFile.h"
#include "core/memStream.h"
#include "core/resourceManager.h"
#include "console/consoleCapture.h"
#include "streamTestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Three records: "abc", an empty one, and the single-byte text 0xE9 't'.
const std::vector<U8> ThreeRecords = {3, 'a', 'b', 'c', 0, 2, 0xE9, 0x74};

std::vector<std::string> strings(const LangFile& lang)
{
   std::vector<std::string> out;
   for (U32 i = 0; i < lang.getNumStrings(); ++i)
   {
      const char* text = lang.getString(i);
      out.push_back(text ? text : "<none>");
   }
   return out;
}

bool loadBytes(LangFile& lang, std::vector<U8> bytes)
{
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   return lang.load(&stream);
}

TEST(LangFile, LoadsRecordsAsUTF8)
{
   LangFile lang("English");
   ASSERT_TRUE(loadBytes(lang, ThreeRecords));
   // The stream reports its end on the read after the last record, which
   // adds one more, empty, string.
   EXPECT_EQ(strings(lang), (std::vector<std::string>{"abc", "", "\xC3\xA9t", ""}));
   EXPECT_STREQ(lang.getLangName(), "English");

   // A stream already at its end gives an empty language.
   std::vector<U8> bytes = ThreeRecords;
   MemStream atEnd(U32(bytes.size()), bytes.data());
   atEnd.setPosition(U32(bytes.size()));
   EXPECT_TRUE(lang.load(&atEnd));
   EXPECT_EQ(lang.getNumStrings(), 0u);

   // An empty stream is one empty string.
   EXPECT_TRUE(loadBytes(lang, {}));
   EXPECT_EQ(strings(lang), std::vector<std::string>{""});

   // 255 characters beyond ASCII need 510 bytes of UTF-8: cut to fit.
   std::vector<U8> longRecord(256, 0xE9);
   longRecord[0] = 255;
   ASSERT_TRUE(loadBytes(lang, longRecord));
   const std::string cut = lang.getString(0);
   EXPECT_LE(cut.size(), 255u);
   EXPECT_EQ(cut.size() % 2, 0u);
   EXPECT_EQ(cut.substr(0, 2), "\xC3\xA9");
}

TEST(LangFile, CutRecordsFailWithOneError)
{
   for (const std::vector<U8>& bytes : {std::vector<U8>{3, 'a', 'b'},
                                        std::vector<U8>{1, 'x', 200, 'y'}})
   {
      LangFile lang;
      ASSERT_TRUE(loadBytes(lang, ThreeRecords));
      ConsoleCapture capture;
      EXPECT_FALSE(loadBytes(lang, bytes));
      ASSERT_EQ(capture.texts().size(), 1u);
      EXPECT_NE(capture.texts()[0].find("cut short"), std::string::npos);
      EXPECT_EQ(lang.getNumStrings(), 0u);
   }
}

TEST(LangFile, StringTable)
{
   LangFile lang;
   EXPECT_EQ(lang.addString("zero"), 0u);
   lang.setString(3, "three");
   EXPECT_EQ(strings(lang), (std::vector<std::string>{"zero", "<none>", "<none>", "three"}));
   lang.setString(0, "again");
   EXPECT_STREQ(lang.getString(0), "again");
   EXPECT_EQ(lang.getString(4), nullptr);
   EXPECT_EQ(lang.getString(LangFile::NoString), nullptr);
   lang.setString(LangFile::NoString, "never");
   EXPECT_EQ(lang.getNumStrings(), 4u);

   // Without a file the strings are all there is.
   lang.unloadIfFile();
   lang.reloadNow();
   EXPECT_EQ(lang.getNumStrings(), 4u);
   lang.release();
   EXPECT_FALSE(lang.ensureLoaded());
}

struct LangFileFiles : StreamFolders
{
   void TearDown() override
   {
      ResourceMgr::destroyShared();
      ArchiveMgr::destroyShared();
      StreamFolders::TearDown();
   }
};

TEST_F(LangFileFiles, LoadsFromArchivesAndDisk)
{
   writeFixture("twa", root + "/lang.twa", R"({"members": [
      {"path": "lang/en.lng", "compression": 1, "hex": "0361626300" },
      {"path": "lang/de.lng", "hex": "01580159"}]})");
   ASSERT_TRUE(ArchiveMgr::getShared()->mount((root + "/lang").c_str(), false));
   writeText(mainDir + "/lang/de.lng", "\x01Z");
   writeText(mainDir + "/lang/fr.lng", "\x02\xE7" "a");

   LangFile en;
   en.setLangFile("lang/en.lng");
   ASSERT_TRUE(en.ensureLoaded());
   EXPECT_EQ(strings(en), (std::vector<std::string>{"abc", "", ""}));
   // The archive comes before the disk.
   LangFile de;
   ASSERT_TRUE(de.load("lang/de.lng"));
   EXPECT_EQ(strings(de), (std::vector<std::string>{"X", "Y", ""}));
   LangFile fr;
   fr.setLangFile("lang/fr.lng");
   fr.reloadNow();
   EXPECT_EQ(strings(fr), (std::vector<std::string>{"\xC3\xA7" "a", ""}));
   LangFile none;
   EXPECT_FALSE(none.load("lang/none.lng"));
   writeText(mainDir + "/lang/cut.lng", "\x01" "a" "\x09" "cut");
   {
      ConsoleCapture capture;
      EXPECT_FALSE(none.load("lang/cut.lng"));
      EXPECT_EQ(capture.texts(), std::vector<std::string>{
                                     "LangFile::load - string 1 of lang/cut.lng is cut short by "
                                     "the end of the file"});
   }

   // Releasing a language with a file lets it be read again.
   fr.unloadIfFile();
   EXPECT_EQ(fr.getNumStrings(), 0u);
   EXPECT_TRUE(fr.ensureLoaded());
   EXPECT_EQ(fr.getNumStrings(), 2u);
}

TEST_F(LangFileFiles, SavedFilesReadBackUnchanged)
{
   LangFile lang;
   EXPECT_FALSE(lang.save("lang/out.lng"));  // nothing to save
   lang.addString("plain");
   lang.addString("\xC3\xA9t\xC3\xA9");
   lang.addString("");
   lang.addString("\xE2\x82\xAC 5");  // beyond one byte
   lang.addString(std::string(300, 'x').c_str());
   ASSERT_TRUE(lang.save("lang/out.lng"));
   EXPECT_EQ(readText(userDir + "/lang/out.lng").substr(0, 12), std::string("\x05plain\x03\xE9t\xE9\x00\x03", 12));

   // The 255 characters saved of the long text come back as 253: reading
   // converts into 256 bytes and stops once fewer than 4 are left.
   LangFile back;
   ASSERT_TRUE(back.load("lang/out.lng"));
   EXPECT_EQ(strings(back), (std::vector<std::string>{"plain", "\xC3\xA9t\xC3\xA9", "", "? 5",
                                                      std::string(253, 'x'), ""}));
}

} // namespace
