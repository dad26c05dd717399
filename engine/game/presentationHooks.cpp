/*
 * Forwards queries and commands through one shared table of function pointers, all null until
 * registerHooks fills it.
 */
#include "game/presentationHooks.h"

namespace PresentationHooks {

namespace {

Table gHooks;

// A null hook answers false without being called.
bool ask(bool (*hook)()) { return hook && hook(); }

} // namespace

// Replaces the whole table, so a hook left null in hooks is cleared.
void registerHooks(const Table& hooks) { gHooks = hooks; }

bool isDoingPresentation() { return ask(gHooks.isDoingPresentation); }
bool isPausedByPauseMenu() { return ask(gHooks.isPausedByPauseMenu); }
bool isAnimationPaused() { return ask(gHooks.isAnimationPaused); }
bool isClickingDisabled() { return ask(gHooks.isClickingDisabled); }
bool isWorldHidden() { return ask(gHooks.isWorldHidden); }

void setClickingDisabled(bool disabled)
{
   if (gHooks.setClickingDisabled)
      gHooks.setClickingDisabled(disabled);
}

void startBorderBlink()
{
   if (gHooks.startBorderBlink)
      gHooks.startBorderBlink();
}

} // namespace PresentationHooks
