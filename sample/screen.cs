// The sample's screen: the canvas in the game's window, a start screen with
// a title bitmap and a column of three buttons drawn from the generated
// skins of ui/ (over the profiles of ui/profiles.cs), and a dialog that the
// D key (bound in the global map) shows on layer 1 and
// hides again.  Tab moves the keyboard focus between the buttons.

// A mode change asks the game to lay its screens out again; the canvas fits
// its screens to the window every frame, so there is nothing to do.
function resetCanvas() {}

function showSampleScreen()
{
   if (!createCanvas("Sample"))
      return;

   new GuiControlProfile(SamplePanelProfile) { opaque = true; border = 1; };
   // A frame of four states of nine cells: normal, pressed, highlighted, inactive.
   new GuiControlProfile(SampleButtonProfile)
   {
      bitmap = "./ui/buttonTheme";
      justify = "center";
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
      new GuiBitmapCtrl(SampleTitle) { bitmap = "./ui/title"; Position = "384 80"; Extent = "512 128"; };
      new GuiButtonCtrl(SampleButtonA) { Profile = SampleButtonProfile; text = "Start";
         Position = "480 300"; Extent = "320 80"; tooltip = "The first button"; };
      new GuiButtonCtrl(SampleButtonB) { Profile = SampleButtonProfile; text = "Options";
         Position = "480 420"; Extent = "320 80"; tooltip = "The second button"; };
      new GuiButtonCtrl(SampleButtonC) { Profile = SampleButtonProfile; text = "Credits";
         Position = "480 540"; Extent = "320 80"; tooltip = "The third button"; };
   };
   new GuiControl(SampleDialog)
   {
      Extent = "1280 800";
      new GuiControl() { Profile = GuiFrameProfile; Position = "440 250"; Extent = "400 300";
         HorizSizing = "center"; VertSizing = "center"; };
   };
   Canvas.setContent(SampleScreen);
   GlobalActionMap.bind(keyboard, "d", toggleSampleDialog);
   GlobalActionMap.bind(keyboard, "o", toggleSampleOptions);
   echo("Showing the start screen: a title and " @ (SampleScreen.getCount() - 1) @ " buttons");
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
