#pragma once
// What the scene graph tests put into a graph: boxes that log what the graph
// asks of them (preparations, draws, shadow passes) and queue the images
// they are told to, a zone manager of our own with any number of zones, and
// a graph with its root.  The log is one list of texts for the whole test.

#include "sceneGraph/sceneGraph.h"
#include "sim/sceneObjectContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace scenetest {

/// Every preparation, draw and shadow pass, in order: "prep NAME",
/// "draw NAME TAG", "shadow NAME".
std::vector<std::string>& sceneLog();

/// An image the box queues when it is rendered.
struct ImageSpec
{
   std::string tag;
   bool translucent = false;
   S32 sortType = 2;
   U32 translucentKey = 0xFFFF;
   S32 opaqueKey = 0;
   /// When set, the sort point; otherwise the box's world-box centre.
   bool hasPoint = false;
   Point3F point{};
   /// For sort type 4.
   PlaneF plane{};
   Point3F corners[4]{};
};

/// A render image that counts its deletions.
class CountedImage : public SceneRenderImage
{
public:
   ~CountedImage() override { ++deleted; }
   std::string tag;
   static int deleted;
};

/// A box in the scene: its name, centre and half extents; ghostable so
/// that scoping may put it in scope.
class SceneBox : public SceneObject
{
   typedef SceneObject Parent;

public:
   SceneBox() = default;
   SceneBox(const char* name, const Point3F& centre, const Point3F& half);

   /// Into the graph's container and the graph.
   void enter(SceneGraph& graph);
   void place(const Point3F& centre);
   void setBox(const Box3F& box);
   void setGlobalBounds(bool global) { mGlobalBounds = global; }
   void setType(U32 mask) { mTypeMask = mask; }
   void setNetFlag(U32 flag, bool on);

   bool prepRenderImage(SceneState* state, U32 key, U32 startZone, bool modify) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;
   void prepShadowRenderImage(SceneState* state, Lighting::Light* light) override;

   std::vector<ImageSpec> images;
   /// Called from renderObject (after logging), once.
   std::function<void()> onDraw;

   DECLARE_CONOBJECT(SceneBox);
};

/// A zone manager of n zones over its box.  It answers the object zone
/// query with its zones (or with replyCount of them, at most 128 written)
/// and asks the earlier managers too when askEarlier is set; a point in its
/// box is in its first zone; scoping marks all its zones; as a traversal
/// root it shows its zones and asks once per pass to go on when
/// continueAsRoot is set.
class ZoneBox : public SceneBox
{
   typedef SceneBox Parent;

public:
   ZoneBox(const char* name, const Point3F& centre, const Point3F& half, U32 zones);
   ~ZoneBox() override;

   bool findOverlappingZones(SceneObject* object, U32* zones, U32& numZones) override;
   U32 findPointZone(const Point3F& point) override;
   bool scopeZones(const Point3F& position, F32 distance, bool* zoneScopeState) override;
   bool prepRenderImage(SceneState* state, U32 key, U32 startZone, bool modify) override;
   bool onSceneAdd(SceneGraph* graph) override;
   void onSceneRemove() override;

   U32 zoneCount;
   U32 replyCount;
   /// Added to every zone number of the reply.
   U32 replyOffset = 0;
   bool askEarlier = true;
   bool continueAsRoot = false;
   U32 lastRootKey = 0;
};

/// A graph of one side with its root; the log is empty when a test starts.
class SceneTest : public ::testing::Test
{
protected:
   explicit SceneTest(bool client = true) : graph(client) { graph.addObjectToScene(&root); }
   void SetUp() override
   {
      sceneLog().clear();
      CountedImage::deleted = 0;
   }

   /// The render device's camera at the eye looking along +y, with a 90
   /// degree frustum from near 0.1 to far and a 200 x 200 viewport.
   static void lookAlongY(const Point3F& eye, F32 far = 5000.0f);

   SceneGraph graph;
   SceneRoot root;
};

/// The zones of an object, in its list's order.
std::vector<U32> zonesOf(const SceneObject& object);
/// The objects of a zone's chain after its head, in order.
std::vector<SceneObject*> membersOf(const SceneGraph& graph, U32 zone);

} // namespace scenetest
