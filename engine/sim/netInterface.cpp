#include "sim/netInterface.h"

#include "console/console.h"
#include "console/consoleTypes.h"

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

void NetInterface::processPacketReceiveEvent(const PacketReceiveEvent*) {}

void NetInterface::processPendingConnections() {}

void NetInterface::initVariables()
{
   Con::addVariable("MasterServerAddress", TypeString, &gMasterServerAddress);
}
