#pragma once
// Compares points component by component within a tolerance.

#include "math/mPoint.h"

#include <gtest/gtest.h>

inline void expectPoint(const Point3F& got, const Point3F& want, F32 tol = 1e-5f)
{
   EXPECT_NEAR(got.x, want.x, tol);
   EXPECT_NEAR(got.y, want.y, tol);
   EXPECT_NEAR(got.z, want.z, tol);
}
