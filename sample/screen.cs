// The sample's window and its title screen.  The window is opened at the
// layout's own shape where the screen has such a mode, so that the 1280 x
// 800 layout fills it without bands.  The title screen shows the world
// turning behind a title, a menu of three buttons (Start, Options, Quit)
// that grow under the cursor, show their tooltips after a moment and take
// the keys (Start has them when the title shows; Tab moves between them,
// Return presses the one that has the keys), and a panel of news.  P saves
// a screenshot; F shows the frame rate.

// A mode change asks the game to lay its screens out again; the canvas fits
// its screens to the window every frame, so there is nothing to do.
function resetCanvas() {}

// The mode nearest to the layout's size among those of its shape (16:10)
// that fit the desktop; the layout's size itself when there is none.
function sampleWindowMode()
{
   %desktop = getDesktopResolution();
   %list = getResolutionList(getDisplayDeviceList());
   %best = "";
   %bestDistance = -1;
   for (%i = 0; %i < getFieldCount(%list); %i++)
   {
      %mode = getField(%list, %i);
      %w = getWord(%mode, 0);
      %h = getWord(%mode, 1);
      if (%w * 10 != %h * 16 || %w > getWord(%desktop, 0) || %h > getWord(%desktop, 1))
         continue;
      %distance = mAbs(%w - 1280) + mAbs(%h - 800);
      if (%bestDistance < 0 || %distance < %bestDistance)
      {
         %best = %w SPC %h;
         %bestDistance = %distance;
      }
   }
   return %best $= "" ? "1280 800" : %best;
}

function showSampleScreen()
{
   if (!createCanvas("Sample"))
      return;
   %mode = sampleWindowMode();
   setScreenMode(getWord(%mode, 0), getWord(%mode, 1), 32, false);

   new GuiControlProfile(SamplePanelProfile) { opaque = true; border = 1; };
   // A frame of four states of nine cells: normal, pressed, highlighted, inactive.
   new GuiControlProfile(SampleButtonProfile)
   {
      bitmap = "./ui/buttonTheme";
      fontSize = 16;
      justify = "center";
      tab = true;
      canKeyFocus = true;
      modal = true;
   };
   new GuiControlProfile(SampleMenuLabelProfile) { fontType = "DejaVu Sans"; fontSize = 24;
      fontColor = "255 245 210"; };
   new GuiControlProfile(SampleTooltipProfile) { fontType = "DejaVu Sans"; fontSize = 16;
      fillColor = "250 236 190"; borderColor = "120 90 40"; fontColor = "40 30 10"; };
   new GuiControlProfile(SampleScrollProfile) { bitmap = "./ui/scroll"; };
   Canvas.setCursor(DefaultCursor);
   Canvas.setClearColor(0.05, 0.05, 0.08, 1);

   new GuiControl(SampleScreen)
   {
      Profile = SamplePanelProfile;
      Extent = "1280 800";
      // The world, through the circling camera, behind the panels.
      new GameTSCtrl(SampleView) { Position = "0 0"; Extent = "1280 800"; };
      // Two clouds drifting to the right behind the title, re-entering from
      // the left once they have left the screen.
      new GuiMovementZoneCtrl(SampleClouds) { Position = "0 20"; Extent = "1280 220";
         direction = "24 0"; wrap = true;
         new GuiBitmapCtrl() { bitmap = "./ui/cloud"; Position = "120 20"; Extent = "160 64"; };
         new GuiBitmapCtrl() { bitmap = "./ui/cloud"; Position = "640 110"; Extent = "240 96"; };
      };
      // The title fades in; the menu slides in from the left.
      new GuiFadeinAlphaBitmapCtrl(SampleTitle) { bitmap = "./ui/title"; Position = "384 80";
         Extent = "512 128"; waitTime = 250; fadeinTime = 1500; };
      new GuiSlideInCtrl(SampleMenu) { Position = "480 300"; Extent = "320 320"; };
      // The panel's frame is cut from the 64 x 64 texture with 16-pixel borders.
      new GuiPanelCtrl(SampleNews) { bitmap = "./ui/panel"; Position = "60 280"; Extent = "360 380";
         new GuiTextCtrl() { text = "News from the valley"; Position = "24 20"; Extent = "312 24"; };
         new GuiScrollCtrl(SampleNewsScroll) { Profile = SampleScrollProfile; Position = "20 56";
            Extent = "320 300"; hScrollBar = "alwaysOff"; vScrollBar = "dynamic";
            new GuiStackControl(SampleNewsLines) { StackingType = "Vertical";
               VertStacking = "Top to Bottom"; Padding = 6; Position = "0 0"; Extent = "296 0"; };
         };
      };
      new GuiTextCtrl() { text = "Click a button, or Tab to one and press Return.  Escape quits.";
         Position = "420 660"; Extent = "440 24"; };
      // F shows the frame rate in the top left corner, and hides it again.
      new DebugView(SampleDebug) { Position = "8 8"; Extent = "400 60"; Visible = false; };
   };
   sampleMenuButton(SampleButtonA, 0, "menuStart", "Start", "Begin the story at the harbour",
                    "sampleStart();");
   sampleMenuButton(SampleButtonB, 1, "menuOptions", "Options", "The options: pages, a window and a grid",
                    "toggleSampleOptions(1);");
   sampleMenuButton(SampleButtonC, 2, "menuQuit", "Quit", "Leave the game", "quit();");
   %lines = "The bridge over the river is mended." TAB "A trader came up from the coast." TAB
            "Wolves were heard on the ridge." TAB "Two guards hold the gate by the harbour." TAB
            "A charm was left in a chest by the path." TAB "Prane waits by the campfire." TAB
            "The smith has new blades for sale." TAB "The north road is open again." TAB
            "The mill wheel turns again." TAB "Lanterns are lit along the wall." TAB
            "A letter waits at the inn." TAB "The ferry runs twice a day now.";
   for (%i = 0; %i < getFieldCount(%lines); %i++)
      SampleNewsLines.add(new GuiTextCtrl() { text = getField(%lines, %i); Extent = "296 20"; });
   // The screen's letter keys are taken after the controls, so that a letter
   // typed into a text box stays there; so are the tools' keys (tools.cs).
   sampleMap.bind(keyboard, "o", toggleSampleOptions);
   sampleMap.bind(keyboard, "p", sampleScreenShot);
   sampleMap.bind(keyboard, "f", toggleSampleFps);
   bindSampleToolKeys(sampleMap);
}

// A menu button in the menu's row %row: its picture grows under the cursor
// (the button draws no text of its own, so its label lies over it and
// takes no mouse).
function sampleMenuButton(%name, %row, %picture, %label, %tooltip, %command)
{
   %y = %row * 120;
   SampleMenu.add(new GuiScalingBitmapButtonCtrl(%name) { Profile = SampleButtonProfile;
      bitmap = "./ui/" @ %picture; Position = "0" SPC %y; Extent = "320 80"; text = %label;
      tooltip = %tooltip; tooltipprofile = SampleTooltipProfile; hovertime = 600;
      Command = %command; });
   SampleMenu.add(new GuiTextCtrl() { Profile = SampleMenuLabelProfile; text = %label;
      Position = "110" SPC %y + 24; Extent = "200 32"; });
}

// The title screen, with the menu sliding in.
function showSampleTitle()
{
   Canvas.setContent(SampleScreen);
   Canvas.showCursorAndEnableMovement(true);
   // Start takes the keys, so that Return alone begins the story and Tab
   // goes on to Options and Quit: on the next frame, once the screen that
   // called the title up (the splash screens) has gone with the keys.
   schedule(0, 0, giveSampleStartTheKeys);
   SampleMenu.setSlideFrom("left");
   SampleMenu.slideIn(600);
   $SampleStage = "title";
   echo("The title screen shows: Start, Options and Quit.");
}

function giveSampleStartTheKeys()
{
   if ($SampleStage $= "title" && SampleButtonA.isAwake())
      SampleButtonA.setFirstResponder();
}

// Bound to P: the window as a PNG in the user folder.
function sampleScreenShot(%pressed)
{
   if (!%pressed)
      return;
   screenShot("screenshot.png", "PNG");
   echo("Screenshot: screenshot.png");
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
