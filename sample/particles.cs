// The sample's particle effects: a rising grey smoke and a white glow, both
// sprites of the game's glow texture.  An emitter node shows them; scripts
// cannot feed an emitter by themselves.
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
