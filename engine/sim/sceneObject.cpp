/*
 * Gives an object its place in the world and keeps what depends on that place in step: the inverse
 * matrix, world box and sphere, render copies, zones, container bins and physics geom. Field text
 * is written straight into the members, and onAdd or inspectPostApply then derives the rest; code
 * moves an object through setTransform, where setPosition, setScale and setTransformFromPhysics
 * all end. addToScene and removeFromScene link the object with the client's or the server's
 * container and scene graph. The remainder is a ray test against the object box, a timed lighting
 * blend and the bit format of the lighting options.
 */
#include "sim/sceneObject.h"

#include "console/consoleTypes.h"
#include "console/scriptVectors.h"
#include "core/bitStream.h"
#include "platform/platformAssert.h"
#include "platform/platformTime.h"
#include "sceneGraph/sceneGraph.h"
#include "sim/contextInterface.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CONOBJECT(SceneObject);

namespace {

const char* const PureZoneFunction = "Error, (essentially) pure virtual function called.  Any "
                                     "object this is called on should override this function";

/// The object box scaled and carried into the world, and the sphere around it.
void placeBox(const Box3F& objBox, const Point3F& scale, const MatrixF& transform, Box3F& box,
              Point3F& sphereCenter, F32& sphereRadius)
{
   // The scale applies in object space, before the rotation. The sphere is centred on the finished
   // world box and reaches its max corner, so it encloses that box: half extents of 1, 2 and 2
   // give a radius of 3.
   box = Box3F(objBox.min.x * scale.x, objBox.min.y * scale.y, objBox.min.z * scale.z,
               objBox.max.x * scale.x, objBox.max.y * scale.y, objBox.max.z * scale.z);
   transform.mul(box);
   sphereCenter = box.getCenter();
   sphereRadius = (box.max - sphereCenter).len();
}

SceneObject* sceneObjectOf(void* object) { return static_cast<SceneObject*>(static_cast<SimObject*>(object)); }

// The rotation and the scale are checked as they are written, read through
// their own types over the current values: a number that is not finite or
// too large for the world would reach the physics library.  A refused text
// leaves the field as it was.  (Positions are kept to the world by
// setTransform.)
bool setRotationField(void* object, const char* data)
{
   MatrixF rotation = sceneObjectOf(object)->getTransform();
   Con::setData(TypeMatrixRotation, &rotation, 0, 1, &data);
   // The value under test is a local copy, so a refusal has nothing to undo in the object.
   // refuseWorldText runs only when the check fails, and its result then becomes the setter's
   // answer.
   return Con::isWorldMatrix(rotation) || Con::refuseWorldText("rotation", "rotation", data);
}

bool setScaleField(void* object, const char* data)
{
   Point3F scale = sceneObjectOf(object)->getScale();
   Con::setData(TypePoint3F, &scale, 0, 1, &data);
   return Con::isWorldVector(scale) || Con::refuseWorldText("scale", "scale", data);
}

} // namespace

SceneObject::SceneObject()
{
   mTypeMask = 0;
}

SceneObject::~SceneObject()
{
   // An object freed while still zoned or binned takes its references out
   // of the zones and bins, so no traversal, scoping pass or query meets
   // freed memory.  Here onSceneRemove is this class's, so a zone manager
   // that is still registered gives up its zones first.
   if (mSceneManager)
   {
      // A zone range start of -1 marks an object that manages no zones. This has to come before
      // the removal below, which ends the object's tie to the scene.
      if (mZoneRangeStart != -1)
         mSceneManager->removeZoneManager(this);
      mSceneManager->removeObjectFromScene(this);
   }
   SceneGraph::forgetDestroyedObject(this);
   if (mContainer)
      mContainer->removeObject(this);
   else
      unlink();
   // Nor may the physics layer call a collider that is gone.
   if (mActiveCollider)
      vode::removeCollider(this);
   mPhysicsGeom.destroy();
}

void SceneObject::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Transform");
   // Position and rotation are two views of the same matrix, each type handling its own part of
   // the text. Position has no protected setter; onStaticModified puts it within limits after the
   // write.
   addField("position", TypeMatrixPosition, Offset(mObjToWorld, SceneObject));
   addProtectedField("rotation", TypeMatrixRotation, Offset(mObjToWorld, SceneObject), &setRotationField,
                     nullptr);
   addProtectedField("scale", TypePoint3F, Offset(mObjScale, SceneObject), &setScaleField, nullptr);
   endGroup("Transform");
}

// --- what SceneObject changes of SimObject ----------------------------------------------

bool SceneObject::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // The fields wrote mObjToWorld directly, without setTransform, so everything derived from it is
   // built here for the first time. The object is not in a scene yet; that takes a call of
   // addToScene.
   mWorldToObj = mObjToWorld;
   mWorldToObj.affineInverse();
   resetWorldBox();
   setRenderTransform(mObjToWorld);
   return true;
}

void SceneObject::onRemove() { Parent::onRemove(); }

void SceneObject::onStaticModified(const char* slotName)
{
   // The comparison yields 0 for equal names. Only the matrix is corrected here: the inverse, the
   // boxes and the zones keep their old values until onAdd or a setTransform.
   if (slotName && !strCompareNoCase(slotName, "position"))
      clampPosition(mObjToWorld);
}

void SceneObject::inspectPostApply()
{
   if (isGhost())
      return;
   // An edit has changed the members behind the setters' backs, so both are set again to their own
   // values to renew what depends on them. The temporaries keep the arguments apart from the
   // members being written.
   setTransform(MatrixF(mObjToWorld));
   setScale(Point3F(mObjScale));
}

void SceneObject::setHidden(bool hidden)
{
   mHidden = hidden;
   // A ghost only records the flag. The mask bit and the context registration belong to the
   // server's object.
   if (isGhost())
      return;
   setMaskBits(HiddenMask);
   if (!hasContext())
      return;
   if (ContextInterface* contexts = getContextInterface())
   {
      if (hidden)
         contexts->unregisterInstance();
      else
         contexts->registerInstance();
   }
}

// --- collision ----------------------------------------------------------------------------

void SceneObject::disableCollision() { mCollisionCount++; }

// Disabling nests: two calls of disableCollision need two of this one. A surplus call is ignored,
// so the count cannot drop below zero.
void SceneObject::enableCollision()
{
   if (mCollisionCount)
      mCollisionCount--;
}

// Clips the segment against the box one axis at a time, keeping the latest entry and the earliest
// exit as fractions of its length. The points are in object space without the scale, since they
// are compared with mObjBox as it is. On a miss info is left untouched.
bool SceneObject::collideBox(const Point3F& start, const Point3F& end, RayHit* info)
{
   // Face order: +x, -x, +y, -y, +z, -z.
   static const Point3F faceNormals[6] = {
       Point3F(1, 0, 0), Point3F(-1, 0, 0), Point3F(0, 1, 0),
       Point3F(0, -1, 0), Point3F(0, 0, 1), Point3F(0, 0, -1),
   };
   F32 tEnter = -1.0f;
   F32 tExit = 1.0f;
   S32 face = 0;
   for (S32 i = 0; i < 3; ++i)
   {
      const F32 s = start[i];
      const F32 e = end[i];
      const F32 lo = mObjBox.min[i];
      const F32 hi = mObjBox.max[i];
      F32 entry;
      F32 exit;
      S32 entryFace;
      // Equal ends belong to this branch: once past the range test, s lies within lo and hi, so
      // neither division is reached with a zero divisor. For a box from -1 to 1, going from 3 to
      // -1 enters at (3 - 1) / 4 = 0.5 through the positive face and has its exit at 1.
      if (s >= e)
      {
         if (s < lo || e > hi)
            return false;
         entry = s > hi ? (s - hi) / (s - e) : -1.0f;
         exit = e >= lo ? 1.0f : (s - lo) / (s - e);
         entryFace = i * 2;
      }
      else
      {
         if (e < lo || s > hi)
            return false;
         entry = s < lo ? (lo - s) / (e - s) : -1.0f;
         exit = e > hi ? (hi - s) / (e - s) : 1.0f;
         entryFace = i * 2 + 1;
      }
      // The comparison is strict, so when two axes are entered at the same fraction, the face of
      // the earlier axis stays.
      if (entry > tEnter)
      {
         tEnter = entry;
         face = entryFace;
      }
      tExit = std::min(tExit, exit);
      // The segment has left one axis's range before it enters another's. With a box from -1 to 1
      // in x and y, going from (2, 0) to (0, 4) enters x at 0.5 but leaves y at 0.25, a miss.
      if (tEnter > tExit)
         return false;
   }
   // Still -1 when no axis had an entry, which means that the start is inside the box or on its
   // surface. That counts as no hit.
   if (tEnter < 0.0f)
      return false;
   info->object = this;
   info->t = tEnter;
   info->normal = mObjToWorld.mulV(faceNormals[face]);
   info->material = 0;
   return true;
}

// --- zone managers ----------------------------------------------------------------------

bool SceneObject::findOverlappingZones(SceneObject*, U32*, U32& numZones)
{
   // A class that manages zones has to override this and the portal methods below. Where the
   // assert lets execution go on, the caller is told of no zones.
   AssertFatal(false, "Pure virtual (essentially) function called.  Should never execute this");
   numZones = 0;
   return false;
}

U32 SceneObject::findPointZone(const Point3F&)
{
   AssertFatal(false, PureZoneFunction);
   return 0;
}

void SceneObject::transformPortalModelview(U32, const MatrixF&, MatrixF*)
{
   AssertFatal(false, PureZoneFunction);
}

void SceneObject::transformPortalPosition(U32, const Point3F&, Point3F*)
{
   AssertFatal(false, PureZoneFunction);
}

bool SceneObject::computePortalFrustum(U32, const F64*, const RectI&, F64, F64, bool, F64*,
                                       RectI*)
{
   AssertFatal(false, PureZoneFunction);
   return false;
}

void SceneObject::portalHookA(U32, SceneState*, SceneState*)
{
   AssertFatal(false, PureZoneFunction);
}

void SceneObject::portalHookB(U32, SceneState*, SceneState*)
{
   AssertFatal(false, PureZoneFunction);
}

void SceneObject::portalHookC(U32, SceneState*, SceneState*)
{
   AssertFatal(false, PureZoneFunction);
}

// --- the scene ----------------------------------------------------------------------------

bool SceneObject::onSceneAdd(SceneGraph* graph)
{
   // A set mSceneManager is what setTransform, removeFromScene and the destructor take as the sign
   // of being in a scene.
   mSceneManager = graph;
   graph->zoneObject(this);
   return true;
}

void SceneObject::onSceneRemove()
{
   // The zone references are given back through the manager, so the pointer may be cleared only
   // afterwards.
   mSceneManager->releaseZoneRefs(this);
   mSceneManager = nullptr;
}

void SceneObject::addToScene()
{
   // Entering twice would link the object into its container's list twice.
   if (mContainer)
      return;
   const bool client = isGhost();
   (client ? gClientContainer : gServerContainer).addObject(this);
   // The graph may be null; the object is then in the container alone, and setTransform leaves out
   // the zoning.
   if (SceneGraph* graph = client ? gClientSceneGraph : gServerSceneGraph)
      graph->addObjectToScene(this);
   if (mPhysicsEnabled && !mPhysicsActive)
      createPhysics();
}

// Each step tests its own state, so an object that is only partly entered, or not at all, can be
// passed through here.
void SceneObject::removeFromScene()
{
   if (mSceneManager)
      mSceneManager->removeObjectFromScene(this);
   if (mContainer)
      mContainer->removeObject(this);
   if (mPhysicsEnabled && mPhysicsActive)
      destroyPhysics();
}

// --- place --------------------------------------------------------------------------------

void SceneObject::clampPosition(MatrixF& transform)
{
   // Positions are kept to the open interval; one outside it (or not a
   // number) goes to 0 on that axis, not to the limit.
   for (S32 i : {3, 7, 11})
      if (!(transform[i] > -PositionLimit && transform[i] < PositionLimit))
         transform[i] = 0.0f;
}

void SceneObject::setTransform(const MatrixF& transform)
{
   mObjToWorld = transform;
   // Elements 3, 7 and 11 hold the translation. A position of (NaN, 5, 6) becomes (0, 5, 6), and
   // this must precede the inverse and the boxes, which are computed from the result.
   clampPosition(mObjToWorld);
   mWorldToObj = mObjToWorld;
   mWorldToObj.affineInverse();
   resetWorldBox();

   // An object in no zone keeps its old bins.
   if (mSceneManager && mNumCurrZones != 0)
   {
      // The references to the old zones go first, because zoneObject then enters the object anew
      // at the world box just computed.
      mSceneManager->releaseZoneRefs(this);
      mSceneManager->zoneObject(this);
      if (mContainer)
         mContainer->updateBins(this);
   }
   // Tells the lighting side that the ghost has moved; getLightingColor clears the flag.
   if (isGhost())
      mLightingBlend.changed = true;
   setRenderTransform(transform);
   // A transform that came from the physics layer is not sent back to the geom it was read from.
   if (mPhysicsEnabled && mPhysicsActive && !mTransformFromPhysics)
      updatePhysicsTransform();
}

void SceneObject::setTransformFromPhysics(const MatrixF& transform)
{
   // The earlier value is put back rather than false, so a nested call does not end the outer
   // call's protection too soon.
   const bool outer = mTransformFromPhysics;
   mTransformFromPhysics = true;
   setTransform(transform);
   mTransformFromPhysics = outer;
}

void SceneObject::setScale(const Point3F& scale)
{
   // The scale must be stored before setTransform, which rebuilds the world boxes from mObjScale.
   // onScaleApplied therefore runs with the boxes already at the new size.
   mObjScale = scale;
   setTransform(MatrixF(mObjToWorld));
   onScaleApplied();
   if (mPhysicsEnabled && mPhysicsActive)
      updatePhysicsSize();
   setMaskBits(ScaleMask);
}

void SceneObject::setRenderTransform(const MatrixF& transform)
{
   // Changes only what is drawn: the simulation matrix, world box and zones stay, so the two
   // places may differ until the next setTransform.
   mRenderObjToWorld = transform;
   mRenderWorldToObj = transform;
   mRenderWorldToObj.affineInverse();
   resetRenderWorldBox();
}

void SceneObject::resetWorldBox()
{
   // The container hears of every new box here, even for an object in no zone, whose bins
   // setTransform leaves alone.
   placeBox(mObjBox, mObjScale, mObjToWorld, mWorldBox, mWorldSphereCenter, mWorldSphereRadius);
   if (mContainer)
      mContainer->updateBinBoxes(this);
}

void SceneObject::resetRenderWorldBox()
{
   placeBox(mObjBox, mObjScale, mRenderObjToWorld, mRenderWorldBox, mRenderWorldSphereCenter,
            mRenderWorldSphereRadius);
}

void SceneObject::setPosition(const Point3F& position)
{
   MatrixF transform = mObjToWorld;
   transform.setPosition(position);
   setTransform(transform);
}

F32 SceneObject::computeZRotation() const
{
   const Point3F forward = mObjToWorld.getColumn3(1);
   // The object's y axis is its forward direction. Facing +y gives 0 and facing +x gives pi/2, so
   // the angle grows clockwise seen from above.
   return -std::atan2(-forward.x, forward.y);
}

// --- lighting -------------------------------------------------------------------------------

bool SceneObject::getLightingColor(ColorF* color)
{
   LightingBlend& blend = mLightingBlend;
   blend.changed = false;
   if (!blend.enabled)
   {
      // Forgetting the blend makes the first call after blending is enabled again jump to its
      // target instead of fading from an old colour.
      blend.hasBlendedColor = false;
      *color = blend.blendedColor;
      return true;
   }

   const ColorF target = mReceiveLMLighting ? blend.targetColor : ColorF(0.0f, 0.0f, 0.0f, 1.0f);
   const U32 now = getVirtualMilliseconds();
   ColorF result = target;
   if (blend.hasBlendedColor)
   {
      // The rate is 0.002 per millisecond, so a full change from 0 to 1 takes 500 ms. Going from
      // 0.3 towards 1.0, a call 100 ms after the last returns 0.5. The unsigned subtraction comes
      // before the conversion and stays right when the clock wraps.
      const F32 step = F32(now - blend.blendTime) * 0.002f;
      F32* out = &result.red;
      const F32* from = &blend.blendedColor.red;
      const F32* to = &target.red;
      // Only red, green and blue fade; alpha comes from the target at once. The limits stop a
      // large step at the target: 0.9 plus 0.2 towards 1.0 gives 1.0.
      for (S32 i = 0; i < 3; ++i)
      {
         if (to[i] > from[i])
            out[i] = std::max(0.0f, std::min(from[i] + step, to[i]));
         else if (to[i] < from[i])
            out[i] = std::max(to[i], std::min(from[i] - step, 1.0f));
         else
            out[i] = to[i];
      }
   }
   blend.blendedColor = result;
   blend.hasBlendedColor = true;
   blend.blendTime = now;
   *color = result;
   return true;
}

// --- physics ----------------------------------------------------------------------------------

// Each setter stores, then brings the geom up to date.

void SceneObject::setCategoryBits(U32 bits)
{
   mPhysicsCategoryBits = bits;
   // With no active geom only the stored bits change.
   if (mPhysicsEnabled && mPhysicsActive)
      updatePhysicsCategory();
}

void SceneObject::addCategoryBits(U32 bits)
{
   mPhysicsCategoryBits |= bits;
   if (mPhysicsEnabled && mPhysicsActive)
      updatePhysicsCategory();
}

void SceneObject::removeCategoryBits(U32 bits)
{
   mPhysicsCategoryBits &= ~bits;
   if (mPhysicsEnabled && mPhysicsActive)
      updatePhysicsCategory();
}

void SceneObject::setCollisionBits(U32 bits)
{
   mPhysicsCollideBits = bits;
   if (mPhysicsEnabled && mPhysicsActive)
      updatePhysicsCollide();
}

void SceneObject::addCollisionBits(U32 bits)
{
   mPhysicsCollideBits |= bits;
   if (mPhysicsEnabled && mPhysicsActive)
      updatePhysicsCollide();
}

void SceneObject::removeCollisionBits(U32 bits)
{
   mPhysicsCollideBits &= ~bits;
   if (mPhysicsEnabled && mPhysicsActive)
      updatePhysicsCollide();
}

void SceneObject::createPhysics()
{
   // Ghosts get no geom. mPhysicsActive stays false for them, so the updates in the setters are
   // skipped.
   if (isGhost())
      return;
   mPhysicsGeom.create(this, vode::GeomHolder::Sphere);
   mPhysicsActive = true;
}

void SceneObject::destroyPhysics()
{
   mPhysicsGeom.destroy();
   // Cleared so that later setters do not update a destroyed geom, and so that addToScene can
   // create a new one.
   mPhysicsActive = false;
}

void SceneObject::updatePhysicsTransform() { mPhysicsGeom.updateTransform(); }

void SceneObject::updatePhysicsSize() { mPhysicsGeom.updateSize(); }

void SceneObject::updatePhysicsCategory() { mPhysicsGeom.updateCategoryBits(); }

void SceneObject::updatePhysicsCollide() { mPhysicsGeom.updateCollideBits(); }

void SceneObject::renderPhysicsDebug(const ColorF& lineColor, bool drawFilled,
                                     const ColorF& fillColor)
{
   // A ghost has no geom of its own, so the server object's is drawn. Where there is no server
   // object at hand the cast yields null and nothing is drawn.
   if (SceneObject* server = dynamic_cast<SceneObject*>(getServerObject()))
      vode::renderGeom(server->mPhysicsGeom, lineColor, drawFilled, fillColor);
}

// --- lighting options on the wire -----------------------------------------------------------

namespace {

// Three bits carry a count of 0 to 7, so MaxLightGroups must not exceed 7; twelve bits carry ids
// up to 4095.
constexpr U32 LightGroupCountBits = 3;
constexpr U32 LightGroupIdBits = 12;

} // namespace

// The stream holds no field markers, so order and widths are the format: a change here needs the
// same change in readLightingOptions. The light group name is not sent, only the ids.
void SceneObject::writeLightingOptions(BitStream* stream)
{
   stream->writeFlag(mReceiveSunLight);
   stream->writeFlag(mUseAdaptiveSelfIllumination);
   stream->writeFlag(mUseCustomAmbientLighting);
   stream->writeFlag(mCustomAmbientSelfIllumination);
   stream->writeColorF(mCustomAmbientLighting);
   stream->writeFlag(mReceiveLMLighting);
   // The ids are rebuilt from the names, which records none yet.
   resetLightGroupIds();
   const U32 count = std::min(U32(mLightGroupIds.size()), MaxLightGroups);
   stream->writeInt(S32(count), LightGroupCountBits);
   for (U32 i = 0; i < count; ++i)
      stream->writeInt(S32(mLightGroupIds[i]), LightGroupIdBits);
}

void SceneObject::readLightingOptions(BitStream* stream)
{
   mReceiveSunLight = stream->readFlag();
   mUseAdaptiveSelfIllumination = stream->readFlag();
   mUseCustomAmbientLighting = stream->readFlag();
   mCustomAmbientSelfIllumination = stream->readFlag();
   stream->readColorF(&mCustomAmbientLighting);
   mReceiveLMLighting = stream->readFlag();
   mLightGroupIds.clear();
   const U32 count = U32(stream->readInt(LightGroupCountBits));
   // The list is replaced, not extended. A stream that ends early stops the loop, and the second
   // check keeps an id read past the end out of the list.
   for (U32 i = 0; i < count && stream->isValid(); ++i)
   {
      const U32 id = U32(stream->readInt(LightGroupIdBits));
      if (stream->isValid())
         mLightGroupIds.push_back(id);
   }
}

// initPersistFields above does not call this, so a class has these fields only if its own
// registration does.
void SceneObject::addLightingFields()
{
   addGroup("Lighting");
   addField("receiveSunLight", TypeBool, Offset(mReceiveSunLight, SceneObject));
   addField("receiveLMLighting", TypeBool, Offset(mReceiveLMLighting, SceneObject));
   addField("useAdaptiveSelfIllumination", TypeBool,
            Offset(mUseAdaptiveSelfIllumination, SceneObject));
   addField("useCustomAmbientLighting", TypeBool, Offset(mUseCustomAmbientLighting, SceneObject));
   addField("customAmbientSelfIllumination", TypeBool,
            Offset(mCustomAmbientSelfIllumination, SceneObject));
   addField("customAmbientLighting", TypeColorF, Offset(mCustomAmbientLighting, SceneObject));
   addField("lightGroupName", TypeString, Offset(mLightGroupName, SceneObject));
   endGroup("Lighting");
}
