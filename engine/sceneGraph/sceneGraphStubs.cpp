// The decal manager and the path manager before their own code exists: the
// decal manager is a plain scene object and the path manager keeps nothing.
#include "sceneGraph/decalManager.h"
#include "sceneGraph/pathManager.h"

DecalManager* gDecalManager = nullptr;

void PathManager::create() {}

void PathManager::destroy() {}
