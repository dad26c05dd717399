// The revolving sign.
#include "game/fx/fxRenderObject.h"

#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "platform/platformTime.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneState.h"

#include <cmath>

// Draws a textured square that turns about its own z axis. Transform, texture name, size, speed
// and colour are sent as one group under FieldsMask, and the receiving copy applies them together,
// reloads its texture and rebuilds its box. Each draw advances the angle by the time since the
// previous one; the angle itself is not sent, so copies on different clients may face different
// ways.
IMPLEMENT_CO_NETOBJECT(fxRenderObject);

namespace {

constexpr U32 StaticTSObjectType = 0x1000000;
constexpr U32 StaticRenderedObjectType = 0x4000000;

} // namespace

fxRenderObject::fxRenderObject()
{
   mTypeMask |= StaticObjectType | StaticTSObjectType | StaticRenderedObjectType;
   mNetFlags |= Ghostable;
   mTextureName = StringTable->insert("");
}

void fxRenderObject::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("QuadSize", TypeF32, Offset(mQuadSize, fxRenderObject));
   addField("QuadRotateSpeed", TypeF32, Offset(mQuadRotateSpeed, fxRenderObject));
   addField("Texture", TypeFilename, Offset(mTextureName, fxRenderObject));
   addField("ObjColor", TypeColorI, Offset(mObjColor, fxRenderObject));
}

void fxRenderObject::setQuadBox()
{
   // A size of 10 gives a box from -5 to 5 in x and z, and 1 deep in y. The world box is derived
   // from mObjBox, so it is reset only after the box is set.
   const F32 half = mQuadSize * 0.5f;
   mObjBox = Box3F(-half, -0.5f, -half, half, 0.5f, half);
   resetWorldBox();
   setRenderTransform(mObjToWorld);
}

bool fxRenderObject::onAdd()
{
   if (!Parent::onAdd())
      return false;
   setQuadBox();
   addToScene();
   return true;
}

void fxRenderObject::onRemove()
{
   removeFromScene();
   Parent::onRemove();
}

void fxRenderObject::inspectPostApply()
{
   Parent::inspectPostApply();
   setMaskBits(FieldsMask);
}

U32 fxRenderObject::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   const U32 retMask = Parent::packUpdate(connection, mask, stream);
   if (stream->writeFlag(mask & FieldsMask))
   {
      stream->writeAffineTransform(mObjToWorld);
      stream->writeString(mTextureName);
      stream->write(mQuadSize);
      stream->write(mQuadRotateSpeed);
      stream->write(mObjColor.red);
      stream->write(mObjColor.green);
      stream->write(mObjColor.blue);
      stream->write(mObjColor.alpha);
   }
   return retMask;
}

void fxRenderObject::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (!stream->readFlag())
      return;
   MatrixF transform;
   stream->readAffineTransform(&transform);
   StringTableEntry textureName = stream->readSTString(true);
   F32 quadSize = 0.0f;
   F32 rotateSpeed = 0.0f;
   ColorI color;
   stream->read(&quadSize);
   stream->read(&rotateSpeed);
   stream->read(&color.red);
   stream->read(&color.green);
   stream->read(&color.blue);
   stream->read(&color.alpha);
   if (!stream->isValid())
      return;
   // Reached only after a complete read, so a truncated update leaves these fields alone. The
   // transform goes first because setQuadBox below works from mObjToWorld.
   setTransform(transform);
   mTextureName = textureName;
   mQuadSize = quadSize;
   mQuadRotateSpeed = rotateSpeed;
   mObjColor = color;
   // Releasing before the name is tested means an empty name leaves no texture, and renderObject
   // then draws nothing.
   mTexture.release();
   if (mTextureName[0])
      mTexture.load(mTextureName, BitmapTexture, 1);
   setQuadBox();
}

bool fxRenderObject::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   state->queueOpaqueImage(this, stateKey);
   return false;
}

void fxRenderObject::renderObject(SceneState* state, SceneRenderImage*)
{
   const U32 now = getVirtualMilliseconds();
   const F32 dt = F32(now - mLastRenderTime) * 0.001f;
   // Stored before the texture test, so time spent without a texture does not become a jump in the
   // angle later.
   mLastRenderTime = now;
   if (!mTexture)
      return;

   pushRenderState();
   pushMatrix(MatrixProjection);
   state->setupObjectProjection(this);
   pushMatrix(MatrixWorld);
   multMatrix(MatrixWorld, &mObjToWorld);
   // Whole turns are dropped from the step: 10 s at 90 degrees per second is 900 degrees and adds
   // 180. A negative speed keeps its sign and turns the other way.
   mAngle += std::fmod(dt * mQuadRotateSpeed, 360.0f);
   rotateMatrix(MatrixWorld, mAngle, 0.0f, 0.0f, 1.0f);

   setBlendMode(1);
   setTextureCombineMode(3);
   setTexture(mTexture.getHandle(), 0);
   const F32 h = mQuadSize * 0.5f;
   beginPrimitive(PrimQuads, VertexPCT, 4);
   // Each row holds x, y, z and then the two texture coordinates. The square stands in the local
   // x-z plane, with the second coordinate 0 along its top edge.
   const F32 corners[4][5] = {{-h, 0.0f, h, 0.0f, 0.0f},
                              {h, 0.0f, h, 1.0f, 0.0f},
                              {h, 0.0f, -h, 1.0f, 1.0f},
                              {-h, 0.0f, -h, 0.0f, 1.0f}};
   for (const auto& corner : corners)
   {
      vertex3f(corner[0], corner[1], corner[2]);
      color4ub(255, 255, 255, 255);
      texCoord2f(corner[3], corner[4]);
   }
   endPrimitive();

   // The pops mirror the pushes in reverse order; the early return above comes before the first
   // push, so the stacks stay balanced.
   popMatrix(MatrixWorld);
   popMatrix(MatrixProjection);
   popRenderState();
}
