// The game view in combat: the ground is never picked (a dump armed over it
// waits for the next hit); over a guard "onMouseOverPlayer" once, the
// attack cursor only while script targets an enemy; another guard takes
// the selection; a cover prop comes and goes ("onMouseOverProp",
// "onMouseLeftProp") and is clicked; the selection methods (the same guard
// again, clearing one that is not selected); a guard offering a context
// once the combat is over is a context object that keeps the selection, so
// a click opens the context and then clicks the guard; objects deleted
// under the cursor.
exec("./gameViewSetup.cs");
datablock ContextDatablock(TalkCtx) { Direction = "door"; };
datablock StatePropState(StartState) { name = "start"; };
datablock StateProp(CrateProp) { shapeName = "shapes/wall.dts"; states[0] = StartState; };
new CombatStatePropInstance(Crate) { prop = CrateProp; position = "4 -6 0"; };
person(Guard, "4 3 0").addContext(TalkCtx);
person(Guard2, "-4 3 0");
new CombatDirector(Director);

function click()
{
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}
function PlayGui::onPlayerClicked(%this, %id, %x, %y)
{
   echo("  onPlayerClicked " @ nameOf(%id) @ " at the cursor " @ (%x $= mFloor(getWord($cursorAt, 0)) && %y $= mFloor(getWord($cursorAt, 1))));
}
function PlayGui::onPropClicked(%this, %id, %x, %y)
{
   echo("  onPropClicked " @ nameOf(%id) @ " at the cursor " @ (%x $= mFloor(getWord($cursorAt, 0)) && %y $= mFloor(getWord($cursorAt, 1))));
}
function cursorAt() { $cursorAt = screenToGlobalCoord(Canvas.getCursorPos()); }

// The view draws a few frames before the cursor can be aimed through it.
function step1() {}
function step2() {}
function step3()
{
   takeControl();
   aim("0 -3 0");
}
function step4()
{
   echo("-- in combat over the floor: nothing hit");
   Director.setCombatActive(true);
   dumpCursorIntersectionInfo();
}
function step5()
{
   echo("-- a guard");
   aim("4 3 2");
}
function step6()
{
   echo("-- an enemy targeted");
   Director.setEnemyBeingTargeted(1);
}
function step7()
{
   echo("-- the other guard");
   aim("-4 3 2");
}
function step8()
{
   echo("-- the cover prop, clicked");
   aim("4 -6 4");
}
function step9()
{
   cursorAt();
   click();
}
function step10()
{
   echo("  getSelectedProp " @ nameOf(PlayGui.getSelectedProp()) @ ", getSelectedPlayer " @ PlayGui.getSelectedPlayer());
   echo("-- back over the floor");
   aim("0 -3 0");
}
function step11()
{
   echo("-- setSelectedPlayer twice, clearSelectedPlayer of another, then of the selected one");
   PlayGui.setSelectedPlayer(Guard);
   PlayGui.setSelectedPlayer(Guard);
   PlayGui.clearSelectedPlayer(Guard2);
   echo("  getSelectedPlayer " @ nameOf(PlayGui.getSelectedPlayer()));
   PlayGui.clearSelectedPlayer(Guard);
   PlayGui.clearSelectedPlayer(NoSuchPlayer);
   echo("  getSelectedPlayer " @ PlayGui.getSelectedPlayer());
}
function step12()
{
   echo("-- the guard clicked, and clicked by script at the cursor");
   aim("4 3 2");
}
function step13()
{
   cursorAt();
   click();
}
function step14() { PlayGui.clickSelectedPlayer(); }
function step15()
{
   echo("-- the combat over: the guard offers its context and stays selected");
   Director.setCombatActive(false);
}
function step16()
{
   cursorAt();
   click();
}
function step17()
{
   echo("-- in combat again: the selected guard deleted under the cursor");
   Director.setCombatActive(true);
   aim("-4 3 2");
}
function step18()
{
   Guard2.delete();
   echo("  getSelectedPlayer " @ PlayGui.getSelectedPlayer());
   click();
}
function step19()
{
   echo("-- the selected cover prop deleted under the cursor");
   aim("4 -6 4");
}
function step20()
{
   Crate.delete();
   echo("  getSelectedProp " @ PlayGui.getSelectedProp());
   click();
}
function step21() { ServerConnection.delete(); }
runViewSteps();
