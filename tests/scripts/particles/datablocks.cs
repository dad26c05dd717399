// Particle and emitter datablocks declared by script: slot names resolved at
// add (a missing one is reported, the add succeeds), reload, and an emitter
// that cannot be added without its datablock.
datablock NewParticleDataBlock(PlainParticle)
{
   lifetime = 500;
   period = -20;
   sizeVariance = -2;
   tangentAxis = "0 0 4";
   rotationAxis = "0 0 0";
};
echo("sizeVariance" SPC PlainParticle.sizeVariance);
echo("tangentAxis" SPC PlainParticle.tangentAxis);
echo("rotationAxis" SPC PlainParticle.rotationAxis);

datablock NewParticleEmitterDataBlock(GoodEmitter)
{
   lifetime = 2000;
   name[0] = "PlainParticle";
   start[0] = 0.25;
};
echo("GoodEmitter" SPC GoodEmitter.name[0] SPC GoodEmitter.start[0] SPC GoodEmitter.end[0]);

// A name of nothing and a name of something that is no particle datablock.
datablock NewParticleEmitterDataBlock(BadEmitter)
{
   name[0] = "Nope";
   name[1] = "PlainParticle";
   name[2] = "GoodEmitter";
};
echo("BadEmitter added:" SPC isObject(BadEmitter));
// reload reports the last missing slot once.
BadEmitter.reload();
GoodEmitter.reload();
PlainParticle.reload();

// The four empty slots of a datablock with no names are valid.
datablock NewParticleEmitterDataBlock(EmptyEmitter)
{
   lifetime = 0;
};
echo("EmptyEmitter added:" SPC isObject(EmptyEmitter));

%emitter = new NewParticleEmitter();
echo("emitter:" SPC %emitter);

setWindVelocity("1 2 3");
setWindVelocity("wind");
setWindVelocity("");

// Sprite textures load at preload and reload; a missing one fails the
// preload, or is printed as an error by reload, the later failure winning.
datablock SpriteParticleDataBlock(RedSprite)
{
   textureName[0] = "test/particles/red";
   textureName[1] = "test/particles/green";
   billboard = true;
   driftColor = "0.5 2 -1 1";
};
RedSprite.reload();
echo("RedSprite" SPC RedSprite.textureName[0] SPC RedSprite.billboard SPC RedSprite.driftColor);
datablock SpriteParticleDataBlock(GlowSprite)
{
   period = 50;
};
GlowSprite.reload();
echo("GlowSprite" SPC GlowSprite.textureName[0] SPC GlowSprite.animationRate);
datablock SpriteParticleDataBlock(BrokenSprite)
{
   textureName[0] = "test/particles/nothing";
   textureName[1] = "test/particles/blue";
   textureName[2] = "test/particles/neither";
};
datablock SpriteParticleDataBlock(FixedSprite)
{
   textureName[0] = "test/particles/blue";
};
FixedSprite.textureName[0] = "test/particles/nothing";
FixedSprite.textureName[2] = "test/particles/neither";
FixedSprite.reload();
echo("FixedSprite still there:" SPC isObject(FixedSprite));
