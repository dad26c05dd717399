// Where the play screen shows the controlled character: each frame the
// character's drawing puts "PlayGui"'s projection of it (in window pixels)
// into the server copy, which the thumbstick control keeps on screen with.
// A character that is not controlled is left alone.
exec("./gameViewSetup.cs");
person(Walker, "5 -3 0");

// The view's projection in window pixels (its script method gives canvas units).
function shown(%obj)
{
   %p = %obj.getPosition();
   %q = PlayGui.project(getWord(%p, 0), getWord(%p, 1), getWord(%p, 2));
   %o = screenToGlobalCoord("0 0");
   %s = screenToGlobalCoord("800 600");
   %x = (getWord(%q, 0) - getWord(%o, 0)) * 800 / (getWord(%s, 0) - getWord(%o, 0));
   %y = (getWord(%q, 1) - getWord(%o, 1)) * 600 / (getWord(%s, 1) - getWord(%o, 1));
   return mFloatLength(%x, 1) SPC mFloatLength(%y, 1);
}
function kept(%obj)
{
   %s = testPlayerScreenPosition(%obj);
   return mFloatLength(getWord(%s, 0), 1) SPC mFloatLength(getWord(%s, 1), 1);
}

function step1() {}
function step2() { echo("not controlled: " @ kept(Hero) @ ", walker " @ kept(Walker)); takeControl(); }
function step3() {}
function step4()
{
   echo("controlled, at the view's centre: " @ kept(Hero) @ ", PlayGui projects " @ shown(Hero));
   echo("the walker's is left alone: " @ kept(Walker));
   Hero.setTransform("4 2 0 0 0 1 0");
}
function step5() {}
function step6() { echo("moved: " @ kept(Hero) @ ", PlayGui projects " @ shown(Hero)); }

// The thumbstick keeps the character on screen: near an edge of the window
// (200 pixels) a stick pushing out loses that axis, and the other one too
// unless it is pushed nearly all the way.  The right and bottom edges are
// the canvas's, in the window's pixels (the 800 x 500 view of an 800 x 600
// window ends at 800 and 550).
function push(%x, %y) { $left_stick_x = %x; $left_stick_y = %y; }
function report(%text)
{
   echo(%text @ ": " @ kept(Hero) @ ", stick " @ $left_stick_x SPC $left_stick_y);
   push(0, 0);
}
function step7() { Hero.setTransform("4 2 0 0 0 1 0"); }
function step8() { push(1, 0.5); }
function step9() { report("inside, pushed right"); Hero.setTransform("28 0 0 0 0 1 0"); }
function step10() { push(1, 0.5); }
function step11() { report("right edge, pushed right"); Hero.setTransform("0 -18 0 0 0 1 0"); }
function step12() { push(0.95, 1); }
function step13() { report("bottom edge, pushed down"); Hero.setTransform("-28 0 0 0 0 1 0"); }
function step14() { push(-1, 0.95); }
function step15() { report("left edge, pushed left"); }
function step16() { ServerConnection.delete(); }
runViewSteps();
