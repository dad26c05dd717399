// The character object: the pairing of hand-made copies and its three
// errors, the category bits by life state, the update priority of a party
// member, the control player when the registered one is deleted, and the
// update groups read back field by field and over a local pair.
#include "gameTestHelpers.h"

#include "game/controlPlayer.h"
#include "game/player.h"

#include <fstream>
#include <sstream>

namespace {

/// A Player whose net flags a test sets: a ghost of a given server copy.
class HandPlayer : public Player
{
public:
   void makeGhostOf(Player* server)
   {
      mNetFlags |= IsGhost;
      setServerObject(server);
   }
};

PlayerData* manData()
{
   static const bool installed = [] {
      std::ifstream file(GAME_TEST_DATA "/scripts/characters/shapes/man.shape");
      std::stringstream text;
      text << file.rdbuf();
      installShape("shapes/man.dts", text.str().c_str());
      return true;
   }();
   (void)installed;
   PlayerData* data = nullptr;
   if (Sim::findObject("PlayerTestData", data))
      return data;
   data = testDataBlock<PlayerData>("PlayerTestData");
   data->shapeName = StringTable->insert("shapes/man.dts");
   char error[SimDataBlock::PreloadErrorSize] = {};
   EXPECT_TRUE(data->preload(true, error)) << error;
   return data;
}

template <class T = Player>
T* makePlayer(PlayerData* data = manData(), Player* serverCopy = nullptr)
{
   T* player = new T;
   if constexpr (std::is_same_v<T, HandPlayer>)
      if (serverCopy)
         player->makeGhostOf(serverCopy);
   player->setDataBlock(data);
   EXPECT_TRUE(player->registerObject());
   return player;
}

struct PlayerObject : ::testing::Test
{
   ConsoleCapture console;
   void SetUp() override
   {
      manData();
      console.clear();
   }
};

TEST_F(PlayerObject, HandMadeCopiesPairOnceAndReportTheRest)
{
   Player* server = makePlayer();
   // A ghost without a server copy is added all the same.
   HandPlayer* lone = new HandPlayer;
   lone->makeGhostOf(nullptr);
   lone->setDataBlock(manData());
   ASSERT_TRUE(lone->registerObject("Lone"));
   HandPlayer* first = makePlayer<HandPlayer>(manData(), server);
   HandPlayer* second = makePlayer<HandPlayer>(manData(), server);
   EXPECT_EQ(server->getClientObject(), first);
   EXPECT_EQ(second->getServerObject(), server);
   second->deleteObject();
   EXPECT_EQ(server->getClientObject(), first);
   first->deleteObject();
   EXPECT_EQ(server->getClientObject(), nullptr);

   char expected[3][160];
   strFormat(expected[0], sizeof(expected[0]),
             "Client player: Lone (%i) doesn't have a valid server object pointer.", S32(lone->getId()));
   strFormat(expected[1], sizeof(expected[1]), "Server player:  (%i) already is refrencing a client.",
             S32(server->getId()));
   strFormat(expected[2], sizeof(expected[2]), "Server player:  (%i) is refrencing a different client.",
             S32(server->getId()));
   EXPECT_EQ(console.texts(), (std::vector<std::string>{expected[0], expected[1], expected[2]}));
   lone->deleteObject();
   server->deleteObject();
}

TEST_F(PlayerObject, BoxAndListFollowTheDatablockAndTheAdd)
{
   Player* first = makePlayer();
   Player* second = makePlayer();
   EXPECT_EQ(gPlayerList, second);
   EXPECT_EQ(second->getNextPlayer(), first);
   first->deleteObject();
   EXPECT_EQ(second->getNextPlayer(), nullptr);

   // No boundingBox: the shape's bounds, square in x and y.
   const Box3F& box = second->getObjBox();
   const Box3F& bounds = second->getShape()->bounds;
   EXPECT_EQ(box.min, Point3F(bounds.min.y, bounds.min.y, bounds.min.z));
   EXPECT_EQ(box.max, Point3F(bounds.max.y, bounds.max.y, bounds.max.z));
   second->deleteObject();
   EXPECT_EQ(gPlayerList, nullptr);

   // A datablock of another class fails the binding, and so the add.
   Player* crate = new Player;
   crate->setDataBlock(testDataBlock<ShapeBaseData>("PlayerTestCrate"));
   EXPECT_FALSE(crate->registerObject());
   delete crate;
}

TEST_F(PlayerObject, CategoryBitsFollowTheLifeState)
{
   PlayerData* low = testDataBlock<PlayerData>("PlayerTestLowData");
   low->shapeName = StringTable->insert("shapes/man.dts");
   low->lowPriorityContext = true;
   char error[SimDataBlock::PreloadErrorSize] = {};
   ASSERT_TRUE(low->preload(true, error)) << error;

   struct Case
   {
      PlayerData* data;
      U32 context;
   } cases[] = {{manData(), 0x20000}, {low, 0x10000}};
   for (const Case& c : cases)
   {
      Player* player = makePlayer(c.data);
      player->setHitPoints(10, false);
      player->processTick(nullptr);
      EXPECT_EQ(player->getCategoryBits() & 0x31800, 0x800 | c.context);
      player->setHitPoints(0, false);
      player->processTick(nullptr);
      EXPECT_EQ(player->getCategoryBits() & 0x30c00, 0u);
      EXPECT_TRUE(player->getCategoryBits() & 0x1000);
      player->setHitPoints(5, false);
      player->processTick(nullptr);
      EXPECT_EQ(player->getCategoryBits() & 0x31800, 0x800 | c.context);
      player->deleteObject();
   }
}

TEST_F(PlayerObject, PartyMembersGoFirstAtAnyDistance)
{
   Player* player = makePlayer();
   CameraScopeQuery focus;
   focus.cameraPosition.set(10000.0f, 0.0f, 0.0f);
   focus.visibleDistance = 10.0f;
   EXPECT_LT(player->getUpdatePriority(&focus, 0, 0), 10.0f);
   player->setInParty(true);
   EXPECT_EQ(player->getUpdatePriority(&focus, 0, 0), 10.0f);
   player->deleteObject();
}

TEST_F(PlayerObject, DeletingTheRegisteredCharacterLeavesNoControlPlayer)
{
   Player* player = makePlayer();
   player->setAsPC();
   EXPECT_EQ(getControlPlayer(), player);
   player->deleteObject();
   EXPECT_EQ(gRegisteredPC, nullptr);
   EXPECT_EQ(getControlPlayer(), nullptr);
}

// --- updates ---------------------------------------------------------------------------

/// A character on the server ghosted over a local pair; script functions
/// SpeakTS and ShutUp echo their arguments.
struct PlayerGhosts : GamePair
{
   ConsoleCapture console;
   Player* server = nullptr;

   void SetUp() override
   {
      GamePair::SetUp();
      Con::evaluate("function SpeakTS(%a, %p, %n, %v1, %v2, %c) { echo(\"SpeakTS\" SPC %a SPC \"|\" SPC %p SPC "
                    "\"|\" SPC %n SPC %v1 SPC %v2 SPC %c); }"
                    "function ShutUp(%n) { echo(\"ShutUp [\" @ %n @ \"]\"); }",
                    false, nullptr);
      PlayerData* data = manData();
      data->bubbleOffset.set(0.0f, 0.0f, 3.0f);
      server = makePlayer(data);
      extra.push_back(server->getId());
      this->server->setHitPoints(5, false);
      TestGameConnection* connection = GamePair::server;
      connection->setControlObject(server);
      connection->activateGhosting();
      for (U32 i = 0; i < 10 && !server->getClientObject(); ++i)
         frame();
      ASSERT_NE(server->getClientObject(), nullptr);
   }
   std::vector<std::string> echoes()
   {
      std::vector<std::string> out;
      for (const std::string& line : console.texts())
         if (line.rfind("SpeakTS", 0) == 0 || line.rfind("ShutUp", 0) == 0 || line.rfind("Player::", 0) == 0)
            out.push_back(line);
      console.clear();
      return out;
   }
};

TEST_F(PlayerGhosts, SpeechCommandsBecomeScriptCalls)
{
   Player* ghost = server->getClientObject();
   EXPECT_TRUE(echoes().empty());
   server->setSpeechCommand(Player::Speak, "HelloBubble", 3, -4);
   frame();
   char expected[256];
   strFormat(expected, sizeof(expected),
             "SpeakTS 0.000000 0.000000 3.000000 | 0.000000 0.000000 0.000000 | HelloBubble 3 -4 "
             "%d.clearSpeechBubble();",
             S32(ghost->getId()));
   EXPECT_EQ(echoes(), std::vector<std::string>{expected});
   server->setSpeechCommand(Player::StopSpeaking, "", 0, 0);
   frame();
   EXPECT_EQ(echoes(), std::vector<std::string>{"ShutUp [HelloBubble]"});
   EXPECT_STREQ(ghost->getSpeechBubbleName(), "");
}

TEST_F(PlayerGhosts, AnOpponentNotGhostedReadsAsNone)
{
   Player* ghost = server->getClientObject();
   Player* stranger = new Player;
   stranger->setDataBlock(manData());
   ASSERT_TRUE(stranger->registerObject());
   extra.push_back(stranger->getId());
   server->setOpponent(stranger);
   frame();
   EXPECT_EQ(echoes(), std::vector<std::string>{"Player::unpackUpdate tried to find non-existant player."});
   EXPECT_EQ(ghost->getOpponent(), nullptr);
   server->setOpponent(server);
   frame();
   EXPECT_EQ(ghost->getOpponent(), ghost);
}

TEST_F(PlayerGhosts, EachGroupIsWrittenAloneInOrder)
{
   Player* player = server;
   NetConnection* connection = GamePair::server;
   player->setInParty(true);
   player->setPrane(true);
   player->setSpeechCommand(Player::Speak, "Bubble", -7, 9);
   player->markContextIconsEnabled(true);
   player->setRingMode(3);

   std::vector<U8> buffer(8192);
   auto packAlone = [&](U32 mask) {
      BitStream stream(buffer.data(), S32(buffer.size()));
      // The ShapeBase part is skipped by packing it alone first.
      player->ShapeBase::packUpdate(connection, mask, &stream);
      const U32 start = stream.getCurPos();
      stream.setCurPos(0);
      player->packUpdate(connection, mask, &stream);
      const U32 end = stream.getCurPos();
      stream.setCurPos(start);
      return std::pair{std::make_unique<BitStream>(buffer.data(), S32(buffer.size())), std::pair{start, end}};
   };

   {
      auto [stream, range] = packAlone(Player::PartyMask);
      stream->setCurPos(range.first);
      EXPECT_FALSE(stream->readFlag()); // initial
      EXPECT_TRUE(stream->readFlag());  // party
      EXPECT_TRUE(stream->readFlag());
      EXPECT_FALSE(stream->readFlag());
      EXPECT_TRUE(stream->readFlag());
      EXPECT_FALSE(stream->readFlag()); // speech
      EXPECT_FALSE(stream->readFlag()); // something to say
      EXPECT_FALSE(stream->readFlag()); // context icons
      EXPECT_FALSE(stream->readFlag()); // creator
      EXPECT_FALSE(stream->readFlag()); // combat
      EXPECT_EQ(stream->getCurPos(), range.second);
   }
   {
      auto [stream, range] = packAlone(Player::SpeechMask);
      stream->setCurPos(range.first);
      EXPECT_FALSE(stream->readFlag());
      EXPECT_FALSE(stream->readFlag());
      EXPECT_TRUE(stream->readFlag());
      EXPECT_EQ(stream->readSignedInt(3), 0);
      char name[256];
      stream->readString(name);
      EXPECT_STREQ(name, "Bubble");
      EXPECT_EQ(stream->readSignedInt(32), -7);
      EXPECT_EQ(stream->readSignedInt(32), 9);
      EXPECT_FALSE(stream->readFlag());
      EXPECT_FALSE(stream->readFlag());
      EXPECT_FALSE(stream->readFlag());
      EXPECT_FALSE(stream->readFlag());
      EXPECT_EQ(stream->getCurPos(), range.second);
   }
   {
      // A first update never carries the speech command.
      auto [stream, range] = packAlone(Player::SpeechMask | GameBase::InitialUpdateMask);
      stream->setCurPos(range.first);
      EXPECT_TRUE(stream->readFlag());
      EXPECT_FALSE(stream->readFlag()); // spawnAsleep
      EXPECT_FALSE(stream->readFlag());
      EXPECT_FALSE(stream->readFlag());
   }
   {
      auto [stream, range] = packAlone(Player::ContextIconsMask | Player::CrapMask);
      stream->setCurPos(range.first + 4);
      EXPECT_TRUE(stream->readFlag());
      EXPECT_TRUE(stream->readFlag());
      EXPECT_TRUE(stream->readFlag());
      EXPECT_EQ(stream->readInt(8), 0);
      for (int i = 0; i < 4; ++i)
         EXPECT_STREQ(stream->readSTString(true), "");
      EXPECT_FALSE(stream->readFlag());
      EXPECT_EQ(stream->getCurPos(), range.second);
   }
}

} // namespace
