#pragma once
// What the characters read of the presentation manager.  The manager lives
// in the top layer (app), above the characters; it registers these answers
// at start-up.  Until it does, no presentation runs and nothing is paused.

namespace PresentationHooks {

struct Table
{
   /// A presentation runs: the controlled character takes no stick input.
   bool (*isDoingPresentation)() = nullptr;
   /// The pause menu paused the presentation (PresentationManager_PauseByPauseMenu).
   bool (*isPausedByPauseMenu)() = nullptr;
   /// Action threads hold still (PauseAnimation).
   bool (*isAnimationPaused)() = nullptr;
};

void registerHooks(const Table& hooks);

bool isDoingPresentation();
bool isPausedByPauseMenu();
bool isAnimationPaused();

} // namespace PresentationHooks
