#include "sim/netInterface.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "platform/gameInterface.h"
#include "platform/platformTime.h"
#include "sim/netConnection.h"

NetInterface* GNet = nullptr;

namespace {
// The master server's address: nothing here talks to one, but scripts read it.
const char* gMasterServerAddress = "";
} // namespace

NetInterface::NetInterface() { GNet = this; }

NetInterface::~NetInterface()
{
   if (GNet == this)
      GNet = nullptr;
}

void NetInterface::processPacketReceiveEvent(const PacketReceiveEvent* event)
{
   if (event->header.size <= PacketReceiveEvent::PacketHeadSize)
      return;
   U32 size = event->header.size - PacketReceiveEvent::PacketHeadSize;
   if (!(event->data[0] & 1))
      return;  // a handshake packet: nobody here answers one
   NetConnection* connection = NetConnection::findConnection(&event->sourceAddress);
   if (!connection)
      return;
   // The reader never writes: the stream only needs a mutable pointer.
   BitStream stream(const_cast<U8*>(event->data), S32(size));
   connection->processRawPacket(&stream);
}

void NetInterface::processPendingConnections()
{
   U32 now = getVirtualMilliseconds();
   if (now <= mLastTimeoutCheckTime + TimeoutCheckInterval)
      return;
   mLastTimeoutCheckTime = now;

   for (NetConnection* walk = NetConnection::getConnectionList(); walk;)
   {
      NetConnection* next = walk->getNext();
      if (walk->checkTimeout(now))
      {
         walk->onConnectionTimedOut();
         walk->deleteObject();
      }
      walk = next;
   }
}

void NetInterface::startConnect(NetConnection* connection)
{
   Con::printf("Adding a pending connection");
   connection->setIsConnectionToServer();
   connection->setConnectSequence(getVirtualMilliseconds());
}

void NetInterface::initVariables()
{
   Con::addVariable("MasterServerAddress", TypeString, &gMasterServerAddress);
}
