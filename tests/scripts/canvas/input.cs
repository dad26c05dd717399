// Input through the canvas as the game routes it: SDL events become input
// records; the global map sees them first, then (with another map active)
// the canvas, and what the canvas leaves goes on to that map.  (SDL key
// symbols: tab 9, a 97, b 98, right control 305, left control 306, left
// shift 304; buttons 1 left, 3 right, 4 wheel up.)
exec("./canvasSteps.cs");
createCanvas("Input");

new GuiControlProfile(GuiDefaultProfile) { modal = true; };
new GuiControlProfile(Tabbing) { modal = true; tab = true; canKeyFocus = true; };
new GuiCursor(DefaultCursor) { bitmapName = "ui/DefaultCursor"; hotSpot = "1 1"; };
Canvas.setCursor(DefaultCursor);

function Button::onMouseDown(%this, %text) { echo("  Button down, left button " @ Canvas.isMouseButtonDown()); }
function Button::onMouseUp(%this, %text) { echo("  Button up, left button " @ Canvas.isMouseButtonDown()); }
function applyCrapColor() { echo("  applyCrapColor"); }

new GuiControl(Screen) {
   new GuiControl(Button) { Position = "0 0"; Extent = "640 400"; };
   new GuiControl(First) { Profile = Tabbing; Active = true; Position = "640 0"; Extent = "64 64"; };
   new GuiControl(Second) { Profile = Tabbing; Active = true; Position = "704 0"; Extent = "64 64"; };
   new GuiControl(Key) { Active = true; Accelerator = "ctrl a"; Position = "0 400";
      Command = "echo(\"  accelerator of \" @ $ThisControl.getName());"; };
};
Canvas.setContent(Screen);

// What the canvas leaves reaches this map.
function mapped(%name, %value) { echo("  map: " @ %name @ " " @ %value); }
function onWheel(%value) { mapped("wheel", %value); }
function onB(%value) { mapped("b", %value); }
function onTab(%value) { mapped("tab", %value); }
function onShiftTab(%value) { mapped("shift tab", %value); }
function onCtrlShiftA(%value) { mapped("ctrl shift a", %value); }
function onClick(%value) { mapped("left button", %value); }
new ActionMap(playMap);
playMap.bind(mouse0, zaxis, onWheel);
playMap.bind(keyboard, b, onB);
playMap.bind(keyboard, tab, onTab);
playMap.bind(keyboard, "shift tab", onShiftTab);
playMap.bind(keyboard, "ctrl-shift a", onCtrlShiftA);
playMap.bind(mouse0, button0, onClick);
playMap.push();

function step1()
{
   echo("the pointer over the button (window 200 150 is canvas 320 160)");
   pushSdlEvent("motion", 200, 150, 0, 0);
}
function step2()
{
   echo("mouse control " @ nameOf(Canvas.getMouseControl()) @ ", cursor " @ Canvas.getCursorPos());
   echo("a left click");
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}
function step3()
{
   echo("the wheel reaches the button and the map");
   pushSdlEvent("mousedown", 4);
   pushSdlEvent("mouseup", 4);
}
function step4()
{
   echo("b pressed, held and released: the map hears the press and the release");
   keyDown(98);
   keyDown(98);
   keyUp(98);
}
function step5()
{
   echo("ctrl a with either control key: the accelerator; with shift too: the map");
   keyDown(306);
   tap(97);
   keyUp(306);
   keyDown(305);
   tap(97);
   keyDown(304);
   tap(97);
   keyUp(304);
   keyUp(305);
}
function step6()
{
   echo("Tab and Shift+Tab move between the tabable controls");
   tap(9);
   keyDown(304);
   tap(9);
   keyUp(304);
}
function step7()
{
   echo("with the cursor off Shift+Tab goes to the map, and so do clicks");
   Canvas.cursorOff();
   keyDown(304);
   tap(9);
   keyUp(304);
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}
function step8()
{
   Canvas.cursorOn();
   echo("every left release calls applyCrapColor when asked");
   enableZorlaCrAPHack(1);
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
   pushSdlEvent("mousedown", 3);
   pushSdlEvent("mouseup", 3);
}
function step9() { enableZorlaCrAPHack(0); }

runSteps();
