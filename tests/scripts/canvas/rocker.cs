// The rocker switch: arrow hover and press under the mouse, commands only
// while active, the pad's directions and select button on the focused
// rocker, the focus the mouse gives it, and proportional resizing.  Arrow
// states print as testRockerState gives them: left, right (1 idle, +2
// hover, +4 pressed) and whether the rocker holds the focus.
exec("./canvasSteps.cs");
createCanvas("Rocker");
exec("./containerSteps.cs");
new GuiControlProfile(GuiDefaultProfile) { modal = true; fontType = "DejaVu Sans Mono"; fontSize = 14; };

function GuiRockerCtrl::onAction(%this) { echo("  onAction " @ %this.getName()); }
function GuiRockerCtrl::onGotFocus(%this) { echo("  onGotFocus " @ %this.getName()); }
function GuiRockerCtrl::onLostFocus(%this) { echo("  onLostFocus " @ %this.getName()); }
function ran(%what) { echo("  ran " @ %what @ " of " @ $ThisControl.getName()); }
function show(%r) { echo("  " @ %r.getName() @ ": " @ testRockerState(%r)); }

new GuiControl(Screen) { Extent = "1280 800";
   // Left arrow (400..440, 400..440), right arrow (560..600, 400..440).
   new GuiRockerCtrl(Live) { Position = "400 400"; Extent = "200 40"; Active = true;
      canHaveFocus = true; arrowLeftPad = "0 0"; arrowRightPad = "160 0"; arrowextent = "40 40";
      arrowLeftCommand = "ran(\"left\");"; arrowRightCommand = "ran(\"right\");";
      Command = "ran(\"select\");"; bitmap = "ui/pane"; arrowbitmap = "ui/panArrow"; };
   new GuiRockerCtrl(Idle) { Position = "400 560"; Extent = "200 40"; canHaveFocus = true;
      arrowLeftPad = "0 0"; arrowRightPad = "160 0"; arrowextent = "40 40";
      arrowLeftCommand = "ran(\"left\");"; arrowRightCommand = "ran(\"right\");";
      Command = "ran(\"select\");"; };
   new GuiRockerCtrl(Bare) { Position = "800 400"; Extent = "200 40"; };
   new GuiRockerCtrl(Hidden) { Position = "400 680"; Extent = "200 40"; Active = true;
      canHaveFocus = true; arrowLeftPad = "0 0"; arrowRightPad = "160 0"; arrowextent = "40 40";
      hideArrowsWhenUnFocussed = true; bitmap = "ui/pane"; arrowbitmap = "ui/panArrow"; };
   // A dropper over the tip of Hidden's left arrow (black in the image) reads what is drawn there.
   new GuiColorPickerCtrl(Peek) { Position = "404 684"; Extent = "32 32"; DisplayMode = "Dropper";
      Active = false; };
};
function setColorInfo(%r, %g, %b, %a)
{
   echo("  the left arrow's tip: " @ mFloor(%r * 255 + 0.5) SPC mFloor(%g * 255 + 0.5) SPC
        mFloor(%b * 255 + 0.5));
}
Canvas.setContent(Screen);

echo("a new rocker: text \"" @ Bare.text @ "\", pads " @ Bare.arrowLeftPad @ " / " @ Bare.arrowRightPad @
     ", extent " @ Bare.arrowextent @ ", hide " @ Bare.hideArrowsWhenUnFocussed @ ", active " @ Bare.isActive());

function step1()
{
   echo("the mouse enters on the left arrow: the focus, then its hover");
   mouseTo(416, 416);
}
function step2()
{
   show(Live);
   echo("straight onto the right arrow: both hover bits stay");
   mouseTo(576, 416);
}
function step3()
{
   show(Live);
   echo("between the arrows: both clear");
   mouseTo(496, 416);
}
function step4()
{
   show(Live);
   echo("press on the left arrow, drag off both, release: nothing runs");
   mouseTo(416, 416);
   pushSdlEvent("mousedown", 1);
}
function step5()
{
   show(Live);
   mouseTo(496, 416);
}
function step6()
{
   show(Live);
   pushSdlEvent("mouseup", 1);
}
function step7()
{
   echo("press and release on the right arrow: its command");
   mouseTo(576, 416);
   pushSdlEvent("mousedown", 1);
}
function step8()
{
   show(Live);
   pushSdlEvent("mouseup", 1);
}
function step9()
{
   show(Live);
   echo("an arrow without a command raises onAction");
   Live.arrowRightCommand = "";
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}
function step10()
{
   Live.arrowRightCommand = "ran(\"right\");";
   echo("the pad's right pressed and released on the focused rocker: the right command once");
   Canvas.enableLogicalInterface(true);
   pushSdlEvent("joydown", 0, 3);
}
function step11()
{
   show(Live);
   pushSdlEvent("joyup", 0, 3);
}
function step12()
{
   show(Live);
   echo("the pad's left");
   pushSdlEvent("joydown", 0, 2);
   pushSdlEvent("joyup", 0, 2);
}
function step13()
{
   echo("the inactive rocker takes the focus, lights and presses, but runs no arrow command");
   mouseTo(416, 576);
}
function step14()
{
   show(Live);
   show(Idle);
   pushSdlEvent("mousedown", 1);
}
function step15()
{
   show(Idle);
   pushSdlEvent("mouseup", 1);
   pushSdlEvent("joydown", 0, 3);
}
function step16()
{
   show(Idle);
   pushSdlEvent("joyup", 0, 3);
}
function step17()
{
   echo("the select button's release runs Command even on the inactive rocker");
   pushSdlEvent("joydown", 0, 11);
}
function step18()
{
   echo("  (pressed)");
   pushSdlEvent("joyup", 0, 11);
}
function step19()
{
   echo("resizing from 200 to 400 wide doubles the pads, the arrow extent and the label offset");
   Live.textoffset = "10 4";
   Live.resize(400, 400, 400, 40);
   echo("  " @ Live.arrowLeftPad @ " / " @ Live.arrowRightPad @ " / " @ Live.arrowextent @ " / " @
        Live.textoffset);
   echo("a rocker shows no tooltip and draws without images");
   Canvas.repaint();
}
function step20()
{
   echo("hideArrowsWhenUnFocussed: without the focus the arrow is not drawn");
   Peek.setSelectorPos("16 2");
}
function step21()
{
   echo("the mouse on its body gives it the focus: the arrow shows");
   mouseTo(520, 712);
}
function step22()
{
   show(Hidden);
   Peek.setSelectorPos("16 2");
}

runSteps();
