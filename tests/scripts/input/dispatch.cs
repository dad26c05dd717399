// The game's input order: the global map first; then, while another map is
// active and the topmost is not frozen, the stack from the top down.  (SDL
// key symbols: a 97, b 98, c 99, x 120; left Meta 310.)
exec("./inputSteps.cs");
function yaw(%value, %repeat) { show("yaw", %value, %repeat); }
function wheel(%value, %repeat) { show("wheel", %value, %repeat); }

new ActionMap(GlobalActionMap);
GlobalActionMap.bind(keyboard, a, f);
GlobalActionMap.push();
new ActionMap(playMap);
playMap.bind(keyboard, a, h);
playMap.bind(keyboard, b, g);
playMap.bind(keyboard, "opt x", k);
playMap.bind(gamepad0, btn_a, k);
playMap.bind(gamepad0, dpadr, g);
playMap.bind(mouse0, xaxis, S, 2, yaw);
playMap.bind(mouse0, zaxis, wheel);

function step1()
{
   echo("only the global map: a answers, b goes nowhere");
   tap(97);
   tap(98);
}
function step2()
{
   playMap.push();
   echo("a second map: the global map still has a first, b reaches the second");
   tap(97);
   tap(98);
}
function step3()
{
   echo("Meta alone: nothing; Meta x: opt x");
   keyDown(310);
}
function step4()
{
   tap(120);
   keyUp(310);
}
function step5()
{
   echo("pad A (its logical click reaches no map), then the left stick pushed right and back");
   pushSdlEvent("joydown", 0, 11);
   pushSdlEvent("joyup", 0, 11);
   pushSdlEvent("joyaxis", 0, 0, 30000);
}
function step6() { pushSdlEvent("joyaxis", 0, 0, 0); }
function step7()
{
   echo("the grabbed mouse moves (scaled x) and the wheel (on release)");
   lockMouse(true);
   pushSdlEvent("motion", 400, 300, 3, -5);
   pushSdlEvent("mousedown", 4);
   pushSdlEvent("mouseup", 4);
   pushSdlEvent("mouseup", 5);
}
function step8()
{
   lockMouse(false);
   new ActionMap(menuMap);
   menuMap.push();
   menuMap.freeze();
   echo("a frozen map on top: b goes nowhere, a still to the global map");
   tap(98);
   tap(97);
}
function step9()
{
   menuMap.pop();
   disableInput();
   echo("input disabled: nothing");
   tap(97);
   tap(98);
}
function step10()
{
   enableInput();
   echo("enabled again, b:");
   tap(98);
}

runSteps();
