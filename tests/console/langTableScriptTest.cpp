// Language tables as scripts use them: the LangTable methods, the core table
// and the mod variables through which the GUI finds a table.
#include "console/langTable.h"
#include "simTestFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Gives each test its own temporary folder with two small language files. In a file every string
// is a length byte followed by its characters, and a string's id is its position.
class LangTableScript : public SimTest
{
protected:
   std::string folder;

   void SetUp() override
   {
      SimTest::SetUp();
      // mkdtemp replaces the X characters in place, so the pattern has to be a writable array.
      char pattern[] = "/tmp/langTableXXXXXX";
      ASSERT_NE(::mkdtemp(pattern), nullptr);
      folder = pattern;
      // The literal is split after \x03 because a, b and c are hex digits and would be taken into
      // the escape. The size is 4 + 4 + 6 = 14 bytes.
      write("en.lng", std::string("\x03" "abc" "\x03" "two" "\x05" "three", 14));
      // The byte E9 is é in Latin-1; the table returns it as the two UTF-8 bytes C3 A9.
      write("fr.lng", std::string("\x02" "\xE9t", 3));
   }
   void TearDown() override
   {
      std::filesystem::remove_all(folder);
      SimTest::TearDown();
   }

   // Replaces an existing file, which the reload check relies on. The temporary stream closes at
   // the end of the statement, so the bytes are written before the caller goes on.
   void write(const char* name, const std::string& bytes)
   {
      std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
   }
   std::string path(const char* name) const { return folder + "/" + name; }
};

TEST_F(LangTableScript, Methods)
{
   LangTable* table = make<LangTable>("Strings");
   {
      ConsoleCapture capture;
      // The first language added gets id 0 and becomes the current one at once, hence the message.
      EXPECT_EQ(method(table, "addLanguage", path("en.lng").c_str(), "English"), "0");
      EXPECT_EQ(capture.texts(), std::vector<std::string>{"Language English [" + path("en.lng") +
                                                          "] activated."});
   }
   EXPECT_EQ(method(table, "addLanguage", path("fr.lng").c_str()), "1");
   // A file that cannot be opened gives -1 and takes no id, so the count below stays 2.
   EXPECT_EQ(method(table, "addLanguage", path("none.lng").c_str(), "None"), "-1");
   EXPECT_EQ(method(table, "getNumLang"), "2");
   EXPECT_EQ(method(table, "getCurrentLanguage"), "0");
   EXPECT_EQ(method(table, "getString", "1"), "two");
   EXPECT_EQ(method(table, "getString", "9"), "");
   EXPECT_EQ(method(table, "getString", "-1"), "");
   EXPECT_EQ(method(table, "getLangName", "0"), "English");
   EXPECT_EQ(method(table, "getLangName", "1"), "");  // no name given
   EXPECT_EQ(method(table, "getLangName", "-1"), "");
   EXPECT_EQ(method(table, "getLangName", "2"), "");

   {
      ConsoleCapture capture;
      // The language was added without a name, which leaves two spaces in the message.
      method(table, "setCurrentLanguage", "1");
      EXPECT_EQ(capture.texts(),
                std::vector<std::string>{"Language  [" + path("fr.lng") + "] activated."});
   }
   EXPECT_EQ(method(table, "getCurrentLanguage"), "1");
   EXPECT_EQ(method(table, "getString", "0"), "\xC3\xA9t");
   // The read that met the end of the file added an empty string as id 1.
   EXPECT_EQ(method(table, "getString", "1"), "");
   EXPECT_EQ(method(table, "getString", "2"), "three");  // from the default language
   // An id outside the table is ignored and the current language stays.
   method(table, "setCurrentLanguage", "7");
   EXPECT_EQ(method(table, "getCurrentLanguage"), "1");

   // reload reads the current language's file again.
   write("fr.lng", std::string("\x03" "new", 4));
   method(table, "reload");
   EXPECT_EQ(method(table, "getString", "0"), "new");
   // Language 1 is now both current and default, so id 2 no longer falls back to the English
   // "three".
   method(table, "setDefaultLanguage", "1");
   EXPECT_EQ(method(table, "getString", "2"), "");
}

TEST_F(LangTableScript, CoreTable)
{
   EXPECT_EQ(call("getCoreLangTable"), "0");
   EXPECT_EQ(getCoreLangString(0), nullptr);

   LangTable* table = make<LangTable>("CoreStrings");
   method(table, "addLanguage", path("en.lng").c_str());
   SimObject* other = make<SimObject>("NotATable");
   // One name belongs to no object, the other to an object of the wrong type. Both are reported in
   // the same words and leave the core table unset.
   for (const char* bad : {"NoSuchObject", "NotATable"})
   {
      ConsoleCapture capture;
      call("setCoreLangTable", bad);
      EXPECT_EQ(capture.texts(), std::vector<std::string>{
                                     std::string("setCoreLangTable - Unable to find LanTable '") +
                                     bad + "'"});
      EXPECT_EQ(call("getCoreLangTable"), "0");
   }

   call("setCoreLangTable", "CoreStrings");
   EXPECT_EQ(call("getCoreLangTable"), idText(table));
   EXPECT_STREQ(getCoreLangString(0), "abc");
   call("setCoreLangTable", idText(other).c_str());  // refused: the old table stays
   EXPECT_EQ(getCoreLangTable(), table);

   // Deleting the table must also clear the core table, or the lookups below would use a dead
   // object.
   table->deleteObject();
   EXPECT_EQ(call("getCoreLangTable"), "0");
   EXPECT_EQ(getCoreLangString(0), nullptr);
}

TEST_F(LangTableScript, ModVariablesFindTables)
{
   LangTable* table = make<LangTable>();
   SimObject* other = make<SimObject>();

   // Outside any script the core lookup reads $I18N::common.
   EXPECT_EQ(findCoreLangTable(), nullptr);
   // The variable holds the object's id as text, and an id of another type of object counts as no
   // table.
   Con::setVariable("$I18N::common", idText(table).c_str());
   EXPECT_EQ(findCoreLangTable(), table);
   Con::setVariable("$I18N::common", idText(other).c_str());
   EXPECT_EQ(findCoreLangTable(), nullptr);
   // Script variables are global, so the id is removed again before the next part.
   Con::setVariable("$I18N::common", "");

   Con::setVariable("$I18N::my_mod_2", idText(table).c_str());
   // The space and the dash both become underscores, so "my mod-2" leads to $I18N::my_mod_2, the
   // same variable as the name below.
   EXPECT_EQ(findModLangTable("my mod-2"), table);
   EXPECT_EQ(findModLangTable("my_mod_2"), table);
   EXPECT_EQ(findModLangTable("other"), nullptr);
   EXPECT_EQ(findModLangTable(nullptr), nullptr);
   Con::setVariable("$I18N::my_mod_2", "");
}

} // namespace
