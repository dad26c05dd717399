// Vorn's lantern: an image carried in the right hand (mount point 0) whose
// only state, "Lit", shows a warm flare facing the camera at the flame.  Its
// constant light puts Vorn into "LightSet".  The datablocks of a firing
// image's hits are declared here too: a mark where a shot meets a wall, a
// crack where it meets glass, and the glass burst's emitter.
datablock ShapeBaseImageData(SampleLantern)
{
   shapeFile = "shapes/lantern.dts";
   mountPoint = 0;
   lightType = "ConstantLight";
   lightColor = "1 0.8 0.5 1";
   stateName[0] = "Lit";
   stateBillboardTexture[0] = "dovik/data/images/flare";
   stateBillboardScale[0] = 0.3;
   stateBillboardColor[0] = "255 220 160 255";
   stateBillboardClampZ[0] = true;
};
datablock DecalData(BulletHitData) { textureName = "dovik/data/decals/bullet"; sizeX = 0.1; sizeY = 0.1; };
datablock DecalData(BulletGlassHitData) { textureName = "dovik/data/decals/glass"; sizeX = 0.2; sizeY = 0.2; };
datablock NewParticleEmitterDataBlock(GlassEmitter) { name[0] = "SampleGlowParticle"; };

function mountSampleLantern(%hero)
{
   %hero.mountImage(SampleLantern, 0);
}
