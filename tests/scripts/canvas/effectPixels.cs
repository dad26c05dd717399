// The timed effect controls on screen: a 100 x 40 scaling button hovered at
// scale 1.1 covers 110 x 44 units, (-5, -2) beyond its own rectangle; a fade
// at alpha 127 (held there by pausing it) blends red half over the blue
// background; a collapsed unveil control widened to half its children shows
// only their left half.  The window is 800 x 600, so the canvas's 1280 x 800
// units map into (0, 50, 800, 500) at 0.625 pixels a unit; the screenshot
// holds that viewport.
exec("./canvasSteps.cs");
createCanvas("Effects");
exec("./containerSteps.cs");

function check(%what, %x, %y, %want) { checkPixel("effects.png", %what, %x, %y, %want); }
new GuiControlProfile(GuiDefaultProfile) { opaque = true; fillColor = "0 0 255 255"; modal = true; };
new GuiControlProfile(ClearProfile) { opaque = false; };

new GuiControl(Screen) { Extent = "1280 800";
   new GuiScalingBitmapButtonCtrl(Grow) { bitmap = "ui/solidRed"; Position = "400 400";
      Extent = "100 40"; };
   new GuiFadeoutBitmapCtrl(Fade) { bitmap = "ui/solidRed"; Position = "800 400"; Extent = "160 160";
      colorOverride = "255 255 255 127"; };
   new GuiUnveilChildCtrl(Unveil) { Profile = ClearProfile; Position = "160 160"; Extent = "320 160";
      new GuiBitmapCtrl() { bitmap = "ui/solidRed"; Position = "0 0"; Extent = "320 160"; };
   };
};
Fade.setPaused(true);
Canvas.setContent(Screen);

/// The screenshot's pixel below canvas point (x, y).
function px(%x) { return mFloor(%x * 0.625); }
function py(%y) { return mFloor(%y * 0.625); }

function step1()
{
   Unveil.prepareToUnveil();
   Unveil.extent = "160 160";
   mouseTo(448, 416);
}
function step2() {}
function step3() {}
function step4()
{
   echo("hovered: scale reached 1.1 after the frames of 100 ms");
   screenShot("effects.png", "PNG");
}
function stepsDone()
{
   // The grown button: 395..505 by 398..442 units.
   check("grown button, left margin", px(397), py(420), "255 0 0");
   check("grown button, top margin", px(450), py(399.5), "255 0 0");
   check("grown button, right margin", px(503), py(420), "255 0 0");
   check("beyond the grown button", px(392), py(420), "0 0 255");
   check("fade at 127", px(880), py(480), "127 0 128");
   check("unveil, left half", px(240), py(240), "255 0 0");
   check("unveil, right half hidden", px(400), py(240), "0 0 255");
   quit();
}
// Enough frames for the hover to grow the button fully (100 ms).
function runSlowSteps()
{
   for (%i = 1; isFunction("step" @ %i); %i++)
      schedule(%i * 60, 0, "step" @ %i);
   schedule(%i * 60, 0, "stepsDone");
}
runSlowSteps();
