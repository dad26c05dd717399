// Emitter nodes, planar emitters and fireball atmospheres over a local
// pair: the node datablock's repair, active on start-up and on every
// datablock assignment, the server's sound event, hiding, rebuilding the
// client's emitter; the planar spreads; fireballs launched around the camera.
FMODInit();
setRandomSeed(3);

datablock SpriteParticleDataBlock(Dot) {
   textureName[0] = "test/particles/red";
   lifetime = 2000;
   period = 16;
};
datablock NewParticleEmitterDataBlock(Dots) { name[0] = "Dot"; };
datablock NewParticleEmitterDataBlock(OtherDots) { name[0] = "Dot"; };
datablock NewParticleEmitterNodeData(TooFast) { timeMultiple = 200; };
datablock NewParticleEmitterNodeData(TooSlow) { timeMultiple = 0.001; };
echo("timeMultiple: " @ TooFast.timeMultiple @ " " @ TooSlow.timeMultiple);
datablock NewParticleEmitterNodeData(Quiet) { activeOnStartup = false; };
datablock NewParticleEmitterNodeData(Busy) { timeMultiple = 1; };

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();
testRecordSoundEvents(true);

function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}

function particlesOf(%node)
{
   return getWord(testEmitterParticles(testEmitterOf(ghostOf(%node))), 0);
}

function sounds()
{
   %text = "";
   for (%i = 0; %i < testSoundEventCount(); %i++)
      %text = %text @ "[" @ testSoundEvent(%i) @ "] ";
   testRecordSoundEvents(true);
   return %text;
}

new NewParticleEmitterNode(Fire) {
   dataBlock = Busy;
   emitter = Dots;
   position = "1 2 3";
   FMODSoundEvent = "dovik_ep2/test/crackle";
};
new NewParticleEmitterNode(Dormant) { dataBlock = Quiet; emitter = Dots; active = true; };
Fire.setScopeAlways();
Dormant.setScopeAlways();
echo("active on start-up false: " @ Dormant.active);
new NewParticleEmitterNode(Switched) { dataBlock = Quiet; emitter = Dots; };
Switched.setDataBlock(Busy);
echo("a datablock assigned sets active: " @ Switched.active);
%bad = new NewParticleEmitterNode() { dataBlock = Busy; emitter = Dot; };
echo("an emitter field naming a particle datablock: " @ isObject(%bad));
%none = new NewParticleEmitterNode() { dataBlock = Busy; };
echo("no emitter: " @ isObject(%none));

schedule(200, 0, nodes);

function nodes()
{
   echo("fire particles: " @ (particlesOf(Fire) > 0) @ ", dormant particles: " @ particlesOf(Dormant));
   echo("sound: " @ sounds());
   Fire.deactivate();
   schedule(100, 0, deactivated);
}

function deactivated()
{
   echo("deactivated: sounds " @ testSoundEventCount());
   Fire.activate();
   schedule(100, 0, activated);
}

function activated()
{
   echo("activated: " @ sounds());
   %before = testEmitterOf(ghostOf(Fire));
   Fire.setEmitterDataBlock(OtherDots);
   echo("new emitter on the client: " @ (testEmitterOf(ghostOf(Fire)) != %before));
   Fire.setEmitterDataBlock(Dot);
   echo("not an emitter datablock ignored: " @ (testEmitterOf(ghostOf(Fire)) != %before));
   %before = testEmitterOf(ghostOf(Fire));
   Fire.resetEmitter();
   echo("reset rebuilds: " @ (testEmitterOf(ghostOf(Fire)) != %before) @ ", particles " @
        particlesOf(Fire));
   schedule(100, 0, hiding);
}

function hiding()
{
   echo("before hiding: " @ (particlesOf(Fire) > 0));
   ghostOf(Fire).setHidden(true);
   echo("hidden: " @ particlesOf(Fire));
   schedule(100, 0, planar);
}

// --- planar emitters ----------------------------------------------------------------------

datablock SpriteParticleDataBlock(Still) {
   textureName[0] = "test/particles/red";
   lifetime = 0;
   period = 1;
   particlesPerPeriod = 1;
   ejectionVelocity = 0;
   rho = 0;
};
datablock PlanarParticleEmitterDataBlock(Point) { extentX = 0; isCircular = true; name[0] = "Still"; };
datablock PlanarParticleEmitterDataBlock(Sheet) { extentX = 4; extentY = 2; name[0] = "Still"; };

function spread(%data, %scale)
{
   %emitter = testParticleEmitter(%data);
   if (!%emitter)
      return "none";
   %emitter.setScale(%scale);
   testEmitParticles(%emitter, "10 20 0 1 0 0 0", 400);
   %result = testEmitterParticles(%emitter);
   %emitter.delete();
   return %result;
}

function planar()
{
   echo("--- planar");
   new SimGroup(MissionCleanup);
   echo("disc of radius 0: " @ spread(Point, "1 1 1"));
   %sheet = spread(Sheet, "2 1 1");
   echo("rectangle 4 x 2 scaled 2 1 1: " @ getWord(%sheet, 0) @ " particles within " @
        (getWord(%sheet, 1) >= 6 && getWord(%sheet, 3) <= 14) @ " " @
        (getWord(%sheet, 2) >= 19 && getWord(%sheet, 4) <= 21) @ ", spreading " @
        (getWord(%sheet, 3) - getWord(%sheet, 1) > 7) @ " " @
        (getWord(%sheet, 4) - getWord(%sheet, 2) > 1.8));
   %emitter = testParticleEmitter(Sheet);
   echo("joins MissionCleanup: " @ (%emitter.getGroup() == MissionCleanup.getId()));
   %emitter.delete();
   schedule(100, 0, fireballs);
}

// --- fireballs ----------------------------------------------------------------------------

datablock DebrisData(Fireball) { lifetime = 60; };
datablock FireballAtmosphereData(Rain) { fireball = Fireball; };
// Without gravity a piece keeps its launch velocity: its start and aim
// point can be read back from where it is.
datablock DebrisData(Floater) { lifetime = 60; gravModifier = 0; };
datablock FireballAtmosphereData(FloatingRain) { fireball = Floater; };
datablock CameraData(EyeData) { category = "Cameras"; };

function pieces()
{
   %list = "";
   for (%i = 0; %i < ServerConnection.getCount(); %i++)
   {
      %obj = ServerConnection.getObject(%i);
      if (%obj.getClassName() $= "Debris")
         %list = %list SPC %obj;
   }
   return trim(%list);
}

function fireballs()
{
   echo("--- fireballs");
   new Camera(Eye) { dataBlock = EyeData; position = "0 0 0"; };
   LocalClientConnection.setControlObject(Eye);
   new FireballAtmosphere(Storm) { dataBlock = Rain; };
   new FireballAtmosphere(Up) { dataBlock = Rain; dropDir = "0 0 0"; dropsPerMinute = 0; };
   echo("dropDir 0 0 0: " @ Up.dropDir @ ", the datablock's terminal velocity " @
        Fireball.terminalVelocity);
   schedule(19900, 0, counted, "19.9 s");
   schedule(20100, 0, counted, "20.1 s");
   schedule(39900, 0, counted, "39.9 s");
   schedule(40100, 0, aimed);
}

function counted(%when)
{
   echo("after " @ %when @ ": " @ getWordCount(pieces()) @ " fireball(s)");
}

function aimed()
{
   counted("40.1 s");
   Storm.delete();
   for (%list = pieces(); %list !$= ""; %list = pieces())
      getWord(%list, 0).delete();
   new FireballAtmosphere(Fast) { dataBlock = FloatingRain; dropsPerMinute = 6000; };
   schedule(3000, 0, checked);
}

function checked()
{
   Fast.delete();
   %list = pieces();
   %count = getWordCount(%list);
   %good = 0;
   for (%i = 0; %i < %count; %i++)
   {
      %piece = getWord(%list, %i);
      %v = testDebrisVelocity(%piece);
      %p = %piece.getPosition();
      %speed = VectorLen(%v);
      %cos = VectorDot(VectorNormalize(%v), "0.57735 0.57735 -0.57735");
      // Back along the flight to height 0 and to height 500.
      %t = getWord(%p, 2) / getWord(%v, 2);
      %aim = VectorSub(%p, VectorScale(%v, %t));
      %distance = VectorLen(getWords(%aim, 0, 1) SPC 0);
      if (%speed > 19 && %speed < 21 && %cos > 0.8659 && %distance > 59 && %distance < 601 &&
          getWord(%p, 2) <= 500 && getWord(%p, 2) > 400)
         %good++;
   }
   echo("fast rain of " @ %count @ " pieces, all in the cone, from z 500, 60 to 600 away: " @
        (%good == %count));
}
