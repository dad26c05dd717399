// The sample's particle effects: a rising grey smoke and a white glow, both
// sprites of the game's glow texture, and yellow sparks.  A campfire's
// emitter node feeds the smoke and plays the crackle; the sparks flicker in a
// particle light beside it; a storm light flashes over the hills; a
// shadow-casting light above the hero gives it its shadow.
datablock SpriteParticleDataBlock(SampleSmokeParticle)
{
   textureName[0] = "dovik/data/particles/glow";
   inverseAlpha = true;
   billboard = true;
   lifetime = 2500;
   lifetimeVariance = 500;
   period = 120;
   ejectionVelocity = 0.4;
   ejectionVelocityVariance = 0.2;
   phi = 20;
   phiVariance = 15;
   gravity = -0.05;
   drag = 0.3;
   wind = 1;
   spinRate[0] = 20;
   spinRateVariance = 30;
   sizeX[0] = 0.4;
   sizeX[2] = 1.2;
   sizeX[4] = 2.0;
   lockScaleToX = true;
   color[0] = "0.5 0.5 0.5 0";
   color[1] = "0.5 0.5 0.5 0.6";
   color[4] = "0.6 0.6 0.6 0";
};
datablock SpriteParticleDataBlock(SampleGlowParticle)
{
   textureName[0] = "dovik/data/particles/glow";
   billboard = true;
   lifetime = 600;
   period = 60;
   rho = 0.1;
   ejectionVelocity = 0.3;
   sizeX[0] = 0.6;
   sizeX[4] = 0.1;
   lockScaleToX = true;
   color[0] = "1 0.9 0.6 1";
   color[4] = "1 0.6 0.2 0";
};
datablock NewParticleEmitterDataBlock(SampleSmokeEmitter)
{
   name[0] = "SampleSmokeParticle";
};
datablock NewParticleEmitterDataBlock(SampleGlowEmitter)
{
   name[0] = "SampleGlowParticle";
};
datablock SpriteParticleDataBlock(SampleSparkParticle)
{
   textureName[0] = "dovik/data/particles/glow";
   billboard = true;
   lifetime = 400;
   lifetimeVariance = 100;
   period = 50;
   ejectionVelocity = 1.5;
   ejectionVelocityVariance = 0.5;
   phi = 30;
   gravity = 0.5;
   sizeX[0] = 0.15;
   sizeX[4] = 0.05;
   lockScaleToX = true;
   color[0] = "1 0.9 0.3 1";
   color[4] = "1 0.5 0.1 0";
};
datablock NewParticleEmitterDataBlock(SampleSparkEmitter)
{
   name[0] = "SampleSparkParticle";
};
datablock NewParticleEmitterNodeData(SampleCampfireNode) { timeMultiple = 1; };

function showSampleCampfire()
{
   new NewParticleEmitterNode(SampleCampfire)
   {
      dataBlock = SampleCampfireNode;
      emitter = SampleSmokeEmitter;
      position = "5 5 0.27";
      FMODSoundEvent = "dovik_ep2/sample/crackle";
   };
   new ParticleLight(SampleSparks)
   {
      emitter = SampleSparkEmitter;
      position = "5 5 0.6";
      scale = "6 6 6";
      color = "0.6 0.3 0.1 1";
      particleColorScale = 0.5;
   };
   new StormLight(SampleStormLight)
   {
      position = "0 60 40";
      scale = "120 120 120";
      color = "0.7 0.7 1 1";
      interval = 10;
      intervalVariance = 5;
   };
   // Every client sees the fire from the start, wherever its camera is.
   SampleCampfire.setScopeAlways();
   // The sun over the first cell casts the shadows; a second light lights
   // the north road.
   new Light(SampleSun) { position = "0 0 30"; scale = "90 90 90"; color = "1 1 0.9 1"; shadowCaster = true; };
   new Light(SampleNorthSun) { position = "100 5 30"; scale = "90 90 90"; color = "1 0.95 0.85 1";
      shadowCaster = true; };
}
