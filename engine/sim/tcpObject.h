#pragma once
// TCPObject: a script object for a line-oriented stream connection.  Scripts
// create one, connect it or make it listen, send text with it, and receive
// the text as "onLine" callbacks, one per line.
//
// It sits on the socket slots of the loopback device: `connect` and `listen`
// take a slot, `send` hands text to it, `disconnect` frees it.  Incoming data
// and state changes would reach the object through the game interface's
// stream-socket handlers (dispatchReceive, dispatchAccept, dispatchNotify),
// which find the object of a socket through one table of 256 chains (the
// chain of a socket's low 8 bits, searched for an equal tag).  Nothing in
// this program posts those events, so none of the callbacks is ever raised
// by the device.
//
// A line ends at a "\n" or a zero byte; one "\r" before the end is dropped.
// Bytes of a line that has not ended yet are held until it does, at most
// MaxPendingLine of them: a line that grows that long is handed over as it
// is and a new line starts, so a peer that never ends a line cannot grow the
// buffer without bound.

#include "console/simObject.h"
#include "platform/platformNet.h"

#include <vector>

class TCPObject : public SimObject
{
   typedef SimObject Parent;

public:
   enum State : U32
   {
      Disconnected = 0,
      DNSResolved = 1,
      Connected = 2,
      Listening = 3,
   };

   /// The most bytes of an unfinished line held at once.
   static constexpr U32 MaxPendingLine = 16384;

   TCPObject();
   ~TCPObject() override;

   /// One line per call: the position after the line end, or the bytes taken
   /// into the pending line when no end was found (at least one while any
   /// byte is given).
   virtual U32 onReceive(const U8* buffer, U32 size);
   /// Raises "onLine" with the text.
   virtual bool onLine(const char* line);
   virtual void onDNSResolved();
   virtual void onDNSFailed();
   virtual void onConnected();
   virtual void onConnectFailed();
   virtual void onConnectionRequest(const NetAddress* address, S32 socket);
   virtual void onDisconnect();

   /// No argument, or one: the socket of an accepted connection.
   bool processArguments(S32 argc, const char** argv) override;
   /// Links a named object's namespace under the class's and joins "TCPGroup".
   bool onAdd() override;

   S32 getTag() const { return mTag; }
   /// Moves the object into the table chain of its new socket.
   void setTag(S32 tag);
   U32 getState() const { return mState; }
   U32 getPendingSize() const { return U32(mLineBuffer.size()); }

   /// Takes a connected slot of the device for the address text.
   void connect(const char* address);
   /// Takes a slot to listen on; the port is not used by the device.
   void listen(U16 port);
   void send(const char* text);
   /// Frees the slot, if any, and leaves the table; the tag keeps its value.
   void disconnect();

   /// The object of a socket, or null.
   static TCPObject* find(S32 tag);

   // The game interface's stream-socket handlers.
   /// Bytes arrived on a socket; "Got bad connected receive event." when no
   /// object has it.
   static void dispatchReceive(S32 tag, const U8* data, U32 size);
   static void dispatchAccept(S32 portTag, S32 connectionTag, const NetAddress* address);
   /// States 0 to 4: resolved, resolve failed, connected, connect failed,
   /// disconnected; others are ignored.
   static void dispatchNotify(S32 tag, U32 state);

   DECLARE_CONOBJECT(TCPObject);

private:
   void addToTable();
   void removeFromTable();
   /// Hands a line to onLine after dropping one trailing "\r".
   void deliverLine(std::vector<char>& line);

   S32 mTag = -1;
   TCPObject* mNextInTable = nullptr;
   bool mInTable = false;
   U32 mState = Disconnected;
   /// The start of a line received without its end.
   std::vector<char> mLineBuffer;
};
