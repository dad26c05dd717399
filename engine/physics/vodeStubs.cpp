// The physics world before the physics layer exists: nothing to create or
// step, no geometry, nothing for a ray to hit.
#include "physics/vode.h"

void vode::init() {}

void vode::step(F32) {}

void vode::GeomHolder::create(SceneObject*, U32) {}

void vode::GeomHolder::destroy() { mGeom = nullptr; }

void vode::GeomHolder::updateTransform() {}

void vode::GeomHolder::updateSize() {}

void vode::GeomHolder::updateCategoryBits() {}

void vode::GeomHolder::updateCollideBits() {}

bool vode::castRay(RayCastResult*, const Point3F&, const Point3F&, U32, SceneObject*)
{
   return false;
}

void vode::renderGeom(const GeomHolder&, const ColorF&, bool, const ColorF&) {}
