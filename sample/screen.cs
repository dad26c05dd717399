// The sample's screen: the canvas in the game's window, a title screen with
// a title bitmap, a column of three buttons and a framed panel of news (a
// heading and a scrolled stack of lines) drawn from the generated skins of
// ui/ (over the profiles of ui/profiles.cs), and a dialog that the D key
// (bound in the global map) shows on layer 1 and hides again.  Tab moves
// the keyboard focus between the buttons; P saves a screenshot; F shows the
// frame rate.  Clouds drift behind the title.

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
   new GuiControlProfile(SampleScrollProfile) { bitmap = "./ui/scroll"; };
   Canvas.setCursor(DefaultCursor);
   Canvas.setClearColor(0.05, 0.05, 0.08, 1);

   new GuiControl(SampleScreen)
   {
      Profile = SamplePanelProfile;
      Extent = "1280 800";
      // The world, through the control camera, behind the panels.
      new GameTSCtrl(SampleView) { Position = "0 0"; Extent = "1280 800"; };
      // Two clouds drifting to the right behind the title, re-entering from
      // the left once they have left the screen.
      new GuiMovementZoneCtrl(SampleClouds) { Position = "0 20"; Extent = "1280 220";
         direction = "24 0"; wrap = true;
         new GuiBitmapCtrl() { bitmap = "./ui/cloud"; Position = "120 20"; Extent = "160 64"; };
         new GuiBitmapCtrl() { bitmap = "./ui/cloud"; Position = "640 110"; Extent = "240 96"; };
      };
      // The title fades in; the menu slides in from the left, and its
      // buttons grow under the cursor.
      new GuiFadeinAlphaBitmapCtrl(SampleTitle) { bitmap = "./ui/title"; Position = "384 80";
         Extent = "512 128"; waitTime = 250; fadeinTime = 1500; };
      new GuiSlideInCtrl(SampleMenu) { Position = "480 300"; Extent = "320 320";
         new GuiScalingBitmapButtonCtrl(SampleButtonA) { bitmap = "./ui/menuStart"; text = "Start";
            Position = "0 0"; Extent = "320 80"; tooltip = "The first button: the cut scene";
            Command = "playSampleCutScene();"; };
         new GuiScalingBitmapButtonCtrl(SampleButtonB) { bitmap = "./ui/menuOptions"; text = "Options";
            Position = "0 120"; Extent = "320 80"; tooltip = "The second button"; };
         new GuiScalingBitmapButtonCtrl(SampleButtonC) { bitmap = "./ui/menuCredits"; text = "Credits";
            Position = "0 240"; Extent = "320 80"; tooltip = "The third button"; };
      };
      // The panel's frame is cut from the 64 x 64 texture with 16-pixel borders.
      new GuiPanelCtrl(SampleNews) { bitmap = "./ui/panel"; Position = "60 280"; Extent = "360 380";
         new GuiTextCtrl() { text = "News from the valley"; Position = "24 20"; Extent = "312 24"; };
         new GuiScrollCtrl(SampleNewsScroll) { Profile = SampleScrollProfile; Position = "20 56";
            Extent = "320 300"; hScrollBar = "alwaysOff"; vScrollBar = "dynamic";
            new GuiStackControl(SampleNewsLines) { StackingType = "Vertical";
               VertStacking = "Top to Bottom"; Padding = 6; Position = "0 0"; Extent = "296 0"; };
         };
      };
      new GuiTextCtrl() { text = "P saves a screenshot of the window.";
         Position = "480 660"; Extent = "320 24"; };
      // F shows the frame rate in the top left corner, and hides it again.
      new DebugView(SampleDebug) { Position = "8 8"; Extent = "400 60"; Visible = false; };
   };
   %lines = "The bridge over the river is mended." TAB "A trader came up from the coast." TAB
            "Wolves were heard on the ridge." TAB "The well in the square runs dry." TAB
            "Harvest begins at the next moon." TAB "A stranger asks for the old keep." TAB
            "The smith has new blades for sale." TAB "Snow closed the northern pass." TAB
            "The mill wheel turns again." TAB "Lanterns are lit along the wall." TAB
            "A letter waits at the inn." TAB "The ferry runs twice a day now.";
   for (%i = 0; %i < getFieldCount(%lines); %i++)
      SampleNewsLines.add(new GuiTextCtrl() { text = getField(%lines, %i); Extent = "296 20"; });
   new GuiControl(SampleDialog)
   {
      Extent = "1280 800";
      new GuiControl() { Profile = GuiFrameProfile; Position = "440 250"; Extent = "400 300";
         HorizSizing = "center"; VertSizing = "center"; };
   };
   Canvas.setContent(SampleScreen);
   SampleMenu.setSlideFrom("left");
   SampleMenu.slideIn(600);
   GlobalActionMap.bind(keyboard, "d", toggleSampleDialog);
   GlobalActionMap.bind(keyboard, "o", toggleSampleOptions);
   GlobalActionMap.bind(keyboard, "p", sampleScreenShot);
   GlobalActionMap.bind(keyboard, "f", toggleSampleFps);
   GlobalActionMap.bind(keyboard, "v", toggleSampleViewer);
   GlobalActionMap.bind(keyboard, "i", toggleSampleInspector);
   GlobalActionMap.bind(keyboard, "t", toggleSampleTools);
   echo("Showing the title screen: a title, 3 buttons and " @ SampleNewsLines.getCount() @
        " lines of news, " @ getWord(SampleNewsLines.getExtent(), 1) @ " high in a view of " @
        getWord(SampleNewsScroll.getExtent(), 1));
}

// Bound to P: the window's GUI as a PNG in the user folder.
function sampleScreenShot(%pressed)
{
   if (!%pressed)
      return;
   screenShot("screenshot.png", "PNG");
   echo("Screenshot: screenshot.png");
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

// Bound to F: the debug overlay with the frame rate, refreshed twice a
// second while it shows.
function toggleSampleFps(%pressed)
{
   if (!%pressed)
      return;
   SampleDebug.setVisible(!SampleDebug.isVisible());
   if (SampleDebug.isVisible())
      updateSampleFps();
}

function updateSampleFps()
{
   if (!isObject(SampleDebug) || !SampleDebug.isVisible())
      return;
   SampleDebug.setText(0, "Frames a second: " @ $fps::real, "1 1 0.4");
   schedule(500, 0, updateSampleFps);
}
