#include "testObjects/testBoxObject.h"

#include "collision/abstractPolyList.h"
#include "console/consoleTypes.h"

IMPLEMENT_CONOBJECT(TestBoxObject);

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
