// Registration, naming, deletion and the notify records through which
// objects watch each other and pointers to an object are nulled when it goes.

#include "console/simObject.h"
#include "console/textStack.h"

#include "console/console.h"
#include "console/evalState.h"
#include "console/simSet.h"
#include "console/sim_local.h"
#include "core/stringTable.h"

namespace {

// References held by static objects (a connection kept in a global, say)
// let go of their records during static destruction.
LastingRecordPool<SimNotifyRecord> sNotifyPool;

inline SimRecordPool<SimNotifyRecord>& notifyPool() { return sNotifyPool.get(); }

SimNotifyRecord* allocNotify(SimNotifyRecord::Type type, void* ptr, SimNotifyRecord* next)
{
   SimNotifyRecord* record = notifyPool().alloc();
   record->type = type;
   record->ptr = ptr;
   record->next = next;
   return record;
}

void freeNotify(SimNotifyRecord* record)
{
   record->type = SimNotifyRecord::Invalid;
   record->ptr = nullptr;
   notifyPool().free(record);
}

/// Unlinks and frees the first record of the list with that type and pointer.
void removeNotify(SimNotifyRecord*& list, SimNotifyRecord::Type type, void* ptr)
{
   for (SimNotifyRecord** walk = &list; *walk; walk = &(*walk)->next)
   {
      if ((*walk)->type == type && (*walk)->ptr == ptr)
      {
         SimNotifyRecord* gone = *walk;
         *walk = gone->next;
         freeNotify(gone);
         return;
      }
   }
}

} // namespace

namespace {

/// Counts the next id's text up past a 9: a carry into a new digit is
/// formatted afresh next time.
[[gnu::noinline]] void countIdTextPastNine(Sim::SimState& sim, SimObjectId id)
{
   char* const text = sim.countedIdText;
   U32 at = sim.countedIdTextLength;
   while (at > 0 && text[at - 1] == '9')
      text[--at] = '0';
   if (at == 0)
   {
      sim.countedIdTextOf = 0;
      return;
   }
   text[at - 1]++;
   sim.countedIdTextOf = id + 1;
}

} // namespace

inline void SimObject::takeNextId(SimObjectId id)
{
   Sim::SimState& sim = Sim::state();
   mId = id;
   char* const text = sim.countedIdText;
   if (sim.countedIdTextOf != id)
   {
      memFill(text, 0, IdTextSize);
      sim.countedIdTextLength = TextStack::formatInt(text, S32(id));
      // A text with a sign is not counted.
      if (text[0] == '-')
      {
         sim.countedIdTextOf = 0;
         __builtin_memcpy(mIdText, text, IdTextSize);
         return;
      }
   }
   __builtin_memcpy(mIdText, text, IdTextSize);
   char& last = text[sim.countedIdTextLength - 1];
   if (last == '9')
   {
      countIdTextPastNine(sim, id);
      return;
   }
   ++last;
   sim.countedIdTextOf = id + 1;
}

// --- registration -----------------------------------------------------------------

bool SimObject::registerObjectHere()
{
   Sim::SimState& sim = Sim::state();
   if (!sim.idDictionary)
   {
      Con::errorf("SimObject::registerObject - the simulation is not running.");
      return false;
   }
   if (mIdRefused)
      return false;

   mFlags &= ~(Deleted | Removed);

   if (mId == 0)
   {
      // Ids are never reused; after the last one below the root group's
      // there is none to give.
      if (sim.nextObjectId == RootGroupId)
      {
         Con::errorf("SimObject::registerObject - no object ids are left.");
         return false;
      }
      takeNextId(sim.nextObjectId++);
   }
   // Two objects under one id would make one of them unreachable and the
   // other's deletion ambiguous.
   SimObject* holder = sim.idDictionary->find(mId);
   if (holder && holder != this)
   {
      Con::errorf("SimObject::registerObject - id %u is already taken by another object.", mId);
      return false;
   }
   if (!holder)
      sim.idDictionary->insert(this);
   if (mObjectName)
      sim.nameDictionary->insert(this);

   mRegistering = true;
   const bool added = onAdd();
   mRegistering = false;
   // A delete asked while onAdd ran waited for it to finish: the object is
   // taken out again as after a refusal, and the caller frees it.
   if (!added || (mFlags & Deleted))
   {
      unregisterObject();
      return false;
   }
   return true;
}

bool SimObject::registerObject() { return registerObjectHere(); }

bool SimObject::registerObject(SimObjectId id)
{
   setId(id);
   return registerObjectHere();
}

bool SimObject::registerObject(const char* name)
{
   assignName(name);
   return registerObjectHere();
}

bool SimObject::registerObject(const char* name, SimObjectId id)
{
   setId(id);
   assignName(name);
   return registerObjectHere();
}

U32 Sim::gObjectRemovals = 0;

void SimObject::unregisterObject()
{
   mFlags |= Removed;
   Sim::gObjectRemovals++;
   mUnregistering = true;
   onRemove();
   // Most objects are watched by nothing when they go.
   if (mNotifyList)
      clearAllNotifications();
   if (mGroup)
      mGroup->removeObject(this);
   if (mNotifyList)
      processDeleteNotifies();
   if (mDeclared && gEvalState.declarationTop)
      forgetDeclarations();

   Sim::SimState& sim = Sim::state();
   // An unnamed object is never entered in a name dictionary.
   if (mObjectName && sim.nameDictionary)
      sim.nameDictionary->remove(this);
   if (sim.idDictionary)
      sim.idDictionary->remove(this);
   Sim::cancelPendingEvents(this);
   mUnregistering = false;
}

void SimObject::deleteObject()
{
   // A callback run by this deletion (onRemove, a watcher's notice) that
   // deletes the object again must not free it twice.
   if ((mFlags & Deleted) || refusesDeletion())
      return;
   mFlags |= Deleted;
   if (mRegistering || mUnregistering)
      return;
   // Unregistered already: a member of a group being removed waits for the
   // group to free it; any other such object has nothing left to undo.
   if (mFlags & Removed)
   {
      if (!mGroup)
         delete this;
      return;
   }
   unregisterObject();
   delete this;
}

void SimObject::takeId(SimObjectId id)
{
   mId = id;
   mIdText[0] = 0;
}

void SimObject::writeIdText() const { TextStack::formatInt(mIdText, S32(mId)); }

void SimObject::setId(SimObjectId id)
{
   if (!isProperlyAdded())
   {
      takeId(id);
      return;
   }
   Sim::SimState& sim = Sim::state();
   if (id == 0)
   {
      if (sim.nextObjectId == RootGroupId)
      {
         Con::errorf("SimObject::setId - no object ids are left.");
         return;
      }
      id = sim.nextObjectId++;
   }
   SimObject* holder = sim.idDictionary->find(id);
   if (holder && holder != this)
   {
      Con::errorf("SimObject::setId - id %u is already taken by another object.", id);
      return;
   }
   // Guards taken under the old id read the object as gone.
   Sim::gObjectRemovals++;
   sim.idDictionary->remove(this);
   takeId(id);
   sim.idDictionary->insert(this);
}

void SimObject::assignName(const char* name)
{
   StringTableEntry newName = name && *name ? StringTable->insert(name) : nullptr;
   Sim::SimState& sim = Sim::state();

   if (mGroup)
      mGroup->mNameDictionary.remove(this);
   if (sim.nameDictionary)
      sim.nameDictionary->remove(this);

   mObjectName = newName;

   if (mGroup)
      mGroup->mNameDictionary.insert(this);
   if (isProperlyAdded() && sim.nameDictionary)
      sim.nameDictionary->insert(this);
}

// --- watching and references ------------------------------------------------------------

void SimObject::deleteNotify(SimObject* object)
{
   object->mNotifyList = allocNotify(SimNotifyRecord::DeleteNotify, this, object->mNotifyList);
   mNotifyList = allocNotify(SimNotifyRecord::ClearNotify, object, mNotifyList);
}

void SimObject::clearNotify(SimObject* object)
{
   removeNotify(object->mNotifyList, SimNotifyRecord::DeleteNotify, this);
   removeNotify(mNotifyList, SimNotifyRecord::ClearNotify, object);
}

void SimObject::registerReference(SimObject** pointer)
{
   mNotifyList = allocNotify(SimNotifyRecord::ObjectRef, pointer, mNotifyList);
}

void SimObject::unregisterReference(SimObject** pointer)
{
   removeNotify(mNotifyList, SimNotifyRecord::ObjectRef, pointer);
}

void SimObject::clearAllNotifications()
{
   for (SimNotifyRecord** walk = &mNotifyList; *walk;)
   {
      SimNotifyRecord* record = *walk;
      if (record->type != SimNotifyRecord::ClearNotify)
      {
         walk = &record->next;
         continue;
      }
      SimObject* watched = static_cast<SimObject*>(record->ptr);
      removeNotify(watched->mNotifyList, SimNotifyRecord::DeleteNotify, this);
      *walk = record->next;
      freeNotify(record);
   }
}

void SimObject::processDeleteNotifies()
{
   // Each record is off the list before its watcher hears of it, so a
   // watcher that changes this object's watches (a set dropping a member it
   // holds twice) sees a consistent list.
   while (SimNotifyRecord* record = mNotifyList)
   {
      mNotifyList = record->next;
      switch (record->type)
      {
      case SimNotifyRecord::DeleteNotify:
      {
         SimObject* watcher = static_cast<SimObject*>(record->ptr);
         removeNotify(watcher->mNotifyList, SimNotifyRecord::ClearNotify, this);
         freeNotify(record);
         watcher->onDeleteNotify(this);
         break;
      }
      case SimNotifyRecord::ObjectRef:
         *static_cast<SimObject**>(record->ptr) = nullptr;
         freeNotify(record);
         break;
      case SimNotifyRecord::ClearNotify:
         removeNotify(static_cast<SimObject*>(record->ptr)->mNotifyList,
                      SimNotifyRecord::DeleteNotify, this);
         freeNotify(record);
         break;
      default:
         freeNotify(record);
         break;
      }
   }
}
