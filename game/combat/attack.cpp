// An attack's state between the calls of one use.
#include "game/combat/attack.h"

IMPLEMENT_CONOBJECT(Attack);

void Attack::setTargetPoint(const Point3F& point)
{
   for (U32 i = 0; i < MaxTargets; ++i)
   {
      targets[i] = nullptr;
      props[i] = nullptr;
   }
   targetCount = 0;
   propCount = 0;
   targetPosition = point;
}
