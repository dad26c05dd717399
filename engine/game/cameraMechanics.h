#pragma once
// What the five camera classes (Camera, FlyCamera, FollowCamera, PathCamera,
// PlanarCamera) share.  A camera's pose is a position with a pitch (x) and a
// yaw (z), never a roll: any matrix it is given is reduced to those two
// angles.  Its object box is plus or minus its scale, it is ghostable only
// while the world is being edited, its eye transform is its camera
// transform, and while editing it draws as a white wire box.

#include "game/shapeBase.h"
#include "math/mBox.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"

class SceneObject;
class SceneState;

/// The yaw of a half turn, as the cameras have always used it.
constexpr F32 CameraPi = 3.1415927f;

/// Rz(rotation.z) x Rx(rotation.x), translated to the position.
MatrixF cameraPoseMatrix(const Point3F& position, const Point3F& rotation);
/// The pitch (x) and yaw (z) of the matrix's forward axis (column 1); the
/// roll is dropped.
Point3F cameraRotationFromMatrix(const MatrixF& matrix);
/// A matrix reduced to the pitch and yaw of its forward axis, keeping its
/// position.
MatrixF cameraPoseFromMatrix(const MatrixF& matrix, Point3F* rotation = nullptr);
/// The rotation that looks back along v (v runs from the target to the
/// camera).
Point3F cameraLookRotation(const Point3F& v);
/// -scale .. +scale on each axis.
Box3F cameraObjectBox(const Point3F& scale);

/// Whether the world is being edited (the editor's `$editingMission`).
bool isWorldEditing();
/// Queues the object's editing box while the world is being edited.
bool prepCameraEditImage(SceneObject* camera, SceneState* state, U32 stateKey);
/// The white unit wire box carried by the object's transform and scale.
void renderCameraEditBox(const SceneObject* camera);
/// The position column as "%g %g %g", in the console's return buffer.
const char* cameraPositionText(const MatrixF& transform);
/// A vector as "%g %g %g", in the console's return buffer.
const char* cameraVectorText(const Point3F& vector);

/// The base of the cameras that live in their side's container: Camera,
/// FlyCamera, FollowCamera and PlanarCamera.  It has no script class of its
/// own (script sees them below ShapeBase).
class SceneCamera : public ShapeBase
{
   typedef ShapeBase Parent;

public:
   /// Box of plus or minus the scale, then the side's container.
   bool onAdd() override;
   void onRemove() override;
   /// Ghostable only while the world is being edited.
   void onEditorEnable() override;
   void onEditorDisable() override;
   /// The eye transform: a camera has no third-person distance.
   void getCameraTransform(F32* position, MatrixF* transform) override;
};
