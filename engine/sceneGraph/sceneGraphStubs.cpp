// The scene graphs, containers, decal manager and path manager before the
// scene layer exists: objects are accepted and nothing is kept.
#include "sceneGraph/decalManager.h"
#include "sceneGraph/pathManager.h"
#include "sceneGraph/sceneContainer.h"
#include "sceneGraph/sceneGraph.h"

SceneGraph* gClientSceneGraph = nullptr;
SceneGraph* gServerSceneGraph = nullptr;
SceneRoot* gClientSceneRoot = nullptr;
SceneRoot* gServerSceneRoot = nullptr;
DecalManager* gDecalManager = nullptr;
Container gClientContainer;
Container gServerContainer;

SceneGraph::SceneGraph(bool isClient) : mIsClient(isClient) {}

SceneGraph::~SceneGraph() = default;

void SceneGraph::addObjectToScene(SceneObject*) {}

void SceneGraph::removeObjectFromScene(SceneObject*) {}

void SceneGraph::scopeScene(NetConnection*, CameraScopeQuery*) {}

bool Container::addObject(SceneObject*) { return true; }

bool Container::removeObject(SceneObject*) { return true; }

void PathManager::create() {}

void PathManager::destroy() {}
