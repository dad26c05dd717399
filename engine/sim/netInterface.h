#pragma once
// The network interface: receives the packets the loopback device delivers
// and services connections that are still being set up.
//
// Until connections exist nothing arrives for it: every operation here is a
// no-op.  The one object is a static object of the program, made before the
// entry function runs.

#include "platform/types.h"

struct PacketReceiveEvent;

class NetInterface
{
public:
   NetInterface();
   virtual ~NetInterface();
   NetInterface(const NetInterface&) = delete;
   NetInterface& operator=(const NetInterface&) = delete;

   /// Processes one received packet (sender and bytes).
   virtual void processPacketReceiveEvent(const PacketReceiveEvent* event);
   /// Resends or times out pending connections; pings silent ones.  Called
   /// once per frame.
   virtual void processPendingConnections();

   /// Binds the networking layer's script variables ("MasterServerAddress").
   static void initVariables();
};

/// The one network interface, or null before it is made.
extern NetInterface* GNet;
