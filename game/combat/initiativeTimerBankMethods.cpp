// The script methods of the initiative timer banks.  Arguments that name no
// object of the class asked for make a method do nothing.
#include "console/console.h"
#include "console/sim.h"
#include "game/combat/attack.h"
#include "game/combat/initiativeTimerBank.h"
#include "game/combat/inventory.h"
#include "game/player.h"

namespace {

// The pointer starts null and is filled through the typed findObject, so text that names nothing,
// or names an object of another class, gives null. Callers either test the result or pass the null
// on to the bank.
template <class T> T* lookUp(const char* text)
{
   T* object = nullptr;
   Sim::findObject(text, object);
   return object;
}

} // namespace

ConsoleMethod(InitiativeTimerBank, isActive, bool, 2, 2, "()") { return object->isProcessingTicks(); }

ConsoleMethod(InitiativeTimerBank, activate, void, 2, 2, "()")
{
   // The tick switch is what isActive reads back. The mask bit set after it marks the timer state
   // as changed for networking, so a change of the switch needs both lines, here and in
   // deactivate.
   object->setProcessTicks(true);
   object->setMaskBits(InitiativeTimerBank::TimerMask);
}

ConsoleMethod(InitiativeTimerBank, deactivate, void, 2, 2, "()")
{
   object->setProcessTicks(false);
   object->setMaskBits(InitiativeTimerBank::TimerMask);
}

ConsoleMethod(InitiativeTimerBank, pause, void, 2, 2, "()") { object->pause(); }

ConsoleMethod(InitiativeTimerBank, unpause, void, 2, 2, "()") { object->unpause(); }

ConsoleMethod(InitiativeTimerBank, clear, void, 2, 2, "()") { object->clear(); }

ConsoleMethod(InitiativeTimerBank, isInUse, bool, 2, 2, "()") { return object->isInUse(); }

ConsoleMethod(InitiativeTimerBank, zeroAllTimers, void, 2, 2, "()") { object->zeroAllTimers(); }

ConsoleMethod(InitiativeTimerBank, restartTimers, void, 2, 2, "()") { object->restartTimers(); }

ConsoleMethod(InitiativeTimerBank, resetInitiative, void, 3, 3, "(handle)")
{
   object->resetInitiative(strToInt(argv[2]));
}

ConsoleMethod(InitiativeTimerBank, resetSingleTimerInitiative, void, 3, 3, "(handle)")
{
   object->resetSingleTimerInitiative(strToInt(argv[2]));
}

ConsoleMethod(InitiativeTimerBank, resetTeamUpInitiative, void, 2, 2, "()")
{
   object->resetTeamUpInitiative();
}

ConsoleMethod(InitiativeTimerBank, getInitiativePercentage, F32, 3, 3, "(handle)")
{
   return object->getTimeFraction(strToInt(argv[2]));
}

ConsoleMethod(InitiativeTimerBank, calculatePostCombatInitiative, void, 3, 3, "(amount)")
{
   object->calculatePostCombatInitiative(strToFloat(argv[2]));
}

ConsoleMethod(InitiativeTimerBank, subtractRandomInitiative, void, 3, 4,
              "(largestFraction, [smallestFraction])")
{
   // argv[0] and argv[1] hold the method name and the object, so the first script argument is
   // argv[2]. With one argument argc is 3 and the smallest fraction becomes 0; with two, argc is 4
   // and argv[3] is read.
   object->subtractRandomInitiative(strToFloat(argv[2]), argc > 3 ? strToFloat(argv[3]) : 0.0f);
}

ConsoleMethod(InitiativeTimerBank, attachToInventory, void, 4, 5,
              "(inventory, player, [statsCharacter])")
{
   Inventory* inventory = lookUp<Inventory>(argv[2]);
   Player* player = lookUp<Player>(argv[3]);
   // This is null both when the argument is left out and when it names no Player; the bank can't
   // tell the two cases apart.
   Player* statsCharacter = argc > 4 ? lookUp<Player>(argv[4]) : nullptr;
   object->attachToInventory(inventory, player, statsCharacter);
}

ConsoleMethod(InitiativeTimerBank, syncToAttackObject, void, 3, 3, "(attack)")
{
   // The bank is called with a found attack only, unlike attachToInventory, which hands over
   // whatever its lookups gave.
   if (Attack* attack = lookUp<Attack>(argv[2]))
      object->syncToAttackObject(attack);
}

ConsoleMethod(InitiativeTimerBank, createButtonTimer, S32, 4, 4, "(seconds, id)")
{
   return object->addButtonTimer(strToFloat(argv[2]), strToInt(argv[3]));
}

ConsoleMethod(InitiativeTimerBank, setTimerCallback, void, 2, 2, "()")
{
   // The flag stays on until clearTimerCallback switches it off; both write the bank's field
   // directly.
   object->timerCallbackEnabled = true;
}

ConsoleMethod(InitiativeTimerBank, clearTimerCallback, void, 2, 2, "()")
{
   object->timerCallbackEnabled = false;
}

ConsoleMethod(InitiativeTimerBank, getPlayer, S32, 2, 2, "()") { return object->getPlayerId(); }

ConsoleMethod(InitiativeTimerBank, resetAllTimers, void, 2, 2, "()") { object->resetAllTimers(); }

ConsoleMethod(InitiativeTimerBank, resetToItemInitiative, void, 2, 2, "()")
{
   object->resetToItemInitiative();
}

ConsoleMethod(InitiativeTimerBank, isSpecialAttackReady, bool, 2, 2, "()")
{
   return object->isSpecialAttackReady();
}

ConsoleMethod(InitiativeTimerBank, getItemTimer, S32, 2, 2, "()") { return object->getItemTimer(); }

ConsoleMethod(InitiativeTimerBank, setTimerMax, void, 4, 4, "(handle, seconds)")
{
   // The handle comes first here, while setTimePercentage takes it last because it is optional
   // there.
   object->setTimerMax(strToInt(argv[2]), strToFloat(argv[3]));
}

ConsoleMethod(InitiativeTimerBank, setTimePercentage, void, 3, 4, "(fraction, [handle])")
{
   // A handle left out is passed as -1, so a script giving -1 itself gets the same call.
   object->setTimePercentage(strToFloat(argv[2]), argc > 3 ? strToInt(argv[3]) : -1);
}

ConsoleMethod(InitiativeTimerBank, getTimerType, S32, 3, 3, "(handle)")
{
   return object->getTimerType(strToInt(argv[2]));
}
