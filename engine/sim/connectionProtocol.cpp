#include "sim/connectionProtocol.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "platform/platform.h"

NetStatistics gNetStats;
bool gNetLogging = false;

namespace {

const char* const PacketTypeNames[] = {"DataPacket", "PingPacket", "AckPacket"};

/// How far a 9-bit wire number lies at or after a 32-bit counter: the
/// counter plus this is the number widened.  Counted as a distance, so
/// neither the widening nor a walk up to it can wrap past the top of the
/// counters' range.
U32 distanceAhead(U32 wire, U32 counter) { return (wire - counter) & 0x1FFu; }

/// Whether the counter value lies at or before the other one, counted
/// modulo 2^32 as the counters are.
bool isAtOrBefore(U32 value, U32 counter) { return counter - value < 0x80000000u; }

} // namespace

ConnectionProtocol::DeletionWatch* ConnectionProtocol::DeletionWatch::sTop = nullptr;

ConnectionProtocol::ConnectionProtocol()
{
   for (U32& seq : mAckAtSend)
      seq = 0;
}

ConnectionProtocol::~ConnectionProtocol()
{
   for (DeletionWatch* watch = DeletionWatch::sTop; watch; watch = watch->mPrevious)
      if (watch->mWatched == this)
         watch->mGone = true;
}

void ConnectionProtocol::buildSendPacketHeader(BitStream* stream, S32 packetType)
{
   S32 ackByteCount = S32((mLastReceivedSeq - mLastAckedReceivedSeq + 7) >> 3);
   if (packetType == DataPacket)
      mLastSentSeq++;

   stream->writeFlag(true);
   stream->writeInt(S32(mConnectSequence & 1), 1);
   stream->writeInt(S32(mLastSentSeq & 0x1FF), 9);
   stream->writeInt(S32(mLastReceivedSeq & 0x1FF), 9);
   stream->writeInt(packetType, 2);
   stream->writeInt(ackByteCount, 3);
   stream->writeInt(S32(mAckMask), ackByteCount * 8);

   if (gNetLogging)
      Con::printf("build hdr %d %d", mLastSentSeq, packetType);
   if (packetType == DataPacket)
      mAckAtSend[mLastSentSeq & 0x1F] = mLastReceivedSeq;
}

void ConnectionProtocol::sendPingPacket() { sendHeaderPacket(PingPacket, "send ping %d"); }

void ConnectionProtocol::sendAckPacket() { sendHeaderPacket(AckPacket, "send ack %d"); }

void ConnectionProtocol::sendHeaderPacket(S32 packetType, const char* logFormat)
{
   U8 buffer[HeaderPacketSize];
   BitStream stream(buffer, sizeof(buffer));
   buildSendPacketHeader(&stream, packetType);
   if (gNetLogging)
      Con::printf(logFormat, mLastSentSeq);
   sendPacket(&stream);
}

void ConnectionProtocol::processRawPacket(BitStream* stream)
{
   gNetStats.bitsReceived = S32(stream->getStreamSize());

   stream->readFlag();  // the game-packet flag: the caller has sorted the packet already
   U32 connectSeqBit = U32(stream->readInt(1));
   U32 seq = U32(stream->readInt(9));
   U32 highestAck = U32(stream->readInt(9));
   U32 packetType = U32(stream->readInt(2));
   S32 ackByteCount = stream->readInt(3);

   if (connectSeqBit != (mConnectSequence & 1) || ackByteCount > 4 ||
       packetType == InvalidPacketType)
      return;

   U32 ackMask = U32(stream->readInt(ackByteCount * 8));
   // A packet that ends inside its header carries nothing that can be trusted.
   if (!stream->isValid())
      return;

   U32 seqAhead = distanceAhead(seq, mLastReceivedSeq);
   if (seqAhead > 31)
      return;
   U32 ackAhead = distanceAhead(highestAck, mHighestAckedSeq);
   if (ackAhead > mLastSentSeq - mHighestAckedSeq)
      return;
   U32 seqWide = mLastReceivedSeq + seqAhead;
   U32 ackWide = mHighestAckedSeq + ackAhead;

   if (gNetLogging)
   {
      for (U32 missed = 1; missed < seqAhead; missed++)
         Con::printf("Not recv %d", mLastReceivedSeq + missed);
      Con::printf("Recv %d %s", seqWide, PacketTypeNames[packetType]);
   }

   mAckMask <<= seqAhead;
   if (packetType == DataPacket)
      mAckMask |= 1;

   // Verdicts run into the layers above, which may call out: the connection
   // can be gone when one returns.
   DeletionWatch watch(this);
   for (U32 step = 1; step <= ackAhead; step++)
   {
      U32 seqAcked = mHighestAckedSeq + step;
      U32 bit = ackAhead - step;
      bool received = bit < 32 && ((ackMask >> bit) & 1);
      onPacketNotify(received);
      if (watch.isGone())
         return;
      if (gNetLogging)
         Con::printf("Ack %d %d", seqAcked, received);
      if (received)
      {
         mLastAckedReceivedSeq = mAckAtSend[seqAcked & 0x1F];
         if (!mEstablished)
         {
            mEstablished = true;
            onEstablished();
            if (watch.isGone())
               return;
         }
      }
   }

   if (seqWide - mLastAckedReceivedSeq > 32)
      mLastAckedReceivedSeq = seqWide - 32;
   mHighestAckedSeq = ackWide;

   if (packetType == PingPacket)
   {
      sendAckPacket();
      if (watch.isGone())
         return;
   }

   resetPingTimer();
   if (packetType == DataPacket && seqWide != mLastReceivedSeq)
   {
      handleDataPacket(stream);
      if (watch.isGone())
         return;
   }
   mLastReceivedSeq = seqWide;
}

void ConnectionProtocol::writeDemoState(BitStream* stream)
{
   for (U32 seq : mAckAtSend)
      stream->write(seq);
   stream->write(mLastReceivedSeq);
   stream->write(mHighestAckedSeq);
   stream->write(mLastSentSeq);
   stream->write(mAckMask);
   stream->write(mConnectSequence);
   stream->write(mLastAckedReceivedSeq);
   stream->write(U8(mEstablished ? 1 : 0));
}

bool ConnectionProtocol::readDemoState(BitStream* stream)
{
   for (U32& seq : mAckAtSend)
      stream->read(&seq);
   stream->read(&mLastReceivedSeq);
   stream->read(&mHighestAckedSeq);
   stream->read(&mLastSentSeq);
   stream->read(&mAckMask);
   stream->read(&mConnectSequence);
   stream->read(&mLastAckedReceivedSeq);
   U8 established;
   if (stream->read(&established))
      mEstablished = established != 0;
   if (!stream->isValid())
      return false;
   // The counters keep within the windows that sending and receiving keep
   // them in: the acknowledged number within 32 of the last received one
   // (the acknowledgement mask of a header fits its 4 bytes), no more data
   // packets without a verdict than the window lets out, and each of those
   // sent when no more had been received than now.
   if (mLastReceivedSeq - mLastAckedReceivedSeq > 32 || mLastSentSeq - mHighestAckedSeq > MaxUnackedPackets)
      return false;
   for (U32 step = 1; step <= mLastSentSeq - mHighestAckedSeq; step++)
      if (!isAtOrBefore(mAckAtSend[(mHighestAckedSeq + step) & 0x1F], mLastReceivedSeq))
         return false;
   return true;
}

ConsoleFunction(DNetSetLogging, void, 2, 2, "")
{
   gNetLogging = strToBool(argv[1]);
}
