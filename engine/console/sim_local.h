#pragma once
// Object-model internals shared by the simulation's own files; nothing
// outside engine/console includes this.

#include "console/sim.h"
#include "console/simDictionary.h"
#include "console/simObject.h"
#include "core/dataChunker.h"
#include "platform/types.h"

/// Small records of one type handed out from chunks and taken back onto a
/// free list: the frequent watch, reference and field operations never call
/// the heap.  Chunks are freed only when the pool goes (at process exit).
template <class T>
class SimRecordPool
{
public:
   T* alloc()
   {
      if (FreeItem* item = mFreeList)
      {
         mFreeList = item->next;
         return reinterpret_cast<T*>(item);
      }
      return static_cast<T*>(mChunker.alloc(sizeof(Slot)));
   }
   /// A record from the free list, or nullptr when it is empty (alloc then
   /// takes one from a chunk): a caller's quick path makes no call.
   T* allocFreed()
   {
      FreeItem* item = mFreeList;
      if (item)
         mFreeList = item->next;
      return reinterpret_cast<T*>(item);
   }
   void free(T* record)
   {
      FreeItem* item = reinterpret_cast<FreeItem*>(record);
      item->next = mFreeList;
      mFreeList = item;
   }

private:
   struct FreeItem
   {
      FreeItem* next;
   };
   union Slot
   {
      FreeItem free;
      alignas(T) unsigned char record[sizeof(T)];
   };

   ChunkAllocator mChunker;
   FreeItem* mFreeList = nullptr;
};

/// A record pool that lives to the end of the process: records held by
/// static objects may go back during static destruction, after a static
/// pool would be gone.  Made on first use and reached through a plain
/// pointer tested inline (a function-local static is a guarded call on
/// every record made or freed); constant-initialised, so usable at any time.
template <class T>
class LastingRecordPool
{
public:
   SimRecordPool<T>& get() { return mPool ? *mPool : make(); }
   /// The pool, or nullptr before its first use.
   SimRecordPool<T>* made() const { return mPool; }

private:
   [[gnu::noinline]] SimRecordPool<T>& make()
   {
      mPool = new SimRecordPool<T>;
      return *mPool;
   }

   SimRecordPool<T>* mPool = nullptr;
};

namespace Sim {

/// Everything the simulation keeps between init and shutdown.
struct SimState
{
   bool active = false;
   /// Set while shutdown frees the tree, fixed sets and groups included.
   bool shuttingDown = false;
   SimIdDictionary* idDictionary = nullptr;
   SimGlobalNameDictionary* nameDictionary = nullptr;
   SimObjectId nextObjectId = DynamicObjectIdFirst;
   /// "%d" of the id countedIdTextOf (the next one given, mostly), its
   /// unused bytes zero: each object given the next id copies it as its id
   /// text and counts it up, rather than formatting its own when a method
   /// call or a callback first passes it.  0 when unknown.
   SimObjectId countedIdTextOf = 0;
   U32 countedIdTextLength = 0;
   char countedIdText[SimObject::IdTextSize] = {};

   // The fixed sets and groups, in creation order.
   SimGroup* rootGroup = nullptr;
   SimSet* activeActionMapSet = nullptr;
   SimSet* ghostAlwaysSet = nullptr;
   SimSet* lightSet = nullptr;
   SimSet* wayPointSet = nullptr;
   SimSet* fxReplicatorSet = nullptr;
   SimSet* fxFoliageSet = nullptr;
   SimGroup* actionMapGroup = nullptr;
   SimGroup* clientGroup = nullptr;
   SimGroup* guiGroup = nullptr;
   SimGroup* scriptClassGroup = nullptr;
   SimGroup* guiDataGroup = nullptr;
   SimGroup* tcpGroup = nullptr;
   SimGroup* clientConnectionGroup = nullptr;
   SimGroup* chunkFileGroup = nullptr;
   SimDataBlockGroup* dataBlockGroup = nullptr;
   SimSet* sgMissionLightingFilterSet = nullptr;
};

extern SimState gState;
inline SimState& state() { return gState; }

/// findObjectById without a call.
inline SimObject* lookUpObjectById(SimObjectId id)
{
   const SimIdDictionary* ids = gState.idDictionary;
   return ids ? ids->find(id) : nullptr;
}

/// Event-queue start-up and shutdown steps.
void initEventQueue();
void shutdownEventQueue();

/// Posts the event to the root group at the current time, reading both
/// under the queue lock (other threads post this way).
U32 postToRootGroupNow(SimEvent* event);

/// Hands a global call made on another thread to the main thread's queue.
const char* handOffToMainThread(S32 argc, const char** argv);

/// The script method schedule of SimObject (its arguments as the method gets
/// them: name, id, delay, method name, the method's arguments): posts the
/// method call to the object; gives the event's sequence number.
S32 scheduleMethod(SimObject* object, S32 argc, const char** argv);

} // namespace Sim

inline SimObject* SimIdDictionary::find(U32 id) const
{
   for (SimObject* walk = mTable[id & TableMask]; walk; walk = walk->nextIdObject)
      if (walk->getId() == id)
         return walk;
   return nullptr;
}

/// One watch or reference record of an object's notify list.
struct SimNotifyRecord
{
   enum Type : U32
   {
      ClearNotify,  ///< held by the watcher; ptr is the watched object
      DeleteNotify, ///< held by the watched object; ptr is the watcher
      ObjectRef,    ///< held by the referenced object; ptr is a SimObject** variable
      Invalid,      ///< a record back in the pool
   };
   Type type;
   void* ptr;
   SimNotifyRecord* next;
};
