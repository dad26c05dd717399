// The game view while the world is hidden (SetRenderWorld, which the Flash
// transition turns off while its movie covers the screen): the view draws
// no world (the blue screen behind it shows where the floor was) and picks
// nothing (a person offering a context under the cursor gives the default
// cursor and no hover); with the world shown again it draws the floor and
// picks the person.
exec("./gameViewSetup.cs");
datablock ContextDatablock(TalkCtx) { Direction = "door"; };
person(Talker, "4 3 0").addContext(TalkCtx);
new GuiControlProfile(ScreenProfile) { opaque = true; fillColor = "0 0 255 255"; modal = true; };
Screen.setProfile(ScreenProfile);
testAddLight(3, "0 0 10", "0 0 0", "0.6 0.6 0.6", 1000, 0);

function pixelOf(%point)
{
   %p = PlayGui.project(getWord(%point, 0), getWord(%point, 1), getWord(%point, 2));
   return mFloor(getWord(%p, 0) * 0.625) SPC mFloor(getWord(%p, 1) * 0.625);
}
function floorPixel(%image)
{
   %at = pixelOf("-6 -6 0");
   return testImagePixel(%image, getWord(%at, 0), getWord(%at, 1));
}

// The people take a few ticks to offer their contexts; the view projects
// through its last drawn frame, so it draws once before the world goes.
function step1() {}
function step2() {}
function step3()
{
   takeControl();
   echo("-- the world hidden, the cursor on the person");
   SetRenderWorld(false);
   aim("4 3 2");
}
function step4() { screenShot("hidden.png", "PNG"); }
function step5()
{
   echo("  the floor's place shows the screen behind: " @ floorPixel("hidden.png"));
   echo("-- the world shown again");
   SetRenderWorld(true);
   aim("4.1 3 2");
}
function step6() { screenShot("shown.png", "PNG"); }
function step7()
{
   echo("  the floor: " @ floorPixel("shown.png"));
   ServerConnection.delete();
}
runViewSteps();
