// The character creator's view on screen: its model hidden until the
// walk-in, then drawn over the GUI behind it; tinting the hair red turns
// the drawn hair red.  The camera looks down on the hair from above, so the
// view shows it around its centre (pixel (300, 200) of the 800 x 500
// screenshot, away from the cursor).  The folder holds the toon shading's
// textures, so the drawn colours are the shader's.
$fontPath = "fonts";
// The three-pass tinting keeps a derived texture in the user folder: every
// run builds it afresh, so every run prints the same.
fileDelete("shapes/maleSkinnyCrAP/hair_dot3.png");
new ActionMap(GlobalActionMap);
GlobalActionMap.push();
function resetCanvas() {}
createCanvas("Creator");
new GuiControlProfile(GuiDefaultProfile) { opaque = true; fillColor = "0 255 0 255"; modal = true; };
function randomizeCrap() { View.randomizeCrap(); }

new GuiControl(Screen) { Extent = "1280 800";
   new GuiCrapTSCtrl(View) { Position = "0 0"; Extent = "1280 800"; resourcePath = "shapes";
      hairPivot = "hair_JNT"; animationSequenceNames[6] = "idle"; animationSequenceNames[7] = "walkin"; };
};
Canvas.setContent(Screen);

function what(%image)
{
   %p = testImagePixel(%image, 300, 200);
   %r = getWord(%p, 0);
   %g = getWord(%p, 1);
   %b = getWord(%p, 2);
   return %r > 2 * %g && %r > 2 * %b ? "red" : (%g > 2 * %r && %g > 2 * %b ? "green" :
          (%b > 2 * %r && %b > 2 * %g ? "blue" : "other (" @ %p @ ")"));
}
schedule(100, 0, hidden);
function hidden()
{
   screenShot("hidden.png", "PNG");
   View.beginWalkIn();
   schedule(300, 0, walkedIn);
}
function walkedIn()
{
   screenShot("blue.png", "PNG");
   View.setItemColorIRGB("hair", 0, "255 0 0");
   schedule(100, 0, tinted);
}
function tinted()
{
   screenShot("red.png", "PNG");
   echo("before the walk-in the GUI behind shows: " @ what("hidden.png"));
   echo("the hair as authored: " @ what("blue.png"));
   echo("the hair tinted red: " @ what("red.png") @ ", " @ View.getItemColorIRGB("hair", 0));
   quit();
}
