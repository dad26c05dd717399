#pragma once
// The scene graphs: the two questions the engine asks of space.  The client
// graph (ghosts and client-only objects) answers what the camera must draw
// (renderScene); the server graph answers which networked objects a client
// connection must know about (scopeScene).  Game initialisation makes both,
// each with its SceneRoot, and frees them at shutdown.
//
// Zones.  The world is cut into numbered zones owned by zone managers:
// scene objects that hold a contiguous range of zone numbers and answer
// spatial questions about them (SceneObject::findOverlappingZones,
// findPointZone, scopeZones, prepRenderImage).  The SceneRoot is the
// outdoor zone, zone 0, which contains everything; the graph handles any
// number of further managers and traversals through transform portals.
// Zone numbers only grow: a removed manager's numbers are never handed out
// again and its slots stay null.
//
// Zone references.  Every object in a graph holds one SceneObjectRef per
// zone it touches (at most MaxObjectZones), chained through the object
// (newest first) and doubly linked into the zone's chain behind the zone's
// head reference, whose object is the zone's manager.  References come from
// blocks of 4096 kept on a free list and freed only with the graph, so
// zoning a moved object allocates nothing.
//
// Visits are stamped, not remembered: one global traversal key, raised by
// every scoping pass and every traversal, is stored on each object visited
// (the object's last render key doubles as the scoping stamp).
//
// Rendering.  renderScene reads the camera from the render device's view
// matrix and the last projection, builds the root SceneState, lets the zone
// managers mark their visible zones, searches the graph's container with
// the view volume (bounded by the visible distance times the visibility
// scale), asks every candidate for prepRenderImage (managers before the
// objects inside their zones), adds the planar-shadow passes of the
// shadow-casting lights in view, and draws the state's images in order.
//
// An object destroyed while a render pass runs is taken out of the pass
// (forgetDestroyedObject): its images and candidacy are dropped, so image
// callbacks may delete objects.  Main thread only.

#include "math/mColor.h"
#include "math/mPoint.h"
#include "render/lightManager.h"
#include "sceneGraph/sceneState.h"
#include "sim/sceneObject.h"

#include <memory>
#include <vector>

class DecalManager;
class NetConnection;

class SceneGraph
{
public:
   /// Zone references per block of the pool: the first block is small and
   /// each later one as large as the pool so far, up to RefBlockSize (a
   /// graph with a handful of objects touches a few pages, not 160 KB).
   static constexpr U32 FirstRefBlockSize = 64;
   static constexpr U32 RefBlockSize = 4096;
   /// Traversals follow transform portals while their depth is below this.
   static constexpr U32 MaxTraversalDepth = 4;
   /// Type bit of the decal manager, and of water objects ($TypeMasks).
   static constexpr U32 DecalManagerTypeBit = 0x200;
   static constexpr U32 WaterObjectTypeBit = 0x10;
   /// Physics category bit of objects that cast planar shadows.
   static constexpr U32 ShadowCasterCategoryBit = 0x100000;
   /// Shadow-casting lights one pass looks at.
   static constexpr U32 MaxShadowLights = 16;
   static constexpr F32 DefaultFogDistance = 250.0f;
   static constexpr F32 DefaultVisibleDistance = 5000.0f;

   /// One registered zone manager and its zone range.
   struct ZoneManagerEntry
   {
      SceneObject* object;
      U32 firstZone;
      U32 zoneCount;
   };

   /// A graph with one block of free references and no zones.
   explicit SceneGraph(bool isClient);
   /// Frees the references (managers still registered lose their zones).
   ~SceneGraph();
   SceneGraph(const SceneGraph&) = delete;
   SceneGraph& operator=(const SceneGraph&) = delete;

   bool isClient() const { return mIsClient; }
   /// The container of the graph's side: every spatial search uses it.
   Container& getContainer() const;
   Lighting::Manager& getLightManager() { return mLightManager; }

   // --- membership and zones ---------------------------------------------------------

   /// Records decal manager, water object and shadow caster, then gives the
   /// object's onSceneAdd with this graph.
   bool addObjectToScene(SceneObject* object);
   /// Forgets the object's records and calls its onSceneRemove; nothing for
   /// an object in no graph.
   void removeObjectFromScene(SceneObject* object);
   /// Assigns the object's zones; a zone manager also re-zones the objects
   /// its world box overlaps.
   void zoneObject(SceneObject* object);
   /// Asks the managers (newest first) which of their zones the object
   /// touches and links it into them.
   void assignZones(SceneObject* object);
   /// Returns the object's references to the pool; its zone count is 0.
   void releaseZoneRefs(SceneObject* object);
   /// Adds a block of references to the free list (see RefBlockSize).
   void growRefPool();

   /// Gives the object the next zoneCount zone numbers.
   void addZoneManager(SceneObject* object, U32 zoneCount);
   /// Frees the manager's zones and re-zones what was in them; nothing for
   /// an object that is not registered.
   void removeZoneManager(SceneObject* object);
   /// The manager and zone that hold the point: the root and zone 0 unless
   /// a manager inside claims it.  Null and 0 in a graph without a root.
   SceneObject* findZoneAt(const Point3F& point, U32& zone);

   // --- the two questions ------------------------------------------------------------

   /// Puts in scope on the connection every ghostable object (not always in
   /// scope) of the zones seen from the position whose world sphere reaches
   /// within the distance.  Each object is looked at once per pass.
   void scopeScene(const Point3F& position, F32 distance, NetConnection* connection);
   /// Draws what the camera of the render device sees of the objects of the
   /// type mask.
   void renderScene(U32 objectMask);
   /// Fills the state: the zone managers from the start object on, then
   /// every object of the mask in the view volume, then the portals.
   void traverseZones(SceneState* state, SceneObject* startObject, U32 startZone, U32 depth,
                      U32 objectMask);
   /// Lets the object queue its images, the managers of its zones first.
   void prepObjectAfterZones(SceneObject* object, SceneState* state, U32 key);
   /// Planar-shadow images of the shadow casters near each shadow-casting
   /// light in view.
   void prepShadowPasses(SceneState* state);
   /// Draws the child states, then the state.
   void renderStateTree(SceneState* state);

   // --- distances --------------------------------------------------------------------

   F32 getFogDistance() const { return mFogDistance; }
   F32 getVisibleDistance() const { return mVisibleDistance; }
   const ColorF& getFogColor() const { return mFogColor; }
   /// The far clip distance of the 3-D views: the visible distance times
   /// the visibility scale kept within 0.5 to 1 (5000 by default).
   F32 getFarPlaneDistance() const;

   /// The visibility scale shared by both graphs: 1 at start; renderScene
   /// keeps it within 0.5 to 1.
   static F32 getVisibilityScale();
   static void setVisibilityScale(F32 scale);
   /// The last traversal key handed out.
   static U32 getTraversalKey();

   /// The frame of the render-instance list that brackets every traversal
   /// (the shape layer above registers it at start-up; none by default).
   static void setRenderListHooks(void (*beginFrame)(), void (*endFrame)());
   /// A destroyed object leaves the render pass running, if one is.
   static void forgetDestroyedObject(SceneObject* object);

   // --- what tests and tools inspect ---------------------------------------------------

   U32 getZoneEnd() const { return mZoneEnd; }
   U32 getActiveZoneCount() const { return mActiveZoneCount; }
   const std::vector<ZoneManagerEntry>& getZoneManagers() const { return mZoneManagers; }
   /// The head reference of a zone (its object is the manager); null for a
   /// removed manager's zone or a number beyond zoneEnd.
   SceneObjectRef* getZoneHead(U32 zone) const
   {
      return zone < mZoneLists.size() ? mZoneLists[zone] : nullptr;
   }
   DecalManager* getDecalManager() const { return mDecalManager; }
   const std::vector<SceneObject*>& getWaterObjects() const { return mWaterObjects; }
   const std::vector<SceneObject*>& getShadowCasters() const { return mShadowCasters; }
   const Point3F& getCameraPosition() const { return mCameraPosition; }
   /// References the pool holds, free or in use.
   U32 getRefPoolSize() const { return mRefPoolSize; }

private:
   /// A free reference (the pool grows when none is left).
   SceneObjectRef* takeRef();
   /// Unlinks a reference from its zone chain and puts it on the free list.
   void freeRef(SceneObjectRef* ref);
   /// Assigns again the zones of every object of the graph in the box
   /// except one.
   void rezoneObjectsIn(const Box3F& box, SceneObject* except);
   /// The manager that owns a zone (null for none).
   SceneObject* getZoneManager(U32 zone) const;
   /// A traversal root asked to go on: moves root and zone to the zone the
   /// root stands in and its manager (null for a removed manager's zone);
   /// false, leaving both, when the root is in no zone.  A root must be in
   /// exactly one zone; any other count is reported and its first zone used.
   bool nextTraversalRoot(SceneObject*& root, U32& zone) const;
   /// The traversal key for a new pass.
   static U32 nextTraversalKey();

   bool mIsClient;
   U32 mZoneEnd = 0;
   U32 mActiveZoneCount = 0;
   Point3F mCameraPosition;
   F32 mFogDistance = DefaultFogDistance;
   F32 mVisibleDistance = DefaultVisibleDistance;
   ColorF mFogColor = ColorF(128.0f, 128.0f, 128.0f, 1.0f);
   Lighting::Manager mLightManager;
   DecalManager* mDecalManager = nullptr;
   std::vector<SceneObject*> mWaterObjects;
   std::vector<SceneObject*> mShadowCasters;
   SceneObjectRef* mFreeRefs = nullptr;
   std::vector<std::unique_ptr<SceneObjectRef[]>> mRefBlocks;
   U32 mRefPoolSize = 0;
   std::vector<ZoneManagerEntry> mZoneManagers;
   std::vector<SceneObjectRef*> mZoneLists;

   /// What one running renderScene works in: its root state and each
   /// traversal depth's query.
   struct PassScratch
   {
      std::unique_ptr<SceneState> rootState;
      QueryFrustum queries[MaxTraversalDepth + 1];
   };
   /// The scratch of the innermost renderScene running (the first when none
   /// runs, for a traversal started on its own).
   PassScratch& currentPass();

   // Scratch kept from pass to pass, so a frame allocates nothing once it
   // has grown: one PassScratch per level of renderScene running at once (an
   // object's callback may draw another view of the same graph while the
   // outer pass still holds its images), and the scoping pass's zone flags.
   std::vector<std::unique_ptr<PassScratch>> mPasses;
   U32 mPassesRunning = 0;
   std::unique_ptr<bool[]> mZoneFlags;
   U32 mZoneFlagCapacity = 0;
};

/// The root of a scene graph: the outdoor zone, which contains everything.
/// Its object box reaches 1e10 on every axis; it registers as a zone
/// manager of one zone and zones nothing of itself.
class SceneRoot : public SceneObject
{
   typedef SceneObject Parent;

public:
   SceneRoot();
   /// Leaves its graph when still registered.
   ~SceneRoot() override;

   /// Its zone; asks no other manager.
   bool findOverlappingZones(SceneObject* object, U32* zones, U32& numZones) override;
   /// Its zone is seen; the pass goes no further.
   bool scopeZones(const Point3F& position, F32 distance, bool* zoneScopeState) override;
   /// Its zone is seen through the pass's base frustum and viewport.
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   bool onSceneAdd(SceneGraph* graph) override;
   void onSceneRemove() override;
};

// Process-wide, null outside game initialisation .. shutdown.
extern SceneGraph* gClientSceneGraph;
extern SceneGraph* gServerSceneGraph;
extern SceneRoot* gClientSceneRoot;
extern SceneRoot* gServerSceneRoot;
