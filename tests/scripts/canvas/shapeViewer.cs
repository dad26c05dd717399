// The shape viewer on screen: a loaded shape stands in the view's centre,
// the orbit camera looking at it, over the background the panel's
// environment-map value picks (1: white); the same value mixes the
// environment map (the orange cube "emap") into the shape; the frame rate
// and the shape's polygon count are written in green at (10, 30) and
// (10, 50), below the scene.  The window is 800 x 600, so the canvas's
// 1280 x 800 units map into (0, 50, 800, 500) at 0.625 pixels a unit; the
// screenshot holds that viewport.
exec("./canvasSteps.cs");
createCanvas("Shape viewer");

function check(%what, %x, %y, %want, %same)
{
   %pixel = testImagePixel("viewer.png", mFloor(%x * 0.625), mFloor(%y * 0.625));
   %near = true;
   for (%i = 0; %i < 3; %i++)
      if (mAbs(getWord(%pixel, %i) - getWord(%want, %i)) > 3)
         %near = false;
   echo(%what @ ": " @ (%near == %same ? "as wanted" : %pixel));
}

new GuiControlProfile(GuiDefaultProfile) { fontType = "DejaVu Sans Mono"; fontSize = 16; };
new GuiControl(Screen) { Extent = "1280 800";
   new ShowTSCtrl(View) { Position = "0 0"; Extent = "1280 800"; };
   new GuiSliderCtrl(emapAlpha) { Position = "0 780"; Extent = "10 10"; range = "0 1"; };
};
Canvas.setContent(Screen);
$fps::real = "60";

function step1() { showShapeLoad("shapes/viewed.dts"); }
function step2()
{
   // The first frame has pushed the panel's values into the sliders.
   emapAlpha.setValue(1);
   // The orbit starts at the shape's radius; one Alt-wheel step applied with
   // a large step backs the camera off to about 4 units.
   testShowMouse(View, "wheelDown", 0, 0, 16);
   testShowUpdateCamera(8);
}
function step3() { screenShot("viewer.png", "PNG"); }
// The same shape with the environment map mixed in by nothing.
function step4() { emapAlpha.setValue(0); }
function step5() { screenShot("plain.png", "PNG"); }
/// Whether any pixel of a canvas row between x0 and x1 is the overlay's green.
function greenIn(%x0, %x1, %y)
{
   for (%x = %x0; %x < %x1; %x++)
   {
      %pixel = testImagePixel("viewer.png", mFloor(%x * 0.625), mFloor(%y * 0.625));
      if (getWord(%pixel, 1) > 180 && getWord(%pixel, 0) < 60 && getWord(%pixel, 2) < 60)
         return "green";
   }
   return "no green";
}

/// Whether the shape (a little left of and above the view's centre) shows
/// the environment map's orange and gold (its faces all hold some green) or
/// the red box's own colour.
function centreColour(%image)
{
   %pixel = testImagePixel(%image, mFloor(600 * 0.625), mFloor(370 * 0.625));
   return getWord(%pixel, 1) > 50 ? "the map's" : "its own";
}

function stepsDone()
{
   check("the shape in the centre", 640, 400, "255 255 255", false);
   echo("the shape with the environment map at 1 shows " @ centreColour("viewer.png") @ " colours");
   echo("the shape with the environment map at 0 shows " @ centreColour("plain.png") @ " colours");
   check("the background", 1200, 700, "255 255 255", true);
   echo("the frame rate's row: " @ greenIn(10, 80, 38));
   echo("the polygon count's row: " @ greenIn(10, 160, 58));
   echo("above the texts: " @ greenIn(10, 160, 26));
   quit();
}
runSteps();
