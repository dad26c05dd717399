// Bitmap controls: the spin engine on the virtual clock (a timed rotation
// between limits, limits written back normalised, free rotation, an
// auto-spin already at its target and one that moves), the orientation and
// colour methods, the enumerations' labels, start-time bookkeeping and the
// captured screen that no later setBitmap replaces.
exec("./canvasSteps.cs");
createCanvas("Bitmaps");
exec("./containerSteps.cs");
new GuiControlProfile(GuiDefaultProfile) { modal = true; };

function GuiBitmapCtrl::onSpinDone(%this)
{
   echo("  onSpinDone " @ %this.getName() @ " at " @ %this.currentSpin @ ", autoRotate " @
        %this.autoRotate @ ", limits " @ %this.spinPosMin SPC %this.spinPosMax);
}
function GuiBitmapCtrl::onAutoSpinDone(%this)
{
   echo("  onAutoSpinDone " @ %this.getName() @ " at " @ %this.currentSpin);
}

new GuiControl(Screen) { Extent = "1280 800";
   new GuiBitmapCtrl(Timed) { bitmap = "ui/quadrants"; Position = "0 0"; Extent = "64 64";
      spinPosMin = -90; spinPosMax = 90; rotationRate = 45; autoRotate = true; };
   new GuiBitmapCtrl(Wrapped) { bitmap = "ui/quadrants"; Position = "100 0"; Extent = "64 64";
      spinPosMin = 170; spinPosMax = 370; rotationRate = 10; autoRotate = true; };
   new GuiBitmapCtrl(Free) { bitmap = "ui/quadrants"; Position = "200 0"; Extent = "64 64";
      rotationRate = -90; defaultSpin = 10; autoRotate = true; };
   new GuiBitmapCtrl(Still) { bitmap = "ui/quadrants"; Position = "300 0"; Extent = "64 64";
      spinPosMin = 0; spinPosMax = 90; currentSpin = 33; };
   new GuiBitmapCtrl(Blank) { Position = "400 0"; Extent = "64 64"; autoRotate = true;
      rotationRate = 45; spinPosMin = -90; spinPosMax = 90; };
};
Canvas.setContent(Screen);

echo("orientAlongVec and orientBetweenPoints: atan2 of x then y, in degrees");
Still.orientAlongVec("1 0");
echo("  along (1, 0): " @ Still.defaultSpin);
Still.orientAlongVec("0 -1");
echo("  along (0, -1): " @ Still.defaultSpin);
Still.orientAlongVec("-1");
echo("  along \"-1\" (y missing, read as 0): " @ Still.defaultSpin);
Still.orientBetweenPoints("0 0", "0 1");
echo("  from (0, 0) to (0, 1): " @ Still.defaultSpin);
Still.orientBetweenPoints("3 4", "2 4");
echo("  from (3, 4) to (2, 4): " @ Still.defaultSpin);
Still.setSpinDefault(0);

echo("setInterpolatedColor rounds each channel; missing numbers read 0, large ones keep the low byte");
Still.setInterpolatedColor("0 0 0 255", "255 255 255 255", 0.5);
echo("  black to white at 0.5: " @ Still.colorOverride);
Still.setInterpolatedColor("300 10", "0 0 0 0", 0);
echo("  \"300 10\" at 0: " @ Still.colorOverride);
Still.setInterpolatedColor("0 0 0 0", "100 100 100 100", 2);
echo("  t is not clamped, 2: " @ Still.colorOverride);
Still.colorOverride = "255 255 255 255";

echo("enumerations: \"zero\" reads back as \"0\", \"one\" as \"1\"");
Still.srcFactor = "one";
Still.dstFactor = "zero";
echo("  " @ Still.srcFactor SPC Still.dstFactor @ "; flip " @ Still.flip);
Still.setFlip(true, "1");
echo("  setFlip(true, 1): " @ Still.flip);
Still.setFlip(0, 0);

echo("start-time bookkeeping on the virtual clock");
Still.setStartTimeDiff(250);
echo("  set 250 ms ago: " @ Still.getStartTimeDiff());

function step1() {}
function step2()
{
   echo("after the first frames");
   echo("  Timed at " @ Timed.currentSpin @ ", Blank (no texture) at " @ Blank.currentSpin @
        " autoRotate " @ Blank.autoRotate);
   echo("  Still, between different limits, follows its spin position 0: " @ Still.currentSpin);
   Still.setSpinPositionPCT(1.5);
   Still.resetStartTime();
}
function step3()
{
   echo("  setSpinPositionPCT(1.5) clamps to 1: " @ Still.currentSpin);
   Still.setSpinPositionPCT(-1);
}
function step4()
{
   echo("  setSpinPositionPCT(-1) clamps to 0: " @ Still.currentSpin);
   echo("doAutoSpin to the position it holds: done at the next frame, the angle unchanged");
   Still.currentSpin = 12;
   Still.doAutoSpin(45, 0);
}
function step5()
{
   echo("  Still at " @ Still.currentSpin);
   echo("a doAutoSpin that moves from 0 to 1 between 0 and 90 degrees");
   Still.doAutoSpin(90, 1);
}
function step6() { echo("  one frame later Still is at " @ Still.currentSpin); }

function atTwoSeconds()
{
   echo("at two seconds Timed turned half way: " @ (Timed.currentSpin > -10 && Timed.currentSpin <= 0) @
        ", still rotating " @ Timed.autoRotate);
   %free = Free.currentSpin;
   echo("Free runs on without normalising: " @ (%free < -160 && %free > -180));
}
function afterFiveSeconds()
{
   // Once the timed rotation is over it stays where it stopped.
   echo("after five seconds: Timed still at " @ Timed.currentSpin @ ", Free beyond -400: " @
        (Free.currentSpin < -400));
   echo("takeScreenShotAndSetAsTexture locks the texture: setBitmap changes nothing");
   Still.takeScreenShotAndSetAsTexture();
   Still.setBitmap("ui/title");
   echo("  bitmap " @ Still.bitmap @ ", subImage " @ Still.subImage);
   Screen.delete();
}

runSteps();
schedule(2000, 0, "atTwoSeconds");
schedule(5000, 0, "afterFiveSeconds");
