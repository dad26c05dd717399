#pragma once
// GameBase: the base of every ticked, ghosted world object.  It adds to the
// scene object a place in one of the two process lists (server objects in
// the server's, ghosts in the client's; processList.h), the per-tick step
// with a move or none, the interpolation between ticks, and the connection
// that controls it.  It answers a game connection's questions
// (gameBaseInterface.h) with the base answers: no packet data and a
// checksum of 0, no controlled object, the object's own transform as its
// camera and a field of view of 90 degrees.
//
// Datablocks, contexts and the ghost update groups come with the full game
// objects.

#include "sim/gameBaseInterface.h"
#include "sim/gameConnection.h"
#include "sim/sceneObject.h"

class GameBase;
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
};

class GameBase : public SceneObject, public GameBaseInterface
{
   typedef SceneObject Parent;
   friend class ProcessList;

public:
   GameBase();
   ~GameBase() override;

   bool onAdd() override;
   void onRemove() override;

   /// One 32 ms step, with the move of a controlling client or none.
   virtual void processTick(const Move* move);
   /// Frame time in seconds, after the ticks and interpolation of a frame.
   virtual void advanceTime(F32 seconds);
   /// When clear the object gets no plain ticks (moves still tick it).
   bool isProcessingEnabled() const { return mProcessingEnabled; }
   void setProcessingEnabled(bool enabled) { mProcessingEnabled = enabled; }
   F32 getLastDelta() const { return mLastDelta; }

   // --- what a game connection asks ------------------------------------------------------

   SceneObject* getSceneObject() override { return this; }
   void interpolateTick(F32 delta) override;
   void writePacketData(GameConnection* connection, BitStream* stream) override {}
   void readPacketData(GameConnection* connection, BitStream* stream) override {}
   U32 getPacketDataChecksum(GameConnection* connection) override { return 0; }
   void setControllingClient(GameConnection* connection) override { mControllingClient = connection; }
   GameConnection* getControllingClient() override { return mControllingClient; }
   GameBaseInterface* getControllingObject() override { return nullptr; }
   GameBaseInterface* getControlledObject() override { return nullptr; }
   void clearControlledObject() override {}
   bool useEyePoint() override { return false; }
   void getCameraTransform(F32* position, MatrixF* transform) override;
   F32 getCameraFov() override { return 90.0f; }
   void setCameraFov(F32 fov) override {}
   bool isValidCameraFov(F32 fov) override { return true; }

   DECLARE_CONOBJECT(GameBase);

protected:
   ProcessLink mProcessLink;
   bool mProcessingEnabled = true;
   /// The value last given to interpolateTick; a tick resets it.
   F32 mLastDelta = 0.0f;
   /// The seconds last given to advanceTime.
   F32 mLastFrameTime = 0.0f;
   /// A self-clearing reference: a connection that goes leaves nothing behind.
   SimObjectPtr<GameConnection> mControllingClient;
};
