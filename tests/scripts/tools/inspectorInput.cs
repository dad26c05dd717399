// The object inspector of the sample's tools, worked by the mouse and the
// keys: on the tools screen I inspects the GUI editor's selection; a value
// typed into a row's box and confirmed with Return moves the control; a
// check box row draws its box from the check box skin and a click clears
// and sets the field; a click on a section's header collapses it and
// another opens it; the enumeration and profile rows pick from their
// lists; the field names fit their column; a datablock row picks the
// object's datablock from its list; a colour row's button opens the colour
// picker, whose clicks pick the colour the row takes.
exec("./toolSteps.cs");

function first() { return SampleTestGui.getObject(0); }

function sectionOf(%caption)
{
   for (%g = 0; %g < SampleInspector.getCount(); %g++)
      if (SampleInspector.getObject(%g).caption $= %caption)
         return SampleInspector.getObject(%g);
   return 0;
}
function editorOf(%field) { return rowOf(%field).getObject(0); }
/// The child of a row of a class: a colour row holds its "..." button and
/// its text box.
function childOf(%field, %class)
{
   %row = rowOf(%field);
   for (%i = 0; %i < %row.getCount(); %i++)
      if (%row.getObject(%i).getClassName() $= %class)
         return %row.getObject(%i);
   return 0;
}
/// A click at the centre of a control.
function clickOn(%control)
{
   %c = centreOf(%control);
   clickAt(getWord(%c, 0), getWord(%c, 1));
}
/// A click on an entry of the open pop-up list.
function pickFromList(%text)
{
   %list = Canvas.getObject(Canvas.getCount() - 1).getObject(0).getObject(0);
   %row = %list.findTextIndex(%text);
   %height = getWord(%list.getExtent(), 1) / %list.rowCount();
   %p = %list.getGlobalPosition();
   moveTo(getWord(%p, 0) + 30, getWord(%p, 1) + (%row + 0.5) * %height);
   clickAt(getWord(%p, 0) + 30, getWord(%p, 1) + (%row + 0.5) * %height);
}

$steps = "openTools selectFirst openInspector clickPosition typePosition confirmed shootBox " @
         "clickVisible shootCleared clickVisibleAgain clickHeader wait wait wait wait collapsed " @
         "wait wait wait wait openSizing pickSizing openProfile pickProfile checkNames inspectCamera " @
         "scrollToDataBlock openDataBlock pickDataBlock wait pickedDataBlock closeInspector " @
         "openClassList pickPicker inspectPicker scrollToColour openColours wait pickHue wait wait pickShade wait " @
         "wait confirmColour done";

function openTools()
{
   moveTo(640, 400);
   tap("t");
   next();
}
function selectFirst()
{
   clickOn(first());
   next();
}
function openInspector()
{
   tap("i");
   next();
}
function clickPosition()
{
   echo("I inspects the editor's selection: " @ (SampleInspector.getInspectObject() == first().getId()) @
        ", sections:");
   for (%g = 0; %g < SampleInspector.getCount(); %g++)
      echo("  " @ SampleInspector.getObject(%g).caption @ " " @ getWord(SampleInspector.getObject(%g).getExtent(), 1) @ " high");
   echo("the position row reads " @ editorOf("position").getText());
   clickOn(editorOf("position"));
   next();
}
function typePosition()
{
   // Ctrl+U clears the box.
   tap("u", "ctrl");
   typeText("3 0 0 space 2 0 0");
   next();
}
function confirmed()
{
   echo("typed: " @ editorOf("position").getText() @ "; the control is still at " @ first().getPosition());
   tap("return");
   schedule(200, 0, next);
}
function shootBox()
{
   echo("Return: the control is at " @ first().getPosition() @ ", the row reads " @ editorOf("position").getText());
   screenShot("ticked.png", "PNG");
   next();
}
/// The box of a check box row (drawn 4 units in from the row's editor,
/// centred on its height): a point of its fill below the mark.
function boxPixel(%image)
{
   %p = editorOf("Visible").getGlobalPosition();
   %h = getWord(editorOf("Visible").getExtent(), 1);
   return pixelAt(%image, getWord(%p, 0) + 12, getWord(%p, 1) + %h / 2 + 4);
}
function clickVisible()
{
   echo("the Visible box is drawn ticked (the skin's blue): " @ near(boxPixel("ticked.png"), "60 120 220"));
   clickOn(editorOf("Visible"));
   schedule(200, 0, next);
}
function shootCleared()
{
   echo("a click on it: the control is visible " @ first().isVisible());
   screenShot("cleared.png", "PNG");
   next();
}
function clickVisibleAgain()
{
   echo("the box is drawn empty (the skin's white): " @ near(boxPixel("cleared.png"), "250 250 250"));
   clickOn(editorOf("Visible"));
   next();
}
function clickHeader()
{
   echo("a second click: visible " @ first().isVisible());
   %p = sectionOf("ToolTip").getGlobalPosition();
   clickAt(getWord(%p, 0) + 120, getWord(%p, 1) + 9);
   next();
}
function wait() { next(); }
function collapsed()
{
   echo("a click on the ToolTip header: " @ getWord(sectionOf("ToolTip").getExtent(), 1) @ " high");
   %p = sectionOf("ToolTip").getGlobalPosition();
   clickAt(getWord(%p, 0) + 120, getWord(%p, 1) + 9);
   next();
}
function openSizing()
{
   echo("another click: " @ getWord(sectionOf("ToolTip").getExtent(), 1) @ " high");
   clickOn(editorOf("HorizSizing"));
   next();
}
function pickSizing()
{
   pickFromList("center");
   next();
}
function openProfile()
{
   echo("HorizSizing picked from its list: " @ first().HorizSizing @ ", the row shows " @ editorOf("HorizSizing").getText());
   clickOn(editorOf("Profile"));
   next();
}
function pickProfile()
{
   pickFromList("SampleEditedProfile");
   next();
}
function checkNames()
{
   echo("Profile picked from its list: " @ first().profile);
   // The longest name of a control's fields is canSaveDynamicFields.
   screenShot("names.png", "PNG");
   echo("the canSaveDynamicFields caption fits its column: " @ captionFits("names.png", "canSaveDynamicFields"));
   next();
}
// An object with a datablock (a camera in the world, here alone) in the
// open inspector: its dataBlock row lists the datablocks of its class.
datablock CameraData(NearCam) { category = "cameras"; };
datablock CameraData(FarCam) { category = "cameras"; };
new Camera(InspectedCam) { dataBlock = NearCam; };
function inspectCamera()
{
   SampleInspector.inspect(InspectedCam);
   next();
}
function scrollToDataBlock() { scrollToRow("dataBlock"); }
function openDataBlock()
{
   echo("the camera's dataBlock row: " @ rowOf("dataBlock").getClassName() @ " showing " @
        editorOf("dataBlock").getText());
   clickOn(editorOf("dataBlock"));
   next();
}
function pickDataBlock()
{
   pickFromList("FarCam");
   next();
}
function pickedDataBlock()
{
   echo("FarCam picked from its list: the camera's datablock is " @ InspectedCam.dataBlock.getName() @
        ", the row shows " @ editorOf("dataBlock").getText());
   next();
}
function closeInspector()
{
   tap("i");
   next();
}
// A control with colour fields, added from the class pop-up and inspected.
function openClassList()
{
   echo("I again: the inspector shows " @ SampleInspectorLayer.isAwake());
   clickOn(SampleClassList);
   next();
}
function pickPicker()
{
   pickFromList("GuiColorPickerCtrl");
   next();
}
function inspectPicker()
{
   $picker = getWord(SampleEditor.getSelected(), 0);
   echo("a " @ $picker.getClassName() @ " added, its BaseColor " @ $picker.BaseColor);
   tap("i");
   next();
}
function scrollToColour() { scrollToRow("BaseColor"); }
function openColours()
{
   echo("I inspects it: " @ (SampleInspector.getInspectObject() == $picker.getId()));
   clickOn(childOf("BaseColor", "GuiButtonCtrl"));
   next();
}
function pickHue()
{
   echo("its BaseColor row's button opens the colour picker: " @ SampleColorLayer.isAwake());
   // Half way along the strip of hues: between cyan and green.
   %r = canvasRect(SampleColorHue);
   clickAt(getWord(%r, 0) + getWord(%r, 2) / 2, getWord(%r, 1) + getWord(%r, 3) / 2);
   next();
}
function pickShade()
{
   // The top right corner of the square: that hue at its full strength.
   %r = canvasRect(SampleColorShade);
   clickAt(getWord(%r, 0) + getWord(%r, 2) - 3, getWord(%r, 1) + 3);
   next();
}
function confirmColour()
{
   echo(SampleColorText.getText() $= "" ? "nothing picked" : "a colour picked");
   clickOn(SampleColorWindow.getObject(3));
   schedule(100, 0, done);
}
function done()
{
   %c = $picker.BaseColor;
   echo("OK: the picker is down " @ !SampleColorLayer.isAwake() @ "; BaseColor is green, a little blue: " @
        (getWord(%c, 0) < 0.1 && getWord(%c, 1) > 0.9 && getWord(%c, 2) > 0.3 && getWord(%c, 2) < 0.7) @
        ", the row shows it: " @ (childOf("BaseColor", "GuiTextEditCtrl").getText() $= %c));
   quit();
}
next();
