// An action map written out as an input-map file, and rebuilt by running it.
function printFile(%path)
{
   %file = new FileObject(mapReader);
   if (!%file.openForRead(%path))
      echo("cannot read " @ %path);
   while (!%file.isEOF())
      echo("| " @ %file.readLine());
   %file.delete();
}

new ActionMap(moveMap);
moveMap.bind(keyboard, "shift x", f);
moveMap.bindCmd(keyboard, "space", "jump();", "");
moveMap.bind(mouse0, "xaxis", S, 2, yaw);
moveMap.save("maps/move.cs");
printFile("maps/move.cs");

echo("-- rebuilt from the file:");
moveMap.bind(keyboard, "q", quit);
exec("maps/move.cs");
echo(isObject(moveMap) SPC moveMap.getBinding(f) SPC "/" SPC moveMap.getCommand(keyboard, space) @
     "/" SPC moveMap.getBinding(yaw) SPC moveMap.getScale(mouse, xaxis) SPC "/" SPC
     moveMap.getCommand(keyboard, q) @ "/");

echo("-- every flag, commands with quotes, and appending:");
new ActionMap(padMap);
padMap.bind(gamepad1, thumblx, SDI, "-0.25 0.25", 0.5, "steer");
padMap.bindCmd(joystick2, "ctrl-alt button3", "echo(\"hi\\tthere\");", "$released = 1;");
padMap.bind(keyboard, "shift-ctrl-opt f12", help);
padMap.bind(keyboard, "cmd-opt tilde", console);
padMap.save("maps/move.cs", true);
printFile("maps/move.cs");
padMap.save();

echo("-- names that are no plain function names are not written into the file:");
new ActionMap(oddMap);
oddMap.bind(keyboard, a, "Player::jump");
oddMap.bind(keyboard, b, "evil(); quit");
oddMap.bind(keyboard, c, "");
oddMap.bind(keyboard, d, "9lives");
oddMap.bind(keyboard, e, "a:b");
oddMap.save("maps/odd.cs");
printFile("maps/odd.cs");

echo("-- paths outside the game's folders are refused:");
oddMap.save("/tmp/odd.cs");
oddMap.save("../odd.cs");
oddMap.save("maps/../../odd.cs");
