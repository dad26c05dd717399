// Shared by the tests of the sample's tools, which run in a copy of the
// sample game folder: its profiles, cursors, skins, fonts and shapes, and
// its tool scripts (tools.cs, inspector.cs, viewer.cs) as the game runs
// them, worked only by input queued into the platform (queueInputEvent)
// through the canvas.  A stand-in for the screen the player is on is the
// content; the tools' keys are bound as the sample binds them.
$fontPath = "fonts";
new ActionMap(GlobalActionMap);
GlobalActionMap.push();
function resetCanvas() {}
exec("./ui/profiles.cs");
createCanvas("Tools");
Canvas.setCursor(DefaultCursor);
exec("./tools.cs");
exec("./inspector.cs");
exec("./viewer.cs");
new ActionMap(sampleMap);
bindSampleToolKeys(sampleMap);
sampleMap.push();

new GuiControl(PlayerScreen) { Extent = "1280 800"; };
Canvas.setContent(PlayerScreen);

// Runs the functions named in $steps one a frame (32 ms apart, so that
// what one step queued has reached the controls by the next).
function next()
{
   if ($step < getWordCount($steps))
      schedule(32, 0, getWord($steps, $step));
   $step += 1;
}

// The window pixel of a point of the canvas (the 1280 x 800 layout is
// fitted into the window, here 800 x 600).
function windowX(%x) { return mFloor(%x * 0.625); }
function windowY(%y) { return mFloor(%y * 0.625 + 50); }

function moveTo(%x, %y) { queueInputEvent("move", windowX(%x), windowY(%y)); }
function pressAt(%x, %y, %button)
{
   queueInputEvent("down", %button $= "" ? 0 : %button, windowX(%x), windowY(%y));
}
function releaseAt(%x, %y, %button)
{
   queueInputEvent("up", %button $= "" ? 0 : %button, windowX(%x), windowY(%y));
}
function clickAt(%x, %y, %button)
{
   pressAt(%x, %y, %button);
   releaseAt(%x, %y, %button);
}
/// A press, moves in steps of a tenth of the way, and a release.
function dragFrom(%x0, %y0, %x1, %y1, %button)
{
   pressAt(%x0, %y0, %button);
   for (%i = 1; %i <= 10; %i++)
      moveTo(%x0 + (%x1 - %x0) * %i / 10, %y0 + (%y1 - %y0) * %i / 10);
   releaseAt(%x1, %y1, %button);
}
function tap(%key, %modifiers)
{
   queueInputEvent("key", %key, %modifiers);
   queueInputEvent("keyup", %key, %modifiers);
}
function typeText(%keys)
{
   for (%i = 0; %i < getWordCount(%keys); %i++)
      tap(getWord(%keys, %i));
}

/// A control's rectangle on the canvas: "x y w h".
function canvasRect(%control)
{
   return %control.getGlobalPosition() SPC %control.getExtent();
}
/// The canvas point of a control's centre.
function centreOf(%control)
{
   %p = %control.getGlobalPosition();
   %e = %control.getExtent();
   return getWord(%p, 0) + getWord(%e, 0) / 2 SPC getWord(%p, 1) + getWord(%e, 1) / 2;
}
