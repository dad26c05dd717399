#pragma once
// ConnectionProtocol: the packet layer under every connection.  It numbers
// the data packets it sends, acknowledges the ones it receives, and tells the
// layer above exactly once per data packet, in sending order, whether the
// peer got it.  It has no timers: pinging and giving up belong to
// NetConnection, its one subclass.
//
// Every game packet opens with this header (bit order, low bit first):
//
//   bits  field
//   1     game-packet flag, always 1 (handshake packets have an even first byte)
//   1     connect-sequence bit: the low bit of the connection's number, so a
//         late packet of an earlier connection between the same peers is dropped
//   9     sequence number: lastSentSeq mod 512 (after the increment of a data packet)
//   9     highest received: lastReceivedSeq mod 512
//   2     type: 0 data, 1 ping, 2 ack (3 never sent; dropped)
//   3     ack byte count n: (lastReceivedSeq - lastAckedReceivedSeq + 7) / 8, 0 to 4
//   8n    the low 8n bits of the receive mask
//
// 25 bits with nothing to acknowledge, at most 57.  Ping and ack packets are
// the header alone and do not advance the sequence number.
//
// Counters are 32-bit and only rise; the wire carries their low 9 bits and
// the receiver widens them against its own counters.  The window stays
// below 32 packets on both sides: NetConnection stops sending data packets
// while 30 are unacknowledged (windowFull), and a received number more than
// 31 ahead is dropped, so a 32-bit mask always covers what is unacknowledged.

#include "platform/types.h"

class BitStream;

/// The network statistics scripts read as $Stats:: globals.
struct NetStatistics
{
   S32 bitsSent = 0;      ///< size limit in bytes of the stream of the last packet sent
   S32 bitsReceived = 0;  ///< size in bytes of the last game packet received
   S32 ghostUpdates = 0;  ///< ghost updates read, ever rising
};
extern NetStatistics gNetStats;

/// The protocol's log switch (DNetSetLogging); off at start.
extern bool gNetLogging;

class ConnectionProtocol
{
public:
   enum PacketType : U32
   {
      DataPacket = 0,
      PingPacket = 1,
      AckPacket = 2,
      InvalidPacketType = 3,
   };

   enum : U32
   {
      /// Data packets in flight before the sender waits for acknowledgements.
      MaxUnackedPackets = 30,
      /// The byte size of the buffer ping and ack packets are built in.
      HeaderPacketSize = 16,
      /// Bytes of protocol state in a demo's start block: 38 words and a flag.
      DemoStateSize = 38 * 4 + 1,
   };

   ConnectionProtocol();
   virtual ~ConnectionProtocol();
   ConnectionProtocol(const ConnectionProtocol&) = delete;
   ConnectionProtocol& operator=(const ConnectionProtocol&) = delete;

   /// Writes the header of a packet of the type; a data packet takes the next
   /// sequence number.
   void buildSendPacketHeader(BitStream* stream, S32 packetType = DataPacket);
   void sendPingPacket();
   void sendAckPacket();
   /// True while MaxUnackedPackets data packets wait for their verdict.
   bool windowFull() const { return mLastSentSeq - mHighestAckedSeq >= MaxUnackedPackets; }

   // --- operations of the connection, in the order of its other layers ---------------

   /// The protocol state for a demo's start block, little-endian.
   virtual void writeDemoState(BitStream* stream);
   virtual bool readDemoState(BitStream* stream);
   /// Checks and reads the header of a received game packet; foreign, stale,
   /// far-ahead and malformed packets are dropped without any change.
   virtual void processRawPacket(BitStream* stream);
   /// Hands the bytes written to the stream to the transport.
   virtual void sendPacket(BitStream* stream) = 0;
   /// Every accepted packet.
   virtual void resetPingTimer() = 0;
   /// The first acknowledgement of a data packet.
   virtual void onEstablished() = 0;
   /// The verdict on the oldest unreported data packet.
   virtual void onPacketNotify(bool received) = 0;
   /// The body of a new data packet; the stream stands after the header.
   virtual void handleDataPacket(BitStream* stream) = 0;

   U32 getConnectSequence() const { return mConnectSequence; }
   void setConnectSequence(U32 sequence) { mConnectSequence = sequence; }
   bool isEstablished() const { return mEstablished; }
   U32 getLastSentSeq() const { return mLastSentSeq; }
   U32 getLastReceivedSeq() const { return mLastReceivedSeq; }
   U32 getHighestAckedSeq() const { return mHighestAckedSeq; }

protected:
   /// Learns whether the connection it watches was destroyed while calling
   /// out (into the peer, into script): code that calls out keeps one on its
   /// stack and touches the connection again only while it is alive.
   /// The watches of all connections form one stack, as the calls that make
   /// them nest; a destroyed connection marks its own, and a watch never
   /// touches its connection's memory when it goes.
   class DeletionWatch
   {
   public:
      explicit DeletionWatch(ConnectionProtocol* watched) : mWatched(watched), mPrevious(sTop)
      {
         sTop = this;
      }
      ~DeletionWatch() { sTop = mPrevious; }
      DeletionWatch(const DeletionWatch&) = delete;
      DeletionWatch& operator=(const DeletionWatch&) = delete;

      bool isGone() const { return mGone; }

   private:
      friend class ConnectionProtocol;
      static DeletionWatch* sTop;  ///< the newest watch of any connection
      ConnectionProtocol* mWatched;
      DeletionWatch* mPrevious;
      bool mGone = false;
   };

   U32 mAckAtSend[32];  ///< per sent data packet (index seq mod 32): lastReceivedSeq then
   U32 mLastReceivedSeq = 0;
   U32 mHighestAckedSeq = 0;
   U32 mLastSentSeq = 0;
   U32 mAckMask = 0;  ///< bit i: packet lastReceivedSeq - i arrived
   U32 mConnectSequence = 0;
   /// Received packets up to here are known to the peer: they need no more
   /// acknowledging.
   U32 mLastAckedReceivedSeq = 0;
   bool mEstablished = false;

private:
   /// A ping or an ack: the header alone, built on the stack.
   void sendHeaderPacket(S32 packetType, const char* logFormat);
};
