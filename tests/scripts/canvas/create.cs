// The one canvas: its window, its name, the GUI viewport inside the window,
// the retired cursor methods and the messages of bad arguments.
exec("./canvasSteps.cs");

echo("canvas before: " @ isObject(Canvas));
echo("created: " @ createCanvas("Canvas test"));
echo("canvas: " @ Canvas.getClassName() @ " in " @ Canvas.getGroup().getName() @
     ", content " @ Canvas.getContent() @ ", resolution " @ getRes());

// A second request raises the assertion and makes nothing.
$FP::DisableAsserts = false;
echo("again: " @ createCanvas("Another"));
Canvas.showCursor();
Canvas.hideCursor();
$FP::DisableAsserts = true;
%canvases = 0;
for (%i = 0; %i < GuiGroup.getCount(); %i++)
   if (GuiGroup.getObject(%i).getClassName() $= "GuiCanvas")
      %canvases++;
echo("canvases: " @ %canvases);
setCanvasTitle("Renamed");

// The viewport: 800 x 500 below a 50-pixel bar at aspect 1.6, then half the
// window's size in its middle at safe frame 0.5.
echo("aspect " @ getAspectRatio() @ ", safe frame " @ getSafeFrame());
echo("window 400 300 is " @ screenToGlobalCoord("400 300") @ "; corners " @
     screenToGlobalCoord("0 50") @ " and " @ screenToGlobalCoord("800 550"));
setSafeFrame(0.5);
echo("safe frame 0.5: corners " @ screenToGlobalCoord("200 175") @ " and " @
     screenToGlobalCoord("600 425"));
setSafeFrame(1);
setAspectRatio(2);
echo("aspect 2: corners " @ screenToGlobalCoord("0 100") @ " and " @
     screenToGlobalCoord("800 500"));
setAspectRatio(1.6);

// Names that are no controls or cursors.
new GuiControlProfile(GuiDefaultProfile) {};
Canvas.setContent(NoSuchControl);
Canvas.pushDialog(GuiDefaultProfile);
Canvas.popDialog(NoSuchControl);
Canvas.setFocus(NoSuchControl);
Canvas.setDefaultFocusForGui(NoSuchControl);
Canvas.setCursor(NoSuchCursor);
Canvas.setCursor(GuiDefaultProfile);
Canvas.setContent("");
Canvas.setFocus("");
echo("content " @ Canvas.getContent() @ ", focus " @ Canvas.getFocus() @ ", mouse control " @
     Canvas.getMouseControl());

// Cursor state.
echo("cursor on " @ Canvas.isCursorOn() @ ", shown " @ Canvas.isCursorShown() @
     ", left button " @ Canvas.isMouseButtonDown());
Canvas.cursorOff();
Canvas.showCursorAndEnableMovement(false);
echo("cursor on " @ Canvas.isCursorOn() @ ", shown " @ Canvas.isCursorShown());
Canvas.cursorOn();
Canvas.showCursorAndEnableMovement(true);
echo("logical interface " @ Canvas.isLogicalInterfaceEnabled());
Canvas.enableLogicalInterface(true);
echo("logical interface " @ Canvas.isLogicalInterfaceEnabled());
Canvas.repaint();
Canvas.reset();
