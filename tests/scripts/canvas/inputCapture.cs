// The input capture controls: GuiInputCtrl reports the next press (and a
// modifier's release) by device and input name, GuiMouseEventCtrl reports
// every mouse event over it with the modifiers, the canvas point and the
// click count.  (SDL key symbols: a 97, left shift 304.)
exec("./canvasSteps.cs");
createCanvas("Capture");
exec("./containerSteps.cs");
new GuiControlProfile(GuiDefaultProfile) { modal = true; };
new GuiControlProfile(GuiInputCtrlProfile) { modal = true; canKeyFocus = true; };

echo("the modifier bits: " @ $EventModifier::LSHIFT SPC $EventModifier::RSHIFT SPC
     $EventModifier::SHIFT SPC $EventModifier::LCTRL SPC $EventModifier::RCTRL SPC
     $EventModifier::CTRL SPC $EventModifier::LALT SPC $EventModifier::RALT SPC $EventModifier::ALT);

function GuiInputCtrl::onInputEvent(%this, %device, %input, %down)
{
   echo("  onInputEvent(\"" @ %device @ "\", \"" @ %input @ "\", \"" @ %down @ "\")");
}
function report(%what, %this, %modifier, %point, %clicks)
{
   echo("  " @ %what @ " " @ %this.getName() @ ": " @ %modifier @ " / " @ %point @ " / " @ %clicks);
}
function GuiMouseEventCtrl::onMouseDown(%this, %m, %p, %c) { report("onMouseDown", %this, %m, %p, %c); }
function GuiMouseEventCtrl::onMouseUp(%this, %m, %p, %c) { report("onMouseUp", %this, %m, %p, %c); }
function GuiMouseEventCtrl::onMouseMove(%this, %m, %p, %c) { report("onMouseMove", %this, %m, %p, %c); }
function GuiMouseEventCtrl::onMouseDragged(%this, %m, %p, %c) { report("onMouseDragged", %this, %m, %p, %c); }
function GuiMouseEventCtrl::onMouseEnter(%this, %m, %p, %c) { report("onMouseEnter", %this, %m, %p, %c); }
function GuiMouseEventCtrl::onMouseLeave(%this, %m, %p, %c) { report("onMouseLeave", %this, %m, %p, %c); }
function GuiMouseEventCtrl::onRightMouseDown(%this, %m, %p, %c) { report("onRightMouseDown", %this, %m, %p, %c); }
function GuiMouseEventCtrl::onRightMouseUp(%this, %m, %p, %c) { report("onRightMouseUp", %this, %m, %p, %c); }
function GuiMouseEventCtrl::onRightMouseDragged(%this, %m, %p, %c) { report("onRightMouseDragged", %this, %m, %p, %c); }

new GuiControl(Screen) { Extent = "1280 800";
   new GuiMouseEventCtrl(Under) { Position = "0 0"; Extent = "320 320"; };
};
new GuiControl(Capture) { Extent = "1280 800";
   new GuiInputCtrl(Catcher) { Extent = "1280 800"; };
};
Canvas.setContent(Screen);

function step1()
{
   echo("capturing; Left Shift pressed and released alone: one report, on the release");
   Canvas.pushDialog(Capture);
   keyDown(304);
}
function step2() { keyUp(304); }
function step3()
{
   echo("a letter with Shift held: reported on its press, not its release");
   keyDown(304);
   keyDown(97);
}
function step4() { keyUp(97); }
function step5() { keyUp(304); }
function step6()
{
   echo("mouse motion is not captured; the first button is");
   mouseTo(160, 160);
}
function step7()
{
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}
function step8()
{
   echo("the capture popped; the mouse event control reports with canvas points");
   Canvas.popDialog(Capture);
   Under.setPosition(80, 80);
   mouseTo(96, 104);
}
function step9()
{
   pushSdlEvent("mousedown", 1);
}
function step10()
{
   mouseTo(200, 200);
   pushSdlEvent("mouseup", 1);
}
function step11()
{
   pushSdlEvent("mousedown", 3);
   mouseTo(208, 200);
   pushSdlEvent("mouseup", 3);
}
function step12()
{
   echo("without lockMouse a release outside is not its own");
   pushSdlEvent("mousedown", 1);
   mouseTo(800, 600);
   pushSdlEvent("mouseup", 1);
}
function step13()
{
   echo("with lockMouse it is");
   Under.lockMouse = true;
   mouseTo(200, 200);
   pushSdlEvent("mousedown", 1);
   mouseTo(800, 600);
   pushSdlEvent("mouseup", 1);
}

runSteps();
