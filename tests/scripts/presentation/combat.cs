// Combat entry and exit: the states frame by frame, the pause menu freezing
// them, the border blink (nothing while the leader is in combat, then only
// the border changes), the caption, the sounds and the calls of each
// direction, play requests refused in 38-45, the first Encounter of the
// group, a group without one and an empty group; captions of many runs.
exec("./mission.cs");
setRandomSeed(5);
function watchText() { return "paused " @ testProcessListPaused() @ " border " @ getWord(testPresentationFields(), 3); }
function say(%text) { if (!$quiet) echo(%text); }
function EncounterScript::start(%this, %group, %object)
{
   say("  start " @ %group.getName() @ " " @ %object.getName() @ "; a play request now gives " @
        FMODPlayEvent("dovik_ep2/test/whoosh"));
}
function CombatMap::push() { say("  CombatMap.push, sounds [" @ sounds() @ "]"); }
function combatEndPresentationDone(%outcome)
{
   say("  combatEndPresentationDone " @ %outcome);
}
function frame1()
{
   echo("-- entry");
   sounds();
   PresentationManager_BeginCombatEncounterTransition(EncounterScript, FightGroup, FightObject);
}
function onPresentationFrame(%frame, %state)
{
   watchFrame(%frame, %state);
   if ($captions)
   {
      captionRun(%state);
      return;
   }
   if (%state == 31 && !$frozen)
   {
      $frozen = %frame;
      $pauseMenu = 1;
      echo("  the pause menu is up for 10 frames");
   }
   if ($pauseMenu && %frame == $frozen + 10)
   {
      echo("  still in state " @ %state @ "; the pause menu goes");
      $pauseMenu = 0;
   }
   if (%state == 33 && !$blinked)
   {
      $blinked = true;
      testSetInCombat(vorn, true);
      testStartBorderBlink();
      echo("  a blink in combat: state " @ testPresentationState() @ ", border " @ getWord(testPresentationFields(), 3));
      testSetInCombat(vorn, false);
      testStartBorderBlink();
      echo("  a blink out of combat: state " @ testPresentationState() @ ", border " @ getWord(testPresentationFields(), 3));
   }
   if (%state == 34 && !$captionShown)
   {
      $captionShown = true;
      echo("  caption " @ CombatCaption.bitmap @ ", screenshot shown " @ ScreenShotGui.visible);
   }
}
function frame80()
{
   echo("-- exit, outcome 0");
   sounds();
   $blinked = $frozen = 1;
   $captionShown = 0;
   PresentationManager_EndOfCombatEncounterTransition(0);
}
function frame160()
{
   echo("  sounds [" @ sounds() @ "]");
   echo("-- a group whose members hold no Encounter: no music");
   new SimGroup(NoEncounterGroup) { new SimObject(); };
   $blinked = $captionShown = $frozen = 1;
   PresentationManager_BeginCombatEncounterTransition(EncounterScript, NoEncounterGroup, FightObject);
}
function frame240()
{
   echo("  sounds [" @ sounds() @ "]");
   echo("-- an empty group keeps the encounter: its music stops on the exit");
   new SimGroup(EmptyGroup);
   PresentationManager_BeginCombatEncounterTransition(EncounterScript, FightGroup, FightObject);
}
function frame320()
{
   PresentationManager_BeginCombatEncounterTransition(EncounterScript, EmptyGroup, FightObject);
}
function frame400()
{
   sounds();
   PresentationManager_EndOfCombatEncounterTransition(1);
}
function frame480()
{
   echo("  sounds [" @ sounds() @ "]");
   echo("-- captions of 20 entries and 20 exits");
   $captions = 1;
   $quiet = 1;
   $captionRuns = 0;
}
// Runs back to back, entries and exits in turn, noting each caption.
function captionRun(%state)
{
   if (%state == 34 && !$noted[$captionRuns])
   {
      $noted[$captionRuns] = true;
      %name = CombatCaption.bitmap;
      %kind = strstr(%name, "exit") >= 0 ? "exit" : "entry";
      %n = strreplace(strreplace(%name, "dovik/data/ui/hud/combat_text_exit_", ""), "dovik/data/ui/hud/combat_text_", "");
      $list[%kind] = trim($list[%kind] SPC %n);
   }
   if (%state != 0)
      return;
   if ($captionRuns == 40)
   {
      $quiet = 0;
      echo("  entry captions: " @ $list["entry"]);
      echo("  exit captions: " @ $list["exit"]);
      quit();
      return;
   }
   $captionRuns++;
   if ($captionRuns % 2)
      PresentationManager_BeginCombatEncounterTransition(EncounterScript, FightGroup, FightObject);
   else
      PresentationManager_EndOfCombatEncounterTransition(1);
}
