#pragma once
// GuiPlayerView: a 3-D preview of one character model, re-skinned by a skin
// name and holding the weapon its model name calls for at its "mount0"
// node, in front of a camera that orbits the model: the left button turns
// it (yaw and pitch), the right button moves it closer or away, between the
// model's bounding radius and 5 units.  It draws no scene, only the model
// and the weapon.
//
// Re-skinning works on the view's own copy of the materials: a material
// named "<prefix>base.<rest>" shows the texture "<prefix><skin>.<rest>"
// when there is one, else keeps its own.  A material name of 200
// characters or more is reported once and left alone; so is one whose
// skinned name would not fit 255 characters.
//
// The sequence number setSeq stores is for scripts only: the view plays no
// animation and shows the model's default pose.

#include "game/guiTSControl.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"

#include <memory>

class TSShapeInstance;

class GuiPlayerView : public GuiTSCtrl
{
   typedef GuiTSCtrl Parent;

public:
   enum MouseMode : S32
   {
      MouseNone = 0,
      MouseTurning = 1,
      MouseDistance = 2,
   };
   static constexpr F32 MaxOrbitDistance = 5.0f;
   /// Longest material name that is re-skinned.
   static constexpr U32 MaxSkinNameLength = 200;
   /// Longest texture name a re-skinned material may get.
   static constexpr U32 MaxTextureNameLength = 255;

   GuiPlayerView();
   ~GuiPlayerView() override;

   DECLARE_CONOBJECT(GuiPlayerView);

   bool processCameraQuery(CameraQuery* query) override;
   void renderWorld(const RectF& updateRect) override;
   bool onWake() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   void onRightMouseUp(const GuiEvent& event) override;
   void onRightMouseDragged(const GuiEvent& event) override;

   /// Loads the model, re-skins it and loads its weapon; a name that is no
   /// shape leaves the view empty.
   void setPlayerModel(const char* shapeName, const char* skinName);
   /// 0..6; anything else is ignored.
   void setSequence(S32 sequence);

   /// The weapon shape a model name carries.
   static const char* weaponShapeFor(const char* shapeName);
   /// The skinned name of a material into out (at least MaxTextureNameLength
   /// + 1 bytes); false when the name is not re-skinned.
   static bool skinMaterialName(const char* material, const char* skin, char* out, U32 outSize);

   S32 getSequence() const { return mSequence; }
   F32 getOrbitDistance() const { return mOrbitDistance; }
   F32 getMinOrbitDistance() const { return mMinOrbitDistance; }
   F32 getYaw() const { return mYaw; }
   F32 getPitch() const { return mPitch; }
   const Point3F& getCameraPosition() const { return mCameraPos; }
   TSShapeInstance* getModel() const { return mModel.get(); }
   TSShapeInstance* getWeapon() const { return mWeapon.get(); }
   /// Whether renderWorld draws the weapon: both mount nodes exist.
   bool drawsWeapon() const;

private:
   void reskin(const char* skinName);

   S32 mMouseMode = MouseNone;
   std::unique_ptr<TSShapeInstance> mModel;
   std::unique_ptr<TSShapeInstance> mWeapon;
   Point2F mLastMousePoint{0, 0};
   MatrixF mCameraMatrix;
   Point3F mCameraPos{0, 0, 0};
   F32 mPitch = 0.0f;
   F32 mYaw = 0.0f;
   Point3F mOrbitPos{0, 0, 0};
   F32 mMinOrbitDistance = 0.0f;
   F32 mOrbitDistance = 0.0f;
   S32 mWeaponMountNode = -1;
   S32 mModelMountNode = -1;
   S32 mSequence = 0;
};
