// The shape viewer and the source view of the sample's tools, worked by
// the mouse and the keys: V opens them on the spinner and a script (here
// this folder's toolSteps.cs, which changes less often than main.cs); the
// view's camera zooms with the wheel and turns with a drag only while Alt
// is held; the panel's buttons, lists and sliders answer clicks; the
// source view scrolls with the wheel, selects a line by a click and sets
// and clears a break mark by a click in its gutter.
exec("./toolSteps.cs");
$SampleSourceFile = "toolSteps.cs";

/// The orbit distance and the camera's yaw, from the camera's state.
function camera()
{
   %text = testShowCamera();
   for (%i = 0; %i < getWordCount(%text); %i++)
   {
      if (getWord(%text, %i) $= "dist")
         %dist = getWord(%text, %i + 1);
      if (getWord(%text, %i) $= "rot")
         %yaw = getWord(%text, %i + 3);
   }
   return "distance " @ %dist @ ", yaw " @ %yaw;
}
function clickOn(%control)
{
   %c = centreOf(%control);
   clickAt(getWord(%c, 0), getWord(%c, 1));
}
/// The lines of the shown script, to find a line's row in the source view.
function lineCount()
{
   %reader = new FileObject();
   %reader.openForRead($SampleSourceFile);
   for (%n = 0; !%reader.isEOF(); %n++)
      %reader.readLine();
   %reader.delete();
   return %n;
}

// The camera takes the wheel's zoom at the frame after it, and the panel
// moves the thread to its slider then too: those steps wait a frame.
$steps = "openViewer wheelPlain wait wheelAlt wait dragPlain dragAlt newThread pickSequence stop " @
         "slide wait pickDetail wait play scrollSource clickLine wait shootLine setBreak shootBreak clearBreak closeViewer done";
function wait() { next(); }

function openViewer()
{
   moveTo(640, 400);
   tap("v");
   next();
}
function wheelPlain()
{
   echo("the camera: " @ camera());
   %c = centreOf(SampleShowView);
   queueInputEvent("wheel", 2, windowX(getWord(%c, 0)), windowY(getWord(%c, 1)));
   next();
}
function wheelAlt()
{
   echo("the wheel without Alt: " @ camera());
   %c = centreOf(SampleShowView);
   queueInputEvent("key", "alt");
   queueInputEvent("wheel", -2, windowX(getWord(%c, 0)), windowY(getWord(%c, 1)));
   queueInputEvent("keyup", "alt");
   next();
}
function dragPlain()
{
   echo("two wheel steps down with Alt held: " @ camera());
   %c = centreOf(SampleShowView);
   dragFrom(getWord(%c, 0), getWord(%c, 1), getWord(%c, 0) + 80, getWord(%c, 1));
   next();
}
function dragAlt()
{
   echo("a drag without Alt: " @ camera());
   %c = centreOf(SampleShowView);
   queueInputEvent("key", "alt");
   dragFrom(getWord(%c, 0), getWord(%c, 1), getWord(%c, 0) + 80, getWord(%c, 1));
   queueInputEvent("keyup", "alt");
   next();
}
function newThread()
{
   echo("a drag of 80 to the right with Alt held: " @ camera());
   echo("the panel: " @ testShowState());
   clickOn(SampleNewThreadButton);
   next();
}
/// A click on a row of one of the panel's lists.
function clickRow(%list, %row)
{
   %p = %list.getGlobalPosition();
   %height = getWord(%list.getExtent(), 1) / %list.rowCount();
   clickAt(getWord(%p, 0) + 20, getWord(%p, 1) + (%row + 0.5) * %height);
}
function pickSequence()
{
   echo("New thread: " @ testShowState() @ ", the thread list selects row " @ threadList.getSelectedRow());
   clickRow(sequenceList, 1);
   next();
}
function stop()
{
   echo("a click on the second sequence: " @ testShowState());
   clickOn(SampleStopButton);
   next();
}
function slide()
{
   echo("Stop: " @ testShowState());
   // The position slider, dragged from its left end to three quarters.
   %r = canvasRect(threadPosition);
   %y = getWord(%r, 1) + getWord(%r, 3) / 2;
   dragFrom(getWord(%r, 0) + 2, %y, getWord(%r, 0) + getWord(%r, 2) * 0.75, %y);
   next();
}
function pickDetail()
{
   echo("the position slider dragged to three quarters: the thread stands at " @
        testShowThreadPos(threadList.getSelectedRow()));
   echo(showDetailInfoText1.getText());
   // Near the right end of the detail slider: the lowest of the three levels.
   %r = canvasRect(showDetailSlider);
   clickAt(getWord(%r, 0) + getWord(%r, 2) - 12, getWord(%r, 1) + getWord(%r, 3) / 2);
   next();
}
function play()
{
   echo("a click on the detail slider's right end: " @ showDetailInfoText1.getText());
   clickOn(SamplePlayButton);
   next();
}
function scrollSource()
{
   echo("Play: " @ testShowState());
   %c = centreOf(SampleSourceScroll);
   queueInputEvent("wheel", -10, windowX(getWord(%c, 0)), windowY(getWord(%c, 1)));
   next();
}
/// The canvas rectangle of a line (from 1) of the source view: "x y w h".
function lineRect(%line)
{
   %p = SampleSource.getGlobalPosition();
   %height = getWord(SampleSource.getExtent(), 1) / $lines;
   return getWord(%p, 0) SPC getWord(%p, 1) + (%line - 1) * %height SPC
          getWord(SampleSource.getExtent(), 0) SPC %height;
}
function clickLine()
{
   $lines = lineCount();
   echo("the wheel over the source: scrolled down " @ (SampleSourceScroll.getScrollPositionY() > 0));
   // The first line of code below the top of the view.
   %top = getWord(SampleSourceScroll.getGlobalPosition(), 1);
   %code = sampleCodeLines($SampleSourceFile);
   for (%i = 0; %i < getWordCount(%code); %i++)
   {
      $line = getWord(%code, %i);
      if (getWord(lineRect($line), 1) > %top + 20)
         break;
   }
   %r = lineRect($line);
   clickAt(getWord(%r, 0) + 120, getWord(%r, 1) + getWord(%r, 3) / 2);
   next();
}
function shootLine()
{
   screenShot("line.png", "PNG");
   next();
}
function setBreak()
{
   %r = lineRect($line);
   // Beyond the end of the line's text, inside the selected row's fill.
   echo("a click on a line selects it: " @ near(pixelAt("line.png", getWord(%r, 0) + 380,
        getWord(%r, 1) + getWord(%r, 3) / 2), "50 70 130"));
   clickAt(getWord(%r, 0) + 6, getWord(%r, 1) + getWord(%r, 3) / 2);
   schedule(100, 0, next);
}
function shootBreak()
{
   screenShot("break.png", "PNG");
   next();
}
function clearBreak()
{
   // The mark "#" in the profile's highlight colour at the gutter.
   %r = lineRect($line);
   %marked = false;
   for (%x = 4; %x < 12; %x += 2)
      for (%y = 2; %y < getWord(%r, 3) - 2; %y += 2)
         if (near(pixelAt("break.png", getWord(%r, 0) + %x, getWord(%r, 1) + %y), "255 120 110"))
            %marked = true;
   echo("the break mark is drawn in the gutter: " @ %marked);
   clickAt(getWord(%r, 0) + 6, getWord(%r, 1) + getWord(%r, 3) / 2);
   next();
}
function closeViewer()
{
   tap("v");
   next();
}
function done()
{
   echo("V again: the tool windows show " @ SampleViewer.isAwake());
   quit();
}
next();
