// One frame of state props against the same dispatch matching names by text.
//
// 1,000 server copies of one prop with 16 events (no shape, no drawing):
// eight events belong to the instances' state and eight to others; no
// trigger is reached, so every frame runs the clock step and, per slot, the
// name match, the trigger test and the event's update.
//
//   frame  StatePropInstance::advanceTime on every instance (the events of
//          the current state found by comparing interned name pointers);
//   text   the same dispatch over the same slots, each event's state name
//          compared with the state's by strcasecmp.
//
// Targets: the frame at least 3x faster than the text dispatch, and no heap
// allocation in a frame (counted by operator new).  Best of 200 rounds.
//
//    build/bench/bench/bench_state_props
#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "game/fx/stateProp.h"
#include "game/fx/statePropEvent.h"
#include "game/fx/statePropInstance.h"

#include "../benchCounting.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>
#include <vector>

namespace {

constexpr U32 InstanceCount = 1000;
constexpr U32 EventCount = 16;
constexpr U32 Rounds = 200;
constexpr F32 FrameSeconds = 0.016f;

template <class Fn>
double best(Fn fn)
{
   double result = 1e30;
   for (U32 round = 0; round < Rounds; ++round)
   {
      auto start = std::chrono::steady_clock::now();
      fn();
      result = std::min(result, secondsSince(start));
   }
   return result;
}

/// The instance's dispatch with the names compared as texts.
void textDispatch(StatePropInstance* instance, F32 dt)
{
   StatePropState* state = instance->getState();
   for (U32 i = 0; i < EventCount; ++i)
   {
      EventSlot& slot = const_cast<EventSlot&>(instance->getEventSlot(i));
      StatePropEvent* event = slot.event;
      if (!event)
         continue;
      if (state && !strcasecmp(event->stateName, state->name) && !(instance->getFiredMask() & (1u << i)))
      {
         bool fires = event->triggerTime >= 0 && instance->getElapsed() >= F32(event->triggerTime);
         if (!fires && event->triggerFrame >= 0)
            fires = instance->getPositionInRange() >= F32(event->triggerFrame);
         if (fires)
            event->fire(slot, instance);
      }
      if (event->hasFrameWork())
         event->update(dt, slot, instance);
   }
}

} // namespace

int main()
{
   StringTable::create();
   Con::init();
   Sim::init();

   // Long names that share their beginning, as a prop's state names do.
   char names[EventCount][32];
   for (U32 i = 0; i < EventCount; ++i)
      std::snprintf(names[i], sizeof(names[i]), "door_prop_state_%02u", i % 2 ? i : 0);
   StatePropState state;
   state.name = StringTable->insert(names[0]);
   StateProp prop;
   prop.states[0] = &state;
   std::vector<StatePropEvent> events(EventCount);
   for (U32 i = 0; i < EventCount; ++i)
   {
      events[i].stateName = StringTable->insert(names[i]);
      events[i].triggerTime = 1 << 30;
      prop.events[i] = &events[i];
   }

   std::vector<StatePropInstance*> instances(InstanceCount);
   for (StatePropInstance*& instance : instances)
   {
      instance = new StatePropInstance;
      instance->setProp(&prop);
      instance->setStateName(names[0]);
   }

   const U64 newsBefore = gNews.load();
   const double frame = best([&]() {
      for (StatePropInstance* instance : instances)
         instance->advanceTime(FrameSeconds);
   });
   const U64 frameNews = gNews.load() - newsBefore;
   const double text = best([&]() {
      for (StatePropInstance* instance : instances)
         textDispatch(instance, FrameSeconds);
   });

   std::printf("%u instances of %u events, 8 in the current state, best of %u rounds\n", InstanceCount,
               EventCount, Rounds);
   std::printf("frame: advanceTime %8.1f us   strcasecmp dispatch %8.1f us   %.2f x faster (target 3)   "
               "allocations %llu (target 0)\n",
               frame * 1e6, text * 1e6, text / frame, (unsigned long long)frameNews);

   for (StatePropInstance* instance : instances)
      delete instance;
   return 0;
}
