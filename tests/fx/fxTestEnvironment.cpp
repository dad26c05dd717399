// The particle tests' program: the console and the simulation start once.
#include "../console/consoleEnvironment.h"
#include "console/sim.h"

#include "particleTestHelpers.h"

IMPLEMENT_CO_DATABLOCK(TestParticleData);

namespace {

class SimEnvironment : public ConsoleEnvironment
{
public:
   void SetUp() override
   {
      ConsoleEnvironment::SetUp();
      Sim::init();
   }
   void TearDown() override
   {
      Sim::shutdown();
      ConsoleEnvironment::TearDown();
   }
};

[[maybe_unused]] ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new SimEnvironment);

} // namespace
