/*
 * Checks how a table of languages finds a string, first in the current language and then in the
 * default one, and how changing either choice loads and releases language files. The tables are
 * filled from languages built in memory or from files in an archive and on disk, and captured
 * console text shows the order of loading and release. The last two tests cover turning a mod
 * name, or the path of the running script, into an I18N variable name.
 */
#include "console/consoleCapture.h"
#include "console/langTable.h"
#include "core/archiveMgr.h"
#include "core/langFile.h"
#include "core/resourceManager.h"
#include "streamTestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A null text is skipped, so that id has no string. A null at the end adds no entry at all: {"ja",
// nullptr} gives a language of one string, and id 1 lies past its end.
LangFile* languageOf(std::vector<const char*> texts)
{
   LangFile* language = new LangFile;
   for (U32 i = 0; i < texts.size(); ++i)
      if (texts[i])
         language->setString(i, texts[i]);
   return language;
}

std::string text(const LangTable& table, U32 id)
{
   const char* t = table.getString(id);
   return t ? t : "<none>";
}

TEST(LangTable, CurrentLanguageFallsBackToTheDefault)
{
   LangTable table;
   EXPECT_EQ(text(table, 0), "<none>");
   EXPECT_EQ(table.addLanguageFile(languageOf({"yes", "no", "maybe"}), "English"), 0);
   EXPECT_EQ(table.addLanguageFile(languageOf({"ja", nullptr})), 1);
   // The first language added becomes both default and current; adding the second changes neither.
   EXPECT_EQ(table.getDefaultLanguage(), 0);
   EXPECT_EQ(table.getCurrentLanguage(), 0);
   table.setCurrentLanguage(1);
   EXPECT_EQ(text(table, 0), "ja");
   EXPECT_EQ(text(table, 1), "no");  // an empty entry of the current language
   EXPECT_EQ(text(table, 2), "maybe");
   EXPECT_EQ(text(table, 3), "<none>");
   EXPECT_EQ(text(table, LangFile::NoString), "<none>");
   EXPECT_EQ(text(table, U32(-2)), "<none>");
   // The length follows the same fallback as the text: id 2 is "maybe" from the default language.
   EXPECT_EQ(table.getStringLength(2), 5u);
   EXPECT_EQ(table.getStringLength(3), 0u);
   EXPECT_STREQ(table.getLanguage(0)->getLangName(), "English");

   // Ids out of range change nothing and print nothing.
   ConsoleCapture capture;
   for (S32 id : {-1, 2, 100})
   {
      table.setCurrentLanguage(id);
      table.setDefaultLanguage(id);
   }
   EXPECT_EQ(capture.texts(), std::vector<std::string>());
   EXPECT_EQ(table.getCurrentLanguage(), 1);
   EXPECT_EQ(table.getDefaultLanguage(), 0);
}

struct LangTableFiles : StreamFolders
{
   void SetUp() override
   {
      StreamFolders::SetUp();
      // Each hex string is one record, a length byte and then the text: 03 616263 is "abc".
      writeFixture("twa", root + "/lang.twa", R"({"members": [
         {"path": "lang/en.lng", "hex": "03616263"},
         {"path": "lang/fr.lng", "compression": 1, "hex": "03646566"}]})");
      ASSERT_TRUE(ArchiveMgr::getShared()->mount((root + "/lang").c_str(), false));
      // The escape ends at g, which is no hex digit; a text starting with a to f would be
      // swallowed into it.
      writeText(mainDir + "/lang/de.lng", "\x03ghi");
   }
   void TearDown() override
   {
      ResourceMgr::destroyShared();
      ArchiveMgr::destroyShared();
      StreamFolders::TearDown();
   }
};

TEST_F(LangTableFiles, OnlyTheDefaultAndCurrentLanguagesStayLoaded)
{
   LangTable table;
   {
      ConsoleCapture capture;
      EXPECT_EQ(table.addLanguage("lang/en.lng", "English"), 0);
      EXPECT_EQ(capture.texts(),
                std::vector<std::string>{"Language English [lang/en.lng] activated."});
   }
   EXPECT_EQ(table.addLanguage("lang/fr.lng", "French"), 1);
   EXPECT_EQ(table.addLanguage("lang/de.lng"), 2);  // found on disk
   {
      ConsoleCapture capture;
      EXPECT_EQ(table.addLanguage("lang/xx.lng", "None"), -1);
      EXPECT_EQ(capture.texts(), std::vector<std::string>());
   }
   EXPECT_EQ(table.getNumLang(), 3);
   EXPECT_EQ(table.getLanguage(1)->getNumStrings(), 0u);  // not read until chosen

   ConsoleCapture capture;
   table.setCurrentLanguage(1);
   EXPECT_EQ(text(table, 0), "def");
   table.setCurrentLanguage(2);
   EXPECT_EQ(text(table, 0), "ghi");
   // The new language is activated before the old one is deactivated. Leaving English printed no
   // deactivation because it is still the default, and German was added without a name, hence the
   // two spaces.
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                 "Language French [lang/fr.lng] activated.",
                                 "Language  [lang/de.lng] activated.",
                                 "Language French [lang/fr.lng] deactivated.",
                             }));
   EXPECT_EQ(table.getLanguage(1)->getNumStrings(), 0u);
   // One record gives two strings, since reading adds an empty one at the end of the file.
   EXPECT_EQ(table.getLanguage(0)->getNumStrings(), 2u);  // the default stays

   // Choosing the current language again keeps it loaded.
   table.setCurrentLanguage(2);
   EXPECT_EQ(text(table, 0), "ghi");

   // A new default releases the old one, unless it is current.
   table.setDefaultLanguage(1);
   // Current is 2 and default is now 1, so language 0 is neither and is released. Making 0 current
   // and then default loads it again and leaves 1 as the one to release.
   EXPECT_EQ(table.getLanguage(0)->getNumStrings(), 0u);
   table.setCurrentLanguage(0);
   table.setDefaultLanguage(0);
   EXPECT_EQ(table.getLanguage(1)->getNumStrings(), 0u);
   EXPECT_EQ(text(table, 0), "abc");
   table.setDefaultLanguage(0);
   EXPECT_EQ(text(table, 0), "abc");

   table.reloadCurrent();
   EXPECT_EQ(text(table, 0), "abc");
}

TEST(LangTable, VariableNames)
{
   struct Case
   {
      const char* name;
      U32 size;
      const char* expected;
   };
   // The prefix takes 6 characters, so a size of 10 leaves room for 3 and the terminator. Size 9
   // is refused outright, not cut to 2. Spaces and hyphens become underscores, and a run of them
   // gives just one.
   const Case cases[] = {
       {"my mod-2", 256, "I18N::my_mod_2"},
       {"game", 256, "I18N::game"},
       {"a__b -c", 256, "I18N::a_b_c"},
       {"_x", 256, "I18N::_x"},
       {"abcdef", 10, "I18N::abc"},
       {"abc", 9, nullptr},
       {nullptr, 256, nullptr},
   };
   for (const Case& c : cases)
   {
      // Old content shows that a refused call empties the buffer instead of leaving it alone.
      char buffer[256] = "stale";
      const char* result = sanitiseVarName(c.name, buffer, c.size);
      if (!c.expected)
      {
         EXPECT_EQ(result, nullptr);
         EXPECT_STREQ(buffer, "");
      }
      else
         EXPECT_STREQ(result, c.expected);
   }
}

const char* sRunning = nullptr;
const char* runningFile() { return sRunning; }

TEST(LangTable, ModOfTheRunningScript)
{
   char buffer[256];
   EXPECT_STREQ(currentModLangVarName(buffer, sizeof(buffer)), "I18N::common");
   Con::setRunningFileNameSource(&runningFile);
   sRunning = "game/ui/main.cs";
   EXPECT_STREQ(currentModLangVarName(buffer, sizeof(buffer)), "I18N::game");
   sRunning = "main.cs";
   {
      ConsoleCapture capture;
      EXPECT_EQ(currentModLangVarName(buffer, sizeof(buffer)), nullptr);
      EXPECT_EQ(capture.texts(), std::vector<std::string>{
                                     "Illegal CodeBlock path detected in sanitiseVarName() (no "
                                     "mod directory): main.cs"});
   }
   sRunning = nullptr;
   EXPECT_STREQ(currentModLangVarName(buffer, sizeof(buffer)), "I18N::common");
   // The source is shared by the whole process, so it is cleared to keep later tests from calling
   // runningFile.
   Con::setRunningFileNameSource(nullptr);
}

} // namespace
