// A character's particle effects, decals and footfalls over a local pair:
// the eight emitter slots (restart on the same node, a new slot per node and
// for stackable effects, the ninth refused unless one stopped), slot indices
// from script, sleep, stun and hypnosis, the missing-data errors, blood
// colours, hit effects and blood splats (none without pending damage), joint
// positions, the decal under the character, footfalls and footprints by
// the floor's surface and after stepping on a corpse, particle forces (the
// flag is the datablock's), constant particles, camera shakes by name and
// a combat item's particle effect started twice.
$timeAdvance = 32;
setRandomSeed(1);
FMODInit();
testRecordSoundEvents(true);

datablock SpriteParticleDataBlock(Drop) { textureName[0] = "dovik/data/particles/glow"; lifetime = 500; period = 16; };
datablock NewParticleEmitterDataBlock(BloodEmitter) { name[0] = "Drop"; };
datablock NewParticleEmitterDataBlock(BloodEmitter2) { name[0] = "Drop"; };
datablock NewParticleEmitterDataBlock(BloodEmitter3) { name[0] = "Drop"; };
datablock NewParticleEmitterDataBlock(GibsEmitter) { name[0] = "Drop"; stackable = true; };
datablock DecalData(BloodPoolData) { textureName = "t/mark"; sizeX = 2; sizeY = 2; };
datablock DecalData(BloodSplatterData) { textureName = "t/mark"; sizeX = 1; sizeY = 1; };
datablock DecalData(GRFoot) { textureName = "t/mark"; sizeX = 0.3; sizeY = 0.5; };
datablock CameraShakeData(DefaultCameraShake) { shakeDuration = 1; };

datablock PlayerData(ManData)
{
   shapeFile = "shapes/man.dts";
   boundingBox = "1 0.5 2";
   bloodDropletName = "BloodEmitter2";
   bloodGeyserName = "BloodEmitter3";
   bloodColor[0] = "1 0 0 1";
   bloodColor[1] = "0.5 0 0 1";
   decalData = GRFoot;
   fleshFootstepSound = "dovik_ep2/permanent/Global/footfall_flesh";
};
datablock PlayerData(NoGeyserData : ManData) { bloodGeyserName = ""; };

function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}
new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();
new TSStatic(Floors) { shapeName = "shapes/floors.dts"; };

function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}

function slots(%obj)
{
   %text = "";
   for (%i = 0; %i < 8; %i++)
      %text = %text @ "\n  " @ %i @ ": " @ testPlayerEmitterSlot(%obj, %i);
   return %text;
}

new Player(Man) { dataBlock = ManData; position = "0 0 0"; };
new Player(Sleeper) { dataBlock = ManData; position = "20 0 0"; };
new Player(Plain) { dataBlock = NoGeyserData; position = "10 0 0"; };
Man.setScopeAlways();
Sleeper.setScopeAlways();
Plain.setScopeAlways();
echo("without a client copy: " @ Man.doGenericSprayEmitter(BloodEmitter, "neck_JNT") @
     ", joint [" @ Man.getNeckJointPosition() @ "]");
schedule(200, 0, ghosted);

function ghosted()
{
   %ghost = ghostOf(Man);
   echo("-- sprays");
   echo("same effect and node: " @ Man.doGenericSprayEmitter(BloodEmitter, "neck_JNT") @ " " @
        Man.doGenericSprayEmitter(BloodEmitter, "neck_JNT", true));
   echo("another node: " @ Man.doGenericSprayEmitter(BloodEmitter, "Rwrist_JNT"));
   echo("directional: " @ Man.doDirectionalGenericSprayEmitter(BloodEmitter2, "Lwrist_JNT", "1 0 0", false));
   echo("no orientation: " @ Man.doGenericSprayEmitterNoOrient(BloodEmitter2, "Lwrist_JNT"));
   echo("errors: " @ Man.doGenericSprayEmitter(NoSuchEmitter, "neck_JNT") @ " " @
        Man.doGenericSprayEmitter(BloodEmitter, "no_JNT") @ " " @
        Man.doGenericSprayEmitter(BloodEmitter, "neck_JNT", false, 2) @ " " @
        Man.doGenericSprayEmitter(ManData, "neck_JNT"));
   Man.doBloodGeyser();
   Plain.doBloodGeyser();
   echo("slots of the client copy:" @ slots(%ghost));
   echo("the server copy has none: [" @ testPlayerEmitterSlot(Man, 0) @ "]");
   Man.doBloodSprayAt("1 0 0", "0 0 0.5", "neck_JNT");
   echo("a spray at a node stays on the copy called:" @ slots(Man));

   echo("-- stackable effects fill the slots");
   for (%i = 0; %i < 4; %i++)
      %taken = %taken @ " " @ Man.doGenericSprayEmitter(GibsEmitter, "neck_JNT");
   echo("gibs:" @ %taken @ ", a ninth: " @ Man.doGenericSprayEmitter(GibsEmitter, "neck_JNT"));
   %ghost.stopGenericSprayEmitter(6);
   %ghost.stopGenericSprayEmitter(-1);
   %ghost.stopGenericSprayEmitter(8);
   // The slots are the client copy's: called on the server copy it finds none.
   Man.stopGenericSprayEmitter(7);
   echo("after stopping slot 6: " @ Man.doGenericSprayEmitter(GibsEmitter, "neck_JNT") @ ", slot 6 [" @
        testPlayerEmitterSlot(%ghost, 6) @ "]");
   %ghost.setSprayEmissionWhenHidden(false, 0);
   %ghost.setSprayEmissionWhenHidden(false, -1);
   %ghost.setSprayEmissionWhenHidden(false, 8);
   echo("hidden off: " @ testPlayerEmitterSlot(%ghost, 0));
   echo("a restart sets it again: " @ Man.doGenericSprayEmitter(BloodEmitter, "neck_JNT") @ ", " @
        testPlayerEmitterSlot(%ghost, 0));
   echo("the same effect on a full set restarts: " @ Man.doGenericSprayEmitter(BloodEmitter, "Rwrist_JNT"));

   echo("-- hidden");
   %ghost.setSprayEmissionWhenHidden(false, 1);
   %ghost.setHidden(true);
   $hiddenEmitter = testPlayerEmitter(%ghost, 1);
   $shownEmitter = testPlayerEmitter(%ghost, 0);
   $before = getWord(testEmitterParticles($hiddenEmitter), 0) @ " " @ getWord(testEmitterParticles($shownEmitter), 0);

   echo("-- sleep, stun, hypnosis before their data exist");
   Sleeper.showZZZs();
   Sleeper.setStunned(true);
   echo("hypno: " @ Sleeper.PlayHypnoEffect(NoSuchEmitter, "neck_JNT"));
   schedule(100, 0, hiddenDone);
}

function hiddenDone()
{
   echo("particles added while hidden (hidden-off slot, other slot): " @ $before @ " -> " @
        getWord(testEmitterParticles($hiddenEmitter), 0) @ " " @ (getWord(testEmitterParticles($shownEmitter), 0) > 0));
   ghostOf(Man).setHidden(false);

   echo("-- sleep, stun, hypnosis");
   eval("datablock NewParticleEmitterDataBlock(Zzzz) { name[0] = \"Drop\"; };");
   eval("datablock NewParticleEmitterDataBlock(stun) { name[0] = \"Drop\"; };");
   Sleeper.showZZZs();
   Sleeper.setStunned(true);
   echo("stunned " @ Sleeper.isStunned() @ ", hypno " @ Sleeper.PlayHypnoEffect(BloodEmitter, "Rwrist_JNT") @
        ", on a missing node " @ Sleeper.PlayHypnoEffect(BloodEmitter, "no_JNT"));
   echo("sleeper:" @ slots(ghostOf(Sleeper)));
   Sleeper.setStunned(false);
   echo("unstunned " @ Sleeper.isStunned() @ ", slot 1: " @ testPlayerEmitterSlot(ghostOf(Sleeper), 1));
   Sleeper.wakeUp();
   echo("woken: slot 0: " @ testPlayerEmitterSlot(ghostOf(Sleeper), 0));

   echo("-- joints");
   echo("neck [" @ Sleeper.getNeckJointPosition() @ "], a missing node [" @ Sleeper.getJointPositionByName("no_JNT") @
        "], the right foot [" @ Sleeper.getJointPositionByName("Rfoot_JNT") @ "]");

   echo("-- hits");
   Plain.doBasicHitEffect(Man, false);
   echo("no damage pending: [" @ testPlayerEmitterSlot(ghostOf(Plain), 0) @ "]");
   testListDecals();
   testSetPrecalculatedDamage(Plain, 10);
   Plain.doBasicHitEffect(Man, false);
   Plain.doBasicHitEffect(Man, true);
   Plain.doBasicHitEffect(NoSuchMan, true);
   Plain.doGoryHitEffect(Man);
   echo("damage pending:" @ slots(ghostOf(Plain)));
   testListDecals();

   echo("-- decals and footfalls");
   deleteAllDecals();
   Plain.dropDecalUnderPlayer(BloodPoolData);
   Plain.dropDecalUnderPlayer(NoSuchDecal);
   Plain.dropDecalUnderPlayer(ManData);
   testListDecals();
   schedule(100, 0, footfalls);
}

function footfalls()
{
   testRecordSoundEvents(true);
   for (%i = 0; %i < 6; %i++)
   {
      %walker = new Player() { dataBlock = ManData; position = (%i * 10) SPC "1 0"; };
      %walker.setScopeAlways();
      $walkers = $walkers SPC %walker;
   }
   schedule(200, 0, stepAll);
}

function stepAll()
{
   for (%i = 0; %i < 6; %i++)
      testPlayerFootstep(ghostOf(getWord($walkers, %i + 1)), true, true, 0);
   // Between the slabs: no ground, nothing at all.
   testPlayerFootstep(ghostOf(getWord($walkers, 1)), true, true, 5);
   echo("footfalls:");
   for (%i = 0; %i < testSoundEventCount(); %i++)
      echo("  " @ getWord(testSoundEvent(%i), 0));
   testListDecals();

   echo("-- stepping on a corpse");
   deleteAllDecals();
   // A corpse is a character that lived and died; the stepper stands in it.
   new GameState(KXAGameState);
   new SimGroup(LevelStatObjects) { new LevelStats() { name = "man"; level = 1; hitPoints = 100; }; };
   eval("datablock PlayerData(LivingData : ManData) { characterType = \"man\"; };");
   %corpse = new Player(Corpse) { dataBlock = LivingData; position = "50 -1 0"; };
   %stepper = new Player(Stepper) { dataBlock = LivingData; position = "50 1.5 0"; };
   %corpse.setHitPoints(10);
   %stepper.setHitPoints(10);
   %corpse.setScopeAlways();
   %stepper.setScopeAlways();
   schedule(100, 0, killCorpse);
}

function killCorpse()
{
   Corpse.setHitPoints(0);
   schedule(100, 0, stepIn);
}

function stepIn()
{
   Stepper.setTransform("50 -0.8 0 0 0 1 0");
   schedule(200, 0, leaveCorpse);
}

function leaveCorpse()
{
   echo("blood sprayed from the corpse: " @ getWord(testPlayerEmitterSlot(ghostOf(Corpse), 0), 0));
   Stepper.setTransform("50 1.5 0 0 0 1 0");
   schedule(200, 0, bloodySteps);
}

function bloodySteps()
{
   testRecordSoundEvents(true);
   for (%i = 0; %i < 4; %i++)
      testPlayerFootstep(ghostOf(Stepper), true, true, 0);
   echo("footfalls after the corpse:");
   for (%i = 0; %i < testSoundEventCount(); %i++)
      echo("  " @ getWord(testSoundEvent(%i), 0));
   testListDecals();
   Corpse.delete();
   Stepper.delete();
   LevelStatObjects.delete();
   forces();
}

// --- particle forces, constant particles, camera shakes

datablock PlayerData(ForceData : ManData) { particleForceAmount = 2; particleForceRadius = 4; };
datablock PlayerData(ForcedData : ManData) { particleForceActive = true; particleForceReversed = true; };
datablock PlayerData(GlowData : ManData)
{
   constantParticleDataName[0] = "BloodEmitter";
   constantParticleNodeName[0] = "neck_JNT";
   constantParticleDirection[0] = "1 0 0";
   constantParticleUseOrientation[0] = true;
   // Not an emitter, a node the shape lacks, and a good one.
   constantParticleDataName[1] = "ManData";
   constantParticleNodeName[1] = "neck_JNT";
   constantParticleDataName[2] = "BloodEmitter2";
   constantParticleNodeName[2] = "no_JNT";
   constantParticleDataName[3] = "GibsEmitter";
   constantParticleNodeName[3] = "Rwrist_JNT";
   constantParticleNodeOffset[3] = "0 0 0.5";
};

function forceList()
{
   %text = testParticleForces();
   for (%i = 0; %i < getRecordCount(%text); %i++)
   {
      %record = getRecord(%text, %i);
      %id = getWord(%record, 0);
      %name = "?";
      for (%j = 0; %j < 4; %j++)
      {
         %obj = getWord("PushA PushB Forced Glow", %j);
         if (isObject(%obj) && ghostOf(%obj) == %id)
            %name = %obj @ "'s copy";
      }
      %out = %out @ "\n  " @ %name SPC getWords(%record, 1);
   }
   return %out;
}

function forces()
{
   echo("-- particle forces");
   new Player(PushA) { dataBlock = ForceData; position = "0 -20 0"; };
   new Player(PushB) { dataBlock = ForceData; position = "10 -20 0"; };
   new Player(Forced) { dataBlock = ForcedData; position = "20 -20 0"; };
   new Player(Glow) { dataBlock = GlowData; position = "30 -20 0"; };
   eval("datablock PlayerData(BadBloodData : ManData) { bloodName = \"NoSuchBlood\"; bloodGeyserName = \"ManData\"; };");
   new Player(BadBlood) { dataBlock = BadBloodData; position = "40 -1 0"; };
   BadBlood.setScopeAlways();
   PushA.activeateParticleForce(true);
   echo("without a client copy: flag " @ ForceData.particleForceActive @ ", list [" @ testParticleForces() @ "]");
   PushA.setScopeAlways();
   PushB.setScopeAlways();
   Forced.setScopeAlways();
   Glow.setScopeAlways();
   schedule(200, 0, forcesGhosted);
}

function forcesGhosted()
{
   echo("a datablock with the force on adds the new copy:" @ forceList());
   PushA.activeateParticleForce(true);
   echo("switched on: flag " @ ForceData.particleForceActive @ forceList());
   PushB.activeateParticleForce(true);
   echo("a second character of the datablock is not added:" @ forceList());
   ForcedData.particleForceAmount = 5;
   echo("the force follows its datablock's fields:" @ forceList());
   PushB.activeateParticleForce(false);
   echo("switched off through the other character: flag " @ ForceData.particleForceActive @ forceList());
   PushA.delete();
   Forced.delete();
   schedule(200, 0, forcesGone);
}

function forcesGone()
{
   echo("deleted characters leave the list: [" @ testParticleForces() @ "]");

   echo("-- constant particles");
   echo("client copy:" @ slots(ghostOf(Glow)));
   echo("server copy: [" @ testPlayerEmitterSlot(Glow, 0) @ "]");

   echo("-- blood data that names no emitter");
   deleteAllDecals();
   testSetPrecalculatedDamage(BadBlood, 10);
   BadBlood.doBasicHitEffect(Glow, false);
   BadBlood.doBloodGeyser();
   echo("no effect, still splats:" @ slots(ghostOf(BadBlood)));
   testListDecals();

   echo("-- camera shakes");
   %before = testCameraFXCount();
   Glow.doCameraShake(DefaultCameraShake);
   Glow.doCameraShake(ManData);
   Glow.doCameraShake(NoSuchShake);
   Glow.doCameraShake("");
   echo("shakes added: " @ testCameraFXCount() - %before);
   DefaultCameraShake.delete();
   Glow.doCameraShake(ManData);
   echo("without the default: " @ testCameraFXCount() - %before);

   echo("-- a combat item's effect");
   // Where emitters that were told to go wait for their particles to die.
   new SimGroup(ParticleCleanup);
   eval("datablock CombatItemData(Smoker) { shapeFile = \"shapes/man.dts\"; particleEmitter = BloodEmitter; };");
   eval("datablock CombatItemData(WrongSmoker : Smoker) { particleEmitter = ManData; };");
   new CombatItem(Smoke) { dataBlock = Smoker; position = "0 -30 5"; };
   new CombatItem(NoSmoke) { dataBlock = WrongSmoker; position = "10 -30 5"; };
   NoSmoke.triggerParticleEffect();
   echo("an effect of another class: " @ testEmitterOf(NoSmoke));
   Smoke.triggerParticleEffect();
   $firstSmoke = testEmitterOf(Smoke);
   schedule(100, 0, secondSmoke);
}

function secondSmoke()
{
   $firstParticles = getWord(testEmitterParticles($firstSmoke), 0) > 0;
   Smoke.triggerParticleEffect();
   $secondSmoke = testEmitterOf(Smoke);
   echo("the first emitted " @ $firstParticles @ ", a second one runs: " @ ($secondSmoke != $firstSmoke) @
        ", the first lives on while its particles do: " @ isObject($firstSmoke));
   schedule(1000, 0, smokeDone);
}

function smokeDone()
{
   echo("the first is gone once its particles are: " @ !isObject($firstSmoke) @ ", the second runs: " @
        isObject($secondSmoke));
   Smoke.delete();
   NoSmoke.delete();
}
