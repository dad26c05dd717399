// Object declarations whose failures need classes no script library has: a
// console class that is no SimObject, an object that refuses registration,
// and a datablock whose preload fails.
#include "console/console.h"
#include "console/consoleObject.h"
#include "console/simDatablock.h"
#include "platform/platform.h"
#include "console/codeBlock.h"
#include "consoleEnvironment.h"
#include "simTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Evaluates short script declarations that must fail and checks what they leave behind: no object
// under the declared name and a single console line. The three classes bring about the failures
// from the C++ side, and IMPLEMENT_CONOBJECT makes their names usable in script. The fixture's run
// hands back both the printed lines and the script's result, while the last test goes to CodeBlock
// directly to switch calls off.
class DeclTestPlain : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   DECLARE_CONOBJECT(DeclTestPlain);
};
IMPLEMENT_CONOBJECT(DeclTestPlain);

class DeclTestRefusing : public SimObject
{
   typedef SimObject Parent;

public:
   bool onAdd() override { return false; }
   DECLARE_CONOBJECT(DeclTestRefusing);
};
IMPLEMENT_CONOBJECT(DeclTestRefusing);

class DeclTestBlock : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   bool preload(bool server, char errorBuffer[PreloadErrorSize]) override
   {
      // This text ends up in the console line after the object's name, as in "preload failed for
      // C: missing shape."
      strCopyN(errorBuffer, "missing shape", PreloadErrorSize - 1);
      return false;
   }
   DECLARE_CONOBJECT(DeclTestBlock);
};
IMPLEMENT_CONOBJECT(DeclTestBlock);

namespace {

class ObjectDeclarationTest : public SimTest
{
protected:
   /// Evaluates the text as a file's statements; gives the console lines.
   std::vector<std::string> run(const char* text, std::string* result = nullptr)
   {
      ConsoleCapture capture;
      std::string value = Con::evaluate(text, false, "decl.cs");
      if (result)
         *result = value;
      return capture.texts();
   }
};

TEST_F(ObjectDeclarationTest, FailuresLeaveNoObjectAndOneMessage)
{
   struct Case
   {
      const char* text;
      const char* message;
   };
   // Each declaration is followed by the test of its result.
   const Case cases[] = {
       {"%made = new DeclTestPlain(A);\nreturn %made @ isObject(A);\n",
        "Unable to instantiate non-SimObject class DeclTestPlain."},
       {"%made = new DeclTestRefusing(B);\nreturn %made @ isObject(B);\n",
        "Register object failed for object B of class DeclTestRefusing."},
       {"datablock DeclTestBlock(C) { a = 1; };\nreturn 0 @ isObject(C);\n",
        "preload failed for C: missing shape."},
       {"datablock SimObject(D) { x = 1; };\nreturn 0 @ isObject(D);\n",
        "Unable to instantiate non-datablock class SimObject."},
   };
   for (const Case& c : cases)
   {
      std::string result;
      std::vector<std::string> lines = run(c.text, &result);
      // The result joins two zeros: the value of the failed declaration and isObject's answer. The
      // datablock rows return a literal 0 for the first half.
      EXPECT_EQ(result, "00") << c.text;
      // Stops the test here when nothing was printed, since lines[0] is read next.
      ASSERT_EQ(lines.size(), 1u) << c.text;
      EXPECT_NE(folded(lines[0]).find(folded(c.message)), std::string::npos) << lines[0];
   }
}

TEST_F(ObjectDeclarationTest, ChildOfAFailedParentIsNotMade)
{
   std::string result;
   run("return new DeclTestRefusing(Parent) { new SimObject(Child); };\n", &result);
   EXPECT_EQ(result, "0");
   EXPECT_FALSE(Sim::findObject("Child"));
}

TEST_F(ObjectDeclarationTest, NoCallsSkipsDeclarations)
{
   ConsoleCapture capture;
   // The last argument turns calls off. The declaration then gives 0, and the assignment around it
   // still runs, so $made reads "0".
   CodeBlock::evaluate("skipped.cs", "$made = new SimObject(Skipped);", true);
   EXPECT_FALSE(Sim::findObject("Skipped"));
   EXPECT_STREQ(Con::getVariable("$made"), "0");
   EXPECT_TRUE(capture.texts().empty());
}

} // namespace
