#pragma once
// The physics world.  It advances in fixed steps of 1/60 s, at most five per
// call; until the physics layer exists there is no world to step.

#include "platform/types.h"

namespace vode {

/// Creates the physics world.
void init();
/// Advances the world by the elapsed seconds.
void step(F32 seconds);

} // namespace vode
