#include "core/iTickable.h"

const F32 ITickable::TickSec = 0.032f;

namespace {

Vector<ITickable*> gNewList;
Vector<ITickable*> gProcessList;
Vector<ITickable*> gDeleteList;

// Time state: it only grows, and is never reset.
U32 gLastTime = 0;   // accumulated milliseconds of all calls
U32 gLastTick = 0;   // tick boundary processed up to, a multiple of TickMs
U32 gLastDelta = 0;  // milliseconds by which the present lies before gLastTick

} // namespace

ITickable::ITickable() : mProcessTicks(true) { gNewList.push_back(this); }

ITickable::~ITickable()
{
   gProcessList.remove(this);
   gDeleteList.remove(this);
   gNewList.remove(this);
}

Vector<ITickable*>& ITickable::getNewList() { return gNewList; }
Vector<ITickable*>& ITickable::getProcessList() { return gProcessList; }
Vector<ITickable*>& ITickable::getDeleteList() { return gDeleteList; }

void ITickable::moveToDeleteList(ITickable* obj)
{
   gNewList.remove(obj);
   if (!gDeleteList.contains(obj))
      gDeleteList.push_back(obj);
}

void ITickable::removeFromAllLists(ITickable* obj)
{
   gNewList.remove(obj);
   gProcessList.remove(obj);
   gDeleteList.remove(obj);
}

void ITickable::removeFromProcessList(ITickable* obj) { gProcessList.remove(obj); }

bool ITickable::isRegistered(ITickable* obj)
{
   return gNewList.contains(obj) || gProcessList.contains(obj) || gDeleteList.contains(obj);
}

void ITickable::processDeleteList()
{
   // onDelete is expected to take its object out of the list (normally by
   // deleting it); one that does not is dropped from the list rather than
   // called forever.
   while (!gDeleteList.empty())
   {
      ITickable* doomed = gDeleteList[0];
      doomed->onDelete();
      if (!gDeleteList.empty() && gDeleteList[0] == doomed)
         gDeleteList.erase(U32(0));
   }
}

bool ITickable::advanceAllTime(U32 timeDelta)
{
   U32 t = gLastTime + timeDelta;
   U32 target = (t + TickMs - 1) & ~U32(TickMs - 1);
   U32 tickCount = (target - gLastTick) / TickMs;

   processDeleteList();

   for (U32 i = 0; i < gNewList.size(); ++i)
      gProcessList.push_back(gNewList[i]);
   gNewList.clear();

   // Bring every object back to the state of its last tick before new ticks run.
   if (tickCount > 0 && gLastDelta != 0)
      for (U32 i = 0; i < gProcessList.size(); ++i)
         if (gProcessList[i]->isProcessingTicks())
            gProcessList[i]->interpolateTick(0.0f);

   while (gLastTick != target)
   {
      for (U32 i = 0; i < gProcessList.size(); ++i)
         if (gProcessList[i]->isProcessingTicks())
            gProcessList[i]->processTick();
      gLastTick += TickMs;
   }

   gLastDelta = target - t;
   F32 delta = F32(gLastDelta) * 0.03125f;
   for (U32 i = 0; i < gProcessList.size(); ++i)
      if (gProcessList[i]->isProcessingTicks())
         gProcessList[i]->interpolateTick(delta);

   F32 seconds = F32(timeDelta) * 0.001f;
   for (U32 i = 0; i < gProcessList.size(); ++i)
      gProcessList[i]->advanceTime(seconds);

   gLastTime = t;
   return tickCount > 0;
}
