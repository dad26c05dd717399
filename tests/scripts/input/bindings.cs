// Action-map bindings answering keys and mouse buttons pushed into SDL's
// queue (SDL key symbols: a 97, b 98, x 120, y 121, z 122, ";" 59, "1" 49,
// space 32, return 13, escape 27, up 273, keypad 0 256, F1 282, left shift
// 304, right shift 303).
exec("./inputSteps.cs");
new ActionMap(GlobalActionMap);
GlobalActionMap.push();

// f on shift x answers either shift key; the release calls f with one value.
new ActionMap(moveMap);
moveMap.bind(keyboard, "shift x", f);
moveMap.push();
function step1()
{
   echo("left shift, x, release x:");
   keyDown(304);
   tap(120);
   keyUp(304);
}
function step2()
{
   echo("right shift, x, release x:");
   keyDown(303);
   tap(120);
   keyUp(303);
}
function step3()
{
   echo("x alone: nothing");
   tap(120);
}

// A binding without modifiers answers the shifted key too, while no shift
// binding exists.
function step4()
{
   moveMap.bind(keyboard, y, g);
   echo("shift y, y unmodified bound:");
   keyDown(304);
   tap(121);
   keyUp(304);
}
function step5()
{
   moveMap.bind(keyboard, "shift y", h);
   echo("shift y, now bound itself:");
   keyDown(304);
   tap(121);
   keyUp(304);
}

// anykey answers codes 33 to 126 only.
function step6()
{
   moveMap.pop();
   new ActionMap(anyMap);
   anyMap.bind(keyboard, anykey, k);
   anyMap.push();
   echo("anykey: a ; keypad-0 F1 answer, 1 space return escape up do not:");
   for (%i = 0; %i < 9; %i++)
      tap(getWord("97 59 256 282 49 32 13 27 273", %i));
}

// Flags: S and D take one value each, and the function comes last.
function step7()
{
   anyMap.pop();
   new ActionMap(flagMap);
   flagMap.push();
   flagMap.bind(keyboard, z, SD, "0.1 0.2", 2, k);
   flagMap.bind(keyboard, a, SD, "0.1 0.2", k);
   flagMap.bind(keyboard, b, I, k);
   echo("z scaled and dead-zoned, a refused, b inverted:");
   tap(122);
   tap(97);
   tap(98);
}
function step8()
{
   echo(flagMap.getScale(keyboard, z) SPC flagMap.getDeadZone(keyboard, z) SPC
        flagMap.isInverted(keyboard, b) SPC flagMap.getCommand(keyboard, z) SPC
        flagMap.getDeadZone(keyboard, b));
   echo("unbound q:");
   echo("[" @ flagMap.isInverted(keyboard, q) @ "] [" @ flagMap.getDeadZone(keyboard, q) @
        "] [" @ flagMap.getScale(mouse, q) @ "] [" @ flagMap.getCommand(keyboard, q) @ "]");
}

// bindCmd: not on axes; over a function binding it takes the key over.
function step9()
{
   flagMap.pop();
   new ActionMap(cmdMap);
   cmdMap.push();
   cmdMap.bindCmd(mouse0, xaxis, "echo(1);", "");
   cmdMap.bindCmd(mouse0, button0, "echo(\"  button0 down\");", "echo(\"  button0 up\");");
   cmdMap.bind(keyboard, x, f);
   cmdMap.bindCmd(keyboard, x, "echo(\"  x down\");", "echo(\"  x up\");");
   echo("left button, x:");
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
   tap(120);
}
function step10()
{
   echo(cmdMap.getCommand(keyboard, x));
   echo("[" @ cmdMap.getBinding(f) @ "]");
   cmdMap.unbind(keyboard, x);
   cmdMap.unbind(nodevice, x);
   cmdMap.unbind(keyboard, "no key");
   echo("unbound x: nothing");
   tap(120);
}

// A frozen map swallows what it binds: the map below never sees it.
function step11()
{
   cmdMap.pop();
   new ActionMap(lowMap);
   lowMap.bind(keyboard, x, f);
   lowMap.bind(keyboard, y, g);
   lowMap.push();
   new ActionMap(frozenMap);
   frozenMap.bind(keyboard, x, h);
   frozenMap.allowPass(true);
   frozenMap.push();
   new ActionMap(topMap);
   topMap.allowPass(true);
   topMap.push();
   frozenMap.freeze();
   echo("x under a frozen map: swallowed; y passes down to g:");
   tap(120);
   tap(121);
}
function step12()
{
   echo("active: " @ frozenMap.isActive() SPC anyMap.isActive());
   frozenMap.unfreeze();
   echo("unfrozen, x:");
   tap(120);
}

// Bad bindings: one line each, nothing bound.
function step13()
{
   new ActionMap(badMap);
   badMap.bind(keybored, x, f);
   badMap.bind(keyboard, "shift nosuchkey", f);
   badMap.bind(wheel, x, f);
   badMap.bindCmd(wheel, x, "", "");
   badMap.bindCmd(keyboard, "ctrl ", "", "");
   badMap.bind(keyboard, "", f);
   badMap.bind(keyboard, repeatText("shift-", 50) @ " " @ repeatText("x", 300), f);
   badMap.bindCmd(keyboard, c, repeatText("a", 64), "");
   badMap.bindCmd(keyboard, d, repeatText("a", 63), "");
   // A negative instance is 0; a keyboard of any number is written "keyboard".
   badMap.bind("mouse-3", button1, g);
   badMap.bind(keyboard9, x, f);
   echo("[" @ badMap.getBinding(f) @ "] [" @ badMap.getBinding(g) @ "]");
   echo("[" @ badMap.getCommand(keyboard, c) @ "] " @ strlen(getField(badMap.getCommand(keyboard, d), 0)));
   badMap.save();
}

runSteps();
