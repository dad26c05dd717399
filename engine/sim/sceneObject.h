#pragma once
// The base of everything placed in the world.  Until the scene layer exists
// it carries nothing: the frame loop only creates, enters and deletes the
// fixed scene objects (the scene roots and the decal manager).

class SceneObject
{
public:
   SceneObject() = default;
   virtual ~SceneObject() = default;
   SceneObject(const SceneObject&) = delete;
   SceneObject& operator=(const SceneObject&) = delete;
};
