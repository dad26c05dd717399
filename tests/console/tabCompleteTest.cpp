/*
 * Presses the tab key on a small input line and checks the text and cursor that Con::tabComplete
 * leaves behind. Each press feeds the previous result back in, so repeated presses step through
 * the matches. Method completion runs against substitute object services, which are installed for
 * that test and reset at its end.
 */
#include "console/console.h"
#include "console/consoleNamespace.h"
#include "core/stringTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Line
{
   char text[256] = {};
   U32 cursor = 0;

   explicit Line(const char* start)
   {
      strcpy(text, start);
      cursor = U32(strlen(text));
   }
   std::string press(bool forward = true, U32 max = sizeof(text))
   {
      // The text is completed in place, and the returned cursor must be kept because the next
      // press starts from it.
      cursor = Con::tabComplete(text, cursor, max, forward);
      return text;
   }
};

void tabMethod(SimObject*, S32, const char**) {}

bool sObjectAlive = true;
// Only its address is used, as a non-null object pointer. The substitute services never read
// through it.
int sObject;
SimObject* findTabObject(const char* text)
{
   bool known = strcmp(text, "MyObj") == 0 || strcmp(text, "5000") == 0;
   return known && sObjectAlive ? reinterpret_cast<SimObject*>(&sObject) : nullptr;
}
U32 tabObjectId(SimObject*) { return 5000; }
Namespace* tabObjectNamespace(SimObject*) { return Con::lookupNamespace("TabObjNs"); }

TEST(TabComplete, GlobalFunctionsForwardAndBack)
{
   Line line("echo(nsTest");
   EXPECT_EQ(line.press(), "echo(nsTestEcho");
   // Five characters of "echo(" and ten of "nsTestEcho" make 15, so the cursor stands at the end.
   EXPECT_EQ(line.cursor, 15u);
   EXPECT_EQ(line.press(), "echo(nsTestHalf");
   EXPECT_EQ(line.press(), "echo(nsTestIsYes");
   EXPECT_EQ(line.press(), "echo(nsTestNothing");
   EXPECT_EQ(line.press(), "echo(nsTestUpToThree");
   EXPECT_EQ(line.press(), "echo(nsTestUpToThree");  // past the last: stays
   EXPECT_EQ(line.press(false), "echo(nsTestNothing");

   Line fresh("nsTestH");
   // A first press backwards also completes.
   EXPECT_EQ(fresh.press(false), "nsTestHalf");
   Line none("nsTestZzz");
   EXPECT_EQ(none.press(), "nsTestZzz");
   EXPECT_EQ(none.cursor, 9u);
   Line empty("");
   EXPECT_EQ(empty.press(), "");
}

TEST(TabComplete, VariablesAndShortBuffers)
{
   Con::setVariable("tabVarAlpha", "1");
   Con::setVariable("tabVarBeta", "1");
   Line line("$tabVar");
   EXPECT_EQ(line.press(), "$tabVarAlpha");
   EXPECT_EQ(line.press(), "$tabVarBeta");

   Line cut("x $tabV");
   // Eight bytes hold seven characters and the terminator, and the text already has seven, so
   // nothing can be added.
   EXPECT_EQ(cut.press(true, 8), "x $tabV");  // keeps within 7 characters
}

TEST(TabComplete, ObjectMethods)
{
   Namespace* ns = Con::lookupNamespace("TabObjNs");
   // The prefix "set" must match setA and setB and pass over getC.
   for (const char* method : {"setA", "setB", "getC"})
      ns->addNativeFunction(StringTable->insert(method), &tabMethod, "", 2, 2);
   Con::SimServices services;
   services.findObject = &findTabObject;
   services.getId = &tabObjectId;
   services.getNamespace = &tabObjectNamespace;
   Con::setSimServices(services);

   Line line("MyObj.set");
   EXPECT_EQ(line.press(), "MyObj.setA");
   EXPECT_EQ(line.press(), "MyObj.setB");
   sObjectAlive = false;  // deleted between two presses
   // With the object gone the completion falls back to global functions. Skipping the six
   // characters of "MyObj." leaves the name that must be a function.
   std::string fallback = line.press();
   EXPECT_EQ(fallback.rfind("MyObj.set", 0), 0u);
   EXPECT_TRUE(Con::isFunction(fallback.c_str() + 6)) << fallback;

   Line unknown("Nobody.set");
   EXPECT_EQ(unknown.press(), "Nobody.set");
   Line noName(".set");
   EXPECT_EQ(noName.press(), ".set");

   sObjectAlive = true;
   // The services are global, so the defaults are put back for the tests that follow.
   Con::setSimServices(Con::SimServices());
}

} // namespace
