// The state-prop instance's update: every group read back by a client copy,
// an override-colour count above 6 refused, and updates cut at every bit.
#include "../console/consoleCapture.h"
#include "core/bitStream.h"
#include "game/fx/stateProp.h"
#include "game/fx/statePropInstance.h"
#include "sim/contextInterface.h"
#include "sim/netConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sends a StatePropInstance from a server object to a client copy through a plain byte buffer,
// with no connection. Fixture registers the prop, states and context that the packets refer to,
// and is declared first so that it outlives both copies. The last test uses no stream: it pairs
// copies by pointer and follows both links and the console text as objects register and
// unregister. The connection's error flag outlives a single read, so the tests that may raise it
// clear it at the end.
struct ClientCopy : StatePropInstance
{
   ClientCopy() { mNetFlags |= IsGhost; }
   // Has to come before registerObject, which is where the link is made; a copy registered
   // unpaired only reports the missing pointer.
   void pairWith(NetObject* server) { setServerObject(server); }
};

/// A prop without shape with two states, registered for the test.
struct Fixture
{
   StatePropState closed;
   StatePropState open;
   StateProp prop;
   ContextDatablock context;

   Fixture()
   {
      closed.name = StringTable->insert("closed");
      open.name = StringTable->insert("open");
      prop.states[0] = &closed;
      prop.states[7] = &open;
      EXPECT_TRUE(closed.registerObject());
      EXPECT_TRUE(open.registerObject());
      EXPECT_TRUE(prop.registerObject());
      EXPECT_TRUE(context.registerObject());
   }
   ~Fixture()
   {
      closed.unregisterObject();
      open.unregisterObject();
      prop.unregisterObject();
      context.unregisterObject();
   }
};

constexpr U32 AllGroups = 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200;

TEST(StatePropInstance, AClientCopyReadsEveryGroup)
{
   Fixture f;
   StatePropInstance server;
   server.setProp(&f.prop);
   // The capitals differ from the "open" registered above, and that state is still expected, so
   // the match ignores case.
   server.setStateName("OPEN");
   server.toggleJointDisplay();
   server.getContextInterface()->slots[2] = &f.context;
   MatrixF transform;
   transform.setPosition(Point3F(1.0f, 2.0f, 3.0f));
   server.setTransform(transform);
   server.setScale(Point3F(2.0f, 2.0f, 2.0f));
   EXPECT_FALSE(server.isStateSent());

   std::vector<U8> buffer(1024);
   BitStream out(buffer.data(), S32(buffer.size()));
   server.packUpdate(nullptr, AllGroups, &out);
   EXPECT_TRUE(server.isStateSent());

   ClientCopy client;
   BitStream in(buffer.data(), S32(buffer.size()));
   client.unpackUpdate(nullptr, &in);
   // The reader must stop on the very bit where the writer did; a group read one bit short would
   // shift all that follow.
   EXPECT_EQ(in.getCurPos(), out.getCurPos());
   EXPECT_EQ(client.getProp(), &f.prop);
   EXPECT_EQ(client.getState(), &f.open);
   EXPECT_TRUE(client.getJointDisplay());
   EXPECT_EQ(client.getPosition(), Point3F(1.0f, 2.0f, 3.0f));
   EXPECT_EQ(client.getScale(), Point3F(2.0f, 2.0f, 2.0f));
   // Empty slots travel as -1 and arrive empty.
   EXPECT_EQ(client.getContextInterface()->getContext(0), -1);
   EXPECT_EQ(client.getContextInterface()->getContext(2), S32(f.context.getId()));
   EXPECT_EQ(client.getOverrideColorCount(), 0u);
}

TEST(StatePropInstance, MoreOverrideColoursThanAnEmitterHoldsAreAnInvalidPacket)
{
   // 6 is the last count accepted, 7 the first refused, and 0xFFFFFFFF would pass a signed
   // comparison as -1.
   for (U32 count : {6u, 7u, 0xFFFFFFFFu})
   {
      SCOPED_TRACE(count);
      std::vector<U8> buffer(256);
      BitStream out(buffer.data(), S32(buffer.size()));
      out.writeInt(0x200, 32);
      out.write(count);
      // Six colours are written whatever the count claims, so a reader that believed 7 would take
      // a seventh from the zeroed rest of the buffer.
      for (U32 i = 0; i < 6; ++i)
         for (U8 channel : {U8(255), U8(0), U8(128), U8(255)})
            out.write(channel);
      NetConnection::clearLastError();
      ClientCopy client;
      BitStream in(buffer.data(), S32(buffer.size()));
      client.unpackUpdate(nullptr, &in);
      EXPECT_EQ(NetConnection::hasLastError(), count > 6);
      EXPECT_EQ(client.getOverrideColorCount(), count > 6 ? 0u : 6u);
   }
   NetConnection::clearLastError();
}

TEST(StatePropInstance, UpdatesCutAtEveryBitReadNoFurther)
{
   Fixture f;
   StatePropInstance server;
   server.setProp(&f.prop);
   server.setStateName("closed");
   std::vector<U8> buffer(1024);
   BitStream out(buffer.data(), S32(buffer.size()));
   server.packUpdate(nullptr, AllGroups, &out);
   const U32 bits = out.getCurPos();
   for (U32 cut = 0; cut < bits; ++cut)
   {
      // Rounds up to whole bytes: a cut at bit 9 keeps two bytes, and the mask below leaves only
      // the lowest bit of the second.
      std::vector<U8> shortBuffer(buffer.begin(), buffer.begin() + (cut + 7) / 8);
      // A cut on a byte boundary needs no mask; it would be 0 and wipe a byte that belongs to the
      // packet.
      if (!shortBuffer.empty() && cut % 8)
         shortBuffer.back() &= U8((1u << (cut % 8)) - 1);
      ClientCopy client;
      BitStream in(shortBuffer.data(), S32(shortBuffer.size()));
      client.unpackUpdate(nullptr, &in);
      // Reading may pass the end by 32 bits at most: for a cut at 9 the limit is 16 + 32 = 48.
      EXPECT_LE(in.getCurPos(), U32(shortBuffer.size() * 8 + 32)) << cut;
   }
   NetConnection::clearLastError();
}

TEST(StatePropInstance, CopiesLinkOnceAndReportWhatIsMissing)
{
   StatePropInstance server;
   ASSERT_TRUE(server.registerObject("LinkServer"));
   const std::string serverLabel = "LinkServer (" + std::to_string(server.getId()) + ")";

   ConsoleCapture capture;
   ClientCopy orphan;
   ASSERT_TRUE(orphan.registerObject());
   EXPECT_EQ(capture.texts().back(), "Client StatePropInstance:  (" + std::to_string(orphan.getId()) +
                                        ") doesn't have a valid server object pointer.");
   EXPECT_EQ(orphan.getServerCopy(), nullptr);

   ClientCopy first;
   first.pairWith(&server);
   ASSERT_TRUE(first.registerObject());
   EXPECT_EQ(server.getClientCopy(), &first);
   EXPECT_EQ(first.getServerCopy(), &server);

   ClientCopy second;
   second.pairWith(&server);
   ASSERT_TRUE(second.registerObject());
   EXPECT_EQ(capture.texts().back(), "Server StatePropInstance: " + serverLabel + " already is refrencing a client.");
   EXPECT_EQ(server.getClientCopy(), &first);
   // The server is linked to the first copy, so the second one leaving must not clear that link.
   second.unregisterObject();
   EXPECT_EQ(capture.texts().back(), "Server StatePropInstance: " + serverLabel + " is refrencing a different client.");

   first.unregisterObject();
   EXPECT_EQ(server.getClientCopy(), nullptr);
   orphan.unregisterObject();
   server.unregisterObject();
}

} // namespace
