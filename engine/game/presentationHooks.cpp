#include "game/presentationHooks.h"

namespace PresentationHooks {

namespace {

Table gHooks;

bool ask(bool (*hook)()) { return hook && hook(); }

} // namespace

void registerHooks(const Table& hooks) { gHooks = hooks; }

bool isDoingPresentation() { return ask(gHooks.isDoingPresentation); }
bool isPausedByPauseMenu() { return ask(gHooks.isPausedByPauseMenu); }
bool isAnimationPaused() { return ask(gHooks.isAnimationPaused); }

} // namespace PresentationHooks
