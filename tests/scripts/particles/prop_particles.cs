// State-prop particles: an emitter throws props that start in the named
// state, join MissionCleanup and delete themselves after the particle's
// lifetime; a prop datablock declared after the first emission is found.
new SimGroup(MissionCleanup);
datablock StatePropParticleDataBlock(RockParticle)
{
   propName = "Rock";
   lifetime = 300;
   period = 100;
   rho = 0;
};
echo("defaults: " @ RockParticle.initialStateName SPC RockParticle.collisionWaitTime);
datablock NewParticleEmitterDataBlock(RockThrower) { name[0] = "RockParticle"; };
$emitter = testParticleEmitter(RockThrower);
testEmitParticles($emitter, "0 0 0 1 0 0 0", 100);
echo("particles " @ getWord(testEmitterParticles($emitter), 0) @ ", props " @ MissionCleanup.getCount() @
     " before Rock exists");

datablock StatePropState(RockState) { name = "state0"; };
datablock StateProp(Rock) { states[0] = RockState; };
testEmitParticles($emitter, "5 0 0 1 0 0 0", 100);
%prop = MissionCleanup.getObject(0);
echo("props " @ MissionCleanup.getCount() @ ": " @ %prop.getClassName() SPC %prop.prop SPC
     %prop.stateName @ " at " @ %prop.position);
$start = getSimTime();
schedule(200, 0, count);
schedule(400, 0, count);
schedule(400, 0, done);

function count()
{
   echo(getSimTime() - $start @ " ms: props " @ MissionCleanup.getCount());
}

function done()
{
   $emitter.delete();
}
