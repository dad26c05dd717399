#include "testObjects/testBoxObject.h"

#include "collision/abstractPolyList.h"
#include "console/consoleTypes.h"
#include "physics/vode.h"

IMPLEMENT_CONOBJECT(TestBoxObject);

namespace {

const EnumTable::Enums sPhysicsShapes[] = {
   {TestBoxObject::SphereShape, "sphere"},
   {TestBoxObject::BoxShape, "box"},
   {TestBoxObject::NoShape, "none"},
};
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
   Parent::initPersistFields();
   addField("objectBox", TypeBox3F, Offset(mObjBox, TestBoxObject));
   addField("typeMask", TypeS32, Offset(mTypeMask, TestBoxObject));
   addField("clientCopy", TypeBool, Offset(mClientCopy, TestBoxObject));
   addField("categoryBits", TypeS32, Offset(mPhysicsCategoryBits, TestBoxObject));
   addField("collideBits", TypeS32, Offset(mPhysicsCollideBits, TestBoxObject));
   addField("physicsShape", TypeEnum, Offset(mPhysicsShape, TestBoxObject), 1,
            &sPhysicsShapeTable);
   addField("activeCollider", TypeBool, Offset(mWantsCollider, TestBoxObject));
   addField("refuseContacts", TypeBool, Offset(mRefuseContacts, TestBoxObject));
}

bool TestBoxObject::onAdd()
{
   if (mClientCopy)
      mNetFlags |= IsGhost;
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
   ++mContactCount;
   return !mRefuseContacts;
}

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
