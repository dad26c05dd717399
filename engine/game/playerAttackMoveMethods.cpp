// The Player's script methods that drive its attack move.  The target of an
// approach is any scene object, named or by id; the point taken is its
// combat proxy position.  A number that is not finite, or too large for the
// world, is refused with a console error and leaves the move alone, as
// every other position text of the Player does: it would reach the walk and
// the physics world.
#include "console/console.h"
#include "console/scriptVectors.h"
#include "console/sim.h"
#include "game/player.h"
#include "game/playerAttackMove.h"
#include "game/playerScriptTable.h"

#include <cmath>

namespace {

/// The combat proxy position of the scene object the text names; false
/// when it names none.
bool findTargetPosition(const char* text, bool useReturnMarker, Point3F* out)
{
   SceneObject* target = nullptr;
   if (!Sim::findObject(text, target))
      return false;
   *out = target->getCombatProxyPosition(useReturnMarker);
   return true;
}

} // namespace

PlayerMethod(doAttackMove, void)
{
   F32 duration;
   F32 distance;
   Point3F target;
   if (!Con::scanWorldNumber(argv[0], argv[2], &duration) || !Con::scanWorldNumber(argv[0], argv[3], &distance) ||
       !findTargetPosition(argv[5], argc < 7 || strToBool(argv[6]), &target))
      return;
   object->getAttackMove()->start(duration, distance, strToBool(argv[4]), target);
}

PlayerMethod(doPositionedAttackMove, void)
{
   Point3F endPoint;
   Point3F facing;
   F32 duration;
   if (!Con::scanWorldVector(argv[0], argv[2], &endPoint) || !Con::scanWorldVector(argv[0], argv[3], &facing) ||
       !Con::scanWorldNumber(argv[0], argv[4], &duration))
      return;
   object->getAttackMove()->startPositioned(endPoint, facing, duration, strToBool(argv[5]));
}

PlayerMethod(getBasicAttackPosition, const char*)
{
   Point3F target;
   if (!findTargetPosition(argv[3], argc < 5 || strToBool(argv[4]), &target))
      return "";
   const Point3F point = object->getAttackMove()->getApproachPoint(strToFloat(argv[2]), target);
   char* text = Con::getReturnBuffer(96);
   strFormat(text, 96, "%g %g %g", point.x, point.y, point.z);
   return text;
}

PlayerMethod(finishMeleeAttack, void)
{
   F32 duration;
   if (Con::scanWorldNumber(argv[0], argv[2], &duration))
      object->getAttackMove()->finish(duration);
}

PlayerMethod(resetCombatMovement, void) { object->getAttackMove()->reset(); }
