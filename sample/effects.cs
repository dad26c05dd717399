// The characters' effects: the blood sprays, gibs, sleep and stun emitters
// fastened to their joints, the blood pool, splatter and footprint decals,
// the default camera shake, and the lure bottle a fighter throws (it draws
// guards to where it lands).
datablock SpriteParticleDataBlock(SampleBloodParticle)
{
   textureName[0] = "dovik/data/particles/glow";
   billboard = true;
   lifetime = 600;
   period = 30;
   ejectionVelocity = 2;
   ejectionVelocityVariance = 0.5;
   phi = 25;
   gravity = 1;
   sizeX[0] = 0.08;
   sizeX[4] = 0.04;
   lockScaleToX = true;
   color[0] = "0.6 0 0 1";
   color[4] = "0.3 0 0 0";
};
datablock SpriteParticleDataBlock(SampleSleepParticle)
{
   textureName[0] = "dovik/data/particles/glow";
   billboard = true;
   lifetime = 1500;
   period = 500;
   ejectionVelocity = 0.3;
   gravity = -0.2;
   sizeX[0] = 0.15;
   lockScaleToX = true;
   color[0] = "1 1 1 0.8";
   color[4] = "1 1 1 0";
};
datablock NewParticleEmitterDataBlock(BloodEmitter) { name[0] = "SampleBloodParticle"; lifetime = 400; };
datablock NewParticleEmitterDataBlock(BloodEmitter2) { name[0] = "SampleBloodParticle"; lifetime = 300; };
datablock NewParticleEmitterDataBlock(BloodEmitter3) { name[0] = "SampleBloodParticle"; lifetime = 1200; };
datablock NewParticleEmitterDataBlock(GibsEmitter) { name[0] = "SampleBloodParticle"; lifetime = 500; stackable = true; };
datablock NewParticleEmitterDataBlock(Zzzz) { name[0] = "SampleSleepParticle"; };
datablock NewParticleEmitterDataBlock(stun) { name[0] = "SampleSleepParticle"; };

datablock DecalData(BloodPoolData) { textureName = "dovik/data/decals/bullet"; sizeX = 1.5; sizeY = 1.5; };
datablock DecalData(BloodSplatterData) { textureName = "dovik/data/decals/bullet"; sizeX = 0.6; sizeY = 0.6; };
datablock DecalData(GRFoot) { textureName = "dovik/data/decals/bullet"; sizeX = 0.2; sizeY = 0.35; };

datablock CameraShakeData(DefaultCameraShake)
{
   shakeDuration = 0.6;
   shakeFrequency = 12;
   shakeAmplitude = 0.4;
   shakeFalloff = 6;
};

// The bottle in Oskel's hand until he throws it as the lure.
datablock ShapeBaseImageData(BottleImage) { shapeFile = "shapes/box.dts"; };
datablock CombatItemData(Lure)
{
   shapeFile = "shapes/box.dts";
   closeDistance = 2;
};
function Lure::canLureCharacterType(%data, %type) { return %type $= "guard"; }
