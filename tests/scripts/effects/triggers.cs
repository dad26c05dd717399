// A character's animation triggers over a local pair.  The triggers a shape
// constructor names in "run", "attack", "talk" and "throw" act as the
// animations pass them: one melee exchange (the walk there, the attack's
// trail, effect and sounds, its two hit moments, the walk back), a prop
// taken in the hand and put down, an item thrown.  Then each "case"
// sequence's triggers are fired at once, as one frame would pass them:
// attack effects by number, shakes, pools and emitters, state props and
// their warnings, the hit moment against a fighter with a gun, a prop and
// nobody, trails, colour fades, script calls, frozen nodes, combat sounds
// by weapon level and block, and arguments of every kind.  (The trail the
// attack starts at 0.1 comes while the attack still blends in from the
// walk, so none starts there: trails wait for the blend to end.)
$timeAdvance = 32;
setRandomSeed(1);
FMODInit();
testRecordSoundEvents(true);

$long = "";
for (%i = 0; %i < 30; %i++)
   $long = $long @ "xxxxxxxxxx";

datablock TSShapeConstructor(ManDts)
{
   baseShape = "shapes/man.dts";
   animTrigger = "run 0.25 leftStep";
   animTrigger = "run 0.75 rightStep";
   animTrigger = "attack 0.1 startTrail 0";
   animTrigger = "attack 0.2 genericParticleEffect 2";
   animTrigger = "attack 0.3 combatSoundTrigger0";
   animTrigger = "attack 0.5 hit";
   animTrigger = "attack 0.55 combatHitSoundTrigger0";
   animTrigger = "attack 0.8 lastHit";
   animTrigger = "attack 0.9 endTrail 0";
   animTrigger = "talk 0.2 mountPropOn";
   animTrigger = "talk 0.8 mountPropOff";
   animTrigger = "throw 0.5 throwItem";

   animTrigger = "case1 0.5 genericParticleEffect 2";
   animTrigger = "case1 0.5 genericParticleEffect 3";
   animTrigger = "case1 0.5 genericParticleEffect 0";
   animTrigger = "case1 0.5 genericParticleEffect 6";
   animTrigger = "case1 0.5 genericParticleEffect -1";
   animTrigger = "case1 0.5 genericParticleEffect two";
   animTrigger = "case1 0.5 genericParticleEffect 99999999999999999999";
   animTrigger = "case1 0.5 genericParticleEffect " @ $long;
   animTrigger = "case2 0.5 genericParticleEffect";
   animTrigger = "case2 0.5 stopGenericParticleEffect 2";
   animTrigger = "case3 0.5 shake NoSuchShake";
   animTrigger = "case3 0.5 specialAttackShake DefaultCameraShake";
   animTrigger = "case4 0.5 bloodPool";
   animTrigger = "case4 0.5 boom";
   animTrigger = "case4 0.5 genericAttack";
   animTrigger = "case4 0.5 leftHandAttack";
   animTrigger = "case4 0.5 rightHandDING";
   animTrigger = "case4 0.5 BrannocDarkSteamEffect";
   animTrigger = "case5 0.5 mountStateProp NoSuchProp 0";
   animTrigger = "case5 0.5 unmountStateProp 2";
   animTrigger = "case5 0.5 setStatePropState 2 fire";
   animTrigger = "case6 0.5 mountStateProp GunProp 0";
   animTrigger = "case6 0.5 setStatePropState 0 fire";
   animTrigger = "case6 0.5 altMountPropOn";
   animTrigger = "case7 0.5 hit";
   animTrigger = "case7 0.5 lastHit";
   animTrigger = "case8 0.5 lastHit aimed";
   animTrigger = "case9 0.5 startTrail 0";
   animTrigger = "case9 0.5 startTrail 4";
   animTrigger = "case9 0.5 startTrail -1";
   animTrigger = "case9 0.5 startWeaponTrail 0";
   animTrigger = "case9 0.5 startWeaponTrail 7";
   animTrigger = "case9 0.5 colorAdjustment 0";
   animTrigger = "case9 0.5 colorAdjustment 1";
   animTrigger = "case9 0.5 colorAdjustment 8";
   animTrigger = "case9 0.5 doScriptCall onStep";
   animTrigger = "case9 0.5 doScriptCall";
   animTrigger = "case9 0.5 stopMount0";
   animTrigger = "case9 0.5 GRStomp";
   animTrigger = "case9 0.5 combatSoundTrigger0";
   animTrigger = "case9 0.5 interruptibleSoundTrigger1";
   animTrigger = "case10 0.5 hit";
   animTrigger = "case10 0.5 endTrail 0";
   animTrigger = "case10 0.5 endWeaponTrail 0";
   animTrigger = "case10 0.5 unmountStateProp 0";
   animTrigger = "case10 0.5 altMountPropOff";
   animTrigger = "case10 0.5 mountPropOff keep";
   animTrigger = "case10 0.5 interruptibleSoundTrigger1";
   animTrigger = "case10 0.5 combatHitSoundTrigger0";
   animTrigger = "case11 0.5 mountStateProp TrapProp 0";
   animTrigger = "case11 0.5 shake DefaultCameraShake";
   animTrigger = "case12 0.5 shake BloodEmitter";
   animTrigger = "case12 0.5 doScriptCall onDoom";
   animTrigger = "case12 0.5 hit";
   animTrigger = "case13 0.5 combatSoundTrigger0";
};

datablock SpriteParticleDataBlock(Drop) { textureName[0] = "dovik/data/particles/glow"; lifetime = 500; period = 16; };
datablock NewParticleEmitterDataBlock(BloodEmitter) { name[0] = "Drop"; };
datablock NewParticleEmitterDataBlock(BloodEmitter2) { name[0] = "Drop"; };
datablock NewParticleEmitterDataBlock(BloodEmitter3) { name[0] = "Drop"; };
datablock NewParticleEmitterDataBlock(BrannocDarkSteamEffect) { name[0] = "Drop"; stackable = true; };
datablock DecalData(BloodPoolData) { textureName = "t/mark"; sizeX = 2; sizeY = 2; };
datablock DecalData(GRFoot) { textureName = "t/mark"; sizeX = 0.3; sizeY = 0.5; };
datablock CameraShakeData(DefaultCameraShake) { shakeDuration = 1; };
datablock ShapeBaseImageData(BottleImage) { shapeFile = "shapes/man.dts"; };
datablock ShapeBaseImageData(LanternImage) { shapeFile = "shapes/man.dts"; };
datablock CombatItemData(Lure) { shapeFile = "shapes/man.dts"; closeDistance = 2; };
datablock StatePropState(GunIdle) { name = "start"; };
datablock StatePropState(GunFiring) { name = "fire"; };
datablock StateProp(GunProp) { states[0] = GunIdle; states[1] = GunFiring; };
datablock StateProp(TrapProp) { states[0] = GunIdle; };
datablock WeaponData(Pistol) { isGun = true; };

datablock PlayerData(ManData)
{
   shapeFile = "shapes/man.dts";
   boundingBox = "1 0.5 2";
   decalData = GRFoot;
   decalOffset = 0.2;
   bloodColor[0] = "1 0 0 1";
   bloodPoolDecal = "BloodPoolData";
   bloodPoolNode = "spineBase_JNT";
   meleeHitEffect = "BloodEmitter";
   meleeDINGEffect = "BloodEmitter2";
   genericHitNode = "neck_JNT";
   genericParticleAttackEffect = "BloodEmitter3";
   genericParticleAttackNode = "neck_JNT";
   genericParticleAttackEffect2 = "BloodEmitter";
   genericParticleAttackNode2 = "Rwrist_JNT";
   genericParticleAttackUseBloodColor2 = true;
   genericParticleAttackEffect3 = "BloodEmitter2";
   genericParticleAttackNode3 = "Lwrist_JNT";
   genericParticleAttackOrientToTarget3 = true;
   motionNode0[0] = "Rwrist_JNT";
   motionNode1[0] = "mount0";
   motionColor[0] = "255 0 0 255";
   motionLifetime[0] = 0.25;
   weaponMotionNode0[0] = "Rwrist_JNT";
   weaponMotionNode1[0] = "Lwrist_JNT";
   weaponMotionLifetime[0] = 0.5;
   weaponMotionMountNumber[0] = 1;
   colorAdjustments[0] = "s 0.25 0.5 1 0.5";
   colorAdjustments[1] = "x 1 2 3 4";
   combatSound0 = "dovik_ep2/man/swing";
   combatSound0_level2 = "dovik_ep2/man/swing2";
   combatSound0_level3 = "dovik_ep2/man/hit";
   interruptibleSound1 = "dovik_ep2/man/grunt";
   interruptibleSound1_level2 = "dovik_ep2/man/grunt";
   combatHitSound0 = "dovik_ep2/man/hit";
};

function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}
new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();
new TSStatic(Floors) { shapeName = "shapes/floors.dts"; };
new CombatDirector(Director);
new GameState(KXAGameState);
new Attack(Punch);

function nameOf(%id) { return isObject(%id) && %id.getName() !$= "" ? %id.getName() : %id; }
function ghostOf(%obj) { return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj)); }
function at(%obj)
{
   %p = %obj.getPosition();
   return mFloor(getWord(%p, 0) * 10 + 0.5) / 10 SPC mFloor(getWord(%p, 1) * 10 + 0.5) / 10;
}
function sounds()
{
   %text = "";
   for (%i = 0; %i < testSoundEventCount(); %i++)
      %text = %text SPC getWord(testSoundEvent(%i), 0);
   testRecordSoundEvents(true);
   return trim(%text);
}

function Player::onDestinationChange(%this) { echo("  " @ nameOf(%this) @ " walks to " @ at(%this) @ " -> " @ %this.getMoveDestination()); }
function Punch::onAnticipateStart(%attack, %id)
{
   echo("  onAnticipateStart(" @ nameOf(%id) @ ") at " @ at(%id));
   %id.setAttackState();
}
function ManData::onHitOpponent(%data, %last, %zero)
{
   echo("  onHitOpponent(" @ %last @ ", " @ %zero @ ")");
   if ($deleteOnHit !$= "")
   {
      echo("  deleting " @ nameOf($deleteOnHit));
      $deleteOnHit.delete();
      $deleteOnHit = "";
   }
}
function ManData::onHitProp(%data, %prop) { echo("  onHitProp(" @ nameOf(%prop) @ ")"); }
function ManData::nonCombatOnHitProp(%data, %id) { echo("  nonCombatOnHitProp(" @ nameOf(%id) @ ")"); }
function ManData::onStep(%data, %id) { echo("  onStep(" @ nameOf(%id) @ ")"); }
function ManData::deleteStateProp(%data, %prop)
{
   echo("  deleteStateProp(" @ nameOf(%prop) @ ")");
   %prop.delete();
}
function ManData::throwItem(%data, %id, %position)
{
   echo("  throwItem(" @ nameOf(%id) @ ", " @ %position @ "), slot 1 [" @ %id.getMountedImage(1) @ "]");
   %id.throwItem(Bottle, %position, "10 5 0");
}
function ManData::animationDone(%data, %id)
{
   if (%id.getState() $= "CombatAttack" && $exchange)
   {
      echo("  the attack ends at " @ at(%id));
      %id.finishMeleeAttack(500);
   }
}
function ManData::onAttackComplete(%data, %id)
{
   echo("  onAttackComplete(" @ nameOf(%id) @ ") at " @ at(%id));
   echo("  sounds: " @ sounds());
   echo("  after: " @ testPlayerTriggerState(ghostOf(%id)));
   $exchange = false;
   schedule(100, 0, step);
}
function GunProp::createStateProp(%data, %name)
{
   echo("  createStateProp(" @ %name @ ")");
   return new StatePropInstance(Gun @ $guns++) { prop = GunProp; };
}
function GunProp::fireGun(%data, %id) { echo("  fireGun(" @ nameOf(%id) @ ")"); }
function TrapProp::createStateProp(%data, %name)
{
   echo("  createStateProp(" @ %name @ ") deletes the guard");
   Guard.delete();
   return "";
}
function ManData::onDoom(%data, %id)
{
   echo("  onDoom(" @ nameOf(%id) @ ") deletes it");
   %id.delete();
}

new CombatStatePropInstance(Crate) { prop = GunProp; position = "10 3 0"; };
Crate.setScopeAlways();
new Player(Hero) { dataBlock = ManData; position = "0 1.5 0"; };
new Player(Guard) { dataBlock = ManData; position = "0 -1.5 0"; };
new Player(Tester) { dataBlock = ManData; position = "10 0 0"; };
Hero.setScopeAlways();
Guard.setScopeAlways();
Tester.setScopeAlways();
schedule(200, 0, step);
// The animations run between the callbacks: frames go on until the end.
function keepRunning() { if (!$done) schedule(32, 0, keepRunning); }
keepRunning();

// Fires a case on the tester's client copy; this frame's dispatch handles
// it and the next frame's first event looks.
function fire(%case, %then)
{
   echo("-- " @ %case @ ": " @ testFirePlayerTriggers(ghostOf(Tester), %case) @ " triggers");
   schedule(1, 0, %then);
}

$step = 0;
function step()
{
   $step++;
   if ($step == 1)
   {
      echo("-- one melee exchange");
      $exchange = true;
      Hero.setCurrentAttack(Punch);
      Hero.setOpponent(Guard);
      Hero.doAttackMove(500, 2, true, Guard, false);
      schedule(800, 0, eval, "echo(\"  during the attack: \" @ testPlayerTriggerState(ghostOf(Hero)) @ \", trail [\" @ " @
                                "testPlayerTrail(ghostOf(Hero), 0, false) @ \"]\");");
   }
   else if ($step == 2)
   {
      echo("-- a prop in the hand, taken and put down by the talk");
      Hero.setCurrentMountPropName(BottleImage);
      Hero.setPersistentPropName(LanternImage);
      echo("  before: slot 1 [" @ nameOf(Hero.getMountedImage(1)) @ "]");
      Hero.setTalkState();
      schedule(400, 0, eval, "echo(\"  taken: slot 1 [\" @ nameOf(Hero.getMountedImage(1)) @ \"]\");");
      schedule(1000, 0, eval, "echo(\"  put down: slot 1 [\" @ nameOf(Hero.getMountedImage(1)) @ \"]\"); step();");
   }
   else if ($step == 3)
   {
      echo("-- a thrown item");
      new CombatItem(Bottle) { dataBlock = Lure; position = "0 0 5"; };
      Hero.throwItem(NoSuchItem, "0 0 1");
      Hero.setThrowState();
      schedule(700, 0, eval, "echo(\"  the bottle flies from \" @ at(Bottle)); step();");
   }
   else if ($step == 4)
   {
      Tester.setOpponent(Guard);
      Director.opponent = Guard;
      fire(case1, step);
   }
   else if ($step == 5)
   {
      echo("  " @ testPlayerTriggerState(ghostOf(Tester)));
      fire(case2, step);
   }
   else if ($step == 6)
   {
      echo("  " @ testPlayerTriggerState(ghostOf(Tester)));
      Tester.StopGenericParticleEffect(3);
      Tester.StopGenericParticleEffect(9);
      echo("  stopped by script: " @ testPlayerTriggerState(ghostOf(Tester)));
      $shakes = testCameraFXCount();
      Director.isFullDamageSpecialAttack = true;
      fire(case3, step);
   }
   else if ($step == 7)
   {
      echo("  shakes added: " @ testCameraFXCount() - $shakes);
      schedule(32, 0, step);
   }
   else if ($step == 8)
   {
      echo("  the waiting special attack shake next frame: " @ testCameraFXCount() - $shakes);
      deleteAllDecals();
      fire(case4, step);
   }
   else if ($step == 9)
   {
      echo("  emitters:");
      for (%i = 0; %i < 8; %i++)
         echo("    " @ %i @ ": " @ testPlayerEmitterSlot(ghostOf(Tester), %i));
      echo("  decals of the living:");
      testListDecals();
      Tester.setHitPoints(0);
      fire(case4, step);
   }
   else if ($step == 10)
   {
      echo("  decals of the dead:");
      testListDecals();
      Tester.setHitPoints(10);
      fire(case5, step);
   }
   else if ($step == 11)
   {
      Tester.setWeapon(Pistol);
      Tester.setAltCurrentMountPropName(BottleImage);
      fire(case6, step);
   }
   else if ($step == 12)
   {
      echo("  mounted: " @ testPropAt(Tester, 0) @ ", its state " @ getWord(testStatePropClock(Gun1), 0) @ ", slot 0 [" @
           nameOf(Tester.getMountedImage(0)) @ "]");
      fire(case7, step);
   }
   else if ($step == 13)
      fire(case8, step);
   else if ($step == 14)
   {
      echo("-- against a prop");
      Tester.onEndCombat();
      Tester.setOpponent(Crate);
      fire(case10, step);
   }
   else if ($step == 15)
      fire(case8, step);
   else if ($step == 16)
   {
      echo("-- nobody to hit");
      new Player(Loner) { dataBlock = ManData; position = "20 0 0"; };
      Loner.setScopeAlways();
      schedule(200, 0, step);
   }
   else if ($step == 17)
   {
      echo("-- " @ testFirePlayerTriggers(ghostOf(Loner), case10) @ " triggers on the loner");
      schedule(40, 0, step);
   }
   else if ($step == 18)
   {
      echo("-- trails, fades, script calls, nodes and sounds");
      Tester.setPersistentPropName(LanternImage);
      Tester.mountImage(BottleImage, 1);
      Tester.setOskel(true);
      KXAGameState.OskelCurrentWeapon = 2;
      setToonShaderNormalSaturation(1);
      deleteAllDecals();
      schedule(200, 0, fire, case9, step);
   }
   else if ($step == 19)
   {
      echo("  " @ testPlayerTriggerState(ghostOf(Tester)));
      echo("  body trail [" @ testPlayerTrail(ghostOf(Tester), 0, false) @ "], weapon trail [" @
           testPlayerTrail(ghostOf(Tester), 0, true) @ "]");
      echo("  saturation " @ testToonChannel(1) @ ", intensity " @ testToonChannel(0));
      echo("  sounds: " @ sounds());
      testListDecals();
      new Attack(Parried);
      testSetAttackBlockResult(Parried, 2);
      Tester.setCurrentAttack(Parried);
      fire(case10, step);
   }
   else if ($step == 20)
   {
      echo("  " @ testPlayerTriggerState(ghostOf(Tester)) @ ", slot 1 [" @ nameOf(Tester.getMountedImage(1)) @ "]");
      echo("  sounds: " @ sounds());
      FMODDumpCurrentlyPlayingInfoToConsole();
      echo("-- deleted inside onHitOpponent");
      Tester.setOpponent(Guard);
      $deleteOnHit = Tester;
      fire(case7, step);
   }
   else if ($step == 21)
   {
      echo("  the tester is " @ (isObject(Tester) ? "still there" : "gone"));
      echo("-- deleted inside a script call, a shake named by an emitter");
      $shakes = testCameraFXCount();
      echo("-- " @ testFirePlayerTriggers(ghostOf(Loner), case12) @ " triggers on the loner");
      schedule(1, 0, step);
   }
   else if ($step == 22)
   {
      echo("  the loner is " @ (isObject(Loner) ? "still there" : "gone") @ ", shakes added " @
           testCameraFXCount() - $shakes);
      echo("-- deleted inside createStateProp");
      echo("-- " @ testFirePlayerTriggers(ghostOf(Guard), case11) @ " triggers on the guard");
      schedule(1, 0, step);
   }
   else if ($step == 23)
   {
      echo("  the guard is " @ (isObject(Guard) ? "still there" : "gone"));
      echo("-- combat sounds by weapon level: Prane's weapon 0 counts as 1, the player character's 7 as 3");
      Hero.setPrane(true);
      KXAGameState.PraneCurrentWeapon = 0;
      testFirePlayerTriggers(ghostOf(Hero), case13);
      schedule(1, 0, step);
   }
   else if ($step == 24)
   {
      Hero.setPrane(false);
      Hero.setAsPC();
      KXAGameState.PlayerCurrentWeapon = 7;
      testFirePlayerTriggers(ghostOf(Hero), case13);
      schedule(1, 0, step);
   }
   else if ($step == 25)
   {
      echo("  sounds: " @ sounds());
      echo("-- the hero's client copy prints the triggers its threads pass from now on");
      Hero.StartTriggerSpew();
      Hero.setTalkState();
      $done = true;
   }
}
