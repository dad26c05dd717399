// The combat victory screen: experience awarded once, the count-up and its
// level-ups with their stat texts, a member at the top level, the name
// profile by length, the clicks through the special attacks and the
// first-time item popups, the end; a click before the screen shows (the
// whole count-up 20 times faster), a step past two thresholds, the hand-over
// to a queued movie, and the screen hidden mid-count (the bar loop stops).
exec("./mission.cs");
exec("./victoryGui.cs");
$DOVIK::Combat::OverKillBonus = 2;
function loop() { return testSoundPlaying("dovik_ep2/permanent/Global/combatvictory_bar_loop"); }
function panels()
{
   for (%h = 0; %h < 3; %h++)
   {
      %hero = getWord("Oskel Vorn Prane", %h);
      echo("    " @ heroPanel(%hero) @ (stamp(%hero) !$= "" ? " | " @ stamp(%hero) : ""));
   }
}
function watchText() { return "sounds [" @ sounds() @ "]"; }

function run(%label, %xp, %list)
{
   echo("-- " @ %label);
   $run = %label;
   PresentationManager_CombatVictory(%xp, %list);
}

function frame1()
{
   Oskel.setXP(400);
   Vorn.setXP(60);
   Prane.setXP(120);
   KXAGameState.VornName = "Vornbjorn";
   echo("before: " @ totals());
   run("main", 100, "Potion 1 Potion 2 Sword MAX");
}

function onPresentationFrame(%frame, %state)
{
   %changed = %state !$= $watched;
   watchFrame(%frame, %state);
   if (%state == 73)
   {
      if (!$clickedIn73)
      {
         $clickedIn73 = 1;
         PresentationManager_CombatVictoryGuiClick();
         echo("  a screen click in 73: state " @ testPresentationState() @ ", fast " @ getWord(testVictoryFields(), 2));
      }
      PresentationManager_AdventureItemPopupClicked();
   }
   if (%state == 49 && $run $= "hide" && !$hid)
      $hid = %frame;
   if ($run $= "hide" && %frame == $hid + 10)
   {
      echo("  frame " @ %frame @ ": bar loop playing " @ loop() @ "; hidden");
      InterruptAndHideCombatVictoryPresentation();
      echo("  state " @ testPresentationState() @ ", bar loop playing " @ loop() @ ", screen " @ CombatVictoryGui.visible @
           ", panels " @ CombatVictoryOskel.visible @ CombatVictoryVorn.visible @ CombatVictoryPrane.visible);
      queued();
   }
   if (!%changed)
      return;
   if (%state == 47)
   {
      echo("  awarded: " @ totals() @ "; VornName " @ CombatVictoryVornName.getText() @ " with " @
           CombatVictoryVornName.profile.getName());
      panels();
   }
   if (%state == 48 || %state == 50 || %state == 51)
      panels();
   if (%state == 58)
      echo("  " @ barText(2));
   if (%state == 59 && $run $= "main")
   {
      echo("  prompt shown " @ CombatVictoryClickToContinue.visible @ "; clicks outside the waits: " @
           "a popup click re-enables clicking only");
      PresentationManager_DisableClicking(1);
      PresentationManager_AdventureItemPopupClicked();
      echo("  state " @ testPresentationState() @ ", clicking disabled " @ getWord(testPresentationFields(), 1));
      PresentationManager_CombatVictoryGuiClick();
   }
   if (%state == 61)
      echo("  panels shown " @ CombatVictoryOskel.visible @ CombatVictoryVorn.visible @ CombatVictoryPrane.visible @
           ", items shown " @ CombatVictoryGuiItems.visible @ ", portraits " @ fileBase(CombatVictoryOskelIcon.bitmap) @
           " " @ fileBase(CombatVictoryPraneIcon.bitmap) @ ", attack info shown " @ CombatVictoryGuiSpecialAttackInfo.visible);
   if (%state == 63 || %state == 66 || %state == 69)
   {
      echo("  Uppercut panel " @ CombatVictoryGuiVornUppercut.visible @ ", DEFAULT " @ CombatVictoryGuiDEFAULT.visible @
           ", prompt " @ CombatVictoryClickToContinue.visible);
      PresentationManager_CombatVictoryGuiClick();
   }
   if (%state == 0 && $run $= "main" && $frame > 1)
   {
      echo("after: " @ totals() @ "; screen shown " @ CombatVictoryGui.visible);
      Vorn.setXP(60);
      Prane.setXP(120);
      KXAGameState.VornName = "Vornbjornx";
      run("a click before the screen shows", 100, "");
      $run = "fast";
      PresentationManager_CombatVictoryGuiClick();
   }
   else if (%state == 0 && $run $= "fast")
   {
      echo("  VornName profile " @ CombatVictoryVornName.profile.getName());
      Vorn.setXP(90);
      run("a step past two thresholds", 6000, "");
      $run = "thresholds";
   }
   else if (%state == 0 && $run $= "thresholds")
   {
      Vorn.setXP(60);
      run("the screen hidden while the bar loop plays", 100, "");
      $run = "hide";
   }
   if (%state == 16 && $run $= "queued")
   {
      echo("  the Flash transition runs");
      quit();
   }
   if (%state == 59 && $run !$= "main")
      PresentationManager_CombatVictoryGuiClick();
}

function queued()
{
   echo("-- a queued movie takes over at the end");
   $run = "queued";
   PresentationManager_SetEndOfCombatEncounterNIS("cutscene.swf", "echo(\"  after the movie\");");
   PresentationManager_CombatVictory(0, "");
   PresentationManager_CombatVictoryGuiClick();
}
