// The sample's tools screen, shown and hidden by the T key: a menu bar
// ("File", "Edit", "View" with a submenu, accelerators and a check group),
// a pair of rulers along a scroll control that holds a small test GUI, the
// GUI editor lying over that GUI, and the pop-up of control classes whose
// choice the editor adds.  Everything is made the first time it opens.

function makeSampleTools()
{
   // Bitmap 0 is the check mark, bitmap 1 the title icon (ui/menuBar).
   new GuiControlProfile(SampleMenuProfile)
   {
      bitmap = "./ui/menuBar";
      opaque = true;
      border = 1;
      canKeyFocus = true;
      modal = true;
   };
   new GuiControlProfile(SampleRulerProfile) { modal = true; };

   new GuiControl(SampleTools)
   {
      Profile = SamplePanelProfile;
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
         Profile = SampleScrollProfile;
         Position = "120 60";
         Extent = "800 600";
         hScrollBar = "dynamic";
         vScrollBar = "dynamic";
         new GuiControl(SampleTestGui)
         {
            Extent = "1200 900";
            new GuiButtonCtrl() { Profile = SampleButtonProfile; text = "First";
               Position = "40 40"; Extent = "160 40"; };
            new GuiButtonCtrl() { Profile = SampleButtonProfile; text = "Second";
               Position = "40 100"; Extent = "160 40"; };
            new GuiTextCtrl() { text = "A label to move about."; Position = "240 48";
               Extent = "240 24"; };
         };
         new GuiEditCtrl(SampleEditor) { Extent = "1200 900"; };
      };
      new GuiControlListPopUp(SampleClassList) { Position = "960 60"; Extent = "240 24"; };
   };

   %bar = SampleMenuBar;
   %bar.addMenu("File", 1);
   %bar.addMenuItem("File", "Copy selection", 1, "ctrl c");
   %bar.addMenuItem("File", "Paste selection", 2, "ctrl v");
   %bar.addMenuItem("File", "-", 3);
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

// The class chosen in the pop-up joins the edited GUI, selected.
function SampleClassList::onSelect(%this, %id, %text)
{
   %control = eval("return new " @ %text @ "();");
   if (isObject(%control))
      SampleEditor.addNewCtrl(%control);
}

// Bound to T: the tools screen replaces the title screen, or gives it back.
function toggleSampleTools(%pressed)
{
   if (!%pressed)
      return;
   if (!isObject(SampleTools))
      makeSampleTools();
   if (SampleTools.isAwake())
   {
      Canvas.setContent(SampleScreen);
      echo("The tools are put away.");
      return;
   }
   Canvas.setContent(SampleTools);
   SampleEditor.setRoot(SampleTestGui);
   echo("The tools show the test GUI with " @ SampleTestGui.getCount() @ " controls and " @
        SampleClassList.size() @ " control classes to add.");
}
