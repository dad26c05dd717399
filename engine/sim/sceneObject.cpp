#include "sim/sceneObject.h"

#include "console/consoleTypes.h"

#include <initializer_list>
#include <utility>

IMPLEMENT_CONOBJECT(SceneObject);

namespace {

/// The object box scaled, then carried into the world by a transform.
Box3F placeBox(const Box3F& objBox, const Point3F& scale, const MatrixF& transform)
{
   Box3F box(objBox.min.x * scale.x, objBox.min.y * scale.y, objBox.min.z * scale.z,
             objBox.max.x * scale.x, objBox.max.y * scale.y, objBox.max.z * scale.z);
   // A negative scale turns the box inside out.
   for (F32 Point3F::*axis : {&Point3F::x, &Point3F::y, &Point3F::z})
      if (box.min.*axis > box.max.*axis)
         std::swap(box.min.*axis, box.max.*axis);
   transform.mul(box);
   return box;
}

} // namespace

void SceneObject::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Transform");
   addField("position", TypeMatrixPosition, Offset(mObjToWorld, SceneObject));
   addField("rotation", TypeMatrixRotation, Offset(mObjToWorld, SceneObject));
   addField("scale", TypePoint3F, Offset(mObjScale, SceneObject));
   endGroup("Transform");
}

void SceneObject::resetWorldBox()
{
   mWorldBox = placeBox(mObjBox, mObjScale, mObjToWorld);
   mWorldSphereCenter = mWorldBox.getCenter();
   mWorldSphereRadius = (mWorldBox.max - mWorldSphereCenter).len();
}

void SceneObject::resetRenderWorldBox()
{
   mRenderWorldBox = placeBox(mObjBox, mObjScale, mRenderObjToWorld);
}

void SceneObject::setRenderTransform(const MatrixF& transform)
{
   mRenderObjToWorld = transform;
   mRenderWorldToObj = transform;
   mRenderWorldToObj.affineInverse();
   resetRenderWorldBox();
}

bool SceneObject::addToScene()
{
   if (mInScene)
      return false;
   mInScene = true;
   return true;
}

void SceneObject::removeFromScene() { mInScene = false; }
