/*
 * Keeps the one presentation manager and links it to two sides: script functions that set its
 * pause flags, and a hook table through which the characters reach it. The lambdas capture nothing
 * and fetch the manager at each call, so a flag changed after registration shows at once and the
 * hooks need registering only once.
 */
#include "app/presentationManager.h"

#include "console/console.h"
#include "game/presentationHooks.h"

GuiPresentationManager* GuiPresentationManager::getInstance()
{
   // Built on the first call, so no caller depends on the order in which source files are
   // initialised.
   static GuiPresentationManager instance;
   return &instance;
}

void installPresentationHooks()
{
   PresentationHooks::Table hooks;
   hooks.isDoingPresentation = [] { return GuiPresentationManager::getInstance()->isDoingPresentation(); };
   hooks.isPausedByPauseMenu = [] { return GuiPresentationManager::getInstance()->isPausedByPauseMenu(); };
   hooks.isAnimationPaused = [] { return GuiPresentationManager::getInstance()->isAnimationPaused(); };
   hooks.isClickingDisabled = [] { return GuiPresentationManager::getInstance()->clickingDisabled; };
   hooks.setClickingDisabled = [](bool disabled) { GuiPresentationManager::getInstance()->clickingDisabled = disabled; };
   hooks.startBorderBlink = [] { GuiPresentationManager::getInstance()->startBorderBlink(); };
   PresentationHooks::registerHooks(hooks);
}

ConsoleFunction(PresentationManager_PauseByPauseMenu, void, 1, 1, "")
{
   GuiPresentationManager::getInstance()->setPausedByPauseMenu(true);
}

ConsoleFunction(PresentationManager_UnpauseByPauseMenu, void, 1, 1, "")
{
   GuiPresentationManager::getInstance()->setPausedByPauseMenu(false);
}

ConsoleFunction(PauseAnimation, void, 1, 1, "") { GuiPresentationManager::getInstance()->setAnimationPaused(true); }

ConsoleFunction(UnPauseAnimation, void, 1, 1, "")
{
   GuiPresentationManager::getInstance()->setAnimationPaused(false);
}
