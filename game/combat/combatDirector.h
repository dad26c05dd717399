#pragma once
// CombatDirector: the one director of the timed battles.  Construction makes
// the new director the current one (getCurrent), destruction of any
// director clears it.  Other code reads its state through getCurrent and
// keeps no pointer of its own.
//
// So far it holds the initiative flags that the characters' timed buffs
// follow: a buff counts down only while initiativeRunning is set and
// initiativePauseCount is 0.  stopInitiative and restartInitiative clear
// and set the first; pauseInitiative counts up and unpauseInitiative down
// (never below 0); these act on the director only when no player id is
// given.  The banks they will also act on come with the timer
// banks' walk.

#include "console/simObject.h"

class CombatDirector : public SimObject
{
   typedef SimObject Parent;

public:
   CombatDirector();
   ~CombatDirector() override;

   static CombatDirector* getCurrent() { return smCurrent; }

   /// The player id that names every bank (and the director's own flags).
   static constexpr S32 AllBanks = -1;

   /// stopInitiative (false) and restartInitiative (true); the director's
   /// flag changes only for AllBanks.
   void setInitiativeActive(bool active, S32 playerId);
   /// pauseInitiative (true) and unpauseInitiative (false), likewise.
   void setInitiativePaused(bool paused, S32 playerId);

   static void consoleInit();
   DECLARE_CONOBJECT(CombatDirector);

   bool initiativeRunning = true;
   U32 initiativePauseCount = 0;

private:
   static CombatDirector* smCurrent;
};
