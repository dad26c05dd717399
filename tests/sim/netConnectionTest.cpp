// Connections: the local connect, sending per frame, rates, the round trip,
// simulated loss and latency, keep-alive, device pairs through the network
// interface, removal, and connections deleted or re-entered from inside
// their own packet processing.
#include "netTestHelpers.h"

#include "console/console.h"
#include "console/sim.h"
#include "platform/gameInterface.h"
#include "sim/netInterface.h"

#include <cstring>

namespace {

// Drives pairs of test connections and checks what they send, what they learn about lost packets
// and how they are removed. In a LocalPair, checkPacketSend on one end hands the packet straight
// to the other, while a DevicePair keeps packets back and the test posts their bytes to the
// network interface. The answers carry the acknowledgements, which show up as verdicts, and the
// event log records the order in which events are sent, processed and reported delivered. Rates,
// statistics and the log are global, so tests reset them or read them right after the step they
// check.
std::string eval(const std::string& text) { return Con::evaluate(text.c_str()); }

TEST(NetConnection, ConnectLocal)
{
   // Plain NetConnection may not be created for a peer: both objects go.
   SimObjectId before = Sim::getNextObjectId();
   // The new connection takes the first id and the peer made by connectLocal the next, which is
   // why both ids must be free again.
   EXPECT_EQ(eval("$c = new NetConnection(); return $c.connectLocal();"), "Unknown Error");
   EXPECT_EQ(Sim::findObject(before), nullptr);
   EXPECT_EQ(Sim::findObject(before + 1), nullptr);
   EXPECT_EQ(Sim::findObject("LocalClientConnection"), nullptr);

   EXPECT_EQ(eval("$c = new TestConnection(); return $c.connectLocal();"), "");
   TestConnection* server;
   ASSERT_TRUE(Sim::findObject("LocalClientConnection", server));
   EXPECT_EQ(NetConnection::getLocalClientConnection(), server);
   EXPECT_EQ(eval("return $c.getAddress();"), "local");
   EXPECT_EQ(eval("return LocalClientConnection.getAddress();"), "local");
   TestConnection* client = static_cast<TestConnection*>(server->getRemoteConnection());
   EXPECT_TRUE(client->isActive() && server->isActive());
   EXPECT_FALSE(client->isNetworkConnection() || server->isNetworkConnection());
   EXPECT_EQ(eval("return $c.getPing() SPC $c.getPacketLoss() SPC $c.resolveGhostID(4096) SPC "
                  "$c.resolveGhostID(0) SPC $c.getGhostsActive();"),
             "0 0 0 0 0");

   // Deleting one end clears the other's remote pointer, so the server can still be deleted by
   // itself afterwards.
   client->deleteObject();
   EXPECT_EQ(server->getRemoteConnection(), nullptr);
   server->deleteObject();
   EXPECT_EQ(NetConnection::getLocalClientConnection(), nullptr);
}

TEST(NetConnection, ConnectRequestChecksTheClassTables)
{
   const U32 crc = AbstractClassRep::getClassCRC(0);
   EXPECT_NE(crc, AbstractClassRep::getClassCRC(1));  // group 1 holds no classes
   // The second checksum differs in one bit. The third is the right one for group 1, yet a request
   // for that group is refused as well.
   const struct
   {
      U32 group, crc;
      bool accepted;
   } cases[] = {{0, crc, true}, {0, crc ^ 1, false}, {1, AbstractClassRep::getClassCRC(1), false}};
   TestConnection reader;
   for (const auto& c : cases)
   {
      U8 buffer[8];
      BitStream stream(buffer, sizeof(buffer));
      stream.write(c.group);
      stream.write(c.crc);
      stream.setCurPos(0);
      // The reason stays null on acceptance, and EXPECT_STREQ counts two null pointers as equal.
      const char* reason = nullptr;
      EXPECT_EQ(reader.readConnectRequest(&stream, &reason), c.accepted);
      EXPECT_STREQ(reason, c.accepted ? nullptr : "CHR_INVALID");
   }
}

TEST(NetConnection, ScriptMisuse)
{
   ConsoleCapture capture;
   EXPECT_EQ(eval("$c = new NetConnection(); return $c.getGhostID(RootGroup);"), "-1");
   EXPECT_EQ(capture.texts().back(),
             "NetConnection::serverToGhostID - could not find specified object");
   eval("$c.delete();");
}

TEST(NetConnection, MaximumRateFollowsThePacketRate)
{
   // The rate is limited to 1..32 and the delay is 1024 ms divided by it, cut to whole
   // milliseconds: 1024 / 7 = 146.
   const struct
   {
      S32 rate, clamped;
      U32 delay;
   } cases[] = {{10, 10, 102}, {0, 1, 1024}, {-5, 1, 1024}, {100, 32, 32}, {7, 7, 146}};
   TestConnection c;
   for (const auto& t : cases)
   {
      SCOPED_TRACE(t.rate);
      gNetRates.packetRateToClient = t.rate;
      // Set again in each round, because computeMaxRate writes the limited rates back into the
      // global settings.
      gNetRates.packetRateToServer = 200;
      c.computeMaxRate();
      EXPECT_EQ(gNetRates.packetRateToClient, t.clamped);
      EXPECT_EQ(gNetRates.packetRateToServer, 32);
      EXPECT_EQ(gNetRates.packetSize, 100000);
      EXPECT_EQ(c.getMaxRate().updateDelay, t.delay);
      EXPECT_EQ(c.getMaxRate().packetSize, 100000u);
   }
   gNetRates = NetRateSettings();
}

TEST_F(LocalPair, SendPassesSendOnePacketPerConnection)
{
   // The client end initiated: the client pass visits it, the other the server end.
   NetConnection::checkSendToClients();
   EXPECT_EQ(server->sent.size(), 1u);
   EXPECT_EQ(client->sent.size(), 0u);
   NetConnection::checkSendToServer();
   EXPECT_EQ(client->sent.size(), 1u);
   EXPECT_EQ(server->sent.size(), 1u);

   // Without answers the client stops at 30 packets in flight.
   server->holdPackets = true;
   // The packet sent above is unanswered too, so only 29 of these 40 passes send one.
   for (int i = 0; i < 40; ++i)
      NetConnection::checkSendToServer();
   EXPECT_EQ(client->sent.size(), 30u);
   EXPECT_EQ(client->getLastSentSeq(), 30u);
}

TEST_F(LocalPair, PacketSizeIsAgreedFromBothMaxima)
{
   EXPECT_EQ(client->getCurRate().packetSize, 200u);
   EXPECT_EQ(client->getMaxRate().packetSize, 100000u);

   // Before the rates are agreed, events fill a packet to about 200 bytes.
   for (int i = 0; i < 120; ++i)
      client->postNetEvent(new TestEvent(i));
   client->checkPacketSend();
   // The last event may run past the size; the statistics report the larger.
   size_t first = client->sent[0].bytes.size();
   EXPECT_GE(first, 200u);
   EXPECT_LE(first, 205u);
   // The counter holds bytes, whatever its name says, and only those of the last packet, not a
   // sum.
   EXPECT_EQ(gNetStats.bitsSent, S32(first));

   server->checkPacketSend();
   client->checkPacketSend();
   // The maximum of 100000 is exchanged in 16 bits: 100000 - 65536 = 34464. The delay of 102 ms is
   // 1024 / 10.
   EXPECT_EQ(server->getCurRate().packetSize, 34464u);
   EXPECT_EQ(client->getCurRate().packetSize, 34464u);
   EXPECT_EQ(client->getCurRate().updateDelay, 102u);
   // The rest of the events went in one packet.
   EXPECT_EQ(std::count(eventLog().begin(), eventLog().end(), "process 119"), 1);
   // The packet itself is smaller than the agreed size, so the size is what gets reported.
   EXPECT_EQ(gNetStats.bitsSent, 34464);
}

TEST_F(LocalPair, ALostRateIsSentAgain)
{
   client->loses = [](U32 index) { return index == 0; };
   frame();  // client packet 1 (lost) carries the maximum rate
   frame();  // packet 2 arrives; the server's answer reports 1 lost
   frame();
   ASSERT_GE(client->sent.size(), 3u);
   // Rates go out once and are not repeated while the loss is unknown. The server's answer reveals
   // it after the second packet, so the third carries them again.
   const bool expected[] = {true, false, true};
   for (U32 i = 0; i < 3; ++i)
   {
      SCOPED_TRACE(i);
      BitStream s;
      afterHeader(s, client->sent[i].bytes);
      EXPECT_EQ(skipRates(s), expected[i]);
   }
   EXPECT_EQ(client->verdicts, (std::vector<bool>{false, true, true}));
}

TEST_F(LocalPair, RoundTripEstimate)
{
   // The answer comes 100 ms after the packet, and this single sample moves the estimate from 0
   // only halfway, to 50.
   client->checkPacketSend();
   advanceVirtualTime(100);
   server->checkPacketSend();
   EXPECT_EQ(eval("return " + std::to_string(client->getId()) + ".getPing();"), "50");
   EXPECT_EQ(eval("return " + std::to_string(client->getId()) + ".getPacketLoss();"), "0");
}

TEST_F(LocalPair, SimulatedLossAndLatency)
{
   eval(std::to_string(client->getId()) + ".setSimulatedNetParams(1, 0);");
   for (int i = 0; i < 5; ++i)
      frame();
   EXPECT_EQ(server->dataPackets, 0u);
   EXPECT_TRUE(client->sent.empty());
   // Packets dropped by the simulation still use up sequence numbers but do not reach the list of
   // sent packets; the other end can tell the loss from the gap.
   EXPECT_EQ(client->getLastSentSeq(), 5u);

   eval(std::to_string(client->getId()) + ".setSimulatedNetParams(0, 250);");
   client->checkPacketSend();
   // Delayed packets wait on the simulation's clock, not the virtual milliseconds, so this clock
   // has to be moved to deliver them.
   Sim::advanceTime(249);
   EXPECT_EQ(server->dataPackets, 0u);
   Sim::advanceTime(1);
   EXPECT_EQ(server->dataPackets, 1u);

   // The first packet to arrive reports the lost ones.
   server->checkPacketSend();
   EXPECT_EQ(client->verdicts, (std::vector<bool>{false, false, false, false, false, true}));
}

TEST_F(LocalPair, LocalPairsNeverPing)
{
   // Longer than 15 pings at 6 s apart plus a last wait, 96 s, so a pair that did ping would have
   // timed out by now.
   advanceVirtualTime(100000);
   EXPECT_FALSE(client->checkTimeout(getVirtualMilliseconds()));
   EXPECT_FALSE(server->checkTimeout(getVirtualMilliseconds()));
   EXPECT_TRUE(client->sent.empty());
}

TEST_F(LocalPair, RemovalReportsPacketsLostAndEventsDelivered)
{
   // No answers come back, so events 1 and 2 stay in flight while event 3 is still waiting to be
   // sent.
   server->holdPackets = true;
   client->postNetEvent(new TestEvent(1));
   client->postNetEvent(new TestEvent(2, NetEvent::Unguaranteed));
   client->checkPacketSend();
   client->postNetEvent(new TestEvent(3));
   eventLog().clear();

   client->deleteObject();
   // The unanswered packet first counts as lost, which reports the unguaranteed event 2 with 0.
   // The guaranteed events 1 and 3 follow in posting order and are reported with 1, although
   // neither was answered.
   EXPECT_EQ(eventLog(), (std::vector<std::string>{"delivered 2 0", "delivered 1 1",
                                                   "delivered 3 1"}));
   // Every event was let go.
   EXPECT_EQ(NetEventMemory::gPool.live, 0u);
}

TEST_F(LocalPair, ConnectionDeletedByItsOwnEvent)
{
   client->postNetEvent(new DeletingEvent(1));
   client->postNetEvent(new TestEvent(2));
   client->checkPacketSend();
   // Looked up by id, because the server pointer is dead once the event has run.
   EXPECT_EQ(Sim::findObject(serverId), nullptr);
   // Event 2 was in the same packet but must not be processed: reading has to stop as soon as the
   // connection is gone.
   EXPECT_EQ(eventLog(), (std::vector<std::string>{"sent 1", "sent 2", "process 1"}));
   EXPECT_EQ(client->getRemoteConnection(), nullptr);
}

TEST_F(LocalPair, ALocalConnectWhileAPacketIsReadLeavesThePacketIntact)
{
   frame();
   client->postNetEvent(new ConnectingEvent(1, NetEvent::Guaranteed));
   for (int i = 2; i < 6; ++i)
      client->postNetEvent(new TestEvent(i, NetEvent::Guaranteed));
   eventLog().clear();
   client->checkPacketSend();
   // The connect happens inside event 1, while events 2 to 5 are still unread in the same packet.
   // If it disturbed the stream being read, they would be missing or damaged.
   EXPECT_EQ(eventLog(), (std::vector<std::string>{"sent 1", "sent 2", "sent 3", "sent 4", "sent 5",
                                                   "process 1", "process 2", "process 3",
                                                   "process 4", "process 5"}));
   EXPECT_TRUE(server->errors.empty());
   // Both ends of the connection made by the event; they are deleted here.
   ASSERT_EQ(ConnectingEvent::made().size(), 2u);
   for (SimObjectId id : ConnectingEvent::made())
      Sim::findObject(id)->deleteObject();
}

TEST_F(LocalPair, Statistics)
{
   client->checkPacketSend();
   // Sent reports the packet size of 200 in force before the rates are agreed, received the real
   // length of the packet.
   EXPECT_EQ(Con::getIntVariable("$Stats::netBitsSent"), 200);
   EXPECT_EQ(Con::getIntVariable("$Stats::netBitsReceived"), S32(client->sent[0].bytes.size()));
}

/// Two ends that reach each other through the network interface, each
/// known to the other under its own address.
struct DevicePair : ::testing::Test
{
   TestConnection* a = nullptr;
   TestConnection* b = nullptr;
   NetAddress addressA = {};
   NetAddress addressB = {};

   void SetUp() override
   {
      eventLog().clear();
      addressA.type = addressB.type = NetAddress::Loopback;
      addressA.netNum[0] = 1;
      addressB.netNum[0] = 2;
      // Each end is given the address of its peer, so looking up addressA finds b and addressB
      // finds a.
      a = makeEnd(addressB);
      b = makeEnd(addressA);
   }
   void TearDown() override
   {
      // Checked by id, since a timeout may already have deleted an end and left its pointer
      // dangling.
      if (Sim::findObject(aId))
         a->deleteObject();
      if (Sim::findObject(bId))
         b->deleteObject();
   }

   // Zero means not made yet; makeEnd relies on it to store its first connection's id here and the
   // second one's in bId.
   SimObjectId aId = 0;
   SimObjectId bId = 0;

   TestConnection* makeEnd(const NetAddress& peer)
   {
      TestConnection* c = new TestConnection;
      c->registerObject();
      (aId ? bId : aId) = c->getId();
      c->setNetAddress(&peer);
      c->setNetworkConnection(true);
      // Packets are recorded but not passed on, so the test decides when and from which address
      // they arrive.
      c->holdPackets = true;
      c->activate();
      return c;
   }

   /// Posts a packet event to the network interface.
   static void post(const std::vector<U8>& bytes, const NetAddress& from)
   {
      static PacketReceiveEvent event;
      event.header.type = PacketReceiveEventType;
      // The size covers the head and the payload, which lets the interface work out the payload's
      // length. The bytes must fit into the event's data array, as the copy does not check.
      event.header.size = U16(PacketReceiveEvent::PacketHeadSize + bytes.size());
      event.sourceAddress = from;
      memcpy(event.data, bytes.data(), bytes.size());
      GNet->processPacketReceiveEvent(&event);
   }
};

TEST_F(DevicePair, PacketsGoToTheConnectionOfTheSender)
{
   ASSERT_NE(GNet, nullptr);
   EXPECT_EQ(NetConnection::findConnection(&addressA), b);
   EXPECT_EQ(NetConnection::findConnection(&addressB), a);

   a->postNetEvent(new TestEvent(7));
   a->checkPacketSend();
   post(a->sent[0].bytes, addressA);
   EXPECT_EQ(b->dataPackets, 1u);
   EXPECT_EQ(eventLog().back(), "process 7");

   // The answer acknowledges a's packet, which gives a its first verdict.
   b->checkPacketSend();
   post(b->sent[0].bytes, addressB);
   EXPECT_EQ(a->verdicts, (std::vector<bool>{true}));

   // A sender without a connection, and a handshake packet, go nowhere.
   NetAddress stranger = addressA;
   stranger.netNum[0] = 3;
   a->checkPacketSend();
   post(a->sent[1].bytes, stranger);
   std::vector<U8> handshake = a->sent[1].bytes;
   // The lowest bit of the first byte marks a packet of an established connection; cleared, it
   // makes the same bytes a handshake packet.
   handshake[0] &= 0xFE;
   post(handshake, addressA);
   EXPECT_EQ(b->dataPackets, 1u);
   EXPECT_EQ(eval("return " + std::to_string(aId) + ".getAddress();"), "loopback");
}

TEST_F(DevicePair, PacketsLeaveThroughTheLoopbackDevice)
{
   ASSERT_TRUE(initLoopback());
   S32 slot = loopbackOpenSocket();
   NetAddress to = addressB;
   // The loopback device finds the receiver by the port, so the peer address has to carry the slot
   // just opened.
   to.port = U16(slot);
   a->setNetAddress(&to);
   a->holdPackets = false;
   a->checkPacketSend();
   U8 buffer[256];
   // A length that no received packet can have, so an empty socket fails the comparison below.
   S32 length = -1;
   loopbackReceive(buffer, sizeof(buffer), &length);
   ASSERT_EQ(length, S32(a->sent[0].bytes.size()));
   EXPECT_EQ(memcmp(buffer, a->sent[0].bytes.data(), size_t(length)), 0);
   shutdownLoopback();
}

TEST_F(DevicePair, KeepAlivePingsThenTimesOut)
{
   U32 start = getVirtualMilliseconds();
   b->resetPingTimer();
   // The wait has to exceed 4500 ms: at exactly 4500 nothing is sent, one millisecond later the
   // ping goes out.
   EXPECT_FALSE(b->checkTimeout(start + 4500));
   EXPECT_TRUE(b->sent.empty());
   EXPECT_FALSE(b->checkTimeout(start + 4501));
   ASSERT_EQ(b->sent.size(), 1u);
   BitStream s(b->sent[0].bytes.data(), S32(b->sent[0].bytes.size()));
   // The packet type is a field of 2 bits behind the first 20 bits of the header.
   s.setCurPos(20);
   EXPECT_EQ(s.readInt(2), S32(ConnectionProtocol::PingPacket));

   // An answer resets the count.
   post(b->sent[0].bytes, addressB);
   // The last packet a sent is its answer to the ping just posted; delivered to b, it proves the
   // peer alive.
   post(a->sent.back().bytes, addressA);
   EXPECT_EQ(b->mPingSendCount, 0u);

   // Silence: the interface's pass pings every 4.5 to 6 s and gives up after 15 pings.
   ConsoleCapture capture;
   U32 frames = 0;
   // The limit of 2000 frames, 200 s of virtual time, keeps the loop from running forever if the
   // timeout does not come.
   while (Sim::findObject(bId) && frames < 2000)
   {
      advanceVirtualTime(100);
      GNet->processPendingConnections();
      frames++;
   }
   EXPECT_EQ(Sim::findObject(bId), nullptr);
   // 15 pings each 4.5 to 6 s apart, then one more wait.
   EXPECT_GE(frames, 16u * 45u);
   EXPECT_LE(frames, 16u * 62u);
   // a was answered by nobody either and goes the same way.
   EXPECT_EQ(Sim::findObject(aId), nullptr);
}

} // namespace
