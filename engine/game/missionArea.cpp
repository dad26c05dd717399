// The mission area: one per server, its two script methods and its update.
#include "game/missionArea.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/simSet.h"
#include "core/bitStream.h"
#include "platform/platform.h"

// Holds the mission's rectangle and flight ceiling, loads them as fields and copies them to
// clients. The server's instance registers through onAdd, which refuses a second one found by
// getServerObject. packUpdate then writes six values behind one flag, and unpackUpdate must read
// them in the same order and widths. Scripts reach the rectangle through getArea and setArea.
IMPLEMENT_CO_NETOBJECT(MissionArea);

MissionArea::MissionArea() { mNetFlags |= Ghostable | ScopeAlways; }

void MissionArea::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Dimensions");
   addField("area", TypeRectI, Offset(mArea, MissionArea));
   addField("flightCeiling", TypeF32, Offset(mFlightCeiling, MissionArea));
   addField("flightCeilingRange", TypeF32, Offset(mFlightCeilingRange, MissionArea));
   endGroup("Dimensions");
}

MissionArea* MissionArea::getServerObject()
{
   SimSet* set = Sim::getGhostAlwaysSet();
   if (!set)
      return nullptr;
   // The cast skips the other kinds of object that share this set, so the first match in set order
   // wins.
   for (SimObject* object : *set)
      if (MissionArea* area = dynamic_cast<MissionArea*>(object))
         return area;
   return nullptr;
}

bool MissionArea::onAdd()
{
   // Tested before Parent::onAdd, so a refused area has had none of the parent's setup. Client
   // copies skip the test.
   if (isServerObject() && getServerObject())
   {
      Con::errorf("MissionArea::onAdd - MissionArea already instantiated!");
      return false;
   }
   return Parent::onAdd();
}

U32 MissionArea::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   U32 retMask = Parent::packUpdate(connection, mask, stream);
   // writeFlag returns the bit it wrote, so the reader finds the six values exactly when they were
   // sent.
   if (stream->writeFlag(mask & InitialUpdateMask))
   {
      stream->write(mArea.point.x);
      stream->write(mArea.point.y);
      stream->write(mArea.extent.x);
      stream->write(mArea.extent.y);
      stream->write(mFlightCeiling);
      stream->write(mFlightCeilingRange);
   }
   return retMask;
}

void MissionArea::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (stream->readFlag())
   {
      stream->read(&mArea.point.x);
      stream->read(&mArea.point.y);
      stream->read(&mArea.extent.x);
      stream->read(&mArea.extent.y);
      stream->read(&mFlightCeiling);
      stream->read(&mFlightCeilingRange);
   }
}

ConsoleMethod(MissionArea, getArea, const char*, 2, 2, "")
{
   // One shared buffer: the next call overwrites it.
   static char buffer[48];
   const RectI& area = object->getArea();
   // Four numbers of at most 11 characters (such as -2147483648), three spaces and the terminator
   // come to 48, the buffer's exact size.
   strFormat(buffer, sizeof(buffer), "%d %d %d %d", area.point.x, area.point.y, area.extent.x,
             area.extent.y);
   return buffer;
}

ConsoleMethod(MissionArea, setArea, void, 6, 6, "")
{
   if (object->isGhost())
   {
      Con::errorf("MissionArea::cSetArea - cannot alter client object!");
      return;
   }
   // argv[0] and argv[1] are the method name and the object, so the six arguments leave x, y,
   // width and height.
   object->setArea(RectI(strToInt(argv[2]), strToInt(argv[3]), strToInt(argv[4]), strToInt(argv[5])));
}
