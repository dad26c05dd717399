/*
 * Checks the quadratic spline patch and the control point list it is fed from. Points go into a
 * list, the list is submitted to the patch, and calc evaluates the curve at t from 0 to 1.
 */
#include "math/mSplinePatch.h"

#include <gtest/gtest.h>

namespace {

TEST(QuadPatch, EvaluatesFromStoredAndGivenPoints)
{
   const Point3F pts[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
   SplCtrlPts list;
   for (const Point3F& p : pts)
      list.addPoint(p);
   QuadPatch patch;
   EXPECT_EQ(patch.getNumReqControlPoints(), 3);
   patch.submitControlPoints(list);

   Point3F out;
   patch.calc(0.0f, out);
   EXPECT_EQ(out, Point3F(0, 0, 0));
   patch.calc(1.0f, out);
   EXPECT_EQ(out, Point3F(1, 1, 0));
   patch.calc(0.5f, out);
   // The values fit p0 + (p1 - p0)t + (p2 - p1)t^2, giving x = 0.5 and y = 0.25. A Bezier curve
   // over these points would give x = 0.75.
   EXPECT_EQ(out, Point3F(0.5f, 0.25f, 0));

   patch.setControlPoint(Point3F(2, 2, 0), 2);
   // Evaluating again right after the change shows that the edit reaches the curve without another
   // submit.
   patch.calc(1.0f, out);
   EXPECT_EQ(out, Point3F(2, 2, 0));

   const Point3F other[3] = {{0, 0, 1}, {0, 0, 2}, {0, 0, 5}};
   patch.calc(other, 1.0f, out);
   EXPECT_EQ(out, Point3F(0, 0, 5));
}

TEST(QuadPatch, FewerThanThreePointsGiveTheOrigin)
{
   QuadPatch patch;
   SplCtrlPts list;
   list.addPoint(Point3F(1, 2, 3));
   patch.submitControlPoints(list);
   // Nonzero start values prove that calc writes the origin.
   Point3F out(9, 9, 9);
   patch.calc(0.5f, out);
   EXPECT_EQ(out, Point3F(0, 0, 0));

   // An empty list frees the patch's storage; out-of-range indices are ignored.
   patch.submitControlPoints(SplCtrlPts());
   EXPECT_EQ(patch.getControlPoints().getCapacity(), 0u);
   patch.setControlPoint(Point3F(1, 1, 1), 5);
   EXPECT_EQ(patch.getControlPoints().getNumPoints(), 0u);
   EXPECT_EQ(patch.getControlPoints().getPoint(0), nullptr);
}

TEST(SplCtrlPts, SubmitReusesStorage)
{
   SplCtrlPts list;
   const Point3F pts[20] = {};
   list.submitPoints(pts, 20);
   EXPECT_EQ(list.getNumPoints(), 20u);
   EXPECT_EQ(list.getCapacity(), 32u);
   list.submitPoints(pts, 0);
   EXPECT_EQ(list.getNumPoints(), 0u);
   // Submitting no points keeps the storage here, unlike handing the patch an empty list.
   EXPECT_EQ(list.getCapacity(), 32u);
   list.addPoint(Point3F(1, 2, 3));
   list.setPoint(Point3F(4, 5, 6), 0);
   EXPECT_EQ(*list.getPoint(0), Point3F(4, 5, 6));
   EXPECT_EQ(list.getPoint(-1), nullptr);
}

} // namespace
