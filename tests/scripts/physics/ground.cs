// Placing objects on the physics ground: setTransformOnGround casts a ray
// down from half a unit above the given place (6 units below it), then, on
// a miss, up from half a unit below it, and takes the point hit.
new TestBoxObject(Ground) {
   objectBox = "-10 -10 -1 10 10 0";
   physicsShape = "box";
   categoryBits = 1;
};
%mover = new TestBoxObject(Mover);

%mover.setTransformOnGround("2 3 1.5 0 0 1 0");
echo("above the ground: ", %mover.getPosition());
%mover.setTransformOnGround("2 3 5 0 0 1 1.5708");
echo("5 above: ", %mover.getPosition(), " turned ", %mover.getZRotation());
%mover.setTransformOnGround("2 3 -3 0 0 1 0");
echo("under the ground, up to its bottom: ", %mover.getPosition());
%mover.setTransformOnGround("2 3 8 0 0 1 0");
echo("too high to reach: ", %mover.getPosition());
%mover.setTransformOnGround("20 3 1.5 0 0 1 0");
echo("over no ground: ", %mover.getPosition());

// The ray meets only the first eight category bits.
Ground.delete();
new TestBoxObject(HighGround) {
   objectBox = "-10 -10 -1 10 10 0";
   physicsShape = "box";
   categoryBits = 256;
};
%mover.setTransformOnGround("2 3 1.5 0 0 1 0");
echo("ground of another kind: ", %mover.getPosition());
HighGround.delete();

// An object without physics geometry is no ground.
new TestBoxObject(Bare) {
   objectBox = "-10 -10 -1 10 10 0";
   physicsShape = "none";
   categoryBits = 1;
};
%mover.setTransformOnGround("2 3 1.5 0 0 1 0");
echo("ground without a geom: ", %mover.getPosition());
Bare.delete();
%mover.delete();
