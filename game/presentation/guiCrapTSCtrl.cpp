// GuiCrapTSCtrl: loading the body model, the animation thread with its
// fidgets and walk-in, the orbit camera, the mouse, the face sets shown by
// the hair pivot, and the lights and drawing of each frame.
#include "game/presentation/guiCrapTSCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/resourceManager.h"
#include "core/stream.h"
#include "math/mQuat.h"
#include "math/mRandom.h"
#include "platform/platformTime.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneGraph.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Shows a body model in a GUI view with an orbiting camera, two lights of its own and one
// animation thread. Waking loads a model and registers the lights, but the model stays hidden
// until beginWalkIn. On each frame processCameraQuery sets the camera rotation and position;
// renderWorld then steps the lights and the animation and draws. The lights and the hair pivot
// both read that camera state, so the query has to come first for them to match the view. mCrap
// holds a plain pointer to the model instance and must be told whenever the instance goes away.
IMPLEMENT_CONOBJECT(GuiCrapTSCtrl);

// This array, the next one and the table in faceSlot share one order: an index must mean the same
// feature in all three.
const char* const GuiCrapTSCtrl::FaceTypes[FaceCount] = {"eyebrows", "eyes", "nose", "mouth"};
const char* const GuiCrapTSCtrl::FaceSetTypes[FaceCount] = {"eyebrows1", "eyes1", "nose1", "mouth1"};

namespace {

// Part values double as indices into the per-slot camera, target and animation arrays.
const EnumTable::Enums partEnums[] = {
   {GuiCrapTSCtrl::Hair, "hair"},   {GuiCrapTSCtrl::Head, "head"},   {GuiCrapTSCtrl::Torso, "torso"},
   {GuiCrapTSCtrl::Hands, "hands"}, {GuiCrapTSCtrl::Legs, "legs"},   {GuiCrapTSCtrl::Feet, "feet"},
   {GuiCrapTSCtrl::FullBody, "fullbody"},
};
const EnumTable partTable(7, partEnums);

const EnumTable::Enums bodyTypeEnums[] = {
   {CrapHandler::MaleSkinny, "male1"},     {CrapHandler::MaleMuscular, "male2"},
   {CrapHandler::MaleChubby, "male3"},     {CrapHandler::FemaleSkinny, "female1"},
   {CrapHandler::FemaleChubby, "female2"},
};
const EnumTable bodyTypeTable(5, bodyTypeEnums);

/// Light groups of the creator lights, and the group the view selects.
constexpr U32 CreatorLightGroups = 0x1C00;
// 0x1C00 is made of the bits 0x400, 0x800 and 0x1000, so this mask shares a bit with both lights.
constexpr U32 CreatorSelectMask = 0x800;
constexpr F32 LightRadius = 100.0f;

// Axes are given relative to the camera; turnLight turns them by the camera's rotation every
// frame, so the lighting stays fixed on screen as the view orbits.
struct LightConstants
{
   Point3F basis[3];
   ColorF color;
};
const LightConstants Light1Constants = {
   {Point3F(0.878f, 0.479f, 0.0f), Point3F(-0.43f, 0.786f, -0.444f), Point3F(-0.213f, 0.39f, 0.896f)},
   ColorF(1.0f, 1.0f, 0.85f, 1.0f)};
const LightConstants Light2Constants = {
   {Point3F(1.0f, 0.0f, 0.0f), Point3F(0.0f, 1.0f, 0.0f), Point3F(0.0f, 0.0f, 1.0f)},
   ColorF(0.8f, 0.8f, 0.85f, 0.68f)};

constexpr F32 NearPlane = 0.1f;
constexpr F32 FarPlane = 2100.0f;
// Per pixel of mouse travel: 50 pixels change the zoom by 1 unit or the rotation by 1 radian.
constexpr F32 DragRate = 0.02f;
// So short a blend that a sequence change is practically immediate.
constexpr F32 TransitionSeconds = 0.01f;
/// The walk-in holds fidgets back until the next part change re-arms the timer.
constexpr S32 HeldFidgetTimer = 268435455;

// The colour starts black; stepFrame gives the real one once there is an animation thread. The
// basis is likewise left to turnLight.
void setUpLight(Lighting::Light& light)
{
   light.type = Lighting::Light::Vector;
   light.mask = CreatorLightGroups;
   light.position.set(0.0f, 0.0f, 0.0f);
   light.radius = LightRadius;
   light.color = ColorF(0.0f, 0.0f, 0.0f, 1.0f);
}

void turnLight(Lighting::Light& light, const LightConstants& constants, const MatrixF& camera)
{
   for (S32 k = 0; k < 3; ++k)
   {
      // mulV applies the rotation alone, so directions are not shifted by a position. Normalising
      // removes the rounding in the constants.
      Point3F axis = camera.mulV(constants.basis[k]);
      axis.normalize();
      light.basis[k] = axis;
   }
}

ColorF scaled(const ColorF& color, F32 k)
{
   return ColorF(color.red * k, color.green * k, color.blue * k, color.alpha * k);
}

} // namespace

GuiCrapTSCtrl::GuiCrapTSCtrl()
{
   // Every name starts as the empty string, so later code may read the first character without a
   // null check.
   StringTableEntry empty = StringTable->insert("");
   mResourcePath = mHairPivot = empty;
   mCurrentEyebrows = mCurrentEyes = mCurrentNose = mCurrentMouth = empty;
   for (S32 i = 0; i < SlotCount; ++i)
   {
      mCameraOffsets[i].set(0.0f, 1.0f, 1.5f);
      mTargetOffsets[i] = 1.5f;
      mAnimationNames[i] = mAnimationSequenceNames[i] = empty;
      mMaleColorRange[i] = mFemaleColorRange[i] = CrapColor{1.0f, 1.0f, 1.0f, 1.0f};
      mSelectedMaleColorRange[i] = mSelectedFemaleColorRange[i] = CrapColor{1.0f, 1.0f, 1.0f, 1.0f};
   }
   // The preference is in degrees and the camera query takes radians: 64 degrees is about 1.117.
   mFov = Con::getFloatVariable("$pref::Player::defaultFov", 64.0f) * F32(M_PI) / 180.0f;
   setUpLight(mLight1);
   setUpLight(mLight2);
}

// The lights are members of this control, so the manager must drop its pointers to them before
// they are destroyed. The catalogue is detached before the model is deleted for the same reason.
GuiCrapTSCtrl::~GuiCrapTSCtrl()
{
   if (mLightsAddedTo)
   {
      mLightsAddedTo->removeLight(&mLight2);
      mLightsAddedTo->removeLight(&mLight1);
   }
   mCrap.setShapeInstance(nullptr);
   mModel.reset();
}

void GuiCrapTSCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("resourcePath", TypeString, Offset(mResourcePath, GuiCrapTSCtrl));
   addField("currentPart", TypeEnum, Offset(mCurrentPart, GuiCrapTSCtrl), 1, &partTable);
   // The array fields hold one element per slot and are indexed by part value.
   addField("cameraOffsets", TypePoint3F, Offset(mCameraOffsets, GuiCrapTSCtrl), SlotCount, nullptr);
   addField("targetOffsets", TypeF32, Offset(mTargetOffsets, GuiCrapTSCtrl), SlotCount, nullptr);
   addField("cameraZoom", TypeF32, Offset(mCameraZoom, GuiCrapTSCtrl));
   addField("minCameraZoom", TypeF32, Offset(mMinCameraZoom, GuiCrapTSCtrl));
   addField("maxCameraZoom", TypeF32, Offset(mMaxCameraZoom, GuiCrapTSCtrl));
   addField("cameraRotationZ", TypeF32, Offset(mCameraRotationZ, GuiCrapTSCtrl));
   addField("animationNames", TypeFilename, Offset(mAnimationNames, GuiCrapTSCtrl), SlotCount, nullptr);
   addField("animationSequenceNames", TypeString, Offset(mAnimationSequenceNames, GuiCrapTSCtrl), SlotCount,
            nullptr);
   addField("animationDelay", TypeS32, Offset(mAnimationDelay, GuiCrapTSCtrl));
   addField("animationProb", TypeF32, Offset(mAnimationProb, GuiCrapTSCtrl));
   addField("lightOffsetX", TypeF32, Offset(mLightOffsetX, GuiCrapTSCtrl));
   addField("lightOffsetY", TypeF32, Offset(mLightOffsetY, GuiCrapTSCtrl));
   addField("lightOffsetZ", TypeF32, Offset(mLightOffsetZ, GuiCrapTSCtrl));
   addField("bodyType", TypeEnum, Offset(mBodyType, GuiCrapTSCtrl), 1, &bodyTypeTable);
   addGroup("HairAndFace");
   addField("hairPivot", TypeString, Offset(mHairPivot, GuiCrapTSCtrl));
   addField("pivotAngle", TypeF32, Offset(mPivotAngle, GuiCrapTSCtrl));
   endGroup("HairAndFace");
   addGroup("Color");
   addField("maleColorRange", TypeColorHSV, Offset(mMaleColorRange, GuiCrapTSCtrl), SlotCount, nullptr);
   addField("femaleColorRange", TypeColorHSV, Offset(mFemaleColorRange, GuiCrapTSCtrl), SlotCount, nullptr);
   addField("selectedMaleColorRange", TypeColorHSV, Offset(mSelectedMaleColorRange, GuiCrapTSCtrl), SlotCount,
            nullptr);
   addField("selectedFemaleColorRange", TypeColorHSV, Offset(mSelectedFemaleColorRange, GuiCrapTSCtrl),
            SlotCount, nullptr);
   endGroup("Color");
}

// --- helpers ------------------------------------------------------------------------------------

bool GuiCrapTSCtrl::isMaleBodyType() const
{
   return mBodyType == CrapHandler::MaleSkinny || mBodyType == CrapHandler::MaleMuscular ||
          mBodyType == CrapHandler::MaleChubby;
}

S32 GuiCrapTSCtrl::partSlot() const
{
   // An out-of-range part, which script could set, falls back to the full body, so the result is a
   // valid index into the slot arrays.
   return mCurrentPart >= 0 && mCurrentPart < SlotCount ? mCurrentPart : S32(FullBody);
}

// The index is not checked; it must be from 0 to FaceCount - 1.
StringTableEntry* GuiCrapTSCtrl::faceSlot(S32 face)
{
   StringTableEntry* slots[FaceCount] = {&mCurrentEyebrows, &mCurrentEyes, &mCurrentNose, &mCurrentMouth};
   return slots[face];
}

StringTableEntry const* GuiCrapTSCtrl::faceSlot(S32 face) const
{
   return const_cast<GuiCrapTSCtrl*>(this)->faceSlot(face);
}

// Strips the type prefix so that one choice can be looked up under either face type: "eyes_round"
// and "eyes1_round" both give "round". A name without an underscore is returned whole.
const char* GuiCrapTSCtrl::faceItemName(StringTableEntry cached)
{
   if (!cached)
      return "";
   const char* underscore = std::strchr(cached, '_');
   return underscore ? underscore + 1 : cached;
}

// Two lookups: the name gives an index in the shape's name table, and that index gives the
// sequence. No model, an empty name and an unknown name all give -1, which callers take to mean
// that the sequence is not available.
S32 GuiCrapTSCtrl::findSequence(const char* name) const
{
   if (!mModel || !name || !name[0])
      return -1;
   const TSShape* shape = mModel->getShape();
   const S32 nameIndex = shape ? shape->findName(name) : -1;
   return nameIndex >= 0 ? shape->findSequence(nameIndex) : -1;
}

const char* GuiCrapTSCtrl::getThreadSequenceName() const
{
   if (!mModel || !mAnimThread)
      return "";
   const TSShape::Sequence& sequence = mAnimThread->getSequence();
   return sequence.nameCount ? mModel->getShape()->getName(sequence.nameIndices[0]) : "";
}

Lighting::Manager* GuiCrapTSCtrl::lightManager() const
{
   return gClientSceneGraph ? &gClientSceneGraph->getLightManager() : nullptr;
}

// Needs both a model and a thread; neither is checked here. The new sequence starts at position 0.
void GuiCrapTSCtrl::transitionTo(S32 sequence)
{
   mModel->transitionToSequence(mAnimThread, sequence, 0.0f, TransitionSeconds, true);
}

// --- the model ----------------------------------------------------------------------------------

bool GuiCrapTSCtrl::loadModel(U32 bodyType, bool randomize)
{
   // The result says whether this control still exists, not whether the load worked: it is false
   // only when the script called below deleted the control, and a failed load returns true.
   const char* model = CrapHandler::getBodyTypeString(bodyType);
   char path[1024];
   // With the resource path "data" and the body string "male1" this gives
   // "data/male1CrAP/male1CrAP.dts".
   std::snprintf(path, sizeof(path), "%s/%sCrAP/%sCrAP.dts", mResourcePath, model, model);
   TSShape* shape = dynamic_cast<TSShape*>(ResourceMgr::getShared()->load(StringTable->insert(path)));
   // This return comes before anything is replaced, so a shape that cannot be loaded leaves the
   // current model in place.
   if (!shape)
   {
      Con::errorf("Can not create CRaP shape!");
      return true;
   }

   mModel.reset();
   // The thread belonged to the old instance; clearing it makes updateAnimation add one to the new
   // model.
   mAnimThread = nullptr;
   mModel = std::make_unique<TSShapeInstance>(static_cast<ResourceObj*>(shape), true);
   if (!mModel->getShape())
   {
      // The catalogue must not keep the deleted model's meshes.
      mModel.reset();
      mCrap.setShapeInstance(nullptr);
      Con::errorf("ERROR!  Failed to load CRaP model!");
      return true;
   }
   // Colour edits stay on this instance.
   mModel->cloneMaterialList();

   // Before the catalogue forgets the old model: switching body types keeps
   // each sex's choices.
   if (!randomize)
      mCrap.saveChoices(isMaleBodyType());
   mCrap.setShapeInstance(mModel.get());

   // Imported sequences are added to the shape itself. A slot whose sequence the shape already has
   // is skipped, so loading the same body again does not import it twice. A file that cannot be
   // opened is passed over and the slot simply has no sequence.
   for (S32 slot = 0; slot < SlotCount; ++slot)
   {
      if (!mAnimationNames[slot][0] || findSequence(mAnimationSequenceNames[slot]) >= 0)
         continue;
      char file[1024];
      std::snprintf(file, sizeof(file), "%s/%sCrAP/%s%s", mResourcePath, model, model, mAnimationNames[slot]);
      std::unique_ptr<Stream> stream(ResourceMgr::getShared()->openStream(file, false));
      if (!stream || stream->getStatus() != Stream::StreamOk)
         continue;
      shape->importSequences(*stream);
   }

   // Starts the idle sequence at once. This has to follow the imports, because the idle may come
   // from one of those files.
   updateAnimation(0.0f);

   // The pivot is optional. When no name is set or the shape lacks it, the index is -1 and the
   // whole block of face choices below is skipped.
   const S32 pivotName = mHairPivot[0] ? shape->findName(mHairPivot) : -1;
   mHairPivotNode = pivotName >= 0 ? shape->findNode(pivotName) : -1;
   if (mHairPivotNode >= 0)
   {
      mModel->setNodeAnimationState(mHairPivotNode, 0x40 | 0x10);
      // The callback receives this control as its data, so the model must not outlive the control;
      // the destructor deletes it.
      mModel->setNodeCallback(pivotCallback, this);
      for (const char* type : FaceTypes)
         mCrap.deselectItemType(type);
      if (randomize)
      {
         // The script may delete this control while it runs. The guarded pointer turns null in
         // that case, and no member may be touched afterwards.
         SimObjectPtr<GuiCrapTSCtrl> self(this);
         Con::executef("randomizeCrap");
         if (self.isNull())
            return false;
      }
      else
      {
         // The saved choices must be applied first, since refreshFaceNames reads the names from
         // the resulting selection.
         mCrap.applySavedItems(U32(mBodyType));
         refreshFaceNames();
      }
   }
   // With or without a pivot node, a new model starts the camera afresh.
   mCurrentRotationZ = mCameraRotationZ;
   mCameraZoom = 0.0f;
   return true;
}

// Copies the catalogue's current face selection into the cached names that turnPivot works from.
void GuiCrapTSCtrl::refreshFaceNames()
{
   for (S32 i = 0; i < FaceCount; ++i)
   {
      StringTableEntry name = mCrap.getSelectedItemName(FaceTypes[i]);
      // turnPivot leaves a feature selected under just one of its two types, so the second is
      // asked when the first has nothing.
      if (!name)
         name = mCrap.getSelectedItemName(FaceSetTypes[i]);
      setFaceName(i, name ? name : StringTable->insert(""));
   }
}

void GuiCrapTSCtrl::releaseModels()
{
   // The catalogue lets go of the instance before it is deleted. The thread and the node index
   // belong to that instance and are cleared with it.
   mCrap.setShapeInstance(nullptr);
   mModel.reset();
   mAnimThread = nullptr;
   mHairPivotNode = -1;
}

// --- animation ----------------------------------------------------------------------------------

void GuiCrapTSCtrl::updateAnimation(F32 dtMs)
{
   // Picks at most one action per step, in this order: return to the idle when there is no thread
   // or its sequence has ended, react to a changed part, or start a fidget that is due.
   const S32 part = partSlot();
   if (!mModel)
   {
      mPreviousPart = part;
      return;
   }
   const bool noThread = mAnimThread == nullptr;
   const bool atEnd = !noThread && mModel->isThreadAtEnd(mAnimThread);
   // The timer is in milliseconds and -1 means off. It fires when the step is longer than the time
   // left: with 10 ms left, a 16 ms step fires it.
   const bool timerFired = !noThread && mFidgetTimer != -1 && dtMs > F32(mFidgetTimer);
   const S32 walkIn = findSequence(mAnimationSequenceNames[WalkInSlot]);
   // A fidget never interrupts the walk-in. The timer is not cleared in that case, so it can still
   // fire on a later step.
   const bool fidgetReady = timerFired && !(walkIn >= 0 && mModel->getSequence(mAnimThread) == walkIn);
   if (mFidgetTimer != -1 && F32(mFidgetTimer) > dtMs)
      mFidgetTimer = S32(F32(mFidgetTimer) - dtMs);

   if (noThread || atEnd)
   {
      // The full body slot serves as the idle for all parts.
      const S32 idle = findSequence(mAnimationSequenceNames[FullBody]);
      if (idle >= 0)
      {
         if (!mAnimThread)
         {
            mAnimThread = mModel->addThread();
            if (mAnimThread)
            {
               mModel->setTimeScale(mAnimThread, 1.0f);
               mModel->setSequence(mAnimThread, idle, 0.0f);
            }
         }
         else if (mModel->getSequence(mAnimThread) != idle)
            transitionTo(idle);
      }
   }
   else if (part != mPreviousPart)
   {
      // With the zoom at 0 the camera goes to the new part's own distance.
      mCameraZoom = 0.0f;
      // Scales the random integer to 0..1. With a probability of 0.25, about one part change in
      // four arms the timer; the others leave it as it was, running or off.
      const F32 u = F32(globalRandom.randI()) * (1.0f / 2147483648.0f);
      if (u <= mAnimationProb)
         mFidgetTimer = mAnimationDelay;
   }
   else if (fidgetReady)
   {
      // Cleared before the lookup, so one arming gives at most one attempt, even when the part has
      // no fidget sequence.
      mFidgetTimer = -1;
      const S32 fidget = findSequence(mAnimationSequenceNames[part]);
      if (fidget >= 0 && mModel->getSequence(mAnimThread) != fidget)
         transitionTo(fidget);
   }
   mPreviousPart = part;
}

void GuiCrapTSCtrl::beginWalkIn()
{
   mFidgetTimer = HeldFidgetTimer;
   if (mModel)
   {
      // A missing sequence is reported, but the model is still made visible below, with whatever
      // thread it has.
      const S32 walkIn = findSequence(mAnimationSequenceNames[WalkInSlot]);
      if (walkIn < 0)
         Con::errorf("Unable to find Walkin animation sequence");
      else
      {
         if (!mAnimThread)
            mAnimThread = mModel->addThread();
         if (mAnimThread)
         {
            mModel->setPos(mAnimThread, 0.0f);
            mModel->setTimeScale(mAnimThread, 1.0f);
            mModel->setSequence(mAnimThread, walkIn, 0.0f);
         }
      }
   }
   mModelVisible = true;
   // Restarts the frame clock, so that the first visible frame does not skip ahead by the time
   // spent hidden.
   mLastRenderTime = getVirtualMilliseconds();
}

// --- the face sets ------------------------------------------------------------------------------

void GuiCrapTSCtrl::pivotCallback(TSShapeInstance*, MatrixF* transform, S32, void* data)
{
   // The data pointer is the control that loadModel passed when it set the callback.
   static_cast<GuiCrapTSCtrl*>(data)->turnPivot(transform);
}

void GuiCrapTSCtrl::turnPivot(MatrixF* transform)
{
   // The side the camera sees: a camera at x = 0 or y = 0 counts as not
   // negative on that axis.
   const F32 side = (mCameraPosition.x < 0.0f ? 1.0f : -1.0f) * (mCameraPosition.y >= 0.0f ? 1.0f : -1.0f);
   // Each feature is shown under one of its two types and removed from the other, with the same
   // item name. For example, a camera at (-1, 2) or (1, -2) gives side +1 and the "1" types, and
   // one at (1, 2) gives -1 and the plain types.
   for (S32 i = 0; i < FaceCount; ++i)
   {
      const char* name = faceItemName(getFaceName(i));
      if (side >= 0.0f)
      {
         mCrap.deselectItemType(FaceTypes[i]);
         mCrap.selectItem(FaceSetTypes[i], name);
      }
      else
      {
         mCrap.selectItem(FaceTypes[i], name);
         mCrap.deselectItemType(FaceSetTypes[i]);
      }
   }
   MatrixF rotation;
   // Turns the node about its own third axis, with the direction following the side: a pivot angle
   // of 30 gives plus or minus 0.524 radians.
   AngAxisF(transform->getColumn3(2), side * mPivotAngle * F32(M_PI) / 180.0f).setMatrix(&rotation);
   transform->mul(rotation);
}

// --- life ---------------------------------------------------------------------------------------

bool GuiCrapTSCtrl::onWake()
{
   // The order matters: loadModel can run a script that deletes this control, so its result is
   // tested before any member is used.
   if (!Parent::onWake())
      return false;
   // The wake always shows the first body type, randomised.
   if (!loadModel(CrapHandler::MaleSkinny, true))
      return true;
   mLastRenderTime = getVirtualMilliseconds();
   setActive(true);
   mCameraTransform.identity();
   mCurrentRotationZ = mCameraRotationZ;
   mCameraZoom = 0.0f;
   if (mModel && mModel->getShape()->sequences.size() > 0)
   {
      // Puts the thread that loadModel started on the shape's first sequence; when that reaches
      // its end, updateAnimation changes to the idle.
      if (TSThread* first = mModel->getThreadCount() > 0 ? mModel->getThread(0) : nullptr)
         mModel->setSequence(first, 0, 0.0f);
   }
   if (Lighting::Manager* manager = lightManager())
   {
      manager->addLight(&mLight1);
      manager->addLight(&mLight2);
      // Remembers which manager holds the lights, so they are later removed from that one, even if
      // the scene graph has changed since.
      mLightsAddedTo = manager;
   }
   // Nothing is drawn or advanced until beginWalkIn sets this.
   mModelVisible = false;
   return true;
}

void GuiCrapTSCtrl::onSleep()
{
   // Clearing the pointer keeps the destructor from removing the lights a second time. The model
   // itself is kept while asleep.
   if (mLightsAddedTo)
   {
      mLightsAddedTo->removeLight(&mLight2);
      mLightsAddedTo->removeLight(&mLight1);
      mLightsAddedTo = nullptr;
   }
   Parent::onSleep();
}

// --- the camera and the mouse -------------------------------------------------------------------

bool GuiCrapTSCtrl::processCameraQuery(CameraQuery* query)
{
   const S32 part = partSlot();
   // The rotation and zoom speeds are added once per query and are not scaled by elapsed time.
   mCurrentRotationZ += mRotationSpeed;
   const MatrixF pitch(Point3F(mTargetOffsets[part], 0.0f, 0.0f));
   const MatrixF yaw(Point3F(0.0f, 0.0f, mCurrentRotationZ));
   // The pitch is applied first and then the yaw about the vertical axis, so the tilt stays the
   // same all the way round.
   mCameraTransform = yaw * pitch;
   // The lower bound is applied last: it wins over a smaller upper bound.
   mCameraZoom = std::max(std::min(mCameraZoom + mZoomSpeed, mMaxCameraZoom), mMinCameraZoom);
   const F32 distance = mCameraZoom + mCameraOffsets[part].y;
   const Point3F f = mCameraTransform.getColumn3(1);
   // Steps back from the point (0, 0, z) along the view direction. With offsets (0, 1, 1.5), zoom
   // 0 and no rotation, the direction is (0, 1, 0) and the camera stands at (0, -1, 1.5).
   mCameraPosition.set(-f.x * distance, -f.y * distance, mCameraOffsets[part].z - f.z * distance);

   query->nearPlane = NearPlane;
   query->farPlane = FarPlane;
   query->fov = mFov;
   query->cameraMatrix = mCameraTransform;
   // Only the query's copy gets the position. mCameraTransform remains a pure rotation, which is
   // what the lights need.
   query->cameraMatrix.setPosition(mCameraPosition);
   return true;
}

void GuiCrapTSCtrl::onMouseDown(const GuiEvent& event)
{
   if (!mActive || !mVisible || !mAwake)
      return;
   mDragging = true;
   mLastMousePos = event.mousePoint;
   // The lock keeps drag events coming here when the cursor leaves the rectangle; onMouseUp
   // releases it.
   mouseLock();
}

void GuiCrapTSCtrl::onMouseDragged(const GuiEvent& event)
{
   // Ignores drags that did not begin with an accepted press on this control.
   if (!mDragging)
      return;
   const Point2F at = event.mousePoint;
   // Dragging downwards moves the camera away.
   mCameraZoom = std::max(std::min(mCameraZoom + (at.y - mLastMousePos.y) * DragRate, mMaxCameraZoom),
                          mMinCameraZoom);
   mCurrentRotationZ += (at.x - mLastMousePos.x) * DragRate;
   // Each event applies only the movement since the previous one, so the stored point has to
   // advance every time.
   mLastMousePos = at;
}

void GuiCrapTSCtrl::onMouseUp(const GuiEvent&)
{
   mouseUnlock();
   mDragging = false;
}

void GuiCrapTSCtrl::onMouseMove(const GuiEvent&) { raiseCallback("onMouseMove"); }

void GuiCrapTSCtrl::onMouseEnter(const GuiEvent&) { raiseCallback("onMouseEnter"); }

void GuiCrapTSCtrl::onMouseLeave(const GuiEvent&) { raiseCallback("onMouseLeave"); }

// --- each frame ---------------------------------------------------------------------------------

void GuiCrapTSCtrl::stepFrame(U32 dt)
{
   // Uses the rotation left by the latest camera query. This runs even without a model.
   turnLight(mLight1, Light1Constants, mCameraTransform);
   turnLight(mLight2, Light2Constants, mCameraTransform);

   updateAnimation(F32(dt));
   if (!mModel)
      return;

   if (mAnimThread)
   {
      // The lights fade in as the character walks in.
      const S32 walkIn = findSequence(mAnimationSequenceNames[WalkInSlot]);
      // Full strength applies to every sequence except the walk-in.
      F32 k = 1.0f;
      // A quarter sine wave over the sequence: position 0 gives 0, 0.5 gives about 0.71 and 1
      // gives full strength.
      if (walkIn >= 0 && mModel->getSequence(mAnimThread) == walkIn)
         k = std::sin(mModel->getPos(mAnimThread) * F32(M_PI) / 2.0f);
      mLight1.color = scaled(Light1Constants.color, k);
      mLight2.color = scaled(Light2Constants.color, k);
   }

   // A hidden model keeps its position in the sequence. The step is in milliseconds and the thread
   // takes seconds, so 16 becomes 0.016.
   if (mModelVisible && mAnimThread)
   {
      mModel->advanceThreadTime(F32(dt) / 1000.0f, mAnimThread);
      mModel->animate();
   }
}

void GuiCrapTSCtrl::renderWorld(const RectF& updateRect)
{
   if (!mModel)
      return;
   // Paired with popRenderState at the end, so the depth settings made here do not reach the rest
   // of the GUI; a return added in between would leave the pair unbalanced.
   pushRenderState();
   // The GUI behind the view stays.
   clearBuffers(ClearDepthBuffer, 0.0f, 0.0f, 0.0f, 0.0f);
   setDepthFunc(4); // less or equal

   const U32 now = getVirtualMilliseconds();
   // The unsigned difference stays correct when the clock wraps.
   const U32 dt = now - mLastRenderTime;
   mLastRenderTime = now;
   stepFrame(dt);
   // Comes after stepFrame, so the selection sees this frame's light directions and colours. The
   // lights are chosen around the origin, on the axis that the camera orbits.
   if (Lighting::Manager* manager = lightManager())
      manager->selectLights(Point3F(0.0f, 0.0f, 0.0f), LightRadius, CreatorSelectMask);
   // These flags are shared by all shape instances; with both off, the opaque and the translucent
   // parts are drawn in one pass.
   TSShapeInstance::smRenderOpaqueOnly = false;
   TSShapeInstance::smRenderTranslucentOnly = false;
   if (mModel && mModelVisible && mAnimThread)
      mModel->render();

   setClipRect(updateRect);
   popRenderState();
}
