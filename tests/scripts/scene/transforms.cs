// A scene object's place: transforms, positions kept inside the world's
// limits, scale, boxes and heading, as script sees them.
%plain = new SceneObject(Plain);
echo("new object's world box: ", %plain.getWorldBox());
echo("new object's transform: ", %plain.getTransform());

// Positions outside (-5000, 5000) go to 0 on that axis; the rotation stays.
%plain.setTransform("5000 1 2 0 0 1 0");
echo("x at 5000: ", %plain.getPosition());
%plain.setTransform("4999.9 -4999.9 -5000 0 0 1 0");
echo("just inside, z at -5000: ", %plain.getPosition());
%plain.setTransform("0 0 0 0 0 1 1.5708");
%plain.setTransform("1 2 3");
echo("three numbers keep the rotation: ", %plain.getTransform());
%plain.setTransform("");
echo("no numbers keep everything: ", %plain.getTransform());
// The position field is held to the same limits.
%plain.position = "6000 -1 7";
echo("position field at 6000: ", %plain.getPosition());
// Without physics geometry there is no ground to find: the position stays.
%plain.setTransformOnGround("4 5 6");
echo("on the ground: ", %plain.getTransform());

// Missing numbers of a vector are 0.
%plain.setPosition("10 20");
echo("setPosition of two numbers: ", %plain.getPosition());
%plain.setScale("2 2");
echo("setScale of two numbers: ", %plain.getScale());
%plain.setScale("1 1 1");
echo("the scale field: ", %plain.scale, " position field: ", %plain.position);
%plain.delete();

// A box turned a quarter about z: the world box swaps x and y around the
// position, the object box stays.
%box = new TestBoxObject(Turned) { objectBox = "-1 -2 -3 1 2 3"; position = "10 20 30"; };
echo("object box: ", %box.getObjectBox());
echo("world box: ", %box.getWorldBox(), " centre ", %box.getWorldBoxCenter());
echo("heading of the identity: ", %box.getZRotation());
%box.setTransform("10 20 30 0 0 1 -1.5707963");
echo("turned: ", %box.getWorldBox());
echo("object box after the turn: ", %box.getObjectBox());
%box.setScale("2 1 0.5");
echo("scaled: ", %box.getWorldBox());
%box.delete();

// Turning to face another object, about z only.
%a = new TestBoxObject(Looker) { position = "0 0 0"; };
%b = new TestBoxObject(East) { position = "5 0 7"; };
%a.orientTowardsObjectNoZ(%b);
echo("towards +x: forward ", %a.getForwardVector(), " heading ", %a.getZRotation());
%b.setPosition("0 -3 -2");
%a.orientTowardsObjectNoZ(East);
echo("towards -y: x ", %a.getXVector(), " forward ", %a.getForwardVector(), " up ",
     %a.getUpVector(), " heading ", %a.getZRotation());
%a.orientTowardsObjectNoZ("NoSuchObject");
echo("a missing target changes nothing: ", %a.getForwardVector());
%a.orientTowardsObjectNoZ(%a);
echo("itself (no direction): ", %a.getForwardVector());
%a.delete();
%b.delete();
