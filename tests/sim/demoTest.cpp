// Demos: a client game connection records what it receives, sends and
// moves; a fresh connection plays the file back without a server.  The
// layout of the file, the blocks that are and are not recorded, playback to
// the end, and damaged files.
#include "gameTestHelpers.h"
#include "netTestHelpers.h"
#include "platform/platformTestFolders.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "core/fileStream.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

/// Counts the end of its playbacks.
class PlayerConnection : public TestGameConnection
{
   typedef TestGameConnection Parent;

public:
   static inline U32 playbacksDone = 0;
   void onDemoPlaybackDone() override
   {
      playbacksDone++;
      Parent::onDemoPlaybackDone();
   }
   using NetConnection::mNotifyQueueHead;
   DECLARE_CONOBJECT(PlayerConnection);
};
IMPLEMENT_CONOBJECT(PlayerConnection);

std::vector<U8> readFile(const std::string& path)
{
   std::ifstream in(path, std::ios::binary);
   return std::vector<U8>(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::vector<U8>& bytes)
{
   std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               std::streamsize(bytes.size()));
}

U32 wordAt(const std::vector<U8>& bytes, size_t at)
{
   return U32(bytes[at]) | U32(bytes[at + 1]) << 8 | U32(bytes[at + 2]) << 16 | U32(bytes[at + 3]) << 24;
}

struct Block
{
   U32 type;
   std::vector<U8> data;
};

/// The blocks after the start block.
std::vector<Block> blocksOf(const std::vector<U8>& file)
{
   std::vector<Block> blocks;
   size_t at = 8 + wordAt(file, 4);
   while (at + 2 <= file.size())
   {
      U32 head = U32(file[at]) | U32(file[at + 1]) << 8;
      at += 2;
      U32 size = head & 0xFFF;
      blocks.push_back({head >> 12, std::vector<U8>(file.begin() + S64(at), file.begin() + S64(at + size))});
      at += size;
   }
   return blocks;
}

struct Demos : GamePair, TestFolderTree
{
   /// Where recordings land: demos are written in the user folder.
   static constexpr const char* recordName = "recording.dem";
   std::string path;

   void SetUp() override
   {
      enterTestFolders();
      path = userDir + "/" + recordName;
      ghostLog().clear();
      PlayerConnection::playbacksDone = 0;
      Con::evaluate("function demoPlaybackComplete() { $demoDone = $demoDone + 1; }", false, nullptr);
      Con::setVariable("demoDone", "0");
      GamePair::SetUp();
   }
   void TearDown() override
   {
      GamePair::TearDown();
      NetConnection::clearLastError();
      leaveTestFolders();
   }

   /// A recording of the pair: the client controls a shape and holds the
   /// ghost of an object whose fields change twice while it records.
   void record()
   {
      controlShape(7);
      TestGhost* ghost = new TestGhost;
      ghost->registerObject();
      extra.push_back(ghost->getId());
      ghost->setScopeAlways();
      for (int i = 0; i < 5; ++i)
         frame();
      client->setDataField(StringTable->insert("demoNote"), nullptr, "kept");
      ASSERT_TRUE(client->startDemoRecord(recordName));
      ghostLog().clear();
      for (int i = 0; i < 3; ++i)
         frame();
      ghost->set(0, 11);
      for (int i = 0; i < 3; ++i)
         frame();
      ghost->set(2, 33);
      for (int i = 0; i < 3; ++i)
         frame();
      client->stopDemoRecord();
      EXPECT_FALSE(client->isRecording());
      // The pair goes: playback needs no server.
      for (SimObjectId id : {clientId, serverId})
         if (SimObject* object = Sim::findObject(id))
            object->deleteObject();
   }

   /// Plays a file on a new connection to its end; the connection, or null
   /// when the file could not be played.
   bool play(const std::string& file, U32 maxFrames = 200)
   {
      PlayerConnection* player = new PlayerConnection;
      player->registerObject();
      SimObjectId id = player->getId();
      if (!player->playDemo(file.c_str()))
         return false;
      for (U32 i = 0; i < maxFrames && Sim::findObject(id); ++i)
         frame();
      EXPECT_EQ(Sim::findObject(id), nullptr) << "the playback ends with the file";
      return true;
   }
};

TEST_F(Demos, PlaybackReceivesWhatTheRecordingReceived)
{
   record();
   std::vector<std::string> recorded = ghostLog();
   ASSERT_EQ(recorded.size(), 2u);

   ghostLog().clear();
   PlayerConnection* player = new PlayerConnection;
   player->registerObject();
   SimObjectId id = player->getId();
   ASSERT_TRUE(player->playDemo(path.c_str()));
   // The start block rebuilt the ghosts, the control object and the fields.
   EXPECT_TRUE(player->isPlayingBack());
   EXPECT_EQ(player->getGhostsActive(), 2u);
   auto* control = dynamic_cast<TestShape*>(player->getControlObject());
   ASSERT_NE(control, nullptr);
   EXPECT_EQ(control->state, 7);
   EXPECT_STREQ(player->getDataField(StringTable->insert("demoNote"), nullptr), "kept");
   // The held ghost's whole state, then its registration.
   ASSERT_EQ(ghostLog().size(), 2u);
   EXPECT_EQ(ghostLog()[0].rfind("unpack ", 0), 0u);
   EXPECT_EQ(ghostLog()[1].rfind("add ", 0), 0u);
   ghostLog().clear();

   // The send pass leaves it alone: it sends only where the recording did.
   U32 sent = player->getLastSentSeq();
   NetConnection::checkSendToServer();
   EXPECT_EQ(player->getLastSentSeq(), sent);

   U32 frames = 0;
   while (Sim::findObject(id) && frames++ < 100)
   {
      EXPECT_TRUE(player->isPlayingBack());
      frame();
   }
   EXPECT_EQ(Sim::findObject(id), nullptr);
   EXPECT_EQ(ghostLog(), recorded);
   EXPECT_EQ(PlayerConnection::playbacksDone, 1u);
   // The script hears of it from the simulation's event queue.
   Sim::advanceTime(32);
   EXPECT_STREQ(Con::getVariable("demoDone"), "1");
}

TEST_F(Demos, TheFileHoldsTheVersionTheStartBlockAndTheBlocks)
{
   controlShape(7);
   // The start block as the recording will write it, measured just before.
   InfiniteBitStream state;
   client->writeDemoState(&state);
   U32 used = state.getPosition();
   ASSERT_TRUE(client->startDemoRecord(recordName));

   // Received packets of 4096 bytes or more leave no trace; 4095 bytes do.
   std::vector<U8> big(4096, 0);
   BitStream bigStream(big.data(), S32(big.size()));
   client->processRawPacket(&bigStream);
   std::vector<U8> largest(4095, 0);
   largest[0] = 0x01;
   BitStream largestStream(largest.data(), S32(largest.size()));
   client->processRawPacket(&largestStream);
   for (int i = 0; i < 4; ++i)
      frame();
   client->stopDemoRecord();

   std::vector<U8> file = readFile(path);
   ASSERT_GE(file.size(), 8u);
   EXPECT_EQ(wordAt(file, 0), 0u) << "a client connection never stores the agreed version";
   EXPECT_EQ(wordAt(file, 4), used + 1);
   EXPECT_EQ(file[8 + used], 0);
   std::vector<Block> blocks = blocksOf(file);
   ASSERT_FALSE(blocks.empty());
   EXPECT_EQ(blocks[0].type, 0u);
   EXPECT_EQ(blocks[0].data.size(), 4095u);
   U32 counts[3] = {};
   for (const Block& block : blocks)
   {
      ASSERT_LE(block.type, 2u);
      counts[block.type]++;
      if (block.type == 1)
      {
         EXPECT_TRUE(block.data.empty());
      }
      if (block.type == 2)
      {
         EXPECT_EQ(block.data.size(), 64u);
      }
   }
   EXPECT_GT(counts[0], 1u);
   EXPECT_EQ(counts[1], 4u);  // one per packet the client built
   EXPECT_EQ(counts[2], 4u);  // one per tick's move
}

TEST_F(Demos, CutFilesEndTheirPlaybackOrAreRefused)
{
   ConsoleCapture capture;
   record();
   std::vector<U8> file = readFile(path);
   size_t blocksStart = 8 + wordAt(file, 4);
   std::vector<Block> blocks = blocksOf(file);
   ASSERT_GT(blocks.size(), 4u);
   std::string cut = root + "/cut.dem";
   for (size_t length : {size_t(0), size_t(3), size_t(7), size_t(8), blocksStart - 1, blocksStart,
                         blocksStart + 1, blocksStart + 2, blocksStart + 3, file.size() / 2,
                         file.size() - 1})
   {
      writeFile(cut, std::vector<U8>(file.begin(), file.begin() + S64(length)));
      capture.clear();
      U32 doneBefore = PlayerConnection::playbacksDone;
      bool played = play(cut);
      // A whole start block and the first block's head are needed to start.
      bool opens = length >= blocksStart + 2;
      EXPECT_EQ(played, opens) << length;
      if (opens)
         EXPECT_EQ(PlayerConnection::playbacksDone, doneBefore + 1) << length;
      else
         EXPECT_EQ(capture.texts().back(), "Unable to open demo file " + cut + ".") << length;
   }
}

TEST_F(Demos, UnknownBlocksAndBrokenMovesAreSkipped)
{
   record();
   std::vector<U8> file = readFile(path);
   for (U32 type = 3; type < 16; ++type)
   {
      file.push_back(U8(3));
      file.push_back(U8(type << 4));
      file.insert(file.end(), {1, 2, 3});
   }
   // Move blocks of other sizes than 64 are no moves.
   file.push_back(10);
   file.push_back(0x20);
   file.insert(file.end(), 10, 0xFF);
   file.push_back(0);
   file.push_back(0x20);
   writeFile(path, file);
   EXPECT_TRUE(play(path));
   EXPECT_EQ(PlayerConnection::playbacksDone, 1u);
}

TEST_F(Demos, MovesRunOutsideTheQueueAreRefused)
{
   controlShape(7);
   for (int i = 0; i < 3; ++i)
      frame();
   // The client runs its moves as it collects them: the queue holds what the
   // server has not acknowledged, and every move in it has run.  A start
   // block whose count of moves run lies outside the queue is refused.
   const U32 queued = client->mLastClientMove - client->mFirstMoveIndex;
   ASSERT_GT(queued, 0u);
   const U32 kept = client->mLastClientMove;
   std::vector<std::pair<U32, std::string>> files;
   for (U32 ahead : {queued, 0u, queued + 1, 0xFFFFFFFFu})
   {
      client->mLastClientMove = client->mFirstMoveIndex + ahead;
      InfiniteBitStream state;
      client->writeDemoState(&state);
      // A file of that start block and one empty block.
      U32 length = state.getPosition() + 1;
      std::vector<U8> file = {0, 0, 0, 0, U8(length), U8(length >> 8), U8(length >> 16), U8(length >> 24)};
      file.insert(file.end(), state.getBuffer(), state.getBuffer() + length - 1);
      file.insert(file.end(), {0, 0x10, 0x00});
      files.push_back({ahead, root + "/moves" + std::to_string(files.size()) + ".dem"});
      writeFile(files.back().second, file);
   }
   client->mLastClientMove = kept;
   for (SimObjectId id : {clientId, serverId})
      if (SimObject* object = Sim::findObject(id))
         object->deleteObject();
   for (const auto& [ahead, file] : files)
   {
      SCOPED_TRACE(ahead);
      EXPECT_EQ(play(file), ahead <= queued);
      NetConnection::clearLastError();
   }
}

TEST_F(Demos, DamagedStartBlocksAreRefusedOrPlayedToTheEnd)
{
   ConsoleCapture capture;
   record();
   std::vector<U8> file = readFile(path);
   U32 length = wordAt(file, 4);
   std::string damaged = root + "/damaged.dem";

   // A start block that claims more than the file holds, or nothing.
   for (U32 claim : {0u, length + 1000, 0x7FFFFFFFu, 0xFFFFFFFFu})
   {
      std::vector<U8> copy = file;
      for (int i = 0; i < 4; ++i)
         copy[4 + i] = U8(claim >> (8 * i));
      writeFile(damaged, copy);
      capture.clear();
      EXPECT_FALSE(play(damaged)) << claim;
      EXPECT_EQ(capture.texts().back(), "Unable to open demo file " + damaged + ".");
   }

   // Every byte of the start block altered: counts, class ids, ghost
   // indexes and the control object's index among them.
   for (U32 at = 8; at < 8 + length; ++at)
   {
      std::vector<U8> copy = file;
      copy[at] ^= 0xA5;
      writeFile(damaged, copy);
      play(damaged);
      NetConnection::clearLastError();
   }
}

TEST_F(Demos, ARecordingStartedWhileBackloggedPlaysToItsEnd)
{
   controlShape(7);
   // The server hears nothing: the client runs its moves until 30 wait for
   // an acknowledgement and then stops ticking.
   client->holdPackets = true;
   for (int i = 0; i < 40; ++i)
      frame();
   ASSERT_TRUE(client->isBacklogged());
   ASSERT_TRUE(client->startDemoRecord(recordName));
   frame();
   // The held packets arrive late; the acknowledgements clear the backlog and
   // ticking goes on.
   client->holdPackets = false;
   for (U32 i = 0; i < client->held.size(); ++i)
      client->deliverHeld(i, server);
   for (int i = 0; i < 10; ++i)
      frame();
   ASSERT_FALSE(client->isBacklogged());
   client->stopDemoRecord();
   for (SimObjectId id : {clientId, serverId})
      if (SimObject* object = Sim::findObject(id))
         object->deleteObject();

   // The file opens with the 30 moves in its start block and none
   // acknowledged; its packets carry the acknowledgements.
   EXPECT_TRUE(play(path));
   EXPECT_EQ(PlayerConnection::playbacksDone, 1u);
}

TEST_F(Demos, AnUnwritableFileRecordsNothing)
{
   std::filesystem::create_directories(userDir + "/a-folder.dem");
   EXPECT_FALSE(client->startDemoRecord("a-folder.dem"));
   EXPECT_FALSE(client->isRecording());
}

/// The waiting events of the start block keep the numbers they are to be
/// processed at.
TEST_F(LocalPair, WaitingEventsKeepTheirNumbersInTheStartBlock)
{
   server->holdPackets = true;
   server->postNetEvent(new TestEvent(100));
   server->checkPacketSend();
   server->postNetEvent(new TestEvent(101));
   server->postNetEvent(new TestEvent(102));
   server->checkPacketSend();
   ASSERT_EQ(server->sent.size(), 2u);
   server->deliver(1, client);  // the first packet is lost: 1 and 2 wait for 0
   ASSERT_FALSE(client->waitingEvents().empty());

   InfiniteBitStream state;
   client->writeDemoState(&state);
   U32 used = state.getPosition();
   state.setPosition(0);

   TestConnection* restored = new TestConnection;
   restored->registerObject();
   ASSERT_TRUE(restored->readDemoState(&state));
   EXPECT_EQ(state.getPosition(), used);
   EXPECT_EQ(restored->mNextRecvEventSeq, 0);
   std::vector<std::pair<S32, S32>> waiting;
   for (const auto& [sequence, event] : restored->waitingEvents())
      waiting.push_back({sequence, static_cast<TestEvent*>(event)->value});
   EXPECT_EQ(waiting, (std::vector<std::pair<S32, S32>>{{1, 101}, {2, 102}}));
   restored->deleteObject();

   // Numbers no recording reaches are refused: a next event number below 0
   // or near the top of its range (counting on would overflow), and an
   // acknowledged packet more than 32 behind the last received one (the next
   // header could not hold its acknowledgements).
   struct Damage
   {
      S32 next;
      U32 ackedBehind;
   };
   const S32 next = client->mNextRecvEventSeq;
   const U32 acked = client->mLastAckedReceivedSeq;
   for (Damage damage : {Damage{-0x7FFFFFFF, 0}, Damage{0x7FFFFFF0, 0}, Damage{next, 0x10000000}})
   {
      client->mNextRecvEventSeq = damage.next;
      client->mLastAckedReceivedSeq = client->mLastReceivedSeq - damage.ackedBehind;
      InfiniteBitStream damaged;
      client->writeDemoState(&damaged);
      damaged.setPosition(0);
      TestConnection* refused = new TestConnection;
      refused->registerObject();
      EXPECT_FALSE(refused->readDemoState(&damaged)) << damage.next << " " << damage.ackedBehind;
      refused->deleteObject();
   }
   client->mNextRecvEventSeq = next;
   client->mLastAckedReceivedSeq = acked;

   // Without waiting events the part is the next number and one 0 bit.
   TestConnection* plain = new TestConnection;
   plain->registerObject();
   InfiniteBitStream empty;
   plain->writeDemoState(&empty);
   InfiniteBitStream protocolOnly;
   static_cast<ConnectionProtocol*>(plain)->ConnectionProtocol::writeDemoState(&protocolOnly);
   // protocol, two floats, 32 string-map flags, the notify count, the next
   // number, its end flag, the ghosting sequence and its end flag
   EXPECT_EQ(empty.getCurPos(), protocolOnly.getCurPos() + 64 + 32 + 32 + 32 + 1 + 32 + 1);
   plain->deleteObject();
}

} // namespace
