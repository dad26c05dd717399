#pragma once
// A small curve of knots that a view or an object travels at the speed given
// per knot.  The knots form a ring (the last knot is the front's previous) so
// that both ends are one step from the front.  A parameter t names a place on
// the curve: its whole part is a knot index, its fraction the way to the next
// knot.  Callers keep t within 0 .. size - 1 and never ask an empty spline
// for a value.
//
// Rotation and speed change in proportion to the distance travelled between
// the two knots that carry them, not to t, so a table of (t, arc length)
// samples converts between the two.  The table is built lazily after every
// change of the knots, in steps of 0.05 in t, keeping an entry at every knot
// index, at the end, and wherever the curve bends enough that the chord from
// the last entry falls below "CameraSpline::epsilon" (0.9 when unset) times
// the arc length.

#include "math/mPoint.h"
#include "math/mQuat.h"

#include <vector>

class CameraSpline
{
public:
   struct Knot
   {
      enum Type : S32
      {
         NORMAL = 0,
         POSITION_ONLY = 1,  ///< places the curve, carries no rotation or speed
         KINK = 2,           ///< the curve does not smooth through it
      };
      enum Path : S32
      {
         LINEAR = 0,
         SPLINE = 1,
      };

      Knot() = default;
      Knot(const Point3F& position, const QuatF& rotation, F32 speed, Type type = NORMAL,
           Path path = SPLINE)
          : mPosition(position), mRotation(rotation), mSpeed(speed), mType(type), mPath(path)
      {
      }

      Point3F mPosition;
      QuatF mRotation;
      F32 mSpeed = 0.0f;
      Type mType = NORMAL;
      Path mPath = SPLINE;  ///< how the segment that starts here is drawn
      Knot* prev = nullptr;
      Knot* next = nullptr;
   };

   CameraSpline() = default;
   ~CameraSpline() { clear(); }
   CameraSpline(const CameraSpline&) = delete;
   CameraSpline& operator=(const CameraSpline&) = delete;

   /// Takes ownership of the knot and links it after the last one.
   void pushBack(Knot* knot);
   /// Takes ownership of the knot and makes it the front.
   void pushFront(Knot* knot);
   /// Unlinks the knot and hands it back to the caller, who deletes it.
   Knot* remove(Knot* knot);
   void clear();

   /// The knot i steps after the front, going round the ring.
   Knot* getKnot(S32 i) const;
   Knot* front() const { return mFront; }
   Knot* back() const { return mFront ? mFront->prev : nullptr; }
   S32 size() const { return mSize; }
   bool isEmpty() const { return mSize == 0; }

   /// The interpolated knot at t; with skipRotation only its position is
   /// written.
   void value(F32 t, Knot* result, bool skipRotation = false);
   F32 getDistance(F32 t);
   F32 getTime(F32 distance);
   /// The t reached from t after ms milliseconds (negative goes backward) at
   /// the interpolated speed.
   F32 advanceTime(F32 t, S32 ms);

   struct TimeMap
   {
      F32 mTime;
      F32 mDistance;
   };
   /// The sample table, rebuilt first when the knots changed.
   const std::vector<TimeMap>& getTimeMap()
   {
      buildTimeMap();
      return mTimeMap;
   }

private:
   void buildTimeMap()
   {
      if (mIsMapDirty)
         rebuildTimeMap();
   }
   void rebuildTimeMap();
   Point3F positionAt(F32 t) const;
   /// Speed (and with withRotation the rotation) at t from the knots that
   /// carry them; answers the distance at t.
   F32 blendCarried(F32 t, Knot* result, bool withRotation);
   /// The table entry that ends the segment holding value (a time or a
   /// distance, by Key): the first entry after the first whose key is not
   /// below the value, else the last.  Callers walk the curve in small
   /// steps, so the entry found last time and the one after it are tried
   /// before a binary search.
   template <F32 TimeMap::*Key>
   size_t findEntry(F32 value, size_t& hint) const;
   template <F32 TimeMap::*Key>
   size_t searchEntry(F32 value, size_t& hint) const;
   /// getDistance and getTime on a built table of two knots or more.
   F32 distanceOnMap(F32 t);
   F32 timeOnMap(F32 distance);

   /// Per knot index, built with the table: what the speed at a t of that
   /// whole part comes from, the same steps blendCarried takes worked out
   /// once (the knots that carry speed around it and their distances).
   struct SpeedSpan
   {
      F32 d1;
      F32 span;  ///< d2 - d1
      F32 s1;    ///< the speed at d1, or the carrier's where nothing blends
      F32 s2;
      bool blends;
   };

   Knot* mFront = nullptr;
   S32 mSize = 0;
   bool mIsMapDirty = true;
   std::vector<TimeMap> mTimeMap;
   /// Built with the table: the knots by index and the distance at each.
   std::vector<Knot*> mKnots;
   std::vector<F32> mKnotDistances;
   std::vector<SpeedSpan> mSpeedSpans;
   /// The entries getDistance and getTime found last (always 1 or more).
   size_t mTimeHint = 1;
   size_t mDistanceHint = 1;
};
