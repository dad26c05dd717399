#pragma once
// What the connection tests share: a connection class that a peer may create
// (plain NetConnection refuses) and that can hold back and record its
// packets, a test event, and a fixture with a local pair.

#include "console/consoleCapture.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "core/bitStream.h"
#include "platform/platformTime.h"
#include "sim/netConnection.h"
#include "sim/netEvent.h"
#include "sim/netGhost.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class TestConnection : public NetConnection
{
   typedef NetConnection Parent;

public:
   /// Every packet handed to sendPacket: its bytes and its length in bits.
   struct Sent
   {
      std::vector<U8> bytes;
      U32 bits;
   };
   std::vector<Sent> sent;
   /// When set and true for the packet's index in `sent`, the packet is lost
   /// on its way.
   std::function<bool(U32)> loses;
   /// When set, packets are kept in `sent` only: the test delivers them.
   bool holdPackets = false;
   std::vector<std::string> errors;
   std::vector<bool> verdicts;
   U32 dataPackets = 0;
   U32 timedOut = 0;

   bool allowsRemoteCreation() override { return true; }
   void onConnectionEstablished(bool isInitiator) override
   {
      if (isInitiator)
         setIsConnectionToServer();
   }
   void sendPacket(BitStream* stream) override
   {
      sent.push_back({std::vector<U8>(stream->getBuffer(), stream->getBuffer() + stream->getPosition()),
                      stream->getCurPos()});
      if (holdPackets || (loses && loses(U32(sent.size() - 1))))
         return;
      Parent::sendPacket(stream);
   }
   void onPacketNotify(bool received) override
   {
      verdicts.push_back(received);
      Parent::onPacketNotify(received);
   }
   void handleDataPacket(BitStream* stream) override
   {
      dataPackets++;
      Parent::handleDataPacket(stream);
   }
   void connectionError(const char* text) override { errors.push_back(text); }
   void onConnectionTimedOut() override { timedOut++; }

   /// Hands a recorded packet to another connection as if it had arrived.
   void deliver(U32 index, NetConnection* to)
   {
      std::vector<U8> copy = sent[index].bytes;
      BitStream stream(copy.data(), S32(copy.size()));
      to->processRawPacket(&stream);
   }

   using NetConnection::mAckAtSend;
   using NetConnection::mAckMask;
   using NetConnection::mCurRate;
   using NetConnection::mHighestAckedSeq;
   using NetConnection::mLastAckedEventSeq;
   using NetConnection::mLastAckedReceivedSeq;
   using NetConnection::mLastReceivedSeq;
   using NetConnection::mLastSentSeq;
   using NetConnection::mNextRecvEventSeq;
   using NetConnection::mPacketLoss;
   using NetConnection::mPingSendCount;
   using NetConnection::mRoundTripTime;

   /// The received ordered events waiting for earlier ones: their numbers
   /// and events, in order.
   std::vector<std::pair<S32, NetEvent*>> waitingEvents() const
   {
      std::vector<std::pair<S32, NetEvent*>> waiting;
      for (U32 i = 0; i < WaitingEventSlots; ++i)
      {
         const U32 sequence = U32(mNextRecvEventSeq) + i;
         if (NetEvent* event = mWaitingEvents[sequence % WaitingEventSlots])
            waiting.push_back({S32(sequence), event});
      }
      return waiting;
   }

   DECLARE_CONOBJECT(TestConnection);
};

/// The game's connection in miniature: both ends translate strings.
class StringConnection : public TestConnection
{
   typedef TestConnection Parent;

public:
   void onConnectionEstablished(bool isInitiator) override
   {
      Parent::onConnectionEstablished(isInitiator);
      setTranslatesStrings(true);
   }
   DECLARE_CONOBJECT(StringConnection);
};

/// Both ends as the game's connection sets them up: the server end sends
/// ghosts and joins "ClientGroup", the client end receives them.
class GhostConnection : public StringConnection
{
   typedef StringConnection Parent;

public:
   void onConnectionEstablished(bool isInitiator) override
   {
      Parent::onConnectionEstablished(isInitiator);
      setGhostTo(isInitiator);
      setGhostFrom(!isInitiator);
      if (!isInitiator)
         Sim::getClientGroup()->addObject(this);
   }

   using NetConnection::ghostPacketDropped;
   using NetConnection::ghostPacketReceived;
   using NetConnection::ghostReadPacket;
   using NetConnection::ghostWritePacket;
   using NetConnection::mGhostFreeIndex;
   using NetConnection::mGhostRecords;
   using NetConnection::mGhostZeroUpdateIndex;

   DECLARE_CONOBJECT(GhostConnection);
};

/// What test ghosts report, in order: "add <index>" when a ghost registers,
/// "unpack <index> <mask>" for every update a ghost reads.
std::vector<std::string>& ghostLog();

/// A ghosted object with three 32-bit fields, one state bit each (1, 2, 4).
class TestGhost : public NetObject
{
   typedef NetObject Parent;

public:
   S32 fields[3] = {};
   F32 priority = -1.0f;  ///< below 0: the base rule
   U32 holdBack = 0;      ///< bits packUpdate leaves unsent

   TestGhost() { mNetFlags |= Ghostable; }

   void set(U32 field, S32 value)
   {
      fields[field] = value;
      setMaskBits(1u << field);
   }

   bool onAdd() override
   {
      if (!Parent::onAdd())
         return false;
      if (isGhost())
         ghostLog().push_back("add " + std::to_string(getGhostIndex()));
      return true;
   }
   F32 getUpdatePriority(CameraScopeQuery* query, U32 mask, S32 skips) override
   {
      return priority < 0.0f ? Parent::getUpdatePriority(query, mask, skips) : priority;
   }
   U32 packUpdate(NetConnection*, U32 mask, BitStream* s) override
   {
      for (U32 i = 0; i < 3; ++i)
         if (s->writeFlag((mask & ~holdBack) & (1u << i)))
            s->writeInt(fields[i], 32);
      return mask & holdBack & 7;
   }
   void unpackUpdate(NetConnection*, BitStream* s) override
   {
      U32 mask = 0;
      for (U32 i = 0; i < 3; ++i)
         if (s->readFlag())
         {
            fields[i] = s->readInt(32);
            mask |= 1u << i;
         }
      ghostLog().push_back("unpack " + std::to_string(getGhostIndex()) + " " + std::to_string(mask));
   }

   DECLARE_CONOBJECT(TestGhost);
};

/// A ghost class whose client copies cannot register.
class UnregisterableGhost : public TestGhost
{
   typedef TestGhost Parent;

public:
   bool onAdd() override { return !isGhost() && Parent::onAdd(); }
   DECLARE_CONOBJECT(UnregisterableGhost);
};

/// Stands for a client's camera: puts in scope what the test lists, and
/// keeps the query it was handed.
class TestScopeObject : public NetObject
{
   typedef NetObject Parent;

public:
   std::vector<SimObjectPtr<NetObject>> sees;
   CameraScopeQuery lastQuery;
   U32 queries = 0;

   void onCameraScopeQuery(NetConnection* connection, CameraScopeQuery* query) override
   {
      lastQuery = *query;
      queries++;
      for (NetObject* object : sees)
         if (object)
            connection->objectInScope(object);
   }
   DECLARE_CONOBJECT(TestScopeObject);
};

/// What test events report, in order: "process <value>", "sent <value>",
/// "delivered <value> <0|1>".
std::vector<std::string>& eventLog();

class TestEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   S32 value = 0;

   explicit TestEvent(S32 v = 0, U32 guarantee = GuaranteedOrdered) : value(v)
   {
      mGuaranteeType = guarantee;
   }
   void write(NetConnection* c, BitStream* s) override { pack(c, s); }
   void pack(NetConnection*, BitStream* s) override { s->writeInt(value, 16); }
   void unpack(NetConnection*, BitStream* s) override { value = s->readInt(16); }
   void process(NetConnection*) override { eventLog().push_back("process " + std::to_string(value)); }
   void notifySent(NetConnection*) override { eventLog().push_back("sent " + std::to_string(value)); }
   void notifyDelivered(NetConnection*, bool madeIt) override
   {
      eventLog().push_back("delivered " + std::to_string(value) + (madeIt ? " 1" : " 0"));
   }

   DECLARE_CONOBJECT(TestEvent);
};

/// Sets the last error while unpacking, as a damaged event would.
class FailingEvent : public TestEvent
{
   typedef TestEvent Parent;

public:
   void unpack(NetConnection* c, BitStream* s) override
   {
      Parent::unpack(c, s);
      NetConnection::setLastError("Bad event %d.", value);
   }
   DECLARE_CONOBJECT(FailingEvent);
};

/// Allowed only from the server to a client.
class ServerOnlyEvent : public TestEvent
{
   typedef TestEvent Parent;

public:
   DECLARE_CONOBJECT(ServerOnlyEvent);
};

/// Deletes the connection that receives it.
class DeletingEvent : public TestEvent
{
   typedef TestEvent Parent;

public:
   using TestEvent::TestEvent;
   void process(NetConnection* connection) override
   {
      Parent::process(connection);
      connection->deleteObject();
   }
   DECLARE_CONOBJECT(DeletingEvent);
};

/// Joins a new local pair while the packet that carried it is being read:
/// the connect rewrites the shared packet buffer.
class ConnectingEvent : public TestEvent
{
   typedef TestEvent Parent;

public:
   using TestEvent::TestEvent;
   static std::vector<SimObjectId>& made()
   {
      static std::vector<SimObjectId> ids;
      return ids;
   }
   void process(NetConnection* connection) override
   {
      Parent::process(connection);
      TestConnection* other = new TestConnection;
      other->registerObject();
      SimObjectId id = other->getId();
      if (other->connectLocal()[0] == 0)
      {
         made().push_back(id);
         made().push_back(other->getRemoteConnection()->getId());
      }
   }
   DECLARE_CONOBJECT(ConnectingEvent);
};

/// Points the stream at a packet, just after its header.
inline void afterHeader(BitStream& s, std::vector<U8>& bytes)
{
   s.setBuffer(bytes.data(), S32(bytes.size()));
   s.setCurPos(22);
   S32 ackBytes = s.readInt(3);
   s.setCurPos(U32(25 + 8 * ackBytes));
}

/// Reads the two rate fields of a data packet; true when the maximum rate came along.
inline bool skipRates(BitStream& s)
{
   if (s.readFlag())
      s.readInt(26);
   bool maxRate = s.readFlag();
   if (maxRate)
      s.readInt(26);
   return maxRate;
}

/// A client connection joined to its server end in this process.
struct LocalPair : ::testing::Test
{
   TestConnection* client = nullptr;
   TestConnection* server = nullptr;
   SimObjectId clientId = 0;
   SimObjectId serverId = 0;

   /// The client end; the server end is made of the same class.
   virtual TestConnection* makeClient() { return new TestConnection; }

   void SetUp() override
   {
      eventLog().clear();
      client = makeClient();
      ASSERT_TRUE(client->registerObject());
      ASSERT_STREQ(client->connectLocal(), "");
      server = static_cast<TestConnection*>(client->getRemoteConnection());
      ASSERT_NE(server, nullptr);
      clientId = client->getId();
      serverId = server->getId();
   }
   void TearDown() override
   {
      // Either end may be gone already: look them up by id.
      for (SimObjectId id : {clientId, serverId})
         if (SimObject* object = Sim::findObject(id))
            object->deleteObject();
   }

   /// One frame of sending on both ends, the client first.
   void frame(U32 ms = 32)
   {
      advanceVirtualTime(ms);
      client->checkPacketSend();
      server->checkPacketSend();
   }
};
