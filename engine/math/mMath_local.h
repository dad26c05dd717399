#pragma once
// Portable solver implementations that the math routine table points at.
// Internal to the math library.

#include "platform/types.h"

U32 solveQuadratic_C(F32 a, F32 b, F32 c, F32* roots);
U32 solveCubic_C(F32 a, F32 b, F32 c, F32 d, F32* roots);
U32 solveQuartic_C(F32 a, F32 b, F32 c, F32 d, F32 e, F32* roots);
