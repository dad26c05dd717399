// The loopback packet device: sockets are slots of one table, and every
// packet sent goes into one queue that the main loop drains into packet
// events at the start of the next frame.
//
// Packets are recycled through a free pool so that a steady frame allocates
// only the packets' data; the count of packets ever made is reported at
// shutdown.
#include "platform/platformNet.h"

#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformLog.h"

namespace {

struct LoopbackPacket
{
   U32 length = 0;
   U8* data = nullptr;  ///< owned; none while in the free pool or when empty
   LoopbackPacket* next = nullptr;
};

/// First in, first out, linked through the packets.
struct PacketQueue
{
   LoopbackPacket* head = nullptr;
   LoopbackPacket* tail = nullptr;

   void push(LoopbackPacket* packet)
   {
      packet->next = nullptr;
      if (tail)
         tail->next = packet;
      else
         head = packet;
      tail = packet;
   }

   LoopbackPacket* pop()
   {
      LoopbackPacket* packet = head;
      if (packet)
      {
         head = packet->next;
         if (!head)
            tail = nullptr;
         packet->next = nullptr;
      }
      return packet;
   }
};

enum SocketState : U32
{
   SocketOpened = 0,
   SocketConnected = 2,
};

struct SocketSlot
{
   U32 inUse = 0;
   U32 state = SocketOpened;
};

constexpr S32 InitialPackets = 16;

SocketSlot gSockets[LoopbackSocketCount];
S32 gPortSocket = -1;  ///< the slot last taken by loopbackOpenSocket
PacketQueue gFreePool;
PacketQueue gIncoming;
S32 gAllocatedPackets = 0;

bool isOpenSlot(S32 slot) { return slot >= 0 && slot < LoopbackSocketCount && gSockets[slot].inUse; }

S32 takeSlot(U32 state)
{
   for (S32 slot = 0; slot < LoopbackSocketCount; ++slot)
      if (!gSockets[slot].inUse)
      {
         gSockets[slot].inUse = 1;
         gSockets[slot].state = state;
         return slot;
      }
   return -1;
}

void freePackets(PacketQueue& queue)
{
   while (LoopbackPacket* packet = queue.pop())
   {
      memFree(packet->data);
      delete packet;
   }
}

void makeLoopbackAddress(NetAddress* address)
{
   memFill(address, 0, sizeof(*address));
   address->type = NetAddress::Loopback;
}

} // namespace

bool initLoopback()
{
   for (SocketSlot& slot : gSockets)
      slot = SocketSlot();
   for (S32 i = 0; i < InitialPackets; ++i)
      gFreePool.push(new LoopbackPacket);
   gAllocatedPackets = InitialPackets;
   return true;
}

void shutdownLoopback()
{
   freePackets(gIncoming);
   freePackets(gFreePool);
   for (SocketSlot& slot : gSockets)
      slot = SocketSlot();
   Log::printf("Loopback Device: allocated %d packets", gAllocatedPackets);
   gAllocatedPackets = 0;
}

bool loopbackOpenPort(U16) { return true; }

S32 loopbackOpenSocket()
{
   gPortSocket = takeSlot(SocketOpened);
   return gPortSocket;
}

S32 loopbackOpenConnectedSocket(const char* addressText)
{
   if (!addressText)
      return -1;
   return takeSlot(SocketConnected);
}

S32 loopbackCloseSocket(S32 slot)
{
   if (isOpenSlot(slot))
      gSockets[slot] = SocketSlot();
   return slot;
}

S32 loopbackQueuePacket(S32 slot, const void* data, U32 size)
{
   if (!isOpenSlot(slot))
      return NetNoError;
   // A packet event's size field is 16 bits: a longer packet could never be
   // delivered whole.
   if (size > PacketReceiveEvent::MaxPacketDataSize)
   {
      Log::errorf("Loopback Device: a packet of %u bytes is over the limit of %u bytes; dropped",
                  size, PacketReceiveEvent::MaxPacketDataSize);
      return NetNoError;
   }

   LoopbackPacket* packet = gFreePool.pop();
   if (!packet)
   {
      packet = new LoopbackPacket;
      ++gAllocatedPackets;
   }
   packet->length = size;
   packet->data = nullptr;
   if (size > 0)
   {
      packet->data = static_cast<U8*>(memAlloc(size));
      memCopy(packet->data, data, size);
   }
   gIncoming.push(packet);
   return NetNoError;
}

S32 loopbackSendTo(S32 slot, const void* data, U32 size)
{
   return loopbackQueuePacket(slot, data, size);
}

S32 loopbackSend(const NetAddress* address, const void* data, U32 size)
{
   if (!address || address->type != NetAddress::Loopback)
      return NetWrongAddressType;
   return loopbackQueuePacket(S32(address->port), data, size);
}

S32 loopbackReceive(void* dst, U32 capacity, S32* length)
{
   LoopbackPacket* packet = gIncoming.pop();
   if (!packet)
      return NetNoError;
   if (packet->length <= capacity)
   {
      if (packet->length > 0)
         memCopy(dst, packet->data, packet->length);
      *length = S32(packet->length);
   }
   memFree(packet->data);
   packet->data = nullptr;
   packet->length = 0;
   gFreePool.push(packet);
   return NetNoError;
}

void drainLoopback()
{
   alignas(GameEvent) static U8 storage[sizeof(PacketReceiveEvent)];
   PacketReceiveEvent* event = reinterpret_cast<PacketReceiveEvent*>(storage);
   event->header.type = PacketReceiveEventType;
   makeLoopbackAddress(&event->sourceAddress);

   for (;;)
   {
      S32 length = -1;
      loopbackReceive(event->data, PacketReceiveEvent::MaxPacketDataSize, &length);
      if (length < 0)
         break;
      if (length == 0)
         continue;
      event->header.size = U16(PacketReceiveEvent::PacketHeadSize + U32(length));
      if (Game)
         Game->postEvent(&event->header);
   }
}

bool loopbackStringToAddress(const char*, NetAddress* address)
{
   makeLoopbackAddress(address);
   return true;
}

void loopbackAddressToString(const NetAddress*, char* text, U32 size)
{
   if (size > 0)
      strFormat(text, size, "%s", "loopback");
}

bool loopbackCompareAddresses(const NetAddress* a, const NetAddress* b) { return a && b; }
