#pragma once
// The whole math library: value types, matrices and the routine table,
// quaternions, orientation helpers and random generators.

#include "math/mBox.h"
#include "math/mColor.h"
#include "math/mMathFn.h"
#include "math/mMatrix.h"
#include "math/mOrientation.h"
#include "math/mPlane.h"
#include "math/mPoint.h"
#include "math/mQuat.h"
#include "math/mRandom.h"
#include "math/mRect.h"
