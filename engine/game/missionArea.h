#pragma once
// MissionArea: the playable rectangle of a mission and its flight ceiling,
// for scripts to read.  There is at most one on the server; it is ghosted
// to every client.  The engine itself does not act on the values.
//
// Update (InitialUpdateMask, which only the first update carries: setArea
// marks nothing):
//   flag, then area x, y, width, height (signed 32-bit), flightCeiling,
//   flightCeilingRange (32-bit floats)

#include "math/mRect.h"
#include "sim/netObject.h"

class MissionArea : public NetObject
{
   typedef NetObject Parent;

public:
   enum MissionAreaMasks : U32
   {
      InitialUpdateMask = 1 << 0,
   };

   MissionArea();

   /// A second area on the server is refused with one error.
   bool onAdd() override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;

   const RectI& getArea() const { return mArea; }
   void setArea(const RectI& area) { mArea = area; }
   F32 getFlightCeiling() const { return mFlightCeiling; }
   F32 getFlightCeilingRange() const { return mFlightCeilingRange; }

   /// The first MissionArea of "GhostAlwaysSet", or null.
   static MissionArea* getServerObject();

   static void initPersistFields();
   DECLARE_CONOBJECT(MissionArea);

private:
   RectI mArea = RectI(768, 768, 512, 512);
   F32 mFlightCeiling = 2000.0f;
   F32 mFlightCeilingRange = 50.0f;
};
