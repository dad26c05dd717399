// Context zones: the volume, its ghost update, convexes and editor drawing.
#include "game/contextZone.h"

#include "collision/convex.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "game/trigger.h"
#include "platform/platform.h"
#include "sceneGraph/sceneRenderImage.h"
#include "sceneGraph/sceneState.h"
#include "sim/netConnection.h"

IMPLEMENT_CO_NETOBJECT(ContextZone);

ContextZone::ContextZone() : mConvexList(new Convex)
{
   // Both masks extend what the parent constructor set. ScopeAlways is cleared so that a zone is
   // ghosted by ordinary scoping; onEditorEnable turns it on for the time of editing.
   mTypeMask |= GameBaseObjectType;
   mNetFlags |= Ghostable;
   mNetFlags &= ~ScopeAlways;
   // One corner and three edge vectors: from -0.5, edges of length 1 reach 0.5 on each axis.
   buildTriggerPolyhedron(&mPolyhedron, Point3F(-0.5f, -0.5f, -0.5f), Point3F(1.0f, 0.0f, 0.0f),
                          Point3F(0.0f, 1.0f, 0.0f), Point3F(0.0f, 0.0f, 1.0f));
}

ContextZone::~ContextZone() { delete mConvexList; }

void ContextZone::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("polyhedron", TypeTriggerPolyhedron, Offset(mPolyhedron, ContextZone));
   addField("contextIconsOnMouse", TypeBool, Offset(contextIconsOnMouse, ContextZone));
}

bool ContextZone::onAdd()
{
   if (!Parent::onAdd())
      return false;
   raiseVolumeCallback(this, "onAdd");
   // A field may have written mPolyhedron directly, so box, planes and matrices are derived from
   // it here, before the zone enters the scene. The copy keeps setPolyhedron from assigning the
   // member to itself.
   Polyhedron copy = mPolyhedron;
   setPolyhedron(copy);
   addToScene();
   return true;
}

void ContextZone::onRemove()
{
   raiseVolumeCallback(this, "onRemove");
   // Empties the list behind the head; the head itself lives until the destructor.
   mConvexList->deleteList();
   removeFromScene();
   Parent::onRemove();
}

void ContextZone::onEditorEnable()
{
   setScopeAlways();
   mShowPolyhedron = true;
}

void ContextZone::onEditorDisable()
{
   clearScopeAlways();
   mShowPolyhedron = false;
}

void ContextZone::setPolyhedron(const Polyhedron& polyhedron)
{
   mPolyhedron = polyhedron;
   mObjBox = triggerPolyhedronBox(mPolyhedron);
   // The matrix goes in as a copy, because the parent would otherwise be handed a reference to the
   // very member it sets.
   setTransform(MatrixF(mObjToWorld));
   mPlanes = mPolyhedron.planeList;
   updateWorldToUnscaled();
}

void ContextZone::updateWorldToUnscaled()
{
   // diag(1 / scale) * world-to-object; a zero scale axis stays unscaled.
   MatrixF inverseScale;
   inverseScale.identity();
   Point3F scale = getScale();
   for (S32 i = 0; i < 3; ++i)
      inverseScale(i, i) = scale[i] != 0.0f ? 1.0f / scale[i] : 1.0f;
   // A point goes through world-to-object first, then the division by scale. With no rotation or
   // offset and scale (2, 1, 1), world (3, 0, 0) becomes (1.5, 0, 0).
   mWorldToUnscaled.mul(inverseScale, mWorldToObj);
}

void ContextZone::setTransform(const MatrixF& transform)
{
   Parent::setTransform(transform);
   if (isServerObject())
   {
      updateWorldToUnscaled();
      setMaskBits(InitialUpdateMask);
   }
}

U32 ContextZone::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   U32 retMask = Parent::packUpdate(connection, mask, stream);
   // The flag, placement and polyhedron must keep this order, which unpackUpdate reads back.
   stream->writeFlag(contextIconsOnMouse);
   writePlacement(stream);
   writeTriggerPolyhedron(stream, mPolyhedron);
   return retMask;
}

void ContextZone::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (!stream->isValid() || NetConnection::hasLastError())
      return;
   // Everything is read into locals first, so a bad packet leaves this class's fields as they
   // were.
   const bool iconsOnMouse = stream->readFlag();
   MatrixF transform;
   Point3F scale;
   Polyhedron polyhedron;
   if (!readPlacement(stream, &transform, &scale) ||
       !readTriggerPolyhedron(stream, &polyhedron, MaxPolyhedronCount))
   {
      NetConnection::setLastError("Invalid packet.");
      return;
   }
   contextIconsOnMouse = iconsOnMouse;
   setPolyhedron(polyhedron);
   setScale(scale);
   setTransform(transform);
}

void ContextZone::buildConvex(const Box3F& box, Convex* convex)
{
   mConvexList->buildBoxConvex(this, box, convex);
}

bool ContextZone::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   if (!takeRenderState(state, stateKey) || !state->isObjectRendered(this))
      return false;
   // The image is queued whether or not the edges are shown; renderObject tests mShowPolyhedron.
   SceneRenderImage* image = new SceneRenderImage;
   image->obj = this;
   image->isTranslucent = true;
   image->sortType = SortTypePoint;
   state->setImageRefPoint(this, image);
   state->insertRenderImage(image);
   return false;
}

void ContextZone::renderObject(SceneState* state, SceneRenderImage*)
{
   if (mShowPolyhedron)
      renderVolumeEdges(this, state, mPolyhedron);
}
