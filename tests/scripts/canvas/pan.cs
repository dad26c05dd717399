// The pan control: the child placed inside the border and kept in range,
// the buttons, the wheel, scrollToChild, sizes that follow the extent, and
// the sound of a press on a button.
exec("./canvasSteps.cs");
createCanvas("Pan controls");
exec("./containerSteps.cs");
FMODInit();
new GuiControlProfile(GuiDefaultProfile) { modal = true; };

new GuiControl(Screen) { Extent = "1280 800"; };
Canvas.setContent(Screen);

/// One notch of the wheel (4 up, 5 down): reported when the button is released.
function notch(%button) { pushSdlEvent("mouseup", %button); }

function show(%label) { echo("  " @ %label @ ": child at " @ Big.getPosition()); }

echo("a pan control without a child: the wheel and scrollToChild do nothing");
Screen.add(new GuiPanCtrl(Empty) { Extent = "100 100"; });
Empty.scrollToChild(Screen);
Empty.scrollToChild("NoSuchControl");
Empty.delete();

echo("a child narrower than the inner width stays at the border");
Screen.add(new GuiPanCtrl(Narrow) { Extent = "400 200";
   new GuiControl(Small) { Extent = "100 50"; }; });
echo("  " @ rectOf(Small));
Narrow.delete();

// 400 x 200 at (80, 80), border 20: the up button spans x 180-220 and y 0-20,
// the down button y 180-200, the left button x 0-20 and y 80-120.
Screen.add(new GuiPanCtrl(Pan) { Position = "80 80"; Extent = "400 200";
   new GuiControl(Big) { Extent = "1600 600";
      new GuiControl(Far) { Position = "700 500"; Extent = "50 50"; }; }; });
show("woken");

function step1()
{
   echo("a click on the down button steps 10 down and plays the mouse's sound");
   clickAt(280 * 0.625, 264 * 0.625 + 50, 1);
}
function step2()
{
   show("after the click");
   FMODDumpCurrentlyPlayingInfoToConsole();
   echo("a click on the up button, then another at the top: the offset stays at 0");
   clickAt(280 * 0.625, 88 * 0.625 + 50, 1);
   clickAt(280 * 0.625, 88 * 0.625 + 50, 1);
}
function step3()
{
   show("after the clicks");
   echo("the wheel steps down twice, then up once");
   mouseTo(280, 160);
   notch(5);
   notch(5);
   notch(4);
}
function step4()
{
   show("after the wheel");
   echo("a horizontal pan control turns the wheel into left and right");
   Pan.scrollDirection = "Horizontal";
   notch(5);
}
function step5()
{
   show("after the wheel");
   Pan.scrollDirection = "Both";
   echo("scrollToChild brings a far descendant inside the border, then back to the top left");
   Pan.scrollToChild(Far);
   show("to Far");
   Pan.scrollToChild(Big);
   show("to Big");
   echo("with the button colour's alpha 0 a click on the left button still pans");
   Pan.buttonColor = "255 255 255 0";
   Pan.scrollToChild(Far);
   clickAt(88 * 0.625, 184 * 0.625 + 50, 1);
}
function step6()
{
   show("after the left click");
   echo("resizing 400 to 800 wide doubles the x of every size and of the offset");
   Pan.buttonInset = "2 3";
   Pan.buttonCentring = "4 5";
   Pan.resize(80, 80, 800, 200);
   echo("  border " @ Pan.border @ ", speed " @ Pan.scrollSpeed @ ", button " @ Pan.buttonSize @
        ", inset " @ Pan.buttonInset @ ", centring " @ Pan.buttonCentring);
   show("resized");
   echo("the pad's down button steps once, plays the pad's sound and calls onScrollRight");
   Pan.resize(80, 80, 400, 200);
   Pan.scrollToChild(Big);
   Pan.CanHaveFocus = true;
   Canvas.enableLogicalInterface(true);
   Canvas.setFocus(Pan);
   FMODStopEvent("dovik_ep2/permanent/Global/agency_select_scroll");
   pushSdlEvent("joydown", 0, 1);
}
function step7()
{
   pushSdlEvent("joyup", 0, 1);
   show("after the pad");
   FMODDumpCurrentlyPlayingInfoToConsole();
   echo("the pad's down button on a horizontal-only control, its right button on a vertical-only one");
   Pan.scrollDirection = "Horizontal";
   pushSdlEvent("joydown", 0, 1);
   pushSdlEvent("joyup", 0, 1);
}
function step8()
{
   show("down ignored");
   Pan.scrollDirection = "Vertical";
   pushSdlEvent("joydown", 0, 3);
   pushSdlEvent("joyup", 0, 3);
}
function step9() { show("right ignored"); }

function Pan::onScrollRight(%this) { echo("  onScrollRight"); }
function Pan::onGotFocus(%this) { echo("  onGotFocus"); }
function Pan::onLostFocus(%this) { echo("  onLostFocus"); }

runSteps();
