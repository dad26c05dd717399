// The documentation dumps of global functions and class namespaces.
#include "console/console.h"
#include "console/consoleNamespace.h"
#include "console/consoleObject.h"
#include "consoleCapture.h"
#include "core/stringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Gives the class dump a grouped field with a description and a deprecated field outside the
// group, both checked in ClassesStubsAndFields.
class DocTestObject : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   S32 count = 0;
   static void initPersistFields()
   {
      // The order of these calls is the order of the dump: the group opens, count is printed, the
      // group closes, and oldCount follows after the closing tag. Moving a call changes the
      // expected text.
      Parent::initPersistFields();
      addGroup("Counting", "How many there are");
      addField("count", TypeS32, Offset(count, DocTestObject), "The count");
      endGroup("Counting");
      addDeprecatedField("oldCount");
   }
   DECLARE_CONOBJECT(DocTestObject);
};
IMPLEMENT_CONOBJECT(DocTestObject);

namespace {

// Only the return types of these five functions matter here, since the tests register them without
// calling them. The type picks the word printed before the name: string, int, float, void or bool.
const char* stringNative(SimObject*, S32, const char**) { return ""; }
S32 intNative(SimObject*, S32, const char**) { return 0; }
F32 floatNative(SimObject*, S32, const char**) { return 0; }
void voidNative(SimObject*, S32, const char**) {}
bool boolNative(SimObject*, S32, const char**) { return false; }

// Runs a console function without arguments and returns what it printed. The capture starts just
// before the call, so earlier output is left out, and the texts are copied before its destructor
// removes the listener.
std::vector<std::string> dump(const char* function)
{
   ConsoleCapture capture;
   Con::executef(function);
   return capture.texts();
}

/// The lines from the first one equal to `from` up to the first later one
/// equal to `to`, that one included when `withLast` is set.
std::vector<std::string> slice(const std::vector<std::string>& lines, const std::string& from,
                               const std::string& to, bool withLast = false)
{
   auto begin = std::find(lines.begin(), lines.end(), from);
   // The search for `to` starts one past `from`, so the two may be equal. When `from` is missing,
   // both iterators stay at the end and the result is empty, without stepping past the end.
   auto end = begin == lines.end() ? begin : std::find(begin + 1, lines.end(), to);
   // When `to` is missing, the slice already runs to the last line and must not be extended.
   if (withLast && end != lines.end())
      ++end;
   return std::vector<std::string>(begin, end);
}

TEST(ConsoleDoc, GlobalFunctionsWithUsagesGroupsOverloadsAndPackages)
{
   // The registrations below run from oldest to newest, and the expected dump lists them in
   // reverse, so this script function is the last line of the slice. Each one uses a different
   // form of usage text.
   Namespace::global()->addScriptFunction(StringTable->insert("docTestScript"), nullptr, 0);
   Con::addNativeFunction(nullptr, "docTestEmpty", floatNative, "", 1, 1);
   Con::addNativeFunction(nullptr, "docTestNamed", intNative, "docTestNamed(x, y)", 3, 3);
   Con::addNativeFunction(nullptr, "docTestParen", stringNative, "(a, b) Returns a sentence.", 3,
                          3);
   // A parenthesis that is never closed gives an empty parameter list.
   Con::addNativeFunction(nullptr, "docTestOpen", boolNative, "(", 1, 1);
   // The description is passed to the begin call, yet it is expected at the top of the group,
   // although the dump reaches this entry after the functions inside.
   Con::beginFunctionGroup(nullptr, "DocGroup", "About the group");
   // Only the "(z)" of this usage survives: the "obj.m" prefix gives way to the registered name,
   // and the text after the semicolon is not printed.
   Con::addNativeFunction(nullptr, "docTestMethodStyle", voidNative, "obj.m(z); no comment", 2, 2);
   Con::endFunctionGroup(nullptr, "DocGroup");
   // A note for a registered name borrows that function's return type, so this one prints as "int
   // docTestNamed(x)". The next note has no function to match and prints as unknown_overload.
   Con::addOverloadNote(nullptr, "docTestNamed", "docTestNamed(x)");
   Con::addOverloadNote(nullptr, "docTestMissing", "");

   std::vector<std::string> lines = dump("dumpConsoleFunctions");
   // Stops the test before front() and the size() - 2 index below could read outside a short list.
   ASSERT_GE(lines.size(), 3u);
   EXPECT_EQ(lines.front(), "namespace Global {");
   EXPECT_EQ(lines[lines.size() - 2], "};");
   EXPECT_EQ(lines.back(), "");

   // Newest entries come first: the end tag is met first and opens the group.
   EXPECT_EQ(slice(lines, "   unknown_overload docTestMissing() {}", "   Script docTestScript() {}",
                   true),
             (std::vector<std::string>{
                 "   unknown_overload docTestMissing() {}",
                 "   int docTestNamed(x) {}",
                 "",
                 "   /*! @name DocGroup",
                 "   ",
                 "   About the group",
                 "   @{ */",
                 "   void docTestMethodStyle(z) {}",
                 "   /// @}",
                 "",
                 "   bool docTestOpen() {}",
                 "   /*!  Returns a sentence. */",
                 "   string docTestParen(a, b) {}",
                 "   int docTestNamed(x, y) {}",
                 "   float docTestEmpty() {}",
                 "   Script docTestScript() {}",
             }));

   // A package's replacement is printed first, the replaced function after it.
   Namespace* package =
       Namespace::find(nullptr, StringTable->insert("DocTestPackage"));
   package->addNativeFunction(StringTable->insert("docTestEmpty"), stringNative, "(p) replaced", 2,
                              2);
   // The package is active only around the dump, so the replacement of docTestEmpty does not reach
   // tests that run later.
   Namespace::activatePackage(StringTable->insert("DocTestPackage"));
   lines = dump("dumpConsoleFunctions");
   Namespace::deactivatePackage(StringTable->insert("DocTestPackage"));
   auto replacement = std::find(lines.begin(), lines.end(), "   string docTestEmpty(p) {}");
   auto original = std::find(lines.begin(), lines.end(), "   float docTestEmpty() {}");
   // A missing replacement would be the end iterator, which is not less than any other, so this
   // check also proves that it was printed. A missing original would still pass here, hence the
   // next check.
   EXPECT_LT(replacement, original);
   EXPECT_NE(original, lines.end());
   // The package's entries are merged into the one global block instead of opening a second one.
   EXPECT_EQ(std::count(lines.begin(), lines.end(), "namespace Global {"), 1);
}

TEST(ConsoleDoc, ClassesStubsAndFields)
{
   Con::addNativeFunction("DocTestObject", "describe", stringNative, "obj.describe()", 2, 2);
   Con::addNativeFunction("DocTestParentNs", "hello", voidNative, "", 2, 2);
   // Makes DocTestParentNs the parent of DocTestStubNs. The child gets no functions of its own,
   // which is what makes the dump print it as a stub.
   Con::linkNamespaces("DocTestParentNs", "DocTestStubNs");

   std::vector<std::string> lines = dump("dumpConsoleClasses");
   // The closing "};" is left out of the slice, so the expected list ends with the last field.
   // Methods come first, then a blank line and the fields.
   EXPECT_EQ(slice(lines, "class  DocTestObject {", "};"),
             (std::vector<std::string>{
                 "class  DocTestObject {",
                 "  public:",
                 "   string describe() {}",
                 "",
                 "   /*! @name Counting",
                 "   ",
                 "   How many there are",
                 "   @{ */",
                 "   /*!",
                 "   The count",
                 "   ",
                 "    */",
                 "   int count;",
                 "   /// @}",
                 "",
                 "   /*!",
                 "   @deprecated This member is deprecated, which means that its value is always "
                 "undefined.",
                 "    */",
                 "   deprecated oldCount;",
             }));
   EXPECT_EQ(slice(lines, "class  DocTestParentNs {", "};"),
             (std::vector<std::string>{"class  DocTestParentNs {", "  public:",
                                       "   void hello() {}"}));
   auto stubStart = std::find(lines.begin(), lines.end(), "class  DocTestStubNs : public DocTestParentNs {");
   // The range below reaches back four lines from this position, so the header has to be found
   // first.
   ASSERT_NE(stubStart, lines.end());
   // Takes the four note lines above the header, the header itself and the two lines after it.
   // With "};" straight after "public:", the stub is shown to have no members.
   EXPECT_EQ(std::vector<std::string>(stubStart - 4, stubStart + 3),
             (std::vector<std::string>{
                 "/// Stub class",
                 "/// ",
                 "/// @note This is a stub class to ensure a proper class hierarchy. No ",
                 "///       information was available for this class.",
                 "class  DocTestStubNs : public DocTestParentNs {",
                 "  public:",
                 "};",
             }));
   // Parents come before their children.
   EXPECT_LT(std::find(lines.begin(), lines.end(), "class  DocTestParentNs {"), stubStart);
}

// Native entries stand in the order their records are written: the string
// functions in their source's order, SimObject's methods in theirs, with no
// usage texts (so no parameters are printed).
TEST(ConsoleDoc, RegisteredEntriesInTheOrderTheirRecordsAreWritten)
{
   std::vector<std::string> functions = dump("dumpConsoleFunctions");
   auto strcmpLine = std::find(functions.begin(), functions.end(),
                               "   int strcmp(string1, string2) {}");
   // Six lines must remain from strcmp onwards for the copy below to stay in range.
   ASSERT_LE(strcmpLine + 6, functions.end());
   EXPECT_EQ(std::vector<std::string>(strcmpLine, strcmpLine + 6),
             (std::vector<std::string>{
                 "   int strcmp(string1, string2) {}",
                 "   int stricmp(string1, string2) {}",
                 "   int strlen(string) {}",
                 "   int strstr(string, substring) {}",
                 "   int strpos(string, substring, [start]) {}",
                 "   string ltrim(string) {}",
             }));

   std::vector<std::string> classes = dump("dumpConsoleClasses");
   // The slice ends at the first blank line, which separates methods from fields, so just the
   // methods are compared. Adding, removing or reordering a SimObject method changes this list.
   EXPECT_EQ(slice(classes, "class  SimObject {", ""),
             (std::vector<std::string>{
                 "class  SimObject {",
                 "  public:",
                 "   bool save() {}",
                 "   void setName() {}",
                 "   string getName() {}",
                 "   string getClassName() {}",
                 "   string getFieldValue() {}",
                 "   bool setFieldValue() {}",
                 "   bool assignFieldsFrom() {}",
                 "   void setInternalName() {}",
                 "   string getInternalName() {}",
                 "   void dumpClassHierarchy() {}",
                 "   void dumpContainerHierarchy() {}",
                 "   bool isMemberOfClass() {}",
                 "   int getId() {}",
                 "   int getGroup() {}",
                 "   void delete() {}",
                 "   int schedule() {}",
                 "   int getDynamicFieldCount() {}",
                 "   string getDynamicField() {}",
                 "   void dump() {}",
                 "   int getType() {}",
                 "   bool isMethod() {}",
                 "   void setHidden() {}",
                 "   bool isHidden() {}",
                 "   bool isChildOfGroup() {}",
             }));
}

} // namespace
