#pragma once
// What the handshake's tests and fuzz target share: addresses of their own,
// a transport that keeps what is sent with the address it goes to, and
// posting bytes to the network interface as a packet from an address.
// Addresses compare by their bytes and print as "a.b.c.d:port".

#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformTime.h"
#include "sim/netInterface.h"

#include <cstring>
#include <vector>

inline NetAddress makeTestAddress(U8 last, U16 port)
{
   NetAddress address = {};
   address.type = NetAddress::Loopback;
   address.netNum[0] = 10;
   address.netNum[3] = last;
   address.port = port;
   return address;
}

inline bool sameAddress(const NetAddress& a, const NetAddress& b)
{
   return std::memcmp(&a, &b, sizeof(a)) == 0;
}

class RecordingTransport : public NetTransport
{
public:
   struct Sent
   {
      NetAddress to;
      std::vector<U8> bytes;
      U32 time;  ///< simulation time of the send
   };
   std::vector<Sent> sent;

   void send(const NetAddress* to, const U8* data, U32 size) override
   {
      sent.push_back({*to, std::vector<U8>(data, data + size), getVirtualMilliseconds()});
   }
   bool compareAddresses(const NetAddress* a, const NetAddress* b) override { return sameAddress(*a, *b); }
   void addressToString(const NetAddress* address, char* text, U32 size) override
   {
      strFormat(text, size, "%u.%u.%u.%u:%u", address->netNum[0], address->netNum[1],
                address->netNum[2], address->netNum[3], address->port);
   }
};

/// Hands bytes to the network interface as a packet event from an address;
/// more than one event can carry is not posted.
inline void postPacketFrom(const NetAddress& from, const std::vector<U8>& bytes)
{
   static U8 record[sizeof(PacketReceiveEvent)];
   if (bytes.size() > PacketReceiveEvent::MaxPacketDataSize)
      return;
   auto* event = reinterpret_cast<PacketReceiveEvent*>(record);
   event->header.type = PacketReceiveEventType;
   event->header.size = U16(PacketReceiveEvent::PacketHeadSize + bytes.size());
   event->sourceAddress = from;
   if (!bytes.empty())
      std::memcpy(event->data, bytes.data(), bytes.size());
   GNet->processPacketReceiveEvent(event);
}
