// Shared by the tests of the sample's tools, which run in a copy of the
// sample game folder: its profiles, cursors, skins, fonts and shapes, and
// its tool scripts (tools.cs, inspector.cs, viewer.cs) as the game runs
// them, worked only by input queued into the platform (queueInputEvent)
// through the canvas.  A stand-in for the screen the player is on is the
// content, with a stand-in for the presentation layer the game keeps above
// every screen once it has begun (a plain dialog of layer 4, so that the
// canvas rebuilds its accelerator keys from that layer alone whenever a
// dialog or a pop-up list closes); the tools' keys are bound as the sample
// binds them.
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
new GuiControl(PresentationStandIn) { Extent = "1280 800"; };
Canvas.pushDialog(PresentationStandIn, 4);

// Runs the functions named in $steps one a frame (32 ms apart, so that
// what one step queued has reached the controls by the next).
function next()
{
   if ($step < getWordCount($steps))
      schedule(32, 0, getWord($steps, $step));
   $step += 1;
}

// The window pixel of a point of the canvas: the 1280 x 800 layout is fitted
// into the window (800 x 600 here), its scale and bands read from the
// canvas's own conversion the other way.
function windowX(%x)
{
   %origin = getWord(screenToGlobalCoord("0 0"), 0);
   return mFloor((%x - %origin) * 100 / (getWord(screenToGlobalCoord("100 0"), 0) - %origin));
}
function windowY(%y)
{
   %origin = getWord(screenToGlobalCoord("0 0"), 1);
   return mFloor((%y - %origin) * 100 / (getWord(screenToGlobalCoord("0 100"), 1) - %origin));
}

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

/// The colour of a screenshot at a canvas point, as "r g b" (a screenshot
/// holds the part of the window that shows the layout).
function pixelAt(%image, %x, %y)
{
   return getWords(testImagePixel(%image, windowX(%x) - windowX(0), windowY(%y) - windowY(0)), 0, 2);
}
/// Whether a colour "r g b" is within 8 of another on every channel.
function near(%colour, %want)
{
   for (%i = 0; %i < 3; %i++)
      if (mAbs(getWord(%colour, %i) - getWord(%want, %i)) > 8)
         return false;
   return true;
}

// The object inspector's rows.

/// The row of the inspector for a field, or 0.
function rowOf(%field)
{
   for (%g = 0; %g < SampleInspector.getCount(); %g++)
   {
      %stack = SampleInspector.getObject(%g).getObject(0);
      for (%r = 0; %r < %stack.getCount(); %r++)
         if (testInspectorRowName(%stack.getObject(%r)) $= %field)
            return %stack.getObject(%r);
   }
   return 0;
}
/// The wheel over the inspector until a row is in its view (at most 100
/// steps), then the next step.
function scrollToRow(%field, %steps)
{
   if (%steps >= 100)
   {
      echo("the " @ %field @ " row does not come into view");
      next();
      return;
   }
   %view = canvasRect(SampleInspectorScroll);
   %row = canvasRect(rowOf(%field));
   %c = centreOf(SampleInspectorScroll);
   %wheel = 0;
   if (getWord(%row, 1) + getWord(%row, 3) > getWord(%view, 1) + getWord(%view, 3) - 4)
      %wheel = -1;
   else if (getWord(%row, 1) < getWord(%view, 1))
      %wheel = 1;
   if (%wheel)
   {
      queueInputEvent("wheel", %wheel, windowX(getWord(%c, 0)), windowY(getWord(%c, 1)));
      schedule(32, 0, scrollToRow, %field, %steps + 1);
      return;
   }
   next();
}
/// Whether a field's name fits the caption column of its row in a
/// screenshot: a name cut by the column leaves dark text pixels at the
/// column's right edge.
function captionFits(%image, %field)
{
   %row = rowOf(%field);
   %p = %row.getGlobalPosition();
   %column = mFloor(getWord(%row.getExtent(), 0) * 0.35);
   %dark = 0;
   for (%x = %column - 8; %x <= %column - 2; %x += 2)
      for (%y = 3; %y < 18; %y += 2)
         if (getWord(pixelAt(%image, getWord(%p, 0) + %x, getWord(%p, 1) + %y), 0) < 120)
            %dark++;
   return %dark == 0;
}
