// Input queued by script as a person makes it (queueInputEvent): pointer
// moves, clicks, the wheel and keys take the platform's whole path, through
// SDL's queue, the action maps and the canvas, in window pixels.
exec("./canvasSteps.cs");
createCanvas("Queued input");

new GuiControlProfile(GuiDefaultProfile) { modal = true; };
new GuiControlProfile(FieldProfile) { fontType = "DejaVu Sans Mono"; fontSize = 16;
   canKeyFocus = true; tab = true; modal = true; };
new GuiControlProfile(PushProfile) { canKeyFocus = true; tab = true; modal = true; };
// Only a control under a visible cursor hears the mouse.
new GuiCursor(DefaultCursor) { bitmapName = "ui/DefaultCursor"; hotSpot = "1 1"; };
Canvas.setCursor(DefaultCursor);

function GuiButtonBaseCtrl::onMouseEnter(%this) { echo("  onMouseEnter " @ %this.getName()); }
function GuiButtonBaseCtrl::onMouseLeave(%this) { echo("  onMouseLeave " @ %this.getName()); }
function GuiButtonBaseCtrl::onRightClick(%this) { echo("  onRightClick " @ %this.getName()); }

// The window is 800 x 600: the layout is fitted into it at 0.625, 50 pixels
// from the top (the button covers window pixels 100-300 x 150-200, the
// field 100-400 x 350-380).
new GuiControl(Screen) {
   Extent = "1280 800";
   new GuiButtonCtrl(Pusher) { Profile = PushProfile; Position = "160 160"; Extent = "320 80";
      Command = "echo(\"  command of \" @ $ThisControl.getName());"; };
   new GuiTextEditCtrl(Field) { Profile = FieldProfile; Position = "160 480"; Extent = "480 48"; };
};
Canvas.setContent(Screen);

new ActionMap(playMap);
playMap.bindCmd(keyboard, "shift f5", "echo(\"  shift f5 down\");", "echo(\"  shift f5 up\");");
playMap.bindCmd(keyboard, "ctrl-alt f6", "echo(\"  ctrl-alt f6 down\");", "");
playMap.bindCmd(keyboard, "numpad4", "echo(\"  numpad4 down\");", "");
playMap.bind(mouse0, zaxis, wheel);
playMap.push();
function wheel(%value) { echo("  wheel " @ %value); }

function step1()
{
   echo("the pointer moves onto the button: the canvas follows, the button hears it");
   queueInputEvent("move", 200, 175);
}
function step2()
{
   echo("  cursor " @ Canvas.getCursorPos());
   echo("a left click on it, then a right click beside it (the pointer goes there first)");
   queueInputEvent("down", 0, 200, 175);
   queueInputEvent("up", 0, 200, 175);
   queueInputEvent("down", 1, 210, 180);
   queueInputEvent("up", 1, 210, 180);
}
function step3()
{
   echo("  cursor " @ Canvas.getCursorPos());
   echo("the wheel: two notches up, one down; the pointer leaves the button");
   queueInputEvent("wheel", 2, 600, 500);
   queueInputEvent("wheel", -1, 600, 500);
}
function step4()
{
   echo("a click into the field, then typing with and without Shift");
   queueInputEvent("down", 0, 200, 365);
   queueInputEvent("up", 0, 200, 365);
   queueInputEvent("key", "h", "shift");
   queueInputEvent("keyup", "h", "shift");
   %keys = "i space 1 slash";
   for (%i = 0; %i < getWordCount(%keys); %i++)
   {
      queueInputEvent("key", getWord(%keys, %i));
      queueInputEvent("keyup", getWord(%keys, %i));
   }
   queueInputEvent("key", "1", "shift");
}
function step5()
{
   echo("  field \"" @ Field.getText() @ "\"");
   echo("bound keys with modifiers; the pad's keys");
   queueInputEvent("key", "f5", "shift");
   queueInputEvent("keyup", "f5", "shift");
   queueInputEvent("key", "f6", "ctrl alt");
   queueInputEvent("key", "numpad4");
   queueInputEvent("keyup", "numpad4");
}
function step6()
{
   echo("  field \"" @ Field.getText() @ "\"");
   echo("bad arguments: one error each, nothing queued");
   queueInputEvent("hover", 1, 2);
   queueInputEvent("move", 10);
   queueInputEvent("move", 800, 10);
   queueInputEvent("move", "1x", 10);
   queueInputEvent("down", 3, 10, 10);
   queueInputEvent("wheel", 0, 10, 10);
   queueInputEvent("key", "nosuchkey");
   queueInputEvent("key", "button0");
   queueInputEvent("key", "a", "hyper");
   echo("a full queue: said once, and each call refused");
   for (%i = 0; %i < 130; %i++)
      %queued += queueInputEvent("move", %i, 10);
   echo("  queued " @ %queued @ " of 130; another: " @ queueInputEvent("key", "a"));
}
function step7()
{
   echo("  cursor " @ Canvas.getCursorPos() @ "; room again: " @ queueInputEvent("move", 5, 5));
}
runSteps();
