// The eight kinds of events over a local pair: what the client copy plays
// (sound, particles, a particle light, a camera shake, a quad, a trail) and
// what the server copy runs (attacks and script calls).
exec("./setup.cs");

datablock SpriteParticleDataBlock(Spark)
{
   textureName[0] = "test/particles/red";
   lifetime = 200;
   period = 32;
};
datablock NewParticleEmitterDataBlock(Endless) { name[0] = "Spark"; lifetime = 0; };
datablock NewParticleEmitterDataBlock(Burst) { name[0] = "Spark"; lifetime = 100; };

datablock StatePropState(Opened) { name = "open"; sequenceName = "open"; };
datablock StatePropState(ShutState) { name = "shut"; };

datablock StatePropParticleEvent(Smoke) { stateName = "open"; triggerTime = 0; emitter = Endless; };
datablock StatePropParticleEvent(Dust) { stateName = "open"; triggerFrame = 19; emitter = Burst; nodeName = "tip0"; };
datablock StatePropParticleEvent(Steam) { stateName = "open"; triggerTime = 0; emitter = Endless; stateChangeKill = true; };
datablock StatePropParticleEvent(Ash) { stateName = "open"; triggerTime = 0; emitter = Endless; cleanUpStatePropParticlesOnStateChange = true; };
datablock StatePropAudioEvent(Creak) { stateName = "open"; triggerFrame = 2; soundEventName = "dovik_ep2/test/door_creak"; };
datablock StatePropCameraShakeEvent(Rattle) { stateName = "open"; triggerTime = 0; };
datablock StatePropAttackEvent(Slam) { stateName = "open"; triggerTime = 0; attackObjectName = "Swipe"; };
datablock StatePropScriptEvent(Call) { stateName = "open"; triggerTime = 0; funcName = "note"; userData = "called with userData"; };
datablock StatePropParticleLightEvent(Glow) { stateName = "open"; triggerTime = 0; emitter = Burst; mask = "Props"; };
datablock StatePropMotionTrailEvent(Trail) { stateName = "open"; triggerTime = 0; nodeName0 = "tip0"; nodeName1 = "tip1"; textureName = "test/props/trail"; stateChangeKill = true; };
datablock StatePropBillboardQuadEvent(Halo) { stateName = "open"; triggerTime = 0; textureName = "test/props/quad"; };
datablock StatePropBillboardQuadEvent(NoHalo) { stateName = "open"; triggerTime = 0; textureName = "test/props/none"; };
datablock StatePropAttackEvent(NoAttack) { stateName = "open"; triggerTime = 0; attackObjectName = "Nobody"; };

datablock StateProp(Door)
{
   shapeName = "shapes/door.dts";
   states[0] = Opened;
   states[1] = ShutState;
   events[0] = Smoke;
   events[1] = Dust;
   events[2] = Steam;
   events[3] = Ash;
   events[4] = Creak;
   events[5] = Rattle;
   events[6] = Slam;
   events[7] = Call;
   events[8] = Glow;
   events[9] = Trail;
   events[10] = Halo;
   events[11] = NoHalo;
   events[12] = NoAttack;
};

new Attack(Swipe);
new SimGroup(ParticleCleanup);
function StatePropInstance::onStatePropAttackEvent(%this, %attack)
{
   echo("  onStatePropAttackEvent " @ %this.getName() @ " " @ %attack.getName() @ " ghost " @ (%this != Gate.getId()));
}

function slots(%copy)
{
   for (%i = 0; %i < 4; %i++)
   {
      %slot = testStatePropSlot(%copy, %i);
      %line = %line @ " [" @ (getWord(%slot, 0) != 0) SPC getWord(%slot, 2) SPC getWord(%slot, 3) @ "]";
   }
   return %line;
}

function sounds()
{
   for (%i = 0; %i < testSoundEventCount(); %i++)
      echo("  sound " @ getWord(testSoundEvent(%i), 0));
   testRecordSoundEvents(true);
}

testRecordSoundEvents(true);
$shakes = testCameraFXCount();
$start = getSimTime();
new StatePropInstance(Gate) { prop = Door; position = "1 2 0"; };
echo("server slots (no emitters):" @ slots(Gate));
schedule(100, 0, open);

function open()
{
   $copy = ghostOf(Gate);
   echo("client slots before the state:" @ slots($copy));
   $smoke = getWord(testStatePropSlot($copy, 0), 0);
   $light = getWord(testStatePropSlot($copy, 8), 1);
   echo("light: a client copy with a record: " @ getWords(testLightRecord($light), 1, 1) SPC
        getWord(testLightRecord($light), 9));
   $start = getSimTime();
   echo("open");
   Gate.stateName = "open";
   schedule(200, 0, halfway);
}

function halfway()
{
   echo("after 200 ms:" @ slots($copy) @ " client " @ testStatePropClock($copy) @ " sounds " @ testSoundEventCount());
   sounds();
   echo("  shakes added " @ testCameraFXCount() - $shakes @ ", trail " @ testStatePropTrail(Trail));
   echo("open again: the endless emitter goes on, the finite one restarts at the end");
   Gate.stateName = "open";
   schedule(800, 0, shut);
}

function shut()
{
   echo("after 800 ms:" @ slots($copy) @ ", same emitter " @ (getWord(testStatePropSlot($copy, 0), 0) == $smoke));
   sounds();
   $group = testStatePropGroup(Ash);
   $steamParticles = getWord(testEmitterParticles(getWord(testStatePropSlot($copy, 2), 0)), 0);
   echo("shut");
   Gate.stateName = "shut";
   schedule(64, 0, afterShut);
}

function afterShut()
{
   echo("after the change:" @ slots($copy) @ ", trail " @ testStatePropTrail(Trail) @
        ", new ash group " @ ($group != testStatePropGroup(Ash)));
   echo("  steam particles still alive: " @ (getWord(testEmitterParticles(getWord(testStatePropSlot($copy, 2), 0)), 0) > 0));
   echo("silent change: no creak, then one");
   Gate.SetNewStateAndForceSilentUpdate("open");
   schedule(300, 0, loudAgain);
}

function loudAgain()
{
   sounds();
   Gate.stateName = "open";
   schedule(300, 0, dropProp);
}

function dropProp()
{
   sounds();
   echo("the prop dropped: emitters and the light go; smoke particles " @
        (getWord(testEmitterParticles($smoke), 0) > 0));
   Gate.prop = "";
   schedule(64, 0, afterDrop);
}

function afterDrop()
{
   echo("  light " @ isObject($light) @ ", smoke emitter waits for its particles " @ isObject($smoke));
   schedule(300, 0, afterParticles);
}

function afterParticles()
{
   echo("  smoke emitter after its particles " @ isObject($smoke));
}
