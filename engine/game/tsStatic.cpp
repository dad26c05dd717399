// Static scenery shapes: loading, drawing, the physics collision shape and
// the update.
#include "game/tsStatic.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "game/shapeBase.h"
#include "platform/platform.h"
#include "render/lightManager.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneGraph.h"
#include "sceneGraph/sceneState.h"
#include "sim/gameConnection.h"
#include "sim/netConnection.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

IMPLEMENT_CO_NETOBJECT(TSStatic);

namespace {

// Type bits of static scenery ($TypeMasks), and one more it carries.
constexpr U32 StaticTSObjectType = 0x1000000;
constexpr U32 StaticRenderedObjectType = 0x4000000;
constexpr U32 StaticSceneryTypeBit = 0x10000000;
// Together with the terminator this fills the 256-character buffer in unpackUpdate; the two sizes
// must change together.
constexpr U32 MaxShapeNameLength = 255;
const ColorF PhysicsColor(0.0f, 0.0f, 0.0f, 1.0f);

} // namespace

TSStatic::TSStatic()
{
   mNetFlags |= Ghostable | ScopeAlways;
   mTypeMask |= StaticObjectType | StaticTSObjectType | StaticRenderedObjectType | StaticSceneryTypeBit;
}

// The reference to the shape is taken in onAdd and survives onRemove, so it is given back only
// here.
TSStatic::~TSStatic()
{
   mCollisionShape.clear();
   if (mShape)
      mShape->release();
}

void TSStatic::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Media");
   addField("shapeName", TypeFilename, Offset(mShapeName, TSStatic));
   endGroup("Media");
   addLightingFields();
}

bool TSStatic::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (!mShapeName || !mShapeName[0])
   {
      Con::errorf("TSStatic::onAdd: no shape name!");
      return false;
   }
   // Used as the sort key of the solid image, so that objects with the same shape file get the
   // same key.
   mShapeHash = StringTable::hashString(mShapeName);
   TSShape* shape = dynamic_cast<TSShape*>(ResourceMgr::getShared()->load(mShapeName));
   if (!shape)
   {
      Con::errorf("TSStatic::onAdd: unable to load shape: %s", mShapeName);
      return false;
   }
   // An object added again with the same shape keeps its one reference. For a different shape, the
   // new one is retained before the old one is released.
   if (shape != mShape)
   {
      shape->retain();
      if (mShape)
         mShape->release();
      mShape = shape;
   }
   // Missing materials stop the add only on a ghost whose files were downloaded from the server;
   // otherwise the shape is used without them.
   if (isGhost() && !mShape->preloadMaterialList() && GameConnection::serverFilesWereDownloaded())
      return false;

   // The world box is derived from the object box, so the shape's bounds must be in place first.
   mObjBox = mShape->bounds;
   resetWorldBox();
   setRenderTransform(mObjToWorld);
   // Made from the resource, whose folder the instance's textures are
   // found in.
   mShapeInstance = std::make_unique<TSShapeInstance>(static_cast<ResourceObj*>(mShape), isGhost());
   // Comes last because drawing and createPhysics both use the shape instance, and the scene needs
   // the finished box.
   addToScene();
   return true;
}

void TSStatic::onRemove()
{
   removeFromScene();
   mShapeInstance.reset();
   Parent::onRemove();
}

// Marks every bit, so the next update also carries the lighting and hidden sections that are
// otherwise left out. A ghost sends no updates and is skipped.
void TSStatic::inspectPostApply()
{
   if (isServerObject())
      setMaskBits(0xFFFFFFFF);
}

void TSStatic::setHidden(bool hidden)
{
   Parent::setHidden(hidden);
   // Outside a container only the flag is stored. The shape instance that createPhysics builds
   // from may not exist yet, as when an update arrives before onAdd.
   if (!mContainer)
      return;
   if (hidden)
      destroyPhysics();
   else
      createPhysics();
}

void TSStatic::setTransform(const MatrixF& transform)
{
   Parent::setTransform(transform);
   setRenderTransform(transform);
}

// --- physics ------------------------------------------------------------------------------

void TSStatic::createPhysics()
{
   // Only the server object owns collision geoms. A ghost copies the category bits when the server
   // object lives in the same process; otherwise its bits stay as they were, and it never becomes
   // physics-active.
   if (!isGhost())
   {
      // The collision meshes' surfaces are what the scenery is.
      mCollisionShape.build(this, mShapeInstance.get(), true, true);
      mPhysicsCategoryBits = mCollisionShape.getCategoryBits();
      mPhysicsActive = true;
   }
   else if (auto* server = dynamic_cast<SceneObject*>(getServerObject()))
      mPhysicsCategoryBits = server->getCategoryBits();
}

void TSStatic::destroyPhysics()
{
   mCollisionShape.clear();
   mPhysicsActive = false;
}

void TSStatic::updatePhysicsTransform() { mCollisionShape.updateTransforms(); }

// The geoms keep the size they were built with; a scale change is only reported.
void TSStatic::updatePhysicsSize()
{
   Con::errorf("%s had scale changed, ode collision shape doesn't support scale change.",
               getName() ? getName() : "");
}

void TSStatic::renderPhysicsDebug(const ColorF& lineColor, bool drawFilled, const ColorF& fillColor)
{
   // The geoms belong to the server object, so a ghost borrows them for drawing and draws nothing
   // when that object is not in this process.
   if (auto* server = dynamic_cast<TSStatic*>(getServerObject()))
      server->mCollisionShape.render(lineColor, drawFilled, fillColor);
}

// --- drawing ------------------------------------------------------------------------------

bool TSStatic::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   if (!takeRenderState(state, stateKey))
      return false;
   if (isHidden() || !mShapeInstance || !state->isObjectRendered(this))
      return false;
   if (vode::gCollisionRender)
   {
      auto* image = new SceneRenderImage;
      image->obj = this;
      state->insertRenderImage(image);
      return false;
   }
   // A shape with both solid and translucent parts inserts two images, and renderObject then runs
   // once for each. The function returns false on every path because the images are handed over
   // through insertRenderImage.
   if (mShapeInstance->hasSolid())
   {
      auto* image = new SceneRenderImage;
      image->obj = this;
      image->opaqueKey = S32(mShapeHash);
      state->insertRenderImage(image);
   }
   if (mShapeInstance->hasTranslucency() && ShapeBase::areTranslucentsOn())
   {
      auto* image = new SceneRenderImage;
      image->obj = this;
      image->isTranslucent = true;
      image->sortType = SortTypePoint;
      image->translucentKey = TranslucentImageKey;
      state->setImageRefPoint(this, image);
      state->insertRenderImage(image);
   }
   return false;
}

void TSStatic::renderObject(SceneState*, SceneRenderImage* image)
{
   if (vode::gCollisionRender)
   {
      // A translucent image can still be queued if the display was switched on after preparation;
      // skipping it avoids drawing the geoms twice.
      if (!image->isTranslucent)
         renderPhysicsDebug(PhysicsColor, true, PhysicsColor);
      return;
   }
   if (!mShapeInstance)
      return;
   if (SceneGraph* graph = getSceneManager())
      graph->getLightManager().selectLightsForObject(this);
   pushMatrix(MatrixWorld);
   multMatrix(MatrixWorld, &mObjToWorld);
   // Scale is applied last so that it acts first on the vertices: with scale 2 and a move of 10
   // along x, a vertex at x = 1 lands at 12, not 22.
   scaleMatrix(MatrixWorld, mObjScale.x, mObjScale.y, mObjScale.z);
   // Detail 0 is used at any distance.
   mShapeInstance->setCurrentDetail(0);
   mShapeInstance->animate();
   ShapeBase::renderInstancePass(mShapeInstance.get(), image->isTranslucent);
   popMatrix(MatrixWorld);
}

// --- update -------------------------------------------------------------------------------

U32 TSStatic::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   // Transform, scale and name are sent whatever the mask says, 76 bytes before the name. The
   // order must match unpackUpdate exactly.
   U32 retMask = Parent::packUpdate(connection, mask, stream);
   for (U32 row = 0; row < 4; ++row)
      for (U32 column = 0; column < 4; ++column)
         stream->write(mObjToWorld(row, column));
   stream->write(mObjScale.x);
   stream->write(mObjScale.y);
   stream->write(mObjScale.z);
   stream->writeString(mShapeName ? mShapeName : "", MaxShapeNameLength);
   if (stream->writeFlag(mask & LightingMask))
      writeLightingOptions(stream);
   // The first bit says whether the state follows and the second is the state: newly hidden writes
   // 1 1, unchanged writes a single 0.
   if (stream->writeFlag(mask & HiddenMask))
      stream->writeFlag(mHidden);
   return retMask;
}

void TSStatic::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   MatrixF transform;
   for (U32 row = 0; row < 4; ++row)
      for (U32 column = 0; column < 4; ++column)
         stream->read(&transform(row, column));
   Point3F scale;
   stream->read(&scale.x);
   stream->read(&scale.y);
   stream->read(&scale.z);
   char name[256];
   stream->readString(name);
   // Transform, scale and name are held in locals until here, so a packet cut short does not move
   // the object.
   if (!stream->isValid())
      return;
   setScale(scale);
   setTransform(transform);
   // The name must outlive the local buffer, hence the string table. Storing it loads nothing;
   // onAdd does that.
   mShapeName = StringTable->insert(name);
   if (stream->readFlag())
      readLightingOptions(stream);
   // The outer read is the presence bit and the inner one the new state, which also creates or
   // destroys physics once the object is in a container.
   if (stream->readFlag())
      setHidden(stream->readFlag());
}
