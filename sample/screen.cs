// The sample's screen: the canvas in the game's window, a content screen of
// coloured panels and three buttons over the profiles of ui/profiles.cs, and
// a dialog that the D key (bound in the global map) shows on layer 1 and
// hides again.  Tab moves the keyboard focus between the buttons.

// A mode change asks the game to lay its screens out again; the canvas fits
// its screens to the window every frame, so there is nothing to do.
function resetCanvas() {}

function showSampleScreen()
{
   if (!createCanvas("Sample"))
      return;

   new GuiControlProfile(SamplePanelProfile) { opaque = true; border = 1; };
   new GuiControlProfile(SampleButtonProfile)
   {
      opaque = true;
      fillColor = "70 110 200 255";
      border = 5;
      tab = true;
      canKeyFocus = true;
      modal = true;
   };
   Canvas.setCursor(DefaultCursor);
   Canvas.setClearColor(0.05, 0.05, 0.08, 1);

   new GuiControl(SampleScreen)
   {
      Profile = SamplePanelProfile;
      Extent = "1280 800";
      new GuiControl() { Profile = SamplePanelProfile; Position = "80 80"; Extent = "520 300";
         Opacity = 0.8; };
      new GuiControl() { Profile = GuiFrameProfile; Position = "680 80"; Extent = "520 300"; };
      new GuiControl(SampleButtonA) { Profile = SampleButtonProfile; Active = true;
         Position = "80 480"; Extent = "320 80"; tooltip = "The first button"; };
      new GuiControl(SampleButtonB) { Profile = SampleButtonProfile; Active = true;
         Position = "480 480"; Extent = "320 80"; tooltip = "The second button"; };
      new GuiControl(SampleButtonC) { Profile = SampleButtonProfile; Active = true;
         Position = "880 480"; Extent = "320 80"; tooltip = "The third button"; };
   };
   new GuiControl(SampleDialog)
   {
      Extent = "1280 800";
      new GuiControl() { Profile = GuiFrameProfile; Position = "440 250"; Extent = "400 300";
         HorizSizing = "center"; VertSizing = "center"; };
   };
   Canvas.setContent(SampleScreen);
   GlobalActionMap.bind(keyboard, "d", toggleSampleDialog);
   echo("Showing the sample screen: " @ SampleScreen.getCount() @ " panels and buttons");
}

// Bound to D: the dialog on layer 1, or away again.
function toggleSampleDialog(%pressed)
{
   if (!%pressed)
      return;
   if (SampleDialog.isAwake())
   {
      Canvas.popDialog(SampleDialog);
      echo("The dialog is down.");
      return;
   }
   Canvas.pushDialog(SampleDialog, 1);
   echo("The dialog is up on layer 1, over " @ Canvas.getContent().getName() @ ".");
}
