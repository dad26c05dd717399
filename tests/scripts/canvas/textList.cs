// The cell grid and the text list: selection by keys and clicks, double
// clicks and AltCommand, rows with ids, sizes from the font, activity,
// sorting, and the text list's own keys inside a scroll control.
exec("./canvasSteps.cs");
createCanvas("Lists");
exec("./containerSteps.cs");
new GuiControlProfile(GuiDefaultProfile) { modal = true; fontType = "Blambot Casual"; fontSize = 24; };
new GuiControlProfile(ListProfile) { modal = true; canKeyFocus = true; fontType = "Blambot Casual";
   fontSize = 24; };
new GuiControlProfile(ScrollProfile) { bitmap = "ui/scroll"; modal = true; };

function GuiArrayCtrl::onSelect(%this, %column, %row)
{
   echo("  onSelect " @ %this.getName() @ " " @ %column @ " " @ %row);
}
function GuiArrayCtrl::onRightMouseDown(%this, %column, %row, %point)
{
   echo("  onRightMouseDown " @ %this.getName() @ " " @ %column @ " " @ %row @ " at " @ %point);
}
function GuiTextListCtrl::onSelect(%this, %id, %text)
{
   echo("  onSelect " @ %this.getName() @ " id " @ %id @ " \"" @ %text @ "\"");
}
function GuiTextListCtrl::onDeleteKey(%this, %id) { echo("  onDeleteKey " @ %id); }

function rows(%list)
{
   %text = "";
   for (%i = 0; %i < %list.rowCount(); %i++)
      %text = %text @ "[" @ %list.getRowId(%i) @ ":" @ strreplace(%list.getRowText(%i), "\t", ",") @ "]";
   return %text;
}

// The grid's frame is 100 high: a page of 100 / 30 - 1 = 2 rows.
new GuiControl(Screen) {
   Extent = "1280 800";
   new GuiControl(GridFrame) {
      Extent = "400 100";
      new GuiArrayCtrl(Grid) {
         Profile = ListProfile;
         Extent = "400 900";
         Command = "echo(\"  command of \" @ $ThisControl.getName());";
         AltCommand = "echo(\"  alt command\");";
      };
   };
   new GuiScrollCtrl(ListScroll) {
      Profile = ScrollProfile;
      Position = "500 100";
      Extent = "300 200";
      hScrollBar = "alwaysOff";
      new GuiTextListCtrl(List) { Profile = ListProfile; AltCommand = "echo(\"  list alt command\");"; };
   };
   new GuiTextListCtrl(Loose) { Profile = ListProfile; Position = "900 100"; fitParentWidth = false;
      MinExtent = "0 0"; };
};
Canvas.setContent(Screen);

echo("a new grid is active with nothing selected: " @ Grid.isActive() @ ", " @ Grid.getValue() @ "|");
echo("an empty awake list without a parent to fit is " @ Loose.getExtent() @
     "; the one in the scroll control takes the view's width: " @ List.getExtent());

echo("addRow gives the old count, with or without an index; past the end appends, below 0 inserts first");
echo("  " @ Loose.addRow(1, "one") SPC Loose.addRow(2, "two") SPC Loose.addRow(3, "three", 0) SPC
     Loose.addRow(4, "four", 99) SPC Loose.addRow(5, "five", -3) @ " rows " @ rows(Loose));
echo("  the list is now 8 wider than its widest row, one font height + 2 per row: " @ Loose.getExtent());

echo("lookups: the first match, or -1 and \"\"");
Loose.addRow(2, "second two");
echo("  " @ Loose.getRowNumById(2) SPC Loose.getRowTextById(2) SPC Loose.getRowNumById(77) SPC
     Loose.getRowTextById(77) @ "|" @ Loose.getRowId(-1) SPC Loose.getRowId(99) SPC Loose.getRowText(-1) @
     "|" @ Loose.findTextIndex("THREE") SPC Loose.findTextIndex("nine") SPC Loose.findTextIndex(""));
echo("setRowById replaces the first such row, or adds one");
Loose.setRowById(2, "deux");
Loose.setRowById(9, "nine");
echo("  " @ rows(Loose));

echo("selecting by row, id and value raises onSelect; the value is the row's text");
Loose.setSelectedRow(1);
Loose.setSelectedById(4);
Loose.setSelectedById(1234);
echo("  row " @ Loose.getSelectedRow() @ " id " @ Loose.getSelectedId() @ " value " @ Loose.getValue());
Loose.setValue("ONE");
echo("  after setValue ONE: row " @ Loose.getSelectedRow());
Loose.setValue("none such");
Loose.setSelectedRow(99);
echo("  no such text, no such row: row " @ Loose.getSelectedRow() @ " id " @ Loose.getSelectedId());

echo("any removal clears the selection");
Loose.setSelectedRow(0);
Loose.removeRow(4);
echo("  removeRow(4): row " @ Loose.getSelectedRow() @ ", " @ rows(Loose));
Loose.setSelectedRow(0);
Loose.removeRowById(77);
echo("  removing an absent id keeps it: row " @ Loose.getSelectedRow());
Loose.removeRowById(9);
Loose.removeRow(-1);
echo("  removeRowById(9): row " @ Loose.getSelectedRow() @ ", " @ rows(Loose));

echo("deactivating another row keeps the selection, the selected row clears it");
Loose.setSelectedById(3);
Loose.setRowActive(1, false);
echo("  row " @ Loose.getSelectedRow() @ ", active 1: " @ Loose.isRowActive(1) @ ", 3: " @
     Loose.isRowActive(3) @ ", absent: " @ Loose.isRowActive(77));
Loose.setRowActive(3, false);
echo("  row " @ Loose.getSelectedRow());
Loose.clearSelection();

echo("sorting by column 1 ignores case, a missing field sorts first");
Loose.clear();
Loose.addRow(1, "b\tx");
Loose.addRow(2, "a");
Loose.addRow(3, "C\ty");
Loose.setSelectedRow(0);
Loose.sort(1);
echo("  " @ rows(Loose) @ ", still row " @ Loose.getSelectedRow() @ " now id " @ Loose.getSelectedId());
Loose.sort(0, false);
echo("  column 0 decreasing: " @ rows(Loose));
echo("numerically decreasing, a text reads as 0; then increasing");
Loose.clear();
Loose.addRow(1, "9");
Loose.addRow(2, "abc");
Loose.addRow(3, "10");
Loose.sortNumerical(0, false);
echo("  " @ rows(Loose));
Loose.sortNumerical(0);
echo("  " @ rows(Loose));
echo("  sorting by a column no row has keeps the rows: ");
Loose.sort(5);
echo("  " @ rows(Loose));
Loose.clear();
echo("clear leaves no rows and no selection: " @ Loose.rowCount() SPC Loose.getSelectedRow() @
     ", extent " @ Loose.getExtent());

for (%i = 0; %i < 12; %i++)
   List.addRow(100 + %i, "row " @ %i);

// The grid under the keys, then the mouse (grid cell (c, r) is at canvas
// (80c, 30r)); then the text list's own keys.
function clickUnits(%x, %y, %button) { clickAt(%x * 0.625, %y * 0.625 + 50, %button); }
function step1()
{
   Grid.makeFirstResponder(true);
   echo("Up with nothing selected selects (0, 0)");
   tap(273);
}
function step2()
{
   echo("End, then Down on the last row selects it again; Page Up moves a page of 2");
   tap(279);
   tap(274);
   tap(280);
}
function step3()
{
   echo("Home, then Page Up stays at row 0; Right past the last column stops there");
   tap(278);
   tap(280);
   for (%i = 0; %i < 6; %i++)
      tap(275);
}
function step4()
{
   echo("a click selects; a second click on the same cell is a double click that runs AltCommand");
   clickUnits(88, 40, 1);
   clickUnits(88, 40, 1);
}
function step5()
{
   echo("a double click that lands on another cell only selects it");
   clickUnits(1200, 696, 3);  // a right click ends the left button's run of clicks
   clickUnits(88, 72, 1);
   clickUnits(168, 72, 1);
}
function step6()
{
   echo("the right button over a cell");
   clickUnits(248, 8, 3);
}
function step7()
{
   echo("the list's arrows move the row without onSelect; End scrolls to the bottom");
   List.makeFirstResponder(true);
   tap(274);
   tap(274);
}
function step8()
{
   echo("  row " @ List.getSelectedRow() @ " id " @ List.getSelectedId() @ ", scrolled to " @
        ListScroll.getScrollPositionY());
   tap(279);
}
function step9()
{
   echo("  row " @ List.getSelectedRow() @ ", scrolled to " @ ListScroll.getScrollPositionY());
   echo("Delete and Return on the selected row");
   tap(127);
   tap(13);
}
function step10()
{
   echo("Home goes back to the top");
   tap(278);
}
function step11()
{
   echo("  row " @ List.getSelectedRow() @ ", scrolled to " @ ListScroll.getScrollPositionY());
   echo("a click on a row selects it with onSelect");
   clickUnits(552, 112, 1);
}
function step12()
{
   echo("  row " @ List.getSelectedRow());
   echo("Home on an empty list changes nothing");
   List.clear();
   List.setSelectedRow(0);
   tap(278);
}
function step13()
{
   echo("  row " @ List.getSelectedRow() @ ", scrolled to " @ ListScroll.getScrollPositionY());
}
runSteps();
