// The list box: items with colours and comments, single and multiple
// selection by script and by clicks with Ctrl and Shift, double clicks, the
// selection texts, and the warnings of bad indices and colours.
exec("./canvasSteps.cs");
createCanvas("ListBox");
exec("./containerSteps.cs");
new GuiControlProfile(GuiDefaultProfile) { modal = true; fontType = "Blambot Casual"; fontSize = 24; };
new GuiControlProfile(ScrollProfile) { bitmap = "ui/scroll"; modal = true; };

function GuiListBoxCtrl::onSelect(%this, %index, %text)
{
   echo("  onSelect " @ %this.getName() @ " " @ %index @ " \"" @ %text @ "\"");
}
function GuiListBoxCtrl::onUnSelect(%this, %index, %text)
{
   echo("  onUnSelect " @ %this.getName() @ " " @ %index @ " \"" @ %text @ "\"");
}
function Single::onDoubleClick(%this) { echo("  onDoubleClick " @ %this.getName()); }
function Multi::onDoubleClick(%this) { echo("  onDoubleClick " @ %this.getName()); }

function items(%list)
{
   %text = "";
   for (%i = 0; %i < %list.getItemCount(); %i++)
      %text = %text @ "[" @ %list.getItemText(%i) @ "]";
   return %text;
}
function selection(%list)
{
   return "item " @ %list.getSelectedItem() @ ", items \"" @ %list.getSelectedItems() @ "\", count " @
          %list.getSelCount();
}

// Rows of the 24-point font are 30 high: item i of Multi and Single starts at
// canvas y 100 + 30i.
new GuiControl(Screen) {
   Extent = "1280 800";
   new GuiScrollCtrl(MultiScroll) {
      Profile = ScrollProfile;
      Position = "100 99";
      Extent = "300 400";
      new GuiListBoxCtrl(Multi) { Position = "1 1"; };
   };
   new GuiListBoxCtrl(Single) { Position = "600 100"; FitParentWidth = false;
      AllowMultipleSelections = false; AltCommand = "echo(\"  alt command\");"; };
   new GuiListBoxCtrl(Spare) { Position = "900 100"; FitParentWidth = false; MinExtent = "0 0"; };
};
Canvas.setContent(Screen);

echo("an empty list without a parent to fit is " @ Spare.getExtent() @ "; inside a scroll control " @
     Multi.getExtent());
for (%i = 0; %i < 10; %i++)
   Multi.addItem("item " @ %i);
for (%i = 0; %i < 5; %i++)
   Single.addItem("single " @ %i);
echo("after ten items " @ Multi.getExtent() @ "; the single list " @ Single.getExtent());

echo("insertItem: before an index, past the end appends, below 0 inserts first");
Spare.addItem("b");
Spare.insertItem("a", 0);
Spare.insertItem("z", 99);
Spare.insertItem("first", -5);
echo("  " @ items(Spare) @ " " @ Spare.getExtent());
echo("a colour of two numbers adds nothing; three numbers add a swatch");
Spare.addItem("grey", "0.5 0.5");
Spare.addItem("red", "1 0 0");
echo("  " @ Spare.getItemCount() @ " items");
echo("lookups, comments and colours; bad indices warn once each");
echo("  " @ Spare.findItemText("A") SPC Spare.findItemText("A", true) SPC Spare.findItemText("a", true) SPC
     Spare.findItemText("none"));
Spare.findItemText("");
Spare.setItemText(1, "ay");
Spare.setItemComment(1, "note");
Spare.setItemColor(1, "0 1 0");
Spare.clearItemColor(5);
echo("  " @ items(Spare) @ "|" @ Spare.getItemText(99) @ "|");
Spare.setItemText(-1, "x");
Spare.setItemComment(99, "x");
Spare.setItemColor(99, "0 1 0");
Spare.setItemColor(1, "0 1");
Spare.clearItemColor(99);
Spare.deleteItem(99);
Spare.setSelected(99);
Spare.setSelected(99, false);
Spare.setCurSel(99);
Spare.setCurSel(-2);
Spare.insertItem("", 0);
echo("  " @ items(Spare));

echo("deleting keeps the height until the next insertion");
%before = Spare.getExtent();
Spare.deleteItem(0);
Spare.deleteItem(0);
%after = Spare.getExtent();
Spare.addItem("new");
echo("  " @ %before @ " -> " @ %after @ " -> after an insertion " @ Spare.getExtent());

echo("selection texts: none, one, two");
echo("  " @ selection(Multi));
Multi.setSelected(3);
echo("  " @ selection(Multi));
Multi.setSelected(1);
echo("  " @ selection(Multi));
Multi.setSelected(1);
Multi.setSelected(1, false);
Multi.setSelected(1, false);
Multi.clearSelection();
echo("setCurSelRange(2) on five items selects 2, 3 and 4; setCurSel(-1) clears");
Single.setMultipleSelection(true);
Single.setCurSelRange(2);
echo("  " @ selection(Single));
Single.setCurSel(-1);
Single.setMultipleSelection(false);
echo("  " @ selection(Single));
echo("a range from 4 down to 1 selects the ones not yet selected");
Multi.setCurSel(2);
Multi.setCurSelRange(4, 1);
Multi.clearSelection();
Multi.clearItems();
echo("clearItems leaves none: " @ Multi.getItemCount() SPC selection(Multi));
for (%i = 0; %i < 10; %i++)
   Multi.addItem("item " @ %i);

// A right click on the empty screen ends the left button's run of clicks,
// so the next left click counts 1.
// Points are canvas units.
function clickUnits(%x, %y, %button) { clickAt(%x * 0.625, %y * 0.625 + 50, %button); }
function click(%x, %y)
{
   clickUnits(1200, 696, 3);
   clickUnits(%x, %y, 1);
}
function step1()
{
   echo("single selection: a click on an unselected item selects it once, on the selected one nothing");
   click(608, 136);  // item 1
   click(608, 200);  // item 3
   click(608, 200);
}
function step2()
{
   echo("  " @ selection(Single));
   echo("a double click on the selected item: onDoubleClick and AltCommand");
   clickUnits(608, 200, 1);
}
function step3()
{
   echo("multiple selection: with 2 and 5 selected a click on 2 keeps both");
   Multi.setSelected(2);
   Multi.setSelected(5);
   click(152, 168);  // item 2
}
function step4()
{
   echo("  " @ selection(Multi));
   echo("...and a click on 5 leaves only 5");
   click(152, 256);  // item 5
}
// Within a frame the mouse goes before the keys: a modifier pressed in one
// step holds for the clicks of the next.
function step5()
{
   echo("  " @ selection(Multi));
   echo("a Ctrl-click on the selected 5, the second click of a double click, only unselects it");
   keyDown(306);  // left Ctrl
}
function step6()
{
   clickUnits(152, 256, 1);
}
function step7()
{
   keyUp(306);
   echo("  " @ selection(Multi));
   echo("a click on 7, then a Shift-click on 3 adds 3 to 7");
   click(152, 320);  // item 7
   keyDown(304);  // left Shift
}
function step8()
{
   click(152, 200);  // item 3
}
function step9()
{
   keyUp(304);
   echo("  " @ selection(Multi));
   echo("the last-click item deleted: a Shift-click on 1 ranges from item 0");
   Multi.clearSelection();
   Multi.deleteItem(3);
   keyDown(304);
}
function step10()
{
   click(152, 136);  // item 1
}
function step11()
{
   keyUp(304);
   echo("  " @ selection(Multi) @ "; " @ items(Multi));
}
runSteps();
