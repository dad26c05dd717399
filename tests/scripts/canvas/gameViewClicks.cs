// Clicks in the game view outside combat: a person offering a context
// opens its pop-up ("enableContext" with its place, height and the click's
// point) with the click sound; with contexts switched off every cursor is
// the default one and a click opens nothing; altContextClick opens the
// context only while the hero may move; moving off the object closes the
// pop-up ("disableContext"), as does moving while the pop-up names another
// object; a right click raises "onRightClicked" on the person (with the
// pass-through preference on it also grabs the mouse until released); a person
// deleted while its pop-up is open; and the drawing: nothing with the
// black-out full (the screen behind shows through), the floor without it.
exec("./gameViewSetup.cs");
FMODInit();
datablock ContextDatablock(TalkCtx) { Direction = "door"; };
datablock ContextDatablock(MapCtx) { Direction = "map"; };
person(Talker, "4 3 0").addContext(TalkCtx);
person(Reader, "-4 3 0").addContext(MapCtx);
// Behind the view a blue screen, which shows where the view draws nothing.
new GuiControlProfile(ScreenProfile) { opaque = true; fillColor = "0 0 255 255"; modal = true; };
Screen.setProfile(ScreenProfile);

function click()
{
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}
function Player::onRightClicked(%this) { echo("  onRightClicked " @ nameOf(%this)); }
function sounds()
{
   %text = "";
   for (%i = 0; %i < testSoundEventCount(); %i++)
      %text = %text @ " " @ getWord(testSoundEvent(%i), 0);
   testRecordSoundEvents(true);
   return %text $= "" ? " none" : %text;
}
// The screenshot pixel under a world point: the screenshot holds the GUI's
// part of the window (800 x 500 pixels for the canvas's 1280 x 800 units).
function pixelOf(%point)
{
   %p = PlayGui.project(getWord(%point, 0), getWord(%point, 1), getWord(%point, 2));
   return mFloor(getWord(%p, 0) * 0.625) SPC mFloor(getWord(%p, 1) * 0.625);
}

// The people take a few ticks to offer their contexts.
function step1() {}
function step2() {}
function step3()
{
   takeControl();
   testRecordSoundEvents(true);
   aim("4 3 2");
}
function step4()
{
   echo("-- a click on the person");
   click();
}
function step5()
{
   echo("  sounds:" @ sounds());
   echo("-- contexts off");
   PlayGui.allowContextPopup = false;
}
function step6() { click(); }
function step7()
{
   echo("  sounds:" @ sounds());
   PlayGui.allowContextPopup = true;
   echo("-- altContextClick with the hero locked, then free");
   Hero.ignoreMovement(true);
   PlayGui.altContextClick();
   Hero.ignoreMovement(false);
   PlayGui.altContextClick();
   echo("  sounds:" @ sounds());
}
function step8()
{
   echo("-- off the person: the pop-up closes at the next move");
   aim("4 -3 0");
}
function step9() { aim("4 -4 0"); }
function step10()
{
   echo("-- the pop-up set to another person than the one under the cursor");
   aim("4 3 2");
}
function step11()
{
   PlayGui.setPopupContext(Reader);
   aim("4.1 3 2");
}
function step12()
{
   PlayGui.setPopupContext(NoSuchObject);
   aim("4 3 2");
}
function step13()
{
   echo("-- a right click on the person");
   pushSdlEvent("mousedown", 3);
   pushSdlEvent("mouseup", 3);
}
// With the preference on, a right press grabs the mouse for the view and
// hides the cursor (the view's profile must take the keyboard focus); the
// button's release shows the cursor again.
new GuiControlProfile(GrabProfile) { modal = true; canKeyFocus = true; };
function grab()
{
   return "cursor on " @ Canvas.isCursorOn();
}
function step14()
{
   echo("-- the right button with its pass-through preference on");
   $pref::enableRightMousePassThrough = true;
   PlayGui.setProfile(GrabProfile);
   pushSdlEvent("mousedown", 3);
}
function step15()
{
   echo("  pressed: " @ grab());
   pushSdlEvent("mouseup", 3);
}
function step16()
{
   echo("  released: " @ grab());
   $pref::enableRightMousePassThrough = false;
}
function step17()
{
   echo("-- the person deleted while its pop-up is open");
   click();
}
function step18()
{
   Talker.delete();
   aim("4 -3 0");
}
function step19()
{
   click();
   echo("-- drawing: the black-out full, then none");
   testAddLight(3, "0 0 10", "0 0 0", "0.6 0.6 0.6", 1000, 0);
   ServerConnection.setBlackOut(true, 0);
}
function step20()
{
   $frames = $TSControl::frameCount;
   screenShot("blackOut.png", "PNG");
}
function step21()
{
   %at = pixelOf("-6 -6 0");
   echo("  with the black-out full the view draws nothing: " @ ($TSControl::frameCount == $frames) @
        ", the screen behind it shows: " @ testImagePixel("blackOut.png", getWord(%at, 0), getWord(%at, 1)));
   ServerConnection.setBlackOut(false, 0);
}
function step22()
{
   echo("  without it the view draws: " @ ($TSControl::frameCount > $frames));
   screenShot("noBlackOut.png", "PNG");
}
function step23()
{
   // Two cells of the floor's checker board, lit by the ambient light.
   for (%i = 0; %i < 2; %i++)
   {
      %point = getWord("-6 6", %i) SPC "-6 0";
      %at = pixelOf(%point);
      echo("  the floor at " @ %point @ ": " @ testImagePixel("noBlackOut.png", getWord(%at, 0), getWord(%at, 1)));
   }
   ServerConnection.delete();
}
runViewSteps();
