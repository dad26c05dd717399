/*
 * Checks how Dictionary::exportVariables writes matching variables as assignment statements to the
 * console, to a file or to a stream given by the caller. The fixture fills one dictionary with
 * text, integer, float and bound variables; each test exports a pattern and compares the exact
 * output.
 */
#include "console/console.h"
#include "console/consoleDictionary.h"
#include "console/consoleTypes.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "consoleCapture.h"
#include "platform/platformTestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct VariableExport : PlatformFolders
{
   Dictionary dict;
   S32 bound = 9;

   void SetUp() override
   {
      PlatformFolders::SetUp();
      dict.setVariable(StringTable->insert("$pref::Name"), "say \"hi\"\tnow");
      dict.add(StringTable->insert("$PREF::count"))->setIntValue(7);
      dict.add(StringTable->insert("$pref::rate"))->setFloatValue(0.5f);
      dict.addVariable("$pref::bound", TypeS32, &bound);
      dict.setVariable(StringTable->insert("$other"), "x");
   }
};

TEST_F(VariableExport, ToTheConsoleSortedWithoutLineEnds)
{
   ConsoleCapture capture;
   dict.exportVariables("$pref::*", nullptr, false);
   // The order ignores case and does not follow insertion, which began with Name. Entries set as
   // numbers are written bare, while text and the bound S32 are quoted, with quotes and tabs
   // escaped.
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                  "$pref::bound = \"9\";",
                                  "$PREF::count = 7;",
                                  "$pref::Name = \"say \\\"hi\\\"\\tnow\";",
                                  "$pref::rate = 0.5;",
                              }));
   capture.clear();
   dict.exportVariables("$nothing*", nullptr, false);
   EXPECT_TRUE(capture.lines().empty());
}

TEST_F(VariableExport, ToFilesAndStreams)
{
   dict.exportVariables("$other", "prefs.cs", false);
   dict.exportVariables("$pref::c*", "prefs.cs", true);
   dict.exportVariables("$other", "fresh.cs", true);  // appending makes a missing file
   // The second export appended, so both statements remain. Lines in a file end in \r\n, unlike
   // those on the console.
   EXPECT_EQ(readText(userDir + "/prefs.cs"), "$other = \"x\";\r\n$PREF::count = 7;\r\n");
   EXPECT_EQ(readText(userDir + "/fresh.cs"), "$other = \"x\";\r\n");
   dict.exportVariables("$pref::r*", "prefs.cs", false);
   EXPECT_EQ(readText(userDir + "/prefs.cs"), "$pref::rate = 0.5;\r\n");

   // The statement takes 15 bytes, so the zero fill leaves the text terminated for the comparison.
   char block[64] = {};
   MemStream stream(sizeof(block), block);
   dict.exportVariables("$other", nullptr, false, &stream);
   EXPECT_STREQ(block, "$other = \"x\";\r\n");

   // A folder in the file's place makes opening it for writing fail.
   std::filesystem::create_directories(userDir + "/folder.cs");
   ConsoleCapture capture;
   dict.exportVariables("$other", "folder.cs", false);
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{"Unable to open file 'folder.cs for writing."}));
}

TEST_F(VariableExport, LongValuesAreCut)
{
   // Escaping turns each quote into two characters, so the value alone would need 4000; the whole
   // line is cut to 1023.
   std::string quotes(2000, '"');
   dict.setVariable(StringTable->insert("$long"), quotes.c_str());
   ConsoleCapture capture;
   dict.exportVariables("$long", nullptr, false);
   ASSERT_EQ(capture.lines().size(), 1u);
   EXPECT_EQ(capture.lines()[0].text.size(), 1023u);
}

} // namespace
