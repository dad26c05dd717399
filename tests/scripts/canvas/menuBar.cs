// The menu bar and the GUI editor in the game's window, driven by pushed
// SDL events: a title pressed opens its drop-down, a row clicked reports its
// item, a row with a submenu opens it, Escape and Return close, and the
// editor under the bar selects and drags a control.
exec("./canvasSteps.cs");
createCanvas("Menus");
exec("./containerSteps.cs");
new GuiControlProfile(GuiDefaultProfile) { modal = true; canKeyFocus = true;
   fontType = "Blambot Casual"; fontSize = 24; opaque = true; border = 1; };

new GuiControl(Screen) { Extent = "1280 800";
   new GuiControl(Edited) { Position = "0 64"; Extent = "1280 736";
      new GuiButtonCtrl(Ok) { Position = "96 96"; Extent = "160 40"; text = "Ok"; };
   };
   new GuiEditCtrl(Editor) { Position = "0 64"; Extent = "1280 736"; };
   new GuiMenuBar(Bar) { Extent = "1280 40"; };
};
Canvas.setContent(Screen);
Editor.setRoot(Edited);

// Wide margins put the titles at known places: File from 0, Edit from about 160.
Bar.setMenuMargins(60, 1, 2);
Bar.addMenu("File", 1);
Bar.addMenuItem(File, "Open", 11);
Bar.addMenuItem(File, "Hidden", 12);
Bar.setMenuItemVisible(File, Hidden, false);
Bar.addMenuItem(File, "Save", 13);
Bar.addMenu("Edit", 2);
Bar.addMenuItem(Edit, "Align", 21);
Bar.setMenuItemSubmenuState(Edit, Align, true);
Bar.addSubmenuItem(Edit, Align, "Left", 31);
Bar.addSubmenuItem(Edit, Align, "Right", 32);
Bar.addMenuItem(Edit, "Undo", 22);

function Bar::onMenuSelect(%this, %id, %text) { echo("  onMenuSelect " @ %id SPC %text); }
function Bar::onSubmenuSelect(%this, %id, %text) { echo("  onSubmenuSelect " @ %id SPC %text); }
function Bar::onMenuItemSelect(%this, %mid, %mtext, %id, %text)
{
   echo("  onMenuItemSelect " @ %mid SPC %mtext SPC %id SPC %text);
}
function Editor::onSelect(%this, %id) { echo("  editor onSelect " @ nameOf(%id)); }
function Editor::onAddSelected(%this, %id) { echo("  editor onAddSelected " @ nameOf(%id)); }
function Editor::onClearSelected(%this) { echo("  editor onClearSelected"); }

/// Where row %row of the open drop-down (or submenu) is, in canvas units.
function rowAt(%list, %row)
{
   %at = %list.getGlobalPosition();
   return getWord(%at, 0) + 16 SPC getWord(%at, 1) + (%row + 0.5) * getWord(%list.getExtent(), 1) /
          %list.rowCount();
}
function openList() { return Canvas.getObject(Canvas.getCount() - 1).getObject(0).getObject(0); }

function step1()
{
   echo("the File title pressed");
   mouseTo(40, 16);
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}
function step2()
{
   echo("its second row clicked (the hidden item takes none)");
   %at = rowAt(openList(), 1);
   clickAt(getWord(%at, 0) * 0.625, getWord(%at, 1) * 0.625 + 50, 1);
}
function step3()
{
   echo("Edit pressed, then the row with a submenu under the pointer");
   echo("  dialogs on the canvas: " @ Canvas.getCount());
   mouseTo(240, 16);
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}
function step4()
{
   %at = rowAt(openList(), 0);
   mouseTo(getWord(%at, 0), getWord(%at, 1));
}
function step5()
{
   echo("Escape in the submenu: nothing reported, both lists gone");
   keyDown(27);
   keyUp(27);
}
function step6()
{
   echo("  dialogs on the canvas: " @ Canvas.getCount());
   echo("Edit again, Down twice and Return");
   mouseTo(240, 16);
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}
function step7() { tap(274); tap(274); tap(13); }
function step8()
{
   echo("the editor: a click on Ok, then a drag 40 units right");
   mouseTo(160, 176);
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}
function step9()
{
   pushSdlEvent("mousedown", 1);
   mouseTo(200, 176);
}
function step10() { pushSdlEvent("mouseup", 1); }
function stepsDone()
{
   echo("Ok at " @ Ok.getPosition() @ ", selected: " @ nameOf(getWord(Editor.getSelected(), 0)));
   quit();
}
runSteps();
