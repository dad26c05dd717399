// The connection tests' program: the console and the simulation start once,
// the test classes register, and the one network interface exists.
#include "console/consoleEnvironment.h"
#include "console/sim.h"
#include "sim/netInterface.h"
#include "sim/netStringTable.h"

#include "gameTestHelpers.h"
#include "netTestHelpers.h"

// Gives the connection tests their console classes, the logs that test ghosts and events append
// to, and a running engine. googletest calls SetUp before the tests and TearDown after them. The
// tests therefore share one simulation and one string table.
IMPLEMENT_CONOBJECT(TestConnection);
IMPLEMENT_CONOBJECT(StringConnection);
IMPLEMENT_CONOBJECT(GhostConnection);
IMPLEMENT_CO_NETOBJECT(TestGhost);
IMPLEMENT_CO_NETOBJECT(UnregisterableGhost);
IMPLEMENT_CONOBJECT(TestScopeObject);
IMPLEMENT_CO_NETEVENT(TestEvent, 0);
IMPLEMENT_CO_NETEVENT(FailingEvent, 0);
IMPLEMENT_CO_NETEVENT(ServerOnlyEvent, 1);
IMPLEMENT_CO_NETEVENT(DeletingEvent, 0);
IMPLEMENT_CO_NETEVENT(ConnectingEvent, 0);
IMPLEMENT_CONOBJECT(TestGameConnection);
IMPLEMENT_CO_NETOBJECT(TestShape);
IMPLEMENT_CO_NETOBJECT(TestGameBase);

std::vector<std::string>& ghostLog()
{
   static std::vector<std::string> log;
   return log;
}

std::vector<std::string>& eventLog()
{
   static std::vector<std::string> log;
   return log;
}

namespace {

NetInterface sNetInterface;

class SimEnvironment : public ConsoleEnvironment
{
public:
   void SetUp() override
   {
      ConsoleEnvironment::SetUp();
      NetStringTable::create();
      Sim::init();
   }
   void TearDown() override
   {
      // Reverse order of SetUp: the simulation goes while the string table and the console still
      // exist.
      Sim::shutdown();
      NetStringTable::destroy();
      ConsoleEnvironment::TearDown();
   }
};

// The initialiser registers the environment before main runs; googletest then owns and deletes it.
[[maybe_unused]] ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new SimEnvironment);

} // namespace
