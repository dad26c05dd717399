// The character object: the pairing of hand-made copies and its three
// errors, the category bits by life state, the update priority of a party
// member, the control player when the registered one is deleted, and the
// update groups read back field by field and over a local pair.
#include "manShape.h"

#include "game/combat/combatDirector.h"
#include "game/controlPlayer.h"
#include "game/player.h"
#include "game/trigger.h"
#include "gui/core/guiControl.h"
#include "sceneGraph/simPath.h"

#include <ode/ode.h>

namespace {

/// A Player whose net flags a test sets: a ghost of a given server copy.
class HandPlayer : public Player
{
public:
   // Has to run before registerObject: the pairing with the server copy and its error messages
   // come from the add, which looks at the ghost flag and the server pointer. A null server is
   // allowed and gives a ghost without a partner.
   void makeGhostOf(Player* server)
   {
      mNetFlags |= IsGhost;
      setServerObject(server);
   }
};

PlayerData* manData() { return manPlayerData("PlayerTestData"); }

// Makes and registers a character in the order the add needs: ghost flag and server pointer first,
// then the datablock, then registerObject. A serverCopy counts only for HandPlayer, since Player
// has no makeGhostOf; with null a HandPlayer stays an ordinary server object. The caller gets a
// raw pointer and ends it with deleteObject.
template <class T = Player>
T* makePlayer(PlayerData* data = manData(), Player* serverCopy = nullptr)
{
   T* player = new T;
   if constexpr (std::is_same_v<T, HandPlayer>)
      if (serverCopy)
         player->makeGhostOf(serverCopy);
   player->setDataBlock(data);
   // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
   // in a function that returns a pointer. After a failed add the test goes on with an
   // unregistered object.
   EXPECT_TRUE(player->registerObject());
   return player;
}

struct PlayerObject : ::testing::Test
{
   ConsoleCapture console;
   void SetUp() override
   {
      // The datablock is made before the capture is emptied, so that lines printed while it loads
      // do not end up in a test's exact comparison of the console.
      manData();
      console.clear();
   }
};

TEST_F(PlayerObject, HandMadeCopiesPairOnceAndReportTheRest)
{
   // One server copy and three ghosts give three errors, in this order: the ghost without a server
   // at its add, the second ghost at its add because the server is already paired, and the second
   // ghost again at its deletion because the server points to another client.
   Player* server = makePlayer();
   // A ghost without a server copy is added all the same.
   HandPlayer* lone = new HandPlayer;
   // Called by hand because makePlayer skips makeGhostOf for a null server copy and would add an
   // ordinary server object, which has no reason to complain.
   lone->makeGhostOf(nullptr);
   lone->setDataBlock(manData());
   ASSERT_TRUE(lone->registerObject("Lone"));
   HandPlayer* first = makePlayer<HandPlayer>(manData(), server);
   HandPlayer* second = makePlayer<HandPlayer>(manData(), server);
   EXPECT_EQ(server->getClientObject(), first);
   EXPECT_EQ(second->getServerObject(), server);
   // The second ghost knows the server, but the server knows the first. Deleting the second must
   // therefore leave the server's client pointer alone; deleting the first, the one really paired,
   // clears it.
   second->deleteObject();
   EXPECT_EQ(server->getClientObject(), first);
   first->deleteObject();
   EXPECT_EQ(server->getClientObject(), nullptr);

   // The server copy was registered without a name, which leaves two spaces before its id in the
   // messages. The spelling is that of the messages and has to match letter by letter.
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
   // New characters go in at the head of the list, so the later one is first and links to the
   // earlier one. The null check at the end of the test also needs every character of earlier
   // tests to be gone from the list.
   EXPECT_EQ(gPlayerList, second);
   EXPECT_EQ(second->getNextPlayer(), first);
   first->deleteObject();
   EXPECT_EQ(second->getNextPlayer(), nullptr);

   // No boundingBox: the shape's bounds, square in x and y.
   const Box3F& box = second->getObjBox();
   const Box3F& bounds = second->getShape()->bounds;
   // The y bounds serve for both x and y, which keeps the box the same when the character turns by
   // a right angle; the x bounds of the shape are not used.
   EXPECT_EQ(box.min, Point3F(bounds.min.y, bounds.min.y, bounds.min.z));
   EXPECT_EQ(box.max, Point3F(bounds.max.y, bounds.max.y, bounds.max.z));
   second->deleteObject();
   EXPECT_EQ(gPlayerList, nullptr);

   // A datablock of another class fails the binding, and so the add.
   Player* crate = new Player;
   crate->setDataBlock(testDataBlock<ShapeBaseData>("PlayerTestCrate"));
   EXPECT_FALSE(crate->registerObject());
   // The failed add leaves the object unregistered, so it is freed with plain delete and not with
   // deleteObject, which is for registered objects.
   delete crate;
}

TEST_F(PlayerObject, CategoryBitsFollowTheLifeState)
{
   // A datablock of its own, as lowPriorityContext set on the shared one would carry over into
   // other tests. Its fields are filled in before preload, which loads the shape named there.
   PlayerData* low = testDataBlock<PlayerData>("PlayerTestLowData");
   low->shapeName = StringTable->insert("shapes/man.dts");
   low->lowPriorityContext = true;
   char error[SimDataBlock::PreloadErrorSize] = {};
   ASSERT_TRUE(low->preload(true, error)) << error;

   struct Case
   {
      PlayerData* data;
      // The context bit a living character is expected to carry: 0x20000 normally, 0x10000 when
      // its datablock asks for the low priority context.
      U32 context;
   } cases[] = {{manData(), 0x20000}, {low, 0x10000}};
   for (const Case& c : cases)
   {
      Player* player = makePlayer(c.data);
      player->setHitPoints(10, false);
      player->processTick(nullptr);
      // The mask 0x31800 takes in both context bits, 0x1000 and 0x800. Comparing the whole masked
      // value shows that 0x800 and the one right context bit are set and that the other context
      // bit and 0x1000 are clear. For the low priority case the result is 0x10800.
      EXPECT_EQ(player->getCategoryBits() & 0x31800, 0x800 | c.context);
      player->setHitPoints(0, false);
      player->processTick(nullptr);
      // At zero hit points 0x800, 0x400 and both context bits must be gone, together 0x30c00,
      // while 0x1000 takes their place. The bits are read after a tick, not straight after
      // setHitPoints.
      EXPECT_EQ(player->getCategoryBits() & 0x30c00, 0u);
      EXPECT_TRUE(player->getCategoryBits() & 0x1000);
      // Hit points above zero bring the living bits back after the next tick, so the change to
      // 0x1000 is not final.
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
   // A thousand times the visible distance away, so that distance alone cannot earn the full
   // priority of 10. Joining the party then gives exactly 10 from the same place.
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
   // Both the registered pointer and the control player derived from it are globals. Deleting the
   // character has to clear them, or later callers would be handed a freed object.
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
   // Hides the member of the same name in GamePair, which is the server side connection. In these
   // tests plain server is the character and GamePair::server is the connection.
   Player* server = nullptr;

   void SetUp() override
   {
      GamePair::SetUp();
      // The arguments are echoed with bars between the groups, so one string comparison checks
      // their values and their order. The functions exist before ghosting starts, which lets a
      // call made during the first update show up as well.
      Con::evaluate("function SpeakTS(%a, %p, %n, %v1, %v2, %c) { echo(\"SpeakTS\" SPC %a SPC \"|\" SPC %p SPC "
                    "\"|\" SPC %n SPC %v1 SPC %v2 SPC %c); }"
                    "function ShutUp(%n) { echo(\"ShutUp [\" @ %n @ \"]\"); }",
                    false, nullptr);
      PlayerData* data = manData();
      // The offset comes back as the first argument of SpeakTS, which is why the expected lines
      // below begin with 0 0 3.
      data->bubbleOffset.set(0.0f, 0.0f, 3.0f);
      server = makePlayer(data);
      extra.push_back(server->getId());
      this->server->setHitPoints(5, false);
      TestGameConnection* connection = GamePair::server;
      connection->setControlObject(server);
      connection->activateGhosting();
      // Ghosting may take several frames. The loop stops as soon as the server copy has its client
      // copy and gives up after ten frames, when the assertion ends the test before a null ghost
      // is used.
      for (U32 i = 0; i < 10 && !server->getClientObject(); ++i)
         frame();
      ASSERT_NE(server->getClientObject(), nullptr);
   }
   // Returns the script echoes and the error lines of Player printed since the last call, then
   // empties the capture. Each call thus covers the time since the previous one, and a call whose
   // result is dropped simply discards what was printed. Lines with other beginnings are thrown
   // away too.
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
   // Nothing may have been spoken while the ghost was created, since no command had been set.
   EXPECT_TRUE(echoes().empty());
   server->setSpeechCommand(Player::Speak, "HelloBubble", 3, -4);
   frame();
   char expected[256];
   // In order: the bubble offset, the character's position, the bubble name, the two values, and
   // the command that clears the bubble. That command carries the id of the ghost and not of the
   // server copy, because the call is made on the client.
   strFormat(expected, sizeof(expected),
             "SpeakTS 0.000000 0.000000 3.000000 | 0.000000 0.000000 0.000000 | HelloBubble 3 -4 "
             "%d.clearSpeechBubble();",
             S32(ghost->getId()));
   EXPECT_EQ(echoes(), std::vector<std::string>{expected});
   server->setSpeechCommand(Player::StopSpeaking, "", 0, 0);
   frame();
   // The stop command is sent with an empty name, yet ShutUp receives HelloBubble: the ghost ends
   // the bubble whose name it kept from the speak command, and afterwards its own name is empty.
   EXPECT_EQ(echoes(), std::vector<std::string>{"ShutUp [HelloBubble]"});
   EXPECT_STREQ(ghost->getSpeechBubbleName(), "");
}

TEST_F(PlayerGhosts, ScriptMayDeleteTheSpeakerWhileItSpeaks)
{
   // SpeakTS gets the ghost's own texts; deleting the ghost inside the call
   // leaves them to the call, which frees them (the sanitizers see any read
   // of freed texts and any texts never freed).
   Player* ghost = server->getClientObject();
   Con::setIntVariable("$Speaker", S32(ghost->getId()));
   // Replaces the function made in SetUp. The delete comes before the echo, so the arguments are
   // read after the ghost is gone; the guard keeps a second call from deleting through a dead id.
   Con::evaluate("function SpeakTS(%a, %p, %n, %v1, %v2, %c) { if (isObject($Speaker)) $Speaker.delete(); "
                 "echo(\"SpeakTS\" SPC %a SPC \"|\" SPC %n SPC %v1 SPC %v2); }",
                 false, nullptr);
   server->setSpeechCommand(Player::Speak, "GoneBubble", 5, 6);
   frame();
   EXPECT_EQ(echoes(), std::vector<std::string>{"SpeakTS 0.000000 0.000000 3.000000 | GoneBubble 5 6"});
   EXPECT_EQ(Sim::findObject(SimObjectId(Con::getIntVariable("$Speaker"))), nullptr);
}

TEST_F(PlayerGhosts, AnOpponentNotGhostedReadsAsNone)
{
   Player* ghost = server->getClientObject();
   Player* stranger = new Player;
   stranger->setDataBlock(manData());
   ASSERT_TRUE(stranger->registerObject());
   extra.push_back(stranger->getId());
   // The stranger is registered on the server but has no ghost on the client when this frame's
   // update is read. The update must then print the error and leave the opponent null, not keep a
   // pointer to an object of the other side.
   server->setOpponent(stranger);
   frame();
   EXPECT_EQ(echoes(), std::vector<std::string>{"Player::unpackUpdate tried to find non-existant player."});
   EXPECT_EQ(ghost->getOpponent(), nullptr);
   // The character as its own opponent is certain to be ghosted. The client has to resolve it to
   // the ghost and not to the server object, although both live in the same process here.
   server->setOpponent(server);
   frame();
   EXPECT_EQ(ghost->getOpponent(), ghost);
}

TEST_F(PlayerGhosts, EachGroupIsWrittenAloneInOrder)
{
   Player* player = server;
   NetConnection* connection = GamePair::server;
   // The values the groups below are read back against. They differ from the defaults, and -7 is
   // negative so that a lost sign would show.
   player->setInParty(true);
   player->setPrane(true);
   player->setSpeechCommand(Player::Speak, "Bubble", -7, 9);
   player->markContextIconsEnabled(true);
   player->setRingMode(3);

   std::vector<U8> buffer(8192);
   // Packs one update twice to find where the part of Player itself begins: ShapeBase::packUpdate
   // alone gives the start, then the full packUpdate from position 0 gives the end. This relies on
   // the ShapeBase part having the same length both times. The stream returned reads the same
   // shared buffer, so a block must be done with it before the next call packs over it.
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
      // A group is one flag followed by its fields when the flag is set, so a group left out costs
      // one bit. The party group holds three flags: the two set above read true, with one left
      // unset between them. Ending exactly at range.second proves that nothing further was
      // written.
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
      // The first two flags say that there is no initial part and no party group; the third opens
      // the speech group. Its command takes 3 bits, with Speak read as 0, then come the name and
      // two signed values of 32 bits. The last four flags close the groups that follow.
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
      auto [stream, range] = packAlone(U32(Player::SpeechMask) | GameBase::InitialUpdateMask);
      stream->setCurPos(range.first);
      EXPECT_TRUE(stream->readFlag());
      EXPECT_FALSE(stream->readFlag()); // spawnAsleep
      EXPECT_FALSE(stream->readFlag());
      EXPECT_FALSE(stream->readFlag());
   }
   {
      auto [stream, range] = packAlone(Player::ContextIconsMask | Player::CrapMask);
      // Skips four single flags, all false for this mask: initial, party, speech and something to
      // say. The flags read next are the one of the context icons, its value, and the one that
      // opens the group of CrapMask, with an 8 bit number and four strings in it.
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

TEST_F(PlayerGhosts, AQuietUpdateIsTheSameAtEveryWriteLimit)
{
   // A quiet update (every group of its own, no parent group) is written in
   // one go where the stream has room for its longest form, and field by
   // field otherwise: at every write limit the bytes and the position are
   // those of the update written with room, and a limit too low fails it.
   Player* player = server;
   NetConnection* connection = GamePair::server;
   player->setInParty(true);
   player->setSpeechCommand(Player::Speak, "Bubble", -7, 9);
   player->markContextIconsEnabled(true);
   player->setRingMode(3);
   player->setOpponent(player);
   const U32 mask = Player::PartyMask | Player::SpeechMask | Player::ContextIconsMask | Player::CrapMask |
                    Player::CombatMask;
   // Packs the same update under a given write limit in bytes. The string buffer, the start
   // position and the filling are the same on each run, so two runs can differ only through the
   // limit. The start at bit 3 puts the fields off the byte boundaries, and the 0xA5 filling makes
   // a write beyond the end of the update show when the whole buffers are compared.
   auto pack = [&](std::vector<U8>& bytes, S32 writeLimit) {
      bytes.assign(512, 0xA5);
      // Shares its first three letters with the name to be sent, so the string is also written
      // against a buffer that already holds its beginning.
      char shared[256] = "Bub";
      BitStream stream(bytes.data(), S32(bytes.size()), writeLimit);
      stream.setStringBuffer(shared);
      stream.setCurPos(3);
      player->packUpdate(connection, mask, &stream);
      return std::pair{stream.getCurPos(), stream.isValid()};
   };
   std::vector<U8> roomy;
   // The reference: no limit below the size of the buffer itself. Its end position counts from bit
   // 0 and so includes the three bits skipped at the start.
   const auto [bits, valid] = pack(roomy, -1);
   ASSERT_TRUE(valid);
   for (S32 limit = 0; limit <= 300; ++limit)
   {
      std::vector<U8> bytes;
      const auto [at, fine] = pack(bytes, limit);
      // A limit of n bytes holds n * 8 bits. An update ending at bit 803, say, must fail at limit
      // 100, which holds 800 bits, and fit at 101, which holds 808. Where it fits, position and
      // bytes have to equal the reference whichever way of writing was taken.
      if (S64(limit) * 8 < S64(bits))
      {
         EXPECT_FALSE(fine) << limit;
         continue;
      }
      ASSERT_TRUE(fine) << limit;
      EXPECT_EQ(at, bits) << limit;
      EXPECT_EQ(bytes, roomy) << limit;
   }

   // The ghost reads it the same wherever the packet ends after it (the
   // combat group in one go where it lies well inside), and a packet that
   // ends inside it fails the read.
   Player* ghost = server->getClientObject();
   ASSERT_NE(ghost, nullptr);
   for (U32 end = 0; end <= 120; ++end)
   {
      // Cleared before each read, so that ring mode 3 and the opponent checked below must come
      // from this packet and not from the one read before.
      ghost->setRingMode(0);
      ghost->setOpponent(nullptr);
      // The reader starts with the same string buffer and at the same bit as the writer did;
      // otherwise the name, written against that buffer, would not be read back.
      char shared[256] = "Bub";
      // Here the limit is the size of the packet in bytes. Short ends cut the update off in the
      // middle of different fields, and the stream must report that; what the ghost holds after
      // such a read is not checked.
      BitStream stream(roomy.data(), S32(end));
      stream.setStringBuffer(shared);
      stream.setCurPos(3);
      ghost->unpackUpdate(GamePair::client, &stream);
      if (S64(end) * 8 < S64(bits))
      {
         EXPECT_FALSE(stream.isValid()) << end;
         continue;
      }
      ASSERT_TRUE(stream.isValid()) << end;
      EXPECT_EQ(stream.getCurPos(), bits) << end;
      EXPECT_EQ(ghost->getRingMode(), 3) << end;
      EXPECT_EQ(ghost->getOpponent(), ghost) << end;
   }
   // The reads above call the speech functions again and again; their lines are dropped, as this
   // test compares none of them.
   echoes();
}

TEST_F(PlayerGhosts, SpeechIsSentAgainWhenItsBitIsMarkedAgain)
{
   Player* ghost = server->getClientObject();
   // A real control under that name gives the ghost something to hold. Without it the ghost would
   // have only the name, and the deletion at the end would have no pointer to clear.
   Con::evaluate("new GuiControl(AgainBubble);", false, nullptr);
   server->setSpeechCommand(Player::Speak, "AgainBubble", 1, 2);
   frame();
   // One line, SpeakTS alone: no bubble was held before, so there was nothing to shut up.
   ASSERT_EQ(echoes().size(), 1u);
   // The ghost holds the bubble: the same command ends it and shows it again.
   server->setHasSomethingToSay(true);
   frame();
   char expected[256];
   strFormat(expected, sizeof(expected),
             "SpeakTS 0.000000 0.000000 3.000000 | 0.000000 0.000000 0.000000 | AgainBubble 1 2 "
             "%d.clearSpeechBubble();",
             S32(ghost->getId()));
   // The order matters: the bubble held is ended first and then shown again. The other way round
   // the new one would be closed at once.
   EXPECT_EQ(echoes(), (std::vector<std::string>{"ShutUp [AgainBubble]", expected}));
   Con::evaluate("AgainBubble.delete();", false, nullptr);
   // The control was deleted from script behind the ghost's back, so the ghost must have let go of
   // it by itself.
   EXPECT_EQ(ghost->getSpeechBubble(), nullptr);
}

TEST_F(PlayerGhosts, ARepeatedCommandFindsTheBubbleAsItIsNow)
{
   // Each resend of the same name looks again once controls were made,
   // renamed or deleted in between; a plain unchanged world keeps the find.
   Player* ghost = server->getClientObject();
   // Sends the unchanged command again and returns the id of the control the ghost holds
   // afterwards, or 0 for none. The echoes are dropped; only the lookup is of interest here.
   auto resend = [&] {
      server->setHasSomethingToSay(true);
      frame();
      echoes();
      SimObject* bubble = ghost->getSpeechBubble();
      return bubble ? bubble->getId() : 0;
   };
   // Does not check the lookup, so the name has to exist when this is called.
   auto idOf = [](const char* name) { return Sim::findObject(name)->getId(); };
   server->setSpeechCommand(Player::Speak, "LaterBubble", 1, 2);
   frame();
   // No control has this name yet. Finding nothing must not be remembered as the answer: once the
   // control is made, the next resend has to find it.
   EXPECT_EQ(ghost->getSpeechBubble(), nullptr);
   EXPECT_EQ(resend(), 0u);
   Con::evaluate("new GuiControl(LaterBubble);", false, nullptr);
   const SimObjectId first = idOf("LaterBubble");
   EXPECT_EQ(resend(), first);
   EXPECT_EQ(resend(), first);
   // Another control takes the name.
   Con::evaluate("LaterBubble.setName(OldBubble); new GuiControl(LaterBubble);", false, nullptr);
   const SimObjectId second = idOf("LaterBubble");
   EXPECT_EQ(resend(), second);
   Con::evaluate("LaterBubble.delete();", false, nullptr);
   EXPECT_EQ(resend(), 0u);
   // Renaming alone brings the first control back under the name; nothing is created or deleted in
   // this step, so the rename by itself has to trigger a new search.
   Con::evaluate("OldBubble.setName(LaterBubble);", false, nullptr);
   EXPECT_EQ(resend(), first);
   Con::evaluate("LaterBubble.delete();", false, nullptr);
   // A name that is no control's finds nothing, and an id finds its control.
   Con::evaluate("new SimObject(LaterBubble);", false, nullptr);
   EXPECT_EQ(resend(), 0u);
   // A control without a name, reachable only through its id. The id is written as decimal text
   // and sent in the place of the name.
   Con::evaluate("LaterBubble.delete(); $IdBubble = new GuiControl();", false, nullptr);
   const SimObjectId byId = SimObjectId(atoi(Con::getVariable("$IdBubble")));
   char idName[16];
   strFormat(idName, sizeof(idName), "%u", byId);
   server->setSpeechCommand(Player::Speak, idName, 1, 2);
   frame();
   echoes();
   EXPECT_EQ(ghost->getSpeechBubble()->getId(), byId);
   EXPECT_EQ(resend(), byId);
   Con::evaluate("$IdBubble.delete();", false, nullptr);
}

TEST_F(PlayerGhosts, NamesNeverSetArriveAsTheInternedEmptyString)
{
   Player* ghost = server->getClientObject();
   EXPECT_EQ(server->getCurrentMountPropName(), nullptr);
   // A change is needed so that the frame has an update to carry. The mount prop name is still
   // null on the server and arrives as an empty string.
   server->setRingMode(1);
   frame();
   // Compares pointers, not text: the ghost must hold the string table's own empty string, so that
   // code comparing interned names by address works on it.
   EXPECT_EQ(ghost->getCurrentMountPropName(), StringTable->insert(""));
   EXPECT_EQ(ghost->getCombatItemDistributor(), StringTable->insert(""));
}

TEST_F(PlayerGhosts, SpawnAsleepTravelsInTheFirstUpdateOnly)
{
   Player* ghost = server->getClientObject();
   EXPECT_FALSE(ghost->isSpawnAsleep());
   server->setDataField(StringTable->insert("spawnAsleep"), nullptr, "1");
   // Sent along to prove that an update did arrive in this frame. Without it, spawnAsleep still
   // being false could simply mean that nothing was sent.
   server->setOskel(true);
   frame();
   EXPECT_TRUE(ghost->isOskel());
   EXPECT_FALSE(ghost->isSpawnAsleep());

   Player* sleeper = new Player;
   sleeper->setDataBlock(manData());
   // Set before the object is registered, and so before its first update, which is the one that
   // carries this field.
   sleeper->setDataField(StringTable->insert("spawnAsleep"), nullptr, "1");
   ASSERT_TRUE(sleeper->registerObject());
   extra.push_back(sleeper->getId());
   for (U32 i = 0; i < 10 && !sleeper->getClientObject(); ++i)
      frame();
   ASSERT_NE(sleeper->getClientObject(), nullptr);
   EXPECT_TRUE(sleeper->getClientObject()->isSpawnAsleep());
}

// --- capsule and animation -------------------------------------------------------------

TEST_F(PlayerObject, TheCapsuleFollowsTheScaledBox)
{
   // The radius is half the diagonal of the box's base, but at most half its height; the length is
   // the height less two radii, with a least value of 0.001. Box 1 by 1 by 2: the radius is
   // 0.70711 and the length 2 - 1.41421 = 0.58579. Box 2 by 2 by 1: half the diagonal is 1.41421,
   // so the radius is cut to 0.5, and the length of 0 becomes 0.001.
   struct Case
   {
      Point3F box;
      F32 radius;
      F32 length;
   } cases[] = {{{1, 1, 2}, 0.70711f, 0.58579f}, {{2, 2, 1}, 0.5f, 0.001f}};
   for (const Case& c : cases)
   {
      // Two datablocks, one for each shape of box, chosen by the height: 2 is tall, 1 is flat. The
      // box is set before preload.
      PlayerData* data = testDataBlock<PlayerData>(c.box.z > 1 ? "PlayerTestTallData" : "PlayerTestFlatData");
      data->shapeName = StringTable->insert("shapes/man.dts");
      data->boundingBox = c.box;
      char error[SimDataBlock::PreloadErrorSize] = {};
      ASSERT_TRUE(data->preload(true, error)) << error;
      Player* player = makePlayer(data);
      EXPECT_NEAR(player->getCapsuleRadius(), c.radius, 1e-4f);
      EXPECT_NEAR(player->getCapsuleLength(), c.length, 1e-4f);
      // The height is that of the box and not the sum of the parts: for the flat box those would
      // add up to 1.001, outside the tolerance.
      EXPECT_NEAR(player->getCapsuleHeight(), c.box.z, 1e-6f);
      player->deleteObject();
   }
}

TEST_F(PlayerObject, CombatHalvesTheTimeToArriveAndTheBasisHasFourColumns)
{
   Player* player = makePlayer();
   player->setHitPoints(10, false);
   player->setDataField(StringTable->insert("position"), nullptr, "0 0 0");
   player->setMoveDestination(Point3F(0, 0, 3), false, true);
   // Three units in 0.6 s is a pace of 5 units a second; in combat the same way takes 0.3 s.
   EXPECT_NEAR(player->getETA(), 0.6f, 1e-5f);
   player->setInCombat(true);
   EXPECT_NEAR(player->getETA(), 0.3f, 1e-5f);
   player->setInCombat(false);

   Point3F axis;
   // Indexes 0 to 2 give the unit axes of a character that is not turned. Index 3 is accepted too
   // and gives zero here, with the character at the origin. Anything outside 0 to 3 returns false.
   struct Case
   {
      S32 n;
      bool valid;
      Point3F axis;
   } cases[] = {{0, true, {1, 0, 0}}, {1, true, {0, 1, 0}}, {2, true, {0, 0, 1}}, {3, true, {0, 0, 0}},
                {7, false, {0, 0, 0}}, {-1, false, {0, 0, 0}}};
   for (const Case& c : cases)
   {
      EXPECT_EQ(player->getBasisVector(c.n, &axis), c.valid) << c.n;
      EXPECT_EQ(axis, c.axis) << c.n;
   }
   player->deleteObject();
}

TEST_F(PlayerObject, EachStateChoosesItsAction)
{
   Player* player = makePlayer();
   // An action is the first one of its state plus the variant index of the family. Running starts
   // at 13, so index 3 gives 16 and index 1 gives 14; attacks start at 17, so index 4 gives 21.
   // States listed with IdleFamily and index 0 have one fixed action, apart from the idle state
   // itself.
   struct Case
   {
      S32 state;
      Player::AnimFamily family;
      S32 index;
      S32 action;
   } cases[] = {
      {Player::IdleState, Player::IdleFamily, 2, 2},
      {Player::MoveState, Player::RunFamily, 3, 16},
      {Player::ControllerState, Player::RunFamily, 1, 14},
      {Player::DeathState, Player::IdleFamily, 0, 52},
      {Player::DeadState, Player::IdleFamily, 0, 0},
      {Player::RecoverState, Player::IdleFamily, 0, 36},
      {Player::TalkState, Player::IdleFamily, 0, 37},
      {Player::ChangeableAnimState, Player::ChangeableFamily, 3, 56},
      {Player::CombatAnticipateState, Player::IdleFamily, 0, 22},
      {Player::CombatAttackState, Player::AttackFamily, 4, 21},
      {Player::CombatSpecialAttackState, Player::SpecialAttackFamily, 4, 28},
      {Player::CombatTeamUpAttackState, Player::TeamUpFamily, 1, 30},
      {Player::CombatVictoryState, Player::VictoryFamily, 2, 35},
      {Player::CombatBlockState, Player::BlockFamily, 1, 41},
      {Player::CombatThrowState, Player::IdleFamily, 0, 38},
      {Player::CombatHitState, Player::CombatFamily, 2, 50},
      {Player::CombatPowerupState, Player::IdleFamily, 0, 23},
   };
   for (const Case& c : cases)
   {
      player->setAnimIndex(c.family, c.index);
      player->setAnimState(c.state, -1.0f);
      bool forward = false;
      EXPECT_EQ(player->chooseAction(&forward), c.action) << Player::getAnimStateName(c.state);
      EXPECT_TRUE(forward);
      // Put back to 0, as several states share a family and the next case would otherwise inherit
      // this index.
      player->setAnimIndex(c.family, 0);
   }

   // Variants: out of range becomes 0; combat and stun change the idle.
   player->setAnimIndex(Player::AttackFamily, 5);
   player->setAnimState(Player::CombatAttackState, -1.0f);
   bool forward = true;
   EXPECT_EQ(player->chooseAction(&forward), 17);
   // The combat family keeps its index 1 through the checks that follow, so each result is the
   // first action of a set plus one: 8 + 1 for the combat idle, and 48 + 1 for a hit.
   player->setAnimIndex(Player::CombatFamily, 1);
   player->setInCombat(true);
   player->setAnimState(Player::IdleState, -1.0f);
   EXPECT_EQ(player->chooseAction(&forward), 9);
   {
      // An attack of its own in the queue: the fighter waits in "combatroot"
      // and takes a hit as "hit"; an effect of its own does not count.
      CombatDirector director;
      // Queues an item with this character as attacker, named by its id as text. With effect set
      // the item is also immediate. The item is handed to the director and not deleted here.
      auto request = [&](bool effect) {
         auto* item = new CombatQueueItem;
         char id[16];
         strFormat(id, sizeof(id), "%d", S32(player->getId()));
         CombatQueueItem::setText(item->attackerNames, id);
         item->effect = item->immediate = effect;
         director.insertQueueItem(item);
      };
      // An effect leaves the combat idle at 9. The attack queued next changes it to 5, and the
      // same hit state then gives 45 while the attack waits and 49 once the queue has been
      // flushed.
      request(true);
      EXPECT_EQ(player->chooseAction(&forward), 9);
      request(false);
      EXPECT_EQ(player->chooseAction(&forward), 5);
      player->setAnimState(Player::CombatHitState, -1.0f);
      EXPECT_EQ(player->chooseAction(&forward), 45);
      director.flushCombatQueue();
      EXPECT_EQ(player->chooseAction(&forward), 49);
      player->setAnimState(Player::IdleState, -1.0f);
   }
   player->setStunnedState(true);
   // Stun wins over the combat idle, though the character is still in combat; with index 1 the
   // result is 11 + 1.
   EXPECT_EQ(player->chooseAction(&forward), 12);
   player->setStunnedState(false);
   player->setInCombat(false);

   // A reversed changeable action plays backward once.
   player->setChangeableAnimReverse(true);
   player->setAnimState(Player::ChangeableAnimState, -1.0f);
   // chooseAction uses up the reversal: the first call reports backward, a second call with
   // nothing else changed reports forward. It is therefore not a pure query, and an extra call
   // would lose the backward play.
   EXPECT_EQ(player->chooseAction(&forward), 53);
   EXPECT_FALSE(forward);
   player->chooseAction(&forward);
   EXPECT_TRUE(forward);

   console.clear();
   // One past 56, the highest action in the table above. The request has to be refused with a
   // message.
   player->setActionThread(57, true, -1.0f, true);
   EXPECT_EQ(console.texts(),
             std::vector<std::string>{"Player::setActionThread(57): Player action out of range"});
   player->deleteObject();
}

TEST_F(PlayerGhosts, ActionsPlayOnTheClientCopyAndReportTheirEnd)
{
   Player* ghost = server->getClientObject();
   // Defined on the name of the datablock, where the callbacks are looked up. Both lines carry
   // what the test compares: the object's id and the name of the new state.
   Con::evaluate("function PlayerTestData::animationDone(%data, %obj) { echo(\"animationDone \" @ %obj); }"
                 "function PlayerTestData::onAnimStateChange(%data, %obj, %name) { echo(\"change \" @ %name); }",
                 false, nullptr);
   auto lines = [&] {
      std::vector<std::string> out;
      for (const std::string& line : console.texts())
         if (line.rfind("animationDone", 0) == 0 || line.rfind("change", 0) == 0)
            out.push_back(line);
      console.clear();
      return out;
   };
   // The id is the server copy's: the action plays on the client copy, but its end is reported for
   // the server object.
   const std::string done = "animationDone " + std::to_string(server->getId());

   // The attack twice does not restart; the hit twice does.
   server->setAnimState(Player::CombatAttackState, -1.0f);
   // Checked without a frame in between: setting the state on the server copy starts the action on
   // its client copy directly, not through an update.
   EXPECT_EQ(ghost->getActionIndex(), 17);
   ghost->animationDone(0.5f);
   const F32 attackAt = ghost->getActionThread()->getPosition();
   server->setAnimState(Player::CombatAttackState, -1.0f);
   ghost->animationDone(0.1f);
   // Had the second call restarted the attack, 0.1 s would leave it short of where 0.5 s had
   // brought it. For the hit the test is the reverse: after a restart, 0.1 s must lie before the
   // 0.3 s reached earlier.
   EXPECT_GT(ghost->getActionThread()->getPosition(), attackAt) << "the attack plays on";
   server->setAnimState(Player::CombatHitState, -1.0f);
   EXPECT_EQ(ghost->getActionIndex(), 48);
   ghost->animationDone(0.3f);
   const F32 hitAt = ghost->getActionThread()->getPosition();
   server->setAnimState(Player::CombatHitState, -1.0f);
   ghost->animationDone(0.1f);
   EXPECT_LT(ghost->getActionThread()->getPosition(), hitAt) << "the hit starts again";
   lines();

   // Death at its end raises "animationDone" on the next frame, once.
   server->setAnimState(Player::DeathState, 1.0f);
   ghost->animationDone(0.032f);
   EXPECT_EQ(lines(), std::vector<std::string>{done});
   ghost->animationDone(0.032f);
   EXPECT_TRUE(lines().empty());

   // A backward changeable action ends at 0.
   server->setChangeableAnimReverse(true);
   server->setAnimState(Player::ChangeableAnimState, -1.0f);
   EXPECT_FALSE(ghost->isActionForward());
   // At most 40 steps of 0.05 s, two seconds in all, so that an action that does not end fails the
   // check below and does not hang the test.
   for (U32 i = 0; i < 40 && !ghost->isActionDone(); ++i)
      ghost->animationDone(0.05f);
   EXPECT_TRUE(ghost->isActionDone());
   EXPECT_EQ(ghost->getActionThread()->getPosition(), 0.0f);
   EXPECT_EQ(lines(), std::vector<std::string>{done});

   // State changes are reported only when asked for and when they change.
   server->setAnimState(Player::IdleState, -1.0f);
   EXPECT_TRUE(lines().empty());
   server->setDataField(StringTable->insert("stateChangeCallback"), nullptr, "1");
   server->setAnimState(Player::TalkState, -1.0f);
   server->setAnimState(Player::TalkState, -1.0f);
   // Two calls with the same state give one line, as the second changes nothing. The step to idle
   // before them was silent because the field was still off.
   EXPECT_EQ(lines(), std::vector<std::string>{"change Talk"});
   server->setDataField(StringTable->insert("stateChangeCallback"), nullptr, "0");
}

// --- the thumbstick and contacts --------------------------------------------------------

TEST_F(PlayerGhosts, TheStickWalksRelativeToTheCamera)
{
   TestShape* camera = makeShape();
   extra.push_back(camera->getId());
   GamePair::server->setCameraObject(camera);
   server->setScreenPosition(400.0f, 300.0f);
   // The stick is read relative to the camera: x moves along its right, and a negative y moves
   // away from it. With the camera at y = -10 and the character at the origin, y = -1 gives 5
   // units along +y. The camera's height must not leak into the move, so z stays 0.
   struct Case
   {
      Point3F cameraAt;
      F32 x, y;
      Point3F offset;
   } cases[] = {
      {{0, -10, 5}, 1, 0, {5, 0, 0}},
      {{0, -10, 5}, 0, -1, {0, 5, 0}},
      // Straight above, its right axis +x: the same.
      {{0, 0, 10}, 1, 0, {5, 0, 0}},
      {{0, 0, 10}, 0, -1, {0, 5, 0}},
   };
   for (const Case& c : cases)
   {
      camera->setPosition(c.cameraAt);
      // Back to idle before each case, so that the Controller state checked below was set by this
      // call and is not left from the case before.
      server->setAnimState(Player::IdleState, -1.0f);
      gPlayerStickX = c.x;
      gPlayerStickY = c.y;
      server->processStickInput();
      const Point3F offset = server->getStickMove();
      EXPECT_NEAR(offset.x, c.offset.x, 1e-4f);
      EXPECT_NEAR(offset.y, c.offset.y, 1e-4f);
      EXPECT_EQ(offset.z, 0.0f);
      EXPECT_STREQ(Player::getAnimStateName(server->getAnimState()), "Controller");
   }

   // A slight deflection stops the walk.
   gPlayerStickX = 0.05f;
   gPlayerStickY = 0.0f;
   server->processStickInput();
   EXPECT_EQ(server->getAnimState(), Player::IdleState);

   // At the left edge a stick pushing left loses both axes unless the other
   // is pushed nearly all the way.
   server->setScreenPosition(100.0f, 400.0f);
   gPlayerStickX = -1.0f;
   gPlayerStickY = 0.5f;
   server->processStickInput();
   // The stick globals are overwritten by processStickInput itself. With y at 0.5 both are
   // cleared; with y at -0.95 only the push to the left is dropped and the walk along the edge
   // goes on.
   EXPECT_EQ(gPlayerStickX, 0.0f);
   EXPECT_EQ(gPlayerStickY, 0.0f);
   gPlayerStickX = -1.0f;
   gPlayerStickY = -0.95f;
   server->processStickInput();
   EXPECT_EQ(gPlayerStickX, 0.0f);
   EXPECT_EQ(gPlayerStickY, -0.95f);
   // The stick values are globals and outlive the test; left as they are, they would steer
   // characters in later ones.
   Player::resetLeftThumbstickInputs();
   server->setAnimState(Player::IdleState, -1.0f);
   GamePair::server->setCameraObject(nullptr);
}

/// Characters in a physics world, touched by hand-made geoms.
struct PlayerContacts : PlayerObject
{
   // True when this fixture started the physics world, so that TearDown shuts down just what SetUp
   // began and leaves a world that was already running.
   bool ownsWorld = false;
   std::vector<dGeomID> geoms;
   // Kept as a member so that a test can look at what the filter changed in it after touch has
   // returned.
   dContact contact{};

   void SetUp() override
   {
      PlayerObject::SetUp();
      if (!vode::getWorld())
      {
         vode::init();
         ownsWorld = true;
      }
   }
   // The geoms go first, while the physics library is still running; shutting the world down
   // before would leave them to be destroyed too late.
   void TearDown() override
   {
      for (dGeomID geom : geoms)
         dGeomDestroy(geom);
      if (ownsWorld)
         vode::shutdown();
   }
   // Makes a sphere in no space, so the physics step does not find it by itself; it takes part
   // only when passed to touch. The owner is stored as the geom's data, where the contact code can
   // find it, and null stands for a geom without an object.
   dGeomID geom(SceneObject* owner, U32 bits)
   {
      dGeomID made = dCreateSphere(nullptr, 1);
      dGeomSetData(made, owner);
      dGeomSetCategoryBits(made, bits);
      geoms.push_back(made);
      return made;
   }
   // Offers the filter a fresh contact, bouncing and with endless friction, so that whatever
   // differs afterwards was changed by this call. The result is false when the filter vetoes the
   // contact.
   bool touch(Player* player, dGeomID other)
   {
      contact = dContact{};
      contact.surface.mode = dContactBounce;
      contact.surface.mu = dInfinity;
      return player->onPhysicsContact(&contact, other, true);
   }
};

TEST_F(PlayerContacts, TheFilterVetoesRecordsAndStopsLuredWalkers)
{
   Player* walker = makePlayer();
   walker->setHitPoints(10, false);
   ASSERT_TRUE(walker->hasAttachedBody());

   Trigger* trigger = new Trigger;
   trigger->setDataBlock(testDataBlock<TriggerData>("PlayerTestTriggerData"));
   ASSERT_TRUE(trigger->registerObject());
   touch(walker, geom(trigger, 0x100));
   EXPECT_EQ(trigger->getNumTriggeringObjects(), 1u);

   Player* item = makePlayer();
   walker->setThrownItem(item);
   // Three vetoes for different reasons: the first two by the category of the other geom, the
   // third because the geom belongs to the item being thrown. The same bits 0x2 without that owner
   // are accepted, and the bounce mode is then cleared.
   EXPECT_FALSE(touch(walker, geom(nullptr, 0x100)));
   EXPECT_FALSE(touch(walker, geom(nullptr, 0x80000)));
   EXPECT_FALSE(touch(walker, geom(item, 0x2)));
   EXPECT_TRUE(touch(walker, geom(nullptr, 0x2)));
   EXPECT_EQ(contact.surface.mode, 0);

   // Lured: the first object it touches (not the world's bits 0..7) stops
   // it, after the step.
   walker->setStopOnContact(true);
   ASSERT_TRUE(walker->setMoveDestination(Point3F(10, 0, 0), false, true));
   // 0x8 is bit 3, one of the world's bits, so this counts as ground even though 0x200 is set as
   // well. The next touch has 0x800 alone, bit 11, and does stop the walker.
   EXPECT_TRUE(touch(walker, geom(nullptr, 0x200 | 0x8)));
   walker->onPhysicsStep(1.0f / 60.0f);
   EXPECT_EQ(walker->getAnimState(), Player::MoveState) << "the ground does not stop it";
   EXPECT_TRUE(touch(walker, geom(nullptr, 0x800)));
   walker->onPhysicsStep(1.0f / 60.0f);
   EXPECT_EQ(walker->getAnimState(), Player::IdleState);
   ASSERT_TRUE(walker->setMoveDestination(Point3F(10, 0, 0), false, true));
   touch(walker, geom(nullptr, 0x800));
   walker->onPhysicsStep(1.0f / 60.0f);
   EXPECT_EQ(walker->getAnimState(), Player::MoveState) << "the lure stops it once";
   walker->setPersistentStopOnContact();
   // Two rounds, since the first alone would also pass with the setting that stops once.
   for (U32 i = 0; i < 2; ++i)
   {
      ASSERT_TRUE(walker->setMoveDestination(Point3F(10, 0, 0), false, true));
      touch(walker, geom(nullptr, 0x800));
      walker->onPhysicsStep(1.0f / 60.0f);
      EXPECT_EQ(walker->getAnimState(), Player::IdleState);
   }
   trigger->deleteObject();
   item->deleteObject();
   walker->deleteObject();
}

TEST_F(PlayerContacts, ACorpseBloodiesTheFeetAndSpraysOncePerTouch)
{
   Player* walker = makePlayer();
   walker->setHitPoints(10, false);
   // The client copies are needed because the marks are split: the footprints are counted on the
   // walker's client copy, the sprays on the corpse's server copy.
   HandPlayer* walkerCopy = makePlayer<HandPlayer>(manData(), walker);
   Player* corpse = makePlayer();
   HandPlayer* corpseCopy = makePlayer<HandPlayer>(manData(), corpse);
   dGeomID body = geom(corpse, 0x1000);

   // Contacts with a corpse are vetoed, so the walker passes through, but they are still noted.
   // Two touches without a step between them count as one, hence a single spray.
   EXPECT_FALSE(touch(walker, body));
   EXPECT_FALSE(touch(walker, body));
   EXPECT_EQ(walkerCopy->getBloodyFootprints(), 5);
   EXPECT_EQ(corpse->getContactBloodSprays(), 1u);
   // Two steps without the touch end it; the next touch sprays again.
   walker->stepPhysics(1.0f / 60.0f);
   walker->stepPhysics(1.0f / 60.0f);
   touch(walker, body);
   EXPECT_EQ(corpse->getContactBloodSprays(), 2u);

   // A hidden corpse leaves the feet clean.
   Player* hidden = makePlayer();
   HandPlayer* hiddenCopy = makePlayer<HandPlayer>(manData(), hidden);
   // Hidden on the client copy only; that is enough to suppress the spray.
   hiddenCopy->setHidden(true);
   touch(walker, geom(hidden, 0x1000));
   EXPECT_EQ(hidden->getContactBloodSprays(), 0u);
   // Each client copy is deleted before its server copy, so that no ghost is left pointing to a
   // freed object.
   for (SimObject* object : std::initializer_list<SimObject*>{hiddenCopy, hidden, corpseCopy, corpse, walkerCopy, walker})
      object->deleteObject();
}

TEST_F(PlayerContacts, ACorpseCapsuleLiesAlongTheSpineAndAnUprightOneStaysUpright)
{
   // The default hit joint, the neck, stands straight above the spine: the
   // side axis of that spine has no length, and the capsule stays upright.
   PlayerData* wrist = testDataBlock<PlayerData>("PlayerTestWristData");
   wrist->shapeName = StringTable->insert("shapes/man.dts");
   wrist->defaultHitJoint = StringTable->insert("Rwrist_JNT");
   char error[SimDataBlock::PreloadErrorSize] = {};
   ASSERT_TRUE(wrist->preload(true, error)) << error;
   struct Case
   {
      PlayerData* data;
      Point3F up;
   } cases[] = {{manData(), {0, 0, 1}}, {wrist, {0.857493f, 0, 0.514496f}}};
   for (const Case& c : cases)
   {
      Player* corpse = makePlayer(c.data);
      HandPlayer* copy = makePlayer<HandPlayer>(c.data, corpse);
      corpse->stopBody(false);
      corpse->layCorpseCapsule();
      dGeomID geom = corpse->getPhysicsGeom();
      const dReal* at = dGeomGetPosition(geom);
      const dReal* rotation = dGeomGetRotation(geom);
      // Elements 2, 6 and 10 of the rotation, stored in rows of four, form its third column: the
      // direction of the capsule's long axis, which lies along z in its own frame. For the neck
      // that is straight up; for the wrist it leans towards +x.
      EXPECT_NEAR(at[0], 0.0, 1e-4);
      EXPECT_NEAR(at[2], 1.0, 1e-4);
      EXPECT_NEAR(rotation[2], c.up.x, 1e-3);
      EXPECT_NEAR(rotation[6], c.up.y, 1e-3);
      EXPECT_NEAR(rotation[10], c.up.z, 1e-3);
      copy->deleteObject();
      corpse->deleteObject();
   }
}

TEST_F(PlayerContacts, AReturnMarkerIsWalkedToOrFacedAtOnce)
{
   Player* player = makePlayer();
   player->setHitPoints(10, false);
   Marker* marker = new Marker;
   MatrixF place = MatrixF();
   // Facing -x.
   place.setColumn3(0, Point3F(0, -1, 0));
   // Column 1 is the direction an object faces; the same column is read from the character at the
   // end of the test.
   place.setColumn3(1, Point3F(-1, 0, 0));
   place.setPosition(Point3F(5, 0, 0));
   marker->setTransform(place);
   ASSERT_TRUE(marker->registerObject());
   player->setReturnMarker(marker);
   player->returnToReturnMarker();
   EXPECT_EQ(player->getAnimState(), Player::MoveState);
   EXPECT_EQ(player->getMoveDestination(), Point3F(5, 0, 0));

   // Already there: it only turns.
   player->setAnimState(Player::IdleState, -1.0f);
   // A tenth of a unit away counts as having arrived, unlike the 5 units before.
   place.setPosition(Point3F(0.1f, 0, 0));
   marker->setTransform(place);
   player->returnToReturnMarker();
   EXPECT_EQ(player->getAnimState(), Player::IdleState);
   EXPECT_NEAR(player->getTransform().getColumn3(1).x, -1.0f, 1e-5f);
   marker->deleteObject();
   player->deleteObject();
}

TEST_F(PlayerGhosts, APartlyDeflectedStickSlowsTheRun)
{
   Player* ghost = server->getClientObject();
   server->setAnimState(Player::ControllerState, -1.0f);
   ASSERT_EQ(ghost->getActionIndex(), 13);
   // Full deflection for the start, so that the half second runs at the normal pace and the later
   // measurement is free of the blend into the run.
   gPlayerStickMagnitude = 1.0f;
   ghost->animationDone(0.5f); // past the blend
   const F32 start = ghost->getActionThread()->getPosition();
   gPlayerStickMagnitude = 0.25f;
   ghost->animationDone(0.2f);
   // "run" lasts a second: 0.2 s at sqrt(0.25) of the pace.
   EXPECT_NEAR(ghost->getActionThread()->getPosition() - start, 0.1f, 1e-4f);
   gPlayerStickMagnitude = 0.0f;
   server->setAnimState(Player::IdleState, -1.0f);
}

TEST_F(PlayerContacts, AWalkerWakesAStandingCharacterOnlyOutOfCombat)
{
   Player* walker = makePlayer();
   walker->setHitPoints(10, false);
   Player* stander = makePlayer();
   // 0x800 is the bit a living character carries, so the touch is one with somebody standing and
   // not with a corpse.
   dGeomID body = geom(stander, 0x800);
   touch(walker, body);
   // The touch is the same both times; the difference is whether a combat director exists. Without
   // one nobody is woken.
   EXPECT_FALSE(stander->isBodyWaking()) << "no director";

   CombatDirector* director = new CombatDirector;
   ASSERT_TRUE(director->registerObject());
   touch(walker, body);
   EXPECT_TRUE(stander->isBodyWaking());
   director->deleteObject();
   stander->deleteObject();
   walker->deleteObject();
}

// A stopped character is passed over by the physics steps once nothing
// they would reset is left to reset; whatever would make those steps act
// again wakes it first, so nothing behaves differently.
TEST_F(PlayerContacts, AStandingCharacterRestsUntilSomethingWakesIt)
{
   // Two units thick and centred at z = -1, so its top lies at z = 0, where the characters stand.
   dGeomID floor = dCreateBox(vode::getSpace(vode::HardCollidees), 100, 100, 2);
   dGeomSetPosition(floor, 0, 0, -1);
   dGeomSetCategoryBits(floor, 0x208);
   // The floor looks for no contacts itself; a pair comes about through the collide bits of the
   // other geom matching the floor's category.
   dGeomSetCollideBits(floor, 0);
   geoms.push_back(floor);
   Player* stander = makePlayer();
   stander->setHitPoints(10, false);
   auto steps = [](U32 count) {
      for (U32 i = 0; i < count; ++i)
         vode::step(1.0f / 60.0f);
   };
   // Half a second, enough for the new character to stop and for its body to be taken out of the
   // world. Right after the add the body is still attached.
   steps(30);
   EXPECT_FALSE(stander->hasAttachedBody());
   EXPECT_TRUE(stander->hasBody()) << "parked out of the world, not gone";
   EXPECT_TRUE(stander->isPhysicsResting());

   stander->pushBody(Point3F(4.0f, 0.0f, 0.0f), 0.25f);
   EXPECT_FALSE(stander->isPhysicsResting());
   // The same half second has to cover both the push and the coming to rest after it.
   steps(30);
   EXPECT_GT(stander->getPosition().x, 0.5f);
   EXPECT_TRUE(stander->isPhysicsResting()) << "stopped again once the push is over";

   // Every step clears the contact flag, also one script set on a resting character.
   stander->setDataField(StringTable->insert("isHittingContactMask"), nullptr, "1");
   EXPECT_FALSE(stander->isPhysicsResting());
   // One step clears the flag, and the step after it finds nothing left to reset and lets the
   // character rest. This is why resting comes one step later than the reset, and why two steps
   // follow the touch below.
   steps(1);
   EXPECT_FALSE(stander->isHittingContact());
   steps(1);
   EXPECT_TRUE(stander->isPhysicsResting());

   // Its own contacts (a stopped character shown again takes collide bits)
   // are recorded for the next step to reset.
   touch(stander, geom(nullptr, 0x1));
   EXPECT_FALSE(stander->isPhysicsResting());
   steps(2);
   EXPECT_TRUE(stander->isPhysicsResting());

   // Measured from where the push left the character, not from the origin.
   const F32 startX = stander->getPosition().x;
   EXPECT_TRUE(stander->setMoveDestination(Point3F(startX + 3.0f, 0.0f, 0.0f), true, true));
   EXPECT_FALSE(stander->isPhysicsResting());
   // Two seconds, time for the walk of three units and for coming to rest again at its end.
   steps(120);
   EXPECT_NEAR(stander->getPosition().x, startX + 3.0f, 0.3f);
   EXPECT_TRUE(stander->isPhysicsResting());
   stander->deleteObject();
}

} // namespace
