// The packet header: numbering, acknowledgement, verdicts, what is dropped,
// the log lines and the demo state.
#include "netTestHelpers.h"

#include "console/console.h"

#include <limits>

namespace {

/// Two unconnected ends that keep their packets: the test carries them.
struct ProtocolPair : ::testing::Test
{
   TestConnection* a = nullptr;
   TestConnection* b = nullptr;

   void SetUp() override
   {
      a = new TestConnection;
      b = new TestConnection;
      ASSERT_TRUE(a->registerObject());
      ASSERT_TRUE(b->registerObject());
      a->holdPackets = b->holdPackets = true;
   }
   void TearDown() override
   {
      a->deleteObject();
      b->deleteObject();
      Con::evaluate("DNetSetLogging(0);");
   }

   /// a sends a data packet, which b receives; b's reply reaches a.
   void exchange()
   {
      a->checkPacketSend();
      a->deliver(U32(a->sent.size() - 1), b);
      b->checkPacketSend();
      b->deliver(U32(b->sent.size() - 1), a);
   }
};

struct HeaderFields
{
   U32 connectBit, seq, highestAck, type, ackBytes, mask;
};

/// Writes a header by hand, as a peer (or a forger) could.
std::vector<U8> craftHeader(const HeaderFields& h, U32 totalBytes = 16)
{
   std::vector<U8> bytes(totalBytes, 0);
   BitStream s(bytes.data(), S32(bytes.size()));
   s.writeFlag(true);
   s.writeInt(S32(h.connectBit), 1);
   s.writeInt(S32(h.seq), 9);
   s.writeInt(S32(h.highestAck), 9);
   s.writeInt(S32(h.type), 2);
   s.writeInt(S32(h.ackBytes), 3);
   s.writeInt(S32(h.mask), S32(h.ackBytes > 4 ? 32 : h.ackBytes * 8));
   s.writeFlag(false);  // no rates
   s.writeFlag(false);
   s.writeFlag(false);  // no events
   s.writeFlag(false);
   return bytes;
}

void receive(NetConnection* to, std::vector<U8> bytes)
{
   BitStream s(bytes.data(), S32(bytes.size()));
   to->processRawPacket(&s);
}

struct State
{
   U32 lastReceived, highestAcked, lastSent, mask, lastAckedReceived, dataPackets, verdicts;
   bool operator==(const State&) const = default;
};

State stateOf(TestConnection* c)
{
   return {c->mLastReceivedSeq, c->getHighestAckedSeq(), c->mLastSentSeq, c->mAckMask,
           c->mLastAckedReceivedSeq, c->dataPackets, U32(c->verdicts.size())};
}

TEST_F(ProtocolPair, HeaderLengthFollowsTheUnacknowledgedReceptions)
{
   a->sendPingPacket();
   EXPECT_EQ(a->sent.back().bits, 25u);

   // 32 data packets arrive and nothing has acknowledged them: four mask bytes.
   for (U32 seq = 1; seq <= 32; ++seq)
      receive(a, craftHeader({0, seq, 0, 0, 0, 0}));
   EXPECT_EQ(a->dataPackets, 32u);
   a->sendPingPacket();
   EXPECT_EQ(a->sent.back().bits, 57u);
   BitStream s(a->sent.back().bytes.data(), S32(a->sent.back().bytes.size()));
   s.setCurPos(20);
   EXPECT_EQ(s.readInt(2), S32(ConnectionProtocol::PingPacket));
   EXPECT_EQ(s.readInt(3), 4);
   EXPECT_EQ(U32(s.readInt(32)), 0xFFFFFFFFu);
}

TEST_F(ProtocolPair, SequenceNumbersWrapOnTheWireOnly)
{
   for (int i = 0; i < 520; ++i)
      exchange();
   EXPECT_EQ(a->getLastSentSeq(), 520u);
   EXPECT_EQ(b->getLastReceivedSeq(), 520u);
   EXPECT_EQ(a->getHighestAckedSeq(), 520u);
   EXPECT_EQ(a->dataPackets, 520u);
   ASSERT_EQ(a->verdicts.size(), 520u);
   EXPECT_EQ(std::count(a->verdicts.begin(), a->verdicts.end(), true), 520);

   // Packet 512 carried 0 on the wire.
   BitStream s(a->sent[511].bytes.data(), S32(a->sent[511].bytes.size()));
   s.setCurPos(2);
   EXPECT_EQ(s.readInt(9), 0);
}

TEST_F(ProtocolPair, EveryDataPacketGetsOneVerdictInSendingOrder)
{
   // a sends 10 packets; b receives all but the 3rd, 4th and 8th.
   for (U32 i = 0; i < 10; ++i)
   {
      a->checkPacketSend();
      if (i != 2 && i != 3 && i != 7)
         a->deliver(i, b);
   }
   b->checkPacketSend();
   b->deliver(0, a);
   EXPECT_EQ(a->verdicts, (std::vector<bool>{1, 1, 0, 0, 1, 1, 1, 0, 1, 1}));
   // A second copy of the acknowledgement raises nothing new.
   b->deliver(0, a);
   EXPECT_EQ(a->verdicts.size(), 10u);
}

TEST_F(ProtocolPair, NoDataPacketWhileThirtyAreUnacknowledged)
{
   for (int i = 0; i < 40; ++i)
      a->checkPacketSend();
   EXPECT_EQ(a->sent.size(), 30u);
   EXPECT_TRUE(a->windowFull());
}

TEST_F(ProtocolPair, DroppedPacketsChangeNothing)
{
   // b has received packets 1 to 5 from a and sent 3 of its own.
   for (int i = 0; i < 5; ++i)
   {
      a->checkPacketSend();
      a->deliver(U32(a->sent.size() - 1), b);
   }
   for (int i = 0; i < 3; ++i)
      b->checkPacketSend();

   const struct
   {
      const char* what;
      HeaderFields header;
   } cases[] = {
      {"32 ahead", {0, 5 + 32, 0, 0, 0, 0}},
      {"older than the newest", {0, 4, 0, 0, 0, 0}},
      {"a foreign connect-sequence bit", {1, 6, 0, 0, 0, 0}},
      {"type 3", {0, 6, 0, 3, 0, 0}},
      {"an ack byte count of 5", {0, 6, 0, 0, 5, 0}},
      {"an ack byte count of 7", {0, 6, 0, 0, 7, 0}},
      {"an acknowledgement of a packet not sent", {0, 6, 4, 0, 1, 0xF}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.what);
      State before = stateOf(b);
      receive(b, craftHeader(c.header));
      EXPECT_EQ(stateOf(b), before);
   }

   // Every truncation of a header that acknowledges four bytes' worth.
   std::vector<U8> full = craftHeader({0, 6, 3, 0, 4, 0x7});
   for (U32 length = 0; length < 8; ++length)
   {
      SCOPED_TRACE(length);
      State before = stateOf(b);
      receive(b, std::vector<U8>(full.begin(), full.begin() + length));
      EXPECT_EQ(stateOf(b), before);
   }

   // 31 ahead is accepted and shifts the mask by 31.
   U32 maskBefore = b->mAckMask;
   receive(b, craftHeader({0, 5 + 31, 0, 0, 0, 0}));
   EXPECT_EQ(b->getLastReceivedSeq(), 36u);
   EXPECT_EQ(b->mAckMask, (maskBefore << 31) | 1u);
}

TEST_F(ProtocolPair, RepeatOfTheNewestCountsButIsNotReadAgain)
{
   a->checkPacketSend();
   a->deliver(0, b);
   EXPECT_EQ(b->dataPackets, 1u);
   b->checkPacketSend();

   // The same packet again, now acknowledging b's packet: the verdict
   // arrives and the ping timer restarts, but the body is not read.
   std::vector<U8> repeat = craftHeader({0, 1, 1, 0, 1, 1});
   advanceVirtualTime(1000);
   receive(b, repeat);
   EXPECT_EQ(b->dataPackets, 1u);
   EXPECT_EQ(b->verdicts, (std::vector<bool>{true}));
   EXPECT_EQ(b->getLastReceivedSeq(), 1u);
}

TEST_F(ProtocolPair, APingIsAnsweredByExactlyOneAck)
{
   a->checkPacketSend();
   a->deliver(0, b);
   a->sendPingPacket();
   size_t before = b->sent.size();
   a->deliver(1, b);
   ASSERT_EQ(b->sent.size(), before + 1);
   BitStream s(b->sent.back().bytes.data(), S32(b->sent.back().bytes.size()));
   s.setCurPos(20);
   EXPECT_EQ(s.readInt(2), S32(ConnectionProtocol::AckPacket));
   // The ack carries the acknowledgement state: packet 1 arrived.
   EXPECT_EQ(s.readInt(3), 1);
   EXPECT_EQ(s.readInt(8), 1);
   b->deliver(U32(b->sent.size() - 1), a);
   EXPECT_EQ(a->verdicts, (std::vector<bool>{true}));
   // An ack that acknowledges nothing new raises nothing.
   b->deliver(U32(b->sent.size() - 1), a);
   EXPECT_EQ(a->verdicts.size(), 1u);
}

TEST_F(ProtocolPair, LogLines)
{
   ConsoleCapture capture;
   Con::evaluate("DNetSetLogging(1);");
   a->checkPacketSend();
   a->checkPacketSend();
   a->deliver(1, b);  // packet 1 never arrives
   a->sendPingPacket();
   a->deliver(2, b);
   b->deliver(U32(b->sent.size() - 1), a);
   Con::evaluate("DNetSetLogging(0);");
   a->checkPacketSend();

   std::vector<std::string> expected = {
      "build hdr 1 0", "build hdr 2 0",
      "Not recv 1",    "Recv 2 DataPacket",
      "build hdr 2 1", "send ping 2",
      "Recv 2 PingPacket", "build hdr 0 2", "send ack 0",
      "Recv 0 AckPacket", "Ack 1 0", "Ack 2 1",
   };
   std::vector<std::string> texts = capture.texts();
   texts.erase(std::remove(texts.begin(), texts.end(), "DNetSetLogging(1);"), texts.end());
   EXPECT_EQ(texts, expected);
}

TEST_F(ProtocolPair, DemoStateRoundTrip)
{
   for (int i = 0; i < 3; ++i)
      exchange();
   a->checkPacketSend();

   U8 buffer[256] = {};
   BitStream out(buffer, sizeof(buffer));
   // The protocol's own part of a demo's start block.
   a->ConnectionProtocol::writeDemoState(&out);
   EXPECT_EQ(out.getPosition(), U32(ConnectionProtocol::DemoStateSize));
   // Little-endian words: lastSentSeq is the 35th.
   EXPECT_EQ(buffer[34 * 4], 4);
   EXPECT_EQ(buffer[34 * 4 + 1], 0);
   EXPECT_EQ(buffer[38 * 4], 1);  // established

   TestConnection* copy = new TestConnection;
   BitStream in(buffer, S32(out.getPosition()));
   EXPECT_TRUE(copy->ConnectionProtocol::readDemoState(&in));
   EXPECT_EQ(stateOf(copy).lastSent, 4u);
   EXPECT_EQ(copy->mLastReceivedSeq, 3u);
   EXPECT_EQ(copy->getHighestAckedSeq(), 3u);
   EXPECT_TRUE(copy->isEstablished());
   delete copy;
}

/// Gives up after 64 verdicts by deleting itself: a walk over
/// acknowledgements that would never end ends.
class BoundedConnection : public TestConnection
{
public:
   void onPacketNotify(bool received) override
   {
      TestConnection::onPacketNotify(received);
      if (verdicts.size() == 64)
         deleteObject();
   }
};

TEST(ConnectionCounters, VerdictsAtTheTopOfTheCounterRange)
{
   BoundedConnection* end = new BoundedConnection;
   ASSERT_TRUE(end->registerObject());
   SimObjectId id = end->getId();
   end->holdPackets = true;
   // The last number of the range went out and waits for its verdict.
   end->mHighestAckedSeq = 0xFFFFFFFEu;
   end->mLastSentSeq = 0xFFFFFFFFu;

   receive(end, craftHeader({0, 1, 0x1FF, 0, 0, 0}));
   ASSERT_NE(Sim::findObject(id), nullptr) << "the acknowledgement walk ran on past the top";
   EXPECT_EQ(end->verdicts, (std::vector<bool>{false}));
   EXPECT_EQ(end->getHighestAckedSeq(), 0xFFFFFFFFu);

   // Numbering goes on from 0, and so do the verdicts.
   end->checkPacketSend();
   EXPECT_EQ(end->getLastSentSeq(), 0u);
   receive(end, craftHeader({0, 2, 0, 0, 1, 1}));
   EXPECT_EQ(end->verdicts, (std::vector<bool>{false, true}));
   EXPECT_EQ(end->getHighestAckedSeq(), 0u);
   // An acknowledgement past the last one sent is still refused.
   receive(end, craftHeader({0, 3, 1, 0, 1, 1}));
   EXPECT_EQ(end->verdicts.size(), 2u);
   end->deleteObject();
}

TEST(ConnectionCounters, RestoredCountersMustFitTogether)
{
   // A connection in the middle of things: it has sent 5 data packets, 2 of
   // them without a verdict, and received 4.
   TestConnection* source = new TestConnection;
   ASSERT_TRUE(source->registerObject());
   source->holdPackets = true;
   for (int i = 0; i < 5; ++i)
      source->checkPacketSend();
   for (U32 seq = 1; seq <= 4; ++seq)
      receive(source, craftHeader({0, seq, 3, 0, 0, 0}));
   ASSERT_EQ(source->getHighestAckedSeq(), 3u);

   const struct
   {
      const char* what;
      std::function<void(TestConnection*)> damage;
      bool accepted;
   } cases[] = {
      {"as recorded", [](TestConnection*) {}, true},
      {"shifted to the top of the range",
       [](TestConnection* c) {
          c->mHighestAckedSeq = 0xFFFFFFFEu;
          c->mLastSentSeq = 0;
          c->mAckAtSend[31] = c->mAckAtSend[0] = 4;
       },
       true},
      {"the last acknowledged received packet 33 back",
       [](TestConnection* c) { c->mLastAckedReceivedSeq = c->mLastReceivedSeq - 33; }, false},
      {"the last acknowledged received packet ahead of the last received",
       [](TestConnection* c) { c->mLastAckedReceivedSeq = c->mLastReceivedSeq + 1; }, false},
      {"more packets in flight than the window lets out",
       [](TestConnection* c) { c->mHighestAckedSeq = c->mLastSentSeq - 31; }, false},
      {"an acknowledged packet never sent",
       [](TestConnection* c) { c->mHighestAckedSeq = c->mLastSentSeq + 1; }, false},
      {"the counters at the top and 0xFFFFFFFF in flight",
       [](TestConnection* c) {
          c->mHighestAckedSeq = 0;
          c->mLastSentSeq = 0xFFFFFFFFu;
       },
       false},
      {"a packet in flight sent after more were received than now",
       [](TestConnection* c) { c->mAckAtSend[c->mLastSentSeq & 0x1F] = c->mLastReceivedSeq + 1; }, false},
      {"a round trip time that is no number",
       [](TestConnection* c) { c->mRoundTripTime = std::numeric_limits<F32>::quiet_NaN(); }, false},
      {"a round trip time beyond an integer",
       [](TestConnection* c) { c->mRoundTripTime = 3e9f; }, false},
      {"a negative round trip time", [](TestConnection* c) { c->mRoundTripTime = -1.0f; }, false},
      {"a packet loss above 1", [](TestConnection* c) { c->mPacketLoss = 1.5f; }, false},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.what);
      // The damage is done to a restored copy, so the source stays as it was.
      TestConnection* damaged = new TestConnection;
      ASSERT_TRUE(damaged->registerObject());
      InfiniteBitStream state;
      source->writeDemoState(&state);
      state.setPosition(0);
      ASSERT_TRUE(damaged->readDemoState(&state));
      c.damage(damaged);
      InfiniteBitStream written;
      damaged->writeDemoState(&written);
      damaged->deleteObject();

      TestConnection* restored = new TestConnection;
      ASSERT_TRUE(restored->registerObject());
      written.setPosition(0);
      EXPECT_EQ(restored->readDemoState(&written), c.accepted);
      restored->deleteObject();
   }

   // The notify records stand for the packets in flight: a block that
   // lists another number of them is refused.
   for (U32 notes : {1u, 3u, 32u})
   {
      SCOPED_TRACE(notes);
      InfiniteBitStream state;
      source->writeDemoState(&state);
      std::vector<U8> bytes(state.getBuffer(), state.getBuffer() + state.getPosition());
      // protocol, two floats and 32 string-map flags (no strings) come first
      const size_t at = ConnectionProtocol::DemoStateSize + 8 + 4;
      for (int i = 0; i < 4; ++i)
         bytes[at + i] = U8(notes >> (8 * i));
      BitStream in(bytes.data(), S32(bytes.size()));
      TestConnection* restored = new TestConnection;
      ASSERT_TRUE(restored->registerObject());
      EXPECT_FALSE(restored->readDemoState(&in));
      restored->deleteObject();
   }
   source->deleteObject();
}

} // namespace
