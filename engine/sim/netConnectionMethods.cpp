// The script methods of NetConnection.
#include "sim/netConnection.h"

#include "console/console.h"
#include "console/sim.h"
#include "platform/platform.h"
#include "sim/netInterface.h"

// The two counts before the usage string include the method name and the object, so 2 means no
// script arguments and the first real one is argv[2].
ConsoleMethod(NetConnection, clearPaths, void, 2, 2, "") { object->clearPaths(); }

ConsoleMethod(NetConnection, getAddress, const char*, 2, 2, "")
{
   if (object->isLocalConnection())
      return "local";
   // The text must outlive this call, so it goes into a console return buffer, not a local array;
   // both 256s must stay equal.
   char* buffer = Con::getReturnBuffer(256);
   NetTransport::get()->addressToString(object->getNetAddress(), buffer, 256);
   return buffer;
}

ConsoleMethod(NetConnection, setSimulatedNetParams, void, 4, 4, "")
{
   object->setSimulatedNetParams(strToFloat(argv[2]), U32(strToInt(argv[3])));
}

ConsoleMethod(NetConnection, getPing, S32, 2, 2, "") { return S32(object->getRoundTripTime()); }

ConsoleMethod(NetConnection, getPacketLoss, S32, 2, 2, "")
{
   // Scales a fraction to a percentage, and the cast drops the remainder: 0.057 becomes 5.7 and
   // returns 5.
   return S32(100.0f * object->getPacketLoss());
}

ConsoleMethod(NetConnection, checkMaxRate, void, 2, 2, "") { object->computeMaxRate(); }

ConsoleMethod(NetConnection, resolveGhostID, S32, 3, 3, "")
{
   SimObject* ghost = object->resolveGhost(strToInt(argv[2]));
   // An index that resolves to nothing gives 0 instead of an object ID.
   return ghost ? S32(ghost->getId()) : 0;
}

ConsoleMethod(NetConnection, resolveObjectFromGhostIndex, S32, 3, 3, "")
{
   SimObject* parent = object->resolveGhostParent(strToInt(argv[2]));
   return parent ? S32(parent->getId()) : 0;
}

ConsoleMethod(NetConnection, getGhostID, S32, 3, 3, "")
{
   NetObject* target;
   if (!Sim::findObject(argv[2], target))
   {
      Con::errorf("NetConnection::serverToGhostID - could not find specified object");
      // Failure is -1 here, unlike the 0 of the two resolve methods.
      return -1;
   }
   return object->getGhostIndex(target);
}

ConsoleMethod(NetConnection, connect, void, 3, 3, "")
{
   NetAddress address;
   // A string that fails to parse stops here with only a console error, since the method returns
   // nothing to script.
   if (!loopbackStringToAddress(argv[2], &address))
   {
      Con::errorf("NetConnection::connect: invalid address - %s", argv[2]);
      return;
   }
   // The address is a local, so this pointer is valid only until the method returns.
   object->connect(&address);
}

ConsoleMethod(NetConnection, connectLocal, const char*, 2, 2, "") { return object->connectLocal(); }

ConsoleMethod(NetConnection, getGhostsActive, S32, 2, 2, "") { return S32(object->getGhostsActive()); }
