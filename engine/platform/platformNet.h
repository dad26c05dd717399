#pragma once
// Network addresses and the packet device.  Nothing leaves the process: the
// in-process loopback device is the only one, and every address it makes is
// the loopback address; all addresses compare equal.
//
// Sockets are the 16 slots of one table.  A packet sent on an open slot (or
// to an address whose port names one) is copied into one first-in, first-out
// queue; once per frame drainLoopback turns every queued packet into a packet
// event of the game interface, in sending order.  Main thread only.

#include "platform/types.h"

struct NetAddress
{
   enum Type : U32
   {
      Loopback = 2,  ///< the only type the loopback device accepts
   };

   U32 type;
   U8 netNum[4];
   U8 nodeNum[6];
   U16 port;  ///< the loopback slot a packet is sent on
};
static_assert(sizeof(NetAddress) == 16);

/// Results of the send operations.
enum NetError : S32
{
   NetNoError = 0,
   NetWrongAddressType = 4,
};

constexpr S32 LoopbackSocketCount = 16;

/// Frees every slot and fills the packet pool; true.
bool initLoopback();
/// Frees every packet and slot and prints how many packets were ever made.
void shutdownLoopback();

/// Opening the game's port takes no slot; true.
bool loopbackOpenPort(U16 port);
/// Takes the lowest free slot; -1 when all are taken.
S32 loopbackOpenSocket();
/// Takes the lowest free slot as a connected socket; -1 without an address
/// or when all are taken.
S32 loopbackOpenConnectedSocket(const char* addressText);
/// Frees the slot when it is open; gives the slot.
S32 loopbackCloseSocket(S32 slot);

/// Queues a packet on the slot; a closed or invalid slot drops it silently.
S32 loopbackSendTo(S32 slot, const void* data, U32 size);
/// Queues a packet on the slot named by the address's port;
/// NetWrongAddressType, sending nothing, when the address is not a loopback
/// address.
S32 loopbackSend(const NetAddress* address, const void* data, U32 size);
/// A packet longer than one packet event can carry is dropped with a console
/// error.
S32 loopbackQueuePacket(S32 slot, const void* data, U32 size);
/// Takes the oldest queued packet into dst.  With an empty queue, or when the
/// packet is longer than the capacity (the packet is then lost), *length is
/// not touched.
S32 loopbackReceive(void* dst, U32 capacity, S32* length);
/// Posts one packet event per queued packet, from the loopback address.
void drainLoopback();

/// Every text names the loopback address; true.
bool loopbackStringToAddress(const char* text, NetAddress* address);
/// Writes "loopback" (truncated to the buffer).
void loopbackAddressToString(const NetAddress* address, char* text, U32 size);
/// True whenever both are given.
bool loopbackCompareAddresses(const NetAddress* a, const NetAddress* b);
