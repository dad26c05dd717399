// Moves: quantising, the wire and record forms, the move variables, and the
// move queue of a game connection with its flow control.
#include "gameTestHelpers.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "sim/moveManager.h"

#include <cmath>
#include <limits>

namespace {

// Checks the path of a move from script variables to the server. MoveManager samples the
// variables, clamp turns the floats into integer codes, and unclamp derives the floats again from
// the codes, so both ends work with the same values; the helper here does that round trip. The
// GamePair tests then push moves into a connection's queue, write and read them as packets, run
// them with getMoveList followed by clearMoves, and drop them by acknowledgement. Script variables
// and trigger counters are global, so tests set them back.
Move quantised(F32 yaw, F32 x)
{
   Move move = NullMove;
   move.yaw = yaw;
   move.x = x;
   move.clamp();
   move.unclamp();
   return move;
}

TEST(Move, AnglesQuantiseToSixteenBitsAndComeBackInMinusPiToPi)
{
   // The code is the angle times 65536 / 2pi, cut to a whole number and kept to 16 bits. For -0.5
   // that is -5215.19, cut to -5215, stored as 65536 - 5215 = 60321. Pi gives 32768, which reads
   // back as the negative end, -pi.
   const struct
   {
      F32 angle;
      U32 code;
      F32 back;
   } cases[] = {
      {3.1415927f, 32768, -3.1415927f},
      {-0.5f, 60321, -0.4999819f},
      {0.0f, 0, 0.0f},
      {6.2831855f, 0, 0.0f},  // a whole turn wraps to nothing
      {std::numeric_limits<F32>::quiet_NaN(), 0, 0.0f},
      {std::numeric_limits<F32>::infinity(), 0, 0.0f},
      {1e30f, 0, 0.0f},  // far beyond 2^64: its low bits are 0
   };
   for (const auto& c : cases)
   {
      Move move = quantised(c.angle, 0.0f);
      EXPECT_EQ(move.pyaw, c.code) << c.angle;
      EXPECT_NEAR(move.yaw, c.back, 1e-6f) << c.angle;
   }
}

TEST(Move, AxesQuantiseToThirtyThreeSteps)
{
   // The code is (value + 1) * 16, cut and not rounded: 0.99 gives 31.84 and so 31. Values outside
   // -1..1 take the nearest end. NaN takes code 0, which comes back as -1.
   const struct
   {
      F32 value;
      S32 code;
   } cases[] = {{-1.0f, 0},  {0.0f, 16}, {1.0f, 32}, {0.99f, 31},
                {1.5f, 32},  {-7.0f, 0}, {std::numeric_limits<F32>::quiet_NaN(), 0}};
   for (const auto& c : cases)
   {
      Move move = quantised(0.0f, c.value);
      EXPECT_EQ(move.px, c.code) << c.value;
      EXPECT_FLOAT_EQ(move.x, F32(c.code - 16) / 16.0f) << c.value;
   }
}

TEST(Move, PackedFormAndItsLimits)
{
   U8 buffer[64] = {};
   BitStream stream(buffer, sizeof(buffer));
   NullMove.pack(&stream);
   // Three angle flags, three axes of 6 bits, the free look flag and six triggers: 3 + 18 + 1 + 6
   // = 28 bits.
   EXPECT_EQ(stream.getCurPos(), 28u) << "a still move";

   Move move = NullMove;
   move.yaw = -0.5f;
   move.roll = 1.0f;
   move.y = 0.5f;
   move.freeLook = true;
   move.trigger[5] = true;
   move.clamp();
   move.unclamp();
   stream.setBuffer(buffer, sizeof(buffer));
   move.pack(&stream);
   // Yaw and roll are not zero and add 16 bits each; the zero pitch costs only its flag.
   EXPECT_EQ(stream.getCurPos(), 28u + 32u);
   stream.setCurPos(0);
   Move back = NullMove;
   back.unpack(&stream);
   EXPECT_EQ(back.pyaw, move.pyaw);
   EXPECT_EQ(back.ppitch, 0u);
   EXPECT_EQ(back.proll, move.proll);
   EXPECT_FLOAT_EQ(back.yaw, move.yaw);
   EXPECT_FLOAT_EQ(back.y, 0.5f);
   EXPECT_TRUE(back.freeLook);
   EXPECT_TRUE(back.trigger[5]);
   EXPECT_FALSE(back.trigger[0]);

   // Six bits allow axis codes up to 63; a received move stays in -1..1.
   memset(buffer, 0, sizeof(buffer));
   stream.setBuffer(buffer, sizeof(buffer));
   // Built by hand, since pack would not produce such codes: no angles, then x, y and z. The
   // zeroed rest of the buffer reads as no free look and no triggers.
   stream.writeInt(0, 3);
   stream.writeInt(63, 6);
   stream.writeInt(40, 6);
   stream.writeInt(16, 6);
   stream.setCurPos(0);
   back.unpack(&stream);
   EXPECT_EQ(back.px, 32);
   // Without the limit, code 63 would give (63 - 16) / 16 = 2.9375, a move almost three times too
   // fast.
   EXPECT_FLOAT_EQ(back.x, 1.0f);
   EXPECT_FLOAT_EQ(back.y, 1.0f);
   EXPECT_FLOAT_EQ(back.z, 0.0f);
}

TEST(Move, RecordFormIsSixtyFourLittleEndianBytes)
{
   Move move = NullMove;
   move.px = 1;
   move.pyaw = 0xEBA1;
   move.x = 1.0f;
   move.id = 0x01020304;
   move.sendCount = 3;
   move.freeLook = true;
   move.trigger[0] = true;
   move.trigger[5] = true;
   U8 record[Move::RecordSize];
   // The filler exposes bytes that writeRecord leaves untouched, such as the last one, which must
   // be written as 0.
   memset(record, 0xCC, sizeof(record));
   move.writeRecord(record);
   EXPECT_EQ(record[0], 1);
   EXPECT_EQ(record[4], 16);  // py
   EXPECT_EQ(record[12], 0xA1);
   EXPECT_EQ(record[13], 0xEB);
   EXPECT_EQ(record[27], 0x3F);  // 1.0f = 0x3F800000
   EXPECT_EQ(record[48], 0x04);
   EXPECT_EQ(record[51], 0x01);
   EXPECT_EQ(record[52], 3);
   EXPECT_EQ(record[56], 1);
   EXPECT_EQ(record[57], 1);
   EXPECT_EQ(record[58], 0);
   EXPECT_EQ(record[62], 1);
   EXPECT_EQ(record[63], 0);

   Move back;
   back.readRecord(record);
   // Writing the record again compares the fields not checked one by one above, and needs no
   // knowledge of their offsets.
   U8 again[Move::RecordSize];
   back.writeRecord(again);
   EXPECT_EQ(memcmp(record, again, sizeof(record)), 0);
}

struct MoveVariables : ::testing::Test
{
   void SetUp() override
   {
      MoveManager::init();
      // The counters are static and would carry presses from one test into the next.
      for (S32 i = 0; i < S32(Move::TriggerCount); ++i)
         MoveManager::mTriggerCount[i] = MoveManager::mPrevTriggerCount[i] = 0;
   }
};

TEST_F(MoveVariables, BoundToScriptAndSampledOnce)
{
   // Opposite directions are subtracted: y = 1 - 0.25 = 0.75 and x = 0 - 0.5 = -0.5. The yaw adds
   // the one-shot angle and the speed, 0.5 + 0.25 = 0.75, giving code 7822; the second sample has
   // the speed alone and gives 2607.
   Con::setFloatVariable("mvForwardAction", 1.0f);
   Con::setFloatVariable("mvBackwardAction", 0.25f);
   Con::setFloatVariable("mvLeftAction", 0.5f);
   Con::setFloatVariable("mvYaw", 0.5f);
   Con::setFloatVariable("mvYawLeftSpeed", 0.25f);
   Con::setBoolVariable("mvFreeLook", true);
   Move move = MoveManager::sample();
   EXPECT_FLOAT_EQ(move.y, 0.75f);
   EXPECT_FLOAT_EQ(move.x, -0.5f);
   EXPECT_EQ(move.pyaw, U32(0.75 * 10430.378350470453));
   EXPECT_TRUE(move.freeLook);
   // The one-shot angle is spent; the speeds stay.
   EXPECT_FLOAT_EQ(Con::getFloatVariable("mvYaw"), 0.0f);
   move = MoveManager::sample();
   EXPECT_EQ(move.pyaw, U32(0.25 * 10430.378350470453));

   for (const char* name : {"mvForwardAction", "mvBackwardAction", "mvLeftAction",
                            "mvYawLeftSpeed"})
      Con::setFloatVariable(name, 0.0f);
   Con::setBoolVariable("mvFreeLook", false);
}

TEST_F(MoveVariables, TriggerCountersGivePressesAndHolds)
{
   // (last, now) -> trigger in the move
   const struct
   {
      // An odd count means the button is down now. From one even count to another, as 0 to 2, it
      // was pressed and let go between two samples, and the press is still reported once. From 1
      // to 2 only a press already reported has ended.
      S32 last;
      S32 now;
      bool held;
   } cases[] = {{0, 2, true}, {1, 1, true}, {2, 2, false}, {0, 1, true}, {1, 2, false}, {3, 4, false}};
   for (const auto& c : cases)
   {
      MoveManager::mPrevTriggerCount[3] = c.last;
      Con::setIntVariable("mvTriggerCount3", c.now);
      Move move = MoveManager::sample();
      EXPECT_EQ(move.trigger[3], c.held) << c.last << " -> " << c.now;
      // Sampling stores the current count as the last one, so a short press is not reported twice.
      EXPECT_EQ(MoveManager::mPrevTriggerCount[3], c.now);
   }
   Con::setIntVariable("mvTriggerCount3", 0);
   MoveManager::mPrevTriggerCount[3] = 0;
}

// --- the move queue -------------------------------------------------------------------------

/// Queues n moves on the client end.
void queueMoves(GameConnection* connection, U32 n)
{
   for (U32 i = 0; i < n; ++i)
      connection->pushMove(NullMove);
}

TEST_F(GamePair, WritingMovesSendsEachAtMostFourTimes)
{
   // 31 queued: four packets carry the first 30; then the 31st goes alone.
   queueMoves(client, 31);
   U8 buffer[512];
   // A packet holds at most 30 moves and starts at the first one sent fewer than four times. The
   // 31st therefore waits until the fifth packet, whose start is 30 further on.
   for (U32 send = 0; send < 5; ++send)
   {
      BitStream stream(buffer, sizeof(buffer));
      client->moveWritePacket(&stream);
      stream.setCurPos(0);
      EXPECT_EQ(U32(stream.readInt(32)), client->mLastMoveAck + (send < 4 ? 0 : 30)) << send;
      EXPECT_EQ(stream.readInt(5), send < 4 ? 30 : 1) << send;
   }
   EXPECT_EQ(client->getQueuedMove(0)->sendCount, 4u);
   EXPECT_EQ(client->getQueuedMove(30)->sendCount, 1u);
}

TEST_F(GamePair, OnlyTheLastMoveGoesOnceAllWereSentFourTimes)
{
   queueMoves(client, 31);
   // The queue hands out const moves, so the cast is needed to mark them as sent without writing
   // packets.
   for (U32 i = 0; i < 31; ++i)
      const_cast<Move*>(client->getQueuedMove(i))->sendCount = 4;
   U8 buffer[64];
   BitStream stream(buffer, sizeof(buffer));
   client->moveWritePacket(&stream);
   // Start, count and one still move. The last move goes out again although its limit is reached,
   // and its count rises to 5.
   EXPECT_EQ(stream.getCurPos(), 32u + 5u + 28u);
   stream.setCurPos(0);
   EXPECT_EQ(U32(stream.readInt(32)), client->mLastMoveAck + 30);
   EXPECT_EQ(stream.readInt(5), 1);
   EXPECT_EQ(client->getQueuedMove(30)->sendCount, 5u);
}

/// A move part: start, count, count still moves.
void writeMovePart(BitStream* stream, U32 start, U32 count)
{
   stream->writeInt(S32(start), 32);
   stream->writeInt(S32(count), 5);
   for (U32 i = 0; i < count; ++i)
      NullMove.pack(stream);
}

TEST_F(GamePair, ReadingMovesSkipsWhatArrivedBefore)
{
   // The acknowledged number is the id of the next move expected. With 100, the moves 95 to 102
   // bring 100, 101 and 102 as new and raise it to 103.
   server->mLastMoveAck = 100;
   // The last start is 0xC0000014, larger than the acknowledged number as an unsigned value. Only
   // the signed difference, -0x7FFFFFF0, shows that it lies behind.
   const struct
   {
      U32 start;
      U32 count;
      U32 added;
      U32 ackAfter;
   } cases[] = {
      {95, 3, 0, 100},   // all three arrived before
      {95, 8, 3, 103},   // the last three are new
      {103, 2, 2, 105},  // exactly the next ones
      {110, 1, 1, 111},  // a gap: the lost moves are given up
      {0x40000000u, 4, 4, 0x40000004u},  // far ahead
      {0x40000004u - 0x7FFFFFF0u, 4, 0, 0x40000004u},  // far behind, across the 32-bit wrap
   };
   U32 queued = 0;
   for (const auto& c : cases)
   {
      U8 buffer[256] = {};
      BitStream stream(buffer, sizeof(buffer));
      writeMovePart(&stream, c.start, c.count);
      stream.setCurPos(0);
      NetConnection::clearLastError();
      server->moveReadPacket(&stream);
      EXPECT_FALSE(NetConnection::hasLastError());
      queued += c.added;
      EXPECT_EQ(server->getMoveQueueSize(), queued) << c.start << " " << c.count;
      EXPECT_EQ(server->mLastMoveAck, c.ackAfter);
   }
   EXPECT_EQ(server->getQueuedMove(queued - 1)->id, 0x40000003u);
}

TEST_F(GamePair, MovesCutShortAreNotKept)
{
   server->mLastMoveAck = 0;
   U8 buffer[16] = {};
   BitStream stream(buffer, sizeof(buffer));
   stream.writeInt(0, 32);
   stream.writeInt(31, 5);  // 31 moves do not fit in what follows
   stream.setCurPos(0);
   NetConnection::clearLastError();
   server->moveReadPacket(&stream);
   EXPECT_STREQ(NetConnection::getLastError(), "Invalid packet.");
   // After the 37 bits of start and count, 91 bits remain, enough for three still moves. Those are
   // given up too, and the acknowledged number stays, so nothing counts as received.
   EXPECT_EQ(server->getMoveQueueSize(), 0u);
   EXPECT_EQ(server->mLastMoveAck, 0u);
   NetConnection::clearLastError();
}

TEST_F(GamePair, TheCreditLimitsTheMovesRunAndDropsTheRest)
{
   TestShape* shape = makeShape();
   extra.push_back(shape->getId());
   server->setControlObject(shape);
   queueMoves(server, 5);
   // With five queued and credit for two, getMoveList hands out two, spends the credit and drops
   // the other three. clearMoves then removes the two that were run.
   server->mMoveCredit = 2;
   Move* moves;
   U32 count;
   server->getMoveList(&moves, &count);
   EXPECT_EQ(count, 2u);
   EXPECT_EQ(server->mMoveCredit, 0u);
   EXPECT_EQ(server->getMoveQueueSize(), 2u);
   server->clearMoves(count);
   EXPECT_FALSE(server->areMovesPending());

   // The credit grows with the server's ticks, to at most 30.
   server->incMoveCredit(12);
   EXPECT_EQ(server->mMoveCredit, 12u);
   // Adding first and limiting afterwards would wrap to 12 - 1 = 11, so this checks that the limit
   // holds for the largest step as well.
   server->incMoveCredit(0xFFFFFFFFu);
   EXPECT_EQ(server->mMoveCredit, 30u);
   // Without a control object the queue is dropped.
   queueMoves(server, 3);
   server->setControlObject(nullptr);
   server->incMoveCredit(1);
   EXPECT_EQ(server->getMoveQueueSize(), 0u);
}

TEST_F(GamePair, TheClientCollectsWhileFortyFiveOrFewerAreQueued)
{
   queueMoves(client, 45);
   client->collectMove();
   EXPECT_EQ(client->getMoveQueueSize(), 46u);
   client->collectMove();
   EXPECT_EQ(client->getMoveQueueSize(), 46u);
   EXPECT_EQ(client->getQueuedMove(45)->id, client->mFirstMoveIndex + 45);
}

TEST_F(GamePair, ThirtyMovesRunAndUnacknowledgedStopTheClientsTicks)
{
   queueMoves(client, 30);
   EXPECT_FALSE(client->isBacklogged()) << "none has run yet";
   EXPECT_TRUE(client->areMovesPending());
   Move* moves;
   U32 count;
   client->getMoveList(&moves, &count);
   EXPECT_EQ(count, 30u);
   // On the client, clearMoves only marks the moves as run. They stay queued until acknowledged,
   // because they may have to be sent again.
   client->clearMoves(count);
   EXPECT_FALSE(client->areMovesPending());
   EXPECT_TRUE(client->isBacklogged());
   EXPECT_FALSE(server->isBacklogged()) << "only the client end";

   U32 tick = gClientProcessList.getLastTick();
   EXPECT_FALSE(gClientProcessList.advanceClientTime(64));
   EXPECT_EQ(client->getMoveQueueSize(), 30u) << "no move collected";
   EXPECT_EQ(gClientProcessList.getLastTick(), tick + 64) << "the ticks are skipped";
}

TEST_F(GamePair, TheAcknowledgementDropsMovesTheServerHas)
{
   queueMoves(client, 10);
   // Two of the ten moves count as run, so the first acknowledgement, 4 further on, also has to
   // pull the run position forward.
   client->mLastClientMove = client->mFirstMoveIndex + 2;
   const struct
   {
      U32 ack;  ///< relative to the first queued move
      U32 queuedAfter;
   } cases[] = {{4, 6}, {2, 6}, {100, 0}};  // below the first is raised; beyond the queue is the queue
   // Taken once before the loop, since each acknowledgement may move the connection's own first
   // index. The second case, 2, thus lies below the first index, which is 4 further on by then.
   U32 first = client->mFirstMoveIndex;
   for (const auto& c : cases)
   {
      U8 buffer[16] = {};
      BitStream stream(buffer, sizeof(buffer));
      stream.writeInt(S32(first + c.ack), 32);
      stream.writeFlag(false);
      stream.writeFlag(false);
      stream.setCurPos(0);
      client->readControlPart(&stream);
      EXPECT_EQ(client->getMoveQueueSize(), c.queuedAfter);
      EXPECT_EQ(client->mFirstMoveIndex, client->mLastMoveAck);
      EXPECT_GE(client->mLastClientMove, client->mLastMoveAck);
      Move* moves;
      U32 count;
      client->getMoveList(&moves, &count);
      // The moves to run start at the run position, so the list must stay inside what the
      // acknowledgement left in the queue.
      EXPECT_LE(count, client->getMoveQueueSize());
   }
}

} // namespace
