/*
 * Gives scripts a box to place in the scene whose fields decide how it answers rays, polygon and
 * convex queries, physics and drawing. The values a script sets are plain members; onAdd turns two
 * of them into net flags and category bits before the object joins the scene, and createPhysics
 * reads the shape and collider choices. Drawing takes two steps: prepRenderImage queues an image
 * that names this object, and renderObject later draws the box. Physics contacts are counted as
 * they arrive, and the console methods at the end hand the counts back to script.
 */
#include "testObjects/testBoxObject.h"

#include "collision/abstractPolyList.h"
#include "console/consoleTypes.h"
#include "physics/vode.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneGraph.h"

IMPLEMENT_CONOBJECT(TestBoxObject);

namespace {

const EnumTable::Enums sPhysicsShapes[] = {
   {TestBoxObject::SphereShape, "sphere"},
   {TestBoxObject::BoxShape, "box"},
   {TestBoxObject::NoShape, "none"},
};
// The count must match the rows above; a new shape needs a row, a larger count and a case in
// createPhysics.
const EnumTable sPhysicsShapeTable(3, sPhysicsShapes);

} // namespace

TestBoxObject::TestBoxObject()
{
   mObjBox = Box3F(-1, -1, -1, 1, 1, 1);
   mTypeMask = 1;
}

TestBoxObject::~TestBoxObject() { mConvexList.deleteList(); }

void TestBoxObject::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("objectBox", TypeBox3F, Offset(mObjBox, TestBoxObject));
   addField("typeMask", TypeS32, Offset(mTypeMask, TestBoxObject));
   addField("clientCopy", TypeBool, Offset(mClientCopy, TestBoxObject));
   addField("categoryBits", TypeS32, Offset(mPhysicsCategoryBits, TestBoxObject));
   addField("collideBits", TypeS32, Offset(mPhysicsCollideBits, TestBoxObject));
   addField("physicsShape", TypeEnum, Offset(mPhysicsShape, TestBoxObject), 1,
            &sPhysicsShapeTable);
   addField("activeCollider", TypeBool, Offset(mWantsCollider, TestBoxObject));
   addField("refuseContacts", TypeBool, Offset(mRefuseContacts, TestBoxObject));
   addField("color", TypeColorF, Offset(mColor, TestBoxObject));
   addField("translucent", TypeBool, Offset(mTranslucent, TestBoxObject));
   addField("sortType", TypeS32, Offset(mSortType, TestBoxObject));
   addField("translucentKey", TypeS32, Offset(mTranslucentKey, TestBoxObject));
   addField("shadowCaster", TypeBool, Offset(mShadowCaster, TestBoxObject));
}

bool TestBoxObject::onAdd()
{
   if (mClientCopy)
      mNetFlags |= IsGhost;
   // The graph lists its shadow casters as they join.
   if (mShadowCaster)
      addCategoryBits(SceneGraph::ShadowCasterCategoryBit);
   if (!Parent::onAdd())
      return false;
   addToScene();
   return true;
}

void TestBoxObject::onRemove()
{
   mConvexList.deleteList();
   removeFromScene();
   Parent::onRemove();
}

bool TestBoxObject::castRay(const Point3F& start, const Point3F& end, RayHit* hit)
{
   F32 t;
   Point3F normal;
   // A zero normal means no face was entered, so it counts as a miss. For the default box, a ray
   // from (-3,0,0) to (1,0,0) enters at x = -1, giving t = 2/4 = 0.5. The hit record stays
   // untouched on a miss.
   if (!mObjBox.collideLine(start, end, &t, &normal) || normal.isZero())
      return false;
   hit->object = this;
   hit->t = t;
   hit->normal = normal;
   hit->material = 0;
   return true;
}

bool TestBoxObject::buildPolyList(AbstractPolyList* list, const Box3F&, const SphereF&)
{
   // Set before addBox, because the box is given in object space. The query's box and sphere are
   // ignored, so the whole box goes in.
   list->setTransform(mObjToWorld, mObjScale);
   list->setObject(this);
   list->addBox(mObjBox);
   return true;
}

void TestBoxObject::buildConvex(const Box3F& box, Convex* convex)
{
   mConvexList.buildBoxConvex(this, box, convex);
}

void TestBoxObject::createPhysics()
{
   if (isGhost())
      return;
   switch (mPhysicsShape)
   {
   case SphereShape:
      Parent::createPhysics();
      break;
   case BoxShape:
      mPhysicsGeom.create(this, vode::GeomHolder::Box);
      mPhysicsActive = true;
      break;
   default:
      // With no geom there is nothing to list, so this returns before the collider step even when
      // activeCollider is set.
      return;
   }
   if (mWantsCollider)
      vode::addCollider(this);
}

void TestBoxObject::destroyPhysics()
{
   vode::removeCollider(this);
   Parent::destroyPhysics();
}

bool TestBoxObject::onPhysicsContact(dContact*, dxGeom*, bool)
{
   // Counted before the answer, so refused contacts count too.
   ++mContactCount;
   return !mRefuseContacts;
}

bool TestBoxObject::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   if (!takeRenderState(state, stateKey))
      return false;
   if (!state->isObjectRendered(this))
      return false;
   // Handed over to the scene state below; nothing here deletes it. The function returns false
   // even after queueing an image.
   SceneRenderImage* image = new SceneRenderImage;
   image->obj = this;
   image->isTranslucent = mTranslucent;
   image->sortType = mSortType;
   image->translucentKey = U32(mTranslucentKey);
   state->setImageRefPoint(this, image);
   state->insertRenderImage(image);
   return false;
}

void TestBoxObject::renderObject(SceneState*, SceneRenderImage*)
{
   pushRenderState();
   setTextureCombineMode(2);
   setFillMode(2);
   setCullMode(2);
   setDepthFunc(4);
   setBlendMode(mTranslucent ? 1 : 0);
   setDepthWrite(mTranslucent ? 0 : 1);
   pushMatrix(MatrixWorld);
   // Transform first, then scale, so that vertices are scaled along the box's own axes before
   // being rotated and moved.
   multMatrix(MatrixWorld, &mRenderObjToWorld);
   scaleMatrix(MatrixWorld, mObjScale.x, mObjScale.y, mObjScale.z);
   drawDebugBox(mObjBox.min, mObjBox.max, mColor.red, mColor.green, mColor.blue, mColor.alpha);
   popMatrix(MatrixWorld);
   popRenderState();
}

// The count is never reset, so a script measures a span by the difference of two readings.
ConsoleMethod(TestBoxObject, getStepCount, S32, 2, 2, "")
{
   return S32(object->getStepCount());
}

ConsoleMethod(TestBoxObject, getContactCount, S32, 2, 2, "")
{
   return S32(object->getContactCount());
}

/// Steps the physics world as a frame of that many seconds would.
ConsoleFunction(testStepPhysics, void, 2, 2, "testStepPhysics(seconds)")
{
   vode::step(strToFloat(argv[1]));
}
