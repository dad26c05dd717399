#pragma once
// The base of objects a server sends to its clients as ghosts.  What the
// sound emitter needs of it so far: the net flags that tell a client copy
// (ghost) from the server's object and mark a class ghostable, and the
// update pack and unpack operations, which carry nothing here.  Ghosting
// itself (scoping, priorities, the ghost connection) builds on it.

#include "console/simObject.h"

class BitStream;
class NetConnection;

class NetObject : public SimObject
{
   typedef SimObject Parent;

public:
   enum NetFlags : U32
   {
      IsGhost = 2,        ///< a client copy, made and owned by its connection
      Ghostable = 0x100,  ///< the server may send the object to its clients
   };

   bool isGhost() const { return (mNetFlags & IsGhost) != 0; }
   bool isServerObject() const { return !isGhost(); }
   U32 getNetFlags() const { return mNetFlags; }

   /// Writes the parts named by mask; gives the parts still to send.
   virtual U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) { return 0; }
   virtual void unpackUpdate(NetConnection* connection, BitStream* stream) {}

protected:
   U32 mNetFlags = 0;
};
