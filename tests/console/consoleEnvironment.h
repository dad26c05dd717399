#pragma once
// The environment of a test program that needs the console: the string table
// and the console start once, before the first test, and shut down after the
// last, so interned names and registrations outlive every test.  A program
// registers it in exactly one of its files:
//
//    [[maybe_unused]] ::testing::Environment* const sEnvironment =
//        ::testing::AddGlobalTestEnvironment(new ConsoleEnvironment);

#include "console/console.h"
#include "core/stringTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

class ConsoleEnvironment : public ::testing::Environment
{
public:
   /// startListener, when given, hears what the console prints while it starts.
   explicit ConsoleEnvironment(Con::OutputListener startListener = nullptr)
       : mStartListener(startListener)
   {
   }

   void SetUp() override
   {
      if (!StringTable)
         StringTable::create();
      if (mStartListener)
         Con::addOutputListener(mStartListener);
      Con::init();
      if (mStartListener)
         Con::removeOutputListener(mStartListener);
   }

   void TearDown() override
   {
      Con::shutdown();
      StringTable::destroy();
   }

private:
   Con::OutputListener mStartListener;
};

/// Interned names keep the spelling they were first given in the program, and
/// the tests of one program share a string table, so a test that reads a name
/// back compares it folded to lower case: "B" may come back as an earlier
/// test's "b".
inline std::string folded(std::string text)
{
   for (char& c : text)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
   return text;
}
