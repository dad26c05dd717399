// The script math functions and types are reached through the console, so
// this test program starts the string table and the console once.
#include "console/console.h"
#include "core/stringTable.h"

#include <gtest/gtest.h>

namespace {

struct ConsoleEnvironment : ::testing::Environment
{
   void SetUp() override
   {
      StringTable::create();
      Con::init();
   }
   void TearDown() override
   {
      Con::shutdown();
      StringTable::destroy();
   }
};

[[maybe_unused]] ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new ConsoleEnvironment);

} // namespace
