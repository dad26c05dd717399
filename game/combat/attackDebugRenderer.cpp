// AttackDebugRenderer: showing and hiding, the update and the drawing.
#include "game/combat/attackDebugRenderer.h"

#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "game/combat/attack.h"
#include "game/player.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneState.h"
#include "sim/netConnection.h"

#include <algorithm>

IMPLEMENT_CO_NETOBJECT(AttackDebugRenderer);

namespace {

constexpr U32 StaticTSObjectType = 0x1000000;
constexpr U32 StaticRenderedObjectType = 0x4000000;
/// Three F32 values a point.
constexpr U64 PointBits = 3 * 32;

} // namespace

AttackDebugRenderer::AttackDebugRenderer()
{
   mTypeMask |= StaticObjectType | StaticTSObjectType | StaticRenderedObjectType;
   // ScopeAlways keeps the object ghosted to clients wherever they are, so a shape shown far from
   // a viewer still reaches them.
   mNetFlags |= Ghostable | ScopeAlways;
}

void AttackDebugRenderer::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("ObjColor", TypeColorI, Offset(mObjColor, AttackDebugRenderer));
}

bool AttackDebugRenderer::onAdd() { return Parent::onAdd(); }

void AttackDebugRenderer::onRemove()
{
   // hide does nothing when no shape is up, so the scene removal below is made without that
   // condition. Both run before the parent's removal.
   hide();
   removeFromScene();
   Parent::onRemove();
}

void AttackDebugRenderer::inspectPostApply()
{
   Parent::inspectPostApply();
   // ObjColor travels only under RenderMask, so an edited colour needs this bit to reach the
   // clients. The points are sent again with it.
   setMaskBits(RenderMask);
}

// --- server side ------------------------------------------------------------------------

void AttackDebugRenderer::showAttack(Attack* attack, Player* attacker)
{
   // The shape lies around the attacker: without one there is no place.
   if (!attack || !attacker)
      return;
   mShowing = true;
   setPosition(attacker->getPosition());
   mPoints.clear();
   // debugRender appends, hence the clear before it. A kind that draws no shape leaves the list
   // empty, and the update then goes out as showing with a count of 0.
   attack->debugRender(mPoints, attacker);
   setMaskBits(RenderMask);
}

void AttackDebugRenderer::hide()
{
   // A repeated hide stops here and costs no further update.
   if (!mShowing)
      return;
   mShowing = false;
   mPoints.clear();
   setMaskBits(RenderMask);
   removeFromScene();
}

// --- the update ---------------------------------------------------------------------------

U32 AttackDebugRenderer::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   const U32 retMask = Parent::packUpdate(connection, mask, stream);
   // The second flag is written only when the first was set. An update without RenderMask is a
   // single 0 bit, a hide is 1 then 0, and the shape follows 1 then 1. unpackUpdate must read in
   // the same order.
   if (!stream->writeFlag(mask & RenderMask) || !stream->writeFlag(mShowing))
      return retMask;
   stream->writeAffineTransform(mObjToWorld);
   stream->write(mObjColor.red);
   stream->write(mObjColor.green);
   stream->write(mObjColor.blue);
   stream->write(mObjColor.alpha);
   stream->write(S32(mPoints.size()));
   for (const Point3F& point : mPoints)
   {
      stream->write(point.x);
      stream->write(point.y);
      stream->write(point.z);
   }
   return retMask;
}

void AttackDebugRenderer::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (!stream->readFlag())
      return;
   // Kept from before the change so that the object enters or leaves the scene only when the state
   // flips, not on each update.
   const bool wasShowing = mShowing;
   if (!stream->readFlag())
   {
      mShowing = false;
      if (wasShowing)
         removeFromScene();
      return;
   }

   // Transform and colour are read into locals, so a packet refused below leaves the object's own
   // unchanged.
   MatrixF transform;
   stream->readAffineTransform(&transform);
   ColorI color;
   stream->read(&color.red);
   stream->read(&color.green);
   stream->read(&color.blue);
   stream->read(&color.alpha);
   S32 count = 0;
   stream->read(&count);
   // The count comes from the peer: it must fit the cap and the packet.
   // Whole bytes after the current one, and what is left of the current one.
   const U64 bitsLeft = U64(stream->getReadByteSize()) * 8 + ((8 - (stream->getCurPos() & 7)) & 7);
   // An arc's 10 triangles make 30 points, which need 30 * 96 = 2880 bits. The test comes before
   // the reserve, so a bad count can neither allocate memory nor start the loop.
   if (!stream->isValid() || count < 0 || count > MaxPoints || U64(count) * PointBits > bitsLeft)
   {
      NetConnection::setLastError("Invalid packet.");
      return;
   }
   mPoints.clear();
   mPoints.reserve(U32(count));
   for (S32 i = 0; i < count; ++i)
   {
      Point3F point(0.0f, 0.0f, 0.0f);
      stream->read(&point.x);
      stream->read(&point.y);
      stream->read(&point.z);
      mPoints.push_back(point);
   }
   if (!stream->isValid())
   {
      // Points read before the failure are dropped, so a partial shape is never drawn.
      mPoints.clear();
      NetConnection::setLastError("Invalid packet.");
      return;
   }
   mShowing = true;
   mObjColor = color;
   // Box and transforms are in place before addToScene, so the object enters the scene with its
   // new bounds.
   fitBoxToPoints();
   setTransform(transform);
   setRenderTransform(transform);
   if (!wasShowing)
      addToScene();
}

void AttackDebugRenderer::fitBoxToPoints()
{
   if (mPoints.empty())
      mObjBox = Box3F(0, 0, 0, 0, 0, 0);
   else
   {
      // Starting from the first point rather than the origin keeps the box tight: points with x of
      // 3 and 5 give 3 to 5, not 0 to 5.
      Box3F box(mPoints[0], mPoints[0]);
      for (const Point3F& point : mPoints)
      {
         box.min.set(std::min(box.min.x, point.x), std::min(box.min.y, point.y), std::min(box.min.z, point.z));
         box.max.set(std::max(box.max.x, point.x), std::max(box.max.y, point.y), std::max(box.max.z, point.z));
      }
      mObjBox = box;
   }
   // The world box is derived from mObjBox, so it must be remade after either branch.
   resetWorldBox();
}

// --- drawing --------------------------------------------------------------------------------

bool AttackDebugRenderer::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   state->queueOpaqueImage(this, stateKey);
   return false;
}

void AttackDebugRenderer::renderObject(SceneState* state, SceneRenderImage*)
{
   // Leaving before the first push keeps the pushes and pops below balanced.
   if (mPoints.empty())
      return;
   // Flat colour whatever the image before left bound.
   pushRenderState();
   setTextureCombineMode(2);
   pushMatrix(MatrixProjection);
   state->setupObjectProjection(this);
   pushMatrix(MatrixWorld);
   // The points are in object space, so the object's transform places them in the world.
   multMatrix(MatrixWorld, &mObjToWorld);
   beginPrimitive(PrimTriangles, VertexPC, mPoints.size());
   for (const Point3F& point : mPoints)
   {
      vertex3f(point.x, point.y, point.z);
      // Alpha is fixed at 255 to go with the opaque queue, so the alpha in ObjColor does not
      // change the drawing.
      color4ub(mObjColor.red, mObjColor.green, mObjColor.blue, 255);
   }
   endPrimitive();
   popMatrix(MatrixWorld);
   popMatrix(MatrixProjection);
   popRenderState();
}
