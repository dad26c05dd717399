// Shared by the presentation tests (exec'd; it has no .out of its own): a
// canvas whose content is the play screen with every object the presentation
// manager binds by name, the splash screens, and script functions the
// manager calls that print what they are given.  Frames are 32 ms (frame-ms).
// createCanvas calls resetCanvas, which the game defines.
function resetCanvas() {}
createCanvas("Presentation");
$fontPath = "fonts";
new GuiControlProfile(GuiDefaultProfile) {};

// The borders frame the screen as the game's do: their centre shows what
// lies beneath (no fill).
function panel(%name)
{
   return new GuiPanelCtrl(%name) { extent = "1280 800"; visible = false; backgroundColor = "0 0 0 0"; };
}
function member(%hero, %suffix, %class)
{
   eval("new " @ %class @ "(CombatVictory" @ %hero @ %suffix @ ");");
}

new GuiControl(PlayScreen) { extent = "1280 800";
   new GuiSlideInCtrl(PlayGuiSlider) { extent = "1280 800";
      new GuiControl(PlayGuiBase) { extent = "1280 800"; };
   };
   new GuiSlideInCtrl(ScreenShotGuiSlider) { extent = "1280 800"; visible = false;
      new GuiBitmapCtrl(ScreenShotGui) { extent = "1280 800"; visible = false; };
   };
   new GuiSlideInCtrl(FlashSlideInMovieGuiSlider) { extent = "1280 800"; visible = false;
      new GuiFlash(FlashSlideInScreen) { extent = "1280 800"; };
   };
   new GuiFadeinAlphaBitmapCtrl(CombatEntryGloomOverlay) { extent = "1280 800"; visible = false;
      waitTime = 0; fadeinTime = 96; holdTime = 0; fadeOutTime = 0; };
   new GuiUnveilChildCtrl(CombatEntryUnveilCtrl) { position = "440 350"; extent = "400 100"; visible = false;
      timeToUnveil = 0.1; wipeTime = 0.1; wipeScale = 1.5;
      new GuiBitmapCtrl(CombatCaption) { extent = "400 100"; };
   };
   new GuiFlash(FEFlash) { visible = false; };
   new GuiFadeoutBitmapCtrl(FullScreenFadeoutBitmap) { visible = false; };
   new GuiMLTextCtrl(LevelIntroText) { visible = false; };
   new GuiFadeinAlphaBitmapCtrl(LevelIntroSplash) { visible = false; };
   new GuiControl(CombatVictoryGui) { visible = false; };
   new GuiControl(CombatVictoryGuiItems) { visible = false; };
   new GuiControl(CombatVictoryGuiSpecialAttackInfo) { visible = false; };
   new GuiMLTextCtrl(CombatVictoryClickToContinue) { visible = false; };
   new GuiBitmapCtrl(CombatVictoryOskelIcon) { visible = false; };
   new GuiBitmapCtrl(CombatVictoryPraneIcon) { visible = false; };
   new GuiTextCtrl(CombatVictoryVornName) { visible = false; };
   new GuiBitmapCtrl(InGameItemPresentationBar) { visible = false; };
   new GuiBitmapCtrl(InGameItemPresentationBmp) { visible = false; };
   new GuiBitmapCtrl(InGameItemPresentationMaxBmp) { visible = false; };
   new GuiBitmapCtrl(InGameItemPresentationBmpBackground) { visible = false; };
   new GuiMLTextCtrl(InGameItemPresentationText) { visible = false; };
   new GuiMLTextCtrl(InGameItemPresentationTooltipText) { visible = false; };
   new GuiSplatCtrl(InGameItemPresentationSplat) { visible = false; };
   new GuiControl(InGameItemPresentationClick) { visible = false; };
   new GuiMLTextCtrl(InGameItemPresentationClickToContinue) { visible = false; };
};
PlayScreen.add(panel(RegularBorderGui));
PlayScreen.add(panel(CombatBorderGui));
for (%h = 0; %h < 3; %h++)
{
   %hero = getWord("Oskel Vorn Prane", %h);
   member(%hero, "", "GuiControl");
   %texts = "Level Experience EarnedText HitPointsText AttackText DefenceText SpeedText WeaponDamageBonus";
   for (%i = 0; %i < getWordCount(%texts); %i++)
      member(%hero, getWord(%texts, %i), "GuiTextCtrl");
   member(%hero, "ExperienceBar", "GuiLevelCtrl");
   %bitmaps = "MaxLevelBmp LevelUpStamp HitPointsBackground LevelupBackground";
   for (%i = 0; %i < getWordCount(%bitmaps); %i++)
      member(%hero, getWord(%bitmaps, %i), "GuiBitmapCtrl");
   member(%hero, "NewAttackSplat", "GuiSplatCtrl");
   member(%hero, "Pips", "GuiControl");
}

// The splash screens: the first one's fade-in is on the canvas from the start.
new GuiBitmapCtrl(TWSplashScreenGui) { extent = "1280 800";
   new GuiFadeinBitmapCtrl(TWSplashScreenFadeIn) { extent = "1280 800"; fadeinTime = 64; waitTime = 0; fadeoutTime = 64; };
};
new GuiBitmapCtrl(KXSplashScreenGui) { extent = "1280 800"; visible = false;
   new GuiFadeinBitmapCtrl(KXSplashScreenFadeIn) { extent = "1280 800"; fadeinTime = 64; waitTime = 0; fadeoutTime = 64; };
};

Canvas.setContent(PlayScreen);

// What the manager calls; $quiet silences them.
function say(%text) { if (!$quiet) echo(%text); }
function ClearPopups() { say("  ClearPopups"); }
function DoneCellTransition() { say("  DoneCellTransition"); }
function SplashScreensDone() { say("  SplashScreensDone"); }
function combatEndPresentationDone(%outcome) { say("  combatEndPresentationDone " @ %outcome); }
$pauseMenu = 0;
function isPauseMenuActive() { return $pauseMenu; }
function PlayGUI::enableMainGUI() { say("  PlayGUI::enableMainGUI"); }
function PlayGUI::enableCombatGui() { say("  PlayGUI::enableCombatGui"); }
function CombatMap::push() { say("  CombatMap.push"); }
new ScriptObject(CombatMap);

// The sequences pause the simulation's timed events, so tests act frame by
// frame: Watch calls onPresentationFrame and so frameN() (when the test defines it) on frame N, after
// the manager's step, and prints each change of the manager's state.  A
// timed event far ahead keeps the run going; a test ends with quit().
PresentationManager_UponLevelEntryInitObjects();
new TestPresentationWatch(Watch);
function onPresentationFrame(%frame, %state) { watchFrame(%frame, %state); }
function watchFrame(%frame, %state)
{
   if (%state !$= $watched && !$quiet)
      echo("frame " @ %frame @ ": state " @ %state @ (isFunction(watchText) ? " " @ watchText() : ""));
   $watched = %state;
   $frame = %frame;
   if (isFunction("frame" @ %frame))
      call("frame" @ %frame);
}
schedule(600000, 0, quit);
