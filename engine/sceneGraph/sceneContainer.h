#pragma once
// The spatial containers of the client and the server: every scene object
// is entered into its side's container for queries.

#include "sim/sceneObject.h"

class Container
{
public:
   bool addObject(SceneObject* object);
   bool removeObject(SceneObject* object);
};

extern Container gClientContainer;
extern Container gServerContainer;
