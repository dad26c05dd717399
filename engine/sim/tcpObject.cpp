/*
 * Ties script objects to sockets of the loopback device and turns incoming bytes into script
 * callbacks. connect and listen obtain a tag from the device, and setTag files the object in a
 * hash table under it; the dispatch functions look that tag up and forward data or state changes
 * to the object they find. Received bytes pass through onReceive, which cuts off at most one line
 * per call, then through deliverLine and onLine to the script. The table holds plain pointers, so
 * an object has to leave it before it dies, which the destructor does through disconnect.
 */
#include "sim/tcpObject.h"

#include "console/console.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "platform/platform.h"

IMPLEMENT_CONOBJECT(TCPObject);

namespace {

constexpr U32 TableSize = 256;
// Heads of chains linked through the objects' own mNextInTable, so filing an object allocates
// nothing and an object can sit in one chain only.
TCPObject* gTable[TableSize];

// The cast to U32 makes the mask work for negative tags too: 300 lands in chain 44, -1 in chain
// 255.
U32 chainOf(S32 tag) { return U32(tag) & (TableSize - 1); }

} // namespace

TCPObject::TCPObject() = default;

TCPObject::~TCPObject() { disconnect(); }

// --- the table of sockets ------------------------------------------------------------

void TCPObject::addToTable()
{
   U32 chain = chainOf(mTag);
   mNextInTable = gTable[chain];
   gTable[chain] = this;
   mInTable = true;
}

void TCPObject::removeFromTable()
{
   if (!mInTable)
      return;
   // walk is the address of the link that leads to the current object, be it the table head or a
   // neighbour's mNextInTable, so the first object of a chain needs no special case.
   for (TCPObject** walk = &gTable[chainOf(mTag)]; *walk; walk = &(*walk)->mNextInTable)
   {
      if (*walk == this)
      {
         *walk = mNextInTable;
         break;
      }
   }
   mNextInTable = nullptr;
   mInTable = false;
}

void TCPObject::setTag(S32 tag)
{
   // The chain is worked out from mTag, so the object must leave under its old tag first;
   // otherwise the search would run through the wrong chain and the old link would stay.
   removeFromTable();
   mTag = tag;
   addToTable();
}

TCPObject* TCPObject::find(S32 tag)
{
   for (TCPObject* walk = gTable[chainOf(tag)]; walk; walk = walk->mNextInTable)
      if (walk->mTag == tag)
         return walk;
   return nullptr;
}

// --- life --------------------------------------------------------------------------------

bool TCPObject::processArguments(S32 argc, const char** argv)
{
   if (argc == 0)
      return true;
   if (argc == 1)
   {
      setTag(strToInt(argv[0]));
      return true;
   }
   return false;
}

bool TCPObject::onAdd()
{
   if (!Parent::onAdd())
      return false;
   const char* name = getName();
   if (name && name[0] && Con::linkNamespaces(getClassName(), name))
      mNameSpace = Con::lookupNamespace(name);
   if (SimGroup* group = Sim::getTCPGroup())
      group->addObject(this);
   return true;
}

// --- the socket ------------------------------------------------------------------------

void TCPObject::connect(const char* address) { setTag(loopbackOpenConnectedSocket(address)); }

void TCPObject::listen(U16)
{
   mState = Listening;
   setTag(loopbackOpenSocket());
}

void TCPObject::send(const char* text) { loopbackSendTo(mTag, text, strLength(text)); }

void TCPObject::disconnect()
{
   if (mTag != -1)
      loopbackCloseSocket(mTag);
   removeFromTable();
}

// --- receiving ---------------------------------------------------------------------------

void TCPObject::deliverLine(std::vector<char>& line)
{
   if (!line.empty() && line.back() == '\r')
      line.pop_back();
   line.push_back(0);
   onLine(line.data());
}

U32 TCPObject::onReceive(const U8* buffer, U32 size)
{
   U32 end = 0;
   while (end < size && buffer[end] != '\n' && buffer[end] != 0)
      end++;
   bool ended = end < size;

   // A complete line with nothing pending skips the buffer and is copied straight from the input
   // further down.
   if (!ended || !mLineBuffer.empty())
   {
      // Bytes up to the end (or all of them) join the pending line, as many
      // as the cap leaves room for; a full line goes out as it is.
      U32 room = MaxPendingLine - U32(mLineBuffer.size());
      // With 16380 bytes pending and a line end at offset 10, room is 4: four bytes are taken, a
      // line of 16384 goes out, and the returned 4 makes the caller offer the other six again.
      U32 taken = end < room ? end : room;
      mLineBuffer.insert(mLineBuffer.end(), buffer, buffer + taken);
      if (taken < end || (!ended && mLineBuffer.size() == MaxPendingLine))
      {
         // The bytes move to a local before script runs, so mLineBuffer is already empty if the
         // callback feeds this object again, and no member is touched after the call should the
         // callback delete it.
         std::vector<char> line;
         line.swap(mLineBuffer);
         deliverLine(line);
         return taken;
      }
      if (!ended)
         return size;
      std::vector<char> line;
      line.swap(mLineBuffer);
      deliverLine(line);
      return end + 1;
   }

   std::vector<char> line(buffer, buffer + end);
   deliverLine(line);
   return end + 1;
}

bool TCPObject::onLine(const char* line)
{
   Con::executefObject(this, "onLine", line);
   return true;
}

void TCPObject::onDNSResolved()
{
   mState = DNSResolved;
   Con::executefObject(this, "onDNSResolved");
}

void TCPObject::onDNSFailed()
{
   mState = Disconnected;
   Con::executefObject(this, "onDNSFailed");
}

void TCPObject::onConnected()
{
   mState = Connected;
   Con::executefObject(this, "onConnected");
}

void TCPObject::onConnectFailed()
{
   mState = Disconnected;
   Con::executefObject(this, "onConnectFailed");
}

void TCPObject::onConnectionRequest(const NetAddress* address, S32 socket)
{
   char text[256];
   loopbackAddressToString(address, text, sizeof(text));
   char id[16];
   strFormat(id, sizeof(id), "%d", socket);
   Con::executefObject(this, "onConnectRequest", text, id);
}

void TCPObject::onDisconnect()
{
   mState = Disconnected;
   if (!mLineBuffer.empty())
   {
      std::vector<char> line;
      line.swap(mLineBuffer);
      deliverLine(line);
   }
   Con::executefObject(this, "onDisconnect");
}

// --- the game interface's handlers ----------------------------------------------------

void TCPObject::dispatchReceive(S32 tag, const U8* data, U32 size)
{
   TCPObject* object = find(tag);
   if (!object)
   {
      Con::printf("Got bad connected receive event.");
      return;
   }
   // Script run by onLine may delete the object: the rest is then dropped.
   SimObjectPtr<TCPObject> alive = object;
   U32 at = 0;
   while (!alive.isNull())
   {
      // For "ab\ncd" the first call returns 3; the second takes the remaining 2 into the pending
      // line and ends the loop.
      U32 consumed = alive->onReceive(data + at, size - at);
      if (consumed >= size - at)
         break;
      at += consumed;
   }
}

void TCPObject::dispatchAccept(S32 portTag, S32 connectionTag, const NetAddress* address)
{
   if (TCPObject* object = find(portTag))
      object->onConnectionRequest(address, connectionTag);
}

void TCPObject::dispatchNotify(S32 tag, U32 state)
{
   TCPObject* object = find(tag);
   if (!object)
      return;
   switch (state)
   {
   case 0: object->onDNSResolved(); break;
   case 1: object->onDNSFailed(); break;
   case 2: object->onConnected(); break;
   case 3: object->onConnectFailed(); break;
   case 4: object->onDisconnect(); break;
   default: break;
   }
}

// --- script methods ----------------------------------------------------------------------

ConsoleMethod(TCPObject, connect, void, 3, 3, "") { object->connect(argv[2]); }

ConsoleMethod(TCPObject, listen, void, 3, 3, "") { object->listen(U16(strToInt(argv[2]))); }

ConsoleMethod(TCPObject, send, void, 3, 0, "")
{
   for (S32 i = 2; i < argc; ++i)
      object->send(argv[i]);
}

ConsoleMethod(TCPObject, disconnect, void, 2, 2, "") { object->disconnect(); }
