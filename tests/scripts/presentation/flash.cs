// The Flash transition: a cut scene to its natural end (movie variables,
// the world not drawn in 20-22, the wait in 21 while the pause menu is up,
// skip refused outside 22, the after-movie script with a local in 22, the
// final script, the sounds); a mini-game skipped in 22 (its script in 26,
// an empty final script not run); the queued end-of-combat movie; a begin
// during the combat entry takes over with the regular border.
exec("./mission.cs");
function watchText()
{
   return "renderWorld " @ getWord(testPresentationFields(), 0) @ " playing " @ FlashSlideInScreen.isPlaying() @
          " miniGame " @ PresentationManager_isMiniGame();
}
function frame1()
{
   echo("-- a cut scene");
   sounds();
   PresentationManager_BeginFlashSlideTransition("cutscene.swf", "%a = 5; echo(\"  after-movie \" @ %a);",
                                                 false, "echo(\"  final script\");");
   echo("  border " @ testPresentationFields());
}
function onPresentationFrame(%frame, %state)
{
   watchFrame(%frame, %state);
   if (%state == 18 && $shown != $run)
   {
      $shown = $run;
      echo("  crapID " @ FlashSlideInScreen.getFlashVariable("crapID") @ ", _root.isMale " @
           FlashSlideInScreen.getFlashVariable("_root.isMale") @ ", movie " @ FlashSlideInScreen.movieName);
   }
   if (%state == 20 && $run == 0 && !$skipped)
   {
      $skipped = true;
      echo("  skip in state 20: nothing");
      PresentationManager_SkipFlashCutScene();
      $pauseMenu = 1;
      $pausedAt = %frame;
   }
   if ($pauseMenu && %frame == $pausedAt + 12)
   {
      echo("  the pause menu goes in state " @ %state);
      $pauseMenu = 0;
   }
   if (%state == 32 && $run == 3)
   {
      $run = 4;
      takeOver();
   }
   if (%state == 22 && $run == 1 && !$skipped1)
   {
      $skipped1 = true;
      echo("  skip in state 22");
      PresentationManager_SkipFlashCutScene();
   }
}
$run = 0;
$shown = -1;
function frame60()
{
   echo("  sounds [" @ sounds() @ "]");
   echo("-- a mini-game with an empty final script, isMale off");
   KXAGameState.isMale = false;
   $run = 1;
   PresentationManager_BeginFlashSlideTransition("minigame.swf", "echo(\"  mini-game script\");", "1", "");
}
function frame120()
{
   echo("-- the queued end-of-combat movie");
   echo("  hand-over with nothing queued: " @ testBeginQueuedNIS());
   PresentationManager_SetEndOfCombatEncounterNIS("cutscene.swf", "echo(\"  queued movie's script\");");
   echo("  queued: state " @ testPresentationState() @ "; hand-over " @ testBeginQueuedNIS());
   $run = 2;
}
function frame180()
{
   echo("-- a begin during the combat entry");
   PresentationManager_BeginCombatEncounterTransition(EncounterScript, FightGroup, FightObject);
   $run = 3;
}
function takeOver()
{
   echo("  border " @ testPresentationFields() @ ", combat border shown " @ CombatBorderGui.visible);
   PresentationManager_BeginFlashSlideTransition("cutscene.swf", "", false);
   echo("  border " @ testPresentationFields() @ ", combat border shown " @ CombatBorderGui.visible);
}
function frame200() { quit(); }
