// The scene graphs, decal manager and path manager before the scene layer
// exists: a graph hands objects their onSceneAdd and onSceneRemove and keeps
// no zones, so no object is in a zone.
#include "sceneGraph/decalManager.h"
#include "sceneGraph/pathManager.h"
#include "sceneGraph/sceneGraph.h"

SceneGraph* gClientSceneGraph = nullptr;
SceneGraph* gServerSceneGraph = nullptr;
SceneRoot* gClientSceneRoot = nullptr;
SceneRoot* gServerSceneRoot = nullptr;
DecalManager* gDecalManager = nullptr;

SceneGraph::SceneGraph(bool isClient) : mIsClient(isClient) {}

SceneGraph::~SceneGraph() = default;

bool SceneGraph::addObjectToScene(SceneObject* object) { return object->onSceneAdd(this); }

void SceneGraph::removeObjectFromScene(SceneObject* object)
{
   if (object->getSceneManager())
      object->onSceneRemove();
}

void SceneGraph::zoneObject(SceneObject*) {}

void SceneGraph::releaseZoneRefs(SceneObject*) {}

void SceneGraph::scopeScene(NetConnection*, CameraScopeQuery*) {}

void PathManager::create() {}

void PathManager::destroy() {}
