// Datablock transmission between the two ends of a game connection: the
// blocks in flight, incremental transmissions, updates in place and
// replacements on the client, the preload queue and its failures, and the
// mission checksum.
#include "gameTestHelpers.h"

#include "console/console.h"
#include "console/simDatablock.h"
#include "core/stringTable.h"
#include "sceneGraph/decalData.h"
#include "sim/dataBlockEvents.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

/// What test blocks report, in order: "unpack <value>", "preload <id> <value>".
std::vector<std::string>& blockLog()
{
   static std::vector<std::string> log;
   return log;
}

/// A block with one value; its preload fails, with a reason, when asked to.
class TestDataBlock : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   S32 value = 0;
   bool failPreload = false;

   static void initPersistFields()
   {
      Parent::initPersistFields();
      addField("value", TypeS32, Offset(value, TestDataBlock));
      addField("failPreload", TypeBool, Offset(failPreload, TestDataBlock));
   }
   void packData(BitStream* stream) override
   {
      stream->writeInt(value, 32);
      stream->writeFlag(failPreload);
   }
   void unpackData(BitStream* stream) override
   {
      value = stream->readInt(32);
      failPreload = stream->readFlag();
      blockLog().push_back("unpack " + std::to_string(value));
   }
   bool preload(bool server, char error[PreloadErrorSize]) override
   {
      blockLog().push_back("preload " + std::to_string(getId()) + " " + std::to_string(value));
      if (failPreload)
      {
         strFormat(error, PreloadErrorSize, "no shape for block %d", value);
         return false;
      }
      return Parent::preload(server, error);
   }
   DECLARE_CONOBJECT(TestDataBlock);
};
IMPLEMENT_CO_DATABLOCK(TestDataBlock);

class OtherDataBlock : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   DECLARE_CONOBJECT(OtherDataBlock);
};
IMPLEMENT_CO_DATABLOCK(OtherDataBlock);

/// Packs the layout of a datablock event with a class id that names no
/// class: the client must refuse it.
class ForgedDataBlockEvent : public SimDataBlockEvent
{
   typedef SimDataBlockEvent Parent;

public:
   void pack(NetConnection*, BitStream* stream) override
   {
      stream->writeFlag(true);
      stream->writeInt(100, IdBits);
      U32 width = AbstractClassRep::getNetClassBitSize(0, AbstractClassRep::NetClassTypeDataBlock);
      stream->writeInt(S32((1u << width) - 1), S32(width));
      stream->writeInt(0, IndexBits + TotalBits);
   }
   DECLARE_CONOBJECT(ForgedDataBlockEvent);
};
IMPLEMENT_CO_NETEVENT(ForgedDataBlockEvent, 1);

TestDataBlock* makeBlock(S32 value, SimObjectId id = 0)
{
   TestDataBlock* block = new TestDataBlock;
   block->value = value;
   bool registered = id ? block->registerObject(id) : (block->assignId() && block->registerObject());
   EXPECT_TRUE(registered);
   return block;
}

struct DataBlocks : GamePair
{
   void SetUp() override
   {
      SimDataBlock::deleteDataBlocks();
      blockLog().clear();
      Con::evaluate("function TestGameConnection::onDataBlocksDone(%this, %seq) "
                    "{ $blocksDone = $blocksDone @ %seq @ \" \"; }",
                    false, nullptr);
      Con::setVariable("blocksDone", "");
      GamePair::SetUp();
   }
   void TearDown() override
   {
      GamePair::TearDown();
      SimDataBlock::deleteDataBlocks();
      NetConnection::clearLastError();
   }
   std::vector<U32> queuedIndexes(TestGameConnection* connection)
   {
      std::vector<U32> indexes;
      for (NetEvent* event : connection->queuedOrderedEvents())
         if (auto* blockEvent = dynamic_cast<SimDataBlockEvent*>(event))
            indexes.push_back(blockEvent->getIndex());
      return indexes;
   }
   void runUntilDone(U32 frames = 60)
   {
      for (U32 i = 0; i < frames && std::string(Con::getVariable("blocksDone")).empty(); ++i)
         frame();
   }
};

/// The preload lines of the log: one per block the client processed.
std::vector<std::string> preloads()
{
   std::vector<std::string> lines;
   for (const std::string& line : blockLog())
      if (line.rfind("preload", 0) == 0)
         lines.push_back(line);
   return lines;
}

std::vector<U32> range(U32 first, U32 end)
{
   std::vector<U32> values;
   for (U32 i = first; i < end; ++i)
      values.push_back(i);
   return values;
}

TEST_F(DataBlocks, SixteenInFlightEachDeliveryBringsTheNext)
{
   for (S32 i = 0; i < 40; ++i)
      makeBlock(i);
   server->transmitDataBlocks(7);
   EXPECT_EQ(queuedIndexes(server), range(0, 16));

   // One packet with its answer: what arrived is replaced by the blocks 16
   // further on, and never more than 16 are out.
   frame();
   std::vector<U32> next = queuedIndexes(server);
   ASSERT_FALSE(next.empty());
   EXPECT_EQ(next, range(16, 16 + U32(next.size())));

   runUntilDone();
   EXPECT_EQ(std::string(Con::getVariable("blocksDone")), "7 ");
   // The client had each block once, in order, updated in place (both ends
   // live in this process) and preloaded.
   std::vector<std::string> preloaded = preloads();
   ASSERT_EQ(preloaded.size(), 40u);
   for (U32 i = 0; i < 40; ++i)
      EXPECT_EQ(preloaded[i], "preload " + std::to_string(DataBlockObjectIdFirst + i) + " " +
                                  std::to_string(i));
   EXPECT_EQ(Sim::getDataBlockGroup()->size(), 40u);
}

TEST_F(DataBlocks, ASecondTransmissionSendsOnlyWhatChanged)
{
   std::vector<TestDataBlock*> blocks;
   for (S32 i = 0; i < 20; ++i)
      blocks.push_back(makeBlock(i));
   server->transmitDataBlocks(1);
   runUntilDone();
   ASSERT_EQ(std::string(Con::getVariable("blocksDone")), "1 ");

   // Nothing changed: only the end of the transmission goes, and the
   // client answers at once.
   Con::setVariable("blocksDone", "");
   blockLog().clear();
   server->transmitDataBlocks(2);
   EXPECT_TRUE(queuedIndexes(server).empty());
   runUntilDone();
   EXPECT_EQ(std::string(Con::getVariable("blocksDone")), "2 ");
   EXPECT_TRUE(blockLog().empty());

   // Two blocks change: the events start at the first of them, and the
   // blocks between that were delivered already go as one 0 bit.
   Con::setVariable("blocksDone", "");
   blocks[5]->setDataField(StringTable->insert("value"), nullptr, "105");
   blocks[9]->setDataField(StringTable->insert("value"), nullptr, "109");
   server->transmitDataBlocks(3);
   EXPECT_EQ(queuedIndexes(server), range(5, 20));
   U8 bytes[64] = {};
   BitStream stream(bytes, sizeof(bytes));
   SimDataBlockEvent delivered(blocks[6], 6, 20, 3);
   delivered.pack(server, &stream);
   EXPECT_EQ(stream.getCurPos(), 1u);

   runUntilDone();
   EXPECT_EQ(std::string(Con::getVariable("blocksDone")), "3 ");
   EXPECT_EQ(preloads(), (std::vector<std::string>{"preload 8 105", "preload 12 109"}));
}

TEST_F(DataBlocks, ADeliveryOfAnOlderTransmissionIsIgnored)
{
   for (S32 i = 0; i < 20; ++i)
      makeBlock(i);
   server->transmitDataBlocks(1);
   server->transmitDataBlocks(2);  // a new sequence before anything was sent
   runUntilDone();
   EXPECT_EQ(std::string(Con::getVariable("blocksDone")), "2 ");
}

TEST_F(DataBlocks, ABlockGoneFromTheServerIsSentAsNothing)
{
   TestDataBlock* block = makeBlock(1);
   SimDataBlockEvent event(block, 0, 1, 0);
   block->deleteObject();
   U8 bytes[16] = {};
   BitStream stream(bytes, sizeof(bytes));
   event.pack(server, &stream);
   EXPECT_EQ(stream.getCurPos(), 1u);
   stream.setCurPos(0);
   SimDataBlockEvent received;
   received.unpack(client, &stream);
   EXPECT_FALSE(received.hasBlock());
}

/// What the server packs for a block.
std::vector<U8> packFor(GameConnection* server, SimDataBlock* block)
{
   std::vector<U8> bytes(256);
   BitStream stream(bytes.data(), S32(bytes.size()));
   SimDataBlockEvent event(block, 0, 1, 0);
   event.pack(server, &stream);
   return bytes;
}

/// The client's unpack and process of what the server packed.
void arrive(GameConnection* client, std::vector<U8> bytes)
{
   BitStream stream(bytes.data(), S32(bytes.size()));
   SimDataBlockEvent event;
   event.unpack(client, &stream);
   event.process(client);
}

TEST_F(DataBlocks, TheClientRegistersUpdatesOrReplaces)
{
   ConsoleCapture capture;
   // A block the client has never seen (the server's is gone, as if the
   // client lived in another process): registered under the server's id.
   TestDataBlock* original = makeBlock(11);
   SimObjectId id = original->getId();
   std::vector<U8> first = packFor(server, original);
   original->deleteObject();
   arrive(client, first);
   TestDataBlock* made = dynamic_cast<TestDataBlock*>(Sim::findObject(id));
   ASSERT_NE(made, nullptr);
   EXPECT_EQ(made->value, 11);
   EXPECT_EQ(made->getGroup(), client);  // deleted with the connection
   EXPECT_EQ(blockLog().back(), "preload " + std::to_string(id) + " 11");

   // The same id and class: the block there takes the new state.
   made->value = 12;
   std::vector<U8> second = packFor(server, made);
   made->value = 0;
   arrive(client, second);
   EXPECT_EQ(Sim::findObject(id), made);
   EXPECT_EQ(made->value, 12);

   // Another class holds the id: a block of this process (no group) is
   // not the peer's to replace, and the packet is refused.
   made->deleteObject();
   OtherDataBlock* other = new OtherDataBlock;
   ASSERT_TRUE(other->registerObject(id));
   {
      std::vector<U8> foreign = packFor(server, makeBlock(13, 0));
      BitStream rewrite(foreign.data(), S32(foreign.size()));
      for (S32 bit = 0; bit < S32(SimDataBlockEvent::IdBits); ++bit)
         rewrite.setBit(1 + bit, ((id - DataBlockObjectIdFirst) >> bit) & 1);
      NetConnection::clearLastError();
      arrive(client, foreign);
      EXPECT_STREQ(NetConnection::getLastError(), "Invalid packet.");
      EXPECT_EQ(Sim::findObject(id), other);
      NetConnection::clearLastError();
   }
   // One the connection received earlier is replaced, with a warning.
   client->addObject(other);
   capture.clear();
   first = packFor(server, makeBlock(13, 0));
   // Point the packed event at the id the other block holds.
   BitStream rewrite(first.data(), S32(first.size()));
   for (S32 bit = 0; bit < S32(SimDataBlockEvent::IdBits); ++bit)
      rewrite.setBit(1 + bit, ((id - DataBlockObjectIdFirst) >> bit) & 1);
   arrive(client, first);
   std::vector<std::string> texts = capture.texts();
   EXPECT_NE(std::find(texts.begin(), texts.end(),
                       "A 'OtherDataBlock' datablock with id: " + std::to_string(id) +
                           " already existed. Clobbering it with new 'TestDataBlock' datablock "
                           "from server."),
             texts.end());
   TestDataBlock* replaced = dynamic_cast<TestDataBlock*>(Sim::findObject(id));
   ASSERT_NE(replaced, nullptr);
   EXPECT_EQ(replaced->value, 13);
}

TEST_F(DataBlocks, ADecalDatablockReachesTheClientWhole)
{
   DecalData* sent = new DecalData;
   sent->sizeX = 2.0f;
   sent->scaleOverTime = 1.5f;
   sent->textureName = StringTable->insert("marks/scorch");
   sent->selfIlluminated = true;
   sent->lifeSpan = 7000;
   sent->priority = DecalData::PriorityHigh;
   ASSERT_TRUE(sent->assignId() && sent->registerObject());
   const SimObjectId id = sent->getId();
   std::vector<U8> bytes = packFor(server, sent);
   sent->deleteObject();  // the client meets it as a stranger

   ConsoleCapture capture;
   arrive(client, bytes);
   DecalData* received = dynamic_cast<DecalData*>(Sim::findObject(id));
   ASSERT_NE(received, nullptr);
   EXPECT_FALSE(received->isPacked()) << "read from the stream, then preloaded";
   EXPECT_EQ(received->sizeX, 2.0f);
   EXPECT_EQ(received->sizeY, 1.0f);
   EXPECT_EQ(received->scaleOverTime, 1.5f);
   EXPECT_STREQ(received->textureName, "marks/scorch");
   EXPECT_TRUE(received->selfIlluminated);
   EXPECT_EQ(received->lifeSpan, 7000);
   EXPECT_EQ(received->priority, DecalData::PriorityHigh);
   // The client preloads it, which needs the texture it does not have.
   std::vector<std::string> texts = capture.texts();
   EXPECT_NE(std::find(texts.begin(), texts.end(),
                       "Unable to load texture: marks/scorch for decal!"),
             texts.end());
}

TEST_F(DataBlocks, AClassThatIsNoDataBlockEndsTheConnection)
{
   ConsoleCapture capture;
   server->postNetEvent(new ForgedDataBlockEvent);
   frame();
   EXPECT_FALSE(clientAlive());
   std::vector<std::string> texts = capture.texts();
   EXPECT_NE(std::find(texts.begin(), texts.end(),
                       "Connection error: Invalid packet in SimDataBlockEvent::unpack()."),
             texts.end());
}

TEST_F(DataBlocks, AFailingPreloadEndsTheConnectionAfterOneFilePass)
{
   ConsoleCapture capture;
   TestDataBlock* block = makeBlock(31);
   block->failPreload = true;
   SimObjectId id = block->getId();
   server->transmitDataBlocks(4);
   server->holdPackets = true;
   frame();
   ASSERT_FALSE(server->held.empty());
   block->deleteObject();  // the client meets the id as a stranger
   server->deliverHeld(0, client);

   EXPECT_FALSE(clientAlive());
   std::string preload = "preload " + std::to_string(id) + " 31";
   EXPECT_EQ(blockLog(), (std::vector<std::string>{"unpack 31", preload, preload}));
   std::vector<std::string> texts = capture.texts();
   EXPECT_NE(std::find(texts.begin(), texts.end(), "Connection error: no shape for block 31."),
             texts.end());
}

TEST_F(DataBlocks, MissionChecksumGoesToTheClientOnly)
{
   EXPECT_EQ(client->getMissionCRC(), 0xFFFFFFFFu);
   Con::evaluate((std::to_string(serverId) + ".setMissionCRC(5);").c_str(), false, nullptr);
   client->setMissionCRC(9);  // from the client end: nothing is sent
   for (int i = 0; i < 3; ++i)
      frame();
   ASSERT_TRUE(clientAlive());
   EXPECT_EQ(client->getMissionCRC(), 5u);
   EXPECT_EQ(server->getMissionCRC(), 0xFFFFFFFFu);
}

} // namespace
