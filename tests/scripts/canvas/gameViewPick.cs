// The game view's per-frame pick outside combat: the gate (no controlled
// character: no cursor at all; another control under the cursor, a running
// presentation, a first-special-attack tutorial, disabled interaction or
// the hero attacking outside combat:
// the default cursor and no pick), the ground cursor and walking by held
// button (suspended until the button is seen up over ground), people
// offering contexts within 13 units (the border blinks unless the
// direction is "map"), a person 13 units away, a person behind a bystander
// of low priority, the one-shot dump of the next hit, and a click whose
// press and release both reach the view between two frames (it walks once).
exec("./gameViewSetup.cs");
datablock ContextDatablock(TalkCtx) { Direction = "door"; };
datablock ContextDatablock(MapCtx) { Direction = "map"; };
datablock PlayerData(BystanderData : PersonData) { lowPriorityContext = true; };
person(Talker, "4 3 0").addContext(TalkCtx);
person(Reader, "-4 3 0").addContext(MapCtx);
person(Far, "0 13 0").addContext(TalkCtx);
person(Near, "12 0 0").addContext(TalkCtx);
person(Bystander, "-4 -3 3", BystanderData).addContext(TalkCtx);
// Below the bystander on the line from the eye (20 above the origin)
// through the bystander's top.
person(Behind, "-5.07 -3.8 0").addContext(TalkCtx);
new GuiControl(Panel) { Position = "1080 600"; Extent = "200 200"; };
Screen.add(Panel);

function calls() { return $cursorCalls["default"] + $cursorCalls["ground"] + $cursorCalls["context"]; }

// The view draws a few frames before the cursor can be aimed through it.
function step1() {}
function step2() {}
function step3()
{
   aim("4 -3 0");
   dumpCursorIntersectionInfo();
}
function step4()
{
   echo("no controlled character: cursor calls " @ calls() @ ", getSelectedPlayer " @ PlayGui.getSelectedPlayer());
   takeControl();
}
function step5() { echo("-- over the floor"); }
function step6()
{
   echo("-- another control under the cursor");
   aim("27 -15 0");
}
function step7() { dumpCursorIntersectionInfo(); }
function step8()
{
   echo("-- back over the floor: the dump armed over the control prints now; then a presentation runs");
   aim("4 -3 0");
}
function step9() { testSetDoingPresentation(true); }
function step10()
{
   testSetDoingPresentation(false);
   $ShowingVornsFirstSpecialAttack = true;
   echo("-- a tutorial shows");
}
function step11()
{
   $ShowingVornsFirstSpecialAttack = false;
   PlayGui.disableCharacterInteraction();
   echo("-- interaction disabled: clickingDisabled " @ testClickingDisabled());
}
function step12()
{
   PlayGui.enableCharacterInteraction();
   echo("-- enabled again: clickingDisabled " @ testClickingDisabled());
}
function step13()
{
   Hero.setAttackState();
   echo("-- the hero attacks outside combat");
}
function step14() { Hero.setIdleState(); }
function step15()
{
   echo("-- the button held over the ground, then moved");
   pushSdlEvent("mousedown", 1);
}
function step16()
{
   $held = $moves;
}
function step17()
{
   echo("  still coming while held: " @ ($moves > $held));
   aim("-6 -2 0");
}
function step18()
{
   PlayGui.suspendMoveToClick();
   $moves = 0;
   echo("-- suspended; the button released over a person, pressed again over ground");
}
function step19()
{
   aim("4 3 2");
   pushSdlEvent("mouseup", 1);
}
function step20()
{
   aim("4 -3 0");
   pushSdlEvent("mousedown", 1);
}
function step21()
{
   echo("  moves while suspended: " @ $moves);
   pushSdlEvent("mouseup", 1);
}
function step22() { pushSdlEvent("mousedown", 1); }
function step23()
{
   echo("  seen up over ground, pressed again: moving " @ ($moves > 0));
   pushSdlEvent("mouseup", 1);
}
function step24()
{
   echo("-- people offering contexts");
   $blinks = testBorderBlinkCount();
   aim("4 3 2");
}
function step25()
{
   echo("  the border blinks: " @ (testBorderBlinkCount() > $blinks));
   aim("-4 3 2");
}
function step26()
{
   $blinks = testBorderBlinkCount();
   aim("-4 3 2");
}
function step27()
{
   echo("  direction \"map\": no blink " @ (testBorderBlinkCount() == $blinks));
   aim("12 0 2");
}
function step28() { aim("0 13 2"); }
function step29()
{
   echo("  13 units away: the context object cleared, a click opens nothing");
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}
function step30()
{
   echo("-- a bystander of low priority in front of a person");
   aim("-4 -3 5");
}
function step31() { dumpCursorIntersectionInfo(); }
function step32()
{
   echo("-- a click over the ground within one frame");
   aim("3 -4 0");
   $moves = 0;
}
function step33()
{
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}
function step34()
{
   echo("  it walks once: " @ $moves);
   ServerConnection.delete();
}
runViewSteps();
