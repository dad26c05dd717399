// Stacks, column arrays and radial arrays: where they put their children
// and how large they make themselves.
new GuiControlProfile(GuiDefaultProfile) {};

function places(%group)
{
   %text = "";
   for (%i = 0; %i < %group.getCount(); %i++)
      %text = %text @ " [" @ %group.getObject(%i).getPosition() @ " / " @ %group.getObject(%i).getExtent() @ "]";
   return %text;
}

echo("-- stacks");
new GuiStackControl(Down) {
   Position = "10 10";
   Extent = "100 100";
   Padding = 4;
   new GuiControl() { Extent = "50 20"; };
   new GuiControl() { Extent = "50 30"; };
};
echo("top to bottom:" @ places(Down) @ ", the stack at " @ Down.getPosition() @ " / " @ Down.getExtent());
Down.resize(10, 10, 80, 100);
echo("resized to 80 x 100: " @ Down.getPosition() @ " / " @ Down.getExtent());
Down.VertStacking = "Bottom to Top";
Down.resize(10, 10, 80, 100);
echo("bottom to top, resized to 80 x 100:" @ places(Down) @ ", the stack at " @ Down.getPosition() @ " / " @ Down.getExtent());
Down.bringToFront(Down.getObject(1));
echo("the second child first:" @ places(Down));

// Made vertical, the stack is 200 x 20; "Dynamic" then stacks across.
new GuiStackControl(Across) {
   HorizStacking = "Right to Left";
   Position = "0 0";
   Extent = "200 40";
   new GuiControl() { Extent = "30 10"; };
   new GuiControl() { Extent = "40 10"; };
};
Across.StackingType = "Dynamic";
Across.updateStack();
echo("dynamic, wider than tall, right to left:" @ places(Across) @ ", the stack at " @ Across.getPosition() @ " / " @ Across.getExtent());
Across.getObject(0).setExtent(60, 10);
echo("a child grows:" @ places(Across) @ ", the stack at " @ Across.getPosition() @ " / " @ Across.getExtent());
Across.getObject(0).delete();
echo("a child leaves:" @ places(Across) @ ", the stack at " @ Across.getPosition() @ " / " @ Across.getExtent());

// With scaleChildren a child sized by its own rule is resized by the
// layout and tells the stack, which starts no second layout from inside
// the first.
new GuiStackControl(Scaled) {
   scaleChildren = true;
   Extent = "100 100";
   new GuiControl() { HorizSizing = "width"; Extent = "50 10"; };
};
Scaled.resize(0, 0, 200, 100);
echo("scaled children:" @ places(Scaled) @ ", the stack " @ Scaled.getExtent());
Scaled.StackingType = "Sideways";
Scaled.add(new GuiControl() { Position = "7 7"; Extent = "10 10"; });
echo("an unknown stacking places nothing:" @ places(Scaled));
Scaled.StackingType = "Vertical";
Scaled.Padding = "nan";
Scaled.updateStack();
echo("a padding that is not a number:" @ places(Scaled) @ ", the stack " @ Scaled.getExtent());

echo("-- column arrays");
new GuiControlArrayControl(Table) {
   colCount = 2;
   colSizes = "100 -1";
   colSpacing = 10;
   Extent = "300 200";
   new GuiControl() {};
   new GuiControl() {};
   new GuiControl() {};
   new GuiControl() {};
};
Table.resize(0, 0, 300, 200);
echo("2 columns, 100 and the rest:" @ places(Table));
Table.colCount = 3;
Table.colSizes = "50";
Table.rowSize = -1;
Table.getObject(0).setExtent(10, 40);
Table.resize(0, 0, 300, 200);
echo("3 columns, one size given, rows as tall as the children:" @ places(Table));
Table.colCount = 2000000000;
Table.colSizes = "-1 70";
Table.rowSize = 30;
Table.resize(0, 0, 300, 200);
echo("a huge column count, the rest first:" @ places(Table));
Table.colCount = 0;
Table.getObject(0).resize(5, 5, 20, 20);
Table.resize(0, 0, 300, 200);
echo("no columns moves nothing:" @ places(Table));

echo("-- radial arrays");
new GuiRadialArrayCtrl(Dial) {
   angle = 30;
   scale = 10;
   Extent = "100 100";
   new GuiControl() { Extent = "10 10"; };
   new GuiControl() { Extent = "10 10"; };
};
Dial.add(new GuiControl() { Extent = "10 10"; });
echo("three 30 degrees apart on radius 10:" @ places(Dial));
Dial.angle = 90;
Dial.resize(0, 0, 100, 100);
echo("90 degrees apart:" @ places(Dial));
