#pragma once
// The scene graphs: one for the client (what is rendered) and one for the
// server, each with a scene root, made by game initialisation and freed at
// shutdown.  Each holds the light manager of its scene; the client's is the
// one rendering selects lights from.  Until the scene layer exists a graph
// otherwise only remembers which side it serves and hands objects their
// scene callbacks; it has no zones yet.

#include "render/lightManager.h"
#include "sim/sceneObject.h"

class NetConnection;
struct CameraScopeQuery;

class SceneGraph
{
public:
   explicit SceneGraph(bool isClient);
   ~SceneGraph();
   SceneGraph(const SceneGraph&) = delete;
   SceneGraph& operator=(const SceneGraph&) = delete;

   bool isClient() const { return mIsClient; }
   Lighting::Manager& getLightManager() { return mLightManager; }

   /// The object's onSceneAdd with this graph.
   bool addObjectToScene(SceneObject* object);
   /// The object's onSceneRemove, when it is in a graph.
   void removeObjectFromScene(SceneObject* object);
   /// Enters the object into the zones it touches.
   void zoneObject(SceneObject* object);
   /// Takes the object out of every zone.
   void releaseZoneRefs(SceneObject* object);

   /// Puts in scope on the connection the objects visible from the query's
   /// camera within its visible distance; a client's control or camera
   /// object calls it from its scope query.  The graphs hold no objects yet,
   /// so nothing is put in scope.
   void scopeScene(NetConnection* connection, CameraScopeQuery* query);

private:
   bool mIsClient;
   Lighting::Manager mLightManager;
};

/// The root object of one scene graph.
class SceneRoot : public SceneObject
{
};

// Process-wide, null outside game initialisation .. shutdown.
extern SceneGraph* gClientSceneGraph;
extern SceneGraph* gServerSceneGraph;
extern SceneRoot* gClientSceneRoot;
extern SceneRoot* gServerSceneRoot;
