// GuiPlayerView: the model and its weapon, the orbit camera and the mouse.
#include "game/guiPlayerView.h"

#include "console/console.h"
#include "core/resourceManager.h"
#include "dgl/materialList.h"
#include "math/mRandom.h"
#include "platform/platform.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"
#include "ts/tsMaterialList.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include <cmath>
#include <cstring>

// Shows one character model with its weapon under an orbiting camera. setPlayerModel loads and
// re-skins the model, picks the weapon and looks up the two nodes that renderWorld joins. The
// mouse handlers change only yaw, pitch and orbit distance, and processCameraQuery turns those
// into a camera for the base class. Waking puts the orbit centre at the origin, and setPlayerModel
// moves it to the model's centre, so the later of the two calls decides what the camera circles.
IMPLEMENT_CONOBJECT(GuiPlayerView);

namespace {

constexpr F32 NearPlane = 0.1f;
// The base class uses this only when there is no client scene graph; otherwise that graph's far
// distance replaces it.
constexpr F32 FarPlane = 2100.0f;
// In radians, about 51.4 degrees, measured vertically by the base class.
constexpr F32 FieldOfView = 0.8975714f;
const Point3F WakeCameraPosition(0.0f, 1.75f, 1.25f);
constexpr F32 WakeYaw = 3.9f;
constexpr F32 WakeOrbitDistance = 3.5f;
// Radians per pixel: a drag of 100 pixels turns the view by 1 radian, about 57 degrees.
constexpr F64 MouseTurnRate = 0.01;
constexpr F64 MouseDistanceRate = 0.01;
constexpr S32 SequenceCount = 7;

/// The shape of a resource path, or none.
TSShape* loadShape(const char* path)
{
   if (!path || !path[0])
      return nullptr;
   // A resource of another kind fails the cast and counts as no shape.
   return dynamic_cast<TSShape*>(ResourceMgr::getShared()->load(path));
}

/// Rz(yaw) x Rx(pitch).
MatrixF orbitRotation(F32 yaw, F32 pitch)
{
   const MatrixF yawTurn(Point3F(0.0f, 0.0f, yaw));
   const MatrixF pitchTurn(Point3F(pitch, 0.0f, 0.0f));
   // Pitch applies first and yaw then turns the result around the world's vertical axis, so the
   // view never rolls sideways.
   return yawTurn * pitchTurn;
}

} // namespace

// onMouseDown ignores presses on an inactive control, so turning by mouse depends on this flag.
GuiPlayerView::GuiPlayerView() { mActive = true; }

// Defined here because the header only forward-declares TSShapeInstance, and unique_ptr needs the
// full type to delete it.
GuiPlayerView::~GuiPlayerView() = default;

// --- the model ----------------------------------------------------------------------------------

const char* GuiPlayerView::weaponShapeFor(const char* shapeName)
{
   // Names are matched whole and with case; one in neither list gets the disc weapon. The argument
   // must not be null.
   static const char* const heavy[] = {"heavy_male", "vellith_heavy", "heavy_female"};
   static const char* const medium[] = {"medium_male", "vellith_medium", "medium_female"};
   for (const char* name : heavy)
      if (!std::strcmp(shapeName, name))
         return "shapes/weapon_mortar.dts";
   for (const char* name : medium)
      if (!std::strcmp(shapeName, name))
         return "shapes/weapon_plasma.dts";
   return "shapes/weapon_disc.dts";
}

bool GuiPlayerView::skinMaterialName(const char* material, const char* skin, char* out,
                                     U32 outSize)
{
   const std::size_t length = std::strlen(material);
   // Six characters is the shortest usable name: "base." plus at least one more.
   if (length < 6)
      return false;
   const char* base = std::strstr(material, "base.");
   if (!base)
      return false;
   const std::size_t prefix = std::size_t(base - material);
   const char* rest = base + 5;
   // The length without the terminator. "light_base.foo" with skin "red" gives 6 + 3 + 1 + 3 = 13,
   // written as "light_red.foo". On a false return, out is not written.
   const std::size_t total = prefix + std::strlen(skin) + 1 + std::strlen(rest);
   if (total > MaxTextureNameLength || total >= outSize)
      return false;
   std::memcpy(out, material, prefix);
   std::snprintf(out + prefix, outSize - prefix, "%s.%s", skin, rest);
   return true;
}

void GuiPlayerView::reskin(const char* skinName)
{
   // Needs mModel, which setPlayerModel creates just before calling this.
   TSMaterialList* list = mModel->getMaterialList();
   if (!list)
      return;
   const char* folder = mModel->getShape()->getFolder();
   for (U32 i = 0; i < list->size(); ++i)
   {
      const char* name = list->getMaterialName(i);
      if (!name[0])
         continue;
      // Content must not stop the game: an over-long name is reported and
      // left as it is.
      if (std::strlen(name) >= MaxSkinNameLength)
      {
         Con::errorf("GuiPlayerView::setPlayerModel - Skin name exceeds maximum length!");
         continue;
      }
      char skinned[MaxTextureNameLength + 1];
      if (!skinMaterialName(name, skinName, skinned, sizeof(skinned)))
         continue;
      // Room for a folder of 255 characters, a slash, a name of 255 and the terminator; snprintf
      // cuts anything longer.
      char path[MaxTextureNameLength * 2 + 2];
      if (folder && folder[0])
         std::snprintf(path, sizeof(path), "%s/%s", folder, skinned);
      else
         std::snprintf(path, sizeof(path), "%s", skinned);
      TextureRef texture;
      // The material changes only when the skinned texture loads, so a missing skin keeps the
      // model's own texture.
      if (texture.load(path, list->getTextureType(), list->getClamp()))
         list->setMaterialTexture(i, texture, path);
   }
}

void GuiPlayerView::setPlayerModel(const char* shapeName, const char* skinName)
{
   // With randF between 0 and 1, the starting yaw falls between -4.14 and -1.0 radians.
   mYaw = globalRandom.randF() * 3.14f - 4.14f;
   // Dropped before loading, so a failed load leaves an empty view rather than the previous model.
   mModel.reset();
   mWeapon.reset();
   mModelMountNode = mWeaponMountNode = -1;

   TSShape* shape = loadShape(shapeName);
   if (!shape)
      return;
   mModel = std::make_unique<TSShapeInstance>(static_cast<ResourceObj*>(shape), true);
   // Re-skinning changes the view's own copy, never the shape's list.
   mModel->cloneMaterialList();
   reskin(skinName);

   mOrbitPos = shape->center;
   // The bounding radius becomes the closest distance, which keeps the camera from moving inside
   // the model.
   mMinOrbitDistance = shape->radius;

   if (TSShape* weapon = loadShape(weaponShapeFor(shapeName)))
   {
      const S32 mount = shape->findName("mount0");
      // Two lookups: findName gives the index of the name, and findNode the node that carries it.
      // A missing name leaves -1, and the weapon is then not drawn.
      mModelMountNode = mount >= 0 ? shape->findNode(mount) : -1;
      const S32 point = weapon->findName("mountPoint");
      mWeaponMountNode = point >= 0 ? weapon->findNode(point) : -1;
      mWeapon = std::make_unique<TSShapeInstance>(static_cast<ResourceObj*>(weapon), true);
   }
}

void GuiPlayerView::setSequence(S32 sequence)
{
   // The unsigned cast rejects negatives with the same comparison: -1 becomes 4294967295, well
   // above 6.
   if (U32(sequence) < U32(SequenceCount))
      mSequence = sequence;
}

bool GuiPlayerView::drawsWeapon() const
{
   return mModel && mWeapon && mModelMountNode >= 0 && mWeaponMountNode >= 0 &&
          std::size_t(mModelMountNode) < mModel->nodeTransforms.size() &&
          std::size_t(mWeaponMountNode) < mWeapon->nodeTransforms.size();
}

// --- camera and drawing ---------------------------------------------------------------------------

bool GuiPlayerView::onWake()
{
   if (!Parent::onWake())
      return false;
   mCameraMatrix.identity();
   mCameraMatrix.setPosition(WakeCameraPosition);
   mCameraPos = WakeCameraPosition;
   mPitch = 0.0f;
   mYaw = WakeYaw;
   mOrbitPos.set(0, 0, 0);
   mOrbitDistance = WakeOrbitDistance;
   return true;
}

bool GuiPlayerView::processCameraQuery(CameraQuery* query)
{
   if (mOrbitDistance < mMinOrbitDistance)
      mOrbitDistance = mMinOrbitDistance;
   // Applied after the minimum, so the maximum wins: a model of radius 6 is viewed from 5.
   if (mOrbitDistance >= MaxOrbitDistance)
      mOrbitDistance = MaxOrbitDistance;

   mCameraMatrix = orbitRotation(mYaw, mPitch);
   // Column 1 is the viewing direction, and the camera sits back along it. With yaw and pitch 0,
   // the centre at the origin and distance 3.5, it stands at (0, -3.5, 0).
   mCameraPos = mOrbitPos - mCameraMatrix.getColumn3(1) * mOrbitDistance;
   // Must follow the rotation, whose assignment overwrites the whole matrix, position included.
   mCameraMatrix.setPosition(mCameraPos);

   query->nearPlane = NearPlane;
   query->farPlane = FarPlane;
   query->fov = FieldOfView;
   query->cameraMatrix = mCameraMatrix;
   return true;
}

void GuiPlayerView::renderWorld(const RectF& updateRect)
{
   if (!mModel)
      return;
   pushRenderState();
   // Only depth is cleared, so the picture already drawn behind the model stays.
   clearBuffers(ClearDepthBuffer, 0, 0, 0, 0);
   setDepthFunc(4);  // less or equal

   // Must come before the weapon, which reads its mount transform from the posed model.
   mModel->animate();
   mModel->render();

   if (drawsWeapon())
   {
      mWeapon->animate();
      MatrixF mount = mModel->nodeTransforms[std::size_t(mModelMountNode)];
      const Point3F point = mWeapon->nodeTransforms[std::size_t(mWeaponMountNode)].getPosition();
      MatrixF shift;
      shift.setPosition(-point);
      // Moves the weapon's mount point to the origin before the model's mount transform applies,
      // so the two nodes coincide. Only the position of the weapon's node is used, not its
      // rotation.
      mount.mul(shift);
      pushMatrix(MatrixWorld);
      multMatrix(MatrixWorld, &mount);
      mWeapon->render();
      popMatrix(MatrixWorld);
   }

   setClipRect(updateRect);
   popRenderState();
}

// --- the mouse ------------------------------------------------------------------------------------

void GuiPlayerView::onMouseDown(const GuiEvent& event)
{
   if (!mActive || !mVisible || !mAwake)
      return;
   mMouseMode = MouseTurning;
   mLastMousePoint = event.mousePoint;
   // Locking the mouse keeps drag events coming here after the cursor leaves the control.
   mouseLock();
}

void GuiPlayerView::onMouseDragged(const GuiEvent& event)
{
   if (mMouseMode != MouseTurning)
      return;
   // Pitch has no limit here. Dragging 50 pixels down adds 0.5 radians.
   mPitch = F32(F64(mPitch) + F64(event.mousePoint.y - mLastMousePoint.y) * MouseTurnRate);
   mYaw = F32(F64(mYaw) + F64(event.mousePoint.x - mLastMousePoint.x) * MouseTurnRate);
   mLastMousePoint = event.mousePoint;
}

void GuiPlayerView::onMouseUp(const GuiEvent&)
{
   mouseUnlock();
   mMouseMode = MouseNone;
}

void GuiPlayerView::onRightMouseDown(const GuiEvent& event)
{
   mMouseMode = MouseDistance;
   mLastMousePoint = event.mousePoint;
   mouseLock();
}

void GuiPlayerView::onRightMouseDragged(const GuiEvent& event)
{
   if (mMouseMode != MouseDistance)
      return;
   const S32 moved = S32(event.mousePoint.y - mLastMousePoint.y);
   // Dragging 30 pixels down moves the camera 0.3 away. The limits are applied at the next
   // processCameraQuery, not here.
   mOrbitDistance = F32(F64(mOrbitDistance) + F64(moved) * MouseDistanceRate);
   mLastMousePoint = event.mousePoint;
}

void GuiPlayerView::onRightMouseUp(const GuiEvent&)
{
   mouseUnlock();
   mMouseMode = MouseNone;
}

void GuiPlayerView::onMouseEnter(const GuiEvent&) { raiseCallback("onMouseEnter"); }

void GuiPlayerView::onMouseLeave(const GuiEvent&) { raiseCallback("onMouseLeave"); }

// --- script methods -------------------------------------------------------------------------------

ConsoleMethod(GuiPlayerView, setModel, void, 4, 4, "")
{
   object->setPlayerModel(argv[2], argv[3]);
}

ConsoleMethod(GuiPlayerView, setSeq, void, 3, 3, "") { object->setSequence(strToInt(argv[2])); }
