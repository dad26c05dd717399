#pragma once
// Turning directions into orientations and angles and back.
//
// Yaw is measured from +Y toward +X (atan2(x, y)) in [0, 2*pi); pitch is
// positive above the horizontal plane.  An orientation built from a facing
// direction has it as its Y column; one built from an up direction has it as
// its Z column.

#include "math/mMatrix.h"
#include "math/mPoint.h"

/// Yaw in [0, 2*pi) and pitch of a direction.  Pitch is measured against the
/// larger horizontal component, not the horizontal length.
void getAnglesFromVector(const Point3F& direction, F32& yaw, F32& pitch);
/// (sin(yaw) cos(pitch), cos(yaw) cos(pitch), sin(pitch)).
void getVectorFromAngles(Point3F& direction, const F32& yaw, const F32& pitch);
/// An orientation whose Y column is the direction.  Straight up (or zero)
/// gives the identity and straight down the half turn about Y.
MatrixF createOrientFromDir(const Point3F& direction);
/// An orientation whose Z column is the up direction.
MatrixF createOrientFromUpDir(const Point3F& up);
/// A random unit direction around the axis: theta (degrees, between the two
/// bounds) tilts it away from the axis, phi turns it around the axis.  Draws
/// from coneRandom.
Point3F randomDirInCone(const Point3F& axis, F32 thetaMin, F32 thetaMax, F32 phiMin,
                        F32 phiMax);
