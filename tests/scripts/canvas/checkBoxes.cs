// Check boxes and radio controls: the two- and three-state values, the
// setStateOn texts, an inactive box that only a click brings back (without
// the activation sound), and radio groups.  A sound path that names no event
// prints one line, so each sound played shows in the output in order.
exec("./canvasSteps.cs");
createCanvas("Check boxes");
exec("./containerSteps.cs");
FMODInit();
new GuiControlProfile(GuiDefaultProfile) { modal = true; fontType = "Blambot Casual"; fontSize = 24; };
new GuiControlProfile(BoxProfile) { canKeyFocus = true; soundButtonDown = "ui/down";
   soundOnActivate = "ui/activate"; };

function GuiCheckBoxCtrl::onClick(%this) { echo("  onClick " @ %this.getName()); }
function GuiCheckBoxCtrl::onAction(%this) { echo("  onAction " @ %this.getName()); }
function value(%b) { return %b.getName() @ " " @ %b.getValue(); }

new GuiControl(Screen) { Extent = "1280 800";
   new GuiCheckBoxCtrl(Box) { Profile = BoxProfile; Position = "80 80"; };
   new GuiCheckBoxCtrl(Three) { Profile = BoxProfile; Position = "80 160"; useInactiveState = true;
      Variable = "$three"; Command = "echo(\"  command of \" @ $ThisControl.getName());"; };
   new GuiRadioCtrl(RadioA) { Profile = BoxProfile; Position = "400 80"; groupNum = 3; };
   new GuiRadioCtrl(RadioB) { Profile = BoxProfile; Position = "400 160"; groupNum = 3; };
   new GuiRadioCtrl(Stuck) { Profile = BoxProfile; Position = "400 240"; groupNum = 4;
      useInactiveState = true; };
};
Canvas.setContent(Screen);
echo("a check box starts " @ Box.getExtent() @ " as a " @ Box.buttonType @ ", a radio control as a " @
     RadioA.buttonType);

echo("setStateOn on an ordinary box: true, false, a number, other text");
for (%i = 0; %i < 6; %i++)
{
   %text = getWord("TRUE false 2 0 -3 maybe", %i);
   Box.setStateOn(%text);
   echo("  \"" @ %text @ "\" gives " @ Box.getValue());
}
echo("setStateOn -1 on a three-state box that is on: inactive, and 0 then brings it back off");
Three.setStateOn(1);
Three.setStateOn("-1");
echo("  " @ value(Three) @ " active " @ Three.isActive() @ " stateOn " @ Three.stateOn);
Three.setStateOn(0);
echo("  " @ value(Three) @ " active " @ Three.isActive());

echo("radio controls: a click turns the others of the group off");
RadioA.performClick();
RadioB.performClick();
echo("  " @ value(RadioA) @ ", " @ value(RadioB));

function step1()
{
   echo("clicks on the three-state box cycle on, off, inactive, on");
   Three.setStateOn(1);
   echo("  " @ value(Three));
   clickAt(96 * 0.625, 176 * 0.625 + 50, 1);
}
function step2() { echo("  " @ value(Three) @ ", $three " @ $three); clickAt(96 * 0.625, 176 * 0.625 + 50, 1); }
function step3()
{
   echo("  " @ value(Three) @ ", $three " @ $three);
   echo("keys on the inactive box do nothing");
   tap(13);
   tap(32);
}
function step4()
{
   echo("  " @ value(Three));
   echo("a click brings it back on without the activation sound");
   clickAt(96 * 0.625, 176 * 0.625 + 50, 1);
}
function step5() { echo("  " @ value(Three) @ ", $three " @ $three); }
function step6()
{
   echo("a three-state radio control never changes on a click, but clicks");
   clickAt(416 * 0.625, 256 * 0.625 + 50, 1);
}
function step7() { echo("  " @ value(Stuck)); }

runSteps();
