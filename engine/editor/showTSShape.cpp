// ShowTSShape: construction from a path, joining and leaving the viewer and
// the client scene, threads, the per-frame advance and drawing.
#include "editor/showTSShape.h"

#include "console/console.h"
#include "console/simSet.h"
#include "core/resourceFacade.h"
#include "dgl/materialList.h"
#include "editor/showTSCtrl.h"
#include "editor/showViewer_local.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneRenderImage.h"
#include "sceneGraph/sceneState.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include <cstring>

namespace {

/// The set of every viewed shape, made by the first one added.
SimSet* findShowSet()
{
   SimSet* set = nullptr;
   // The set is looked up by name at each call, with no pointer kept between calls. Null means
   // that no such set exists, which onRemove and advanceAll treat as nothing to do and onAdd as a
   // reason to make one.
   Sim::findObject("showSet", set);
   return set;
}

} // namespace

// A path that is too long, or a resource that is not a shape, leaves mShapeInstance null. The
// object still exists then, but onAdd returns false for it and the methods that need the instance
// return early.
ShowTSShape::ShowTSShape(const char* path) : mShapeName(path)
{
   mTypeMask = 1;
   if (mShapeName.size() > MaxPathLength)
   {
      Con::errorf("ShowTSShape: the shape path is longer than %u characters.", MaxPathLength);
      return;
   }

   // A developer's companion script of the same name runs before the shape
   // loads (it may name sequences through a constructor).
   const size_t dts = mShapeName.find(".dts");
   // The first ".dts" counts and all after it is cut: "shapes/box.dts" runs "shapes/box.cs". A
   // path without it runs no script but is still loaded.
   if (dts != std::string::npos)
   {
      const std::string script = mShapeName.substr(0, dts) + ".cs";
      Con::executef("exec", script.c_str());
   }

   ResourceObj* resource = ResourceFacade::load(mShapeName.c_str());
   TSShape* shape = dynamic_cast<TSShape*>(resource);
   if (!shape)
      return;
   mShapeInstance = std::make_unique<TSShapeInstance>(resource, true);

   ShowViewer& viewer = showViewer();
   auto envMap = std::make_unique<MaterialList>();
   envMap->addMaterial("emap.bmp");
   envMap->setTextureType(MeshTexture);
   envMap->load();
   mShapeInstance->setEnvironmentMap(envMap->getMaterial(0));
   viewer.envMapList = std::move(envMap);

   // Needs the instance made above. It gives the shape one running thread from the start.
   newThread();
   // The centre is replaced by that of the bounds before setPosition, which adds it to the focus
   // point. Bounds from (0,0,0) to (2,2,4) give the centre (1,1,2), so a shape placed at
   // (10,10,10) has its focus at (11,11,12).
   shape->center = shape->bounds.getCenter();
   mShapeTransform.identity();
   setPosition(viewer.cameraPos);
}

ShowTSShape::~ShowTSShape()
{
   ShowViewer& viewer = showViewer();
   // Compared by value, so the camera's focus goes back to the origin only if it still lies on
   // this shape's focus point.
   if (viewer.orbitFocus == mFocusPoint)
      viewer.orbitFocus.set(0, 0, 0);
   viewer.envMapList.reset();
   if (viewer.currentShow == this)
      viewer.currentShow = nullptr;
   if (viewer.loadedShape == this)
      viewer.loadedShape = nullptr;
}

F32 ShowTSShape::getRadius() const
{
   return mShapeInstance ? mShapeInstance->getShape()->radius : 0.0f;
}

// --- place -----------------------------------------------------------------------------------

void ShowTSShape::setPosition(const Point3F& point)
{
   if (!mShapeInstance)
      return;
   mFocusPoint = point + mShapeInstance->getShape()->center;
   mShapeTransform.setPosition(point);
   setTransform(mShapeTransform);
}

void ShowTSShape::applyTransform(const MatrixF& m)
{
   // setPosition reads the place back from the product, so the focus point and the scene's
   // transform follow the new matrix. Setting the matrix alone would leave both behind.
   mShapeTransform.mul(m);
   setPosition(mShapeTransform.getPosition());
}

// --- the viewer and the scene ------------------------------------------------------------------

bool ShowTSShape::onAdd()
{
   // Only the client scene shows it.
   mNetFlags |= IsGhost;
   mWorldToObj = mObjToWorld;
   mWorldToObj.affineInverse();
   resetWorldBox();
   if (!Parent::onAdd() || !mShapeInstance)
      return false;

   ShowViewer& viewer = showViewer();
   viewer.focusOnNewShape(*this);
   // The box comes from the shape, so the world box worked out earlier is stale. It is computed
   // again before the scene receives the object.
   mObjBox = mShapeInstance->getShape()->bounds;
   resetWorldBox();
   addToScene();

   SimSet* set = findShowSet();
   if (!set)
   {
      set = new SimSet;
      set->registerObject("showSet");
      Sim::getRootGroup()->addObject(set);
   }
   set->addObject(this);
   viewer.currentShow = this;
   return true;
}

void ShowTSShape::onRemove()
{
   if (SimSet* set = findShowSet())
      set->removeObject(this);
   removeFromScene();
   ShowViewer& viewer = showViewer();
   if (viewer.currentShow == this)
   {
      // Cleared before the panel is refilled, because updateThreadControl reads the current shape.
      // No other viewed shape takes its place.
      viewer.currentShow = nullptr;
      updateThreadControl();
   }
   if (viewer.loadedShape == this)
      viewer.loadedShape = nullptr;
   Parent::onRemove();
}

// --- threads ---------------------------------------------------------------------------------

void ShowTSShape::newThread()
{
   if (!mShapeInstance)
      return;
   TSThread* thread = mShapeInstance->addThread();
   if (!thread)
      return;
   // mThreads, mPlay and mThreadScale share one index and must grow and shrink together. A refused
   // thread adds to none of them.
   mThreads.push_back(thread);
   mPlay.push_back(true);
   mThreadScale.push_back(1.0f);
}

void ShowTSShape::deleteThread(S32 index)
{
   if (!isValidThread(index))
      return;
   // The thread is destroyed while its pointer is still in the list. Later threads then move down
   // one number: after deleting 1 of 0, 1 and 2, the old 2 is 1.
   mShapeInstance->destroyThread(mThreads[index]);
   mThreads.erase(mThreads.begin() + index);
   mPlay.erase(mPlay.begin() + index);
   mThreadScale.erase(mThreadScale.begin() + index);
}

void ShowTSShape::clearSequences()
{
   if (!mShapeInstance)
      return;
   TSShape* shape = mShapeInstance->getShape();
   shape->sequences.clear();
   shape->sequencesConstructed = false;
}

// --- time --------------------------------------------------------------------------------------

void ShowTSShape::advance(U32 milliseconds)
{
   if (!mShapeInstance)
      return;
   // Milliseconds become seconds, then both scales apply: 50 ms at time scale 1 and thread scale 2
   // advances the thread by 0.1 s. A paused thread keeps its position.
   for (S32 i = 0; i < getThreadCount(); ++i)
      if (mPlay[i])
         mShapeInstance->advanceThreadTime(
            F32(milliseconds) * 0.001f * mTimeScale * mThreadScale[i], mThreads[i]);
   // Ground motion is taken after the threads have moved, so that it covers this step.
   if (mAnimateRoot)
   {
      mShapeInstance->animateGround();
      applyTransform(mShapeInstance->getGroundTransform());
   }
   mShapeInstance->animate();
}

void ShowTSShape::advanceAll(U32 milliseconds)
{
   if (SimSet* set = findShowSet())
   {
      // Advancing runs no script, but the set is walked by ids all the same.
      std::vector<SimObjectId> ids;
      for (SimObject* object : *set)
         ids.push_back(object->getId());
      for (SimObjectId id : ids)
      {
         // The typed lookup skips an id whose object is gone or is not a ShowTSShape.
         ShowTSShape* shape = nullptr;
         if (Sim::findObject(id, shape))
            shape->advance(milliseconds);
      }
   }
   updatePanel();
   ShowTSCtrl::updateCamera(F32(milliseconds) * showViewer().moveSpeed * 0.025f);
}

// --- drawing -----------------------------------------------------------------------------------

bool ShowTSShape::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   if (!takeRenderState(state, stateKey))
      return false;
   SceneRenderImage* image = new SceneRenderImage;
   image->obj = this;
   image->isTranslucent = true;
   image->sortType = SortTypeEnd;
   state->insertRenderImage(image);
   return false;
}

void ShowTSShape::renderObject(SceneState* state, SceneRenderImage*)
{
   pushRenderState();
   pushMatrix(MatrixProjection);
   state->setupObjectProjection(this);
   pushMatrix(MatrixWorld);
   multMatrix(MatrixWorld, &mRenderObjToWorld);
   scaleMatrix(MatrixWorld, mObjScale.x, mObjScale.y, mObjScale.z);
   // The shape may have been deleted when this returns, so nothing after it may touch a member.
   // The pops still run on that path and undo the pushes in reverse order.
   renderShape();
   popMatrix(MatrixWorld);
   popMatrix(MatrixProjection);
   popRenderState();
}

void ShowTSShape::renderShape()
{
   if (!mShapeInstance)
      return;
   mShapeInstance->setEnvironmentMapOn(true, showViewer().envMapAlpha);
   // Moving the detail slider runs its script, which may delete this shape.
   if (!Sim::survives(this, [this] { chooseDetail(); }))
      return;
   writeDetailInfo();
   // Animated again after the detail choice, for the level about to be drawn.
   mShapeInstance->animate();
   const ShowViewer& viewer = showViewer();
   if (viewer.loadedShape && viewer.renderSkeleton)
      mShapeInstance->renderSkeleton(MatrixF(), mObjScale);
   else
      mShapeInstance->render(mShapeInstance->getCurrentDetail(),
                             mShapeInstance->getCurrentIntraDetail());
}
