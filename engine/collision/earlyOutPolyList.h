#pragma once
// EarlyOutPolyList: answers only whether any polygon lies inside a convex set
// of planes, and stops working once it knows.
//
// It collects as ClippedPolyList does (the same clip planes, culling normal,
// clipping and records); the first polygon kept, or the first point inside
// every clip plane (any point when there are none), sets the early-out flag.
// From then on points, polygons and vertices are ignored (addPoint answers 0)
// until clear(); only addPlane still adds.  Triggers and zones keep one for
// their whole life, with their volume's planes, and clear it before each test.

#include "collision/clippedPolyList.h"

class EarlyOutPolyList : public ClippedPolyList
{
public:
   /// Also clears the early-out flag.
   void clear();

   /// True until something was found inside.
   bool isEmpty() const override;
   U32 addPoint(const Point3F& p) override;
   void begin(U32 material, U32 surfaceKey) override;
   void plane(U32 v1, U32 v2, U32 v3) override;
   void plane(const PlaneF& p) override;
   void plane(U32 index) override;
   void vertex(U32 vi) override;
   void end() override;

   bool mEarlyOut = false;
};
