// Sprite particles drawn by the client scene graph, 200 x 200 pixels at 90
// degrees looking along y (at 10 units, one unit is 10 pixels).
$camera = "0 0 0 1 0 0 0";

exec("./pixelChecks.cs");

function brightness(%file, %x, %y)
{
   %p = testImagePixel(%file, %x, %y);
   return getWord(%p, 0) + getWord(%p, 1) + getWord(%p, 2);
}

// A glow emitter 10 units ahead over black: brightest at the emission point.
datablock SpriteParticleDataBlock(GlowSprite)
{
   textureName[0] = "dovik/data/particles/glow";
   billboard = true;
   rho = 0;
   lifetime = 0;
   sizeX[0] = 4;
   lockScaleToX = true;
};
datablock NewParticleEmitterDataBlock(GlowEmitter) { name[0] = "GlowSprite"; };
%glow = testParticleEmitter(GlowEmitter);
testEmitParticles(%glow, "0 10 0 1 0 0 0", 100);
testRenderScene($camera, 90, 200, 200, "glow.png");
%centre = brightness("glow.png", 100, 100);
%brightest = true;
%offsets = "-12 0 -6 0 6 0 12 0 0 -12 0 -6 0 6 0 12";
for (%i = 0; %i < 8; %i++)
{
   %x = 100 + getWord(%offsets, %i * 2);
   %y = 100 + getWord(%offsets, %i * 2 + 1);
   if (brightness("glow.png", %x, %y) >= %centre)
      %brightest = false;
}
echo("glow brightest at the emission point: " @ %brightest @ ", nearly white: " @ (%centre > 700));
echo("beyond the glow: " @ testImagePixel("glow.png", 100, 130));
%glow.delete();

// An additive red and an alpha-blended green of alpha 0.5 at one place:
// the additive one draws first, so the green blends over the red.
datablock SpriteParticleDataBlock(RedAdditive)
{
   textureName[0] = "test/particles/red";
   billboard = true;
   rho = 0;
   lifetime = 0;
   sizeX[0] = 4;
   lockScaleToX = true;
};
datablock SpriteParticleDataBlock(GreenBlended : RedAdditive)
{
   textureName[0] = "test/particles/green";
   inverseAlpha = true;
   color[0] = "1 1 1 0.5";
};
datablock NewParticleEmitterDataBlock(PairEmitter)
{
   name[0] = "GreenBlended";
   name[1] = "RedAdditive";
};
%pair = testParticleEmitter(PairEmitter);
testEmitParticles(%pair, "0 10 0 1 0 0 0", 100);
testRenderScene($camera, 90, 200, 200, "pair.png");
check("additive first, blended over it", "pair.png", 100, 100, "128 128 0");
%pair.delete();

// A smoke sprite of alpha 0.5 over a red plate: half of each.
new TestBoxObject(Plate) {
   clientCopy = true;
   position = "0 12 0";
   objectBox = "-20 0 -20 20 1 20";
   color = "1 0 0 1";
};
// The puff spans 64 pixels, its texture's own size, so its centre shows
// the texture's most opaque texels unfiltered by smaller mip levels.
datablock SpriteParticleDataBlock(SmokeSprite : RedAdditive)
{
   textureName[0] = "test/particles/smoke";
   sizeX[0] = 6.4;
   inverseAlpha = true;
   color[0] = "1 1 1 0.5";
};
datablock NewParticleEmitterDataBlock(SmokeEmitter) { name[0] = "SmokeSprite"; };
%smoke = testParticleEmitter(SmokeEmitter);
testEmitParticles(%smoke, "0 10 0 1 0 0 0", 100);
testRenderScene($camera, 90, 200, 200, "smoke.png");
check("smoke over the plate", "smoke.png", 100, 100, "191 64 64");
check("the plate beside it", "smoke.png", 100, 150, "255 0 0");
%smoke.delete();
Plate.delete();
