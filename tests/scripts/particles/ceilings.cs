// Particle counts that scripts can make endless: an emitter of a particle
// with a period of 1 ms and 2000 particles a period on a node a hundred
// times as fast, a particle light's emitter asking for 2147483647 particles
// a period (with lives of 1 ms, which die within the step, and of 2 s), and
// enough emitters together to pass the shared ceiling.  An emitter keeps at
// most 16384 live particles and makes at most 16384 in one step, all of
// them together at most 131072; each ceiling met gives one warning.
FMODInit();
setRandomSeed(5);
function onGhostAlwaysStarted(%count) {}

datablock SpriteParticleDataBlock(Flood) {
   textureName[0] = "test/particles/red";
   lifetime = 5000;
   period = 1;
   particlesPerPeriod = 2000;
};
datablock SpriteParticleDataBlock(Brief : Flood) { lifetime = 1; particlesPerPeriod = 2147483647; };
datablock SpriteParticleDataBlock(Endless : Flood) { lifetime = 2000; particlesPerPeriod = 2147483647; };
datablock NewParticleEmitterDataBlock(Floods) { name[0] = "Flood"; };
datablock NewParticleEmitterDataBlock(Briefs) { name[0] = "Brief"; };
datablock NewParticleEmitterDataBlock(Endlesses) { name[0] = "Endless"; };
datablock NewParticleEmitterNodeData(Fast) { timeMultiple = 100; };

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();

function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}

function particlesOf(%obj)
{
   return getWord(testEmitterParticles(testEmitterOf(ghostOf(%obj))), 0);
}

new NewParticleEmitterNode(Fountain) { dataBlock = Fast; emitter = Floods; };
Fountain.setScopeAlways();
new ParticleLight(Sparkle) { emitter = Briefs; };
schedule(300, 0, counted);

function counted()
{
   echo("a fast node of 2000 a millisecond: " @ particlesOf(Fountain) @ " particles");
   echo("a light of 2147483647 a period living 1 ms: " @ particlesOf(Sparkle) @ " particles");
   Fountain.delete();
   Sparkle.delete();
   for (%i = 0; %i < 9; %i++)
      new ParticleLight("Blaze" @ %i) { emitter = Endlesses; };
   schedule(300, 0, together);
}

function together()
{
   %sum = 0;
   for (%i = 0; %i < 9; %i++)
      %sum += particlesOf("Blaze" @ %i);
   echo("nine lights of 2147483647 a period: " @ %sum @ " particles in all");
   for (%i = 0; %i < 9; %i++)
      ("Blaze" @ %i).delete();
}
