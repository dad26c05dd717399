// What the presentation golden scripts read of the presentation manager
// (scriptrun registers these).
//
//   testPresentationState()    the manager's state number
//   testPresentationFields()   "renderWorld clickingDisabled borderTime
//                              activeBorder" (the border's name, or 0)
//   testPresentationBound(name)  the object bound for a name of the
//                              named-object table (0 for none or no such name)
//   testStartBorderBlink()     the game view's hover cue
//   testFallResetPosition(player)   "x y z" to three decimals
//   testSetInCombat(player, on)     the character's in-combat flag
//   testProcessListPaused()    the process lists are paused
//   testBeginQueuedNIS()       the victory screen's hand-over to the queued
//                              movie; whether one was queued
//   testWriteLanguage(path, text...)  writes a language file of the texts
//                              (ids from 0) into the user folder
//   testVictoryFields()        "victoryXP xpLeft fastForward itemCount
//                              itemsLeft [firstTimeItems]"
//
// TestPresentationWatch: made after the manager, it advances right after
// it in every frame and calls "onPresentationFrame" with the frame's number
// (1 for the first frame after it was made) and the manager's state.  The
// sequences pause the simulation's timed events, so scripts follow them
// frame by frame through it rather than through schedule.
#include "game/presentation/presentationManager.h"
#include "console/console.h"
#include "core/iTickable.h"
#include "console/simObject.h"
#include "console/sim.h"
#include "core/langFile.h"
#include "game/player.h"
#include "game/processList.h"
#include "gui/containers/guiPanelCtrl.h"
#include "platform/platform.h"

ConsoleFunction(testPresentationState, S32, 1, 1, "testPresentationState()")
{
   return GuiPresentationManager::getInstance()->state;
}

ConsoleFunction(testPresentationFields, const char*, 1, 1, "testPresentationFields()")
{
   const GuiPresentationManager* manager = GuiPresentationManager::getInstance();
   const GuiPanelCtrl* border = manager->activeBorder;
   char* out = Con::getReturnBuffer(256);
   strFormat(out, 256, "%d %d %g %s", manager->renderWorld, manager->clickingDisabled,
             manager->borderTime, border && border->getName() ? border->getName() : "0");
   return out;
}

ConsoleFunction(testPresentationBound, S32, 2, 2, "testPresentationBound(name)")
{
   const GuiPresentationManager* manager = GuiPresentationManager::getInstance();
   for (S32 i = 0; i < GuiPresentationManager::BoundCount; i++)
   {
      const auto which = GuiPresentationManager::Bound(i);
      if (strCompare(GuiPresentationManager::boundName(which), argv[1]) == 0)
         return manager->getBound(which) ? S32(manager->getBound(which)->getId()) : 0;
   }
   return 0;
}

// The game view's hover cue, as the game view gives it.
ConsoleFunction(testStartBorderBlink, void, 1, 1, "testStartBorderBlink()")
{
   GuiPresentationManager::getInstance()->startBorderBlink();
}

// A character's fall-reset position "x y z" ("" for no character).
ConsoleFunction(testFallResetPosition, const char*, 2, 2, "testFallResetPosition(player)")
{
   const Player* player = dynamic_cast<Player*>(Sim::findObject(argv[1]));
   if (!player)
      return "";
   const Point3F& p = player->getFallResetPosition();
   char* out = Con::getReturnBuffer(96);
   strFormat(out, 96, "%.3f %.3f %.3f", p.x, p.y, p.z);
   return out;
}

// Sets a character's in-combat flag, as the combat director does.
ConsoleFunction(testSetInCombat, void, 3, 3, "testSetInCombat(player, on)")
{
   if (Player* player = dynamic_cast<Player*>(Sim::findObject(argv[1])))
      player->setInCombat(strToBool(argv[2]));
}

ConsoleFunction(testProcessListPaused, bool, 1, 1, "testProcessListPaused()")
{
   return isProcessListPaused();
}

ConsoleFunction(testBeginQueuedNIS, bool, 1, 1, "testBeginQueuedNIS()")
{
   return GuiPresentationManager::getInstance()->beginQueuedNIS();
}

ConsoleFunction(testWriteLanguage, bool, 3, 20, "testWriteLanguage(path, text...)")
{
   LangFile language;
   for (S32 i = 2; i < argc; i++)
      language.addString(argv[i]);
   return language.save(argv[1]);
}

ConsoleFunction(testVictoryFields, const char*, 1, 1, "testVictoryFields()")
{
   const GuiPresentationManager* m = GuiPresentationManager::getInstance();
   char* out = Con::getReturnBuffer(512);
   strFormat(out, 512, "%d %g %d %d %d [%s]", m->victoryXP, m->xpLeft, m->fastForward, m->itemCount,
             m->itemsLeft, m->firstTimeItems);
   return out;
}

class TestPresentationWatch : public SimObject, public virtual ITickable
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(TestPresentationWatch);

   void interpolateTick(F32) override {}
   void processTick() override {}
   void advanceTime(F32) override
   {
      if (!isProperlyAdded())
         return;
      char frame[16], state[16];
      strFormat(frame, sizeof(frame), "%u", ++mFrame);
      strFormat(state, sizeof(state), "%d", GuiPresentationManager::getInstance()->state);
      Con::executef("onPresentationFrame", frame, state);
   }

private:
   U32 mFrame = 0;
};

IMPLEMENT_CONOBJECT(TestPresentationWatch);
