// NetConnection: life cycle, the active list and the address table, the
// sending and receiving of data packets, rates, the round-trip estimate,
// simulated loss and latency, keep-alive, and the local connect.
#include "sim/netConnection.h"

#include "console/consoleTypes.h"
#include "console/simEvents.h"
#include "core/bitStream.h"
#include "core/stream.h"
#include "math/mMathFn.h"
#include "platform/platform.h"
#include "platform/platformTime.h"
#include "sim/connectionStringTable.h"
#include "sim/netEvent.h"
#include "sim/netInterface.h"

#include <cstdarg>
#include <vector>

IMPLEMENT_CONOBJECT(NetConnection);

NetRateSettings gNetRates;

NetConnection* NetConnection::mConnectionList = nullptr;
SimObjectPtr<NetConnection> NetConnection::smLocalClientConnection;
char NetConnection::smErrorBuffer[NetConnection::ErrorBufferSize];

namespace {

constexpr U32 AddressHashSize = 127;
NetConnection* gAddressHash[AddressHashSize];

/// The bucket of an address: its four network bytes as one word.
U32 addressHash(const NetAddress* address)
{
   U32 word = U32(address->netNum[0]) | U32(address->netNum[1]) << 8 |
              U32(address->netNum[2]) << 16 | U32(address->netNum[3]) << 24;
   return word % AddressHashSize;
}

/// Copies of packets handed to a local peer, one per level of nesting.  The
/// peer reads its copy while script it runs may write new packets into the
/// shared packet buffer (a send, a local connect), so a packet is never read
/// from a buffer a send can rewrite; the copies are kept for reuse.
std::vector<std::vector<U8>> gHandOverBuffers;
U32 gHandOverDepth = 0;

/// Takes the next level's buffer, grown to hold size bytes.
U8* takeHandOverBuffer(U32 size)
{
   if (gHandOverDepth == gHandOverBuffers.size())
      gHandOverBuffers.emplace_back();
   std::vector<U8>& buffer = gHandOverBuffers[gHandOverDepth++];
   if (buffer.size() < size)
      buffer.resize(size);
   return buffer.data();
}

void releaseHandOverBuffer() { gHandOverDepth--; }

/// A packet held back by simulated latency: a copy of its bytes, sent when
/// the event fires.
class NetDelayEvent : public SimEvent
{
public:
   /// Copies the bytes written to the stream; the copy keeps the stream's
   /// size limit, which the statistics report.
   explicit NetDelayEvent(BitStream* stream)
   {
      mUsedBytes = stream->getPosition();
      mSize = stream->getStreamSize() > mUsedBytes ? U32(stream->getStreamSize()) : mUsedBytes;
      mBuffer = static_cast<U8*>(memAlloc(mSize ? mSize : 1));
      memCopy(mBuffer, stream->getBuffer(), mUsedBytes);
      mBitPosition = stream->getCurPos();
   }
   ~NetDelayEvent() override { memFree(mBuffer); }

   void process(SimObject* object) override
   {
      BitStream stream(mBuffer, S32(mSize));
      stream.setCurPos(mBitPosition);
      static_cast<NetConnection*>(object)->sendPacket(&stream);
   }

private:
   U8* mBuffer;
   U32 mSize;
   U32 mUsedBytes;
   U32 mBitPosition;
};

} // namespace

NetConnection::NetConnection()
{
   mCurRate = {DefaultUpdateDelay, DefaultPacketSize, false};
   mMaxRate = {DefaultUpdateDelay, DefaultPacketSize, false};
   mLastPingSendTime = getVirtualMilliseconds();
   computeMaxRate();
}

NetConnection::~NetConnection()
{
   removeFromAddressTable();
   unlinkFromActiveList();
   clearGhostAlwaysQueue();
   // Records in use point into their objects: they let go before the tables go.
   setGhostFrom(false);
   freeQueues();
   delete[] mLocalGhosts;
   delete mStringTable;
   delete mCurrentDownloadingFile;
   delete mDemoRecordStream;
   delete mDemoPlaybackStream;
}

void NetConnection::freeQueues()
{
   // In the order the events were kept: what each packet carried, the
   // queued ordered ones, the unordered queue, the received ones waiting,
   // the arrived ones.
   while (PacketNotify* note = mNotifyQueueHead)
   {
      mNotifyQueueHead = note->nextPacket;
      for (U32 i = 0; i < note->eventCount; ++i)
      {
         const CarriedEvent carried = mCarriedEvents.popFront();
         if (carried.event)
            carried.event->decRef();
         // An ordered event's reference is its slot's.
         for (U32 n = 0; n < carried.count && !carried.event; ++n)
         {
            OrderedSlot& slot = orderedSlot(carried.seq + S32(n));
            NetEvent* event = slot.event;
            slot.event = nullptr;
            event->decRef();
         }
      }
      delete note;
   }
   mNotifyQueueTail = nullptr;

   releaseOrderedEvents(EventQueued, false);
   while (!mUnorderedEvents.empty())
      mUnorderedEvents.popFront()->decRef();
   for (U32 i = 0; i < WaitingEventSlots; ++i)
   {
      NetEvent*& waiting = mWaitingEvents[(U32(mNextRecvEventSeq) + i) % WaitingEventSlots];
      if (NetEvent* event = waiting)
      {
         waiting = nullptr;
         event->decRef();
      }
   }
   releaseOrderedEvents(EventArrived, false);
   mResendCount = 0;
   mArrivedCount = 0;
   mFreshEventSeq = mNextSendEventSeq;
}

void NetConnection::initPersistFields() { inheritFields(&Parent::initPersistFields); }

void NetConnection::consoleInit()
{
   Con::addVariable("Stats::netBitsSent", TypeS32, &gNetStats.bitsSent);
   Con::addVariable("Stats::netBitsReceived", TypeS32, &gNetStats.bitsReceived);
   Con::addVariable("Stats::netGhostUpdates", TypeS32, &gNetStats.ghostUpdates);
}

// --- the active list and the address table -----------------------------------------------

void NetConnection::activate()
{
   mActive = true;
   if (!mPrevConnection && mConnectionList != this)
   {
      mNextConnection = mConnectionList;
      if (mConnectionList)
         mConnectionList->mPrevConnection = this;
      mConnectionList = this;
   }
   if (isNetworkConnection())
      addToAddressTable();
}

void NetConnection::unlinkFromActiveList()
{
   if (mPrevConnection)
      mPrevConnection->mNextConnection = mNextConnection;
   else if (mConnectionList == this)
      mConnectionList = mNextConnection;
   if (mNextConnection)
      mNextConnection->mPrevConnection = mPrevConnection;
   mNextConnection = mPrevConnection = nullptr;
}

void NetConnection::addToAddressTable()
{
   if (mInAddressTable)
      return;
   U32 bucket = addressHash(&mNetAddress);
   mNextInAddressHash = gAddressHash[bucket];
   gAddressHash[bucket] = this;
   mInAddressTable = true;
}

void NetConnection::removeFromAddressTable()
{
   if (!mInAddressTable)
      return;
   for (NetConnection** walk = &gAddressHash[addressHash(&mNetAddress)]; *walk;
        walk = &(*walk)->mNextInAddressHash)
   {
      if (*walk == this)
      {
         *walk = mNextInAddressHash;
         break;
      }
   }
   mNextInAddressHash = nullptr;
   mInAddressTable = false;
}

NetConnection* NetConnection::findConnection(const NetAddress* address)
{
   for (NetConnection* walk = gAddressHash[addressHash(address)]; walk;
        walk = walk->mNextInAddressHash)
      if (NetTransport::get()->compareAddresses(&walk->mNetAddress, address))
         return walk;
   return nullptr;
}

void NetConnection::onRemove()
{
   clearGhostAlwaysQueue();
   unlinkFromActiveList();
   // Packets without a verdict count as lost: what they carried goes back
   // to its queue, and the queued events are then told they arrived.
   while (mNotifyQueueHead)
      onPacketNotify(false);
   ghostOnRemove();
   eventOnRemove();
   Parent::onRemove();
}

void NetConnection::setScopeObject(NetObject* object)
{
   if (mScopeObject.getObject() != object)
      mScopeObject = object;
}

// --- rates ---------------------------------------------------------------------------

void NetConnection::computeMaxRate()
{
   NetRateSettings& rates = gNetRates;
   rates.packetRateToServer = mClamp(rates.packetRateToServer, 8, 32);
   rates.packetRateToClient = mClamp(rates.packetRateToClient, 1, 32);
   rates.packetSize = MaxPacketDataSize;

   U32 delay = 1024 / U32(rates.packetRateToClient);
   if (delay != mMaxRate.updateDelay || mMaxRate.packetSize != MaxPacketDataSize)
   {
      mMaxRate.updateDelay = delay;
      mMaxRate.packetSize = MaxPacketDataSize;
      mMaxRate.changed = true;
   }
}

// --- sending -------------------------------------------------------------------------

bool NetConnection::hasRoomFor(const BitStream* stream) const
{
   return U64(stream->getCurPos()) <= U64(mCurRate.packetSize) * 8;
}

void NetConnection::checkPacketSend()
{
   U32 now = getVirtualMilliseconds();
   if (windowFull())
      return;
   // A recording marks where packets were built: playback builds one there.
   if (isRecording())
      recordBlock(SendPacketBlock, 0, nullptr);

   // The buffer's whole size is the hard limit; the packet size is the one
   // the writers keep to (hasRoomFor), so an item is never cut off.
   BitStream* stream = BitStream::getPacketStream(0);
   buildSendPacketHeader(stream, DataPacket);

   PacketNotify* note = appendNotify();
   note->sendTime = now;
   note->rateChanged = mCurRate.changed;
   note->maxRateChanged = mMaxRate.changed;

   // Fields wider than their widths go as their low bits: an advertised
   // 100000 travels as 34464.
   if (stream->writeFlag(mCurRate.changed))
   {
      stream->writeInt(S32(mCurRate.updateDelay), 10);
      stream->writeInt(S32(mCurRate.packetSize), 16);
      mCurRate.changed = false;
   }
   if (stream->writeFlag(mMaxRate.changed))
   {
      stream->writeInt(S32(mMaxRate.updateDelay), 10);
      stream->writeInt(S32(mMaxRate.packetSize), 16);
      mMaxRate.changed = false;
   }

   writePacket(stream, note);

   // A simulated loss happens after numbering: the packet is reported lost
   // like a real one.
   if (mSimulatedLoss != 0.0f && randomUnitFloat() < mSimulatedLoss)
      return;

   // The packet as sent: its bytes, and the packet size as the stream's size.
   U32 used = stream->getPosition();
   BitStream packet(stream->getBuffer(), S32(used > mCurRate.packetSize ? used : mCurRate.packetSize));
   packet.setCurPos(stream->getCurPos());
   if (mSimulatedLatency == 0)
      sendPacket(&packet);
   else
      Sim::postEvent(this, new NetDelayEvent(&packet), Sim::getCurrentTime() + mSimulatedLatency);
}

void NetConnection::sendPacket(BitStream* stream)
{
   // A demo's packets go nowhere: there is no peer.
   if (isPlayingBack())
      return;
   gNetStats.bitsSent = S32(stream->getStreamSize());

   U32 size = stream->getPosition();
   if (mRemoteConnection.isNull())
   {
      NetTransport::get()->send(&mNetAddress, stream->getBuffer(), size);
      return;
   }

   // The peer processes the packet now, on this call stack, from a copy.
   U8* copy = takeHandOverBuffer(size ? size : 1);
   memCopy(copy, stream->getBuffer(), size);
   BitStream received(copy, S32(size));
   mRemoteConnection->processRawPacket(&received);
   releaseHandOverBuffer();
}

namespace {

/// The ids of the active connections that a pass visits, taken before the
/// pass: a connection's send runs its local peer, whose script may delete
/// any connection, so the pass finds each one again by id.
template <class Filter>
void sendOnActiveConnections(Filter visits)
{
   static Vector<SimObjectId> ids;
   U32 first = ids.size();  // a pass run from inside another keeps the outer one's ids
   for (NetConnection* walk = NetConnection::getConnectionList(); walk; walk = walk->getNext())
      if (visits(walk) && walk->getId())
         ids.push_back(walk->getId());
   for (U32 i = first; i < ids.size(); ++i)
   {
      NetConnection* connection;
      if (Sim::findObject(ids[i], connection) && connection->isActive() && visits(connection))
         connection->checkPacketSend();
   }
   ids.setSize(first);
}

} // namespace

void NetConnection::checkSendToClients()
{
   NetObject::collapseDirtyList();
   sendOnActiveConnections([](NetConnection* c) {
      return !c->isConnectionToServer() && (c->isLocalConnection() || c->isNetworkConnection());
   });
}

void NetConnection::checkSendToServer()
{
   NetObject::collapseDirtyList();
   // A connection playing a demo sends where the recording did, from its blocks.
   sendOnActiveConnections([](NetConnection* c) { return c->isConnectionToServer() && !c->isPlayingBack(); });
}

NetConnection::PacketNotify* NetConnection::appendNotify()
{
   PacketNotify* note = allocNotify();
   if (mNotifyQueueTail)
      mNotifyQueueTail->nextPacket = note;
   else
      mNotifyQueueHead = note;
   mNotifyQueueTail = note;
   return note;
}

// --- receiving -----------------------------------------------------------------------

void NetConnection::processRawPacket(BitStream* stream)
{
   // Packets of 4096 bytes or more leave no trace in a recording.
   if (isRecording() && stream->getReadByteSize() <= MaxBlockSize)
      recordBlock(PacketBlock, stream->getReadByteSize(), stream->getBytePtr());
   ConnectionProtocol::processRawPacket(stream);
}

void NetConnection::handleDataPacket(BitStream* stream)
{
   clearLastError();

   if (stream->readFlag())
   {
      mCurRate.updateDelay = U32(stream->readInt(10));
      mCurRate.packetSize = U32(stream->readInt(16));
   }
   if (stream->readFlag())
   {
      U32 delay = U32(stream->readInt(10));
      U32 size = U32(stream->readInt(16));
      if (delay < mMaxRate.updateDelay)
         delay = mMaxRate.updateDelay;
      if (size > mMaxRate.packetSize)
         size = mMaxRate.packetSize;
      if (delay != mCurRate.updateDelay || size != mCurRate.packetSize)
      {
         mCurRate.updateDelay = delay;
         mCurRate.packetSize = size;
         mCurRate.changed = true;
      }
   }

   DeletionWatch watch(this);
   readPacket(stream);
   if (watch.isGone())
      return;
   if (hasLastError())
      connectionError(getLastError());
}

void NetConnection::onPacketNotify(bool received)
{
   PacketNotify* note = mNotifyQueueHead;
   if (!note)
      return;
   mNotifyQueueHead = note->nextPacket;
   if (!mNotifyQueueHead)
      mNotifyQueueTail = nullptr;

   if (received)
   {
      U32 now = getVirtualMilliseconds();
      mRoundTripTime = (F32(now - note->sendTime) + mRoundTripTime) * 0.5f;
      packetReceived(note);
   }
   else
   {
      // A lost packet that carried a rate makes the next one carry it again.
      if (note->rateChanged)
         mCurRate.changed = true;
      if (note->maxRateChanged)
         mMaxRate.changed = true;
      packetDropped(note);
   }
   delete note;
}

void NetConnection::readPacket(BitStream* stream)
{
   DeletionWatch watch(this);
   eventReadPacket(stream);
   if (!watch.isGone() && !hasLastError())
      ghostReadPacket(stream);
}

void NetConnection::writePacket(BitStream* stream, PacketNotify* note)
{
   eventWritePacket(stream, note);
   ghostWritePacket(stream, note);
}

void NetConnection::packetReceived(PacketNotify* note)
{
   eventPacketReceived(note);
   ghostPacketReceived(note);
}

void NetConnection::packetDropped(PacketNotify* note)
{
   eventPacketDropped(note);
   ghostPacketDropped(note);
}

void NetConnection::setLastError(const char* format, ...)
{
   va_list args;
   va_start(args, format);
   strFormatV(smErrorBuffer, sizeof(smErrorBuffer), format, args);
   va_end(args);
}

// --- keep-alive ----------------------------------------------------------------------

void NetConnection::resetPingTimer()
{
   mPingSendCount = 0;
   mLastPingSendTime = getVirtualMilliseconds();
}

bool NetConnection::checkTimeout(U32 time)
{
   // Only device connections are kept alive: a local peer cannot fall silent.
   if (!isNetworkConnection())
      return false;
   if (time <= mLastPingSendTime + PingTimeout)
      return false;
   if (mPingSendCount >= mPingRetryCount)
      return true;
   mLastPingSendTime = time;
   mPingSendCount++;
   sendPingPacket();
   return false;
}

// --- connecting ----------------------------------------------------------------------

void NetConnection::writeConnectRequest(BitStream* stream)
{
   stream->write(mNetClassGroup);
   stream->write(AbstractClassRep::getClassCRC(mNetClassGroup));
}

bool NetConnection::readConnectRequest(BitStream* stream, const char** reason)
{
   U32 classGroup = 0;
   U32 classCRC = 0;
   stream->read(&classGroup);
   stream->read(&classCRC);
   if (classGroup == mNetClassGroup && classCRC == AbstractClassRep::getClassCRC(classGroup))
      return true;
   *reason = "CHR_INVALID";
   return false;
}

void NetConnection::connect(const NetAddress* address)
{
   mNetAddress = *address;
   if (GNet)
      GNet->startConnect(this);
}

void NetConnection::sendDisconnect(const char* reason)
{
   if (GNet)
      GNet->sendDisconnect(this, reason);
}

const char* NetConnection::connectLocal()
{
   ConsoleObject* made = ConsoleObject::create(getClassName());
   NetConnection* server = dynamic_cast<NetConnection*>(made);
   if (!server || !server->allowsRemoteCreation())
   {
      delete made;
      deleteObject();
      return "Unknown Error";
   }

   server->registerObject();
   server->setIsLocalClientConnection();
   server->mHandshakeSequence = 0;
   mHandshakeSequence = 0;
   mRemoteConnection = server;
   server->mRemoteConnection = this;

   // The request and the accept pass through the shared packet buffer; each
   // side reads a copy, since reading may run script that writes packets.
   auto handOver = [](NetConnection* writer, NetConnection* reader, bool request,
                      const char** reason) {
      BitStream* stream = BitStream::getPacketStream(0);
      if (request)
         writer->writeConnectRequest(stream);
      else
         writer->writeConnectAccept(stream);
      U32 size = stream->getPosition();
      U8* copy = takeHandOverBuffer(size ? size : 1);
      memCopy(copy, stream->getBuffer(), size);
      BitStream received(copy, S32(size));
      bool accepted = request ? reader->readConnectRequest(&received, reason)
                              : reader->readConnectAccept(&received, reason);
      releaseHandOverBuffer();
      return accepted;
   };

   // Judging the request and establishing run script, which may delete
   // either end.
   DeletionWatch clientWatch(this);
   DeletionWatch serverWatch(server);
   auto bothAlive = [&] { return !clientWatch.isGone() && !serverWatch.isGone(); };

   const char* reason = nullptr;
   if (!handOver(this, server, true, &reason) || !bothAlive() ||
       !handOver(server, this, false, &reason) || !bothAlive())
   {
      if (!serverWatch.isGone())
         server->deleteObject();
      if (!clientWatch.isGone())
         deleteObject();
      return reason ? reason : "Unknown Error";
   }

   onConnectionEstablished(true);
   if (!serverWatch.isGone())
      server->onConnectionEstablished(false);
   if (!clientWatch.isGone())
   {
      activate();
      setConnectSequence(0);
   }
   if (!serverWatch.isGone())
   {
      server->activate();
      server->setConnectSequence(0);
      smLocalClientConnection = server;
      server->assignName("LocalClientConnection");
   }
   return "";
}
