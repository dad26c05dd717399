// Placed billboards: the camera-facing quad, its sprite-sheet form and the
// placed shape.
#include "game/fx/billboards.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "game/fx/cameraQuad.h"
#include "game/shapeBase.h"
#include "math/mOrientation.h"
#include "render/lightManager.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneGraph.h"
#include "sceneGraph/sceneRenderImage.h"
#include "sceneGraph/sceneState.h"
#include "sim/netConnection.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include <cmath>

// Each object here runs the same route. A field write or setter on the server marks mask bits,
// packUpdate writes the marked block, and unpackUpdate on the client reads it back in the same
// order, commits it and loads the named texture or shape. The first update can arrive before the
// copy is registered, so onAdd loads as well. When drawing, prepRenderImage queues an image and
// renderObject later draws from the members. The animated quad adds its own block after its
// parent's, steps its cell in advanceTime, and changes the drawing through getTexCoords alone.
IMPLEMENT_CO_NETOBJECT(BillboardedQuad);
IMPLEMENT_CO_NETOBJECT(AnimatedBillboardedQuad);
IMPLEMENT_CO_NETOBJECT(BillboardedObject);

namespace {

constexpr U32 StaticRenderedObjectType = 0x4000000;

// The x, y, z order is part of the stream layout, so it must change together with readScale.
void writeScale(BitStream* stream, const Point3F& scale)
{
   stream->write(scale.x);
   stream->write(scale.y);
   stream->write(scale.z);
}

void readScale(BitStream* stream, Point3F* scale)
{
   stream->read(&scale->x);
   stream->read(&scale->y);
   stream->read(&scale->z);
}

/// A client copy takes a placement read from its server object.
void applyPlacement(SceneObject* object, const MatrixF& transform, const Point3F& scale)
{
   // The simulated and the rendered transform are separate, so both take the matrix; otherwise the
   // copy could still be shown at its old place.
   object->setTransform(transform);
   object->setRenderTransform(transform);
   object->setScale(scale);
}

} // namespace

// --- BillboardedQuad -----------------------------------------------------------------------

BillboardedQuad::BillboardedQuad()
{
   mTypeMask |= StaticRenderedObjectType;
   mNetFlags |= Ghostable | ScopeAlways;
   // The class gives this member no initialiser, so it has to be set here before anything packs or
   // tests it.
   mTextureName = StringTable->insert("");
}

void BillboardedQuad::initPersistFields()
{
   addGroup("billboard");
   addField("textureName", TypeFilename, Offset(mTextureName, BillboardedQuad));
   addField("clampZ", TypeBool, Offset(mClampZ, BillboardedQuad));
   addField("clampAll", TypeBool, Offset(mClampAll, BillboardedQuad));
   addField("color", TypeColorI, Offset(mColor, BillboardedQuad));
   addField("overrideColor", TypeBool, Offset(mOverrideColor, BillboardedQuad));
   addField("offset", TypeF32, Offset(mOffset, BillboardedQuad));
   addField("disableDepthTest", TypeBool, Offset(mDisableDepthTest, BillboardedQuad));
   addField("drawHorizontal", TypeBool, Offset(mDrawHorizontal, BillboardedQuad));
   endGroup("billboard");
   inheritFields(&Parent::initPersistFields);
}

// The order matters: the box is set before the world box is worked out from it, and both are ready
// before the object joins the scene.
bool BillboardedQuad::onAdd()
{
   if (!Parent::onAdd())
      return false;
   mObjBox = Box3F(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
   resetWorldBox();
   // An update that came before registration has stored the name but skipped the load, so the
   // client copy loads here. The server object loads no texture and marks its fields for sending
   // instead.
   if (isGhost())
      loadTexture();
   else
      setMaskBits(FieldsMask);
   addToScene();
   return true;
}

// Leaves the scene first, so that the scene no longer holds the object while the parent takes it
// down.
void BillboardedQuad::onRemove()
{
   removeFromScene();
   Parent::onRemove();
}

// There is no bit per field: a write to one field resends the whole block, placement included.
void BillboardedQuad::onStaticModified(const char* slotName)
{
   Parent::onStaticModified(slotName);
   setMaskBits(FieldsMask);
}

// A null name is accepted. Interning gives the member a pointer that outlives the caller's buffer.
void BillboardedQuad::setTextureName(const char* name)
{
   mTextureName = StringTable->insert(name ? name : "");
   setMaskBits(FieldsMask);
}

void BillboardedQuad::loadTexture()
{
   if (!mTextureName || !mTextureName[0])
      return;
   // A failed load is reported and nothing more; the quad stays in the scene and renderObject uses
   // whatever handle the reference returns.
   if (!mTexture.load(mTextureName, BitmapTexture, 0))
      Con::errorf("Missing billboard texture: %s", mTextureName);
}

void BillboardedQuad::getTexCoords(F32 coords[4][2]) const
{
   // Listed in the corner order camera_quad::draw uses. The second coordinate runs downwards, so
   // the lower corners (-z) take 1 and the upper ones 0.
   static const F32 whole[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
   for (U32 i = 0; i < 4; ++i)
   {
      coords[i][0] = whole[i][0];
      coords[i][1] = whole[i][1];
   }
}

U32 BillboardedQuad::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   const U32 retMask = Parent::packUpdate(connection, mask, stream);
   // The flag is written whether or not the block follows, because the reader has to know.
   // ScaleMask counts too, since the scale travels inside this block. The casts let bits from two
   // different enums be combined.
   if (stream->writeFlag(mask & (U32(FieldsMask) | U32(ScaleMask))))
   {
      stream->writeAffineTransform(mObjToWorld);
      writeScale(stream, mObjScale);
      stream->writeString(mTextureName);
      stream->writeFlag(mClampZ);
      stream->writeFlag(mClampAll);
      stream->write(mColor.red);
      stream->write(mColor.green);
      stream->write(mColor.blue);
      stream->write(mColor.alpha);
      stream->writeFlag(mOverrideColor);
      stream->write(mOffset);
      stream->writeFlag(mDisableDepthTest);
      stream->writeFlag(mDrawHorizontal);
   }
   return retMask;
}

// Reads the whole block into locals and commits only once the stream proves valid, so a short
// packet leaves the copy's placement and fields as they were. The reads must match packUpdate item
// for item, or everything after them is misread.
void BillboardedQuad::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (!stream->readFlag())
      return;
   MatrixF transform;
   Point3F scale;
   stream->readAffineTransform(&transform);
   readScale(stream, &scale);
   StringTableEntry textureName = stream->readSTString(true);
   const bool clampZ = stream->readFlag();
   const bool clampAll = stream->readFlag();
   ColorI color;
   stream->read(&color.red);
   stream->read(&color.green);
   stream->read(&color.blue);
   stream->read(&color.alpha);
   const bool overrideColor = stream->readFlag();
   F32 offset = 0.0f;
   stream->read(&offset);
   const bool disableDepthTest = stream->readFlag();
   const bool drawHorizontal = stream->readFlag();
   if (!stream->isValid())
      return;
   applyPlacement(this, transform, scale);
   mTextureName = textureName;
   mClampZ = clampZ;
   mClampAll = clampAll;
   mColor = color;
   mOverrideColor = overrideColor;
   mOffset = offset;
   mDisableDepthTest = disableDepthTest;
   mDrawHorizontal = drawHorizontal;
   // Before registration the name is just stored and onAdd does the loading.
   if (isProperlyAdded())
      loadTexture();
}

// Queues one image when takeRenderState lets it through. The result is false on both paths; the
// queued image is what brings about the call to renderObject.
bool BillboardedQuad::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   if (!takeRenderState(state, stateKey))
      return false;
   SceneRenderImage* image = new SceneRenderImage;
   image->obj = this;
   // Additive drawing without depth writes belongs with the translucent images, which are sorted
   // by the reference point set below.
   image->isTranslucent = true;
   image->sortType = SortTypePoint;
   state->setImageRefPoint(this, image);
   state->insertRenderImage(image);
   return false;
}

void BillboardedQuad::renderObject(SceneState* state, SceneRenderImage*)
{
   pushMatrix(MatrixWorld);
   multMatrix(MatrixWorld, &mObjToWorld);

   camera_quad::Quad quad;
   // The first flag that is set wins: clampAll, then drawHorizontal, then clampZ. With both
   // drawHorizontal and clampZ set the quad lies flat and ignores the camera.
   if (mClampAll)
      quad.orientation.identity();
   else if (mDrawHorizontal)
   {
      quad.orientation.identity();
      // Swaps the y and z axes. The corners have the form (x, 0, z), so (-w, 0, -h) becomes (-w,
      // -h, 0) and the quad lies in the ground plane.
      quad.orientation.setColumn3(1, Point3F(0.0f, 0.0f, 1.0f));
      quad.orientation.setColumn3(2, Point3F(0.0f, 1.0f, 0.0f));
   }
   else if (mClampZ)
   {
      Point3F forward = state->getCameraForward();
      // Dropping z leaves only the heading. A camera looking along (0.6, 0, -0.8) gives (0.6, 0,
      // 0), which normalises to (1, 0, 0), so the quad stays upright.
      forward.z = 0.0f;
      // Looking almost straight up or down leaves next to nothing in x and y; a vector with both
      // at 0.01 or less is not normalised, which avoids dividing by a length near zero.
      if (forward.x * forward.x > 0.0001f || forward.y * forward.y > 0.0001f)
         forward.normalize();
      quad.orientation = createOrientFromDir(forward);
   }
   else
   {
      // The inverse of the modelview's rotation undoes the camera's turn.
      getMatrix(MatrixModelview, &quad.orientation);
      // A transpose equals the inverse only for a pure rotation, so the translation has to be
      // cleared first.
      quad.orientation.setPosition(Point3F(0.0f, 0.0f, 0.0f));
      quad.orientation.transpose();
   }

   const Point3F position = getPosition();
   const Point3F& camera = state->getCameraPosition();
   // At 4.5 units the factor is (4.5 - 3) / 3 = 0.5, so a red of 200 is drawn as 100. Alpha is
   // left alone: under additive blending a black colour already adds nothing.
   const F32 fade = camera_quad::fadeFactor((camera - position).len());
   const ColorI color = mOverrideColor ? mColor : ColorI(255, 255, 255, 255);
   quad.color[0] = U8(color.red * fade);
   quad.color[1] = U8(color.green * fade);
   quad.color[2] = U8(color.blue * fade);
   quad.color[3] = color.alpha;
   // The scale enters here as half sizes and is not multiplied into the world matrix, which would
   // apply it twice. The y scale has no part in the quad.
   quad.halfWidth = mObjScale.x;
   quad.halfHeight = mObjScale.z;
   // The direction has unit length unless the camera is almost at the quad, so an offset of 2
   // moves the quad 2 units nearer; a negative offset moves it away.
   quad.shift = camera_quad::towardsCamera(position, camera) * mOffset;
   // A virtual call: the animated quad answers with its current cell.
   getTexCoords(quad.texCoords);
   quad.texture = mTexture.getHandle();
   quad.depthTest = !mDisableDepthTest;
   camera_quad::draw(quad);

   popMatrix(MatrixWorld);
}

// --- AnimatedBillboardedQuad ---------------------------------------------------------------

void AnimatedBillboardedQuad::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("animation");
   addField("horizontalCount", TypeS32, Offset(mHorizontalCount, AnimatedBillboardedQuad));
   addField("verticalCount", TypeS32, Offset(mVerticalCount, AnimatedBillboardedQuad));
   addField("switchTime", TypeF32, Offset(mSwitchTime, AnimatedBillboardedQuad));
   addField("callbackCommand", TypeString, Offset(mCallbackCommand, AnimatedBillboardedQuad));
   endGroup("animation");
}

// On a sheet of 4 columns and 2 rows, column 1 of row 1 spans 0.25 to 0.5 across and 0.5 to 1
// down. Dividing by columns() and rows() rather than the raw counts rules out a division by zero.
void AnimatedBillboardedQuad::getTexCoords(F32 coords[4][2]) const
{
   const F32 h = F32(columns());
   const F32 v = F32(rows());
   const F32 left = F32(mColumn) / h;
   const F32 right = F32(mColumn + 1) / h;
   const F32 top = F32(mRow) / v;
   const F32 bottom = F32(mRow + 1) / v;
   const F32 corners[4][2] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
   for (U32 i = 0; i < 4; ++i)
   {
      coords[i][0] = corners[i][0];
      coords[i][1] = corners[i][1];
   }
}

// Turns gathered time into whole steps and keeps the rest. With a switchTime of 0.5, an advance of
// 1.2 from zero takes two steps and leaves 0.2.
void AnimatedBillboardedQuad::advanceTime(F32 timeDelta)
{
   mAccumulated += timeDelta;
   // The negated test also catches NaN. Time has already been added above, so it goes on gathering
   // while the cell is held.
   if (!(mSwitchTime > 0.0f))
      return;
   // This pointer becomes null when the quad is deleted, so the loop can ask about that after
   // running the command without touching a member.
   SimObjectPtr<AnimatedBillboardedQuad> self(this);
   for (U32 steps = 0; mAccumulated >= mSwitchTime; ++steps)
   {
      if (steps == MaxStepsPerAdvance)
      {
         // Whole steps still owed are dropped but the fraction of a step is kept, so the next
         // advance starts less than one step in.
         mAccumulated = std::fmod(mAccumulated, mSwitchTime);
         break;
      }
      bool atEnd = false;
      // Moves along the row, then to the next row, and at the end goes back to the last cell. On a
      // 4 by 2 sheet starting at the first cell, seven steps reach the last cell and the eighth is
      // the first to set atEnd.
      if (++mColumn >= columns())
      {
         mColumn = 0;
         if (++mRow >= rows())
         {
            mColumn = columns() - 1;
            mRow = rows() - 1;
            atEnd = true;
         }
      }
      // Taken off before the command runs, because the quad may no longer exist afterwards. If the
      // command calls restart, the loop carries on from the first cell with the time that is left.
      mAccumulated -= mSwitchTime;
      if (atEnd && mCallbackCommand && mCallbackCommand[0] && isServerObject())
      {
         Con::evaluate(mCallbackCommand);
         // The command may have deleted the quad or changed its timing.
         if (self.isNull() || !(mSwitchTime > 0.0f))
            return;
      }
   }
}

// Marking the bit sends the cell to the clients. Between such updates each copy steps by its own
// advanceTime.
void AnimatedBillboardedQuad::restart()
{
   mColumn = 0;
   mRow = 0;
   setMaskBits(AnimationMask);
}

// The parent's block goes first, as unpackUpdate expects. Both flags below test the same bit, so
// the settings and the cell travel together, yet each needs its own flag in the stream.
U32 AnimatedBillboardedQuad::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   const U32 retMask = Parent::packUpdate(connection, mask, stream);
   if (stream->writeFlag(mask & AnimationMask))
   {
      stream->write(mHorizontalCount);
      stream->write(mVerticalCount);
      stream->write(mSwitchTime);
      // The command starts out as null, which must not reach writeString.
      stream->writeString(mCallbackCommand ? mCallbackCommand : "");
   }
   if (stream->writeFlag(mask & AnimationMask))
   {
      stream->write(mColumn);
      stream->write(mRow);
   }
   return retMask;
}

void AnimatedBillboardedQuad::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   // The parent returns early on a broken stream, so this has to be checked again before reading
   // on.
   if (!stream->isValid())
      return;
   if (stream->readFlag())
   {
      S32 horizontal = 1;
      S32 vertical = 1;
      F32 switchTime = 1.0f;
      stream->read(&horizontal);
      stream->read(&vertical);
      stream->read(&switchTime);
      StringTableEntry command = stream->readSTString(true);
      // Each block is committed by itself: a failure here drops the animation settings but keeps
      // the parent's fields just read.
      if (!stream->isValid())
         return;
      mHorizontalCount = horizontal;
      mVerticalCount = vertical;
      mSwitchTime = switchTime;
      mCallbackCommand = command;
   }
   if (stream->readFlag())
   {
      U32 column = 0;
      U32 row = 0;
      stream->read(&column);
      stream->read(&row);
      if (!stream->isValid())
         return;
      mColumn = column;
      mRow = row;
   }
}

ConsoleMethod(AnimatedBillboardedQuad, restart, void, 2, 2, "() Back to the sheet's first cell.")
{
   object->restart();
}

// --- BillboardedObject ---------------------------------------------------------------------

BillboardedObject::BillboardedObject()
{
   mTypeMask |= StaticShapeObjectType;
   mPhysicsCategoryBits |= StaticShapeObjectType;
   mNetFlags |= Ghostable | ScopeAlways;
   mShapeName = StringTable->insert("");
}

// The instance is built on the shape, so it goes before the reference that keeps the shape loaded.
BillboardedObject::~BillboardedObject()
{
   mShapeInstance.reset();
   if (mShape)
      mShape->release();
}

void BillboardedObject::initPersistFields()
{
   addGroup("billboard");
   addField("shapeName", TypeFilename, Offset(mShapeName, BillboardedObject));
   addField("clampX", TypeBool, Offset(mClampX, BillboardedObject));
   addField("clampY", TypeBool, Offset(mClampY, BillboardedObject));
   addField("clampZ", TypeBool, Offset(mClampZ, BillboardedObject));
   addField("translucent", TypeBool, Offset(mTranslucent, BillboardedObject));
   endGroup("billboard");
   inheritFields(&Parent::initPersistFields);
}

bool BillboardedObject::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // A placeholder box; on a client copy loadShape replaces it with the shape's bounds before the
   // object enters the scene.
   mObjBox = Box3F(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
   resetWorldBox();
   if (isGhost())
      loadShape();
   addToScene();
   return true;
}

void BillboardedObject::onRemove()
{
   removeFromScene();
   // Only the instance goes here. The reference to the shape is held until the destructor or until
   // another shape replaces it.
   mShapeInstance.reset();
   Parent::onRemove();
}

void BillboardedObject::onStaticModified(const char* slotName)
{
   Parent::onStaticModified(slotName);
   setMaskBits(FieldsMask);
}

void BillboardedObject::setShapeName(const char* name)
{
   mShapeName = StringTable->insert(name ? name : "");
   setMaskBits(FieldsMask);
}

// Drops the old instance first, so every early return leaves the copy with nothing to draw rather
// than with the previous shape.
void BillboardedObject::loadShape()
{
   mShapeInstance.reset();
   if (!mShapeName || !mShapeName[0])
      return;
   // The cast gives null both for a failed load and for a resource of another type, so one test
   // covers both.
   TSShape* shape = dynamic_cast<TSShape*>(ResourceMgr::getShared()->load(mShapeName));
   if (!shape)
   {
      Con::errorf("BillboardedObject: unable to load shape: %s", mShapeName);
      return;
   }
   // Exactly one reference is held per object: loading the same shape again takes no second one,
   // and a new shape is retained before the old one is released.
   if (shape != mShape)
   {
      shape->retain();
      if (mShape)
         mShape->release();
      mShape = shape;
   }
   mShape->preloadMaterialList();
   mShapeInstance = std::make_unique<TSShapeInstance>(static_cast<ResourceObj*>(mShape), true);
   // The world box depends on this box, so it is worked out again right after.
   mShape->computeBounds(0, mObjBox);
   resetWorldBox();
}

U32 BillboardedObject::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   const U32 retMask = Parent::packUpdate(connection, mask, stream);
   if (stream->writeFlag(mask & FieldsMask))
   {
      stream->writeAffineTransform(mObjToWorld);
      writeScale(stream, mObjScale);
      stream->writeString(mShapeName);
      stream->writeFlag(mClampX);
      stream->writeFlag(mClampY);
      stream->writeFlag(mClampZ);
      stream->writeFlag(mTranslucent);
   }
   return retMask;
}

void BillboardedObject::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (!stream->readFlag())
      return;
   MatrixF transform;
   Point3F scale;
   stream->readAffineTransform(&transform);
   readScale(stream, &scale);
   StringTableEntry shapeName = stream->readSTString(true);
   const bool clampX = stream->readFlag();
   const bool clampY = stream->readFlag();
   const bool clampZ = stream->readFlag();
   const bool translucent = stream->readFlag();
   // As with the quad, nothing is committed from a block that was cut short.
   if (!stream->isValid())
      return;
   applyPlacement(this, transform, scale);
   mShapeName = shapeName;
   mClampX = clampX;
   mClampY = clampY;
   mClampZ = clampZ;
   mTranslucent = translucent;
   if (isProperlyAdded())
      loadShape();
}

bool BillboardedObject::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   if (!takeRenderState(state, stateKey) || !state->isObjectRendered(this))
      return false;
   SceneRenderImage* image = new SceneRenderImage;
   image->obj = this;
   // renderObject reads this flag back to pick the pass. Only the translucent case needs a
   // reference point for sorting.
   image->isTranslucent = mTranslucent;
   if (mTranslucent)
   {
      image->sortType = SortTypePoint;
      state->setImageRefPoint(this, image);
   }
   state->insertRenderImage(image);
   return false;
}

void BillboardedObject::renderObject(SceneState*, SceneRenderImage* image)
{
   if (!mShapeInstance)
      return;
   // Lights are chosen before the draw; an object without a scene manager skips this step.
   if (SceneGraph* graph = getSceneManager())
      graph->getLightManager().selectLightsForObject(this);
   pushMatrix(MatrixWorld);
   multMatrix(MatrixWorld, &mObjToWorld);
   // The shape's geometry is unscaled, so here the scale does go into the matrix.
   scaleMatrix(MatrixWorld, mObjScale.x, mObjScale.y, mObjScale.z);
   mShapeInstance->setCurrentDetail(0);
   ShapeBase::renderInstancePass(mShapeInstance.get(), image->isTranslucent);
   popMatrix(MatrixWorld);
}
