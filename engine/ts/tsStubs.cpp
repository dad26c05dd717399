// Shapes before the shape layer exists: no statics and no textures.
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

void TSShapeInstance::initStatics() {}

void TSShapeInstance::destroyStatics() {}

void TSShape::setTexturePath(const char*) {}
