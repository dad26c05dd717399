// Shapes drawn through the client scene graph from a camera one unit above
// the ground looking along +y into 200 x 200 pixels over black: a crate
// standing on the ground shows where its bounds project, with the ground
// around it; a translucent pane lets the ground show through.
$camera = "0 0 1 1 0 0 0";

// What a pixel shows, by its colour: the crate's wood is red above green
// above blue, grass is mostly green, the pane brightens what lies behind it.
function kind(%pixel)
{
   %r = getWord(%pixel, 0);
   %g = getWord(%pixel, 1);
   %b = getWord(%pixel, 2);
   if (%r + %g + %b == 0)
      return "nothing";
   if (%r > 100 && %g > %r)
      return "grass behind glass";
   if (%r > %g && %g > %b)
      return "wood";
   if (%g > %r && %g > %b)
      return "grass";
   return "something else: " @ %pixel;
}

function show(%what, %file, %x, %y)
{
   echo(%what @ ": " @ kind(testImagePixel(%file, %x, %y)));
}

new TestShapeObject(TheGround) {
   clientCopy = true;
   shapeFile = "shapes/ground.dts";
   position = "0 0 -0.1";
};
new TestShapeObject(TheCrate) {
   clientCopy = true;
   shapeFile = "shapes/crate.dts";
   position = "0 10 1";
};
echo("crate box: " @ TheCrate.getObjectBox());
echo("drawn: " @ testRenderScene($camera, 90, 200, 200, "crate.png"));
echo("detail at 10 units: " @ TheCrate.getDetail());
echo("detail at 50 pixels: " @ TheCrate.selectDetailByPixelSize(50));
TheCrate.setDetail(1, 0.5);
echo("detail set: " @ TheCrate.getDetail());
// The crate spans 2 units at 9 units: about 22 pixels about the centre.
show("crate centre", "crate.png", 100, 100);
show("crate left edge inside", "crate.png", 91, 100);
show("crate right edge inside", "crate.png", 109, 104);
show("crate top edge inside", "crate.png", 100, 90);
show("left of the crate", "crate.png", 80, 105);
show("right of the crate", "crate.png", 114, 105);
show("above the crate", "crate.png", 100, 86);
show("ground below", "crate.png", 100, 170);
show("sky", "crate.png", 100, 20);

new TestShapeObject(ThePane) {
   clientCopy = true;
   shapeFile = "shapes/glass.dts";
   position = "6 8 0";
};
testRenderScene($camera, 90, 200, 200, "pane.png");
// The pane stands between x = 4 and 8 at y = 8; the ground meets these rows
// at y = 10.
show("ground through the pane", "pane.png", 170, 110);
show("ground beside the pane", "pane.png", 30, 110);

echo("missing shape: " @ isObject(new TestShapeObject() { shapeFile = "shapes/none.dts"; }));
TheCrate.setMeshEnabled("crate", false);
testRenderScene($camera, 90, 200, 200, "hidden.png");
show("crate hidden", "hidden.png", 100, 100);

// A skinned arm in its default pose, drawn alone with a true alpha channel.
new TestShapeObject(TheArm) {
   clientCopy = true;
   shapeFile = "shapes/arm.dts";
   position = "0 30 0";
};
echo("hand: " @ TheArm.getNodeTransform("hand"));
echo("no such node: \"" @ TheArm.getNodeTransform("foot") @ "\"");
echo("snapshot: " @ TheArm.snapshot("arm.png", 64, 64, 0, 1, false));
echo("arm middle alpha: " @ getWord(testImagePixel("arm.png", 32, 32), 3));
echo("beside the arm: " @ testImagePixel("arm.png", 2, 32));
echo("snapshot too large: " @ TheArm.snapshot("big.png", 10000, 10000, 0, 1, true));
