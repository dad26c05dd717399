#pragma once
// GameBase: the base of every ticked, ghosted world object.  It adds to the
// scene object:
//   - a datablock (GameBaseData), bound through onNewDataBlock: server
//     objects bind it when added, ghosts when an update names it;
//   - a place in one of the two process lists (server objects in the
//     server's, ghosts in the client's; processList.h), with a process-after
//     link that orders ticking (a watched reference: it clears when the
//     other object goes);
//   - the per-tick step with a move or none, the interpolation between
//     ticks, the frame time, and the connection that controls it;
//   - four click-context slots (contextInterface.h), the script field
//     array "Contexts";
//   - the script callbacks that bind an object to its datablock: "onAdd",
//     "onNewDataBlock" and "onRemove" on the datablock's namespace with the
//     object's id first, raised by subclasses and never for a ghost;
//   - the first groups of the ghost update (below).
// It answers a game connection's questions (gameBaseInterface.h) with the
// base answers: no packet data, no mount, the object's own transform as its
// camera and a field of view of 90 degrees.
//
// Update groups and what packUpdate writes for them, in this order:
//   ScaleMask      flag, then the scale as three raw 32-bit floats
//   DataBlockMask  flag (and a datablock), then its id - 3 in 12 bits
//   ContextMask    flag, then four 32-bit context ids (-1 for an empty slot)
//   HiddenMask     flag, then the hidden flag
// InitialUpdateMask, ExtendedInfoMask (an edit) and ControlMask are marked
// for subclasses, which take the bits from NextFreeMask up.

#include "console/sim.h"
#include "core/bitStream.h"
#include "sim/contextInterface.h"
#include "sim/gameBaseData.h"
#include "sim/gameBaseInterface.h"
#include "sim/gameConnection.h"
#include "sim/sceneObject.h"

class GameBase;
class ProcessList;
struct Move;

/// A place in a circular, doubly linked process list; an unlinked place
/// points at itself.
struct ProcessLink
{
   ProcessLink* next = this;
   ProcessLink* prev = this;
   GameBase* object = nullptr;  ///< null for a list's head

   ProcessLink() = default;
   ProcessLink(const ProcessLink&) = delete;
   ProcessLink& operator=(const ProcessLink&) = delete;

   bool isLinked() const { return next != this; }
   void unlink()
   {
      prev->next = next;
      next->prev = prev;
      next = prev = this;
   }
   /// Inserts this place just before another (before a head: at the end).
   void linkBefore(ProcessLink* other)
   {
      unlink();
      next = other;
      prev = other->prev;
      prev->next = this;
      other->prev = this;
   }
   /// Splices the ring that starts here in before another place, keeping
   /// its order.
   void join(ProcessLink* other)
   {
      ProcessLink* last = prev;
      ProcessLink* before = other->prev;
      before->next = this;
      prev = before;
      last->next = other;
      other->prev = last;
   }
};

class GameBase : public SceneObject, public GameBaseInterface
{
   typedef SceneObject Parent;
   friend class ProcessList;

public:
   enum GameBaseMasks : U32
   {
      InitialUpdateMask = 1 << 0,
      ScaleMask = 1 << 1,
      HiddenMask = 1 << 2,
      DataBlockMask = 1 << 3,
      ExtendedInfoMask = 1 << 4,
      ControlMask = 1 << 5,
      ContextMask = 1 << 6,
      NextFreeMask = 1 << 7,
   };
   /// Datablock ids on the wire: id - 3 in 12 bits.
   static constexpr U32 DataBlockIdBits = 12;

   GameBase();
   ~GameBase() override;

   bool onAdd() override;
   void onRemove() override;
   /// A server object whose "Contexts" field changed marks ContextMask.
   void onStaticModified(const char* slotName) override;
   /// Marks ExtendedInfoMask after the scene object's handling.
   void inspectPostApply() override;
   bool hasContext() override { return true; }
   ContextInterface* getContextInterface() override { return &mContexts; }

   // --- datablock ----------------------------------------------------------------------

   /// Stores the datablock (a ghost or an added object binds it through
   /// onNewDataBlock when it differs); false when the binding fails.
   bool setDataBlock(GameBaseData* block);
   GameBaseData* getDataBlock() const { return mDataBlock; }
   /// Stores the pointer and marks DataBlockMask; false for none.
   virtual bool onNewDataBlock(GameBaseData* block);

   /// The datablock callbacks; nothing on a ghost or without a datablock.
   void scriptOnAdd();
   void scriptOnNewDataBlock();
   void scriptOnRemove();

   // --- ticks ------------------------------------------------------------------------------

   /// One 32 ms step, with the move of a controlling client or none.
   virtual void processTick(const Move* move);
   /// Frame time in seconds, after the ticks and interpolation of a frame.
   virtual void advanceTime(F32 seconds);
   virtual void preprocessMove(Move* move) {}
   /// When clear the object gets no plain tick (moves still tick it).
   bool isProcessingEnabled() const { return mProcessingEnabled; }
   void setProcessingEnabled(bool enabled)
   {
      mProcessingEnabled = enabled;
      mPlainTick = enabled && !mControllingClient;
   }
   F32 getLastDelta() const { return mLastDelta; }
   F32 getLastFrameTime() const { return mLastFrameTime; }

   /// This object is ticked after the other one; a reverse link from the
   /// other is dropped, so the newest of two wins.  Marks the side's list
   /// for reordering.
   void setProcessAfter(GameBase* other);
   void clearProcessAfter() { mAfterObject = nullptr; }
   GameBase* getProcessAfter() const { return mAfterObject; }

   // --- networking ---------------------------------------------------------------------

   F32 getUpdatePriority(CameraScopeQuery* focus, U32 updateMask, S32 updateSkips) override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;

   // --- what a game connection asks ------------------------------------------------------

   SceneObject* getSceneObject() override { return this; }
   void interpolateTick(F32 delta) override;
   void writePacketData(GameConnection* connection, BitStream* stream) override {}
   void readPacketData(GameConnection* connection, BitStream* stream) override {}
   U32 getPacketDataChecksum(GameConnection* connection) override { return 0; }
   /// On a ghost raises "setControl" with "0" for the connection it had and
   /// "1" for a new one; stores the connection and marks ControlMask.
   void setControllingClient(GameConnection* connection) override;
   GameConnection* getControllingClient() override { return mControllingClient; }
   GameBaseInterface* getControllingObject() override { return nullptr; }
   GameBaseInterface* getObjectMount() override { return nullptr; }
   void clearControlledObject() override {}
   bool useEyePoint() override { return false; }
   void getCameraTransform(F32* position, MatrixF* transform) override;
   F32 getCameraFov() override { return 90.0f; }
   void setCameraFov(F32 fov) override {}
   bool isValidCameraFov(F32 fov) override { return true; }

   static void initPersistFields();
   DECLARE_CONOBJECT(GameBase);

protected:
   /// Writes a datablock reference's id (3 to 4098) in 12 bits.
   static void writeDataBlockId(BitStream* stream, const SimObject* block);
   /// Reads one back: the datablock of that id and class, or null.
   template <class T>
   static T* readDataBlockId(BitStream* stream);
   /// The object's place as several subclasses send it: the transform
   /// (affine form), then the scale as three 32-bit floats.
   void writePlacement(BitStream* stream) const;
   /// Reads a place; false when the stream ran out.
   static bool readPlacement(BitStream* stream, MatrixF* transform, Point3F* scale);
   /// Reads a place into a client copy: the scene object's own transform
   /// (a subclass that marks its transform's update marks nothing), the
   /// render transform and the scale.
   void readAndApplyPlacement(BitStream* stream);

   /// Holds the datablock for the object (a user of it, simDatablock.h).
   /// Subclasses keep a typed copy that their onNewDataBlock sets with it,
   /// having checked the class first; this reference holds it for them.
   DataBlockRef<GameBaseData> mDataBlock;
   StringTableEntry mNameTag;
   /// Stamp of the ordering pass that last placed the object.
   U32 mProcessTag = 0;
   SimObjectPtr<GameBase> mAfterObject;
   /// The value last given to interpolateTick; a tick resets it.
   F32 mLastDelta = 0.0f;
   /// The seconds last given to advanceTime.
   F32 mLastFrameTime = 0.0f;
   ContextInterface mContexts;

   ProcessLink mProcessLink;
   /// The list the object is in, and its slot in that list's walk order
   /// (-1 when the order was made without it).
   ProcessList* mProcessList = nullptr;
   S32 mOrderSlot = -1;
   // What a tick pass reads of every object, last and together (a subclass's
   // first fields follow in the tail padding), so that a pass touches one
   // line at the object's end, as a plain virtual call on its fields would.
   /// A self-clearing reference: a connection that goes leaves nothing behind.
   SimObjectPtr<GameConnection> mControllingClient;
   bool mProcessingEnabled = true;
   /// Set while processing is enabled and no connection was given: a pass
   /// then only calls processTick.  Clear, it asks both (a connection that
   /// went leaves it clear, which only costs that asking).
   bool mPlainTick = true;

private:
   /// Leaves the object's list (and its walk order).
   void leaveProcessList();
};

template <class T>
T* GameBase::readDataBlockId(BitStream* stream)
{
   T* block = nullptr;
   Sim::findObject(SimObjectId(stream->readInt(DataBlockIdBits) + DataBlockObjectIdFirst), block);
   return block;
}
