// One sequence begun from another's scripts: a sequence started by a
// mini-game's after-movie script (run in state 26) keeps running, and so
// does a cell transition begun by a final script (it starts only from
// idle); a sequence begun
// while the combat entry waits on the fight's start (state 38) first ends
// the entry: its screenshot, caption and gloom go, the combat map is pushed
// and sound plays again.
exec("./mission.cs");
function watchText()
{
   return "screenshot " @ ScreenShotGui.visible @ " caption " @ CombatEntryUnveilCtrl.visible @
          " gloom " @ CombatEntryGloomOverlay.visible @ " cursor " @ Canvas.isCursorShown();
}
function CombatMap::push() { say("  CombatMap.push"); }

function frame1()
{
   echo("-- a mini-game whose script begins a cut scene");
   PresentationManager_BeginFlashSlideTransition("minigame.swf", "nextMovie();", true, "echo(\"  final script\");");
}
function nextMovie()
{
   echo("  the mini-game's script in state " @ testPresentationState() @ ", doing a presentation " @
        PresentationManager_DoingPresentation());
   PresentationManager_BeginFlashSlideTransition("cutscene.swf", "", false, "afterCutScene();");
}
function afterCutScene()
{
   echo("  the cut scene's final script in state " @ testPresentationState() @ ": a cell transition");
   TriggerCellTransition("0 10 0 0 0 1 0", "up", "dovik_ep2/test/whoosh");
}
function DoneCellTransition()
{
   echo("  DoneCellTransition");
   echo("-- a cut scene begun by the encounter's start");
   sounds();
   PresentationManager_BeginCombatEncounterTransition(EncounterScript, FightGroup, FightObject);
}
function onPresentationFrame(%frame, %state)
{
   watchFrame(%frame, %state);
   if (%state == 22 && $movie $= "")
   {
      $movie = FlashSlideInScreen.movieName;
      PresentationManager_SkipFlashCutScene();
   }
   if (%state != 22)
      $movie = "";
}
function EncounterScript::start(%this, %group, %object)
{
   echo("  start in state " @ testPresentationState() @ ": a boss cut scene");
   PresentationManager_BeginFlashSlideTransition("cutscene.swf", "bossDone();", false);
   echo("  then state " @ testPresentationState() @ ", " @ watchText() @ ", a play request plays " @
        (FMODPlayEvent("dovik_ep2/test/whoosh") != 0));
}
function bossDone()
{
   echo("  sounds [" @ sounds() @ "]");
   quit();
}
