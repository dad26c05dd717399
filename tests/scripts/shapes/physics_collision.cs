// A shape's collision meshes as physics geometry: the hills' collision
// detail becomes ODE triangle meshes of grass and terrain (bits 0x208) in a
// space of their own, a unit up with the object, and objects set on the
// ground land on its triangles.
new TestShapeObject(Hills) {
   shapeFile = "shapes/hills.dts";
   physicsCollision = true;
   position = "0 0 1";
};
vodeDumpCollisionSpace();

%mover = new TestBoxObject(Mover);
%places = "20.5 41.2 3.2" TAB "57.9 12.25 3.2" TAB "33 33 3.2";
for (%i = 0; %i < getFieldCount(%places); %i++)
{
   %at = getField(%places, %i);
   %mover.setTransformOnGround(%at SPC "0 0 1 0");
   echo("on the hills at " @ getWords(%at, 0, 1) @ ": " @ %mover.getPosition());
}
%mover.setTransformOnGround("80 80 3 0 0 1 0");
echo("beyond the hills: " @ %mover.getPosition());

// Moving the object moves its geometry.
Hills.setTransform("0 0 -2 0 0 1 0");
%mover.setTransformOnGround("33 33 0.5 0 0 1 0");
echo("lowered by 3: " @ %mover.getPosition());

// The instance's own text dump, written into the user folder.
echo("dump written: " @ Hills.dumpShape("hills_dump.txt"));
%mover.delete();
Hills.delete();
vodeDumpCollisionSpace();
