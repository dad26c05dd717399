// NetObject: the dirty list, scope-always objects, registration and the
// script methods.
#include "sim/netObject.h"

#include "console/console.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "sim/netGhost.h"

// Tracks which objects have changed and which connections mirror them. A change enters through
// setMaskBits, which links the object into a global list threaded through the objects themselves;
// collapseDirtyList later empties that list and hands each mask to the object's ghost records.
// Those same records, headed by mFirstObjectRef, are what onRemove and clearScopeAlways walk to
// detach the object from its connections. An object is on the dirty list while its mask is
// nonzero, so the mask and the links must change together.
IMPLEMENT_CONOBJECT(NetObject);

NetObject* NetObject::smDirtyList = nullptr;

NetObject::~NetObject()
{
   // An object freed while dirty leaves the list at once.
   unlinkFromDirtyList();
}

void NetObject::initPersistFields() { inheritFields(&Parent::initPersistFields); }

// The second test tells the list head from an object that is not listed: both have a null previous
// link. Calling this on a clean object therefore changes nothing.
void NetObject::unlinkFromDirtyList()
{
   if (mPrevDirtyList)
      mPrevDirtyList->mNextDirtyList = mNextDirtyList;
   else if (smDirtyList == this)
      smDirtyList = mNextDirtyList;
   if (mNextDirtyList)
      mNextDirtyList->mPrevDirtyList = mPrevDirtyList;
   mPrevDirtyList = mNextDirtyList = nullptr;
}

bool NetObject::onAdd()
{
   // A flag set in a constructor does not by itself put the object in the set or on any
   // connection, so registration runs the full call.
   if (isScopeAlways())
      setScopeAlways();
   return Parent::onAdd();
}

void NetObject::onRemove()
{
   // Every connection that ghosts the object deletes its ghost.
   while (mFirstObjectRef)
      mFirstObjectRef->connection->detachObject(mFirstObjectRef);

   // A ghost deleted on its own (by script, say) leaves its connection's table.
   if (NetConnection* owner = mGhostOwner)
   {
      // Cleared before the call, so code reached from ghostRemoved no longer finds an owner on
      // this ghost.
      mGhostOwner = nullptr;
      owner->ghostRemoved(this);
   }

   Parent::onRemove();
}

// --- the base behaviour --------------------------------------------------------------

F32 NetObject::getUpdatePriority(CameraScopeQuery*, U32, S32 updateSkips)
{
   return basePriority(updateSkips);
}

U32 NetObject::packUpdate(NetConnection*, U32, BitStream*) { return 0; }

void NetObject::unpackUpdate(NetConnection*, BitStream*) {}

void NetObject::onCameraScopeQuery(NetConnection* connection, CameraScopeQuery*)
{
   for (SimGroupIterator walk(Sim::getRootGroup()); *walk; ++walk)
   {
      NetObject* object = dynamic_cast<NetObject*>(*walk);
      // Scope-always objects are skipped because setScopeAlways already hands them to the
      // connections.
      if (object && object->isGhostable() && !object->isScopeAlways())
         connection->objectInScope(object);
   }
}

// --- dirty state ---------------------------------------------------------------------

void NetObject::setMaskBits(U32 bits)
{
   // Only the step from clean to dirty links the object. Setting 0x1 and then 0x4 links it once
   // and leaves the mask at 0x5; zero bits on a clean object do nothing.
   if (!mDirtyMaskBits && bits)
   {
      mPrevDirtyList = nullptr;
      mNextDirtyList = smDirtyList;
      if (smDirtyList)
         smDirtyList->mPrevDirtyList = this;
      smDirtyList = this;
   }
   mDirtyMaskBits |= bits;
}

void NetObject::collapseDirtyList()
{
   while (NetObject* object = smDirtyList)
   {
      // The object is fully unlinked and its mask cleared before any connection is told, so a
      // setMaskBits call from there on can link it again correctly.
      smDirtyList = object->mNextDirtyList;
      U32 mask = object->mDirtyMaskBits;
      object->mDirtyMaskBits = 0;
      object->mPrevDirtyList = object->mNextDirtyList = nullptr;
      if (smDirtyList)
         smDirtyList->mPrevDirtyList = nullptr;
      if (object->isRemoved() || !mask)
         continue;
      for (GhostRecord* record = object->mFirstObjectRef; record; record = record->nextObjectRef)
         record->connection->addUpdateBits(record, mask);
   }
}

// --- scoping -------------------------------------------------------------------------

void NetObject::setScopeAlways()
{
   if (!isGhostable() || isGhost())
      return;
   mNetFlags |= ScopeAlways;
   if (SimSet* set = Sim::getGhostAlwaysSet())
      set->addObject(this);
   // Every client connection takes it in; one whose round has not begun
   // scopes it with the round's other scope-always objects.
   if (SimGroup* clients = Sim::getClientGroup())
      for (SimObject* member : *clients)
         if (NetConnection* connection = dynamic_cast<NetConnection*>(member))
            connection->objectInScope(this);
}

void NetObject::clearScopeAlways()
{
   if (isGhost())
      return;
   mNetFlags &= ~U32(ScopeAlways);
   if (SimSet* set = Sim::getGhostAlwaysSet())
      set->removeObject(this);
   // The loop ends only because detachObject takes the record off this object's list; the head is
   // read afresh each time.
   while (mFirstObjectRef)
      mFirstObjectRef->connection->detachObject(mFirstObjectRef);
}

// --- script methods ------------------------------------------------------------------

namespace {

/// The connection a scoping method names, or null after the method's error.
NetConnection* findScopingConnection(const char* method, const char* name)
{
   NetConnection* connection;
   if (Sim::findObject(name, connection))
      return connection;
   Con::errorf("NetObject::%s: Couldn't find connection %s", method, name);
   return nullptr;
}

} // namespace

ConsoleMethod(NetObject, scopeToClient, void, 3, 3, "")
{
   if (NetConnection* connection = findScopingConnection("scopeToClient", argv[2]))
      connection->objectLocalScopeAlways(object);
}

ConsoleMethod(NetObject, clearScopeToClient, void, 3, 3, "")
{
   if (NetConnection* connection = findScopingConnection("clearScopeToClient", argv[2]))
      connection->objectLocalClearAlways(object);
}

ConsoleMethod(NetObject, setScopeAlways, void, 2, 2, "") { object->setScopeAlways(); }

ConsoleMethod(NetObject, getGhostID, S32, 2, 2, "") { return object->getGhostIndex(); }
