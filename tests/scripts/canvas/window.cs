// The window: waking on its skin, the title bar's buttons, moving and
// resizing inside the parent, minimising into slots and maximising, the
// saved rectangle, and the resize cursors.
exec("./canvasSteps.cs");
createCanvas("Windows");
exec("./containerSteps.cs");
new GuiControlProfile(GuiDefaultProfile) { modal = true; };
new GuiControlProfile(GuiWindowProfile) { modal = true; bitmap = "ui/window";
   fontType = "Blambot Casual"; fontSize = 16; textOffset = "6 2"; };
new GuiControlProfile(ShortSkinProfile) { modal = true; bitmap = "ui/window22"; };
new GuiCursor(UpDownCursor) { bitmapName = "ui/UpDownCursor"; };
new GuiCursor(LeftRightCursor) { bitmapName = "ui/LeftRightCursor"; };
new GuiCursor(NESWCursor) { bitmapName = "ui/NESWCursor"; };
new GuiCursor(NWSECursor) { bitmapName = "ui/NWSECursor"; };

// The windows' parent: the canvas keeps its content at its own size, so the
// last step narrows this one instead.
new GuiControl(Screen) { Extent = "1280 800"; new GuiControl(Desk) { Extent = "1280 800"; }; };
Canvas.setContent(Screen);

echo("a skin of 22 cells: the window does not wake (and is gone)");
Desk.add(new GuiWindowCtrl(Short) { Profile = ShortSkinProfile; });
echo("  " @ isObject(Short));

// 400 x 300 at (160, 160); the title bar is 20 high (cell 0 is 16 high, + 4);
// with the profile's left justification the buttons run leftward from the
// right edge less textOffset x 6: close 378-394, maximise 360-376,
// minimise 342-358, from y 2.
Desk.add(new GuiWindowCtrl(Win) { Position = "160 160"; Extent = "400 300"; text = "Options";
   closeCommand = "echo(\"  closeCommand ran\");"; minSize = "120 80";
   new GuiControl(Inside) { Position = "8 24"; Extent = "40 40"; }; });
echo("the 23-cell skin wakes: " @ rectOf(Win));

/// Press at one canvas point, move to others, release.
function dragFrom(%x, %y, %x2, %y2, %x3, %y3)
{
   mouseTo(%x, %y);
   pushSdlEvent("mousedown", 1);
   mouseTo(%x2, %y2);
   if (%x3 !$= "")
      mouseTo(%x3, %y3);
   pushSdlEvent("mouseup", 1);
}
function click(%x, %y)
{
   mouseTo(%x, %y);
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}

function step1()
{
   echo("pressing close, moving off and releasing does not close");
   dragFrom(544, 168, 320, 168);
}
function step2()
{
   echo("releasing on it does");
   dragFrom(544, 168, 320, 168, 544, 168);
}
function step3()
{
   echo("dragging the title bar far right stops flush with the parent's edge");
   dragFrom(400, 168, 1600, 168);
}
function step4()
{
   echo("  " @ rectOf(Win));
   echo("dragging the bottom-right corner inward stops at minSize");
   Win.resize(160, 160, 400, 300);
   dragFrom(552, 456, 200, 200);
}
function step5()
{
   echo("  " @ rectOf(Win));
   Win.resize(160, 160, 400, 300);
   echo("dragging the bottom margin outward stops at the parent's height; the width stays");
   dragFrom(320, 456, 320, 1200);
}
function step6()
{
   echo("  " @ rectOf(Win));
   Win.resize(160, 160, 400, 300);
   echo("three windows minimised in 1280 x 800 lie at x 2, 102 and 202, y 776, 98 x 20");
   Desk.add(new GuiWindowCtrl(WinB) { Position = "600 100"; Extent = "200 200"; });
   Desk.add(new GuiWindowCtrl(WinC) { Position = "600 400"; Extent = "200 200"; });
   click(504, 168);
   click(752, 104);
   click(752, 408);
}
function step7()
{
   echo("  " @ rectOf(Win) @ " / " @ rectOf(WinB) @ " / " @ rectOf(WinC));
   echo("a click on the middle one's restore button gives its rectangle back");
   click(144, 784);
}
function step8()
{
   echo("  " @ rectOf(WinB));
   echo("maximised it takes the parent's extent");
   click(768, 104);
}
function step9()
{
   echo("  " @ rectOf(WinB));
   echo("minimised from there it takes the free slot 1");
   click(1224, 8);
}
function step10()
{
   echo("  " @ rectOf(WinB));
   echo("and restored it gets the rectangle saved before it was maximised");
   click(144, 784);
}
function step11()
{
   echo("  " @ rectOf(WinB));
   echo("restoring a saved rectangle that no longer fits a narrower parent moves it inside");
   Desk.resize(0, 0, 500, 800);
   click(48, 784);
}
function step12() { echo("  " @ rectOf(Win)); }

runSteps();
