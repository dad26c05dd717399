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
