#pragma once
// One end of a connection.  The frame loop lets the connections send once
// per frame: the server side to its clients, the client side to its server.
// Until connections exist there is nobody to send to.

class NetConnection
{
public:
   /// Flushes dirty network objects and lets each client connection send its
   /// packet when due.
   static void checkSendToClients();
   /// The same for the connection to the server.
   static void checkSendToServer();
};
