// The physics tests' program: the console, the simulation and the physics
// world start once, before the first test, and stop after the last.
#include "console/consoleEnvironment.h"
#include "console/sim.h"
#include "physicsTestHelpers.h"
#include "sim/netStringTable.h"

namespace {

ConsoleCapture* sCapture = nullptr;

void captureLine(U32 level, const char* text)
{
   if (sCapture)
      sCapture->lines.push_back({level, text});
}

class PhysicsEnvironment : public ConsoleEnvironment
{
public:
   void SetUp() override
   {
      ConsoleEnvironment::SetUp();
      NetStringTable::create();
      Sim::init();
      vode::init();
   }
   void TearDown() override
   {
      vode::shutdown();
      Sim::shutdown();
      NetStringTable::destroy();
      ConsoleEnvironment::TearDown();
   }
};

[[maybe_unused]] ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new PhysicsEnvironment);

} // namespace

ConsoleCapture::ConsoleCapture()
{
   sCapture = this;
   Con::addOutputListener(captureLine);
}

ConsoleCapture::~ConsoleCapture()
{
   Con::removeOutputListener(captureLine);
   sCapture = nullptr;
}

std::string ConsoleCapture::text() const
{
   std::string all;
   for (const Line& line : lines)
      all += line.text + "\n";
   return all;
}
