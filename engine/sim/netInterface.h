#pragma once
// The network interface: the one entry point for packets from the packet
// device, and the owner of the connect handshake.
//
// A received packet whose first bit is 1 is a game packet: it goes to the
// connection registered for the sender's address and is dropped when there
// is none.  Any other packet belongs to the handshake: byte-aligned, its
// first byte the (even) type, 4-byte values little-endian, strings in the
// bit stream's string form:
//
//   type    packet              after the type             sent by
//   0..22   information         -                          nobody (handleInfoPacket)
//   26      challenge request   sequence                   the initiating end
//   30      challenge response  sequence, 4-word digest    the answering end
//   32      connect request     sequence, digest, class    the initiating end
//                               name, the connection's request
//   34      connect reject      sequence, reason           the answering end
//   36      connect accept      sequence, the connection's the answering end
//                               accept
//   38      disconnect          sequence, reason           either end
//
// The sequence is the initiating connection's handshake sequence.  The
// digest is keyed by a secret of this process (drawn once, from the real
// clock through the journal into an R250 generator) and binds the sequence
// to the address that asked for it, so a connect request must come from the
// address the challenge was answered to.  The initiating end re-sends the
// packet of its stage every 2.5 s, at most 5 times, then gives up.
//
// Local connections never come through here.  The one object is a static
// object of the program, made before the entry function runs; main thread
// only.

#include "console/simObject.h"
#include "platform/platformNet.h"

#include <vector>

struct PacketReceiveEvent;
class BitStream;
class NetConnection;

/// Where the handshake and the device connections send their packets, and
/// how addresses compare and print.  The loopback device is the transport
/// unless another is set (tests set one with addresses of their own).
class NetTransport
{
public:
   virtual ~NetTransport() = default;
   virtual void send(const NetAddress* to, const U8* data, U32 size) = 0;
   virtual bool compareAddresses(const NetAddress* a, const NetAddress* b) = 0;
   virtual void addressToString(const NetAddress* address, char* text, U32 size) = 0;

   /// The transport in use: the one set, else the loopback device.
   static NetTransport* get();
   /// Null returns to the loopback device.
   static void set(NetTransport* transport);
};

class NetInterface
{
public:
   enum PacketType : U8
   {
      /// Information packets are the even types up to this one.
      LastInfoPacketType = 22,
      ConnectChallengeRequest = 26,
      ConnectChallengeResponse = 30,
      ConnectRequest = 32,
      ConnectReject = 34,
      ConnectAccept = 36,
      Disconnect = 38,
   };

   /// What the initiating end is waiting for.
   enum ConnectState : U32
   {
      NotConnecting = 0,
      AwaitingChallengeResponse = 1,
      AwaitingConnectResponse = 3,
   };

   enum : U32
   {
      /// The per-frame pass runs at most this often.
      TimeoutCheckInterval = 1500,
      /// Silence after a handshake send before it is sent again.
      ConnectRetryTime = 2500,
      /// A stage gives up after this many sends.
      ConnectSendLimit = 5,
      SecretWords = 12,
   };

   NetInterface();
   virtual ~NetInterface();
   NetInterface(const NetInterface&) = delete;
   NetInterface& operator=(const NetInterface&) = delete;

   /// Processes one received packet (sender and bytes).
   virtual void processPacketReceiveEvent(const PacketReceiveEvent* event);
   /// An information packet (even types 0 to 22): nothing answers them here.
   virtual void handleInfoPacket(const NetAddress* address, U8 type, BitStream* stream) {}

   /// The per-frame pass: at most every 1.5 s, the re-sends and time-outs of
   /// the pending connections, then the keep-alive check of every active
   /// connection; a connection whose pings ran out is deleted.
   void processPendingConnections();

   /// Starts the handshake of a connection to its address: it becomes the
   /// end that initiated the connection and sends its challenge request.
   void startConnect(NetConnection* connection);
   /// Tells the peer of a device connection that it ends.
   void sendDisconnect(NetConnection* connection, const char* reason);
   /// The pending connection of that address and handshake sequence, or null.
   NetConnection* findPendingConnection(const NetAddress* address, U32 sequence);
   U32 getPendingConnectionCount() const { return U32(mPendingConnections.size()); }

   /// Whether challenge and connect requests from peers are answered.
   void setAllowsConnections(bool allow) { mAllowConnections = allow; }
   bool doesAllowConnections() const { return mAllowConnections; }

   /// The challenge digest of an address and sequence.
   void computeDigest(const NetAddress* address, U32 sequence, U32 digest[4]);

   /// Binds the networking layer's script variables ("MasterServerAddress").
   static void initVariables();

protected:
   void handleChallengeRequest(const NetAddress* address, BitStream* stream);
   void handleChallengeResponse(const NetAddress* address, BitStream* stream);
   void handleConnectRequest(const NetAddress* address, BitStream* stream);
   void handleConnectAccept(const NetAddress* address, BitStream* stream);
   void handleConnectReject(const NetAddress* address, BitStream* stream);
   void handleDisconnect(const NetAddress* address, BitStream* stream);

   void sendChallengeRequest(NetConnection* connection);
   void sendConnectRequest(NetConnection* connection);
   void sendConnectAccept(NetConnection* connection);
   void sendConnectReject(NetConnection* connection, const char* reason);

   void removePendingConnection(NetConnection* connection);
   /// Draws the secret the first time a challenge is answered.
   void drawSecret();

   /// Connections this end started connecting; an entry clears itself when
   /// its connection is deleted meanwhile.
   std::vector<SimObjectPtr<NetConnection>> mPendingConnections;
   U32 mLastTimeoutCheckTime = 0;
   U32 mChallengeSecret[SecretWords] = {};
   bool mSecretDrawn = false;
   bool mAllowConnections = true;
};

/// The one network interface, or null before it is made.
extern NetInterface* GNet;
