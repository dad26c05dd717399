// Decals drawn by the client scene graph: a 2 x 2 decal of a solid red
// texture on a grey wall 10 units ahead (200 x 200 pixels at 90 degrees:
// the decal covers 20 x 20 pixels about the centre), blended over the wall,
// added to it when self-illuminated, and half faded at 3500 ms of 4000.
$camera = "0 0 0 1 0 0 0";

exec("./pixelChecks.cs");

// The texture: a view filled by a red box.
new TestBoxObject(Filler) {
   clientCopy = true;
   position = "0 5 0";
   objectBox = "-50 0 -50 50 1 50";
   color = "1 0 0 1";
};
testRenderScene($camera, 90, 16, 16, "red.png");
Filler.delete();

new TestBoxObject(Wall) {
   clientCopy = true;
   position = "0 10 0";
   objectBox = "-20 0 -20 20 1 20";
   color = "0.5 0.5 0.5 1";
};

datablock DecalData(RedMark) { textureName = "red.png"; LifeSpan = 4000; };
datablock DecalData(GlowMark : RedMark) { SelfIlluminated = true; };
echo("client preload: ", testClientPreload(RedMark), " ", testClientPreload(GlowMark));
datablock DecalData(Missing) { textureName = "no_such_texture"; };
echo("client preload of a missing texture: ", testClientPreload(Missing));

addDecal("0 10 0", "0 0 1", "0 -1 0", "1 1 1", RedMark, "1 1 1");
testRenderScene($camera, 90, 200, 200, "decal.png");
check("decal centre", "decal.png", 100, 100, "255 0 0");
check("beside the decal", "decal.png", 130, 100, "128 128 128");

deleteAllDecals();
addDecal("0 10 0", "0 0 1", "0 -1 0", "1 1 1", GlowMark, "1 1 1");
testRenderScene($camera, 90, 200, 200, "glow.png");
check("self-illuminated centre", "glow.png", 100, 100, "255 128 128");

deleteAllDecals();
addDecal("0 10 0", "0 0 1", "0 -1 0", "1 1 1", RedMark, "1 1 1");
function halfFaded()
{
   testRenderScene($camera, 90, 200, 200, "faded.png");
   check("half faded at 3500 ms", "faded.png", 100, 100, "191 64 64");
}
schedule(3500, 0, halfFaded);
