// A particle-light event's particles start where the prop is, frame by
// frame: none lie back along the way the prop came when it moves, nor
// towards the origin after the state is entered again (which restarts the
// light's emitter).  The particles stand still and live 100 ms.
exec("./setup.cs");

datablock SpriteParticleDataBlock(Ember)
{
   textureName[0] = "test/particles/red";
   lifetime = 100;
   period = 4;
};
datablock NewParticleEmitterDataBlock(Embers) { name[0] = "Ember"; lifetime = 0; };
datablock StatePropState(Burning) { name = "burn"; };
datablock StatePropParticleLightEvent(Glow) { stateName = "burn"; triggerTime = 0; emitter = Embers; };
datablock StateProp(Brazier) { states[0] = Burning; events[0] = Glow; };

new StatePropInstance(Fire) { prop = Brazier; stateName = "burn"; position = "100 0 0"; };
schedule(200, 0, lit);

// How many of the light's live particles lie with x in the range.
function embers(%fromX, %toX)
{
   %light = getWord(testStatePropSlot(ghostOf(Fire), 0), 1);
   return getWord(testEmitterParticles(testEmitterOf(%light), %fromX, %toX), 0);
}

function lit()
{
   echo("burning at 100: " @ embers(95, 105) @ " near it, " @ embers(-1000, 1000) @ " in all");
   // The prop walks 300 in steps of 20 a frame.
   $x = 100;
   walk();
}

function walk()
{
   $x += 20;
   Fire.position = $x SPC "0 0";
   if ($x < 400)
      schedule(32, 0, walk);
   else
      schedule(64, 0, walked);
}

function walked()
{
   echo("walked to 400: " @ embers(395, 405) @ " near it, " @ embers(105, 395) @ " between the steps' points, " @
        "of which " @ embers(381, 399) @ " between the last two");
   schedule(200, 0, settled);
}

function settled()
{
   echo("after 200 ms at 400: " @ embers(395, 405) @ " near it, " @ embers(-1000, 394) @ " elsewhere");
   Fire.stateName = "burn";
   schedule(64, 0, restarted);
}

function restarted()
{
   echo("the state entered again: " @ embers(395, 405) @ " near it, " @ embers(-1000, 394) @ " elsewhere");
   // Quits with the light's event still running: the light must leave the
   // scene with the world.
   schedule(64, 0, quit);
}
