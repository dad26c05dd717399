/*
 * Converts between camera matrices and pitch and yaw angles, and gives cameras their scene
 * membership and editing box. A matrix is reduced by reading the angles of its forward axis and
 * building a fresh pose from them, which is how roll disappears. The editing helpers check the
 * console variable on each call, so switching the editor on or off takes effect at the next one.
 */
#include "game/cameraMechanics.h"

#include "console/console.h"
#include "game/shapeBase.h"
#include "math/mOrientation.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneRenderImage.h"
#include "sceneGraph/sceneState.h"
#include "sim/sceneObject.h"

#include <cmath>
#include <cstdio>

MatrixF cameraPoseMatrix(const Point3F& position, const Point3F& rotation)
{
   MatrixF xRot(Point3F(rotation.x, 0.0f, 0.0f));
   MatrixF zRot(Point3F(0.0f, 0.0f, rotation.z));
   MatrixF pose;
   // The y angle is never read. The position is set after the product, so neither rotation turns
   // it.
   pose.mul(zRot, xRot);
   pose.setPosition(position);
   return pose;
}

Point3F cameraRotationFromMatrix(const MatrixF& matrix)
{
   const Point3F f = matrix.getColumn3(1);
   // Measuring against the horizontal length keeps pitch within a quarter turn either way. Only
   // ratios count, so the axis need not have unit length: forward (2, 0, 0) gives pitch 0 and yaw
   // pi / 2.
   const F32 pitch = -std::atan2(f.z, std::sqrt(f.x * f.x + f.y * f.y));
   const F32 yaw = -std::atan2(-f.x, f.y);
   return Point3F(pitch, 0.0f, yaw);
}

MatrixF cameraPoseFromMatrix(const MatrixF& matrix, Point3F* rotation)
{
   const Point3F angles = cameraRotationFromMatrix(matrix);
   if (rotation)
      *rotation = angles;
   return cameraPoseMatrix(matrix.getPosition(), angles);
}

Point3F cameraLookRotation(const Point3F& v)
{
   F32 yaw = 0.0f;
   F32 pitch = 0.0f;
   getAnglesFromVector(v, yaw, pitch);
   // The half turn in yaw faces the view back along v. The sum is not wrapped into a range.
   return Point3F(pitch, 0.0f, yaw + CameraPi);
}

Box3F cameraObjectBox(const Point3F& scale)
{
   return Box3F(-scale.x, -scale.y, -scale.z, scale.x, scale.y, scale.z);
}

bool isWorldEditing() { return Con::getBoolVariable("$editingMission"); }

bool prepCameraEditImage(SceneObject* camera, SceneState* state, U32 stateKey)
{
   // Outside editing the test stops before takeRenderState is called. Every path returns false, so
   // the result does not tell whether an image was queued.
   if (!isWorldEditing() || !camera->takeRenderState(state, stateKey))
      return false;
   if (state->isObjectRendered(camera))
   {
      auto* image = new SceneRenderImage;
      image->obj = camera;
      image->sortType = SortTypeDefault;
      state->insertRenderImage(image);
   }
   return false;
}

void renderCameraEditBox(const SceneObject* camera)
{
   if (!isWorldEditing())
      return;
   const Point3F& scale = camera->getScale();
   pushMatrix(MatrixWorld);
   multMatrix(MatrixWorld, &camera->getTransform());
   // Scaling after the transform is multiplied in stretches the box along the camera's own axes.
   scaleMatrix(MatrixWorld, scale.x, scale.y, scale.z);
   ShapeBase::drawWireBox(Point3F(0.0f, 0.0f, 0.0f), Point3F(1.0f, 1.0f, 1.0f),
                          ColorF(1.0f, 1.0f, 1.0f, 1.0f));
   popMatrix(MatrixWorld);
}

const char* cameraVectorText(const Point3F& vector)
{
   char* buffer = Con::getReturnBuffer(100);
   std::snprintf(buffer, 100, "%g %g %g", vector.x, vector.y, vector.z);
   return buffer;
}

const char* cameraPositionText(const MatrixF& transform)
{
   return cameraVectorText(transform.getPosition());
}

bool SceneCamera::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // The world box is worked out from this box, so it must be set first, and both before the
   // camera enters the scene.
   mObjBox = cameraObjectBox(mObjScale);
   resetWorldBox();
   addToScene();
   return true;
}

void SceneCamera::onRemove()
{
   removeFromScene();
   Parent::onRemove();
}

void SceneCamera::onEditorEnable() { mNetFlags |= Ghostable; }

void SceneCamera::onEditorDisable() { mNetFlags &= ~Ghostable; }

// The position argument is ignored and nothing is written through it.
void SceneCamera::getCameraTransform(F32*, MatrixF* transform) { getEyeTransform(transform); }
