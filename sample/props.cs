// The sample's door: a state prop that swings open when script sets its
// "open" state.  Its client copy creaks at frame 2 and throws a dust burst
// from the door's edge when the swing ends.  Beside it a barrel, a rigid
// body, tips off a ledge of the hills, lands with a thud and rolls.
datablock SpriteParticleDataBlock(SampleDustParticle)
{
   textureName[0] = "dovik/data/particles/glow";
   inverseAlpha = true;
   billboard = true;
   lifetime = 900;
   period = 20;
   ejectionVelocity = 0.8;
   phi = 180;
   gravity = 0.2;
   drag = 1;
   sizeX[0] = 0.2;
   sizeX[4] = 0.6;
   lockScaleToX = true;
   color[0] = "0.6 0.5 0.35 0.8";
   color[4] = "0.6 0.5 0.35 0";
};
datablock NewParticleEmitterDataBlock(SampleDustEmitter)
{
   name[0] = "SampleDustParticle";
   lifetime = 150;
};

datablock StatePropState(SampleDoorClosed) { name = "closed"; sequenceName = "open"; firstFrame = 0; lastFrame = 0; };
datablock StatePropState(SampleDoorOpening) { name = "open"; sequenceName = "open"; };
datablock StatePropAudioEvent(SampleDoorCreak)
{
   stateName = "open";
   triggerFrame = 2;
   soundEventName = "dovik_ep2/sample/door_creak";
};
datablock StatePropParticleEvent(SampleDoorDust)
{
   stateName = "open";
   triggerFrame = 19;
   emitter = SampleDustEmitter;
   nodeName = "tip1";
};
datablock StateProp(SampleDoor)
{
   shapeName = "shapes/door.dts";
   states[0] = SampleDoorClosed;
   states[1] = SampleDoorOpening;
   events[0] = SampleDoorCreak;
   events[1] = SampleDoorDust;
};

datablock StatePropState(SampleBarrelFalling) { name = "falling"; nextStateOnCollision = "rolling"; };
datablock StatePropState(SampleBarrelRolling) { name = "rolling"; };
datablock StateProp(SampleBarrel)
{
   shapeName = "shapes/barrel.dts";
   hasRigidBody = true;
   geometryType = "capsule";
   collisionSound = "dovik_ep2/sample/thud";
   states[0] = SampleBarrelFalling;
   states[1] = SampleBarrelRolling;
};

// Placed with the mission: the door stands shut beside the gate and opens
// at once.
function placeSampleDoor()
{
   new StatePropInstance(SampleGateDoor) { prop = SampleDoor; stateName = "closed"; position = "3 -2 0"; };
   SampleGateDoor.stateName = "open";
   // On its side, so it rolls once it lands.
   new StatePropInstance(SampleLedgeBarrel)
   {
      prop = SampleBarrel;
      stateName = "falling";
      position = "-6 9 4";
      rotation = "1 0 0 90";
   };
}
