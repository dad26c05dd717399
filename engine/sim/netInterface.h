#pragma once
// The network interface: the one entry point for packets the loopback device
// delivers, and the per-frame keep-alive pass over the active connections.
//
// A received packet whose first bit is 1 is a game packet: it goes to the
// connection registered for the sender's address and is dropped when there
// is none.  Any other packet belongs to the connect handshake.  Local
// connections never come through here.  The one object is a static object
// of the program, made before the entry function runs.

#include "platform/types.h"

struct PacketReceiveEvent;
class NetConnection;

class NetInterface
{
public:
   enum : U32
   {
      /// The keep-alive pass runs at most this often.
      TimeoutCheckInterval = 1500,
   };

   NetInterface();
   virtual ~NetInterface();
   NetInterface(const NetInterface&) = delete;
   NetInterface& operator=(const NetInterface&) = delete;

   /// Processes one received packet (sender and bytes).
   virtual void processPacketReceiveEvent(const PacketReceiveEvent* event);

   /// The per-frame pass: at most every 1.5 s, the keep-alive check of every
   /// active connection; a connection whose pings ran out is deleted.
   void processPendingConnections();

   /// Starts connecting a connection to its address: it becomes the end
   /// that initiated the connection, numbered by the current time.  The
   /// handshake that then joins it to its peer is not built yet: the
   /// connection stays unconnected.
   void startConnect(NetConnection* connection);

   /// Binds the networking layer's script variables ("MasterServerAddress").
   static void initVariables();

protected:
   U32 mLastTimeoutCheckTime = 0;
};

/// The one network interface, or null before it is made.
extern NetInterface* GNet;
