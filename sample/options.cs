// The sample's options screen, shown on layer 2 by the title's Options
// button or the O key (bound in the global map), and put away by its Close
// button or the O key again: a tab book of two pages.  The first page holds
// a window with a frame set of two frames, the second a collapsible pane;
// the second page also holds a grid of items in a pan control that its
// arrow buttons (and the wheel and the pad) move.

new GuiControlProfile(GuiTabBookProfile) { bitmap = "./ui/tabBook"; fontSize = 16; modal = true; };
new GuiControlProfile(GuiTabPageProfile) { opaque = true; modal = true; };
new GuiControlProfile(GuiWindowProfile) { bitmap = "./ui/window"; textOffset = "6 2"; modal = true; };
new GuiControlProfile(GuiPaneProfile) { bitmap = "./ui/pane"; modal = true; };
new GuiControlProfile(SampleItemProfile) { opaque = true; fillColor = "90 130 60"; border = 1; };

function makeOptionsScreen()
{
   new GuiControl(SampleOptions)
   {
      Extent = "1280 800";
      new GuiTabBookCtrl(SampleOptionsBook)
      {
         Position = "240 120";
         Extent = "800 560";
         HorizSizing = "center";
         VertSizing = "center";
         new GuiTabPageCtrl(SampleWindowPage)
         {
            text = "Window";
            new GuiWindowCtrl(SampleOptionsWindow)
            {
               text = "Frames";
               Position = "40 40";
               Extent = "480 320";
               minSize = "200 120";
               closeCommand = "SampleOptionsWindow.setVisible(false);";
               new GuiFrameSetCtrl(SampleFrames)
               {
                  Position = "4 24";
                  Extent = "472 288";
                  HorizSizing = "width";
                  VertSizing = "height";
                  new GuiControl() { Profile = SamplePanelProfile; };
                  new GuiControl() { Profile = GuiFrameProfile; };
               };
            };
         };
         new GuiTabPageCtrl(SampleItemsPage)
         {
            text = "Items";
            new GuiPaneControl(SamplePane)
            {
               caption = "Notes";
               Position = "520 20";
               Extent = "240 200";
               new GuiControl() { Profile = SamplePanelProfile; };
            };
            new GuiPanCtrl(SampleItemsPan)
            {
               Position = "20 20";
               Extent = "480 400";
               border = "40 40";
               buttonImage = "./ui/panArrow";
               buttonActiveImage = "./ui/panArrow";
               buttonHoverImage = "./ui/panArrow";
               buttonDisabledImage = "./ui/panArrow";
               buttonDisabledColor = "255 255 255 80";
               dynamicButtonState = true;
               smoothScrolling = true;
               backgroundColor = "30 40 70 255";
               new GuiGridCtrl(SampleItems)
               {
                  gridSize = "4 -1";
                  cellSize = "96 96";
                  cellPadding = "4 4";
                  cellBackgroundColor = "50 60 90 255";
                  Extent = "400 320";
               };
            };
         };
      };
   };
   SampleOptions.add(new GuiButtonCtrl(SampleOptionsClose) { Profile = SampleButtonProfile;
      text = "Close"; Position = "920 690"; Extent = "120 36"; Command = "toggleSampleOptions(1);"; });
   for (%i = 0; %i < 24; %i++)
      SampleItems.add(new GuiControl() { Profile = SampleItemProfile; });
   SampleFrames.addColumn();
}

// Bound to O: the options on layer 2, or away again.
function toggleSampleOptions(%pressed)
{
   if (!%pressed)
      return;
   if (!isObject(SampleOptions))
      makeOptionsScreen();
   if (SampleOptions.isAwake())
   {
      Canvas.popDialog(SampleOptions);
      echo("The options are down.");
      return;
   }
   Canvas.pushDialog(SampleOptions, 2);
   echo("The options are up: " @ SampleOptionsBook.getCount() @ " pages, " @
        SampleItems.getCount() @ " items in a grid of " @ SampleItems.getExtent() @ ".");
}
