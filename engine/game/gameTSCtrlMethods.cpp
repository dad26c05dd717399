// The script methods of GameTSCtrl and the script function that arms its
// pick dump.
#include "game/gameTSCtrl.h"

#include "console/console.h"
#include "console/sim.h"
#include "game/player.h"

namespace {

/// The object a script argument names, when it is of the class; else none.
template <class T> T* findArgument(const char* text)
{
   T* object = nullptr;
   return Sim::findObject(text, object) ? object : nullptr;
}

} // namespace

ConsoleMethod(GameTSCtrl, suspendMoveToClick, void, 2, 2, "()") { object->suspendMoveToClick(); }

ConsoleMethod(GameTSCtrl, setPopupContext, void, 3, 3, "(object)")
{
   object->setPopupContext(findArgument<SceneObject>(argv[2]));
}

ConsoleMethod(GameTSCtrl, setSelectedPlayer, void, 3, 3, "(player)")
{
   object->selectPlayer(findArgument<Player>(argv[2]));
}

ConsoleMethod(GameTSCtrl, clearSelectedPlayer, void, 3, 3, "(player)")
{
   if (findArgument<Player>(argv[2]) == object->getSelectedPlayer())
      object->selectPlayer(nullptr);
}

ConsoleMethod(GameTSCtrl, clickSelectedPlayer, void, 2, 2, "()") { object->clickSelectedPlayer(); }

ConsoleMethod(GameTSCtrl, getSelectedPlayer, S32, 2, 2, "()")
{
   Player* player = object->getSelectedPlayer();
   return player ? S32(player->getId()) : 0;
}

ConsoleMethod(GameTSCtrl, getSelectedProp, S32, 2, 2, "()")
{
   SceneObject* prop = object->getSelectedProp();
   return prop ? S32(prop->getId()) : 0;
}

ConsoleMethod(GameTSCtrl, altContextClick, void, 2, 2, "()") { object->altContextClick(); }

ConsoleMethod(GameTSCtrl, enableCharacterInteraction, void, 2, 2, "()") { object->setCharacterInteraction(true); }

ConsoleMethod(GameTSCtrl, disableCharacterInteraction, void, 2, 2, "()")
{
   object->setCharacterInteraction(false);
}

// Kept for the play screen's key bindings; contexts are not cycled.
ConsoleMethod(GameTSCtrl, toggleCurrentContextSceneObjectForward, void, 2, 2, "()") {}

ConsoleMethod(GameTSCtrl, toggleCurrentContextSceneObjectBackward, void, 2, 2, "()") {}

ConsoleFunction(dumpCursorIntersectionInfo, void, 1, 0, "dumpCursorIntersectionInfo()")
{
   GameTSCtrl::armIntersectionDump();
}
