// Events on a local pair: the ordered window, resending and ordering across
// losses, the wire form, delivery notices, connection messages and what a
// damaged or hostile event part does.
#include "netTestHelpers.h"

#include "console/console.h"

#include <algorithm>
#include <functional>

namespace {

std::vector<std::string> only(const std::string& prefix)
{
   std::vector<std::string> out;
   for (const std::string& line : eventLog())
      if (line.rfind(prefix, 0) == 0)
         out.push_back(line);
   return out;
}

std::vector<std::string> numbered(const std::string& prefix, std::vector<int> values)
{
   std::vector<std::string> out;
   for (int v : values)
      out.push_back(prefix + std::to_string(v));
   return out;
}

std::vector<int> range(int from, int to)
{
   std::vector<int> out;
   for (int v = from; v < to; ++v)
      out.push_back(v);
   return out;
}

/// A pair whose rates are agreed, so a packet holds many events.
struct EventPair : LocalPair
{
   void SetUp() override
   {
      LocalPair::SetUp();
      frame();
      frame();
      eventLog().clear();
   }
};

TEST_F(EventPair, OrderedWindowHoldsAHundredTwentySix)
{
   server->holdPackets = true;
   for (int i = 0; i < 130; ++i)
      client->postNetEvent(new TestEvent(i));
   client->checkPacketSend();
   client->checkPacketSend();
   EXPECT_EQ(only("sent "), numbered("sent ", range(0, 126)));
   EXPECT_EQ(only("process "), numbered("process ", range(0, 126)));

   // The first reported delivery moves the window.
   eventLog().clear();
   server->holdPackets = false;
   server->checkPacketSend();
   std::vector<std::string> delivered = numbered("delivered ", range(0, 126));
   for (std::string& line : delivered)
      line += " 1";
   EXPECT_EQ(only("delivered "), delivered);
   client->checkPacketSend();
   EXPECT_EQ(only("process "), numbered("process ", range(126, 130)));
}

TEST_F(EventPair, LostOrderedEventsAreResentAheadAndProcessedInOrder)
{
   client->loses = [](U32 index) { return index == 2; };
   client->postNetEvent(new TestEvent(0));
   client->postNetEvent(new TestEvent(1));
   frame();  // sent[2], lost: events 0 and 1
   client->postNetEvent(new TestEvent(2));
   client->postNetEvent(new TestEvent(3));
   client->checkPacketSend();  // events 2 and 3 arrive first and wait
   EXPECT_TRUE(only("process ").empty());
   client->postNetEvent(new TestEvent(4));
   server->checkPacketSend();  // reports the loss
   client->checkPacketSend();  // 0 and 1 again, ahead of 4
   EXPECT_EQ(only("sent "), numbered("sent ", {0, 1, 2, 3, 0, 1, 4}));
   EXPECT_EQ(only("process "), numbered("process ", {0, 1, 2, 3, 4}));
}

TEST_F(EventPair, NumbersWrapAndEveryEventArrivesOnceInOrder)
{
   // Every third client packet is lost, over more than two laps of numbers.
   client->loses = [](U32 index) { return index % 3 == 1; };
   int posted = 0;
   for (int f = 0; f < 200; ++f)
   {
      for (int i = 0; i < 3 && posted < 300; ++i)
         client->postNetEvent(new TestEvent(posted++));
      frame();
   }
   EXPECT_EQ(only("process "), numbered("process ", range(0, 300)));
   EXPECT_EQ(client->mLastAckedEventSeq, 299);
   EXPECT_EQ(server->mNextRecvEventSeq, 300);
}

TEST_F(EventPair, LossPatternsKeepProcessingAndReportsInOrder)
{
   // Losses next to each other put events back in front of ones queued
   // again before them; bursts make later packets arrive long before the
   // resent ones; with several packets in flight a loss is reported after
   // later packets carried resent events, which may be lost in turn.
   const struct
   {
      const char* what;
      std::function<bool(U32)> loses;
      U32 sendsPerAnswer;  ///< client packets between two of the server's
   } cases[] = {
      {"two in a row", [](U32 i) { return i % 5 == 1 || i % 5 == 2; }, 1},
      {"every other", [](U32 i) { return i % 2 == 0; }, 1},
      {"bursts of four", [](U32 i) { return i / 4 % 3 == 1; }, 1},
      {"a third, three in flight", [](U32 i) { return (i * 2654435761u) >> 30 == 0 || i % 7 == 3; }, 3},
      {"half, five in flight", [](U32 i) { return (i * 2246822519u) >> 31; }, 5},
   };
   int posted = 0;
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.what);
      eventLog().clear();
      const int first = posted;
      const U32 base = U32(client->sent.size());
      client->loses = [&, base](U32 index) { return index >= base && c.loses(index - base); };
      // Within each packet the events go out by number, the resent ones first.
      bool rising = true;
      auto send = [&] {
         const size_t before = eventLog().size();
         client->checkPacketSend();
         int last = -1;
         for (size_t i = before; i < eventLog().size(); ++i)
            if (eventLog()[i].rfind("sent ", 0) == 0)
            {
               const int value = std::stoi(eventLog()[i].substr(5));
               rising &= value > last;
               last = value;
            }
      };
      for (U32 step = 0; step < 150; ++step)
      {
         for (U32 i = 0; i < step % 17; ++i)
            client->postNetEvent(new TestEvent(posted++));
         send();
         if (step % c.sendsPerAnswer == c.sendsPerAnswer - 1)
         {
            advanceVirtualTime(32);
            server->checkPacketSend();
         }
      }
      client->loses = nullptr;
      for (int f = 0; f < 40; ++f)
      {
         advanceVirtualTime(32);
         send();
         server->checkPacketSend();
      }
      EXPECT_TRUE(rising);
      EXPECT_EQ(only("process "), numbered("process ", range(first, posted)));
      std::vector<std::string> delivered = numbered("delivered ", range(first, posted));
      for (std::string& line : delivered)
         line += " 1";
      EXPECT_EQ(only("delivered "), delivered);
   }
   EXPECT_EQ(client->mLastAckedEventSeq, posted - 1);
   EXPECT_EQ(server->mNextRecvEventSeq, posted);
}

TEST_F(EventPair, FirstOrderedEventCarriesItsNumberTheNextOnlyAFlag)
{
   server->holdPackets = true;
   client->postNetEvent(new TestEvent(0x1234));
   client->postNetEvent(new TestEvent(0x5678));
   client->checkPacketSend();
   BitStream s;
   afterHeader(s, client->sent.back().bytes);
   skipRates(s);
   const U32 idWidth = AbstractClassRep::getNetClassBitSize(0, AbstractClassRep::NetClassTypeEvent);
   const S32 testId = TestEvent::getStaticClassRep()->getClassId(0);
   EXPECT_FALSE(s.readFlag());  // no unordered events
   EXPECT_TRUE(s.readFlag());
   EXPECT_FALSE(s.readFlag());  // not next in sequence: the number follows
   EXPECT_EQ(s.readInt(7), 0);
   EXPECT_EQ(s.readInt(S32(idWidth)), testId);
   EXPECT_EQ(s.readInt(16), 0x1234);
   EXPECT_TRUE(s.readFlag());
   EXPECT_TRUE(s.readFlag());  // next in sequence: no number
   EXPECT_EQ(s.readInt(S32(idWidth)), testId);
   EXPECT_EQ(s.readInt(16), 0x5678);
   EXPECT_FALSE(s.readFlag());
   EXPECT_EQ(s.getCurPos(), client->sent.back().bits);
}

TEST_F(EventPair, APacketWithoutEventsCarriesTwoZeroBits)
{
   client->checkPacketSend();
   BitStream s;
   afterHeader(s, client->sent.back().bytes);
   skipRates(s);
   EXPECT_EQ(client->sent.back().bits - s.getCurPos(), 2u);
   EXPECT_FALSE(s.readFlag());
   EXPECT_FALSE(s.readFlag());
}

TEST_F(EventPair, UnorderedEventsOnLoss)
{
   client->loses = [](U32 index) { return index == 2; };
   client->postNetEvent(new TestEvent(1, NetEvent::Unguaranteed));
   client->postNetEvent(new TestEvent(2, NetEvent::Guaranteed));
   frame();  // lost
   client->postNetEvent(new TestEvent(3, NetEvent::Guaranteed));
   frame();  // 3 arrives; the loss of 1 and 2 is reported
   client->postNetEvent(new TestEvent(4, NetEvent::Guaranteed));
   frame();  // 2 again, ahead of 4
   frame();
   EXPECT_EQ(only("delivered 1"), (std::vector<std::string>{"delivered 1 0"}));
   EXPECT_EQ(only("sent "), numbered("sent ", {1, 2, 3, 2, 4}));
   EXPECT_EQ(only("process "), numbered("process ", {3, 2, 4}));
   EXPECT_EQ(only("delivered 2"), (std::vector<std::string>{"delivered 2 1"}));
}

TEST_F(EventPair, SendingOffFreesPostedEvents)
{
   client->setSendingEvents(false);
   TestEvent* held = new TestEvent(1);
   held->incRef();
   EXPECT_FALSE(client->postNetEvent(held));
   EXPECT_EQ(held->getRefCount(), 1u);
   held->decRef();
   EXPECT_FALSE(client->postNetEvent(new TestEvent(2)));  // freed: ASan would see a leak
}

TEST(ConnectionMessageEvent, WireForm)
{
   ConnectionMessageEvent message(5, 0x01020304, 8191);
   U8 buffer[16] = {};
   BitStream s(buffer, sizeof(buffer));
   message.pack(nullptr, &s);
   EXPECT_EQ(s.getCurPos(), 48u);
   EXPECT_EQ(buffer[0], 0x04);
   EXPECT_EQ(buffer[3], 0x01);
   s.setCurPos(32);
   EXPECT_EQ(s.readInt(3), 5);
   EXPECT_EQ(s.readInt(13), 8191);
}

TEST_F(EventPair, GhostMessagesNeedAnEndThatReceivesGhosts)
{
   for (U32 message = 0; message < 8; ++message)
   {
      SCOPED_TRACE(message);
      server->errors.clear();
      client->postConnectionMessage(message, 1, 0);
      frame();
      bool refused = message == 0 || (message >= 2 && message <= 5);
      EXPECT_EQ(server->errors, refused ? std::vector<std::string>{"Invalid packet."}
                                        : std::vector<std::string>{});
   }
}

TEST_F(EventPair, MsgPrintsOnThePeer)
{
   ConsoleCapture capture;
   Con::evaluatef("msg(%d, \"hi\"); msg(RootGroup, \"no\"); msg(999999, \"no\");", client->getId());
   frame();
   std::vector<std::string> texts = capture.texts();
   std::string expected = "RMSG " + std::to_string(server->getId()) + "  hi";
   EXPECT_EQ(std::count(texts.begin(), texts.end(), expected), 1);
   EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.find("RMSG") != std::string::npos; }),
             1);
}

// --- damaged and hostile event parts ----------------------------------------------------

/// Writes a data packet's header for the server end by hand, the rates left
/// out, and leaves the stream at the event part.
struct HostilePeer : EventPair
{
   std::vector<U8> bytes = std::vector<U8>(4096, 0);
   BitStream s;

   void begin()
   {
      std::fill(bytes.begin(), bytes.end(), 0);
      s.setBuffer(bytes.data(), S32(bytes.size()));
      U32 seq = server->mLastReceivedSeq + 1;
      s.writeFlag(true);
      s.writeInt(0, 1);
      s.writeInt(S32(seq & 0x1FF), 9);
      s.writeInt(S32(server->getHighestAckedSeq() & 0x1FF), 9);
      s.writeInt(0, 2);
      s.writeInt(0, 3);
      s.writeFlag(false);
      s.writeFlag(false);
   }
   void writeEvent(const NetEvent& event, S32 value)
   {
      AbstractClassRep::writeClassId(&s, U32(event.getClassRep()->getClassId(0)),
                                     AbstractClassRep::NetClassTypeEvent, 0);
      s.writeInt(value, 16);
   }
   void ordered(S32 number, S32 value)
   {
      s.writeFlag(true);
      s.writeFlag(false);
      s.writeInt(number, 7);
      writeEvent(TestEvent(), value);
   }
   /// An unordered event 7, then the second event with value 8, then the ends
   /// of both phases, sent.
   void sendAfterAGoodOne(const NetEvent& second)
   {
      s.writeFlag(true);
      writeEvent(TestEvent(), 7);
      s.writeFlag(true);
      writeEvent(second, 8);
      s.writeFlag(false);
      s.writeFlag(false);
      send();
   }
   /// Sends the bytes written (or only `bits` of them) to the server end.
   void send(S32 bits = -1)
   {
      U32 length = bits < 0 ? s.getCurPos() : U32(bits);
      std::vector<U8> packet(bytes.begin(), bytes.begin() + (length + 7) / 8);
      if (bits >= 0 && length % 8)
         packet.back() &= U8((1u << (length % 8)) - 1);
      BitStream in(packet.data(), S32(packet.size()));
      server->processRawPacket(&in);
   }
};

TEST_F(HostilePeer, ErrorsStopTheReadingKeepingWhatWasProcessed)
{
   const struct
   {
      const char* what;
      std::function<void(HostilePeer&)> write;
      const char* error;
   } cases[] = {
      {"a read past the end inside an event",
       [](HostilePeer& p) {
          p.s.writeFlag(true);
          p.writeEvent(TestEvent(), 7);
          p.s.writeFlag(true);
          p.writeEvent(TestEvent(), 8);
          // Cut at a whole byte inside the last value: a cut inside a byte
          // gets its bits back as the byte's padding when the packet ends
          // on a byte boundary.
          p.send(S32((p.s.getCurPos() - 5) / 8 * 8));
       },
       "Invalid packet."},
      {"an event class id beyond the table",
       [](HostilePeer& p) {
          p.s.writeFlag(true);
          p.writeEvent(TestEvent(), 7);
          p.s.writeFlag(true);
          U32 width = AbstractClassRep::getNetClassBitSize(0, AbstractClassRep::NetClassTypeEvent);
          p.s.writeInt(S32((1u << width) - 1), S32(width));
          p.send();
       },
       "Invalid packet."},
      {"an event against its direction",
       [](HostilePeer& p) { p.sendAfterAGoodOne(ServerOnlyEvent()); },
       "Invalid Packet."},
      {"an error set while unpacking",
       [](HostilePeer& p) { p.sendAfterAGoodOne(FailingEvent()); },
       "Bad event 8."},
      {"a packet that ends inside its first event",
       [](HostilePeer& p) {
          p.s.writeFlag(true);
          p.send(S32(p.s.getCurPos()));
       },
       "Invalid packet."},
   };
   // When the event classes fill their id width, every id names a class.
   const U32 width = AbstractClassRep::getNetClassBitSize(0, AbstractClassRep::NetClassTypeEvent);
   const bool tableFull =
       AbstractClassRep::getNetClassCount(0, AbstractClassRep::NetClassTypeEvent) == (1u << width);
   for (const auto& c : cases)
   {
      if (tableFull && std::string(c.what) == "an event class id beyond the table")
         continue;
      SCOPED_TRACE(c.what);
      eventLog().clear();
      server->errors.clear();
      begin();
      c.write(*this);
      EXPECT_EQ(server->errors, (std::vector<std::string>{c.error}));
      std::vector<std::string> expected;
      if (std::string(c.what) != "a packet that ends inside its first event")
         expected.push_back("process 7");
      EXPECT_EQ(only("process "), expected);
   }
}

TEST_F(HostilePeer, DuplicateAndFarNumbersKeepTheWaitingListBounded)
{
   // Numbers 1 to 127 (0 never comes), each many times, in many packets.
   for (int round = 0; round < 20; ++round)
   {
      begin();
      s.writeFlag(false);
      for (int n = 1; n < 128; ++n)
         ordered(n, n);
      s.writeFlag(false);
      send();
   }
   EXPECT_EQ(server->waitingEvents().size(), 127u);
   EXPECT_TRUE(only("process ").empty());
   // Every second copy was let go: only the waiting ones live.
   EXPECT_EQ(NetEventMemory::gPool.live, 127u);

   // Number 0 releases them all, in order.
   begin();
   s.writeFlag(false);
   ordered(0, 0);
   s.writeFlag(false);
   send();
   EXPECT_EQ(only("process "), numbered("process ", range(0, 128)));
   EXPECT_TRUE(server->errors.empty());
}

TEST_F(HostilePeer, WaitingEventsAreReleasedWithTheConnection)
{
   begin();
   s.writeFlag(false);
   ordered(5, 5);
   s.writeFlag(false);
   send();
   server->deleteObject();
   EXPECT_TRUE(only("process ").empty());
}

} // namespace
