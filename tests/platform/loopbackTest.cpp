/*
 * Exercises the loopback transport from send to handler. A send puts a packet on a slot's queue,
 * drainLoopback turns the queued packets into events, and processEvents hands those to the game
 * object, which stores them for the checks. Fixture tests run the last two steps through frame(),
 * so nothing arrives before that call. One test skips the events and takes packets straight off
 * the queue with loopbackReceive.
 */
#include "platform/gameInterface.h"
#include "platform/platformNet.h"

#include "console/consoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Keeps every packet event it is handed.
struct PacketGame : GameInterface
{
   struct Packet
   {
      NetAddress from;
      std::string bytes;
   };
   std::vector<Packet> packets;

   void handlePacketEvent(const GameEvent* event) override
   {
      auto* packet = reinterpret_cast<const PacketReceiveEvent*>(event);
      // The event's size counts the head as well as the data, so the difference is the payload
      // length; the bytes need no terminator.
      U32 length = event->size - PacketReceiveEvent::PacketHeadSize;
      packets.push_back({packet->sourceAddress,
                         std::string(reinterpret_cast<const char*>(packet->data), length)});
   }
};

struct Loopback : ::testing::Test
{
   PacketGame game;
   void SetUp() override { ASSERT_TRUE(initLoopback()); }
   void TearDown() override { shutdownLoopback(); }

   /// One frame: the drain, then the frame's events.
   void frame()
   {
      drainLoopback();
      game.processEvents();
   }
};

TEST_F(Loopback, PacketsSentInOneFrameArriveInOrderTheNextFrame)
{
   S32 slot = loopbackOpenSocket();
   ASSERT_EQ(slot, 0);
   NetAddress to;
   ASSERT_TRUE(loopbackStringToAddress("anything:28000", &to));
   // The port selects the destination slot, so whatever the parsed address holds there is
   // replaced.
   to.port = U16(slot);

   EXPECT_EQ(loopbackSend(&to, "first", 5), NetNoError);
   EXPECT_EQ(loopbackSendTo(slot, "second!", 7), NetNoError);
   EXPECT_EQ(loopbackSendTo(slot, "", 0), NetNoError);  // queued, but makes no event
   EXPECT_TRUE(game.packets.empty());
   frame();
   ASSERT_EQ(game.packets.size(), 2u);
   EXPECT_EQ(game.packets[0].bytes, "first");
   EXPECT_EQ(game.packets[1].bytes, "second!");
   for (const PacketGame::Packet& p : game.packets)
   {
      EXPECT_EQ(p.from.type, U32(NetAddress::Loopback));
      EXPECT_EQ(p.from.port, 0);
      EXPECT_TRUE(loopbackCompareAddresses(&p.from, &to));
   }
   // The first drain emptied the queue, so a second frame must not deliver the packets again.
   frame();
   EXPECT_EQ(game.packets.size(), 2u);

   char text[16];
   loopbackAddressToString(&to, text, sizeof(text));
   EXPECT_STREQ(text, "loopback");
}

TEST_F(Loopback, ClosedAndInvalidSlotsDropPacketsSilently)
{
   S32 slot = loopbackOpenSocket();
   EXPECT_EQ(loopbackCloseSocket(slot), slot);
   ConsoleCapture capture;
   // Slot 0 was just closed, 16 is one past the last index, and -1 is what a failed open returns.
   // The sender still gets NetNoError; only a wrong address type is reported.
   for (S32 bad : {slot, 16, -1, 99})
      EXPECT_EQ(loopbackSendTo(bad, "x", 1), NetNoError) << bad;
   NetAddress other = {};
   other.type = 3;
   EXPECT_EQ(loopbackSend(&other, "x", 1), NetWrongAddressType);
   frame();
   EXPECT_TRUE(game.packets.empty());
   EXPECT_TRUE(capture.texts().empty());
}

TEST_F(Loopback, SlotsRunOutAfterSixteen)
{
   for (S32 i = 0; i < LoopbackSocketCount; ++i)
      EXPECT_EQ(loopbackOpenSocket(), i);
   EXPECT_EQ(loopbackOpenSocket(), -1);
   EXPECT_EQ(loopbackOpenConnectedSocket("anything"), -1);
   loopbackCloseSocket(5);
   // Slot 5 is free here, so the null name alone causes the failure. The next call still gets 5,
   // which shows that the failed one did not use it up.
   EXPECT_EQ(loopbackOpenConnectedSocket(nullptr), -1);
   EXPECT_EQ(loopbackOpenConnectedSocket("anything"), 5);
   // All sixteen slots are taken again, so opening a port does not depend on a free one.
   EXPECT_TRUE(loopbackOpenPort(28000));
}

TEST_F(Loopback, OversizedPacketIsDroppedWithAConsoleLine)
{
   S32 slot = loopbackOpenSocket();
   std::string largest(PacketReceiveEvent::MaxPacketDataSize, 'a');
   std::string over(PacketReceiveEvent::MaxPacketDataSize + 1, 'b');
   ConsoleCapture capture;
   loopbackSendTo(slot, over.data(), U32(over.size()));
   loopbackSendTo(slot, largest.data(), U32(largest.size()));
   // The size check happens at the send: the line is out before any drain, and the packet of
   // exactly 65515 bytes adds none.
   ASSERT_EQ(capture.texts().size(), 1u);
   EXPECT_EQ(capture.texts()[0],
             "Loopback Device: a packet of 65516 bytes is over the limit of 65515 bytes; dropped");
   frame();
   ASSERT_EQ(game.packets.size(), 1u);
   EXPECT_EQ(game.packets[0].bytes, largest);
}

TEST_F(Loopback, ReceiveLeavesTheLengthAloneWhenNothingFits)
{
   S32 slot = loopbackOpenSocket();
   loopbackSendTo(slot, "abcdef", 6);
   loopbackSendTo(slot, "ab", 2);
   char buffer[4];
   S32 length = -1;
   // The six bytes exceed the buffer's four, and the packet is still removed, so the next call
   // gets "ab". Presetting the length to -1 is how a caller notices that nothing was received.
   loopbackReceive(buffer, sizeof(buffer), &length);  // too long: lost
   EXPECT_EQ(length, -1);
   loopbackReceive(buffer, sizeof(buffer), &length);
   EXPECT_EQ(length, 2);
   length = -1;
   loopbackReceive(buffer, sizeof(buffer), &length);  // empty queue
   EXPECT_EQ(length, -1);
}

// Packets come back to the pool: the count grows only with packets in flight.
TEST(LoopbackShutdown, ReportsThePacketsEverMade)
{
   struct Case
   {
      int inFlight;
      const char* line;
   } cases[] = {
      {16, "Loopback Device: allocated 16 packets"},
      {20, "Loopback Device: allocated 20 packets"},
   };
   for (const Case& c : cases)
   {
      PacketGame game;
      initLoopback();
      S32 slot = loopbackOpenSocket();
      // Each round drains before the next one sends, so with 20 in flight 60 packets are delivered
      // but only 20 are ever made.
      for (int round = 0; round < 3; ++round)
      {
         for (int i = 0; i < c.inFlight; ++i)
            loopbackSendTo(slot, "p", 1);
         drainLoopback();
         game.processEvents();
      }
      EXPECT_EQ(game.packets.size(), size_t(3 * c.inFlight));
      ConsoleCapture capture;
      shutdownLoopback();
      EXPECT_EQ(capture.texts(), std::vector<std::string>{c.line});
   }
}

} // namespace
