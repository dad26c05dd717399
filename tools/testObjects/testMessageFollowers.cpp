// Script functions that follow a MessageVector as named spectators and echo
// every message they are told, for golden scripts (scriptrun registers them;
// the game never does).  A spectator's key is its record, as a view's key
// is the view itself.
#include "console/console.h"
#include "console/sim.h"
#include "gui/controls/messageVector.h"

#include <list>
#include <string>

namespace {

struct TestSpectator
{
   std::string name;
   MessageVector* vector = nullptr;
};

/// A list, so records keep their addresses (they are the keys).
std::list<TestSpectator> gSpectators;

TestSpectator* findSpectator(const char* name)
{
   for (TestSpectator& spectator : gSpectators)
      if (spectator.name == name)
         return &spectator;
   return nullptr;
}

void spectate(void* key, MessageVector::MessageCode code, U32 argument)
{
   auto* spectator = static_cast<TestSpectator*>(key);
   static const char* const names[] = {"LineAdded", "LineRemoved", "VectorRemoved"};
   Con::printf("  %s: %s %u", spectator->name.c_str(), code <= 2 ? names[code] : "?", argument);
   if (code == MessageVector::VectorRemoved)
      spectator->vector = nullptr;
}

} // namespace

ConsoleFunction(testSpectate, void, 3, 3, "testSpectate(vector, name)")
{
   MessageVector* vector = nullptr;
   if (!Sim::findObject(argv[1], vector))
      return;
   TestSpectator* spectator = findSpectator(argv[2]);
   if (!spectator)
   {
      gSpectators.push_back({argv[2], nullptr});
      spectator = &gSpectators.back();
   }
   spectator->vector = vector;
   vector->registerSpectator(&spectate, spectator);
}

ConsoleFunction(testUnspectate, void, 3, 3, "testUnspectate(vector, name)")
{
   MessageVector* vector = nullptr;
   if (!Sim::findObject(argv[1], vector))
      return;
   // An unknown name is a key the vector never saw.
   static TestSpectator stranger;
   TestSpectator* spectator = findSpectator(argv[2]);
   vector->unregisterSpectator(spectator ? spectator : &stranger);
   if (spectator)
      spectator->vector = nullptr;
}

/// 1 while the named spectator follows a vector, else 0.
ConsoleFunction(testSpectatorCount, S32, 2, 2, "testSpectatorCount(name)")
{
   TestSpectator* spectator = findSpectator(argv[1]);
   return spectator && spectator->vector ? 1 : 0;
}
