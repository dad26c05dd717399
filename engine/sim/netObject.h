#pragma once
// NetObject: the base of every object the server mirrors on clients as
// ghosts (netConnection.h has the ghosting itself).
//
// The path of a change to the wire:
//   1. a subclass changes replicated state and calls setMaskBits with the
//      bits it gives that state (the meaning of each bit is the subclass's);
//      an object with no bits set yet joins the global dirty list;
//   2. at the start of each send pass collapseDirtyList ORs every dirty
//      object's mask into its ghost records, one per connection that ghosts
//      it, and empties the list;
//   3. each connection's ghost writer asks the object for getUpdatePriority
//      and calls packUpdate with the record's pending bits; the bits
//      packUpdate returns stay pending;
//   4. the bits a lost packet carried are pending again, unless a later
//      packet carried them.
//
// Net flags: IsGhost marks a client's copy (its ghost index in mNetIndex);
// a server object is ghosted only with Ghostable; ScopeAlways objects are in
// scope on every ghosting connection and reach a client before any other
// ghost; ScopeLocal objects go only to a connection whose peer is in this
// process.  Subclasses set their flags in their constructors.
//
// Main thread only.

#include "console/simObject.h"
#include "math/mPoint.h"

#include <type_traits>

class BitStream;
class NetConnection;
class NetObject;
struct GhostRecord;

/// What a connection's scope object sees: filled before every packet by the
/// scope object's onCameraScopeQuery, read by getUpdatePriority.
struct CameraScopeQuery
{
   NetObject* cameraObject = nullptr;
   Point3F cameraPosition{0.0f, 0.0f, 0.0f};
   Point3F viewDirection{0.0f, 1.0f, 0.0f};
   F32 fieldOfView = 0.785398f;
   F32 viewAngleSin = 0.7071f;
   F32 viewAngleCos = 0.7071f;
   F32 visibleDistance = 1.0f;
};

class NetObject : public SimObject
{
   typedef SimObject Parent;
   friend class NetConnection;

public:
   enum NetFlags : U32
   {
      IsGhost = 1 << 1,
      ScopeAlways = 1 << 6,
      ScopeLocal = 1 << 7,
      Ghostable = 1 << 8,
   };

   NetObject() = default;
   ~NetObject() override;

   bool onAdd() override;
   void onRemove() override;

   // --- what each replicated class tells the ghosting -------------------------------------

   /// How urgently the object's pending bits should go out; higher goes
   /// first.  The base ranks by the packets waited (basePriority).  A
   /// ghost writer ranks the objects of a class that keeps the base rule
   /// without calling it (classTraitsOf); a class that overrides it declares
   /// its own class (DECLARE_CONOBJECT), as every network class does.
   virtual F32 getUpdatePriority(CameraScopeQuery* focus, U32 updateMask, S32 updateSkips);
   /// The base rule: update skips x 0.1.
   static F32 basePriority(S32 updateSkips) { return F32(updateSkips) * 0.1f; }
   /// Writes the state the mask selects; gives the bits it could not write,
   /// which stay pending.  The base writes nothing.
   virtual U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream);
   /// Reads what packUpdate wrote.
   virtual void unpackUpdate(NetConnection* connection, BitStream* stream);
   /// As a connection's scope object: puts in scope what the connection's
   /// client should see.  The base puts in scope every Ghostable object of
   /// the object tree that is not scope-always.
   virtual void onCameraScopeQuery(NetConnection* connection, CameraScopeQuery* query);

   // --- dirty state and scoping --------------------------------------------------------

   /// Marks replicated state as changed.
   void setMaskBits(U32 bits);
   /// Folds every dirty object's mask into its ghost records; both send
   /// passes start with it.
   static void collapseDirtyList();
   /// Makes a Ghostable server object scope-always: it joins
   /// "GhostAlwaysSet" and every ghosting client connection takes it in.
   /// Does nothing for a ghost or an object that cannot be ghosted.
   void setScopeAlways();
   /// The reverse: the object leaves the set and every client deletes its
   /// ghost.  Does nothing for a ghost.
   void clearScopeAlways();

   U32 getNetFlags() const { return mNetFlags; }
   bool isGhost() const { return (mNetFlags & IsGhost) != 0; }
   bool isServerObject() const { return !isGhost(); }
   bool isScopeAlways() const { return (mNetFlags & ScopeAlways) != 0; }
   bool isScopeLocal() const { return (mNetFlags & ScopeLocal) != 0; }
   bool isGhostable() const { return (mNetFlags & Ghostable) != 0; }
   /// On a client's ghost its index there (0 to 4095); -1 otherwise.
   S32 getGhostIndex() const { return mNetIndex; }
   /// On a ghost of a connection whose peer is in this process: the server
   /// object it mirrors.
   NetObject* getServerObject() const { return mServerObject; }
   /// The bits set since the last collapse.
   U32 getDirtyMask() const { return mDirtyMaskBits; }
   bool isDirty() const { return mDirtyMaskBits != 0; }

   static void initPersistFields();
   DECLARE_CONOBJECT(NetObject);

   enum ClassTraits : U32
   {
      KeepsBasePriority = 1 << 0,  ///< the class does not override getUpdatePriority
   };
   /// Evaluated for each class when it registers (AbstractClassRep::mClassTraits).
   template <class T>
   static U32 classTraitsOf()
   {
      using BaseRule = F32 (NetObject::*)(CameraScopeQuery*, U32, S32);
      return std::is_same_v<decltype(&T::getUpdatePriority), BaseRule> ? U32(KeepsBasePriority) : 0u;
   }

protected:
   /// Pairs a client copy made outside a connection with its server object.
   void setServerObject(NetObject* object) { mServerObject = object; }

   U32 mNetFlags = 0;
   S32 mNetIndex = -1;

private:
   void unlinkFromDirtyList();

   U32 mDirtyMaskBits = 0;
   NetObject* mPrevDirtyList = nullptr;
   NetObject* mNextDirtyList = nullptr;
   SimObjectPtr<NetObject> mServerObject;
   /// On a ghost: the connection whose table holds it.
   SimObjectPtr<NetConnection> mGhostOwner;
   /// This object's ghost records, one per connection that ghosts it.
   GhostRecord* mFirstObjectRef = nullptr;

   static NetObject* smDirtyList;
};
