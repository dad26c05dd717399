// The attack debug renderer's update as a client copy reads it: a point
// count that is negative, above the cap or beyond what the packet holds is
// an invalid packet and leaves the copy as it was; a well-formed update
// shows its points with the box around them.
#include "core/bitStream.h"
#include "game/combat/attackDebugRenderer.h"
#include "math/mMatrix.h"
#include "sim/netConnection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ClientRenderer : AttackDebugRenderer
{
   ClientRenderer() { mNetFlags |= IsGhost; }
   ~ClientRenderer() override { removeFromScene(); }
};

/// A shown update of the points, claiming count of them.
std::vector<U8> shownUpdate(S32 count, const std::vector<Point3F>& points)
{
   std::vector<U8> bytes(64 + points.size() * 12, 0);
   BitStream out(bytes.data(), S32(bytes.size()));
   out.writeFlag(true);
   out.writeFlag(true);
   MatrixF transform;
   transform.setPosition(Point3F(1, 2, 3));
   out.writeAffineTransform(transform);
   for (U8 channel : {U8(10), U8(20), U8(30), U8(40)})
      out.write(channel);
   out.write(count);
   for (const Point3F& p : points)
   {
      out.write(p.x);
      out.write(p.y);
      out.write(p.z);
   }
   bytes.resize((out.getCurPos() + 7) / 8);
   return bytes;
}

TEST(AttackDebugRenderer, CountsThePacketCannotHoldAreRefused)
{
   const std::vector<Point3F> three = {{0, 0, 0}, {2, -1, 0.5f}, {-3, 4, 0}};
   struct Case
   {
      const char* what;
      S32 count;
      std::vector<Point3F> points;
   };
   const Case cases[] = {
       {"negative", -1, three},
       {"above the cap", AttackDebugRenderer::MaxPoints + 1,
        std::vector<Point3F>(AttackDebugRenderer::MaxPoints + 1, Point3F(0, 0, 0))},
       {"more than the packet holds", 4, three},
   };
   for (const Case& c : cases)
   {
      ClientRenderer client;
      std::vector<U8> bytes = shownUpdate(c.count, c.points);
      BitStream in(bytes.data(), S32(bytes.size()));
      NetConnection::setLastError("%s", "");
      client.unpackUpdate(nullptr, &in);
      EXPECT_STREQ(NetConnection::getLastError(), "Invalid packet.") << c.what;
      EXPECT_TRUE(client.getPoints().empty()) << c.what;
      EXPECT_EQ(client.getContainer(), nullptr) << c.what;
   }

   ClientRenderer client;
   std::vector<U8> bytes = shownUpdate(3, three);
   BitStream in(bytes.data(), S32(bytes.size()));
   NetConnection::setLastError("%s", "");
   client.unpackUpdate(nullptr, &in);
   EXPECT_STREQ(NetConnection::getLastError(), "");
   ASSERT_EQ(client.getPoints().size(), 3u);
   EXPECT_TRUE(client.isShowing());
   EXPECT_EQ(client.getObjBox(), Box3F(-3, -1, 0, 2, 4, 0.5f));
   EXPECT_EQ(client.getPosition(), Point3F(1, 2, 3));
}

} // namespace
