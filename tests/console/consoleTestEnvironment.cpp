// Starts the string table and the console once for the whole test program:
// interned names and namespace entries must outlive every test.
#include "consoleEnvironment.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string>& startupErrors()
{
   static std::vector<std::string> errors;
   return errors;
}

void collectErrors(U32 level, const char* text)
{
   if (level == Con::Error)
      startupErrors().push_back(text);
}

[[maybe_unused]] ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new ConsoleEnvironment(&collectErrors));

// Every registration record, console type and class of the whole program
// starts without a complaint (no duplicates, no unknown type slots).
TEST(ConsoleStartup, NoErrors)
{
   EXPECT_EQ(startupErrors(), std::vector<std::string>());
}

} // namespace
