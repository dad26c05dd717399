// Precipitation: how many drops a client keeps, where they are cut off, and
// which updates carry a storm.
#include "game/fx/precipitation.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "sim/netConnection.h"

#include <gtest/gtest.h>

namespace {

/// A client copy, as ghosting makes one.
struct ClientPrecipitation : Precipitation
{
   ClientPrecipitation() { mNetFlags |= IsGhost; }
};

void setField(Precipitation& object, const char* field, const char* value)
{
   object.setDataField(StringTable->insert(field), nullptr, value);
}

struct DensityScope
{
   explicit DensityScope(const char* value) { Con::setVariable("$pref::precipitationDensity", value); }
   ~DensityScope() { Con::setVariable("$pref::precipitationDensity", ""); }
};

TEST(Precipitation, DropCounts)
{
   struct Case
   {
      const char* density;
      const char* numDrops;
      const char* boxWidth;
      U32 drops;
   };
   const Case cases[] = {
       {"", "5000", "200", 5000},     {"1", "5000", "200", 5000}, {"0.5", "5000", "200", 2500},
       {"-1", "5000", "200", 0},      {"1", "-5", "200", 0},      {"nan", "5000", "200", 0},
       // A box without width could never wrap its drops: none.
       {"1", "5000", "0", 0},         {"1", "5000", "-3", 0},
   };
   for (const Case& c : cases)
   {
      DensityScope density(c.density);
      ClientPrecipitation rain;
      setField(rain, "numDrops", c.numDrops);
      setField(rain, "boxWidth", c.boxWidth);
      rain.fillDropList();
      EXPECT_EQ(rain.getDropCount(), c.drops) << c.density << " " << c.numDrops << " " << c.boxWidth;
   }
}

TEST(Precipitation, NewDropsLieInTheBoxAndAPercentageWaitsForTheNextRefill)
{
   ClientPrecipitation rain;
   setField(rain, "numDrops", "400");
   rain.fillDropList();
   ASSERT_EQ(rain.getDropCount(), 400u);
   for (const Raindrop* drop = rain.getDrops(); drop; drop = drop->next)
   {
      EXPECT_GE(drop->position.x, -100.0f);
      EXPECT_LT(drop->position.x, 100.0f);
      EXPECT_GE(drop->position.z, -50.0f);
      EXPECT_LT(drop->position.z, 50.0f);
      EXPECT_GE(drop->velocity, 1.5f);
      EXPECT_LE(drop->velocity, 2.0f);
      EXPECT_GE(drop->mass, 0.75f);
      EXPECT_LE(drop->mass, 0.85f);
      EXPECT_LE(drop->texCoordIndex, 15u);
      EXPECT_FALSE(drop->toRender);
   }
   const Raindrop* first = rain.getDrops();
   rain.setPercentage(0.25f);
   EXPECT_EQ(rain.getDropCount(), 400u);
   rain.fillDropList();
   EXPECT_EQ(rain.getDropCount(), 100u);
   // The first drops are kept.
   EXPECT_EQ(rain.getDrops(), first);

   // Without a connection to a server there is no camera: nothing moves.
   Point3F before = rain.getDrops()->position;
   rain.processTick(nullptr);
   EXPECT_EQ(rain.getDrops()->position, before);
}

TEST(Precipitation, WithoutCollisionEveryDropHitsAtMinusAThousand)
{
   ClientPrecipitation rain;
   setField(rain, "numDrops", "10");
   setField(rain, "doCollision", "0");
   rain.fillDropList();
   for (Raindrop* drop = rain.getDrops(); drop; drop = drop->next)
   {
      drop->valid = false;
      rain.findDropCutoff(drop);
      EXPECT_EQ(drop->hitPos, Point3F(0.0f, 0.0f, Precipitation::NoHitHeight));
      EXPECT_TRUE(drop->valid);
   }
}

/// The update a server object with the mask sends, read by a client copy.
void sendUpdate(Precipitation& server, U32 mask, Precipitation& client)
{
   U8 bytes[256] = {};
   BitStream out(bytes, sizeof(bytes));
   EXPECT_EQ(server.packUpdate(nullptr, mask, &out), 0u);
   BitStream in(bytes, S32(out.getPosition()));
   client.unpackUpdate(nullptr, &in);
}

TEST(Precipitation, AStormTravelsOnlyInAnUpdateOfItsOwnBits)
{
   Precipitation server;
   server.setPercentage(0.5f);
   server.modifyStorm(1.5f, 10000);
   EXPECT_EQ(server.getPercentage(), 0.5f);
   EXPECT_FALSE(server.isStormActive());
   EXPECT_TRUE(server.getDirtyMask() & Precipitation::StormMask);

   // A first update carries the percentage and no storm.
   ClientPrecipitation late;
   sendUpdate(server, 0xFFFFFFFF, late);
   EXPECT_EQ(late.getPercentage(), 0.5f);
   EXPECT_FALSE(late.isStormActive());
   EXPECT_EQ(late.getDropCount(), 2500u);

   ClientPrecipitation client;
   sendUpdate(server, Precipitation::StormMask | Precipitation::PercentageMask, client);
   EXPECT_TRUE(client.isStormActive());
   EXPECT_EQ(client.getPercentage(), 0.5f);

   // With any other bit the storm is not sent.
   ClientPrecipitation other;
   sendUpdate(server, Precipitation::StormMask | GameBase::HiddenMask, other);
   EXPECT_FALSE(other.isStormActive());

   // On a client copy the method starts it at once.
   ClientPrecipitation direct;
   direct.modifyStorm(-1.0f, 0);
   EXPECT_TRUE(direct.isStormActive());
}

TEST(Precipitation, BadUpdatesStayDefined)
{
   // Not-a-number sizes and speeds: no drops rather than endless wraps.
   Precipitation server;
   setField(server, "boxWidth", "nan");
   setField(server, "minSpeed", "nan");
   ClientPrecipitation client;
   sendUpdate(server, 0xFFFFFFFF, client);
   client.fillDropList();
   EXPECT_EQ(client.getDropCount(), 0u);

   // A server may ask for at most MaxDrops (its count times its percentage);
   // more is an invalid packet that leaves the client's rain as it was.
   struct Case
   {
      const char* numDrops;
      F32 percentage;
      U32 drops; // 0: refused
   };
   const Case cases[] = {{"65536", 1.0f, 65536}, {"65537", 1.0f, 0},      {"2147483647", 1.0f, 0},
                         {"5000", 13.0f, 65000}, {"5000", 14.0f, 0},      {"-2147483647", -1.0f, 0}};
   for (const Case& c : cases)
   {
      Precipitation big;
      setField(big, "numDrops", c.numDrops);
      big.setPercentage(c.percentage);
      ClientPrecipitation rain;
      NetConnection::clearLastError();
      sendUpdate(big, 0xFFFFFFFF, rain);
      EXPECT_EQ(NetConnection::hasLastError(), c.drops == 0) << c.numDrops << " " << c.percentage;
      EXPECT_EQ(rain.getDropCount(), c.drops) << c.numDrops << " " << c.percentage;
      if (c.drops == 0)
         EXPECT_EQ(rain.getPercentage(), 1.0f);
   }
   NetConnection::clearLastError();

   // Cut short at every byte.
   U8 bytes[256] = {};
   BitStream out(bytes, sizeof(bytes));
   Precipitation full;
   full.packUpdate(nullptr, 0xFFFFFFFF, &out);
   for (U32 size = 0; size < out.getPosition(); ++size)
   {
      ClientPrecipitation cut;
      BitStream in(bytes, S32(size));
      cut.unpackUpdate(nullptr, &in);
      EXPECT_LE(cut.getDropCount(), 5000u);
   }
}

} // namespace
