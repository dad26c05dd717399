#pragma once
// SceneObject: the base of everything that has a place in the world.
//
// Place.  The object-to-world transform holds rotation and translation only;
// the scale is kept apart, so world-to-object is the affine inverse.  The
// object box (object space, before scale) gives the world box (scaled, then
// carried by the transform, axis aligned) and the world sphere around it.  A
// second transform, the render transform, is what drawing uses (subclasses
// interpolate it between ticks) with its own world box and sphere.
// setTransform clamps the position: a coordinate not strictly inside
// (-5000, 5000) becomes 0, while the render transform keeps what was given.
//
// Side.  The network layer's ghost flag decides everything: a client copy
// joins the client container and scene graph, every other object the
// server's; server-only work (physics geometry, update bits, contexts) is
// skipped on client copies.  onAdd joins nothing: subclasses call addToScene
// when they are ready and removeFromScene before they go.
//
// Collision.  Container queries select objects by type mask and skip an
// object while its collision-disable counter is not 0 (a caller hides its
// own object around a query with disableCollision / enableCollision).
// Objects answer queries in object space: castRay and collideBox take the
// ray turned into object space (scale divided out), buildPolyList feeds its
// polygons into the asker's poly list.
//
// Physics.  A server object in the scene holds a default physics geom (a
// sphere from its object box) while physics is enabled; subclasses replace
// createPhysics with their own shapes.  Objects listed as active colliders
// (physics/vode.h) are asked about their contacts and told of every step.
//
// The scene graphs and the physics layer sit above this file's folder, yet a
// scene object calls into both by design: they are reached directly (a
// listed exception of the layer check).  Main thread only.

#include "math/mBox.h"
#include "math/mColor.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "math/mRect.h"
#include "math/mSphere.h"
#include "physics/vode.h"
#include "platform/tVector.h"
#include "sim/netObject.h"
#include "sim/sceneObjectContainer.h"

/// A zone reference of a scene graph: an object's membership in one zone,
/// doubly linked in the zone's chain (whose head record's object is the
/// zone's manager) and chained through the object.
struct SceneObjectRef
{
   SceneObject* object;
   SceneObjectRef* nextInBin;
   SceneObjectRef* prevInBin;
   /// The next reference of the same object; also the free-list link.
   SceneObjectRef* nextInObj;
   U32 zone;
};

class AbstractPolyList;
class Convex;
class ContextInterface;
class ParticleForce;
class SceneGraph;
class SceneRenderImage;
class SceneState;
namespace Lighting {
struct Light;
}

/// Object type bits ($TypeMasks::...).
enum SceneObjectTypes : U32
{
   StaticObjectType = 0x1,
   EnvironmentObjectType = 0x2,
   InteriorObjectType = 0x8,
   WaterObjectType = 0x10,
   TriggerObjectType = 0x20,
   MarkerObjectType = 0x40,
   GameBaseObjectType = 0x400,
   ShapeBaseObjectType = 0x800,
   CameraObjectType = 0x1000,
   StaticShapeObjectType = 0x2000,
   PlayerObjectType = 0x4000,
   ItemObjectType = 0x8000,
   VehicleBlockerObjectType = 0x20000,
   ProjectileObjectType = 0x40000,
   PhysicalZoneObjectType = 0x800000,
};

/// The lighting colour an object blends towards over time.
struct LightingBlend
{
   bool enabled = false;
   bool changed = false;
   ColorF targetColor = ColorF(0.5f, 0.5f, 0.5f, 1.0f);
   bool hasBlendedColor = false;
   ColorF blendedColor = ColorF(0.5f, 0.5f, 0.5f, 1.0f);
   /// Simulation-clock milliseconds of the last blend.
   U32 blendTime = 0;
};

class SceneObject : public NetObject, public Container::Link
{
   typedef NetObject Parent;
   friend class Container;
   friend class SceneGraph;

public:
   /// Update-mask bits that scene objects mark.
   enum SceneObjectMasks : U32
   {
      ScaleMask = 0x2,
      HiddenMask = 0x4,
   };

   /// A position coordinate must lie strictly inside (-Limit, Limit).
   static constexpr F32 PositionLimit = 5000.0f;

   SceneObject();
   /// Leaves its scene graph and container (freeing the zone and bin
   /// references) and the physics layer's colliders, and destroys the
   /// physics geom.
   ~SceneObject() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(SceneObject);

   // --- what SceneObject changes of SimObject ------------------------------------------

   bool onAdd() override;
   void onRemove() override;
   /// A "position" set from script is clamped as setTransform clamps.
   void onStaticModified(const char* slotName) override;
   /// A server object applies its transform and scale again.
   void inspectPostApply() override;
   bool isHidden() override { return mHidden; }
   /// On a server object marks HiddenMask and (un)registers the object's
   /// context list.
   void setHidden(bool hidden) override;

   // --- operations subclasses override, in slot order --------------------------------

   virtual void disableCollision();
   /// Never below 0.
   virtual void enableCollision();
   // Spare hooks that no class uses.
   virtual bool queryHookFlag() { return false; }
   virtual Point3F queryHookVector() { return Point3F(0.0f, 0.0f, 0.0f); }
   virtual void setHookVector(const Point3F& vector) {}
   virtual F32 queryHookScalar() { return 1.0f; }
   virtual bool applyHookVector() { return false; }

   virtual void setTransform(const MatrixF& transform);
   /// setTransform with a transform read from the object's own physics
   /// body: the body is not placed again (it is where the transform came from).
   void setTransformFromPhysics(const MatrixF& transform);
   /// Applies the transform again so boxes, bins and physics follow; marks
   /// ScaleMask.
   virtual void setScale(const Point3F& scale);
   virtual void setRenderTransform(const MatrixF& transform);

   /// Collision convexes within the box (none by default).
   virtual void buildConvex(const Box3F& box, Convex* convex) {}
   /// Adds the object's polygons within the box and sphere (world space) to
   /// the list; false when it added none.
   virtual bool buildPolyList(AbstractPolyList* list, const Box3F& box, const SphereF& sphere)
   {
      return false;
   }
   /// Prepared collision data of the object's own kind (none by default).
   virtual void* buildCollisionData() { return nullptr; }
   /// A ray in object space (scale divided out) against the object's own
   /// geometry.
   virtual bool castRay(const Point3F& start, const Point3F& end, RayHit* hit) { return false; }
   /// A ray in object space against the object box; the normal comes back
   /// rotated into the world.  A ray that starts inside misses.
   virtual bool collideBox(const Point3F& start, const Point3F& end, RayHit* hit);
   virtual Point3F getVelocity() const { return Point3F(0.0f, 0.0f, 0.0f); }
   virtual void setVelocity(const Point3F& velocity) {}

   // Zone managers answer these (the scene graph asks them); an ordinary
   // object raises a fatal assertion.
   static constexpr U32 MaxObjectZones = 128;
   /// Writes the manager's zones that the object touches (room for
   /// MaxObjectZones); true asks the managers registered before it too.
   virtual bool findOverlappingZones(SceneObject* object, U32* zones, U32& numZones);
   virtual U32 findPointZone(const Point3F& point);
   /// Sets the flags of the manager's zones seen from the position; true
   /// continues from the zone that holds the manager.
   virtual bool scopeZones(const Point3F& position, F32 distance, bool* zoneScopeState)
   {
      return false;
   }

   /// Draws one of the object's render images.
   virtual void renderObject(SceneState* state, SceneRenderImage* image) {}
   virtual void renderShadow(SceneState* state, SceneRenderImage* image) {}
   /// Queues the object's render images into the state; true asks the
   /// scene graph to continue from the zone holding the object.
   virtual bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                                bool modifyBaseZoneState)
   {
      return false;
   }
   /// Queues the planar shadow the light casts of the object.
   virtual void prepShadowRenderImage(SceneState* state, Lighting::Light* light) {}
   /// Stores the graph and zones the object.
   virtual bool onSceneAdd(SceneGraph* graph);
   /// Releases the object's zones and forgets the graph.
   virtual void onSceneRemove();
   /// After setScale applied the new scale.
   virtual void onScaleApplied() {}

   // Transform portals of zone managers; an ordinary object raises a fatal
   // assertion.
   virtual void transformPortalModelview(U32 portalIndex, const MatrixF& oldModelview,
                                         MatrixF* newModelview);
   virtual void transformPortalPosition(U32 portalIndex, const Point3F& oldPosition,
                                        Point3F* newPosition);
   /// The frustum (left, right, bottom, top) and viewport seen through the
   /// portal from the zone state's; false when nothing is seen.
   virtual bool computePortalFrustum(U32 portalIndex, const F64* oldFrustum,
                                     const RectI& oldViewport, F64 nearPlane, F64 farPlane,
                                     bool flipCull, F64* newFrustum, RectI* newViewport);
   /// Before a portal's child state draws.
   virtual void portalHookA(U32 portalIndex, SceneState* state, SceneState* parent);
   /// After it drew.
   virtual void portalHookB(U32 portalIndex, SceneState* state, SceneState* parent);
   virtual void portalHookC(U32 portalIndex, SceneState* state, SceneState* parent);

   /// The lighting colour, stepping the blend towards its target; true.
   virtual bool getLightingColor(ColorF* color);

   // Physics category bits (what the object is) and collide bits (what it
   // meets): $TypeMasks values.  The setters store, then update the geom
   // while physics is enabled and active.
   virtual void setCategoryBits(U32 bits);
   virtual void addCategoryBits(U32 bits);
   virtual void removeCategoryBits(U32 bits);
   virtual U32 getCategoryBits() const { return mPhysicsCategoryBits; }
   virtual void setCollisionBits(U32 bits);
   virtual void addCollisionBits(U32 bits);
   virtual void removeCollisionBits(U32 bits);
   virtual U32 getCollisionBits() const { return mPhysicsCollideBits; }
   /// A server object gets its default sphere geom; physics becomes active.
   virtual void createPhysics();
   virtual void destroyPhysics();
   virtual void updatePhysicsTransform();
   virtual void updatePhysicsSize();
   virtual void updatePhysicsCategory();
   virtual void updatePhysicsCollide();
   /// Before every fixed physics step (and its collisions).
   virtual void stepPhysics(F32 seconds) {}
   /// After every fixed physics step.
   virtual void onPhysicsStep(F32 seconds) {}
   /// Once per frame after the steps, with the time stepped.
   virtual void onPhysicsStepsDone(F32 seconds) {}
   /// False drops the contact.
   virtual bool onPhysicsContact(dContact* contact, dxGeom* other, bool isFirst)
   {
      return true;
   }
   virtual dxGeom* getPhysicsGeom() const { return mPhysicsGeom.getGeom(); }
   /// On a client copy whose server object exists, draws that object's geom.
   virtual void renderPhysicsDebug(const ColorF& lineColor, bool drawFilled,
                                   const ColorF& fillColor);

   /// Click contexts, particle forces and the combat aim point of the
   /// game's own classes.
   virtual bool hasContext() { return false; }
   virtual ContextInterface* getContextInterface() { return nullptr; }
   virtual bool HasParticleForce() { return false; }
   virtual ParticleForce* getParticleForceInterface() { return nullptr; }
   virtual Point3F getCombatProxyPosition(bool unused) { return getPosition(); }

   /// The lights that count for the object share a bit with this (all by
   /// default).
   virtual U32 getLightMask() const { return 0xFFFFFFFF; }

   // --- the scene --------------------------------------------------------------------

   /// Joins the container and scene graph of the object's side, and
   /// creates its physics.
   void addToScene();
   void removeFromScene();
   Container* getContainer() const { return mContainer; }
   SceneGraph* getSceneManager() const { return mSceneManager; }
   /// The object's zone references (the newest first) and how many there are.
   SceneObjectRef* getZoneRefHead() const { return mZoneRefHead; }
   U32 getNumCurrZones() const { return mNumCurrZones; }
   /// The first zone of a zone manager; -1 for every other object.
   S32 getZoneRangeStart() const { return mZoneRangeStart; }
   U32 getTraversalState() const { return mTraversalState; }
   /// The state and key prepRenderImage last queued for (the key is also
   /// the stamp of the last scoping pass that met the object).
   SceneState* getLastRenderState() const { return mLastRenderState; }
   U32 getLastRenderStateKey() const { return mLastRenderStateKey; }
   /// For prepRenderImage: true the first time a state asks with this key (a
   /// state reaches an object once per zone it lies in) and notes it, so the
   /// object queues its images once.
   bool takeRenderState(SceneState* state, U32 stateKey)
   {
      if (state == mLastRenderState && stateKey == mLastRenderStateKey)
         return false;
      mLastRenderState = state;
      mLastRenderStateKey = stateKey;
      return true;
   }

   // --- place ------------------------------------------------------------------------

   /// The world box and sphere from object box, scale and transform.
   void resetWorldBox();
   /// The same from the render transform.
   void resetRenderWorldBox();
   const MatrixF& getTransform() const { return mObjToWorld; }
   const MatrixF& getWorldTransform() const { return mWorldToObj; }
   const MatrixF& getRenderTransform() const { return mRenderObjToWorld; }
   const MatrixF& getRenderWorldTransform() const { return mRenderWorldToObj; }
   const Point3F& getScale() const { return mObjScale; }
   Point3F getPosition() const { return mObjToWorld.getPosition(); }
   Point3F getRenderPosition() const { return mRenderObjToWorld.getPosition(); }
   /// Keeps the rotation.
   void setPosition(const Point3F& position);
   /// The heading about z in radians: -atan2(-f.x, f.y) of the forward axis f.
   F32 computeZRotation() const;
   const Box3F& getObjBox() const { return mObjBox; }
   const Box3F& getWorldBox() const { return mWorldBox; }
   const Point3F& getWorldSphereCenter() const { return mWorldSphereCenter; }
   F32 getWorldSphereRadius() const { return mWorldSphereRadius; }
   const Box3F& getRenderWorldBox() const { return mRenderWorldBox; }
   const Point3F& getRenderWorldSphereCenter() const { return mRenderWorldSphereCenter; }
   F32 getRenderWorldSphereRadius() const { return mRenderWorldSphereRadius; }

   U32 getCollisionCount() const { return mCollisionCount; }
   bool isGlobalBounds() const { return mGlobalBounds; }
   bool isPhysicsActive() const { return mPhysicsActive; }
   bool isPhysicsEnabled() const { return mPhysicsEnabled; }
   bool isActiveCollider() const { return mActiveCollider; }
   void setActiveCollider(bool active) { mActiveCollider = active; }
   const LightingBlend& getLightingBlend() const { return mLightingBlend; }
   LightingBlend& getLightingBlend() { return mLightingBlend; }

   /// Empties the light-group ids (the server sends an empty list).
   void resetLightGroupIds() { mLightGroupIds.clear(); }
   /// Light-group ids an update carries at most.
   static constexpr U32 MaxLightGroups = 7;
   /// The lighting switches, the custom ambient colour (four bytes) and the
   /// light-group ids (count in 3 bits, 12 bits each) of the static shapes'
   /// updates; the writer rebuilds the ids from the names first, which
   /// records none.
   void writeLightingOptions(BitStream* stream);
   void readLightingOptions(BitStream* stream);
   /// The group "Lighting" of the static shapes' script fields.
   static void addLightingFields();

protected:
   /// Marks an object of unbounded extent: kept in the overflow bin unless
   /// narrow in x, and reported by box queries whatever its box.  Takes
   /// effect at the next resetWorldBox.
   bool mGlobalBounds = false;

   // Lighting switches, stored for the lighting code and the static-shape
   // classes that expose them to script.
   bool mLightingEnabled = true;
   bool mReceiveLMLighting = true;
   bool mReceiveSunLight = true;
   bool mUseAdaptiveSelfIllumination = false;
   bool mUseCustomAmbientLighting = false;
   bool mCustomAmbientSelfIllumination = false;
   ColorF mCustomAmbientLighting = ColorF(0.0f, 0.0f, 0.0f, 1.0f);
   /// Light-group names separated by ";".
   StringTableEntry mLightGroupName = nullptr;
   Vector<U32> mLightGroupIds;
   LightingBlend mLightingBlend;

   Container* mContainer = nullptr;
   MatrixF mObjToWorld;
   MatrixF mWorldToObj;
   Point3F mObjScale = Point3F(1.0f, 1.0f, 1.0f);
   Box3F mObjBox = Box3F(0, 0, 0, 0, 0, 0);
   Point3F mWorldSphereCenter = Point3F(0.0f, 0.0f, 0.0f);
   F32 mWorldSphereRadius = 0.0f;
   MatrixF mRenderObjToWorld;
   MatrixF mRenderWorldToObj;
   Box3F mRenderWorldBox = Box3F(0, 0, 0, 0, 0, 0);
   Point3F mRenderWorldSphereCenter = Point3F(0.0f, 0.0f, 0.0f);
   F32 mRenderWorldSphereRadius = 0.0f;

   // The scene graph's bookkeeping.
   SceneObjectRef* mZoneRefHead = nullptr;
   SceneGraph* mSceneManager = nullptr;
   /// The first zone the object manages; -1 for all but zone managers.
   S32 mZoneRangeStart = -1;
   U32 mNumCurrZones = 0;
   /// Render traversal progress: 0 not visited, 1 in progress, 2 done.
   U32 mTraversalState = 0;
   /// The state and key prepRenderImage last queued images for (the key
   /// doubles as the scoping stamp).
   SceneState* mLastRenderState = nullptr;
   U32 mLastRenderStateKey = 0;

   vode::GeomHolder mPhysicsGeom;
   U32 mPhysicsCategoryBits = 0;
   U32 mPhysicsCollideBits = 0;
   bool mPhysicsActive = false;
   bool mPhysicsEnabled = true;
   bool mActiveCollider = false;
   /// Set while the transform is taken from the physics body, so setTransform
   /// leaves the body alone.
   bool mTransformFromPhysics = false;
   bool mHidden = false;

private:
   /// The position with every coordinate outside the limits set to 0.
   static void clampPosition(MatrixF& transform);

   /// Written by resetWorldBox only, which keeps the copies in the bins in
   /// step.
   Box3F mWorldBox = Box3F(0, 0, 0, 0, 0, 0);
   /// Key of the last container query that looked at the object.
   U32 mContainerSeqKey = 0;
   U32 mCollisionCount = 0;

   // The container's bookkeeping.
   Container::BinRef* mBinRefHead = nullptr;
   U32 mBinMinX = 0xFFFFFFFF;
   U32 mBinMaxX = 0xFFFFFFFF;
   U32 mBinMinY = 0xFFFFFFFF;
   U32 mBinMaxY = 0xFFFFFFFF;
};
