// An attack's state between the calls of one use.
#include "game/combat/attack.h"

#include "game/combatHooks.h"

IMPLEMENT_CONOBJECT(Attack);

namespace {

bool aimAttackAt(SimObject* object, const Point3F& point)
{
   Attack* attack = dynamic_cast<Attack*>(object);
   if (attack)
      attack->setTargetPoint(point);
   return attack != nullptr;
}

} // namespace

void Attack::consoleInit()
{
   CombatHooks::Table hooks;
   hooks.aimAttack = aimAttackAt;
   CombatHooks::registerHooks(hooks);
}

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
