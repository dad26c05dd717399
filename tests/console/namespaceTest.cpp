/*
 * Checks how native functions get from their static records into namespaces and how they are then
 * found by name. Calls go through the console as scripts make them, while other tests walk the
 * entry lists and parent links directly, and ConsoleCapture collects the printed lines for
 * comparison. Namespaces, active packages and the evaluation state are shared by the whole
 * process, so the tests use names of their own, and those that activate packages deactivate them
 * again before they end.
 */
#include "console/console.h"
#include "console/consoleDictionary.h"
#include "console/evalState.h"
#include "console/consoleNamespace.h"
#include "core/stringTable.h"
#include "consoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Records of one test namespace, in the order they are written here.
static void nsOrderNothing(SimObject*, S32, const char**) {}
// The three names are in neither alphabetical nor reverse order, so a list that was sorted or
// turned round cannot pass for source order. Being constinit, the records are ready without any
// code running at start-up.
ConsoleRecord static constinit const ConsoleConstructor
    sOrderZeta("NsOrderTest", "zeta", nsOrderNothing, "", 2, 2, __FILE__, __LINE__);
ConsoleRecord static constinit const ConsoleConstructor
    sOrderAlpha("NsOrderTest", "alpha", nsOrderNothing, "", 2, 2, __FILE__, __LINE__);
// The registration test also looks for this record by its address.
ConsoleRecord static constinit const ConsoleConstructor
    sOrderMid("NsOrderTest", "mid", nsOrderNothing, "", 2, 2, __FILE__, __LINE__);
// A group opened with a usage text and closed without one, around one method.
ConsoleRecord static constinit const ConsoleConstructor
    sGroupOpen("NsGroupOrderTest", "Counting", "About counting", __FILE__, __LINE__);
// Nothing in this record names the group; it belongs to it only by standing between the opening
// and the closing record.
ConsoleRecord static constinit const ConsoleConstructor
    sGroupMember("NsGroupOrderTest", "count", nsOrderNothing, "", 2, 2, __FILE__, __LINE__);
ConsoleRecord static constinit const ConsoleConstructor
    sGroupClose("NsGroupOrderTest", "Counting", nullptr, __FILE__, __LINE__);

// The limits count the function's name as well: 2 asks for at least one argument, and a maximum of
// 0 sets no upper limit.
ConsoleFunction(nsTestEcho, const char*, 2, 0, "nsTestEcho(text, ...)")
{
   return argv[argc - 1];
}
// Returns the count with the name included, so a call with two arguments gives 3, the most it
// accepts.
ConsoleFunction(nsTestUpToThree, S32, 0, 3, "") { return argc; }
ConsoleFunction(nsTestHalf, F32, 2, 2, "") { return F32(atof(argv[1])) / 2; }
ConsoleFunction(nsTestIsYes, bool, 2, 2, "") { return strcmp(argv[1], "yes") == 0; }
ConsoleFunction(nsTestNothing, void, 1, 1, "") {}

namespace {

// Gives the interned pointer by which entries are compared. Case is ignored here, so "pkga"
// returns the pointer already made for "PkgA".
StringTableEntry name(const char* text) { return StringTable->insert(text); }

// Takes the argument list as a vector, so a test can leave out arguments or pass too many. The
// result is not copied here; read it before making another call.
const char* call(std::vector<const char*> argv)
{
   return Con::executeGlobal(S32(argv.size()), argv.data());
}

TEST(Namespaces, NativeResultsAndArgumentLimits)
{
   ConsoleCapture capture;
   EXPECT_STREQ(Con::executef("nsTestEcho", "a", "b", "c", "d", "e"), "e");
   EXPECT_STREQ(Con::executef("nsTestUpToThree", "1", "2"), "3");
   EXPECT_STREQ(Con::executef("nsTestHalf", "3"), "1.5");
   EXPECT_STREQ(Con::executef("nsTestIsYes", "yes"), "1");
   EXPECT_STREQ(Con::executef("nsTestIsYes", "no"), "0");
   EXPECT_STREQ(Con::executef("nsTestNothing"), "");
   EXPECT_TRUE(capture.lines().empty());

   // The counts are 1 and 4 against limits of 2 and 3. Neither body runs: the result is empty, and
   // a warning and a usage line follow, even where the usage text is empty.
   EXPECT_STREQ(call({"nsTestEcho"}), "");
   EXPECT_STREQ(call({"nsTestUpToThree", "1", "2", "3"}), "");
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                  "::nsTestEcho - wrong number of arguments.",
                                  "usage: nsTestEcho(text, ...)",
                                  "::nsTestUpToThree - wrong number of arguments.",
                                  "usage: ",
                              }));
   EXPECT_EQ(capture.lines()[0].level, U32(Con::Warning));
}

TEST(Namespaces, LongNames)
{
   ConsoleCapture capture;
   std::string longName(300, 'q');
   EXPECT_STREQ(call({longName.c_str()}), "");
   // The message must hold all 300 characters of the name, not a shortened form.
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{longName + ": Unknown command."}));

   std::string huge(5000, 'v');
   Con::setVariable(huge.c_str(), "kept");
   // The variable was set without a leading $, and both spellings must reach it at full length.
   EXPECT_STREQ(Con::getVariable(huge.c_str()), "kept");
   EXPECT_STREQ(Con::getVariable(("$" + huge).c_str()), "kept");
   Namespace::activatePackage(name(huge.c_str()));
   Namespace::deactivatePackage(name(huge.c_str()));
   Con::beginFunctionGroup("LongNameTags", huge.c_str(), "usage");
   // A tag's name is made from the given name and a counter, and here it must stay below 1024
   // characters although 5000 went in. The newest tag is at the head of the list.
   EXPECT_LT(strlen(Con::lookupNamespace("LongNameTags")->mEntryList->mFunctionName), 1024u);
}

TEST(Namespaces, Clipboard)
{
   EXPECT_STREQ(Con::executef("setClipboard", "copied text"), "1");
   EXPECT_STREQ(Con::executef("getClipboard"), "copied text");
}

TEST(Namespaces, UnknownCommand)
{
   ConsoleCapture capture;
   EXPECT_STREQ(Con::executef("nsTestNoSuchFunction", "x"), "");
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"nsTestNoSuchFunction: Unknown command."}));
}

// Native code calls by a name given as text: one passed interned is known by
// its pointer, any other text by its spelling with case ignored; each finds
// what interning the text and looking that up finds, again after a package
// changes the function, and a buffer reused for another name finds that one.
TEST(Namespaces, TextLookupOfInternedAndPlainNames)
{
   Con::evaluate("function nsTextLookupTarget() { return \"plain\"; }", false, "textLookup.cs");
   Namespace* global = Namespace::global();
   const StringTableEntry interned = name("nsTextLookupTarget");
   // The second argument makes the table respect case, so this is a second interned pointer for
   // the same function name. The assertion below makes sure the two really differ.
   const StringTableEntry caseVariant = StringTable->insert("NSTEXTLOOKUPTARGET", true);
   ASSERT_NE(caseVariant, interned);
   char buffer[32];
   std::strcpy(buffer, "nsTextLookupTarget");
   // Two interned pointers and two plain texts, each pair with one spelling in another case.
   const char* const spellings[] = {interned, caseVariant, buffer, "nstextlookuptarget"};
   const char* const results[] = {"plain", "packaged"};
   // The first round sees the plain function and ends by activating the package; the second round
   // sees the packaged one.
   for (const char* result : results)
   {
      // Looked up anew in each round, because the package changes which entry is the right one.
      Namespace::Entry* expected = global->lookup(interned);
      ASSERT_NE(expected, nullptr);
      for (const char* spelling : spellings)
         for (int again = 0; again < 2; ++again)
            EXPECT_EQ(global->lookupText(spelling), expected) << spelling;
      EXPECT_STREQ(Con::executef(interned), result);
      EXPECT_STREQ(Con::executef(caseVariant), result);

      // The address stays the same while the text changes, so an answer remembered by address
      // alone would be wrong here. The old name is put back afterwards for the next round.
      std::strcpy(buffer, "nsTestEcho");
      EXPECT_EQ(global->lookupText(buffer), global->lookup(name("nsTestEcho")));
      std::strcpy(buffer, "nsTextLookupTarget");

      Con::evaluate("package NsTextLookupPackage { function nsTextLookupTarget() "
                    "{ return \"packaged\"; } }; activatePackage(NsTextLookupPackage);",
                    false, "textLookup.cs");
   }
   Con::evaluate("deactivatePackage(NsTextLookupPackage);", false, "textLookup.cs");
   EXPECT_STREQ(Con::executef(interned), "plain");
}

TEST(Namespaces, RecordsKeepSourceOrder)
{
   Namespace* ns = Con::lookupNamespace("NsOrderTest");
   std::vector<std::string> names;
   for (Namespace::Entry* e = ns->mEntryList; e; e = e->mNext)
      names.push_back(e->mFunctionName);
   // The entries stand in the order their records were written.
   EXPECT_EQ(names, (std::vector<std::string>{"zeta", "alpha", "mid"}));

   Vector<Namespace::Entry*> sorted;
   // Sorting fills a separate vector: alpha, mid, zeta.
   ns->getSortedEntries(sorted);
   ASSERT_EQ(sorted.size(), 3u);
   EXPECT_STREQ(sorted[0]->mFunctionName, "alpha");
   EXPECT_STREQ(sorted[2]->mFunctionName, "zeta");

   // Group brackets stand around their members; the closing record takes the
   // usage of the opening one.
   std::vector<std::string> groupList;
   Namespace* groupNs = Con::lookupNamespace("NsGroupOrderTest");
   for (Namespace::Entry* e = groupNs->mEntryList; e; e = e->mNext)
   {
      // The type has to be checked first: cb holds a group name only in a group marker, and a
      // callback in the functions' entries.
      if (e->mType == Namespace::Entry::GroupMarker)
         groupList.push_back(std::string("group ") + e->cb.mGroupName + ": " + e->mUsage);
      else
         groupList.push_back(e->mFunctionName);
   }
   EXPECT_EQ(groupList, (std::vector<std::string>{"group Counting: About counting", "count",
                                                  "group Counting: About counting"}));
}

TEST(Namespaces, IsFunctionNeverInterns)
{
   EXPECT_TRUE(Con::isFunction("NSTESTECHO"));
   EXPECT_FALSE(Con::isFunction("nsTestNeverInternedName"));
   // This lookup does not insert. The name must not be interned anywhere else in the program, or
   // the check fails for that reason.
   EXPECT_EQ(StringTable->lookup("nsTestNeverInternedName"), nullptr);
}

// Each version prints its own mark, so the printed lines show which ones ran and in what order.
void pkgBase(SimObject*, S32, const char**) { Con::printf("base"); }
void pkgA(SimObject*, S32, const char**) { Con::printf("A"); }
void pkgB(SimObject*, S32, const char**) { Con::printf("B"); }

/// The versions of pkgFoo visible from the global namespace, nearest first.
std::vector<std::string> fooChain()
{
   ConsoleCapture capture;
   StringTableEntry foo = name("pkgFoo");
   // Walks the parents by hand, since a normal lookup stops at the nearest version. The function's
   // name serves as the only argument, which meets the limits of 1 and 1.
   for (Namespace* ns = Namespace::global(); ns; ns = ns->mParent)
      for (Namespace::Entry* e = ns->mEntryList; e; e = e->mNext)
         if (e->mFunctionName == foo)
            e->execute(1, &foo, &gEvalState);
   return capture.texts();
}

TEST(Namespaces, PackagesLayerAndUnwind)
{
   Namespace::global()->addNativeFunction(name("pkgFoo"), &pkgBase, "", 1, 1);
   // A package is a namespace without a name of its own but with a package name, hence the null
   // first argument.
   Namespace::find(nullptr, name("PkgA"))->addNativeFunction(name("pkgFoo"), &pkgA, "", 1, 1);
   Namespace::find(nullptr, name("PkgB"))->addNativeFunction(name("pkgFoo"), &pkgB, "", 1, 1);
   EXPECT_TRUE(Namespace::isPackage(name("pkga")));
   EXPECT_FALSE(Namespace::isPackage(name("PkgNone")));

   Con::executef("activatePackage", "PkgA");
   Con::executef("activatePackage", "PkgB");
   Con::executef("activatePackage", "PkgA");  // already active: nothing
   EXPECT_EQ(Namespace::getActivePackageCount(), 2u);
   // The package activated last is nearest: B was put in front of A, and the second request for A
   // did not move it.
   EXPECT_EQ(fooChain(), (std::vector<std::string>{"B", "A", "base"}));
   EXPECT_EQ(Namespace::global()->lookup(name("pkgFoo"))->cb.mVoidCallbackFunc, &pkgB);

   Con::executef("deactivatePackage", "PkgA");
   // Taking out A also takes out B, which was activated after it, so the count falls from 2 to 0
   // and not to 1.
   EXPECT_EQ(Namespace::getActivePackageCount(), 0u);
   EXPECT_EQ(fooChain(), (std::vector<std::string>{"base"}));
   Con::executef("deactivatePackage", "PkgB");  // not active: nothing
   EXPECT_EQ(Namespace::global()->lookup(name("pkgFoo"))->cb.mVoidCallbackFunc, &pkgBase);

   Namespace::activatePackage(name("PkgA"));
   Namespace::activatePackage(name("PkgB"));
   // Suspending hides the packages but remembers them and their order, so resuming gives the same
   // chain again.
   Namespace::suspendPackages();
   EXPECT_EQ(fooChain(), (std::vector<std::string>{"base"}));
   Namespace::resumePackages();
   EXPECT_EQ(fooChain(), (std::vector<std::string>{"B", "A", "base"}));
   // The result is the number of packages still active. Taken from the top, each call removes just
   // one: 2, 1, 0.
   EXPECT_EQ(Namespace::deactivatePackage(name("PkgB")), 1u);
   EXPECT_EQ(Namespace::deactivatePackage(name("PkgA")), 0u);
}

TEST(Namespaces, PackageLimit)
{
   // Fills every place, with PkgLimit0 at the bottom and PkgLimit511 on top.
   for (int i = 0; i < Namespace::MaxActivePackages; ++i)
      Namespace::activatePackage(name(("PkgLimit" + std::to_string(i)).c_str()));
   ConsoleCapture capture;
   Namespace::activatePackage(name("PkgLimitOver"));
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                  "ActivatePackage(PkgLimitOver) failed - Max package limit reached: 512"}));
   EXPECT_EQ(Namespace::getActivePackageCount(), 512u);
   // Removing the bottom package removes all 512 at once, which also leaves none active for other
   // tests.
   Namespace::deactivatePackage(name("PkgLimit0"));
   EXPECT_EQ(Namespace::getActivePackageCount(), 0u);
}

TEST(Namespaces, ParentLinks)
{
   ConsoleCapture capture;
   Namespace* x = Con::lookupNamespace("LinkX");
   Namespace* y = Con::lookupNamespace("LinkY");
   // The first name is the parent and the second the child. Linking the same pair again only
   // raises the child's count, here to 2, and each link needs its own unlink.
   EXPECT_TRUE(Con::executef("consoleLinkNamespaces", "LinkY", "LinkX")[0] == '1');
   EXPECT_TRUE(Con::linkNamespaces("LinkY", "LinkX"));
   EXPECT_EQ(x->mRefCountToParent, 2);
   // LinkX already has another parent, so this is refused with a message and the existing link
   // stays.
   EXPECT_FALSE(Con::linkNamespaces("LinkZ", "LinkX"));
   EXPECT_EQ(x->mParent, y);
   // The count goes from 2 to 1, so the parent remains; only the second matching unlink brings it
   // to 0 and clears the parent.
   EXPECT_TRUE(Con::unlinkNamespaces("LinkY", "LinkX"));
   EXPECT_EQ(x->mParent, y);
   EXPECT_FALSE(Con::unlinkNamespaces("LinkZ", "LinkX"));
   EXPECT_TRUE(Con::unlinkNamespaces("LinkY", "LinkX"));
   EXPECT_EQ(x->mParent, nullptr);
   // Fails without a message, as the list below shows, and the count does not go below 0.
   EXPECT_FALSE(Con::unlinkNamespaces("LinkY", "LinkX"));  // nothing left to unlink
   EXPECT_EQ(x->mRefCountToParent, 0);

   EXPECT_TRUE(Con::linkNamespaces("LinkX", "LinkY"));
   EXPECT_FALSE(Con::linkNamespaces("LinkY", "LinkX"));  // would make a loop
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{
                 "Error: cannot change namespace parent linkage for LinkX from LinkY to LinkZ.",
                 "Error, cannot unlink namespace parent linkage for LinkX for LinkY.",
                 "Error: cannot link namespace LinkX under LinkY: it is one of its parents.",
             }));
   // Removes the remaining link, so that LinkY does not stay under LinkX after the test.
   Con::unlinkNamespaces("LinkX", "LinkY");
}

// The two bodies are never called; the tests compare their addresses to see which definition was
// found.
void childOwn(SimObject*, S32, const char**) {}
void parentOwn(SimObject*, S32, const char**) {}

TEST(Namespaces, LookupThroughParents)
{
   Namespace* parent = Con::lookupNamespace("LookupParent");
   Namespace* child = Con::lookupNamespace("LookupChild");
   Namespace* empty = Con::lookupNamespace("LookupEmpty");
   parent->addNativeFunction(name("shared"), &parentOwn, "", 0, 0);
   parent->addNativeFunction(name("parentOnly"), &parentOwn, "", 0, 0);
   child->addNativeFunction(name("shared"), &childOwn, "", 0, 0);
   // Builds the chain from LookupEmpty through LookupChild to LookupParent.
   ASSERT_TRUE(Con::classLinkNamespaces(parent, child));
   ASSERT_TRUE(Con::classLinkNamespaces(child, empty));

   for (Namespace* ns : {child, empty})
   {
      // The child's own definition hides the parent's, also when the search starts one level
      // further down.
      EXPECT_EQ(ns->lookup(name("shared"))->cb.mVoidCallbackFunc, &childOwn);
      EXPECT_EQ(ns->lookup(name("parentOnly"))->cb.mVoidCallbackFunc, &parentOwn);
      // The plain walk through the lists must agree with the hashed lookup.
      EXPECT_EQ(ns->lookup(name("shared")), ns->lookupLinear(name("shared")));
      // A global function is not found, because this chain does not lead to the global namespace.
      EXPECT_EQ(ns->lookup(name("nsTestEcho")), nullptr);
   }
   EXPECT_EQ(empty->mHashTable, child->mHashTable);  // no entries of its own: shares
   EXPECT_FALSE(Con::classLinkNamespaces(nullptr, child));

   // Redefinition keeps the entry and its place.
   Namespace::Entry* before = child->lookup(name("shared"));
   // The entry's address must not change, since others hold on to it: a compiled call site keeps
   // the entry it found.
   child->addNativeFunction(name("shared"), &parentOwn, "", 0, 0);
   EXPECT_EQ(child->lookup(name("shared")), before);
   EXPECT_EQ(before->cb.mVoidCallbackFunc, &parentOwn);
}

TEST(Namespaces, Tags)
{
   Namespace* ns = Con::lookupNamespace("TagTest");
   Con::beginFunctionGroup("TagTest", "Things", "About things");
   Con::endFunctionGroup("TagTest", "Things");
   Con::addOverloadNote("TagTest", "thing", "thing(a, b)");
   // Tags added at run time go to the head of the list, so they come out newest first: overload
   // note, group end, group start.
   Namespace::Entry* overload = ns->mEntryList;
   Namespace::Entry* end = overload->mNext;
   Namespace::Entry* begin = end->mNext;
   EXPECT_EQ(begin->mType, Namespace::Entry::GroupMarker);
   EXPECT_STREQ(begin->mUsage, "About things");
   // The end call was given no usage text; it took over the one from the start of the group.
   EXPECT_STREQ(end->mUsage, "About things");
   EXPECT_STREQ(end->cb.mGroupName, "Things");
   EXPECT_EQ(overload->mType, Namespace::Entry::OverloadMarker);
   EXPECT_STREQ(overload->mUsage, "thing(a, b)");
   // The upper limit lies below the lower one, so no argument count fits between them.
   EXPECT_EQ(begin->mMinArgs, -1);
   EXPECT_EQ(begin->mMaxArgs, -2);
   // Names are the plain name and a per-kind counter.
   std::string b = begin->mFunctionName, e = end->mFunctionName;
   EXPECT_EQ(b.rfind("Things_", 0), 0u);
   // Skips the seven characters of "Things_" to reach the counter. If the start is Things_4, the
   // end must be Things_5.
   EXPECT_EQ(std::stoi(e.substr(7)), std::stoi(b.substr(7)) + 1);
   EXPECT_EQ(std::string(overload->mFunctionName).rfind("thing_", 0), 0u);
}

TEST(Namespaces, Backtrace)
{
   ConsoleCapture capture;
   // The frames are pushed by hand, outermost first. One without a namespace shows the bare
   // function name, and the backtrace command itself adds none.
   gEvalState.pushFrame(name("baz"), nullptr);
   gEvalState.pushFrame(name("onFoo"), Con::lookupNamespace("Bar"));
   Con::executef("backtrace");
   // Popped before the check, so the shared stack is back to its former state whatever the
   // comparison gives.
   gEvalState.popFrame();
   gEvalState.popFrame();
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"BackTrace: ->baz->Bar::onFoo"}));
}

TEST(Namespaces, TabCompletionWalksGlobalFunctions)
{
   std::vector<std::string> seen;
   std::string text = "nsTestI";
   // The first 7 characters are the typed part and stay fixed, while the text itself moves on to
   // the last match. The walk ends with null after the last one; starting again from the front
   // would make this loop endless.
   while (StringTableEntry next = Namespace::global()->tabComplete(text.c_str(), 7, true))
   {
      seen.push_back(next);
      text = next;
   }
   EXPECT_EQ(seen, (std::vector<std::string>{"nsTestIsYes"}));
   EXPECT_STREQ(Namespace::global()->tabComplete("nsTestH", 7, false), "nsTestHalf");
}

} // namespace

namespace {

// Both duplicate records use this body, so only their names and places tell them apart.
void duplicateBody(SimObject*, S32, const char**) {}

// The records are read from their section as one array: a gap or a stride
// other than the records' size would show as records without a name, a
// place or exactly one kind.
TEST(Registration, EveryRecordInTheSectionIsWhole)
{
   U32 count = 0;
   bool sawOrderTest = false;
   for (const ConsoleConstructor* r : ConsoleConstructor::all())
   {
      // Has to stop the test when it fails, because the checks below print the name.
      ASSERT_NE(r->funcName, nullptr) << "record " << count;
      ASSERT_NE(r->sourceFile, nullptr) << r->funcName;
      // Adds one for each callback that is set and for each marker flag. A group record has no
      // callback and one flag, which makes 1; a gap filled with zeros would make 0.
      const int kinds = (r->sc != nullptr) + (r->ic != nullptr) + (r->fc != nullptr) +
                        (r->vc != nullptr) + (r->bc != nullptr) + r->group + r->overload;
      EXPECT_EQ(kinds, 1) << r->funcName;
      // Finding a known record by its address shows that the walk reaches this file's records and
      // gives the records themselves, not copies.
      sawOrderTest = sawOrderTest || r == &sOrderMid;
      count++;
   }
   EXPECT_TRUE(sawOrderTest);
   // A lower bound, so that new functions do not break the test while a walk that ends early still
   // does.
   EXPECT_GT(count, 100u);
}

TEST(Registration, DuplicatesAreReported)
{
   // Records added after start-up, so that the program itself starts cleanly.
   static constexpr ConsoleConstructor first(nullptr, "regTestTwice", duplicateBody, "", 1, 1,
                                             "a.cpp", 1);
   // The names differ only in case and so mean the same function. Both records are static because
   // their addresses are handed to the registration and must outlive this test.
   static constexpr ConsoleConstructor second(nullptr, "REGTESTTWICE", duplicateBody, "", 1, 1,
                                              "b.cpp", 2);
   ConsoleConstructor::addAtRunTime(&first);
   ConsoleConstructor::addAtRunTime(&second);
   // Capturing starts before the registration that reports the clash. The single expected line
   // also shows that registering all other records again is not taken for duplication.
   ConsoleCapture capture;
   Con::registerAllConstructors();
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{
                 "Script function REGTESTTWICE is registered twice (a.cpp:1 and b.cpp:2)."}));
   EXPECT_TRUE(Con::isFunction("regTestTwice"));
}

} // namespace
