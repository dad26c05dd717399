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
function step7() { ServerConnection.delete(); }
runViewSteps();
