// Shapes answer collision through their collision detail: rays in object
// space against the box on its lifted node, container rays and boxes in
// the world, bounds and support points of a detail, and the check of
// collision-mesh names when an instance is made.
new TestShapeObject(TheBox) {
   shapeFile = "shapes/colbox.dts";
   position = "10 20 3";
};
%d = TheBox.collisionDetail;
echo("collision detail: " @ %d);
echo("down: " @ TheBox.castRayDetail("0 0 5", "0 0 -5", %d));
echo("across: " @ TheBox.castRayDetail("-5 0 0.5", "5 0 0.5", %d));
echo("beside: " @ TheBox.castRayDetail("3 0 5", "3 0 -5", %d));
echo("no detail: " @ TheBox.castRayDetail("0 0 5", "0 0 -5", -1));
echo("bounds: " @ TheBox.getDetailBounds(%d));
echo("support up: " @ TheBox.support("0 0 1", %d));
echo("support down x: " @ TheBox.support("1 0 -1", %d));

%hit = containerRayCast("10 20 10", "10 20 -10", 1);
echo("container ray hits the box: " @ (getWord(%hit, 0) == TheBox.getId()));
echo("container ray: " @ getWords(%hit, 1));
echo("box across the top empty: " @ containerBoxEmpty(1, "10 20 4", 0.25));
echo("box above the top empty: " @ containerBoxEmpty(1, "10 20 4.5", 0.25));

// "Box" draws in the second collision detail only (its first slot is
// empty): one line, with that detail; the other names pass.
new TestShapeObject(TheNames) {
   shapeFile = "shapes/colnames.dts";
};
echo("made: " @ isObject(TheNames));
