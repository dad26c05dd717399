// The physics world before the physics layer exists: nothing to create or step.
#include "physics/vode.h"

void vode::init() {}

void vode::step(F32) {}
