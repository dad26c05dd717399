// The packet device's sending side.  No loopback socket can be opened yet, so
// every packet for a loopback address is dropped as one for a closed slot.
#include "platform/platformNet.h"

S32 loopbackSend(const NetAddress* address, const void*, U32)
{
   if (!address || address->type != NetAddress::Loopback)
      return 4;
   return 0;
}
