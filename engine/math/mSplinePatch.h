#pragma once
// Curves through control points: a growable list of points, an abstract patch
// that owns a copy of such a list, and the quadratic patch.

#include "math/mPoint.h"
#include "platform/tVector.h"

class SplCtrlPts
{
   Vector<Point3F> mPoints;

public:
   SplCtrlPts() = default;
   virtual ~SplCtrlPts() = default;

   U32 getNumPoints() const { return mPoints.size(); }
   U32 getCapacity() const { return mPoints.capacity(); }
   /// The address of point i, or nullptr when i is not below the count.
   const Point3F* getPoint(S32 i) const;
   /// Overwrites point i; an index not below the count is ignored.
   void setPoint(const Point3F& point, S32 i);
   void addPoint(const Point3F& point) { mPoints.push_back(point); }
   /// Replaces the points, keeping the storage for reuse.
   void submitPoints(const Point3F* points, S32 count);

   friend class SplinePatch;
};

class SplinePatch
{
protected:
   S32 mNumReqControlPoints = 0;
   SplCtrlPts mControlPoints;

public:
   SplinePatch() = default;
   virtual ~SplinePatch() = default;

   S32 getNumReqControlPoints() const { return mNumReqControlPoints; }
   const SplCtrlPts& getControlPoints() const { return mControlPoints; }

   /// Overwrites stored point index; an index not below the count is ignored.
   virtual void setControlPoint(const Point3F& point, S32 index);
   /// Copies the source's points; an empty source frees the storage.
   virtual void submitControlPoints(const SplCtrlPts& points);
   /// Evaluates the curve of the stored points at t.
   virtual void calc(F32 t, Point3F& result) = 0;
   /// Evaluates the curve of the given points at t.
   virtual void calc(const Point3F* points, F32 t, Point3F& result) = 0;
};

/// a * t^2 + b * t + c with a = p2 - p1, b = p1 - p0, c = p0: starts at p0,
/// ends at p2 and in general misses p1 (it is not a Bezier curve).
class QuadPatch : public SplinePatch
{
   Point3F a;
   Point3F b;
   Point3F c;

   /// From the stored points; with fewer than three the curve is the origin.
   void calcStoredCoefficients();

public:
   QuadPatch() { mNumReqControlPoints = 3; }

   void setControlPoint(const Point3F& point, S32 index) override;
   void submitControlPoints(const SplCtrlPts& points) override;
   void calc(F32 t, Point3F& result) override;
   /// points must hold three points; the coefficients are replaced by theirs.
   void calc(const Point3F* points, F32 t, Point3F& result) override;
   void calcCoefficients(const Point3F& p0, const Point3F& p1, const Point3F& p2);
};
