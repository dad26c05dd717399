// Buttons: actions and commands, press and drag, radio groups, keys on
// active and inactive buttons, highlight, labels from the language table,
// navigation focus with and without its sound, and the callbacks.  A sound
// path that names no event prints one line, so each sound played shows in
// the output in order.
exec("./canvasSteps.cs");
createCanvas("Buttons");
exec("./containerSteps.cs");
FMODInit();
new GuiControlProfile(GuiDefaultProfile) { modal = true; fontType = "Blambot Casual"; fontSize = 24; };
new GuiControlProfile(ButtonProfile) { canKeyFocus = true; soundButtonDown = "ui/down";
   soundButtonOver = "ui/over"; soundOnActivate = "ui/activate"; };

function report(%b) { return %b.getName() @ " on " @ %b.getValue() @ " active " @ %b.isActive(); }
function GuiButtonBaseCtrl::onClick(%this) { echo("  onClick " @ %this.getName()); }
function GuiButtonBaseCtrl::onAction(%this) { echo("  onAction " @ %this.getName()); }
function GuiButtonBaseCtrl::onMouseEnter(%this) { echo("  onMouseEnter " @ %this.getName()); }
function GuiButtonBaseCtrl::onMouseLeave(%this) { echo("  onMouseLeave " @ %this.getName()); }
function GuiButtonBaseCtrl::onRightClick(%this) { echo("  onRightClick " @ %this.getName()); }
function GuiButtonBaseCtrl::onActivate(%this) { echo("  onActivate " @ %this.getName()); }
function GuiButtonBaseCtrl::onGotFocus(%this) { echo("  onGotFocus " @ %this.getName()); }
function GuiButtonBaseCtrl::onLostFocus(%this) { echo("  onLostFocus " @ %this.getName()); }

echo("new buttons: the base says \"" @ (new GuiButtonBaseCtrl(Base)).getText() @ "\" at " @
     Base.getExtent() @ ", the push button \"" @ (new GuiButtonCtrl(Plain)).getText() @ "\" at " @
     Plain.getExtent() @ "; both active: " @ Base.isActive() @ Plain.isActive());
Base.delete();
Plain.delete();

new GuiControl(Screen) { Extent = "1280 800";
   new GuiButtonCtrl(Pusher) { Profile = ButtonProfile; Position = "80 80"; Extent = "160 40";
      Command = "echo(\"  command of \" @ $ThisControl.getName());"; canHaveFocus = true;
      DownElement = "Silent"; };
   new GuiButtonCtrl(Silent) { Profile = ButtonProfile; Position = "80 160"; canHaveFocus = true; };
   new GuiButtonCtrl(Toggle) { Profile = ButtonProfile; Position = "80 240"; buttonType = "ToggleButton";
      Variable = "$toggled"; };
   new GuiButtonCtrl(RadioA) { Profile = ButtonProfile; Position = "400 80"; buttonType = "RadioButton";
      groupNum = 1; };
   new GuiButtonCtrl(RadioB) { Profile = ButtonProfile; Position = "400 160"; buttonType = "RadioButton";
      groupNum = 1; stateOn = true; };
   new GuiButtonCtrl(RadioOther) { Profile = ButtonProfile; Position = "400 240";
      buttonType = "RadioButton"; groupNum = 2; stateOn = true; };
   new GuiButtonCtrl(Quick) { Profile = ButtonProfile; Position = "720 80"; accelerator = "q"; };
   new GuiButtonExCtrl(Ex) { Profile = ButtonProfile; Position = "720 240"; Extent = "160 80";
      new GuiButtonCtrl(Inner) { Profile = ButtonProfile; Position = "16 16"; Extent = "64 32"; };
   };
   new GuiButtonCtrl(ToggleSameGroup) { Profile = ButtonProfile; Position = "400 320";
      buttonType = "ToggleButton"; groupNum = 1; stateOn = true; };
};
Canvas.setContent(Screen);

echo("performClick runs the command with $ThisControl set; without a command onAction is raised");
Pusher.performClick();
Silent.performClick();
echo("a toggle flips and writes its variable");
Toggle.performClick();
echo("  " @ report(Toggle) @ ", $toggled " @ $toggled);
echo("a radio button clicked turns its group off; other groups and types stay");
RadioA.performClick();
echo("  " @ report(RadioA) @ "; " @ report(RadioB) @ "; " @ report(RadioOther) @ "; " @
     report(ToggleSameGroup));
echo("clicked again while on: stays on and still clicks");
RadioA.performClick();
echo("  " @ report(RadioA));
echo("setStateOn on a radio button turns the others off; on a push button nothing");
RadioB.setStateOn(true);
echo("  " @ report(RadioA) @ "; " @ report(RadioB));
Pusher.setStateOn(true);
echo("  " @ report(Pusher));
echo("an inactive button ignores setStateOn and performClick");
Toggle.setActive(false);
Toggle.setStateOn(false);
Toggle.performClick();
echo("  " @ report(Toggle));
echo("reactivated while visible: the activation sound and onActivate");
Toggle.setActive(true);
echo("setValue and getValue are the on state");
Toggle.setValue("false");
echo("  " @ report(Toggle) @ ", $toggled " @ $toggled);

echo("setTextID with an unset variable changes neither text nor textID");
Pusher.setText("Go");
Pusher.setTextID("$noSuchIndex");
echo("  \"" @ Pusher.getText() @ "\" \"" @ Pusher.textID @ "\"");
echo("setHighlight plays nothing and raises nothing");
Pusher.setHighlight(true);
Pusher.setHighlight(false);

function step1()
{
   echo("press on Pusher, drag off, release: no action");
   mouseTo(120, 96);
   pushSdlEvent("mousedown", 1);
   mouseTo(640, 600);
   pushSdlEvent("mouseup", 1);
}
function step2()
{
   echo("press, drag off and back before the release: the action");
   mouseTo(120, 96);
   pushSdlEvent("mousedown", 1);
   mouseTo(640, 600);
   mouseTo(128, 96);
   pushSdlEvent("mouseup", 1);
}
function step3()
{
   echo("a right click");
   pushSdlEvent("mousedown", 3);
   pushSdlEvent("mouseup", 3);
}
function step4()
{
   echo("Return pressed and released on the key-focus button: one sound, then the action");
   keyDown(13);
   keyUp(13);
}
function step5()
{
   echo("space with shift goes on to the parent; an inactive button swallows Return");
   keyDown(304);
   tap(32);
   keyUp(304);
   Pusher.setActive(false);
   tap(13);
}
function step6()
{
   Pusher.setActive(true);
   echo("focus by the canvas's default plays no sound");
   Canvas.setDefaultFocusForGui(Screen);
}
function step7()
{
   echo("the pad's down button moves the focus to the button below: the over sound");
   Canvas.enableLogicalInterface(true);
   pushSdlEvent("joydown", 0, 1);
   pushSdlEvent("joyup", 0, 1);
}
function step8()
{
   echo("  " @ Silent.getName() @ " holds the focus");
   mouseTo(640, 600);
   echo("an accelerator presses on the key's press and acts on its release");
   keyDown(113);
}
function step9()
{
   echo("  pressed");
   keyUp(113);
}
function step10()
{
   echo("a click on a child of an extended button presses the button, never the child");
   clickAt(744 * 0.625, 264 * 0.625 + 50, 1);
}
function step11()
{
   echo("a button made inactive while it is pressed: no action at the release, and the mouse is free again");
   mouseTo(120, 96);
   pushSdlEvent("mousedown", 1);
}
function step12()
{
   Pusher.setActive(false);
   pushSdlEvent("mouseup", 1);
}
function step13()
{
   Pusher.setActive(true);
   echo("  a click on another button reaches it");
   clickAt(120 * 0.625, 175 * 0.625 + 50, 1);
}

runSteps();
