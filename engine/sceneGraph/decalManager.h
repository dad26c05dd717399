#pragma once
// The decal manager: one scene object on the client that draws decals.

#include "sim/sceneObject.h"

class DecalManager : public SceneObject
{
};

/// Null outside game initialisation .. shutdown.
extern DecalManager* gDecalManager;
