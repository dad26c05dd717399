#pragma once
// InitiativeTimerBank: the initiative timers of one fighter.  Scripts keep
// every bank in the SimSet named "InitiativeTimerGroup", where the combat
// director and ShapeBase::findTimerBank find them.  So far a bank knows
// only its fighter (player, cleared when the fighter is deleted).

#include "console/simObject.h"
#include "sim/netObject.h"

class Player;

class InitiativeTimerBank : public NetObject
{
   typedef NetObject Parent;

public:
   void setPlayer(Player* player);
   Player* getPlayer() const;
   /// The fighter's id, 0 without one.
   S32 getPlayerId() const;

   /// The first bank of "InitiativeTimerGroup" (subsets included) whose
   /// player is the object.
   static InitiativeTimerBank* findForPlayer(SimObject* owner);

   static void consoleInit();
   DECLARE_CONOBJECT(InitiativeTimerBank);

private:
   SimObjectPtr<SimObject> mPlayer;
};
