// The combat director's current instance and initiative flags.
#include "game/combat/combatDirector.h"

#include "console/console.h"
#include "game/combatHooks.h"
#include "platform/platform.h"

IMPLEMENT_CONOBJECT(CombatDirector);

CombatDirector* CombatDirector::smCurrent = nullptr;

namespace {

bool buffsCountDown()
{
   const CombatDirector* director = CombatDirector::getCurrent();
   return director && director->initiativeRunning && director->initiativePauseCount == 0;
}

} // namespace

CombatDirector::CombatDirector() { smCurrent = this; }

CombatDirector::~CombatDirector() { smCurrent = nullptr; }

void CombatDirector::consoleInit()
{
   CombatHooks::Table hooks;
   hooks.buffClockRunning = buffsCountDown;
   CombatHooks::registerHooks(hooks);
}

void CombatDirector::setInitiativeActive(bool active, S32 playerId)
{
   if (playerId == AllBanks)
      initiativeRunning = active;
}

void CombatDirector::setInitiativePaused(bool paused, S32 playerId)
{
   if (playerId != AllBanks)
      return;
   if (paused)
      ++initiativePauseCount;
   else if (initiativePauseCount > 0)
      --initiativePauseCount;
}

namespace {

/// The script methods' player id: -1 (every bank) when absent.
S32 playerIdArgument(S32 argc, const char** argv)
{
   return argc > 2 ? strToInt(argv[2]) : CombatDirector::AllBanks;
}

} // namespace

ConsoleMethod(CombatDirector, stopInitiative, void, 2, 3, "([playerId])")
{
   object->setInitiativeActive(false, playerIdArgument(argc, argv));
}

ConsoleMethod(CombatDirector, restartInitiative, void, 2, 3, "([playerId])")
{
   object->setInitiativeActive(true, playerIdArgument(argc, argv));
}

ConsoleMethod(CombatDirector, pauseInitiative, void, 2, 3, "([playerId])")
{
   object->setInitiativePaused(true, playerIdArgument(argc, argv));
}

ConsoleMethod(CombatDirector, unpauseInitiative, void, 2, 3, "([playerId])")
{
   object->setInitiativePaused(false, playerIdArgument(argc, argv));
}
