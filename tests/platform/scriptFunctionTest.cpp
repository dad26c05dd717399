/*
 * Finds the platform's script functions among the registered ConsoleConstructor entries and calls
 * their C++ callbacks directly, without running any script. The lookup gives the entry, and the
 * callback pointer that is set in it tells the return type.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Entries with a class name or a group are passed over, so a method of the same name cannot match.
// Returns null when nothing fits, which the tests check before using the entry.
const ConsoleConstructor* findFunction(const char* name)
{
   for (const ConsoleConstructor* c : ConsoleConstructor::all())
      if (!c->className && !c->group && std::strcmp(c->funcName, name) == 0)
         return c;
   return nullptr;
}

TEST(PlatformScriptFunctions, FileNameAndSaveGameAnswers)
{
   const char* argv[] = {"name", "arg", "arg"};

   const ConsoleConstructor* invalid = findFunction("InvalidFilenameCharacters");
   ASSERT_TRUE(invalid && invalid->sc);
   EXPECT_STREQ(invalid->sc(nullptr, 1, argv), "\\/:*?\"<>|");

   struct Case
   {
      const char* name;
      S32 minArgs, maxArgs;
      bool value;
   } bools[] = {
      {"SaveGameIsError", 1, 1, false},
      {"SaveGameMount", 1, 1, true},
      {"SaveGameUnMount", 1, 1, true},
      {"SaveGameIsPresent", 1, 2, true},
   };
   for (const Case& c : bools)
   {
      const ConsoleConstructor* f = findFunction(c.name);
      ASSERT_TRUE(f && f->bc) << c.name;
      EXPECT_EQ(f->mina, c.minArgs) << c.name;
      EXPECT_EQ(f->maxa, c.maxArgs) << c.name;
      EXPECT_EQ(f->bc(nullptr, 1, argv), c.value) << c.name;
   }
   const ConsoleConstructor* count = findFunction("SaveGameGetCount");
   ASSERT_TRUE(count && count->ic);
   EXPECT_EQ(count->ic(nullptr, 1, argv), 1);

   for (const char* name : {"DumpMemoryStats", "ValidateAllocatedMemory", "FlagAllocatedMemory",
                            "DumpOSMemoryUsage"})
   {
      // Being registered with a void callback is enough here; the function is not run.
      const ConsoleConstructor* f = findFunction(name);
      ASSERT_TRUE(f && f->vc) << name;
   }
}

} // namespace
