#pragma once
// GameConnection: the game's connection, at both ends of every client/server
// connection (the client's connection to the server; on the server one per
// client, the local player's named "LocalClientConnection").  The server end
// is made by class name from the client's connect request.
//
// On top of NetConnection it adds:
//   - the game's part of the connect request: a game string, a protocol
//     version and the oldest version the client accepts, a join password and
//     up to 16 connect arguments, judged in this order and then by the
//     script callback "onConnectRequest";
//   - the game's part of every data packet (before the events and ghosts):
//
//       client to server   32  checksum of the client's control object
//                          moves (below)
//       server to client   32  first move the server has not run
//                          1   control object ghosted; then either
//                              1, 12-bit ghost index, its packet data
//                                (the checksums differ: full state), or
//                              0, 3 x 32-bit raw float position, which
//                                becomes the stream's compression point
//                          1   separate camera object; 12-bit ghost index
//                              and its packet data
//
//     and the moves up, in bit order: 32-bit number of the first move
//     written, 5-bit count, the moves (moveManager.h);
//   - the control object (the object the client drives) and an optional
//     separate camera object, which decide what is in scope for ghosting;
//   - the move queue with its flow control, the black-out fade, the lag
//     indicator, the life-cycle callbacks and the disconnect reason.
//
// Moves.  The client collects one move per tick and keeps every move the
// server has not acknowledged: moveList holds the moves numbered
// firstMoveIndex and on; those below lastClientMove have run locally.  Each
// packet carries the queued moves from the first one sent fewer than four
// times (at most 30).  The server keeps what arrives after lastMoveAck (the
// next number it expects) and its control object runs one move per server
// tick, within a credit of at most 30 that its ticks renew.
//
// The connection reaches the game objects it controls through
// GameBaseInterface (gameBaseInterface.h); the game layer registers the two
// things it must tell the connection (tickOffset, cameraFovSetter).

#include "sim/gameBaseInterface.h"
#include "sim/moveManager.h"
#include "sim/netConnection.h"
#include "sim/sceneObject.h"

#include <deque>

class SimDataBlock;

class GameConnection : public NetConnection
{
   typedef NetConnection Parent;
   friend class SimDataBlockEvent;
   friend class SetMissionCRCEvent;

public:
   enum : U32
   {
      CurrentProtocolVersion = 12,
      MinRequiredProtocolVersion = 12,
      MaxConnectArgs = 16,
      /// Bytes of the disconnect reason, terminator included.
      DisconnectReasonSize = 256,
      /// Moves in a packet, in a backlog, and of credit.
      MaxMoveCount = 30,
      MoveCountBits = 5,
      /// The client stops collecting while more moves than this are queued.
      MaxMoveQueueSize = 45,
      /// Times a move is written before only newer ones are sent.
      MaxMoveSends = 4,
      /// While a demo records, the control object's full state is asked for this often.
      ControlRequestTime = 5000,
   };

   /// The text both ends must send and expect in a connect request.
   static constexpr const char* GameString = "KXA DSKMOOR";

   GameConnection();
   ~GameConnection() override;

   // --- connecting -----------------------------------------------------------------

   bool allowsRemoteCreation() override { return true; }
   void writeConnectRequest(BitStream* stream) override;
   bool readConnectRequest(BitStream* stream, const char** reason) override;
   void writeConnectAccept(BitStream* stream) override;
   bool readConnectAccept(BitStream* stream, const char** reason) override;
   void onConnectionEstablished(bool isInitiator) override;

   void setJoinPassword(const char* password);
   /// Keeps copies of up to 16 arguments for the connect request.
   void setConnectArgs(U32 argc, const char** argv);
   U32 getConnectArgc() const { return mConnectArgc; }
   const char* getConnectArg(U32 index) const { return index < mConnectArgc ? mConnectArgv[index] : ""; }

   // --- life cycle -----------------------------------------------------------------

   void onConnectionTimedOut() override;
   void onConnectRequestTimedOut() override;
   void onConnectionDropped(const char* reason) override;
   void onConnectRequestRejected(const char* reason) override;
   void onAcceptError(const char* reason) override;
   void connectionError(const char* errorString) override;
   void onRemove() override;
   /// Keeps the first 255 characters; sent with the disconnect and given to "onDrop".
   void setDisconnectReason(const char* reason);
   const char* getDisconnectReason() const { return mDisconnectReason; }

   /// The client's connection to the server, or null.
   static GameConnection* getConnectionToServer();
   /// The connection to the server has downloaded files from it: a client
   /// datablock or scenery whose materials are still missing then fails
   /// without a message (the files will be asked for again).
   static bool serverFilesWereDownloaded();

   // --- packets --------------------------------------------------------------------

   void readPacket(BitStream* stream) override;
   void writePacket(BitStream* stream, PacketNotify* note) override;
   void packetReceived(PacketNotify* note) override;

   /// A packet down to the client, with the control switch whose full state
   /// it carried (0 for none).
   struct GamePacketNotify : PacketNotify
   {
      U32 controlSwitch = 0;
   };
   PacketNotify* allocNotify() override { return new GamePacketNotify; }

   // --- control and camera objects --------------------------------------------------

   /// The object this client drives, or null; it must be a game object.
   void setControlObject(SceneObject* object);
   SceneObject* getControlObject() const { return mControlObject; }
   /// The object the camera follows when it is not the control object.
   void setCameraObject(SceneObject* object);
   /// The camera object, else the control object, else null.
   SceneObject* getCameraObject() const;
   /// The camera transform of the control chain's view; false without a
   /// camera or control object (the matrix is then untouched).
   bool getControlCameraTransform(F32 dt, MatrixF* transform);
   bool getControlCameraFov(F32* fov);
   /// Clamped to 1..179 degrees, then to the object's own range.
   bool setControlCameraFov(F32 fov);
   bool isValidControlCameraFov(F32 fov);
   bool getControlCameraVelocity(Point3F* velocity);
   bool isFirstPerson() const { return false; }
   /// The object whose face a connection calls for a game object, or null
   /// for any other object.
   static GameBaseInterface* getGameBase(SimObject* object);
   /// The game object's face when it is a ShapeBase (the only objects a
   /// connection controls or follows), or null.
   static GameBaseInterface* getShapeBase(SimObject* object);

   // --- black-out and lag ------------------------------------------------------------

   /// Fades to black (or back) over timeMS of simulation time; at once when
   /// timeMS is 0 or less.
   void setBlackOut(bool fadeToBlack, S32 timeMS);
   /// The black-out level now, 0 to 1.
   F32 getBlackOut();
   /// The two screen-flash levels, 0 to 1 (nothing sets them yet).
   F32 getDamageFlash() const { return mDamageFlash; }
   F32 getWhiteOut() const { return mWhiteOut; }
   /// Raises "setLagIcon" when the silence from the peer starts or stops.
   void detectLag();

   // --- moves ---------------------------------------------------------------------------

   /// Client, once per tick: samples the move variables into a new move.
   void collectMove();
   /// Appends a copy, numbered after the queued moves.
   void pushMove(const Move& move);
   /// Client: the moves not yet run locally.  Server: the moves the credit
   /// allows, from the front; the rest of the queue is dropped.
   virtual void getMoveList(Move** moves, U32* count);
   /// Client: that many moves have run locally.  Server: drops that many.
   virtual void clearMoves(U32 count);
   virtual bool areMovesPending();
   /// Client: 30 queued moves, all run locally and none acknowledged.
   bool isBacklogged();
   /// Server: the credit grows by the ticks, to at most 30; a connection
   /// without a control object drops its queued moves.
   void incMoveCredit(U32 ticks);
   void moveWritePacket(BitStream* stream);
   void moveReadPacket(BitStream* stream);
   U32 getMoveQueueSize() const { return mMoveList.size(); }
   const Move* getQueuedMove(U32 index) const { return index < mMoveList.size() ? &mMoveList[index] : nullptr; }

   bool isAIControlled() const { return mAIControlled; }

   // --- datablocks and the mission checksum (dataBlockEvents.cpp) ---------------------

   /// Server: sends the client the datablocks it lacks; the sequence ties the
   /// two completion messages to this transmission.
   void transmitDataBlocks(S32 sequence);
   /// Client: queues a received block for its preload.
   void preloadDataBlock(SimDataBlock* block);
   /// Client: preloads the queued blocks in order, answering the end of a
   /// transmission; a failed preload is tried again after one file-request
   /// pass, then ends the connection.
   void preloadNextDataBlock(bool hadNewFiles);
   /// Datablock messages 6 and 7, then the base's.
   void handleConnectionMessage(U32 message, U32 sequence, U32 ghostCount) override;
   /// Resumes the load list after a file-request pass, then the base's queue.
   void continueGhostAlwaysQueue() override;
   /// On a connection to a client: sends the checksum to the client.
   void setMissionCRC(U32 crc);
   U32 getMissionCRC() const { return mMissionCRC; }

   // --- demos (gameConnectionDemo.cpp) ----------------------------------------------

   /// The start block: datablocks, move numbers, the mission file, the move
   /// queue and the "demo" fields, the base's parts, then the control and
   /// camera objects.
   void writeDemoState(BitStream* stream) override;
   bool readDemoState(BitStream* stream) override;
   /// A move block queues its move (and is recorded again when recording).
   void handleDemoBlock(U32 type, U32 size, const void* data) override;
   /// Calls the global script function "demoPlaybackComplete" soon.
   void onDemoPlaybackDone() override;
   /// Establishes this connection as a client and plays the file; false,
   /// after "Unable to open demo file %s." and deleting the connection, when
   /// it cannot be played.
   bool playDemo(const char* fileName);
   /// One tick of playback: blocks up to and including the next move; false
   /// when the demo ended (the connection is then gone).
   bool playDemoTick();

   // --- what the layers above tell the connection -----------------------------------

   /// The client process list's offset in milliseconds from its last
   /// interpolation to the next tick (0 to 31).
   typedef U32 (*TickOffsetQuery)();
   static void setTickOffsetQuery(TickOffsetQuery query);
   /// Makes the game view's field of view the value at once.
   typedef void (*CameraFovSetter)(F32 degrees);
   static void setCameraFovSetter(CameraFovSetter setter);

   static void initPersistFields();
   static void consoleInit();
   DECLARE_CONOBJECT(GameConnection);

protected:
   /// Puts a game object (or null) into the control or camera slot; false
   /// when nothing changes.
   bool takeObject(SimObjectPtr<SceneObject>& slot, SceneObject* other, SceneObject* object);
   /// Drops moves from the front of the queue.
   void dropMoves(U32 count);
   void readControlPart(BitStream* stream);
   void writeControlPart(BitStream* stream, PacketNotify* note);

   SimObjectPtr<SceneObject> mControlObject;
   SimObjectPtr<SceneObject> mCameraObject;
   /// One entry of the client's load list: a received block, or the end of
   /// a transmission.  The reference clears itself if the block goes first.
   struct LoadEntry
   {
      SimObjectPtr<SimDataBlock> block;
      bool endOfTransmission;
   };
   std::deque<LoadEntry> mDataBlockLoadList;
   U32 mDataBlockSequence = 0;
   char mDisconnectReason[DisconnectReasonSize] = {};
   U32 mMissionCRC = 0xFFFFFFFFu;
   U32 mLastControlRequestTime = 0;
   S32 mDataBlockModifiedKey = 0;
   S32 mMaxDataBlockModifiedKey = 0;
   U32 mConnectArgc = 0;
   char* mConnectArgv[MaxConnectArgs] = {};
   char* mJoinPassword = nullptr;

   U32 mLastMoveAck = 0;
   U32 mLastClientMove = 0;
   U32 mFirstMoveIndex = 0;
   U32 mMoveCredit = MaxMoveCount;
   U32 mLastControlObjectChecksum = 0;
   /// Counts the server's control object switches.  The control object's
   /// full state goes down until a packet that carried it for the current
   /// switch arrives: two objects whose packet data agree give the same
   /// checksum, so the client's checksum alone cannot show a switch.
   U32 mControlSwitch = 0;
   U32 mControlSwitchAcked = 0;
   Vector<Move> mMoveList;
   bool mAIControlled = false;

   U32 mLastPacketTime = 0;
   bool mLagging = false;
   F32 mBlackOut = 0.0f;
   F32 mDamageFlash = 0.0f;
   F32 mWhiteOut = 0.0f;
   S32 mBlackOutTimeMS = 0;
   S32 mBlackOutStartTimeMS = 0;
   bool mFadeToBlack = false;

private:
   void clearConnectArgs();
};
