// The TCP object: lines cut from received bytes, its socket slots, and the
// game interface's stream-socket handlers.
#include "app/demoGame.h"
#include "console/consoleCapture.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "platform/platformNet.h"
#include "sim/tcpObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

/// Keeps every line instead of raising script.
class LineTCPObject : public TCPObject
{
public:
   std::vector<std::string> lines;
   bool onLine(const char* line) override
   {
      lines.push_back(line);
      return true;
   }
};

/// Feeds bytes as the receive handler does: one call per line.
void receive(TCPObject* object, const std::string& bytes)
{
   TCPObject::dispatchReceive(object->getTag(), reinterpret_cast<const U8*>(bytes.data()),
                              U32(bytes.size()));
}

struct TCPFixture : ::testing::Test
{
   void SetUp() override
   {
      shutdownLoopback();
      initLoopback();
   }
   void TearDown() override
   {
      shutdownLoopback();
      initLoopback();
   }
};

TEST_F(TCPFixture, LinesAreCutAtLineFeedsAndZeroBytes)
{
   struct Case
   {
      std::vector<std::string> chunks;
      std::vector<std::string> lines;
      std::string pending;
   };
   const Case cases[] = {
       {{"ab\r\ncd"}, {"ab"}, "cd"},
       {{"ab\r\ncd", "e\n"}, {"ab", "cde"}, ""},
       {{std::string("one\0two\n", 8)}, {"one", "two"}, ""},
       {{"a\r\r\n"}, {"a\r"}, ""},  // one carriage return goes, not two
       {{"x", "y", "\r", "\n"}, {"xy"}, ""},
       {{"\n\n"}, {"", ""}, ""},
       {{"no end"}, {}, "no end"},
   };
   for (const Case& c : cases)
   {
      LineTCPObject object;
      object.setTag(200);
      for (const std::string& chunk : c.chunks)
         receive(&object, chunk);
      EXPECT_EQ(object.lines, c.lines) << c.chunks[0];
      EXPECT_EQ(object.getPendingSize(), c.pending.size()) << c.chunks[0];
      object.disconnect();
   }
}

TEST_F(TCPFixture, APendingLineIsHeldWithinItsCap)
{
   LineTCPObject object;
   object.setTag(7);
   const U32 cap = TCPObject::MaxPendingLine;
   // Data without a line end, in pieces: at the cap the held bytes go out
   // as one line and a new one starts.
   std::string piece(cap / 3 + 1, 'a');
   for (int i = 0; i < 3; ++i)
      receive(&object, piece);
   ASSERT_EQ(object.lines.size(), 1u);
   EXPECT_EQ(object.lines[0].size(), cap);
   EXPECT_EQ(object.getPendingSize(), 3 * piece.size() - cap);

   // A pending line whose end arrives past the cap: the cap's worth, then the rest.
   std::string tail(cap, 'b');
   receive(&object, tail + "\n");
   ASSERT_EQ(object.lines.size(), 3u);
   EXPECT_EQ(object.lines[1].size(), cap);
   EXPECT_EQ(object.lines[2].size(), 3 * piece.size() - cap);
   EXPECT_EQ(object.getPendingSize(), 0u);

   // A disconnect hands over what is pending before its callback.
   receive(&object, "half");
   object.onDisconnect();
   EXPECT_EQ(object.lines.back(), "half");
   EXPECT_EQ(object.getState(), U32(TCPObject::Disconnected));
   object.disconnect();
}

TEST_F(TCPFixture, SlotsOfTheDevice)
{
   // Sixteen listening objects take the sixteen slots; the 17th gets -1.
   std::vector<TCPObject*> objects;
   for (int i = 0; i < 17; ++i)
   {
      objects.push_back(new TCPObject);
      objects.back()->listen(28000);
      EXPECT_EQ(objects.back()->getState(), U32(TCPObject::Listening));
   }
   for (int i = 0; i < 16; ++i)
      EXPECT_EQ(objects[i]->getTag(), i);
   EXPECT_EQ(objects[16]->getTag(), -1);

   // Freed by disconnect: the next connect takes it, flagged connected.
   objects[3]->disconnect();
   EXPECT_EQ(objects[3]->getTag(), 3);  // the tag keeps its value
   EXPECT_EQ(TCPObject::find(3), nullptr);
   TCPObject connector;
   connector.connect("somewhere");
   EXPECT_EQ(connector.getTag(), 3);
   EXPECT_EQ(TCPObject::find(3), &connector);
   TCPObject noAddress;
   noAddress.connect(nullptr);
   EXPECT_EQ(noAddress.getTag(), -1);
   for (TCPObject* object : objects)
      delete object;
}

TEST_F(TCPFixture, SendHandsEachTextToTheSlotBackToBack)
{
   Con::evaluate("$tcp = new TCPObject(); $tcp.listen(5); $tcp.send(\"ab\", \"\", \"cd\", \"e\");",
                 false, nullptr);
   std::string received;
   for (;;)
   {
      char buffer[64];
      S32 length = -1;
      loopbackReceive(buffer, sizeof(buffer), &length);
      if (length < 0)
         break;
      received.append(buffer, size_t(length));
   }
   EXPECT_EQ(received, "abcde");
   Con::evaluate("$tcp.delete();", false, nullptr);
}

TEST_F(TCPFixture, CreationFromScript)
{
   ConsoleCapture capture;
   Con::evaluate("function TCPLines::onLine(%this, %line) { echo(\"line [\" @ %line @ \"]\"); }\n"
                 "$a = new TCPObject(TCPLines);\n"
                 "$b = new TCPObject(\"\", 9);\n"
                 "$c = new TCPObject(\"\", 9, 10);\n"
                 "$d = new TCPObject();\n"
                 "$d.disconnect();\n",
                 false, nullptr);
   SimObject* a = Sim::findObject("TCPLines");
   ASSERT_NE(a, nullptr);
   EXPECT_EQ(a->getGroup(), Sim::getTCPGroup());
   TCPObject* b = dynamic_cast<TCPObject*>(Sim::findObject(Con::getVariable("$b")));
   ASSERT_NE(b, nullptr);
   EXPECT_EQ(b->getTag(), 9);
   EXPECT_EQ(TCPObject::find(9), b);
   EXPECT_EQ(Sim::findObject(Con::getVariable("$c")), nullptr);
   TCPObject* d = dynamic_cast<TCPObject*>(Sim::findObject(Con::getVariable("$d")));
   ASSERT_NE(d, nullptr);
   EXPECT_EQ(d->getTag(), -1);

   // A named object's callbacks come from its name's namespace.
   static_cast<TCPObject*>(a)->setTag(12);
   TCPObject::dispatchReceive(12, reinterpret_cast<const U8*>("hi\r\n"), 4);
   EXPECT_EQ(capture.texts().back(), "line [hi]");
   Con::evaluate("$a.delete(); $b.delete(); $d.delete();", false, nullptr);
   EXPECT_EQ(TCPObject::find(9), nullptr);
}

TEST_F(TCPFixture, GameInterfaceHandlers)
{
   DemoGame game;
   ConsoleCapture capture;
   LineTCPObject object;
   object.setTag(40);

   // Receive: the bytes after the 8-byte head; a socket without an object is reported.
   U8 record[64] = {};
   auto* receiveEvent = reinterpret_cast<TCPReceiveEvent*>(record);
   receiveEvent->header = {TCPReceiveEventType, U16(8 + 6)};
   receiveEvent->tag = 40;
   std::memcpy(receiveEvent->data, "l1\nl2\n", 6);
   game.dispatchEvent(&receiveEvent->header);
   EXPECT_EQ(object.lines, (std::vector<std::string>{"l1", "l2"}));
   receiveEvent->tag = 41;
   game.dispatchEvent(&receiveEvent->header);
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"Got bad connected receive event."}));

   // Notify: states 0 to 4 set the state first; others and unknown sockets are ignored.
   TCPNotifyEvent notify = {{TCPNotifyEventType, sizeof(TCPNotifyEvent)}, 2, 40};
   game.dispatchEvent(&notify.header);
   EXPECT_EQ(object.getState(), U32(TCPObject::Connected));
   notify.state = 0;
   game.dispatchEvent(&notify.header);
   EXPECT_EQ(object.getState(), U32(TCPObject::DNSResolved));
   notify.state = 9;
   game.dispatchEvent(&notify.header);
   EXPECT_EQ(object.getState(), U32(TCPObject::DNSResolved));
   notify.state = 3;
   notify.tag = 77;
   game.dispatchEvent(&notify.header);
   EXPECT_EQ(object.getState(), U32(TCPObject::DNSResolved));
   object.disconnect();
}

} // namespace
