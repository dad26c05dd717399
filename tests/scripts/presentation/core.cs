// The manager's core: the flag functions, wrong argument counts, binding
// (the missing click-to-continue text, an object of the right name and the
// wrong class), the pause by the pause menu, the reset during a sequence,
// and PlayGuiBase (or its parent) deleted while a sequence runs and missing
// when one starts: the sequence ends through its end steps, letting go of
// what it holds.
exec("./mission.cs");
function watchText() { return "border " @ getWord(testPresentationFields(), 3); }

echo("-- flags");
PresentationManager_DisableClicking(true);
SetRenderWorld(0);
echo("  clicking disabled, world off: " @ testPresentationFields());
PresentationManager_DisableClicking("0");
SetRenderWorld(1);
echo("  and back: " @ testPresentationFields() @ "; isMiniGame " @ PresentationManager_isMiniGame() @
     ", inConversationDoneRestoreCamera " @ inConversationDoneRestoreCamera());
echo("-- wrong counts are refused");
TriggerCellTransition("1 2 3", "up");
PresentationManager_BeginFlashSlideTransition("cutscene.swf");
PresentationManager_BeginCombatEncounterTransition(EncounterScript, FightGroup);
PresentationManager_Reset(1);
echo("  state " @ testPresentationState());

echo("-- texts of 1000 characters are cut, with one warning");
$long = "";
for (%i = 0; %i < 100; %i++)
   $long = $long @ "abcdefghij";
PresentationManager_BeginFlashSlideTransition($long, $long, false, $long);
echo("  state " @ testPresentationState());
PresentationManager_Reset();
echo("-- binding without InGameItemPresentationClickToContinue");
$clickText = InGameItemPresentationClickToContinue.getId();
$clickText.setName("");
PresentationManager_UponLevelEntryInitObjects();
echo("-- names of the wrong class are not bound");
new GuiControl(levelIntroCam);
new SimObject(levelStartInterpolationPath);
new Path(levelStartInterpolationPath_m0);
PresentationManager_UponLevelEntryInitObjects();
echo("  levelIntroCam " @ testPresentationBound("levelIntroCam") @ ", levelStartInterpolationPath " @
     testPresentationBound("levelStartInterpolationPath") @ ", levelStartInterpolationPath_m0 " @
     testPresentationBound("levelStartInterpolationPath_m0") @ "; PlayGuiBase bound " @
     (testPresentationBound("PlayGuiBase") == PlayGuiBase.getId()));
$clickText.setName("InGameItemPresentationClickToContinue");
echo("  with the click-to-continue text again: it binds silently");
PresentationManager_UponLevelEntryInitObjects();

function frame3()
{
   echo("-- the pause menu's pause holds a cell transition for 100 frames");
   TriggerCellTransition("0 0 0 0 0 1 0", "up", "dovik_ep2/test/whoosh");
}
function onPresentationFrame(%frame, %state)
{
   watchFrame(%frame, %state);
   if (%state == 8 && !$paused)
   {
      $paused = %frame;
      PresentationManager_PauseByPauseMenu();
   }
   if ($paused && %frame == $paused + 100 && !$unpaused)
   {
      $unpaused = true;
      echo("  frame " @ %frame @ ", still state " @ %state @ ": unpaused");
      PresentationManager_UnpauseByPauseMenu();
   }
   if (%state == 10 && !$reset && $unpaused)
   {
      $reset = true;
      echo("  reset in state 10: screenshot shown " @ ScreenShotGui.visible @ ", border shown " @ RegularBorderGui.visible);
      PresentationManager_Reset();
      echo("  after: state " @ testPresentationState() @ ", screenshot shown " @ ScreenShotGui.visible @
           ", border shown " @ RegularBorderGui.visible @ ", play screen slid in " @ PlayGuiSlider.isSlidIn());
      ProcessListResume();
      $phase = 1;
   }
   if ($phase == 1 && %state == 0)
   {
      echo("-- objects deleted during a combat entry: one warning, the entry ends");
      PresentationManager_BeginCombatEncounterTransition(EncounterScript, FightGroup, FightObject);
      $phase = 2;
   }
   if ($phase == 2 && %state == 31)
   {
      CombatEntryUnveilCtrl.delete();
      ScreenShotGuiSlider.delete();
      $phase = 3;
   }
   if ($phase == 3 && %state == 0)
   {
      echo("-- PlayGuiBase deleted while a cut scene plays: the transition ends through its end steps");
      PresentationManager_BeginFlashSlideTransition("cutscene.swf", "echo(\"  after-movie script\");", false,
                                                    "echo(\"  final script\");");
      $phase = 4;
   }
   if ($phase == 4 && %state == 22)
   {
      echo("  in state 22: " @ holds());
      PlayGuiBase.delete();
      $phase = 5;
   }
   if ($phase == 5 && %state == 0)
   {
      echo("  next frame: " @ holds());
      echo("-- a start with no PlayGuiBase");
      TriggerCellTransition("0 0 0", "up", "");
      echo("  state " @ testPresentationState() @ ", " @ holds());
      $phase = 6;
      $phaseFrame = %frame;
   }
   if ($phase == 6 && %frame == $phaseFrame + 1)
   {
      echo("  next frame: state " @ %state @ ", " @ holds());
      new GuiControl(PlayGuiBase) { extent = "1280 800"; };
      PlayGuiSlider.add(PlayGuiBase);
      PresentationManager_UponLevelEntryInitObjects();
      echo("-- PlayGuiBase's parent deleted during a combat entry");
      PresentationManager_BeginCombatEncounterTransition(EncounterScript, FightGroup, FightObject);
      $phase = 7;
   }
   if ($phase == 7 && %state == 32)
   {
      echo("  in state 32: " @ holds() @ ", gloom shown " @ CombatEntryGloomOverlay.visible);
      PlayGuiSlider.delete();
      $phase = 8;
   }
   if ($phase == 8 && %state == 0)
   {
      echo("  next frame: " @ holds() @ ", gloom shown " @ CombatEntryGloomOverlay.visible);
      quit();
   }
}
// What a sequence may hold of the whole game.
function holds()
{
   return "world drawn " @ getWord(testPresentationFields(), 0) @ ", processes paused " @ testProcessListPaused() @
          ", cursor shown " @ Canvas.isCursorShown() @ ", border shown " @ RegularBorderGui.visible SPC
          CombatBorderGui.visible @ ", movie panel shown " @ FlashSlideInMovieGuiSlider.visible;
}
