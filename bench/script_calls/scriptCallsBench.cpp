// Calls from native code into script, as every game callback makes them:
// Con::executef by a name given as plain text (a literal), by an interned
// name (a key binding's function), and Con::executefObject of a method.
// Each calls a one-line script function, so a call's cost is the lookup of
// its name, the hand-over and the activation.  Reported: nanoseconds a call,
// the best of RUNS runs of CALLS calls each (thread CPU time).  With a third
// argument (literal, interned or method) only that case runs, once, for an
// instruction counter: two counts with different CALLS give the
// instructions a call.
//
//    build/bench/bench/bench_script_calls [RUNS [CALLS [literal|interned|method]]]
#include "console/console.h"
#include "console/sim.h"
#include "console/simObject.h"
#include "core/stringTable.h"

#include "../benchBest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const setupScript =
   "function onBenchEvent(%a) { return %a; }\n"
   "function BenchTarget::onBenchEvent(%this, %a) { return %a; }\n"
   "new ScriptObject(BenchCallTarget) { class = \"BenchTarget\"; };\n";

struct Case
{
   const char* name;
   void (*run)(int calls);
};

SimObject* gTarget = nullptr;
StringTableEntry gInternedName = nullptr;
int gChecksum = 0;

void literalCalls(int calls)
{
   for (int i = 0; i < calls; ++i)
      gChecksum += Con::executef("onBenchEvent", "1")[0];
}

void internedCalls(int calls)
{
   for (int i = 0; i < calls; ++i)
      gChecksum += Con::executef(gInternedName, "1")[0];
}

void methodCalls(int calls)
{
   for (int i = 0; i < calls; ++i)
      gChecksum += Con::executefObject(gTarget, "onBenchEvent", "1")[0];
}

const Case cases[] = {{"literal", literalCalls}, {"interned", internedCalls}, {"method", methodCalls}};

} // namespace

int main(int argc, char** argv)
{
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
   const int calls = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200000;
   const char* only = argc > 3 ? argv[3] : nullptr;
   StringTable::create();
   Con::init();
   Sim::init();
   Con::evaluate(setupScript, false, "bench_script_calls.cs");
   gTarget = Sim::findObject("BenchCallTarget");
   gInternedName = StringTable->insert("onBenchEvent");
   if (!gTarget || std::strcmp(Con::executef("onBenchEvent", "7"), "7") != 0 ||
       std::strcmp(Con::executefObject(gTarget, "onBenchEvent", "8"), "8") != 0)
   {
      std::fprintf(stderr, "the benchmark's script functions did not answer\n");
      return 1;
   }

   for (const Case& c : cases)
   {
      if (only)
      {
         if (std::strcmp(only, c.name) == 0)
            c.run(calls);
         continue;
      }
      const double seconds = bestCpuSeconds(runs, [&] { c.run(calls); });
      std::printf("%-9s %8.1f ns a call\n", c.name, seconds * 1e9 / calls);
   }
   if (only)
      std::printf("%d\n", gChecksum);
   std::printf("best of %d runs of %d calls each\n", runs, calls);
   Sim::shutdown();
   Con::shutdown();
   StringTable::destroy();
   return 0;
}
