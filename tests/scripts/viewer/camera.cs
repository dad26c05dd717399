// The shape viewer's camera: the view's mouse steers it only with Alt or
// Meta held; the wheel zooms the orbit (never nearer than its minimum) or,
// with no shape, moves the camera along its view; a middle drag pans the
// orbit's focus; the spin turns the current shape every frame.

new ShowTSCtrl(View) { extent = "640 480"; };

echo("-- no shape: the wheel moves the camera along its view");
testShowMouse(View, "wheelUp", 0, 0, 16);
testShowUpdateCamera(0.4);
echo(testShowCamera());
testShowMouse(View, "wheelDown", 0, 0, 0);
testShowUpdateCamera(0.4);
echo("no modifier: " @ testShowCamera());

echo("-- a shape: orbit on it");
showShapeLoad("shapes/viewer.dts");
echo(testShowCamera());
for (%i = 0; %i < 4; %i++)
{
   testShowMouse(View, "wheelUp", 0, 0, 32);
   testShowUpdateCamera(0.4);
   echo("wheel step " @ %i @ ": " @ testShowCamera());
}
showSetCamera("t");
echo("showSetCamera(t): " @ testShowCamera());
for (%i = 0; %i < 12; %i++)
{
   testShowMouse(View, "wheelUp", 0, 0, 64);
   testShowUpdateCamera(0.4);
}
echo("zoomed in far: " @ testShowCamera());
testShowMouse(View, "wheelDown", 0, 0, 128);
testShowUpdateCamera(0.4);
echo("wheel down (Meta): " @ testShowCamera());

echo("-- turning");
testShowMouse(View, "move", 100, 100, 0);
testShowMouse(View, "drag", 200, 100, 0);
echo("drag without a modifier: " @ testShowCamera());
testShowMouse(View, "drag", 200, 100, 16);
echo("Alt drag 100 right of the move: " @ testShowCamera());
testShowMouse(View, "drag", 200, 150, 16);
echo("Alt drag 50 down: " @ testShowCamera());
testShowUpdateCamera(0);
echo("orbit follows: " @ testShowCamera());

echo("-- zoom by right drag, pan by middle drag");
testShowMouse(View, "right", 200, 130, 16);
testShowUpdateCamera(0.4);
echo("right drag up 20: " @ testShowCamera());
testShowMouse(View, "middle", 200, 130, 16);
echo("middle drag of no movement: " @ testShowCamera());
testShowMouse(View, "middle", 100, 130, 16);
echo("middle drag 100 left: " @ testShowCamera());
showResetCamera();
echo("reset: " @ testShowCamera());

echo("-- spin");
%shape = showSet.getObject(0);
showTurnRight(1);
testShowUpdateCamera(10);
echo("turned right by 1 radian: " @ %shape.getTransform());
showTurnLeft(1);
testShowUpdateCamera(10);
echo("left and right cancel: " @ %shape.getTransform());
showTurnLeft(0);
showTurnRight(0);

echo("-- a failed load keeps the focus unless it was on the deleted shape");
showShapeLoad("shapes/missing.dts");
echo(testShowCamera());
showShapeLoad("shapes/viewer.dts");
showSetCamera("0");
echo("showSetCamera(0): " @ testShowCamera());
testShowMouse(View, "middle", 200, 130, 16);
showShapeLoad("shapes/skin.png");
echo("focus moved away first: " @ testShowCamera());
