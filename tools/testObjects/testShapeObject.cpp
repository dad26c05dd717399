/*
 * Puts one shape instance into the scene and lets scripts pose, animate, query, draw and dump it.
 * onAdd() loads the shape and builds the instance that the drawing, collision and console methods
 * work on, so without it most calls give a neutral result such as "", -1 or nothing. For drawing,
 * prepRenderImage() picks a detail and queues images, and renderObject() later draws each of them.
 * Collision queries go through one chosen detail, while physics uses either the base class or a
 * collision shape built from the instance. Scripts name animation threads by their index in a list
 * that only grows.
 */
#include "testObjects/testShapeObject.h"

#include "collision/abstractPolyList.h"
#include "console/consoleTypes.h"
#include "console/gamePath.h"
#include "console/scriptVectors.h"
#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "dgl/gBitmap.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneGraph.h"
#include "sim/sceneObjectContainer.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include <cstdio>
#include <cstring>

IMPLEMENT_CONOBJECT(TestShapeObject);

namespace {

/// Rows 0 to 2 of a transform, twelve numbers.
const char* formatRows(const MatrixF& m)
{
   // The text goes into a console return buffer because it must outlive this call. 256 bytes are
   // enough: a %g number takes at most 12 characters here, so twelve of them with eleven spaces
   // need 155.
   char* out = Con::getReturnBuffer(256);
   std::snprintf(out, 256, "%g %g %g %g %g %g %g %g %g %g %g %g", m[0], m[1], m[2], m[3], m[4],
                 m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
   return out;
}

} // namespace

TestShapeObject::TestShapeObject()
{
   // Assigned rather than or-ed in, so type bits set by the base constructor do not survive.
   mTypeMask = 1;
}

// Defaulted here and not in the header, where TSShapeInstance is only forward declared: the
// unique_ptr needs the complete type to delete it.
TestShapeObject::~TestShapeObject() = default;

// shapeFile and clientCopy are read only in onAdd(), so changing them later neither reloads the
// shape nor switches sides. collisionDetail and physicsCollision are read again at each query or
// physics call.
void TestShapeObject::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("shapeFile", TypeFilename, Offset(mShapeFile, TestShapeObject));
   addField("clientCopy", TypeBool, Offset(mClientCopy, TestShapeObject));
   addField("collisionDetail", TypeS32, Offset(mCollisionDetail, TestShapeObject));
   addField("physicsCollision", TypeBool, Offset(mPhysicsCollision, TestShapeObject));
}

bool TestShapeObject::onAdd()
{
   // An unset or empty path skips the load and leaves a null resource.
   ResourceObj* resource =
      mShapeFile && mShapeFile[0] ? ResourceMgr::getShared()->load(mShapeFile) : nullptr;
   // The cast of a null resource is null too, so the one test below covers no path, a failed load
   // and a resource that is not a shape.
   TSShape* shape = dynamic_cast<TSShape*>(resource);
   if (!shape)
   {
      Con::errorf("TestShapeObject: cannot load the shape \"%s\"", mShapeFile ? mShapeFile : "");
      return false;
   }
   // The ghost flag is set before Parent::onAdd(), so the base class already sees the object as a
   // client copy, and createPhysics() tests it through isGhost().
   if (mClientCopy)
      mNetFlags |= IsGhost;
   // Only the client's copy draws, so only it needs textures and shaders.
   mShapeInstance = std::make_unique<TSShapeInstance>(resource, mClientCopy);
   // The box must be set before resetWorldBox() below, which derives the world box from it.
   mObjBox = shape->bounds;
   // Only a negative collisionDetail is resolved; an index given by the script stays. The first
   // match wins: with details named "Detail-1", "Collision-1" and "Collision-2" the field becomes
   // 1. The compare covers the ten characters of the prefix and is case sensitive, and details
   // without a name are passed over. With no match the field stays negative.
   if (mCollisionDetail < 0)
      for (S32 i = 0; i < shape->details.size(); ++i)
         if (shape->details[i].nameIndex >= 0 &&
             std::strncmp(shape->getName(shape->details[i].nameIndex), "Collision-", 10) == 0)
         {
            mCollisionDetail = i;
            break;
         }
   if (!Parent::onAdd())
      return false;
   // The world box has to be current before the object enters the scene, which places it by that
   // box.
   resetWorldBox();
   addToScene();
   return true;
}

void TestShapeObject::onRemove()
{
   // Undoes onAdd() in reverse: the object leaves the scene while it is still registered with the
   // simulation.
   removeFromScene();
   Parent::onRemove();
}

// Queues up to two images, one opaque and one translucent, for renderObject() to draw later. The
// result is false on every path; the images reach the renderer through insertRenderImage() alone.
bool TestShapeObject::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   // A pass can ask the same object more than once. Remembering the state and key keeps the images
   // from being queued twice; the pair is stored before the visibility test, so a rejected object
   // is not tested again either.
   if (state == mLastRenderState && stateKey == mLastRenderStateKey)
      return false;
   mLastRenderState = state;
   mLastRenderStateKey = stateKey;
   if (!mShapeInstance || !state->isObjectRendered(this))
      return false;

   // The distance in the shape's own units.
   const F32 scale = std::max(mObjScale.x, std::max(mObjScale.y, mObjScale.z));
   // The camera distance is divided by the largest scale axis: an object scaled by 1, 1 and 2 seen
   // from 20 units away selects its detail as if from 10. A scale of zero would divide by zero, so
   // the plain distance is used then. A negative detail means there is nothing to draw at this
   // distance.
   const F32 distance = (getWorldSphereCenter() - state->getCameraPosition()).len();
   if (mShapeInstance->selectCurrentDetailByDistance(scale > 0.0f ? distance / scale : distance) <
       0)
      return false;
   auto queue = [&](bool translucent) {
      SceneRenderImage* image = new SceneRenderImage;
      image->obj = this;
      image->isTranslucent = translucent;
      // The opaque image keeps the sort type its constructor gave it; only the translucent one is
      // sorted by its reference point, set on the next line.
      image->sortType = translucent ? SortTypePoint : image->sortType;
      state->setImageRefPoint(this, image);
      state->insertRenderImage(image);
   };
   if (mShapeInstance->hasSolid())
      queue(false);
   if (mShapeInstance->hasTranslucency())
      queue(true);
   return false;
}

// Runs once for each queued image, with the detail that prepRenderImage() selected. The scale is
// applied as a separate step after the object's transform, and the matrix and render state are
// pushed first so that neither leaks into the next object.
void TestShapeObject::renderObject(SceneState*, SceneRenderImage* image)
{
   pushRenderState();
   pushMatrix(MatrixWorld);
   multMatrix(MatrixWorld, &mRenderObjToWorld);
   scaleMatrix(MatrixWorld, mObjScale.x, mObjScale.y, mObjScale.z);
   // Each pass draws only its own objects.
   TSShapeInstance::smRenderTranslucentOnly = image->isTranslucent;
   // The two flags are static and shared by all shape instances. They are set as opposites for
   // this image and must both be cleared after render(), or the next instance drawn would leave
   // out part of its objects.
   TSShapeInstance::smRenderOpaqueOnly = !image->isTranslucent;
   mShapeInstance->render();
   TSShapeInstance::smRenderTranslucentOnly = false;
   TSShapeInstance::smRenderOpaqueOnly = false;
   popMatrix(MatrixWorld);
   popRenderState();
}

// The ray goes unchanged to the shape instance and is tested against the collision detail only.
// The instance does not know its scene object, so the hit is given its owner here, and only when
// something was struck.
bool TestShapeObject::castRay(const Point3F& start, const Point3F& end, RayHit* hit)
{
   if (!mShapeInstance || !mShapeInstance->castRay(start, end, hit, mCollisionDetail))
      return false;
   hit->object = this;
   return true;
}

// The box and sphere are ignored, so the whole collision detail is handed over whatever region was
// asked for. Transform and object must be set first, since they apply to the polygons added after
// them.
bool TestShapeObject::buildPolyList(AbstractPolyList* list, const Box3F&, const SphereF&)
{
   if (!mShapeInstance)
      return false;
   list->setTransform(mObjToWorld, mObjScale);
   list->setObject(this);
   return mShapeInstance->buildPolyList(list, mCollisionDetail);
}

// The collision shape is built only for a server object that asked for it and has an instance; in
// the other cases the base class makes its usual geometry. On the collision shape path the base
// method is not called, so the active flag and category bits are set here.
void TestShapeObject::createPhysics()
{
   if (!mPhysicsCollision || !mShapeInstance || isGhost())
   {
      Parent::createPhysics();
      return;
   }
   mCollisionShape.build(this, mShapeInstance.get(), true, true);
   mPhysicsActive = true;
   setCategoryBits(mCollisionShape.getCategoryBits());
}

// The collision shape is cleared whichever way createPhysics() went, and the base class then
// releases its own part.
void TestShapeObject::destroyPhysics()
{
   mCollisionShape.clear();
   Parent::destroyPhysics();
}

void TestShapeObject::updatePhysicsTransform()
{
   if (mPhysicsCollision)
      mCollisionShape.updateTransforms();
   else
      Parent::updatePhysicsTransform();
}

void TestShapeObject::updatePhysicsCategory()
{
   if (mPhysicsCollision)
      mCollisionShape.updateCategoryBits();
   else
      Parent::updatePhysicsCategory();
}

// In these console methods the script's first argument is argv[2], and the argument counts include
// the two entries before it, so 2, 2 means no arguments.
ConsoleMethod(TestShapeObject, getDetail, S32, 2, 2, "()")
{
   TSShapeInstance* instance = object->getShapeInstance();
   return instance ? instance->getCurrentDetail() : -1;
}

ConsoleMethod(TestShapeObject, setDetail, void, 4, 4, "(detail, intraDetail)")
{
   if (TSShapeInstance* instance = object->getShapeInstance())
      instance->setCurrentDetail(strToInt(argv[2]), F32(strToFloat(argv[3])));
}

ConsoleMethod(TestShapeObject, selectDetailByPixelSize, S32, 3, 3, "(pixels)")
{
   TSShapeInstance* instance = object->getShapeInstance();
   return instance ? instance->selectDetailByPixelSize(F32(strToFloat(argv[2]))) : -1;
}

// The name is turned into a string index and then a node index. The node stays -1 without an
// instance, so the test below also guards the use of the instance after it.
ConsoleMethod(TestShapeObject, getNodeTransform, const char*, 3, 3, "(nodeName)")
{
   TSShapeInstance* instance = object->getShapeInstance();
   TSShape* shape = instance ? instance->getShape() : nullptr;
   const S32 node = shape ? shape->findNode(shape->findName(argv[2])) : -1;
   if (node < 0)
      return "";
   MatrixF m;
   instance->getNodeTransform(&m, node);
   return formatRows(m);
}

ConsoleMethod(TestShapeObject, setMeshEnabled, void, 4, 4, "(objectName, on)")
{
   TSShapeInstance* instance = object->getShapeInstance();
   if (TSShapeInstance::MeshObjectInstance* mesh = instance ? instance->findMeshObject(argv[2]) : nullptr)
      mesh->enabled = strToBool(argv[3]);
}

ConsoleMethod(TestShapeObject, snapshot, bool, 8, 8,
              "(file, width, height, detail, intraDetail, highQuality)")
{
   TSShapeInstance* instance = object->getShapeInstance();
   // Negative sizes are refused because they are cast to unsigned below, where -1 would become
   // 4294967295.
   const S32 width = strToInt(argv[3]), height = strToInt(argv[4]);
   if (!instance || width < 0 || height < 0)
      return false;
   MatrixF camera;
   // The bitmap belongs to this method from here on. Rendering comes before the file is opened, so
   // a failed render leaves an existing file untouched.
   std::unique_ptr<GBitmap> bitmap(instance->renderSnapshot(
      U32(width), U32(height), false, camera, strToInt(argv[5]), F32(strToFloat(argv[6])),
      strToBool(argv[7])));
   if (!bitmap)
      return false;
   char path[1024];
   if (!Con::expandGamePath(path, sizeof(path), argv[2], "snapshot"))
      return false;
   FileStream stream;
   if (!stream.open(path, FileStream::ModeWrite) || !bitmap->writePNG(stream))
   {
      Con::errorf("snapshot: cannot write %s", argv[2]);
      return false;
   }
   return true;
}

// --- animation ---------------------------------------------------------------------

TSThread* TestShapeObject::getThread(const char* number) const
{
   const S32 n = strToInt(number);
   // The sign is tested before the cast to size_t. With two threads, "0" and "1" give a thread
   // while "2" and "-1" give null.
   return n >= 0 && size_t(n) < mThreads.size() ? mThreads[size_t(n)] : nullptr;
}

// The number is the index of the new entry, so the first thread is 0. Entries are never removed,
// which keeps a number valid for as long as the object lives.
S32 TestShapeObject::addThread()
{
   TSThread* thread = mShapeInstance ? mShapeInstance->addThread() : nullptr;
   if (!thread)
      return -1;
   mThreads.push_back(thread);
   return S32(mThreads.size()) - 1;
}

namespace {

/// The sequence of that name, or -1 with an error.
S32 findSequence(TSShapeInstance* instance, const char* name)
{
   TSShape* shape = instance->getShape();
   const S32 sequence = shape->findSequence(shape->findName(name));
   if (sequence < 0)
      Con::errorf("TestShapeObject: the shape has no sequence \"%s\"", name);
   return sequence;
}

const char* formatFloat(F32 value)
{
   char* out = Con::getReturnBuffer(32);
   std::snprintf(out, 32, "%g", double(value));
   return out;
}

// Unlike findSequence() this accepts a null instance and reports no error; both a missing instance
// and an unknown node end as a negative index.
S32 findNodeNamed(TSShapeInstance* instance, const char* name)
{
   TSShape* shape = instance ? instance->getShape() : nullptr;
   return shape ? shape->findNode(shape->findName(name)) : -1;
}

} // namespace

ConsoleMethod(TestShapeObject, addThread, S32, 2, 2, "()")
{
   return object->addThread();
}

// A bad thread number and an unknown sequence both leave the index at -1 and the thread as it was,
// but only the unknown sequence logs an error.
ConsoleMethod(TestShapeObject, setSequence, void, 5, 5, "(thread, name, pos)")
{
   TSThread* thread = object->getThread(argv[2]);
   TSShapeInstance* instance = object->getShapeInstance();
   const S32 sequence = thread ? findSequence(instance, argv[3]) : -1;
   if (sequence >= 0)
      instance->setSequence(thread, sequence, F32(strToFloat(argv[4])));
}

ConsoleMethod(TestShapeObject, transitionToSequence, void, 7, 7,
              "(thread, name, pos, seconds, continue)")
{
   TSThread* thread = object->getThread(argv[2]);
   TSShapeInstance* instance = object->getShapeInstance();
   const S32 sequence = thread ? findSequence(instance, argv[3]) : -1;
   if (sequence >= 0)
      instance->transitionToSequence(thread, sequence, F32(strToFloat(argv[4])),
                                     F32(strToFloat(argv[5])), strToBool(argv[6]));
}

// Moves the one thread, where advanceAll() hands the time to the instance as a whole.
ConsoleMethod(TestShapeObject, advance, void, 4, 4, "(thread, seconds)")
{
   if (TSThread* thread = object->getThread(argv[2]))
      object->getShapeInstance()->advanceThreadTime(F32(strToFloat(argv[3])), thread);
}

ConsoleMethod(TestShapeObject, advanceAll, void, 3, 3, "(seconds)")
{
   if (TSShapeInstance* instance = object->getShapeInstance())
      instance->advanceTime(F32(strToFloat(argv[2])));
}

ConsoleMethod(TestShapeObject, setPos, void, 4, 4, "(thread, pos)")
{
   if (TSThread* thread = object->getThread(argv[2]))
      object->getShapeInstance()->setPos(thread, F32(strToFloat(argv[3])));
}

ConsoleMethod(TestShapeObject, getPos, const char*, 3, 3, "(thread)")
{
   TSThread* thread = object->getThread(argv[2]);
   return thread ? formatFloat(object->getShapeInstance()->getPos(thread)) : "";
}

ConsoleMethod(TestShapeObject, setTimeScale, void, 4, 4, "(thread, scale)")
{
   if (TSThread* thread = object->getThread(argv[2]))
      object->getShapeInstance()->setTimeScale(thread, F32(strToFloat(argv[3])));
}

ConsoleMethod(TestShapeObject, getDuration, const char*, 3, 3, "(thread)")
{
   TSThread* thread = object->getThread(argv[2]);
   return thread ? formatFloat(object->getShapeInstance()->getDuration(thread)) : "";
}

// Returned as text so that a thread number that does not exist reads "" and cannot be mistaken for
// a count of 0.
ConsoleMethod(TestShapeObject, getKeyframeCount, const char*, 3, 3, "(thread)")
{
   TSThread* thread = object->getThread(argv[2]);
   if (!thread)
      return "";
   char* out = Con::getReturnBuffer(16);
   std::snprintf(out, 16, "%d", object->getShapeInstance()->getKeyframeCount(thread));
   return out;
}

ConsoleMethod(TestShapeObject, isInTransition, const char*, 3, 3, "(thread)")
{
   TSThread* thread = object->getThread(argv[2]);
   return !thread ? "" : object->getShapeInstance()->isInTransition(thread) ? "1" : "0";
}

ConsoleMethod(TestShapeObject, isThreadAtEnd, const char*, 3, 3, "(thread)")
{
   TSThread* thread = object->getThread(argv[2]);
   return !thread ? "" : object->getShapeInstance()->isThreadAtEnd(thread) ? "1" : "0";
}

// No other method of this object calls animate(), so a script that has moved threads calls it
// itself.
ConsoleMethod(TestShapeObject, animate, void, 2, 2, "()")
{
   if (TSShapeInstance* instance = object->getShapeInstance())
      instance->animate();
}

ConsoleMethod(TestShapeObject, animateGround, const char*, 2, 2, "()")
{
   TSShapeInstance* instance = object->getShapeInstance();
   if (!instance)
      return "";
   instance->animateGround();
   const MatrixF& m = instance->getGroundTransform();
   return formatRows(m);
}

// Each string that exists is added with a space before it: "1 a b" with both, "1 a" with one and
// "1" with none. A lone second string looks the same as a lone first one.
ConsoleMethod(TestShapeObject, checkAnimTrigger, const char*, 4, 4, "(name, clear)")
{
   TSShapeInstance* instance = object->getShapeInstance();
   StringTableEntry a = nullptr, b = nullptr;
   if (!instance || !instance->checkAnimTrigger(argv[2], strToBool(argv[3]), &a, &b))
      return "0";
   char* out = Con::getReturnBuffer(512);
   std::snprintf(out, 512, "1%s%s%s%s", a ? " " : "", a ? a : "", b ? " " : "", b ? b : "");
   return out;
}

// The bits are read as a signed number and then cast, so -1 sets all 32 of them.
// getNodeAnimationState() prints them unsigned.
ConsoleMethod(TestShapeObject, setNodeAnimationState, void, 4, 4, "(node, bits)")
{
   TSShapeInstance* instance = object->getShapeInstance();
   const S32 node = findNodeNamed(instance, argv[2]);
   if (node >= 0)
      instance->setNodeAnimationState(node, U32(strToInt(argv[3])));
}

ConsoleMethod(TestShapeObject, getNodeAnimationState, const char*, 3, 3, "(node)")
{
   TSShapeInstance* instance = object->getShapeInstance();
   const S32 node = findNodeNamed(instance, argv[2]);
   if (node < 0)
      return "";
   char* out = Con::getReturnBuffer(16);
   std::snprintf(out, 16, "%u", instance->getNodeAnimationState(node));
   return out;
}

ConsoleMethod(TestShapeObject, getObjectState, const char*, 3, 3, "(objectName)")
{
   TSShapeInstance* instance = object->getShapeInstance();
   const TSShapeInstance::MeshObjectInstance* mesh =
      instance ? instance->findMeshObject(argv[2]) : nullptr;
   if (!mesh)
      return "";
   char* out = Con::getReturnBuffer(64);
   std::snprintf(out, 64, "%g %d %d", double(mesh->visibility), mesh->frame, mesh->matFrame);
   return out;
}

ConsoleMethod(TestShapeObject, setDebugTriggers, void, 3, 3, "(on)")
{
   if (TSShapeInstance* instance = object->getShapeInstance())
      instance->setDebugTriggers(strToBool(argv[2]));
}

// Asks the instance directly with the detail given, so the object's own collisionDetail plays no
// part.
ConsoleMethod(TestShapeObject, castRayDetail, const char*, 5, 5, "(start, end, detail)")
{
   TSShapeInstance* instance = object->getShapeInstance();
   RayHit hit;
   if (!instance || !instance->castRay(Con::scanVector(argv[2]), Con::scanVector(argv[3]), &hit,
                                       strToInt(argv[4])))
      return "0";
   char* out = Con::getReturnBuffer(128);
   std::snprintf(out, 128, "%g %g %g %g", hit.t, hit.normal.x, hit.normal.y, hit.normal.z);
   return out;
}

ConsoleMethod(TestShapeObject, getDetailBounds, const char*, 3, 3, "(detail)")
{
   TSShapeInstance* instance = object->getShapeInstance();
   // Starts as zeros so that an object without an instance reads "0 0 0 0 0 0".
   Box3F box(0, 0, 0, 0, 0, 0);
   if (instance)
      instance->computeBounds(strToInt(argv[2]), box);
   char* out = Con::getReturnBuffer(160);
   std::snprintf(out, 160, "%g %g %g %g %g %g", box.min.x, box.min.y, box.min.z, box.max.x,
                 box.max.y, box.max.z);
   return out;
}

// Without an instance the answer is "0 0 0", the same text as a point at the origin.
ConsoleMethod(TestShapeObject, support, const char*, 4, 4, "(direction, detail)")
{
   TSShapeInstance* instance = object->getShapeInstance();
   const Point3F point = instance ? instance->support(Con::scanVector(argv[2]), strToInt(argv[3]))
                                  : Point3F(0.0f, 0.0f, 0.0f);
   char* out = Con::getReturnBuffer(96);
   std::snprintf(out, 96, "%g %g %g", point.x, point.y, point.z);
   return out;
}

ConsoleMethod(TestShapeObject, dumpShape, bool, 3, 3, "(fileName)")
{
   TSShapeInstance* instance = object->getShapeInstance();
   char path[1024];
   // The instance is tested first, so no file is created when there is nothing to dump.
   if (!instance || !Con::expandGamePath(path, sizeof(path), argv[2], "dumpShape"))
      return false;
   FileStream stream;
   if (!stream.open(path, FileStream::ModeWrite))
   {
      Con::errorf("dumpShape: cannot write %s", argv[2]);
      return false;
   }
   instance->dump(stream);
   return true;
}
