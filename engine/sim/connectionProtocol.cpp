#include "sim/connectionProtocol.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "platform/platform.h"

NetStatistics gNetStats;
bool gNetLogging = false;

namespace {

const char* const PacketTypeNames[] = {"DataPacket", "PingPacket", "AckPacket"};

/// A 9-bit wire number widened against a 32-bit counter: the counter's high
/// bits, one lap (512) later when that would fall behind the counter.
U32 widenSequence(U32 wire, U32 counter)
{
   U32 wide = (counter & ~0x1FFu) | wire;
   if (wide < counter)
      wide += 512;
   return wide;
}

} // namespace

ConnectionProtocol::ConnectionProtocol()
{
   for (U32& seq : mAckAtSend)
      seq = 0;
}

ConnectionProtocol::~ConnectionProtocol()
{
   for (DeletionWatch* watch = mWatches; watch; watch = watch->mPrevious)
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

   U32 seqWide = widenSequence(seq, mLastReceivedSeq);
   if (seqWide > mLastReceivedSeq + 31)
      return;
   U32 ackWide = widenSequence(highestAck, mHighestAckedSeq);
   if (ackWide > mLastSentSeq)
      return;

   if (gNetLogging)
   {
      for (U32 missed = mLastReceivedSeq + 1; missed < seqWide; missed++)
         Con::printf("Not recv %d", missed);
      Con::printf("Recv %d %s", seqWide, PacketTypeNames[packetType]);
   }

   mAckMask <<= seqWide - mLastReceivedSeq;
   if (packetType == DataPacket)
      mAckMask |= 1;

   // Verdicts run into the layers above, which may call out: the connection
   // can be gone when one returns.
   DeletionWatch watch(this);
   for (U32 seqAcked = mHighestAckedSeq + 1; seqAcked <= ackWide; seqAcked++)
   {
      U32 bit = ackWide - seqAcked;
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
   // Receiving keeps the acknowledged number within 32 of the last received
   // one, so that the acknowledgement mask of a header fits its 4 bytes.
   return mLastReceivedSeq - mLastAckedReceivedSeq <= 32;
}

ConsoleFunction(DNetSetLogging, void, 2, 2, "")
{
   gNetLogging = strToBool(argv[1]);
}
