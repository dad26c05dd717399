#pragma once
// Helpers of the convex tests: box objects placed in a container of the
// test's own, and box convexes standing for them.

#include "collision/convex.h"
#include "math/mBox.h"
#include "math/mMathFn.h"
#include "math/mMatrix.h"
#include "sim/sceneObject.h"
#include "sim/sceneObjectContainer.h"

#include "testObjects/testBoxObject.h"

#include <vector>

/// A box object of the given half extents centred at a position, not
/// registered with the simulation; it leaves its container when deleted.
class BoxObject : public TestBoxObject
{
public:
   explicit BoxObject(const Point3F& halfExtents, const Point3F& position = Point3F(),
                      Container* container = nullptr)
   {
      mObjBox = Box3F(-halfExtents, halfExtents);
      place(position);
      if (container)
         container->addObject(this);
   }

   void place(const Point3F& position, const Point3F& euler = Point3F())
   {
      setTransformAndBins(MatrixF(euler, position));
   }
   void setTransformAndBins(const MatrixF& m)
   {
      setTransform(m);
      // Outside a scene graph setTransform leaves the bins alone.
      if (mContainer)
         mContainer->updateBins(this);
   }
   void setTypeMask(U32 mask) { mTypeMask = mask; }
   void setObjectBox(const Box3F& box)
   {
      mObjBox = box;
      setTransformAndBins(getTransform());
   }
};

/// A box convex of an object's whole object box, as buildConvex makes one.
inline BoxConvex* makeBoxConvex(SceneObject* object)
{
   BoxConvex* c = new BoxConvex;
   c->setKind(ConvexKind::Box);
   c->setObject(object);
   c->setBox(object->getObjBox());
   return c;
}

/// The convexes of a working list, in list order.
inline std::vector<Convex*> workingConvexes(const Convex& asker)
{
   std::vector<Convex*> out;
   const WorkingEntry* head = &asker.getWorkingList();
   for (const WorkingEntry* e = head->workingNext; e != head; e = e->workingNext)
      out.push_back(e->convex);
   return out;
}

/// The states of a state list, in list order.
inline std::vector<CollisionState*> statesOf(const Convex& c)
{
   std::vector<CollisionState*> out;
   const StateLink* head = &c.getStateList();
   for (const StateLink* l = head->next; l != head; l = l->next)
      out.push_back(l->state);
   return out;
}

/// How many working lists name the convex.
inline U32 referenceCount(const Convex& c)
{
   U32 count = 0;
   const WorkingEntry* head = &c.getReferenceList();
   for (const WorkingEntry* e = head->referenceNext; e != head; e = e->referenceNext)
      ++count;
   return count;
}
