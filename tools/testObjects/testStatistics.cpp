// What golden scripts read of the character statistics that script cannot
// (scriptrun registers these; combat reads them in the game).
//
//   testPrecalculatedDamage(shape)    the damage waiting to be applied
//   testLevelRise(shape)              the last level check's flags and its
//                                     five rises: "flags hp combat magic
//                                     toughness speed"
//   testHighestAttackName(shape)      the entry's highest attack
//   testSetBankPlayer(bank, player)   a timer bank's fighter
//   testAddXP(shape, amount)          addXP: whether the level rose
//   testSetLevel(shape, level)        setLevel
//   testSetToAlmostMaxLevel(shape)    setToAlmostMaxLevel
//   testBlock(shape, kind)            a block of the waiting damage: kind
//                                     "counter", "full" or "partial"
#include "console/console.h"
#include "console/sim.h"
#include "game/combat/initiativeTimerBank.h"
#include "game/player.h"
#include "platform/platform.h"

namespace {

ShapeBase* shapeOf(const char* name)
{
   auto* shape = dynamic_cast<ShapeBase*>(Sim::findObject(name));
   if (!shape)
      Con::errorf("no shape %s", name);
   return shape;
}

} // namespace

ConsoleFunction(testPrecalculatedDamage, S32, 2, 2, "testPrecalculatedDamage(shape)")
{
   ShapeBase* shape = shapeOf(argv[1]);
   return shape ? shape->getPrecalculatedDamage() : 0;
}

ConsoleFunction(testLevelRise, const char*, 2, 2, "testLevelRise(shape)")
{
   ShapeBase* shape = shapeOf(argv[1]);
   if (!shape)
      return "";
   char* text = Con::getReturnBuffer(96);
   strFormat(text, 96, "%u %d %d %d %d %d", shape->getIncreaseFlags(), shape->getIncreaseAmount(0),
             shape->getIncreaseAmount(1),
             shape->getIncreaseAmount(2), shape->getIncreaseAmount(3), shape->getIncreaseAmount(4));
   return text;
}

ConsoleFunction(testHighestAttackName, const char*, 2, 2, "testHighestAttackName(shape)")
{
   ShapeBase* shape = shapeOf(argv[1]);
   return shape ? shape->getHighestAttackName() : "";
}

ConsoleFunction(testSetBankPlayer, void, 3, 3, "testSetBankPlayer(bank, player)")
{
   auto* bank = dynamic_cast<InitiativeTimerBank*>(Sim::findObject(argv[1]));
   if (bank)
      bank->setPlayer(dynamic_cast<Player*>(Sim::findObject(argv[2])));
}

ConsoleFunction(testAddXP, bool, 3, 3, "testAddXP(shape, amount)")
{
   ShapeBase* shape = shapeOf(argv[1]);
   return shape && shape->addXP(strToInt(argv[2]));
}

ConsoleFunction(testSetLevel, void, 3, 3, "testSetLevel(shape, level)")
{
   if (ShapeBase* shape = shapeOf(argv[1]))
      shape->setLevel(strToInt(argv[2]));
}

ConsoleFunction(testSetToAlmostMaxLevel, void, 2, 2, "testSetToAlmostMaxLevel(shape)")
{
   if (ShapeBase* shape = shapeOf(argv[1]))
      shape->setToAlmostMaxLevel();
}

ConsoleFunction(testBlock, void, 3, 3, "testBlock(shape, kind)")
{
   ShapeBase* shape = shapeOf(argv[1]);
   if (!shape)
      return;
   if (!strCompare(argv[2], "partial"))
      shape->applyPartialBlockDamage();
   else
      shape->applyBlockDamage(!strCompare(argv[2], "counter"));
}
