// The sample's presentation screens, staged by the presentation manager:
// two splash screens before the title screen (the demo skips them on its
// first tick); the border, the screenshot, the combat caption and the movie
// panel on a layer of their own over whatever screen shows, while the play
// screen's view slides inside PlayGuiSlider (playGui.cs); two map cells,
// north and south, joined by exits whose triggers call
// TriggerCellTransition; Prane's context and the Start button play the cut
// scene through the Flash transition; the dock's battle opened and closed
// by the combat transitions (dock.cs); and the chest's item presentation
// (chest.cs).

// The objects the manager binds by name.  The layer lies over every screen
// and hears no mouse itself (its profile is not modal); what it holds stays
// hidden until a sequence shows it.
function showSamplePresentation()
{
   if (!isObject(Canvas))
      return;
   new GuiControl(SamplePresentationLayer) { Extent = "1280 800";
      new GuiSlideInCtrl(ScreenShotGuiSlider) { Extent = "1280 800"; Visible = false;
         new GuiBitmapCtrl(ScreenShotGui) { Extent = "1280 800"; Visible = false; };
      };
      // The gloom is there at once: a fade on the real clock would make the
      // frames the world stands still depend on the machine, and the world's
      // virtual clock runs on meanwhile, so the demo's fight would differ.
      new GuiFadeinAlphaBitmapCtrl(CombatEntryGloomOverlay) { Extent = "1280 800";
         Visible = false; bitmap = "./ui/pane"; waitTime = 0; fadeinTime = 0; holdTime = 0; fadeOutTime = 0; };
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
   Canvas.pushDialog(SamplePresentationLayer, 4);
   new ScriptObject(CombatMap);
   PresentationManager_UponLevelEntryInitObjects();
   showSampleSplashScreens();
}

// --- splash screens -------------------------------------------------------------------

function showSampleSplashScreens()
{
   new GuiBitmapCtrl(TWSplashScreenGui) { bitmap = "./ui/splashMaker"; Extent = "1280 800";
      new GuiFadeinBitmapCtrl(TWSplashScreenFadeIn) { Extent = "1280 800";
         fadeinTime = 1000; waitTime = 3000; fadeoutTime = 1000; };
   };
   new GuiBitmapCtrl(KXSplashScreenGui) { bitmap = "./ui/splashSeries"; Extent = "1280 800"; Visible = false;
      new GuiFadeinBitmapCtrl(KXSplashScreenFadeIn) { Extent = "1280 800";
         fadeinTime = 1000; waitTime = 2000; fadeoutTime = 1000; };
   };
   Canvas.setContent(TWSplashScreenGui);
   DoingSplashScreens();
}

function SplashScreensDone()
{
   Canvas.setContent(SampleScreen);
   Canvas.showCursorAndEnableMovement(true);
   echo("The splash screens are over: the title screen shows.");
   // Play that began behind the splash screens shows now.
   if ($SamplePlayWanted)
      showSamplePlayScreen();
}

// Whether a splash screen is still up (the play screen waits for them).
function sampleSplashScreensUp()
{
   return (isObject(TWSplashScreenGui) && TWSplashScreenGui.isAwake() && TWSplashScreenGui.isVisible()) ||
          (isObject(KXSplashScreenGui) && KXSplashScreenGui.isAwake() && KXSplashScreenGui.isVisible());
}

// --- what the manager calls ---------------------------------------------------------------

function ClearPopups() {}
function isPauseMenuActive() { return 0; }
function PlayGUI::enableMainGUI() {}
function PlayGUI::enableCombatGui() {}
function CombatMap::push(%this) {}

// --- map cells ---------------------------------------------------------------------------------

// The north cell and the south cell; each exit sends the party to the
// other cell's arrival point, facing away from the exit it came through.
datablock TriggerData(SampleExitData) { tickPeriodMS = 100; };
function placeSampleExits()
{
   new SimGroup(SampleCells) {
      new Trigger(SampleExitSouth) {
         dataBlock = SampleExitData;
         position = "-3 -30 0";
         polyhedron = "0 0 0 6 0 0 0 2 0 0 0 3";
         destination = "0 22 0 0 0 1 3.1415927";
         direction = "up";
      };
      new Trigger(SampleExitNorth) {
         dataBlock = SampleExitData;
         position = "-3 28 0";
         polyhedron = "0 0 0 6 0 0 0 2 0 0 0 3";
         destination = "0 -24 0 0 0 1 0";
         direction = "down";
      };
   };
   new Party(PlayerParty);
}

function SampleExitData::onEnterTrigger(%data, %trigger, %obj)
{
   // Any of the three heroes takes the party through, but not in a fight.
   if (!isObject(Vorn) || SampleDirector.combatIsActive() ||
       (%obj != Vorn.getId() && %obj != Oskel.getId() && %obj != Prane.getId()))
      return;
   echo("Server: " @ %obj.getName() @ " takes the " @ %trigger.getName() @ " to the other cell.");
   // The party the cell transition carries: Vorn leads (the transition
   // finds him by name), Oskel and Prane follow behind him.
   PlayerParty.flush();
   PlayerParty.addMember(Vorn);
   PlayerParty.addMember(Oskel);
   PlayerParty.addMember(Prane);
   TriggerCellTransition(%trigger.destination, %trigger.direction, "dovik_ep2/sample/chime");
}

function DoneCellTransition() { echo("Server: the party stands in the other cell."); }

// --- the cut scene ---------------------------------------------------------------------------------

// The cut scene (ui/flash/cutscene.swf) slides in over the screen; when it
// ends the play screen slides back.  The Start button and a click on Prane
// (her talk context, playGui.cs) play it.
function playSampleCutScene()
{
   if (PresentationManager_DoingPresentation())
      return;
   echo("Playing the cut scene: ui/flash/cutscene.swf");
   PresentationManager_BeginFlashSlideTransition("ui/flash/cutscene.swf", "echo(\"The cut scene is over.\");");
}
