#pragma once
// GuiCrapTSCtrl: the 3-D view of the character creator ("CrAP").
//
// It owns the body model of one body type, loaded from
// "<resourcePath>/<model>CrAP/<model>CrAP.dts", and embeds the catalogue
// (CrapHandler) that shows, hides and colours the model's clothing items
// and face parts.  The view draws only its model, never a scene.
//
// Part slots index the per-part arrays: 0 hair, 1 head, 2 torso, 3 hands,
// 4 legs, 5 feet, 6 fullbody (its sequence is the idle) and 7, unnamed, the
// walk-in.  `currentPart` chooses the camera framing and whose fidget may
// play: a part change arms the part's fidget with probability
// `animationProb`, due `animationDelay` ms later; a fidget plays once and
// hands back to the idle, and the walk-in holds a due fidget back.  One
// animation thread plays everything, switching by 0.01 s transitions.
//
// The camera orbits the point (0, 0, cameraOffsets[part].z) at the part's
// distance plus `cameraZoom`, pitched by targetOffsets[part] and turned by
// the yaw; the zoom and yaw speeds are applied per rendered frame, not per
// unit of time.  Two vector lights keep their place relative to the camera
// and fade in with the walk-in.
//
// Each face part (eyebrows, eyes, nose, mouth) has a second set
// ("eyebrows1", ...) drawn from the other side: while the model animates,
// the hair pivot node shows the set that faces the camera and turns towards
// it.  The view keeps the face parts' item names and the model follows them
// on its next animated frame.
//
// Script may delete the view from "randomizeCrap", which a load at wake
// calls; the load checks that the view still lives before going on.
// After releaseModels the catalogue is empty until the next load: getters
// answer as for missing types and setters change nothing.

#include "game/crapHandler.h"
#include "game/guiTSControl.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "render/lightManager.h"

#include <memory>

class TSShapeInstance;
class TSThread;

class GuiCrapTSCtrl : public GuiTSCtrl
{
   typedef GuiTSCtrl Parent;

public:
   enum Part : S32
   {
      Hair = 0,
      Head = 1,
      Torso = 2,
      Hands = 3,
      Legs = 4,
      Feet = 5,
      FullBody = 6,
      /// Holds the walk-in sequence; not a part the camera frames.
      WalkInSlot = 7,
      SlotCount = 8,
   };
   static constexpr S32 FaceCount = 4;
   /// Items of these names are gloves.
   static constexpr const char* GloveMark = "Glov";

   GuiCrapTSCtrl();
   ~GuiCrapTSCtrl() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiCrapTSCtrl);

   bool onWake() override;
   void onSleep() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   bool processCameraQuery(CameraQuery* query) override;
   void renderWorld(const RectF& updateRect) override;

   /// Loads the model of the body type; false when script deleted the view
   /// during the load (nothing of it may be touched then).
   bool loadModel(U32 bodyType, bool randomize);
   /// The face-part names from the catalogue's selections.
   void refreshFaceNames();
   /// One animation step of dtMs milliseconds (each frame, and at each load).
   void updateAnimation(F32 dtMs);
   void beginWalkIn();
   void releaseModels();
   /// The frame's work short of drawing, dtMs after the last frame: lights,
   /// animation; the model is advanced and animated only while visible.
   void stepFrame(U32 dtMs);

   CrapHandler& getCrap() { return mCrap; }
   TSShapeInstance* getModel() const { return mModel.get(); }
   TSThread* getAnimThread() const { return mAnimThread; }
   U32 getBodyType() const { return U32(mBodyType); }
   bool isMaleBodyType() const;
   void setZoomSpeed(F32 speed) { mZoomSpeed = speed; }
   void setRotationSpeed(F32 speed) { mRotationSpeed = speed; }
   F32 getZoomSpeed() const { return mZoomSpeed; }
   F32 getRotationSpeed() const { return mRotationSpeed; }
   F32 getCameraZoom() const { return mCameraZoom; }
   F32 getCurrentRotationZ() const { return mCurrentRotationZ; }
   const Point3F& getCameraPosition() const { return mCameraPosition; }
   S32 getFidgetTimer() const { return mFidgetTimer; }
   bool isModelVisible() const { return mModelVisible; }
   S32 getHairPivotNode() const { return mHairPivotNode; }
   F32 getFov() const { return mFov; }
   const Lighting::Light& getLight(S32 which) const { return which == 0 ? mLight1 : mLight2; }
   /// The sequence of a name in the model's shape, -1 without one.
   S32 findSequence(const char* name) const;
   /// Name of the thread's sequence, "" without a thread.
   const char* getThreadSequenceName() const;

   /// The cached face-part names (eyebrows, eyes, nose, mouth).
   StringTableEntry getFaceName(S32 face) const { return *faceSlot(face); }
   void setFaceName(S32 face, StringTableEntry name) { *faceSlot(face) = name; }
   /// The item name the catalogue knows a cached face name by.
   static const char* faceItemName(StringTableEntry cached);
   static const char* const FaceTypes[FaceCount];
   /// "R G B" text (missing numbers read 0, each number's low 8 bits) as a
   /// colour of hue, saturation and value.
   static CrapColor colorFromIRGB(const char* text);
   /// A colour as "R G B 255"; with a factor each channel is scaled and
   /// rounded.  Channels stay within 0..255.
   static void formatIRGB(const CrapColor& hsv, const F32* factor, char* out, U32 size);
   static const char* const FaceSetTypes[FaceCount];

private:
   /// The part slot the arrays are read at: out-of-range values read the
   /// full body.
   S32 partSlot() const;
   StringTableEntry* faceSlot(S32 face);
   StringTableEntry const* faceSlot(S32 face) const;
   static void pivotCallback(TSShapeInstance* instance, MatrixF* transform, S32 node, void* data);
   void turnPivot(MatrixF* transform);
   void transitionTo(S32 sequence);
   Lighting::Manager* lightManager() const;

   CrapHandler mCrap;

   // Fields.
   StringTableEntry mResourcePath;
   S32 mCurrentPart = FullBody;
   Point3F mCameraOffsets[SlotCount];
   F32 mTargetOffsets[SlotCount];
   F32 mCameraZoom = 0.0f;
   F32 mMinCameraZoom = 0.0f;
   F32 mMaxCameraZoom = 0.0f;
   F32 mCameraRotationZ = 3.1415925f;
   StringTableEntry mAnimationNames[SlotCount];
   StringTableEntry mAnimationSequenceNames[SlotCount];
   S32 mAnimationDelay = 2000;
   F32 mAnimationProb = 0.5f;
   // Stored for scripts; the view reads none of them.
   F32 mLightOffsetX = 0.0f;
   F32 mLightOffsetY = 2.0f;
   F32 mLightOffsetZ = 1.5f;
   S32 mBodyType = CrapHandler::MaleSkinny;
   StringTableEntry mHairPivot;
   /// Degrees the pivot node turns towards the camera side.
   F32 mPivotAngle = 0.0f;
   CrapColor mMaleColorRange[SlotCount];
   CrapColor mFemaleColorRange[SlotCount];
   CrapColor mSelectedMaleColorRange[SlotCount];
   CrapColor mSelectedFemaleColorRange[SlotCount];

   // State.
   bool mDragging = false;
   std::unique_ptr<TSShapeInstance> mModel;
   /// Part slot seen by the last animation update; SlotCount: none yet.
   S32 mPreviousPart = SlotCount;
   Point3F mCameraPosition{0.0f, 0.0f, 0.0f};
   MatrixF mCameraTransform;
   F32 mCurrentRotationZ = 0.0f;
   Point2F mLastMousePos{0.0f, 0.0f};
   /// Radians; read from the preference once, at construction.
   F32 mFov = 0.0f;
   /// Owned by the model.
   TSThread* mAnimThread = nullptr;
   /// Virtual-clock ms of the last frame.
   U32 mLastRenderTime = 0;
   /// ms until the current part's fidget may start; -1 none.
   S32 mFidgetTimer = -1;
   bool mModelVisible = false;
   F32 mZoomSpeed = 0.0f;
   F32 mRotationSpeed = 0.0f;
   S32 mHairPivotNode = -1;
   StringTableEntry mCurrentEyebrows;
   StringTableEntry mCurrentEyes;
   StringTableEntry mCurrentNose;
   StringTableEntry mCurrentMouth;
   Lighting::Light mLight1;
   Lighting::Light mLight2;
   /// The manager the lights were added to at wake, none while asleep.
   Lighting::Manager* mLightsAddedTo = nullptr;
};
