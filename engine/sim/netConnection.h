#pragma once
// NetConnection: one end of a client/server connection.  Both ends live in
// this process: the server keeps one per client (the local player's is
// named "LocalClientConnection"), the client one to the server.
//
// A connection reaches its peer in one of two ways:
//   - local: connectLocal creates the server's object in the same process
//     and each packet is handed straight to the peer, which has processed it
//     (and answered) before sendPacket returns;
//   - device: packets travel as packet events through the loopback device to
//     the peer registered in the address table under the sender's address.
//
// Every frame the send passes let each active connection send one data
// packet, unless 30 are unacknowledged.  A data packet holds, in bit order:
// the protocol header, the current-rate and maximum-rate fields, the game
// connection's part, the events, the ghosts.  The record of what each packet
// carried waits in the notify queue until the peer's acknowledgements give
// its verdict; lost events and rates are then sent again.
//
// Times are on the virtual clock (getVirtualMilliseconds); main thread only.

#include "console/simSet.h"
#include "platform/platformNet.h"
#include "sim/connectionProtocol.h"
#include "sim/eventRing.h"
#include "sim/netObject.h"

#include <bitset>
#include <deque>
#include <string>
#include <vector>

class BitStream;
class ConnectionStringTable;
class NetEvent;
class NetStringHandle;
class Stream;
struct CameraScopeQuery;
struct GhostRanking;
struct GhostRecord;
struct GhostRef;

/// The rates the connections work with; every rate computation clamps them
/// and stores them back.
struct NetRateSettings
{
   S32 packetRateToServer = 32;  ///< packets per second, 8 to 32; no further use
   S32 packetRateToClient = 10;  ///< packets per second, 1 to 32: the advertised delay
   S32 packetSize = 200;         ///< set to 100000 by every rate computation
};
extern NetRateSettings gNetRates;

class NetConnection : public ConnectionProtocol, public SimGroup
{
   typedef SimGroup Parent;
   friend class GhostAlwaysObjectEvent;
   friend class NetInterface;

public:
   enum NetConnectionFlags : U32
   {
      ConnectionToServer = 1 << 0,
      LocalClientConnection = 1 << 2,
      NetworkConnection = 1 << 3,
   };

   enum : U32
   {
      /// The largest packet and the size of the shared packet buffer.
      MaxPacketDataSize = 100000,
      /// The packet size a connection starts with, before the peer's maximum arrives.
      DefaultPacketSize = 200,
      DefaultUpdateDelay = 102,
      /// Silence before a connection with the device pings its peer.
      PingTimeout = 4500,
      DefaultPingRetryCount = 15,
      /// Ghost indexes run from 0 to MaxGhostCount - 1.
      MaxGhostCount = 4096,
      /// Bits of a ghost index in a scope-always event.
      GhostIdBitSize = 12,
      /// Bits of the index width code of a packet's ghost part.
      GhostIndexBitSize = 4,
      /// Bytes of the last-error text, terminator included.
      ErrorBufferSize = 256,
   };

   /// What a data packet carried, kept until its verdict.
   struct PacketNotify
   {
      bool rateChanged = false;
      bool maxRateChanged = false;
      U32 sendTime = 0;
      /// The events the packet carried: this many entries of the
      /// connection's carried queue (packets get their verdicts in order).
      U32 eventCount = 0;
      GhostRef* ghostList = nullptr;
      PacketNotify* nextPacket = nullptr;

      virtual ~PacketNotify() = default;
   };

   struct NetRate
   {
      U32 updateDelay;
      U32 packetSize;
      bool changed;
   };

   NetConnection();
   ~NetConnection() override;

   // --- protocol operations ----------------------------------------------------------

   void processRawPacket(BitStream* stream) override;
   void sendPacket(BitStream* stream) override;
   void resetPingTimer() override;
   void onEstablished() override {}
   void onPacketNotify(bool received) override;
   void handleDataPacket(BitStream* stream) override;

   // --- the connection's own operations, overridden by the game connection -------------

   /// Whether a peer may have an object of this class made for it.
   virtual bool allowsRemoteCreation() { return false; }
   virtual void onConnectionTimedOut() {}
   virtual void onConnectRequestTimedOut() {}
   virtual void onConnectionDropped(const char* reason) {}
   virtual void onConnectRequestRejected(const char* reason) {}
   virtual void onConnectionEstablished(bool isInitiator) {}
   virtual void onAcceptError(const char* reason) {}
   /// The class group and the checksum of its class table, 4 bytes each.
   virtual void writeConnectRequest(BitStream* stream);
   /// False with *reason "CHR_INVALID" when the peer's classes differ.
   virtual bool readConnectRequest(BitStream* stream, const char** reason);
   virtual void writeConnectAccept(BitStream* stream) {}
   virtual bool readConnectAccept(BitStream* stream, const char** reason) { return true; }
   /// Joins the active list (and the address table for a device connection).
   virtual void activate();
   void onRemove() override;

   virtual PacketNotify* allocNotify() { return new PacketNotify; }
   /// The body after the rate fields: events, then ghosts.
   virtual void readPacket(BitStream* stream);
   virtual void writePacket(BitStream* stream, PacketNotify* note);
   virtual void packetReceived(PacketNotify* note);
   virtual void packetDropped(PacketNotify* note);
   /// A received packet failed; the text says how.
   virtual void connectionError(const char* errorString) {}
   virtual void doneScopingScene() {}
   virtual void handleConnectionMessage(U32 message, U32 sequence, U32 ghostCount);
   /// Resumes the queue of received scope-always objects after a file
   /// transfer pass.
   virtual void continueGhostAlwaysQueue();

   // --- sending --------------------------------------------------------------------

   /// Sends one data packet unless the window is full.
   void checkPacketSend();
   /// The per-frame passes: the server's connections to clients, then the
   /// client's connection to the server.
   static void checkSendToClients();
   static void checkSendToServer();
   /// Whether a writer may start another item in the data packet being
   /// written: an item is begun only while the position is within the
   /// packet size, so the last one may run past it.
   bool hasRoomFor(const BitStream* stream) const;

   /// The keep-alive check of a device connection: pings after 4.5 s of
   /// silence; true when the pings ran out and the connection has timed out.
   bool checkTimeout(U32 time);
   /// Clamps the rate settings and advertises the maximum rate again when it changed.
   void computeMaxRate();

   void setSimulatedNetParams(F32 packetLoss, U32 latency)
   {
      mSimulatedLoss = packetLoss;
      mSimulatedLatency = latency;
   }
   F32 getRoundTripTime() const { return mRoundTripTime; }
   F32 getPacketLoss() const { return mPacketLoss; }
   const NetRate& getCurRate() const { return mCurRate; }
   const NetRate& getMaxRate() const { return mMaxRate; }

   // --- the peer -------------------------------------------------------------------

   void setNetAddress(const NetAddress* address) { mNetAddress = *address; }
   const NetAddress* getNetAddress() const { return &mNetAddress; }
   /// The active device connection of that address, or null.
   static NetConnection* findConnection(const NetAddress* address);
   void addToAddressTable();
   void removeFromAddressTable();
   /// Stores the address and starts the handshake with it.
   void connect(const NetAddress* address);
   /// Tells the peer of a device connection that the connection ends.
   void sendDisconnect(const char* reason);
   /// Makes the server end in this process and joins it; "" on success,
   /// else the reason (both objects are then deleted).
   const char* connectLocal();

   NetConnection* getRemoteConnection() const { return mRemoteConnection; }
   bool isLocalConnection() const { return !mRemoteConnection.isNull(); }
   bool isConnectionToServer() const { return (mTypeFlags & ConnectionToServer) != 0; }
   bool isNetworkConnection() const { return (mTypeFlags & NetworkConnection) != 0; }
   void setIsConnectionToServer() { mTypeFlags |= ConnectionToServer; }
   void setIsLocalClientConnection() { mTypeFlags |= LocalClientConnection; }
   void setNetworkConnection(bool on)
   {
      mTypeFlags = on ? mTypeFlags | NetworkConnection : mTypeFlags & ~U32(NetworkConnection);
   }
   bool isActive() const { return mActive; }
   U32 getNetClassGroup() const { return mNetClassGroup; }
   void setNetClassGroup(U32 group) { mNetClassGroup = group; }
   U32 getProtocolVersion() const { return mProtocolVersion; }
   void setProtocolVersion(U32 version) { mProtocolVersion = version; }
   U32 getHandshakeSequence() const { return mHandshakeSequence; }
   void setHandshakeSequence(U32 sequence) { mHandshakeSequence = sequence; }
   /// The object whose view decides what is in scope for this client.
   void setScopeObject(NetObject* object);
   NetObject* getScopeObject() const { return mScopeObject; }
   void clearPaths() { mPathsSent = false; }

   /// The first connection of the active list; the rest follow getNext.
   static NetConnection* getConnectionList() { return mConnectionList; }
   NetConnection* getNext() const { return mNextConnection; }
   /// The server end of the local connection, or null.
   static NetConnection* getLocalClientConnection() { return smLocalClientConnection; }

   // --- errors ---------------------------------------------------------------------

   /// Formats the error of the packet being read (at most 255 characters); a
   /// set error stops the reading.
   static void setLastError(const char* format, ...) __attribute__((format(printf, 1, 2)));
   static const char* getLastError() { return smErrorBuffer; }
   static void clearLastError() { smErrorBuffer[0] = 0; }
   static bool hasLastError() { return smErrorBuffer[0] != 0; }

   // --- events (netEvent.cpp) ------------------------------------------------------

   /// Queues an event; an event posted while sending is off is freed.
   bool postNetEvent(NetEvent* event);
   void postConnectionMessage(U32 message, U32 sequence, U32 ghostCount);
   void setSendingEvents(bool sending) { mSendingEvents = sending; }
   bool isSendingEvents() const { return mSendingEvents; }

   // --- strings (netStringPack.cpp) ---------------------------------------------------

   /// Switches string translation; the string map is made when it first goes on.
   void setTranslatesStrings(bool on);
   bool translatesStrings() const { return mTranslatesStrings; }
   /// The string map, or null on a connection that never translated strings.
   ConnectionStringTable* getStringTable() const { return mStringTable; }
   /// A script string argument in its compact form: empty, text, a string
   /// slot ("\x01" and a number) or an integer.
   void packString(BitStream* stream, const char* text);
   /// Reads what packString wrote into a buffer of 1024 bytes.
   void unpackString(BitStream* stream, char* buffer);
   /// A tagged string as its slot once the peer knows it, as text until then.
   void packNetStringHandle(BitStream* stream, const NetStringHandle& handle);
   NetStringHandle unpackNetStringHandle(BitStream* stream);
   /// For a tag text: makes sure the peer is told the tagged string.
   void validateSendString(const char* text);

   // --- demos (netDemo.cpp) -------------------------------------------------------------
   //
   // A demo file holds what a client connection received, the moments it
   // sent, and the moves it made, so that a fresh connection can play it
   // back without a server.  Little-endian throughout:
   //
   //   u32     the recording connection's protocol version
   //   u32     L: the bytes of the start block, plus one
   //   L       the start block: a bit stream of the connection's whole state
   //           (writeDemoState of each layer)
   //   blocks  to the end of the file: a 16-bit head (the type in bits 12 to
   //           15, the data size in bits 0 to 11), then the data
   //
   //   type 0  a received game packet of at most 4095 bytes: processed again
   //   type 1  no data: the connection built and sent a packet here; played
   //           back by building one (and sending nothing), so the sequence
   //           numbers the recorded packets acknowledge are the player's too
   //   type 2  a move, the 64-byte record: queued again
   //   3..15   skipped
   //
   // In the start block each waiting received event carries its sequence
   // number (after its flag), so a restored event is processed at its turn.
   // Playback reads one block after another, from the client process list's
   // ticks, until a move; at the end of the file the connection calls
   // onDemoPlaybackDone and deletes itself.

   enum DemoBlockType : U32
   {
      PacketBlock = 0,
      SendPacketBlock = 1,
      MoveBlock = 2,
      /// The largest data of a block.
      MaxBlockSize = 4095,
   };
   enum : U32
   {
      /// The largest start block a demo file may claim.
      MaxDemoStartBlockSize = 64u << 20,
   };

   bool isRecording() const { return mDemoRecordStream != nullptr; }
   bool isPlayingBack() const { return mDemoPlaybackStream != nullptr; }
   /// Writes one block while recording; a type above 15 or a size above
   /// 4095 bytes is not recorded.
   void recordBlock(U32 type, U32 size, const void* data);
   /// Opens the file for writing and writes the head and the start block;
   /// false (nothing recording) when the file cannot be opened.
   bool startDemoRecord(const char* fileName);
   void stopDemoRecord();
   /// Opens the file and restores the connection's state from its start
   /// block; false when it cannot be opened or read.
   bool replayDemoRecord(const char* fileName);
   /// Plays the next block; at the end of the file (or a block cut short)
   /// calls onDemoPlaybackDone, deletes the connection and gives false.
   bool processNextBlock();
   U32 getNextBlockType() const { return mNextBlockType; }

   /// The start block's parts of the protocol, the connection, its string
   /// map, events and ghosts; reading stops at the first fault (false).
   void writeDemoState(BitStream* stream) override;
   bool readDemoState(BitStream* stream) override;
   /// Plays one block: packets and sends here, moves in the game connection.
   virtual void handleDemoBlock(U32 type, U32 size, const void* data);
   virtual void onDemoPlaybackDone() {}

   // --- ghosts (netGhost.cpp, netGhostPack.cpp, netGhostRank.cpp) ------------------------
   //
   // The end that sends ghosts (the server's connection to a client) keeps
   // 4096 ghost records, one per ghost index, and an array that orders them
   // in three zones: records with something to send, records in use with
   // nothing to send, free records.  Zone moves are swaps at a boundary.
   // Every packet, the records in the update zone are scoped again through
   // the scope object, ranked by priority, and written as creations,
   // updates and deletions while the packet has room; each written record
   // leaves a reference in the packet's notify record, so that the verdict
   // settles it or repeats what was lost.  The ghost part of a data packet,
   // in bit order:
   //
   //   1      ghosting active; 0 ends the part
   //   4      index width code c: indexes take c + 3 bits (the highest index
   //          of the update zone's, at least 3 bits)
   //   per ghost: 1, index, deletion flag, and for an update the object's
   //          update data, preceded by its class id when it is a creation
   //   1      0: the end
   //
   // A ghosting round starts with activateGhosting: the scope-always objects
   // take the highest indexes and travel as guaranteed events, framed by
   // connection messages; the client registers them in order and answers
   // that it is ready, and only then do ordinary ghost updates flow.
   // resetGhosting ends a round: the client deletes every ghost.

   enum ConnectionMessage : U32
   {
      SendGhostAlwaysDone = 0,      ///< server: every scope-always object of the round is sent
      ReadyForNormalGhosts = 1,     ///< client: they are all registered
      EndGhosting = 2,              ///< server: the round ends, drop every ghost
      GhostAlwaysStarting = 3,      ///< server: the round starts, with this many objects
      SendNextDownloadRequest = 4,  ///< server: none of the files asked for could be sent
      FileDownloadSizeMessage = 5,  ///< server: the size of the file that follows
      DataBlocksDone = 6,           ///< server: a datablock transmission is complete
      DataBlocksDownloadDone = 7,   ///< client: and every block of it is loaded
   };

   /// Makes (or frees) the tables of an end that sends ghosts.
   void setGhostFrom(bool ghostFrom);
   /// Makes (or frees, deleting every ghost) the table of an end that receives ghosts.
   void setGhostTo(bool ghostTo);
   bool sendsGhosts() const { return mGhostRecords != nullptr; }
   bool receivesGhosts() const { return mLocalGhosts != nullptr; }

   /// Puts an object in scope for the packet being written (scope queries
   /// call it); a new object takes a free record and is created on the
   /// client.  Nothing happens outside a round, for an object this
   /// connection may not ghost, or when all 4096 records are in use.
   void objectInScope(NetObject* object);
   /// Keeps an object in scope on this connection, whatever its camera sees.
   void objectLocalScopeAlways(NetObject* object);
   void objectLocalClearAlways(NetObject* object);
   /// The object leaves this connection: its ghost is deleted on the client.
   void detachObject(GhostRecord* record);
   /// The object's ghost index as the client knows it: -1 while it has no
   /// ghost there (or while its creation or deletion is on its way).  On an
   /// end without ghost records, the object's own index.
   S32 getGhostIndex(NetObject* object) const;
   /// As getGhostIndex, but also -1 for a scope-always ghost until the
   /// client reports them all received: the index of a ghost the client
   /// surely holds, for data that is read into the ghost it names.
   S32 getHeldGhostIndex(NetObject* object) const;
   /// The ghost at a client-side index, or null (always above 4095).
   NetObject* resolveGhost(S32 index) const;
   /// The server object behind a ghost index of this end, or null.
   NetObject* resolveGhostParent(S32 index) const;
   U32 getGhostsActive() const { return mGhostsActive; }

   /// Starts a ghosting round (server end).
   void activateGhosting();
   /// Ends the round: the client deletes every ghost (server end).
   void resetGhosting();
   /// Objects may be put in scope (a round is running).
   bool isScoping() const { return mScoping; }
   /// The client has the round's scope-always objects: updates flow.
   bool isGhostingActive() const { return mGhostingActive; }
   U32 getGhostingSequence() const { return mGhostingSequence; }

   /// Whether a scope-always object for that index may join the queue: this
   /// end receives ghosts and the index is neither queued nor holding one.
   bool acceptsGhostAlwaysObject(U32 index) const;
   /// A received scope-always object joins the queue of objects to register.
   void ghostAlwaysReceived(NetObject* object, U32 index);
   /// A ghost of this end went on its own.
   void ghostRemoved(NetObject* ghost);
   /// Folds changed state bits into a record; it joins the update zone.
   void addUpdateBits(GhostRecord* record, U32 bits);

   /// Set while a received scope-always object registers: loading code may
   /// then ask for files it lacks.
   static bool canRequestMissingFiles() { return smFileRequestsAllowed; }

   // --- file transfer (fileTransfer.cpp) ------------------------------------------------

   enum : U32
   {
      /// The largest file a requester accepts.
      MaxDownloadFileSize = 64u << 20,
      /// Chunks of a file in flight at once.
      FileChunksInFlight = 32,
   };

   /// Requester: a name to fetch from the peer at the next request pass.
   void addMissingFile(const char* name) { mMissingFiles.emplace_back(name); }
   const std::vector<std::string>& getMissingFiles() const { return mMissingFiles; }
   /// Requester: some file from the peer was saved on this connection.
   bool filesWereDownloaded() const { return mFilesWereDownloaded; }
   /// Requester: asks the peer for the files still missing (those the
   /// resources do not hold); with none, what waited for the files resumes.
   void sendNextFileDownloadRequest();
   /// Serving side: starts sending the file, or answers as the protocol
   /// says when it cannot (null: none of the names could be sent).
   bool startSendingFile(const char* name);
   /// Serving side: posts the next chunk of the file being sent.
   void sendFileChunk();
   /// Requester: message 5, the size of the file that follows.
   void fileSizeReceived(U32 size);
   /// Requester: a chunk of the file being received; empty when the peer
   /// has no such file.
   void chunkReceived(const U8* data, U32 length);
   /// Whether a name may travel and be served or saved: a relative path of
   /// names joined by "/", none "." or "..", without "\" or ":".
   static bool isTransferablePath(const char* name);

   static void initPersistFields();
   static void consoleInit();
   DECLARE_CONOBJECT(NetConnection);

protected:
   void eventWritePacket(BitStream* stream, PacketNotify* note);
   void eventReadPacket(BitStream* stream);
   void eventPacketReceived(PacketNotify* note);
   void eventPacketDropped(PacketNotify* note);
   /// Every queued event is told it arrived and let go.
   void eventOnRemove();
   void eventWriteDemoState(BitStream* stream);
   bool eventReadDemoState(BitStream* stream);

   void ghostWritePacket(BitStream* stream, PacketNotify* note);
   void ghostReadPacket(BitStream* stream);
   void ghostPacketReceived(PacketNotify* note);
   void ghostPacketDropped(PacketNotify* note);
   /// Frees every ghost record without telling the client.
   void ghostOnRemove();
   void ghostWriteDemoState(BitStream* stream);
   bool ghostReadDemoState(BitStream* stream);

   /// Requester: the complete file goes into the user folder.
   void saveReceivedFile();

   U32 mTypeFlags = 0;
   U32 mNetClassGroup = 0;
   F32 mRoundTripTime = 0.0f;
   F32 mPacketLoss = 0.0f;  ///< nothing measures it; only restored state changes it
   U32 mSimulatedLatency = 0;
   F32 mSimulatedLoss = 0.0f;
   U32 mProtocolVersion = 0;
   U32 mHandshakeSequence = 0;
   U32 mChallengeDigest[4] = {};
   bool mActive = false;
   bool mPathsSent = false;
   NetRate mCurRate;
   NetRate mMaxRate;
   SimObjectPtr<NetConnection> mRemoteConnection;
   NetAddress mNetAddress = {};
   U32 mPingSendCount = 0;
   U32 mPingRetryCount = DefaultPingRetryCount;
   U32 mLastPingSendTime;
   U32 mConnectSendCount = 0;
   U32 mConnectLastSendTime = 0;
   U32 mConnectState = 0;
   PacketNotify* mNotifyQueueHead = nullptr;
   PacketNotify* mNotifyQueueTail = nullptr;

   // Events (netEvent.cpp).  The sending end keeps every ordered event from
   // the first one not yet reported delivered (mLastAckedEventSeq + 1) to the
   // last one posted, one slot per number.  The slots from mFreshEventSeq on
   // were never sent; below it a slot's state says where its event stands:
   // queued again after a loss, in a packet on its way, or arrived while an
   // earlier one has not.  The queue of ordered events to send is so the
   // lost ones by number, then every slot from mFreshEventSeq.  A slot is
   // posted in flight, the state its first sending gives it.  Each slot
   // holds a reference to its event until the event is reported delivered.
   enum OrderedEventState : U32
   {
      EventQueued = 0,
      EventInFlight = 1,
      EventArrived = 2,
   };
   struct OrderedSlot
   {
      NetEvent* event;  ///< null once let go while the connection goes
      U32 state;
   };
   /// What a packet carried, in writing order: the unordered events one an
   /// entry (seq -1; the entry holds the queue's reference), then the
   /// ordered ones by number in runs of consecutive numbers (no event;
   /// their slots keep the references).
   struct CarriedEvent
   {
      NetEvent* event;
      S32 seq;
      U32 count;
   };
   OrderedSlot& orderedSlot(S32 seq) { return mOrderedEvents[U32(seq - mLastAckedEventSeq - 1)]; }
   /// Lets go of the ordered events in `state` (the never-sent ones count as
   /// EventQueued), in number order; with `report` each is first told it
   /// arrived.  Each slot is emptied before its event hears of it.
   void releaseOrderedEvents(U32 state, bool report);
   /// The received ordered events waiting for earlier ones, at their number
   /// mod 128: every one lies within the 128 numbers from mNextRecvEventSeq.
   enum : U32
   {
      WaitingEventSlots = 128,
   };

   EventRing<OrderedSlot> mOrderedEvents;
   EventRing<NetEvent*> mUnorderedEvents;  ///< to send, each holding a reference
   EventRing<CarriedEvent> mCarriedEvents;  ///< of the packets waiting for their verdict
   NetEvent* mWaitingEvents[WaitingEventSlots] = {};  ///< each holding a reference
   bool mSendingEvents = true;
   S32 mNextSendEventSeq = 0;
   S32 mNextRecvEventSeq = 0;
   S32 mLastAckedEventSeq = -1;
   S32 mFreshEventSeq = 0;    ///< the first ordered event never sent
   U32 mResendCount = 0;      ///< queued slots below mFreshEventSeq
   S32 mResendFrom = 0;       ///< no queued slot below mFreshEventSeq lies before this one
   U32 mArrivedCount = 0;     ///< slots that arrived while an earlier one has not

   // The end that sends ghosts; null tables on one that does not.
   GhostRecord* mGhostRecords = nullptr;       ///< record i has ghost index i
   GhostRecord** mGhostArray = nullptr;        ///< the records in their zones
   GhostRecord** mGhostLookupTable = nullptr;  ///< records in use by object id & 4095
   GhostRanking* mGhostRanking = nullptr;      ///< what ranks the update zone
   U32 mGhostZeroUpdateIndex = 0;  ///< end of the update zone
   U32 mGhostFreeIndex = 0;        ///< end of the records in use
   bool mScoping = false;
   bool mGhostingActive = false;
   U32 mGhostingSequence = 0;

   // The end that receives ghosts: ghosts by index, null on an end that receives none.
   NetObject** mLocalGhosts = nullptr;
   U32 mGhostsActive = 0;
   /// Received scope-always objects waiting to register, in order; an entry
   /// without an object ends a round's objects.
   struct GhostSave
   {
      NetObject* object;
      U32 index;
   };
   std::deque<GhostSave> mGhostAlwaysQueue;
   std::bitset<MaxGhostCount> mGhostAlwaysQueued;

   // File transfer.
   std::vector<std::string> mMissingFiles;  ///< requester: names still to fetch, in order
   Stream* mCurrentDownloadingFile = nullptr;  ///< serving side: the file being sent
   std::vector<U8> mCurrentFileBuffer;  ///< requester: the file being received
   bool mReceivingFile = false;         ///< requester: a size arrived, the chunks follow
   U32 mCurrentFileBufferSize = 0;
   U32 mCurrentFileBufferOffset = 0;    ///< bytes sent or received so far
   U32 mNumDownloadedFiles = 0;         ///< files saved in the current pass
   bool mFilesWereDownloaded = false;   ///< a file was saved, in any pass
   char mLastFileError[ErrorBufferSize] = {};  ///< an error put aside while files are fetched

   SimObjectPtr<NetObject> mScopeObject;

   bool mTranslatesStrings = false;
   ConnectionStringTable* mStringTable = nullptr;

   /// The demo being recorded or played back; owned, null when none.
   Stream* mDemoRecordStream = nullptr;
   Stream* mDemoPlaybackStream = nullptr;
   /// The head of the next block, read ahead while playing.
   U32 mNextBlockType = 0;
   U32 mNextBlockSize = 0;

private:
   /// A new packet-notify record at the end of the notify queue.
   PacketNotify* appendNotify();
   /// Lets go of queued packets and events without telling anyone.
   void freeQueues();

   GhostRecord* findGhostRecord(NetObject* object) const;
   bool canGhost(NetObject* object) const;
   void swapGhostPositions(GhostRecord* record, U32 position);
   void ghostPushNonZero(GhostRecord* record);
   void ghostPushToZero(GhostRecord* record);
   void ghostPushZeroToFree(GhostRecord* record);
   void freeGhostRecord(GhostRecord* record);
   // Ranking the update zone (netGhostRank.cpp).
   void fileGhostRecord(GhostRecord* record);
   void unfileGhostRecord(GhostRecord* record);
   void refileGhostRecord(GhostRecord* record);
   void watchGhostScope(GhostRecord* record);
   void clearGhostRanking();
   void startGhostPacket();
   void detachLeavingGhosts();
   U32 highestPendingIndex() const;
   void freeUnsentGhosts();
   void rankGhostRecords(CameraScopeQuery* query);
   /// The record to write next, or null when none is left.
   GhostRecord* takeBestGhostRecord();
   /// A written record that stays in the update zone.
   void rankWrittenGhost(GhostRecord* record);
   void finishGhostRanking();
   /// Takes a record out of its object's list and the lookup table.
   void unlinkGhostRecord(GhostRecord* record);
   /// Settles what packets in flight carried as if they arrived and frees
   /// every record in use.
   void clearGhostRecords();
   void releaseGhostRefs(GhostRef* list);
   /// Reads a class id and makes a ghost of that class for the index; null
   /// (with the packet's error set) for an id that names no object class.
   NetObject* createGhost(BitStream* stream, U32 index);
   bool readGhostCreation(BitStream* stream, U32 index);
   void adoptGhost(NetObject* ghost, U32 index);
   void processGhostAlwaysQueue(bool retry);
   void clearGhostAlwaysQueue();
   void deleteLocalGhosts();
   /// Deletes the ghost at an index, if any; false when that deleted this
   /// connection too.
   bool deleteLocalGhost(U32 index);
   void unlinkFromActiveList();

   NetConnection* mNextConnection = nullptr;
   NetConnection* mPrevConnection = nullptr;
   NetConnection* mNextInAddressHash = nullptr;
   bool mInAddressTable = false;

   static NetConnection* mConnectionList;
   static SimObjectPtr<NetConnection> smLocalClientConnection;
   static char smErrorBuffer[ErrorBufferSize];
   static bool smFileRequestsAllowed;
};
