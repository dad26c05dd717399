// State props drawn by their client copies through the client scene graph,
// 200 x 200 pixels at 90 degrees looking along y (at 10 units, one unit is
// 10 pixels): the shape, the quad of a billboard-quad event only after it
// fired in the current state, and no quad with translucents off.
$camera = "0 0 0 1 0 0 0";
exec("./pixelChecks.cs");

new GameConnection(ServerConnection);
ServerConnection.connectLocal();
LocalClientConnection.activateGhosting();

datablock StatePropState(ShownState) { name = "shown"; };
datablock StatePropState(LitState) { name = "lit"; };
// An orange glow three units right of the crate, from 100 ms into "lit".
datablock StatePropBillboardQuadEvent(Glow)
{
   stateName = "lit";
   triggerTime = 100;
   textureName = "test/props/quad";
   offsetFromNode = "3 0 0";
   scaleX = 0.5;
   scaleY = 0.5;
   clampAll = true;
};
datablock StateProp(WoodCrate) { shapeName = "shapes/crate.dts"; states[0] = ShownState; states[1] = LitState; events[0] = Glow; };

new StatePropInstance(Crate) { prop = WoodCrate; stateName = "shown"; position = "0 10 0"; };

// Two shapeless props showing a white 2 x 2 quad, one turning only about z.
datablock StatePropBillboardQuadEvent(FacingQuad)
{
   stateName = "lit";
   triggerTime = 50;
   textureName = "test/billboards/white";
};
datablock StatePropBillboardQuadEvent(UprightQuad : FacingQuad) { clampZ = true; };
datablock StateProp(FacingProp) { states[0] = LitState; events[0] = FacingQuad; };
datablock StateProp(UprightProp) { states[0] = LitState; events[0] = UprightQuad; };
new StatePropInstance(FacingOne) { prop = FacingProp; stateName = "lit"; position = "100 0 0"; };
new StatePropInstance(UprightOne) { prop = UprightProp; stateName = "lit"; position = "200 0 0"; };
schedule(100, 0, drawn);

function wood(%pixel)
{
   return getWord(%pixel, 0) > getWord(%pixel, 1) && getWord(%pixel, 1) > getWord(%pixel, 2);
}

function drawn()
{
   testRenderScene($camera, 90, 200, 200, "shown.png");
   echo("the crate: wood " @ wood(testImagePixel("shown.png", 100, 100)));
   check("no quad yet", "shown.png", 130, 100, "0 0 0");
   Crate.stateName = "lit";
   schedule(250, 0, lit);
}

function lit()
{
   testRenderScene($camera, 90, 200, 200, "lit.png");
   %quad = testImagePixel("lit.png", 130, 100);
   echo("the fired quad: orange " @ (getWord(%quad, 0) > 200 && getWord(%quad, 1) > 100 && getWord(%quad, 2) < 120));
   echo("the crate still: wood " @ wood(testImagePixel("lit.png", 100, 100)));
   toggleTranslucents();
   testRenderScene($camera, 90, 200, 200, "off.png");
   check("translucents off: no quad", "off.png", 130, 100, "0 0 0");
   toggleTranslucents();
   Crate.stateName = "lit";
   schedule(40, 0, again);
}

function again()
{
   testRenderScene($camera, 90, 200, 200, "again.png");
   check("the state entered again: no quad until it fires", "again.png", 130, 100, "0 0 0");
   fromAbove();
}

// Seen from 10 units away and 60 degrees above: the facing quad shows its
// full height (10 pixels above its centre), the upright one stands on the
// ground and looks half as tall.
function fromAbove()
{
   testRenderScene("100 -5 8.66 1 0 0 1.0472", 90, 200, 200, "facing.png");
   testRenderScene("200 -5 8.66 1 0 0 1.0472", 90, 200, 200, "upright.png");
   check("from above, facing: centre", "facing.png", 100, 100, "255 255 255");
   check("from above, facing: 8 pixels up", "facing.png", 100, 92, "255 255 255");
   check("from above, clampZ: centre", "upright.png", 100, 100, "255 255 255");
   check("from above, clampZ: 8 pixels up", "upright.png", 100, 92, "0 0 0");
   check("from above, clampZ: 3 pixels up", "upright.png", 100, 97, "255 255 255");
}
