// Initiative timer banks: the fighter a bank belongs to, and finding it.
#include "game/combat/initiativeTimerBank.h"

#include "console/console.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "game/combatHooks.h"
#include "game/player.h"

IMPLEMENT_CO_NETOBJECT(InitiativeTimerBank);

namespace {

constexpr const char* BankSetName = "InitiativeTimerGroup";

InitiativeTimerBank* findInSet(SimSet* set, SimObject* owner)
{
   for (U32 i = 0; i < set->size(); ++i)
   {
      SimObject* member = (*set)[i];
      if (auto* bank = dynamic_cast<InitiativeTimerBank*>(member))
      {
         if (bank->getPlayer() && bank->getPlayer() == owner)
            return bank;
      }
      else if (auto* subset = dynamic_cast<SimSet*>(member))
      {
         if (InitiativeTimerBank* bank = findInSet(subset, owner))
            return bank;
      }
   }
   return nullptr;
}

SimObject* findBank(SimObject* owner) { return InitiativeTimerBank::findForPlayer(owner); }

} // namespace

void InitiativeTimerBank::consoleInit()
{
   CombatHooks::Table hooks;
   hooks.findTimerBank = findBank;
   CombatHooks::registerHooks(hooks);
}

void InitiativeTimerBank::setPlayer(Player* player) { mPlayer = player; }

Player* InitiativeTimerBank::getPlayer() const
{
   return static_cast<Player*>(mPlayer.getObject());
}

S32 InitiativeTimerBank::getPlayerId() const
{
   return mPlayer ? S32(mPlayer->getId()) : 0;
}

InitiativeTimerBank* InitiativeTimerBank::findForPlayer(SimObject* owner)
{
   auto* set = dynamic_cast<SimSet*>(Sim::findObject(BankSetName));
   return set && owner ? findInSet(set, owner) : nullptr;
}

ConsoleMethod(InitiativeTimerBank, getPlayer, S32, 2, 2, "()") { return object->getPlayerId(); }
