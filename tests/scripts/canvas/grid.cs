// The grid control: cells that share the extent or grow with the visible
// children, the cell order, a holder's view as the least extent, and sizes
// that follow the extent.
exec("./canvasSteps.cs");
createCanvas("Grids");
new GuiControlProfile(GuiDefaultProfile) { modal = true; };

new GuiControl(Screen) { Extent = "1280 800"; };
Canvas.setContent(Screen);

/// "x y w h" of a control.
function rectOf(%control) { return %control.getPosition() SPC %control.getExtent(); }
function fill(%grid, %count)
{
   for (%i = 0; %i < %count; %i++)
      %grid.add(new GuiControl() { Extent = "10 10"; });
}
function cells(%grid)
{
   %text = "";
   for (%i = 0; %i < %grid.getCount(); %i++)
      %text = %text @ " [" @ %grid.getObject(%i).getPosition() @ "]";
   echo("  grid " @ rectOf(%grid) @ ", cell " @ %grid.cellSize @ ";" @ %text);
}

echo("the default 4 x 4 resized to 200 x 100: 50 x 25 cells, children 0-3 on the first row");
Screen.add(new GuiGridCtrl(Plain));
fill(Plain, 5);
Plain.resize(0, 0, 200, 100);
cells(Plain);
echo("top to bottom first");
Plain.cellOrder = "TopToBottom_LeftToRight";
Plain.refreshGrid();
cells(Plain);
echo("the 17th child of a 4 x 4 grid lands in column 0 of a fifth row");
Plain.cellOrder = "LeftToRight_TopToBottom";
fill(Plain, 12);
echo("  " @ Plain.getObject(15).getPosition() @ ", " @ Plain.getObject(16).getPosition());
Plain.delete();

echo("gridSize 3 -1 with 7 visible children at width 300: 100 wide, the old shape, 3 rows");
Screen.add(new GuiGridCtrl(Rows) { gridSize = "3 -1"; cellSize = "40 20"; Extent = "300 50"; });
fill(Rows, 7);
Rows.add(new GuiControl(Hidden) { Position = "5 5"; Extent = "10 10"; Visible = false; });
Rows.add(new GuiControl(Last) { Extent = "10 10"; });
Rows.getObject(2).setVisible(false);
Rows.refreshGrid();
cells(Rows);
echo("  the hidden children keep their place: " @ rectOf(Hidden));

echo("gridSize -1 2 filled top to bottom: the columns follow and the width grows");
Rows.gridSize = "-1 2";
Rows.cellOrder = "TopToBottom_LeftToRight";
Rows.resize(0, 0, 300, 100);
cells(Rows);
Rows.delete();

echo("resizing 200 to 400 wide doubles border, padding and spacing x; with the columns fixed, y too");
Screen.add(new GuiGridCtrl(Scaled) { gridSize = "2 2"; Extent = "200 200"; border = "4 4";
   cellPadding = "2 2"; cellSpacing = "6 6"; });
Scaled.resize(0, 0, 400, 200);
echo("  border " @ Scaled.border @ ", padding " @ Scaled.cellPadding @ ", spacing " @
     Scaled.cellSpacing @ ", cell " @ Scaled.cellSize);
Scaled.gridSize = "2 -1";
Scaled.resize(0, 0, 800, 200);
echo("  border " @ Scaled.border @ ", padding " @ Scaled.cellPadding @ ", spacing " @
     Scaled.cellSpacing @ ", cell " @ Scaled.cellSize);
Scaled.delete();

echo("inside a pan control the grid is never smaller than the view");
Screen.add(new GuiPanCtrl(Pan) { Extent = "400 300";
   new GuiGridCtrl(Held) { gridSize = "4 -1"; Extent = "200 100"; }; });
fill(Held, 2);
echo("  " @ rectOf(Held));

echo("inside a scroll control the grid is never smaller than the scroll's view");
new GuiControlProfile(ScrollProfile) { modal = true; bitmap = "ui/scroll"; };
Screen.add(new GuiScrollCtrl(Scroll) { Profile = ScrollProfile; Extent = "400 300";
   new GuiGridCtrl(Scrolled) { gridSize = "4 -1"; Extent = "200 100"; }; });
fill(Scrolled, 2);
echo("  " @ rectOf(Scrolled));

echo("bad sizes: gridSize 0 0 is one cell; a border wider than the grid gives negative cells");
Screen.add(new GuiGridCtrl(Bad) { gridSize = "0 0"; Extent = "100 100"; });
fill(Bad, 2);
cells(Bad);
Bad.border = "80 80";
Bad.gridSize = "3 -1";
Bad.refreshGrid();
cells(Bad);
Bad.cellSize = "0 0";
Bad.border = "0 0";
Bad.refreshGrid();
cells(Bad);
echo("a spacing that makes the rows' step negative draws no backdrops");
fill(Bad, 3);
Bad.cellSpacing = "0 -500";
Bad.refreshGrid();
cells(Bad);
Canvas.repaint();
echo("drawn");
