#pragma once
// GuiPresentationManager: what the game's presentation screens tell the
// rest of the engine: whether the 3-D world is drawn (the screens turn it
// off while they cover the whole window), whether a presentation runs,
// whether the pause menu paused it, whether character interaction is
// disabled (clickingDisabled, read by the game view), whether action
// animations are paused, and the hover cue's border blink.  The characters
// read the flags through game/presentationHooks.h, installed by
// installPresentationHooks at start-up.

class GuiPresentationManager
{
public:
   static GuiPresentationManager* getInstance();

   bool isWorldDrawing() const { return mDrawWorld; }
   void setWorldDrawing(bool on) { mDrawWorld = on; }

   bool isDoingPresentation() const { return mDoingPresentation; }
   /// For tests until presentations run.
   void setDoingPresentation(bool on) { mDoingPresentation = on; }
   bool isPausedByPauseMenu() const { return mPausedByPauseMenu; }
   void setPausedByPauseMenu(bool on) { mPausedByPauseMenu = on; }
   bool isAnimationPaused() const { return mAnimationPaused; }
   void setAnimationPaused(bool on) { mAnimationPaused = on; }
   /// The hover cue of a context; counted until the border blinks.
   void startBorderBlink() { ++mBorderBlinks; }
   unsigned getBorderBlinkCount() const { return mBorderBlinks; }

   /// Character interaction is disabled.
   bool clickingDisabled = false;

private:
   bool mDrawWorld = true;
   bool mDoingPresentation = false;
   bool mPausedByPauseMenu = false;
   bool mAnimationPaused = false;
   unsigned mBorderBlinks = 0;
};

/// Hands the characters the manager's flags.
void installPresentationHooks();
