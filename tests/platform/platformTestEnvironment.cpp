// Starts the string table and the console once for the whole test program,
// as the game has them when platform services report through the console.
#include "console/console.h"
#include "core/stringTable.h"

#include <gtest/gtest.h>

namespace {

struct PlatformEnvironment : ::testing::Environment
{
   void SetUp() override
   {
      if (!StringTable)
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
    ::testing::AddGlobalTestEnvironment(new PlatformEnvironment);

} // namespace
