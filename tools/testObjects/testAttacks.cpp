// What golden scripts read of attacks and their targets that script cannot
// (scriptrun registers these).
//
//   testWaitingDamage(shape)          the damage an attack computed for it
//   testPush(player)                  the knock-back under way: "x y z seconds"
//   testAttackProps(attack)           the names of the props it chose
//   testAttackShape(attack, attacker) the debug shape: the triangle count,
//                                     then the first triangle's points
#include "console/console.h"
#include "console/sim.h"
#include "game/combat/attack.h"
#include "game/combat/combatStatePropInstance.h"
#include "game/player.h"
#include "platform/platform.h"

#include <string>

namespace {

template <class T> T* objectOf(const char* name)
{
   T* object = nullptr;
   if (!Sim::findObject(name, object))
      Con::errorf("no such object: %s", name);
   return object;
}

const char* returnText(const std::string& text)
{
   char* result = Con::getReturnBuffer(U32(text.size() + 1));
   strFormat(result, text.size() + 1, "%s", text.c_str());
   return result;
}

std::string pointText(const Point3F& p)
{
   char text[96];
   strFormat(text, sizeof(text), "%.3f %.3f %.3f", p.x, p.y, p.z);
   return text;
}

} // namespace

ConsoleFunction(testWaitingDamage, S32, 2, 2, "testWaitingDamage(shape)")
{
   auto* shape = objectOf<ShapeBase>(argv[1]);
   return shape ? shape->getPrecalculatedDamage() : 0;
}

ConsoleFunction(testPush, const char*, 2, 2, "testPush(player)")
{
   auto* player = objectOf<Player>(argv[1]);
   if (!player)
      return "";
   char text[96];
   strFormat(text, sizeof(text), "%s %.3f", pointText(player->getPushVelocity()).c_str(),
             player->getPushTime());
   return returnText(text);
}

ConsoleFunction(testAttackProps, const char*, 2, 2, "testAttackProps(attack)")
{
   auto* attack = objectOf<Attack>(argv[1]);
   if (!attack)
      return "";
   std::string names;
   for (U32 i = 0; i < attack->getPropCount(); ++i)
   {
      SimObject* prop = attack->getProp(i);
      if (!names.empty())
         names += ' ';
      names += prop && prop->getName() ? prop->getName() : "-";
   }
   return returnText(names);
}

ConsoleFunction(testAttackShape, const char*, 3, 3, "testAttackShape(attack, attacker)")
{
   auto* attack = objectOf<Attack>(argv[1]);
   if (!attack)
      return "";
   Vector<Point3F> points;
   attack->debugRender(points, objectOf<Player>(argv[2]));
   std::string text = std::to_string(points.size() / 3);
   for (U32 i = 0; i < 3 && i < points.size(); ++i)
      text += ", " + pointText(points[i]);
   return returnText(text);
}
