// The frame set: frames from column and row offsets, children in reading
// order, the script methods and their errors, balancing on resize, and
// dragging the dividers within the frames' least sizes.
exec("./canvasSteps.cs");
createCanvas("Frame sets");
exec("./containerSteps.cs");
new GuiControlProfile(GuiDefaultProfile) { modal = true; };

function frames(%set)
{
   %text = "";
   for (%i = 0; %i < %set.getCount(); %i++)
      %text = %text @ "  [" @ rectOf(%set.getObject(%i)) @ "]";
   echo("  columns" @ offsets(%set, "Column") @ ", rows" @ offsets(%set, "Row") @ ";" @ %text);
}
function offsets(%set, %kind)
{
   %text = "";
   %count = %kind $= "Column" ? %set.getColumnCount() : %set.getRowCount();
   for (%i = 0; %i < %count; %i++)
      %text = %text SPC (%kind $= "Column" ? %set.getColumnOffset(%i) : %set.getRowOffset(%i));
   return %text;
}

new GuiControl(Screen) { Extent = "1280 800"; };
Canvas.setContent(Screen);

echo("a new set: one column and one row at 0, its child fills it");
Screen.add(new GuiFrameSetCtrl(Set) { Extent = "300 200"; });
Set.add(new GuiControl(A));
frames(Set);

echo("addColumn on 300 wide with borderWidth 4: offsets 0 and 152, frames 148 wide");
Set.add(new GuiControl(B));
Set.addColumn();
frames(Set);

echo("index and offset errors change nothing");
echo("  getColumnOffset(2): " @ Set.getColumnOffset(2));
echo("  getRowOffset(-1): " @ Set.getRowOffset(-1));
Set.setColumnOffset(2, 10);
Set.setRowOffset(1, 10);
Set.resize(0, 0, 600, 200);
Set.addColumn();
frames(Set);
Set.setColumnOffset(1, 500);
Set.setColumnOffset(2, 100);
frames(Set);
echo("setColumnOffset(1, 250) lays out without balancing");
Set.setColumnOffset(1, 250);
frames(Set);

echo("the fourth child of 3 x 1 goes past the bottom-right corner, 64 x 64");
Set.add(new GuiControl(C));
Set.add(new GuiControl(D));
frames(Set);

echo("rows: addRow, removeRow; the children fill the frames in reading order");
Set.addRow();
frames(Set);
Set.removeRow();
Set.removeRow();
Set.removeRow();
echo("no rows: every child goes past the corner, also after a resize");
frames(Set);
Set.resize(0, 0, 300, 100);
frames(Set);
Set.addRow();
Set.removeColumn();
Set.removeColumn();
Set.removeColumn();
Set.removeColumn();
Set.resize(0, 0, 600, 200);
frames(Set);
Set.delete();

echo("autoBalance scales the offsets with the control; without it a resize spreads them evenly");
Screen.add(new GuiFrameSetCtrl(Balanced) { Extent = "400 200"; columns = "0 100"; autoBalance = true;
   new GuiControl(); new GuiControl(); });
Balanced.resize(0, 0, 800, 200);
frames(Balanced);
Balanced.autoBalance = false;
Balanced.resize(0, 0, 400, 200);
frames(Balanced);
Balanced.delete();
echo("the last frames are pushed back inside to their least widths (the children's MinExtent)");
Screen.add(new GuiFrameSetCtrl(Pushed) { Extent = "400 200"; columns = "0 200 350";
   new GuiControl() { MinExtent = "120 2"; }; new GuiControl() { MinExtent = "100 2"; };
   new GuiControl() { MinExtent = "150 2"; }; });
frames(Pushed);
Pushed.delete();

echo("frame methods: bad indexes, wrongly cased states and negative least sizes");
Screen.add(new GuiFrameSetCtrl(Drag) { Extent = "600 200"; columns = "0 296"; rows = "0";
   borderColor = "255 0 0 255";
   new GuiControl(Left); new GuiControl(Right); });
frames(Drag);
Drag.frameMovable(2, "alwaysOff");
Drag.frameMovable(-1, "alwaysOff");
Drag.frameMovable(0, "AlwaysOff");
Drag.frameBorder(0, "ALWAYSON");
Drag.frameMinExtent(5, 100, 100);
Drag.frameMinExtent(0, -50, -50);

function step1()
{
   echo("dragging the divider (292-295) far left: it stops at the border width");
   mouseTo(293, 96);
   pushSdlEvent("mousedown", 1);
   mouseTo(0, 96);
}
function step2()
{
   pushSdlEvent("mouseup", 1);
   frames(Drag);
   echo("with a least width of 100 for the left frame it stops 100 + 4 from the edge");
   Drag.frameMinExtent(0, 100, 0);
   Drag.setColumnOffset(1, 296);
   mouseTo(293, 96);
   pushSdlEvent("mousedown", 1);
   mouseTo(0, 96);
}
function step3()
{
   pushSdlEvent("mouseup", 1);
   frames(Drag);
   echo("and a least width of 200 for the right frame stops it at 600 - 200");
   Drag.frameMinExtent(1, 200, 0);
   mouseTo(101, 96);
   pushSdlEvent("mousedown", 1);
   mouseTo(640, 96);
}
function step4()
{
   pushSdlEvent("mouseup", 1);
   frames(Drag);
   echo("a frame that may not move blocks its divider");
   Drag.frameMovable(1, "alwaysOff");
   mouseTo(397, 96);
   pushSdlEvent("mousedown", 1);
   mouseTo(200, 96);
}
function step5()
{
   pushSdlEvent("mouseup", 1);
   frames(Drag);
   echo("borderMovable alwaysOff starts no drag");
   Drag.frameMovable(1);
   Drag.borderMovable = "alwaysOff";
   mouseTo(397, 96);
   pushSdlEvent("mousedown", 1);
   mouseTo(200, 96);
}
function step6()
{
   pushSdlEvent("mouseup", 1);
   frames(Drag);
   echo("and neither does borderEnable alwaysOff");
   Drag.borderMovable = "dynamic";
   Drag.borderEnable = "alwaysOff";
   mouseTo(397, 96);
   pushSdlEvent("mousedown", 1);
   mouseTo(200, 96);
}
function step7()
{
   pushSdlEvent("mouseup", 1);
   frames(Drag);
   echo("back on, the drag works again");
   Drag.borderEnable = "alwaysOn";
   mouseTo(397, 96);
   pushSdlEvent("mousedown", 1);
   mouseTo(200, 96);
}
function step8()
{
   pushSdlEvent("mouseup", 1);
   frames(Drag);
}

runSteps();
