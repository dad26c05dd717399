// addDecal: vectors and colours from text, datablocks by name or id, and
// the additions it refuses; deleteAllDecals empties the manager.
datablock DecalData(Mark) { textureName = "t/mark"; sizeX = 2; sizeY = 1; };

addDecal("0 0 0", "0 1 0", "0 0 1", "1 1 1", Mark, "1 0 0");
addDecal("0 0 0", "0 1 0", "0 0 1", "1 1 1", Mark.getId(), "0.5");
addDecal("0 0 0", "0 1 0", "0 0 1", "1 1 1", Mark, "1 0");
addDecal("1 2 3", "0 1 0", "0 0 1", "2 2 2", Mark, "0.1 0.2 0.3 0.4");
testListDecals();

echo("-- refused: an unknown datablock, an up hint along the normal, wrong counts");
addDecal("0 0 0", "0 1 0", "0 0 1", "1 1 1", NoSuchDecal, "1 1 1");
addDecal("0 0 0", "0 0 1", "0 0 1", "1 1 1", Mark, "1 1 1");
addDecal("0 0 0", "0 1 0", "0 0 1", "1 1 1", Mark);
addDecal("x y z", "up", "", "1", Mark, "1 1 1 1 1");
testListDecals();

echo("-- deleting the datablock takes its decals");
deleteAllDecals();
addDecal("0 0 0", "0 1 0", "0 0 1", "1 1 1", Mark, "1 1 1");
Mark.delete();
testListDecals();
