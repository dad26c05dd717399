// The network interface: packet dispatch, the connect handshake at both
// ends, re-sends and time-outs, and the transport the packets leave by.
#include "sim/netInterface.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "core/md5.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformSystem.h"
#include "platform/platformTime.h"
#include "sim/netConnection.h"

#include <algorithm>

// Carries a connection from first contact to its end. The initiating end queues it, sends a
// challenge request, returns the digest from the response inside a connect request, and waits for
// an accept or a reject. The answering end keeps nothing for an address until a request brings
// back the right digest, then makes and registers the connection object. The sequence number
// chosen at the start travels in every handshake packet and ties a reply to its attempt. Callbacks
// may run script that deletes the connection, so a self-clearing reference is tested after them
// before the object is used again.
NetInterface* GNet = nullptr;

namespace {

// The master server's address: nothing here talks to one, but scripts read it.
const char* gMasterServerAddress = "";

/// The loopback device as a transport.
class LoopbackTransport : public NetTransport
{
public:
   void send(const NetAddress* to, const U8* data, U32 size) override { loopbackSend(to, data, size); }
   bool compareAddresses(const NetAddress* a, const NetAddress* b) override
   {
      return loopbackCompareAddresses(a, b);
   }
   void addressToString(const NetAddress* address, char* text, U32 size) override
   {
      loopbackAddressToString(address, text, size);
   }
};

LoopbackTransport gLoopbackTransport;
// Null stands for the loopback transport, see NetTransport::get. The pointer is not owned here:
// whoever sets a transport must keep it alive until another, or null, is set.
NetTransport* gTransport = nullptr;

/// Room for the largest handshake packet: a connect request carries the
/// connection's own request (a game connection's 16 arguments among it).
constexpr U32 HandshakeBufferSize = 8192;

/// A handshake packet being written: the type, then the fields.
struct HandshakePacket
{
   // The stream writes into this array, so the array belongs to the same object, and a copied
   // packet's stream would still point at the first one's bytes. Keep packets as locals that are
   // filled and sent in place.
   U8 buffer[HandshakeBufferSize];
   BitStream stream;

   HandshakePacket(U8 type, U32 sequence) : stream(buffer, sizeof(buffer))
   {
      // The type has to come first: the receiver tests the low bit of the first byte before
      // reading anything else. The sequence follows in every handshake packet, and each handler
      // reads it first.
      stream.write(type);
      stream.write(sequence);
   }
   void sendTo(const NetAddress* address)
   {
      NetTransport::get()->send(address, buffer, stream.getPosition());
   }
};

} // namespace

NetTransport* NetTransport::get() { return gTransport ? gTransport : &gLoopbackTransport; }

void NetTransport::set(NetTransport* transport) { gTransport = transport; }

NetInterface::NetInterface() { GNet = this; }

NetInterface::~NetInterface()
{
   // A newer interface may have taken over GNet since this one was made, and that one must stay
   // reachable.
   if (GNet == this)
      GNet = nullptr;
}

void NetInterface::initVariables()
{
   Con::addVariable("MasterServerAddress", TypeString, &gMasterServerAddress);
}

// --- dispatch ----------------------------------------------------------------------------

void NetInterface::processPacketReceiveEvent(const PacketReceiveEvent* event)
{
   // The size in the header counts the head as well, so a packet no larger than the head has no
   // payload. Dropping it here also keeps the subtraction below from wrapping and makes data[0]
   // readable.
   if (event->header.size <= PacketReceiveEvent::PacketHeadSize)
      return;
   U32 size = event->header.size - PacketReceiveEvent::PacketHeadSize;
   const NetAddress* address = &event->sourceAddress;
   // The readers never write: the stream only needs a mutable pointer.
   BitStream stream(const_cast<U8*>(event->data), S32(size));

   // A set low bit means traffic for a connection, looked up by sender and dropped if there is
   // none. The byte is only peeked at, so the connection reads the packet from its first bit. It
   // follows that types reaching the switch below are even: a first byte of 5 goes to a
   // connection, a 4 is read as a type.
   if (event->data[0] & 1)
   {
      if (NetConnection* connection = NetConnection::findConnection(address))
         connection->processRawPacket(&stream);
      return;
   }

   U8 type = 0;
   stream.read(&type);
   // Info packets take the low type numbers, so a handshake type must be above LastInfoPacketType
   // or it would never reach the switch.
   if (type <= LastInfoPacketType)
   {
      handleInfoPacket(address, type, &stream);
      return;
   }
   switch (type)
   {
   case ConnectChallengeRequest: handleChallengeRequest(address, &stream); break;
   case ConnectChallengeResponse: handleChallengeResponse(address, &stream); break;
   case ConnectRequest: handleConnectRequest(address, &stream); break;
   case ConnectReject: handleConnectReject(address, &stream); break;
   case ConnectAccept: handleConnectAccept(address, &stream); break;
   case Disconnect: handleDisconnect(address, &stream); break;
   default: break;
   }
}

// --- the secret and the digest -----------------------------------------------------------

void NetInterface::drawSecret()
{
   // The secret is drawn once and then kept, since a new one would invalidate every challenge
   // already sent out. If drawing fails the flag stays false: the next challenge request tries
   // again, and until one succeeds handleConnectRequest makes no connection.
   if (mSecretDrawn)
      return;
   // The secret keys the digest that proves a connect request comes from the
   // address its challenge went to, so it comes from the system's random
   // source rather than anything guessable such as the clock.  A replayed run
   // must answer with the digests the recorded run gave: the journal keeps it.
   if (!(Game && Game->isJournalReading() &&
         journalRead(sizeof(mChallengeSecret), mChallengeSecret)))
   {
      if (!fillSecureRandom(mChallengeSecret, sizeof(mChallengeSecret)))
      {
         Con::errorf("NetInterface: no random source for the connection secret; "
                     "connect requests are refused.");
         return;
      }
      if (Game && Game->isJournalWriting())
         journalWrite(sizeof(mChallengeSecret), mChallengeSecret);
   }
   mSecretDrawn = true;
}

void NetInterface::computeDigest(const NetAddress* address, U32 sequence, U32 digest[4])
{
   // One MD5 block is sixteen words: four describe the attempt, which leaves twelve for the
   // secret. SecretWords has to fill them exactly, as fewer would leave words unset and the digest
   // would not repeat, and more would run past the block.
   U32 block[16];
   block[0] = address->type;
   // The four address bytes are packed with the first one highest: 1, 2, 3, 4 give 0x01020304.
   // With the port and sequence in the block too, a digest answers for one address, port and
   // attempt.
   block[1] = U32(address->netNum[0]) << 24 | U32(address->netNum[1]) << 16 |
              U32(address->netNum[2]) << 8 | U32(address->netNum[3]);
   block[2] = address->port;
   block[3] = sequence;
   for (U32 i = 0; i < SecretWords; ++i)
      block[4 + i] = mChallengeSecret[i];
   md5Block(block, digest);
}

// --- the pending list --------------------------------------------------------------------

NetConnection* NetInterface::findPendingConnection(const NetAddress* address, U32 sequence)
{
   NetTransport* transport = NetTransport::get();
   // An entry can be null once its connection was deleted elsewhere; processPendingConnections
   // erases such entries later. Sequence and address must both match, so a reply to an earlier
   // attempt at the same address finds nothing.
   for (NetConnection* connection : mPendingConnections)
      if (connection && connection->getHandshakeSequence() == sequence &&
          transport->compareAddresses(connection->getNetAddress(), address))
         return connection;
   return nullptr;
}

void NetInterface::removePendingConnection(NetConnection* connection)
{
   auto found = std::find_if(mPendingConnections.begin(), mPendingConnections.end(),
                             [connection](const SimObjectPtr<NetConnection>& entry) {
                                return entry.getObject() == connection;
                             });
   if (found != mPendingConnections.end())
      mPendingConnections.erase(found);
}

// --- the initiating end ------------------------------------------------------------------

void NetInterface::startConnect(NetConnection* connection)
{
   Con::printf("Adding a pending connection");
   mPendingConnections.emplace_back(connection);
   connection->mConnectSendCount = 0;
   connection->setIsConnectionToServer();
   connection->mConnectState = AwaitingChallengeResponse;
   // The clock numbers the attempt, so a later attempt normally has the higher number. The
   // answering end relies on this when it already has a connection from the address.
   connection->setConnectSequence(getVirtualMilliseconds());
   sendChallengeRequest(connection);
}

void NetInterface::sendChallengeRequest(NetConnection* connection)
{
   Con::printf("Sending Connect challenge Request");
   HandshakePacket packet(ConnectChallengeRequest, connection->getHandshakeSequence());
   packet.sendTo(connection->getNetAddress());
   // The count and the time are what processPendingConnections goes by when it decides to send
   // again or give up. The first send counts too.
   connection->mConnectSendCount++;
   connection->mConnectLastSendTime = getVirtualMilliseconds();
}

void NetInterface::handleChallengeResponse(const NetAddress* address, BitStream* stream)
{
   Con::printf("Got Connect challenge Response");
   U32 sequence = 0;
   U32 digest[4];
   stream->read(&sequence);
   for (U32& word : digest)
      stream->read(&word);
   if (!stream->isValid())
      return;
   NetConnection* connection = findPendingConnection(address, sequence);
   // A duplicate response arrives when the state has already moved on and is dropped, so it can't
   // reset the send count or set off another request.
   if (!connection || connection->mConnectState != AwaitingChallengeResponse)
      return;
   for (U32 i = 0; i < 4; ++i)
      connection->mChallengeDigest[i] = digest[i];
   connection->mConnectState = AwaitingConnectResponse;
   // The connect request gets a full set of sends of its own, however many the challenge took.
   connection->mConnectSendCount = 0;
   Con::printf("Sending Connect Request");
   sendConnectRequest(connection);
}

void NetInterface::sendConnectRequest(NetConnection* connection)
{
   HandshakePacket packet(ConnectRequest, connection->getHandshakeSequence());
   // The digest is kept on the connection so that a re-send can repeat it. The order here, digest,
   // class name, then the connection's own data, must match the reads in handleConnectRequest.
   for (U32 word : connection->mChallengeDigest)
      packet.stream.write(word);
   packet.stream.writeString(connection->getClassName());
   connection->writeConnectRequest(&packet.stream);
   packet.sendTo(connection->getNetAddress());
   connection->mConnectSendCount++;
   connection->mConnectLastSendTime = getVirtualMilliseconds();
}

void NetInterface::handleConnectAccept(const NetAddress* address, BitStream* stream)
{
   U32 sequence = 0;
   stream->read(&sequence);
   if (!stream->isValid())
      return;
   NetConnection* connection = findPendingConnection(address, sequence);
   if (!connection || connection->mConnectState != AwaitingConnectResponse)
      return;

   const char* reason = nullptr;
   SimObjectPtr<NetConnection> alive = connection;
   bool accepted = connection->readConnectAccept(stream, &reason);
   if (alive.isNull())
      return;
   // An accept cut short is ignored: the connection waits on, and sends its
   // request again.
   if (!accepted && !stream->isValid())
      return;
   if (!accepted)
   {
      // The reason may live in a buffer the callback's script rewrites.
      char text[256];
      strFormat(text, sizeof(text), "%s", reason ? reason : "");
      removePendingConnection(connection);
      connection->onAcceptError(text);
      if (!alive.isNull())
         connection->deleteObject();
      return;
   }
   // Once it leaves the pending list, a repeated accept no longer finds the connection, and the
   // per-frame pass stops sending for it.
   removePendingConnection(connection);
   connection->setNetworkConnection(true);
   connection->onConnectionEstablished(true);
   if (alive.isNull())
      return;
   connection->activate();
   connection->setConnectSequence(sequence);
}

void NetInterface::handleConnectReject(const NetAddress* address, BitStream* stream)
{
   U32 sequence = 0;
   char reason[256];
   stream->read(&sequence);
   stream->readString(reason);
   if (!stream->isValid())
      return;
   NetConnection* connection = findPendingConnection(address, sequence);
   if (!connection || (connection->mConnectState != AwaitingChallengeResponse &&
                       connection->mConnectState != AwaitingConnectResponse))
      return;
   removePendingConnection(connection);
   SimObjectPtr<NetConnection> alive = connection;
   connection->onConnectRequestRejected(reason);
   if (!alive.isNull())
      connection->deleteObject();
}

// --- the answering end -------------------------------------------------------------------

void NetInterface::handleChallengeRequest(const NetAddress* address, BitStream* stream)
{
   char text[256];
   NetTransport::get()->addressToString(address, text, sizeof(text));
   Con::printf("Got Connect challenge Request from %s", text);
   if (!mAllowConnections)
      return;
   U32 sequence = 0;
   stream->read(&sequence);
   if (!stream->isValid())
      return;
   drawSecret();
   U32 digest[4];
   // Nothing about the sender is stored. The digest is computed afresh when the connect request
   // comes in, so a flood of challenge requests leaves no connections behind.
   computeDigest(address, sequence, digest);
   HandshakePacket packet(ConnectChallengeResponse, sequence);
   for (U32 word : digest)
      packet.stream.write(word);
   packet.sendTo(address);
}

void NetInterface::handleConnectRequest(const NetAddress* address, BitStream* stream)
{
   if (!mAllowConnections)
      return;
   Con::printf("Got Connect Request");
   U32 sequence = 0;
   stream->read(&sequence);
   if (!stream->isValid())
      return;

   // The same attempt again (its accept was lost): accept it again.
   NetConnection* existing = NetConnection::findConnection(address);
   if (existing && existing->getHandshakeSequence() == sequence)
   {
      sendConnectAccept(existing);
      return;
   }

   // Only an address that was sent the challenge can answer it; nothing is
   // made for anyone else.
   U32 digest[4];
   for (U32& word : digest)
      stream->read(&word);
   if (!stream->isValid() || !mSecretDrawn)
      return;
   U32 expected[4];
   computeDigest(address, sequence, expected);
   if (digest[0] != expected[0] || digest[1] != expected[1] || digest[2] != expected[2] ||
       digest[3] != expected[3])
      return;

   if (existing)
   {
      // With an existing sequence of 5000, a request numbered 4000 is a late packet of an older
      // attempt and is ignored, while 6000 is a new attempt that replaces the connection. 5000
      // itself was answered above.
      if (sequence < existing->getHandshakeSequence())
         return;
      existing->deleteObject();
   }

   // The class is checked on its representation before anything is made: a
   // peer names only a connection class.
   char className[256];
   stream->readString(className);
   if (!stream->isValid())
      return;
   AbstractClassRep* rep = AbstractClassRep::findClassRep(className);
   if (!rep || !rep->isClass(NetConnection::getStaticClassRep()))
      return;
   ConsoleObject* made = rep->create();
   NetConnection* connection = dynamic_cast<NetConnection*>(made);
   if (!connection || !connection->allowsRemoteCreation())
   {
      // Not registered yet, so it is deleted directly; after registerObject it must go through
      // deleteObject. The pointer used is the one create returned, as the cast may have given
      // null.
      delete made;
      return;
   }

   if (!connection->registerObject())
   {
      delete connection;
      return;
   }
   connection->setNetAddress(address);
   connection->setNetworkConnection(true);
   // Address and sequence are set before the request is judged, because a reject is sent to that
   // address and the peer matches it by that sequence.
   connection->setHandshakeSequence(sequence);

   // Judging the request and establishing run script, which may delete the
   // connection.
   SimObjectPtr<NetConnection> alive = connection;
   const char* reason = nullptr;
   bool accepted = connection->readConnectRequest(stream, &reason);
   if (alive.isNull())
      return;
   if (!accepted)
   {
      // A request cut short is no request: it goes unanswered, and the
      // object made for it leaves without telling the peer.
      if (!stream->isValid())
         connection->setNetworkConnection(false);
      else if (reason)
         sendConnectReject(connection, reason);
      connection->deleteObject();
      return;
   }
   connection->onConnectionEstablished(false);
   if (alive.isNull())
      return;
   connection->activate();
   connection->setConnectSequence(sequence);
   sendConnectAccept(connection);
}

void NetInterface::sendConnectAccept(NetConnection* connection)
{
   HandshakePacket packet(ConnectAccept, connection->getHandshakeSequence());
   // This also runs for a repeated request on a live connection, so writeConnectAccept has to bear
   // being called more than once.
   connection->writeConnectAccept(&packet.stream);
   packet.sendTo(connection->getNetAddress());
}

void NetInterface::sendConnectReject(NetConnection* connection, const char* reason)
{
   HandshakePacket packet(ConnectReject, connection->getHandshakeSequence());
   packet.stream.writeString(reason);
   packet.sendTo(connection->getNetAddress());
}

// --- either end ----------------------------------------------------------------------------

void NetInterface::sendDisconnect(NetConnection* connection, const char* reason)
{
   Con::printf("Issuing Disconnect packet.");
   HandshakePacket packet(Disconnect, connection->getHandshakeSequence());
   packet.stream.writeString(reason);
   packet.sendTo(connection->getNetAddress());
}

void NetInterface::handleDisconnect(const NetAddress* address, BitStream* stream)
{
   NetConnection* connection = NetConnection::findConnection(address);
   if (!connection)
      return;
   U32 sequence = 0;
   char reason[256];
   stream->read(&sequence);
   stream->readString(reason);
   // The sequence check keeps a late disconnect from an earlier attempt from ending the connection
   // that now holds the address.
   if (!stream->isValid() || sequence != connection->getHandshakeSequence())
      return;
   SimObjectPtr<NetConnection> alive = connection;
   connection->onConnectionDropped(reason);
   if (!alive.isNull())
      connection->deleteObject();
}

// --- the per-frame pass --------------------------------------------------------------------

void NetInterface::processPendingConnections()
{
   U32 now = getVirtualMilliseconds();
   if (now <= mLastTimeoutCheckTime + TimeoutCheckInterval)
      return;

   // Walked by index because the time-out callback's script may change the list, which would
   // invalidate an iterator.
   for (size_t i = 0; i < mPendingConnections.size();)
   {
      NetConnection* connection = mPendingConnections[i];
      if (!connection)
      {
         mPendingConnections.erase(mPendingConnections.begin() + S64(i));
         continue;
      }
      U32 state = connection->mConnectState;
      if ((state != AwaitingChallengeResponse && state != AwaitingConnectResponse) ||
          now <= connection->mConnectLastSendTime + ConnectRetryTime)
      {
         i++;
         continue;
      }
      // The limit includes the first send, and the last one gets its full wait as well. Were the
      // limit 3, there would be one send and two re-sends, and the time-out would come when a
      // fourth fell due.
      if (connection->mConnectSendCount >= ConnectSendLimit)
      {
         // The entry that moves into its place is looked at next.
         mPendingConnections.erase(mPendingConnections.begin() + S64(i));
         SimObjectPtr<NetConnection> alive = connection;
         connection->onConnectRequestTimedOut();
         if (!alive.isNull())
            connection->deleteObject();
         continue;
      }
      if (state == AwaitingChallengeResponse)
         sendChallengeRequest(connection);
      else
         sendConnectRequest(connection);
      i++;
   }
   mLastTimeoutCheckTime = now;

   // The time-out's script may delete other connections: the next one is
   // held by a reference that clears itself.
   for (SimObjectPtr<NetConnection> walk = NetConnection::getConnectionList(); !walk.isNull();)
   {
      // Taken before the callback, since the current connection may be gone afterwards. If the
      // script deletes this next one, the reference turns null and the walk ends; the remaining
      // connections are checked on a later pass.
      SimObjectPtr<NetConnection> next = walk->getNext();
      if (walk->checkTimeout(now))
      {
         walk->onConnectionTimedOut();
         if (!walk.isNull())
            walk->deleteObject();
      }
      walk = next;
   }
}

// --- script ------------------------------------------------------------------------------

ConsoleFunction(allowConnections, void, 2, 2, "")
{
   // Without an interface the call does nothing, and the setting is not remembered for one made
   // later.
   if (GNet)
      GNet->setAllowsConnections(strToBool(argv[1]));
}
