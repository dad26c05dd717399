// The sample's presentation screens, staged by the presentation manager:
// the two splash screens before the title screen (a key or a click skips
// them); the border, the screenshot, the combat gloom and caption and the
// movie panel on a layer of their own over whatever screen shows, while the
// play screen's view slides inside PlayGuiSlider (playGui.cs); the exit of
// the first cell, whose trigger calls TriggerCellTransition (ending.cs
// places the second cell); the cut scene of the Start button; the combat
// transitions around the fight (dock.cs); and the item presentation of the
// chest (chest.cs).  Every script function the manager calls is defined
// here, once.

// The objects the manager binds by name.  The layer lies over the play
// screen while the story runs (over the title it would take the title's
// Tab keys, which move between the controls of the top-most layer) and
// hears no mouse itself (its profile is not modal); what it holds stays
// hidden until a sequence shows it.
function showSamplePresentation()
{
   if (!isObject(Canvas))
      return;
   new GuiControl(SamplePresentationLayer) { Extent = "1280 800";
      new GuiSlideInCtrl(ScreenShotGuiSlider) { Extent = "1280 800"; Visible = false;
         new GuiBitmapCtrl(ScreenShotGui) { Extent = "1280 800"; Visible = false; };
      };
      // The gloom darkens the frozen world before a fight: a dark veil that
      // fades in over a third of a second and stays until the fight begins.
      new GuiFadeinAlphaBitmapCtrl(CombatEntryGloomOverlay) { Extent = "1280 800";
         Visible = false; bitmap = "./ui/gloom"; waitTime = 0; fadeinTime = 350; holdTime = 0; fadeOutTime = 0; };
      new GuiUnveilChildCtrl(CombatEntryUnveilCtrl) { Position = "512 368"; Extent = "256 64";
         Visible = false; timeToUnveil = 0.4; wipeTime = 0.3; wipeScale = 2;
         new GuiBitmapCtrl(SampleCombatCaption) { Extent = "256 64"; };
      };
      // The borders frame the screen: their centre lets it show through.
      new GuiPanelCtrl(RegularBorderGui) { bitmap = "./ui/panel"; Extent = "1280 800"; Visible = false;
         backgroundColor = "0 0 0 0"; };
      new GuiPanelCtrl(CombatBorderGui) { bitmap = "./ui/panel"; Extent = "1280 800"; Visible = false;
         backgroundColor = "0 0 0 0"; };
      new GuiSlideInCtrl(FlashSlideInMovieGuiSlider) { Extent = "1280 800"; Visible = false;
         new GuiFlash(FlashSlideInScreen) { Extent = "1280 800"; };
      };
   };
   addSampleItemPresentation(SamplePresentationLayer);
   PresentationManager_UponLevelEntryInitObjects();
   showSampleSplashScreens();
}

// --- splash screens -------------------------------------------------------------------

function showSampleSplashScreens()
{
   new GuiBitmapCtrl(TWSplashScreenGui) { bitmap = "./ui/splashMaker"; Extent = "1280 800";
      new GuiFadeinBitmapCtrl(TWSplashScreenFadeIn) { Extent = "1280 800";
         fadeinTime = 800; waitTime = 1800; fadeoutTime = 800; };
   };
   new GuiBitmapCtrl(KXSplashScreenGui) { bitmap = "./ui/splashSeries"; Extent = "1280 800"; Visible = false;
      new GuiFadeinBitmapCtrl(KXSplashScreenFadeIn) { Extent = "1280 800";
         fadeinTime = 800; waitTime = 1400; fadeoutTime = 800; };
   };
   Canvas.setContent(TWSplashScreenGui);
   // The cursor is off while they show, so the mouse reaches the maps.
   new ActionMap(SampleSplashMap);
   SampleSplashMap.bindCmd(keyboard, "space", "SkipSplashScreens();", "");
   SampleSplashMap.bindCmd(keyboard, "return", "SkipSplashScreens();", "");
   SampleSplashMap.bindCmd(keyboard, "escape", "SkipSplashScreens();", "");
   SampleSplashMap.bindCmd(mouse0, "button0", "SkipSplashScreens();", "");
   SampleSplashMap.push();
   DoingSplashScreens();
}

function SplashScreensDone()
{
   SampleSplashMap.pop();
   echo("The splash screens are over.");
   showSampleTitle();
}

// --- what the manager calls ---------------------------------------------------------------

function ClearPopups()
{
   if (isObject(SampleContextPopup))
      SampleContextPopup.setVisible(false);
}
function isPauseMenuActive() { return 0; }
function isAgencyScreenUp() { return 0; }
function StopLoadingGuiFlash() {}
function TestForNarratorCommentsOnLevelReEntry() {}
function TestToTurnOnTutorial() {}
function HACK_ProtectPauseMenuFromGuiPresentationManager() {}
function resetJoystickInput() {}
function CombatVictorySetNormalCrap() {}
function CombatVictorySetHappyCrap() { echo("Client: Vorn cheers: he rose a level."); }

// The play screen's two faces: in a fight the combat HUD shows, out of one
// the hint line (playGui.cs, initiative.cs).
function PlayGUI::enableMainGUI() { showSampleCombatHud(false); }
function PlayGUI::enableCombatGui() { showSampleCombatHud(true); }

// The maps the manager pushes: the fight's keys once the combat entry is
// over (initiative.cs), and play's keys after the level intro, which
// needs none beyond the sample's own map.
new ScriptObject(moveMap);
function moveMap::push(%this) {}

// The sample keeps no pop-up menus of its own but the context icon.
function xbContextPopupWorldClear() { ClearPopups(); }

// Items: the chest's charm is presented as it is found (chest.cs); the
// spoils of a fight are announced in a pop-up the first time their kind is
// won (victory.cs).  Every item received is remembered.
function testAndSetForFirstTimeReceivingItem(%name)
{
   %known = strstr(" " @ $SampleItemsReceived @ " ", " " @ %name @ " ") >= 0;
   if (!%known)
      $SampleItemsReceived = trim($SampleItemsReceived SPC %name);
   return !%known && $SampleVictoryRunning;
}

// A click prompt fades in, a step every 16 ms.
function FadeTextInML(%control, %alpha, %step)
{
   if (!isObject(%control))
      return;
   %alpha = %alpha + %step;
   if (%alpha > 1)
      %alpha = 1;
   %control.setAlpha(%alpha);
   if (%alpha < 1)
      schedule(16, 0, "FadeTextInML", %control, %alpha, %step);
}

// --- the cut scene ---------------------------------------------------------------------------------

// The cut scene (ui/flash/cutscene.swf) slides in over the screen; as it
// ends the level intro's still picture is already up (intro.cs), and once
// the panel has slid away the intro runs.
function playSampleCutScene()
{
   echo("Playing the cut scene: ui/flash/cutscene.swf");
   PresentationManager_BeginFlashSlideTransition("ui/flash/cutscene.swf", "sampleCutSceneEnded();", false,
                                                 "beginSampleLevelIntro();");
}

function sampleCutSceneEnded()
{
   echo("The cut scene is over.");
   coverSampleScreen();
}
