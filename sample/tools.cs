// The sample's tools screen, shown and hidden by the T key: a menu bar
// ("File", "Edit", "View" with a submenu, accelerators and a check group),
// a pair of rulers along a scroll control that holds a small test GUI, the
// GUI editor lying over that GUI, and the pop-up of control classes whose
// choice the editor adds.  Everything is made the first time it opens; the
// profiles are the tools' own (ui/profiles.cs).
//
// In the editor a click selects a control (Shift adds or removes one), a
// drag on empty space selects by rectangle, a drag moves the selection, the
// knobs of a single selected control resize it, the arrow keys nudge the
// selection by one unit (ten with Shift), Delete deletes it.  File copies
// and pastes the selection and saves the test GUI to the user folder
// ("tools/testGui.gui") and loads it back.  Closing the tools returns to
// the screen the player left.

$SampleToolGuiFile = "tools/testGui.gui";

// The tools' keys are taken after the screen's controls, so that a key
// typed into a text box stays there: the sample binds them in its own map.
function bindSampleToolKeys(%map)
{
   %map.bind(keyboard, "t", toggleSampleTools);
   %map.bind(keyboard, "i", toggleSampleInspector);
   %map.bind(keyboard, "v", toggleSampleViewer);
}

// While the tools show, the arrows nudge the editor's selection; keys the
// map does not bind go on to the maps below it.
new ActionMap(SampleEditorMap);
SampleEditorMap.bindCmd(keyboard, "left", "nudgeSampleSelection(-1, 0);", "");
SampleEditorMap.bindCmd(keyboard, "right", "nudgeSampleSelection(1, 0);", "");
SampleEditorMap.bindCmd(keyboard, "up", "nudgeSampleSelection(0, -1);", "");
SampleEditorMap.bindCmd(keyboard, "down", "nudgeSampleSelection(0, 1);", "");
SampleEditorMap.bindCmd(keyboard, "shift left", "nudgeSampleSelection(-10, 0);", "");
SampleEditorMap.bindCmd(keyboard, "shift right", "nudgeSampleSelection(10, 0);", "");
SampleEditorMap.bindCmd(keyboard, "shift up", "nudgeSampleSelection(0, -10);", "");
SampleEditorMap.bindCmd(keyboard, "shift down", "nudgeSampleSelection(0, 10);", "");
SampleEditorMap.allowPass(true);

// The menus' keys are the editor map's too.  The canvas hears a menu's
// accelerators only while the tools are the top of its screens, and in the
// game the presentation layer lies above every screen: once a dialog or a
// pop-up list has closed, the canvas looks its keys up in that layer alone
// and lets the menus' keys through to the maps.
function sampleMenuKey(%menu, %item)
{
   SampleMenuBar.onMenuItemSelect(0, %menu, 0, %item);
}
SampleEditorMap.bindCmd(keyboard, "ctrl c", "sampleMenuKey(\"File\", \"Copy selection\");", "");
SampleEditorMap.bindCmd(keyboard, "ctrl v", "sampleMenuKey(\"File\", \"Paste selection\");", "");
SampleEditorMap.bindCmd(keyboard, "ctrl s", "sampleMenuKey(\"File\", \"Save GUI\");", "");
SampleEditorMap.bindCmd(keyboard, "ctrl o", "sampleMenuKey(\"File\", \"Load GUI\");", "");
SampleEditorMap.bindCmd(keyboard, "ctrl q", "sampleMenuKey(\"File\", \"Close tools\");", "");
SampleEditorMap.bindCmd(keyboard, "ctrl a", "sampleMenuKey(\"Edit\", \"Select all\");", "");
SampleEditorMap.bindCmd(keyboard, "ctrl e", "sampleMenuKey(\"View\", \"Editing\");", "");

function nudgeSampleSelection(%dx, %dy)
{
   if (SampleEditor.getSelected() !$= "")
      SampleEditor.moveSelection(%dx, %dy);
}

function makeSampleTestGui()
{
   return new GuiControl(SampleTestGui)
   {
      Extent = "1200 900";
      new GuiButtonCtrl() { Profile = SampleToolButtonProfile; text = "First";
         Position = "40 40"; Extent = "160 40"; };
      new GuiButtonCtrl() { Profile = SampleToolButtonProfile; text = "Second";
         Position = "40 100"; Extent = "160 40"; };
      new GuiTextCtrl() { Profile = SampleEditedProfile; text = "A label to move about.";
         Position = "240 48"; Extent = "240 24"; };
   };
}

function makeSampleTools()
{
   new GuiControl(SampleTools)
   {
      Profile = SampleToolPanelProfile;
      Extent = "1280 800";
      new GuiMenuBar(SampleMenuBar) { Profile = SampleMenuProfile; Extent = "1280 24"; Padding = 4; };
      new GuiEditorRuler(SampleTopRuler)
      {
         Profile = SampleRulerProfile;
         Position = "120 40";
         Extent = "800 20";
         refCtrl = "SampleToolScroll";
      };
      new GuiEditorRuler(SampleSideRuler)
      {
         Profile = SampleRulerProfile;
         Position = "100 60";
         Extent = "20 600";
         refCtrl = "SampleToolScroll";
      };
      new GuiScrollCtrl(SampleToolScroll)
      {
         Profile = SampleToolScrollProfile;
         Position = "120 60";
         Extent = "800 600";
         hScrollBar = "dynamic";
         vScrollBar = "dynamic";
      };
      new GuiTextCtrl() { Profile = SampleToolTextProfile; text = "Add a control of the class:";
         Position = "960 40"; Extent = "240 18"; };
      new GuiControlListPopUp(SampleClassList) { Profile = SampleClassListProfile;
         Position = "960 60"; Extent = "240 22"; };
      new GuiTextCtrl(SampleToolStatus) { Profile = SampleToolTextProfile; Position = "120 668";
         Extent = "800 18"; };
   };
   SampleToolScroll.add(makeSampleTestGui());
   SampleToolScroll.add(new GuiEditCtrl(SampleEditor) { Profile = SampleEditorProfile;
      Extent = "1200 900"; });
   SampleClassList.setText("(choose)");

   %bar = SampleMenuBar;
   %bar.addMenu("File", 1);
   %bar.addMenuItem("File", "Copy selection", 1, "ctrl c");
   %bar.addMenuItem("File", "Paste selection", 2, "ctrl v");
   %bar.addMenuItem("File", "-", 3);
   %bar.addMenuItem("File", "Save GUI", 5, "ctrl s");
   %bar.addMenuItem("File", "Load GUI", 6, "ctrl o");
   %bar.addMenuItem("File", "-", 7);
   %bar.addMenuItem("File", "Close tools", 4, "ctrl q");
   %bar.addMenu("Edit", 2);
   %bar.addMenuItem("Edit", "Select all", 1, "ctrl a");
   %bar.addMenuItem("Edit", "Delete", 2);
   %bar.addMenuItem("Edit", "Align", 3);
   %bar.setMenuItemSubmenuState("Edit", "Align", true);
   %bar.addSubmenuItem("Edit", "Align", "Left", 0);
   %bar.addSubmenuItem("Edit", "Align", "Right", 2);
   %bar.addSubmenuItem("Edit", "Align", "Top", 3);
   %bar.addSubmenuItem("Edit", "Align", "Space across", 6);
   %bar.addMenu("View", 3);
   %bar.setMenuBitmapIndex("View", 1, false, true);
   %bar.addMenuItem("View", "Editing", 1, "ctrl e", 1);
   %bar.addMenuItem("View", "Looking", 2, "", 1);
   %bar.addMenuItem("View", "Rulers", 3);
   %bar.setMenuItemSubmenuState("View", "Rulers", true);
   %bar.addSubmenuItem("View", "Rulers", "Shown", 1, "", 2);
   %bar.addSubmenuItem("View", "Rulers", "Hidden", 2, "", 2);
   %bar.addMenuItem("View", "Shape viewer and source", 4);
   %bar.setCheckmarkBitmapIndex(0);
   %bar.setMenuItemChecked("View", "Editing", true);
   %bar.setSubmenuItemChecked("View", "Rulers", "Shown", true);
}

function SampleMenuBar::onMenuItemSelect(%this, %menuId, %menu, %itemId, %item)
{
   switch$ (%menu TAB %item)
   {
   case "File" TAB "Copy selection":
      SampleEditor.saveSelection("clipboard.gui");
   case "File" TAB "Paste selection":
      SampleEditor.loadSelection("clipboard.gui");
   case "File" TAB "Save GUI":
      saveSampleTestGui();
   case "File" TAB "Load GUI":
      loadSampleTestGui();
   case "File" TAB "Close tools":
      toggleSampleTools(1);
   case "Edit" TAB "Select all":
      SampleEditor.selectAll();
   case "Edit" TAB "Delete":
      SampleEditor.deleteSelection();
   case "View" TAB "Editing":
      %this.setMenuItemChecked("View", "Editing", true);
      if (!SampleEditor.isActive())
         SampleEditor.toggle();
   case "View" TAB "Looking":
      %this.setMenuItemChecked("View", "Looking", true);
      if (SampleEditor.isActive())
         SampleEditor.toggle();
   case "View" TAB "Shape viewer and source":
      toggleSampleViewer(1);
   default:
      // The alignment submenu's ids are the justify modes.
      if (%menu $= "Edit")
         SampleEditor.justify(%itemId);
      else if (%menu $= "View")
      {
         %this.setSubmenuItemChecked("View", "Rulers", %item, true);
         SampleTopRuler.setVisible(%item $= "Shown");
         SampleSideRuler.setVisible(%item $= "Shown");
      }
   }
}

// The test GUI as a GUI file in the user folder, written from the top of
// the scroll so that its own position is kept.
function saveSampleTestGui()
{
   SampleToolScroll.scrollToTop();
   if (SampleTestGui.save($SampleToolGuiFile))
      echo("The test GUI is saved to " @ $SampleToolGuiFile @ ".");
   else
      echo("The test GUI could not be saved to " @ $SampleToolGuiFile @ ".");
}

// The saved test GUI replaces the one in the editor, under the editor's
// surface (the scroll shows its first child).
function loadSampleTestGui()
{
   if (!isFile($SampleToolGuiFile))
   {
      echo("No test GUI is saved in " @ $SampleToolGuiFile @ ".");
      return;
   }
   SampleToolScroll.scrollToTop();
   SampleEditor.clearSelection();
   SampleTestGui.delete();
   exec($SampleToolGuiFile);
   if (!isObject(SampleTestGui))
   {
      echo("The saved test GUI did not load; a new one takes its place.");
      makeSampleTestGui();
   }
   SampleToolScroll.add(SampleTestGui);
   SampleToolScroll.reorderChild(SampleTestGui, SampleEditor);
   SampleEditor.setRoot(SampleTestGui);
   echo("The test GUI is loaded from " @ $SampleToolGuiFile @ " with " @
        SampleTestGui.getCount() @ " controls.");
}

// The class chosen in the pop-up joins the edited GUI, selected, and the
// keys go back to the editor.  A plain control (one of the default profile)
// is shown as a framed box that the editor's clicks find again.
function SampleClassList::onSelect(%this, %id, %text)
{
   %control = eval("return new " @ %text @ "();");
   if (!isObject(%control))
   {
      echo("A " @ %text @ " cannot be made on its own.");
      return;
   }
   SampleEditor.addNewCtrl(%control);
   if (isObject(%control) && %control.profile $= "GuiDefaultProfile")
      %control.setProfile(SampleNewControlProfile);
   SampleEditor.makeFirstResponder(true);
}

// The status line names the single selected control and its bounds; the
// inspector, when it shows, follows the selection.
function SampleEditor::onSelect(%this, %id)
{
   SampleToolStatus.setText(%id.getClassName() @ " " @ %id @ " at " @ %id.getPosition() @
                            ", " @ %id.getExtent());
   followSampleSelection(%id);
}
function SampleEditor::onAddSelected(%this, %id) { %this.onSelect(%id); }
function SampleEditor::onClearSelected(%this) { SampleToolStatus.setText(""); }

// Bound to T: the tools screen replaces the screen the player is on, or
// gives that screen back.
function toggleSampleTools(%pressed)
{
   if (!%pressed)
      return;
   if (!isObject(SampleTools))
      makeSampleTools();
   if (SampleTools.isAwake())
   {
      SampleEditorMap.pop();
      if (isObject($SampleToolsLeft))
         Canvas.setContent($SampleToolsLeft);
      if ($SampleToolsHidCursor)
         Canvas.showCursorAndEnableMovement(false);
      if ($SampleToolsCursorWasOff)
         Canvas.cursorOff();
      echo("The tools are put away.");
      return;
   }
   // The tools are worked by the mouse, also over a screen that had it off.
   $SampleToolsLeft = Canvas.getContent();
   $SampleToolsCursorWasOff = !Canvas.isCursorOn();
   $SampleToolsHidCursor = !Canvas.isCursorShown();
   Canvas.cursorOn();
   Canvas.showCursorAndEnableMovement(true);
   Canvas.setContent(SampleTools);
   SampleEditorMap.push();
   SampleEditor.setRoot(SampleTestGui);
   echo("The tools show the test GUI with " @ SampleTestGui.getCount() @ " controls.");
}
