#pragma once
// One pass of drawing the scene: objects queue render images into it while
// the scene is traversed, and it draws them afterwards in their order.
//
// What exists so far is the queue itself: a state owns every image queued
// into it, and every object counts as rendered (no zones or frusta cut
// objects away yet).

#include "platform/tVector.h"
#include "platform/types.h"

class SceneObject;

/// One request to draw (part of) an object, filed by how it must be sorted.
class SceneRenderImage
{
public:
   virtual ~SceneRenderImage() = default;

   SceneObject* obj = nullptr;
   bool isTranslucent = false;
   S32 sortType = 2;
   U32 translucentKey = 0xFFFF;
   S32 opaqueKey = 0;
};

class SceneState
{
public:
   SceneState() = default;
   ~SceneState()
   {
      for (SceneRenderImage* image : mImages)
         delete image;
   }
   SceneState(const SceneState&) = delete;
   SceneState& operator=(const SceneState&) = delete;

   /// Whether the object's render world box lies in what this state sees.
   bool isObjectRendered(const SceneObject* object) const { return true; }
   /// Takes the image over.
   void insertRenderImage(SceneRenderImage* image) { mImages.push_back(image); }

   const Vector<SceneRenderImage*>& getRenderImages() const { return mImages; }

private:
   Vector<SceneRenderImage*> mImages;
};
