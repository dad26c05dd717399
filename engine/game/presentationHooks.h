#pragma once
// What the characters and the game view read of the presentation manager.  The manager lives
// in game/presentation, above the characters; it registers these answers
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
   /// Character interaction is disabled: the game view picks nothing.
   bool (*isClickingDisabled)() = nullptr;
   void (*setClickingDisabled)(bool disabled) = nullptr;
   /// The hover cue of an object offering contexts.
   void (*startBorderBlink)() = nullptr;
   /// The world is not drawn (SetRenderWorld, a full-screen movie): the game
   /// view picks nothing the player cannot see.
   bool (*isWorldHidden)() = nullptr;
};

void registerHooks(const Table& hooks);

bool isDoingPresentation();
bool isPausedByPauseMenu();
bool isAnimationPaused();
bool isClickingDisabled();
void setClickingDisabled(bool disabled);
void startBorderBlink();
bool isWorldHidden();

} // namespace PresentationHooks
