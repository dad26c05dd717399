// Particle datablocks in use are not deleted: a particle kind its emitter
// datablock names, an emitter datablock that a node, a light or a debris
// datablock uses, and the node's own datablock each refuse with one error;
// the effects go on, and once they are gone the datablocks go.
FMODInit();
datablock SpriteParticleDataBlock(Dot) { textureName[0] = "test/particles/red"; lifetime = 300; period = 16; };
datablock NewParticleEmitterDataBlock(Dots) { name[0] = "Dot"; };
datablock NewParticleEmitterNodeData(Busy) { timeMultiple = 1; };
datablock DebrisData(Fireball) { lifetime = 60; emitters[0] = Dots; };
datablock FireballAtmosphereData(Rain) { fireball = Fireball; };

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();

function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}
function particlesOf(%node)
{
   return getWord(testEmitterParticles(testEmitterOf(ghostOf(%node))), 0);
}

new NewParticleEmitterNode(Fire) { dataBlock = Busy; emitter = Dots; position = "1 2 3"; };
Fire.setScopeAlways();
new ParticleLight(Glow) { emitter = Dots; };
new FireballAtmosphere(Storm) { dataBlock = Rain; dropsPerMinute = 0; };

schedule(200, 0, deleteInUse);
function deleteInUse()
{
   echo("the node emits: " @ (particlesOf(Fire) > 0));
   Dot.delete();
   Dots.delete();
   Busy.delete();
   Fireball.delete();
   Rain.delete();
   echo("all kept: " @ isObject(Dot) @ isObject(Dots) @ isObject(Busy) @ isObject(Fireball) @ isObject(Rain));
   schedule(100, 0, stillEmits);
}
function stillEmits()
{
   echo("the node still emits: " @ (particlesOf(Fire) > 0));
   Fire.delete();
   Glow.delete();
   Storm.delete();
   // The client's emitter ends once its last particle is gone.
   schedule(1000, 0, unused);
}
function unused()
{
   Rain.delete();
   Fireball.delete();
   Busy.delete();
   Dots.delete();
   Dot.delete();
   echo("gone once unused: " @ isObject(Dot) @ isObject(Dots) @ isObject(Busy) @ isObject(Fireball) @ isObject(Rain));
}
