// The GUI editor of the sample's tools screen, worked by the mouse and the
// keys as a person works it: T opens the tools over the player's screen; a
// click selects a control, a drag moves it, the arrows nudge it, its
// corner knob resizes it, Shift adds a control, a drag on empty space
// selects by rectangle; Ctrl+C and Ctrl+V copy and paste, Delete deletes;
// the class pop-up adds a control; Ctrl+S saves the edited GUI into the
// user folder and Ctrl+O loads it back; T returns to the player's screen.
exec("./toolSteps.cs");

function first() { return SampleTestGui.getObject(0); }
function second() { return SampleTestGui.getObject(1); }
function label() { return SampleTestGui.getObject(2); }
function bounds(%control) { return %control.getPosition() @ ", " @ %control.getExtent(); }
function selection()
{
   %ids = SampleEditor.getSelected();
   %text = getWordCount(%ids) @ " selected:";
   for (%i = 0; %i < getWordCount(%ids); %i++)
   {
      %control = getWord(%ids, %i);
      %text = %text SPC %control.getClassName() @ "(" @ %control.text @ ")";
   }
   return %text;
}

$steps = "openTools clickFirst dragFirst nudgeFirst resizeFirst addSecond selectByRectangle " @
         "copyAndPaste deletePasted openClassList pickClass saveGui deleteNew loadGui " @
         "closeTools done";

function openTools()
{
   echo("the player's screen: " @ Canvas.getContent().getName());
   moveTo(640, 400);
   tap("t");
   next();
}
function clickFirst()
{
   echo("the screen now: " @ Canvas.getContent().getName());
   %c = centreOf(first());
   clickAt(getWord(%c, 0), getWord(%c, 1));
   next();
}
function dragFirst()
{
   echo("a click on the first button: " @ selection() @ "; the status line: " @
        SampleToolStatus.getText());
   %c = centreOf(first());
   dragFrom(getWord(%c, 0), getWord(%c, 1), getWord(%c, 0) + 240, getWord(%c, 1) + 40);
   next();
}
function nudgeFirst()
{
   echo("dragged 240 right and 40 down: " @ bounds(first()));
   tap("right");
   tap("right");
   tap("down", "shift");
   next();
}
function resizeFirst()
{
   echo("Right twice and Shift+Down: " @ bounds(first()));
   %r = canvasRect(first());
   %x = getWord(%r, 0) + getWord(%r, 2) - 1;
   %y = getWord(%r, 1) + getWord(%r, 3) - 1;
   dragFrom(%x, %y, %x + 40, %y + 16);
   next();
}
function addSecond()
{
   echo("its bottom right knob dragged by 40, 16: " @ bounds(first()));
   %c = centreOf(second());
   queueInputEvent("key", "shift");
   clickAt(getWord(%c, 0), getWord(%c, 1));
   queueInputEvent("keyup", "shift");
   next();
}
function selectByRectangle()
{
   echo("a Shift+click on the second: " @ selection());
   // From empty space below them, over every control of the test GUI.
   %p = SampleTestGui.getGlobalPosition();
   dragFrom(getWord(%p, 0) + 720, getWord(%p, 1) + 400, getWord(%p, 0) + 16, getWord(%p, 1) + 16);
   next();
}
function copyAndPaste()
{
   echo("a rectangle dragged over them: " @ selection());
   tap("c", "ctrl");
   tap("v", "ctrl");
   next();
}
function deletePasted()
{
   echo("Ctrl+C, Ctrl+V: the test GUI holds " @ SampleTestGui.getCount() @ " controls, the pasted copies " @
        selection());
   tap("delete");
   next();
}
function openClassList()
{
   echo("Delete: " @ SampleTestGui.getCount() @ " controls, " @ selection());
   %c = centreOf(SampleClassList);
   clickAt(getWord(%c, 0), getWord(%c, 1));
   next();
}
function pickClass()
{
   %list = Canvas.getObject(Canvas.getCount() - 1).getObject(0).getObject(0);
   echo("a click on the class pop-up opens its list of every class it offers: " @
        (%list.rowCount() == SampleClassList.size()));
   %row = %list.findTextIndex("GuiBitmapCtrl");
   %height = getWord(%list.getExtent(), 1) / %list.rowCount();
   %p = %list.getGlobalPosition();
   moveTo(getWord(%p, 0) + 40, getWord(%p, 1) + (%row + 0.5) * %height);
   clickAt(getWord(%p, 0) + 40, getWord(%p, 1) + (%row + 0.5) * %height);
   next();
}
function saveGui()
{
   %new = SampleTestGui.getObject(SampleTestGui.getCount() - 1);
   echo("a click on GuiBitmapCtrl: the pop-up shows " @ SampleClassList.getText() @ ", the test GUI holds " @
        SampleTestGui.getCount() @ " controls, " @ selection() @ " with the profile " @ %new.profile);
   tap("s", "ctrl");
   next();
}
function deleteNew()
{
   echo("Ctrl+S: the file is in the user folder: " @ isFile($SampleToolGuiFile));
   %c = centreOf(SampleTestGui.getObject(SampleTestGui.getCount() - 1));
   clickAt(getWord(%c, 0), getWord(%c, 1));
   tap("delete");
   next();
}
function loadGui()
{
   echo("the new control deleted: " @ SampleTestGui.getCount() @ " controls");
   tap("o", "ctrl");
   next();
}
function closeTools()
{
   echo("Ctrl+O: " @ SampleTestGui.getCount() @ " controls, the editor's root is the loaded GUI: " @
        (SampleTestGui.isAwake() && SampleTestGui.getGlobalPosition() $= SampleEditor.getGlobalPosition()));
   for (%i = 0; %i < SampleTestGui.getCount(); %i++)
      echo("  " @ SampleTestGui.getObject(%i).getClassName() @ " " @ bounds(SampleTestGui.getObject(%i)));
   tap("t");
   next();
}
function done()
{
   echo("T again: the screen is " @ Canvas.getContent().getName());
   quit();
}
next();
