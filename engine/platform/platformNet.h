#pragma once
// Network addresses and the packet device.  Nothing leaves the process: the
// in-process loopback device is the only one, and every address it makes is
// the loopback address.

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

/// Hands a packet for the address's slot to the loopback device.  4 when the
/// address is not a loopback address; otherwise 0, also when the slot is not
/// open (the packet is then dropped).
S32 loopbackSend(const NetAddress* address, const void* data, U32 size);
