// Lights over a local pair: the clamps of the setters, the client's
// lighting record following every setter at once, hiding, the debug
// switch, dumpMtx, storm flashes and particle lights.
new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();

function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}

new Light(Lamp) { spotAngle = -120; scale = "5 1 1"; color = "2 0.5 -1 1"; type = "Spot"; };
echo("stored: angle " @ Lamp.spotAngle @ ", scale " @ Lamp.scale @ ", color " @ Lamp.color @
     ", type " @ Lamp.type @ ", mask " @ Lamp.mask);
Lamp.spotAngle = "nan";
echo("not a number: angle " @ Lamp.spotAngle);
Lamp.position = "1 2 3";
Lamp.rotation = "0 0 1 90";
Lamp.dumpMtx();

schedule(100, 0, copies);

function copies()
{
   $lampCopy = ghostOf(Lamp);
   echo("client record: " @ testLightRecord($lampCopy));
   $lampCopy.color = "0.25 0.5 1 1";
   $lampCopy.scale = "7 2 2";
   $lampCopy.mask = "Actors";
   echo("client setters: " @ testLightRecord($lampCopy));
   $lampCopy.setHidden(true);
   echo("hidden: " @ testLightRecord($lampCopy));
   $lampCopy.setHidden(false);
   echo("shown: " @ testLightRecord($lampCopy));
   Lamp.color = "0 1 0 1";
   Lamp.setHidden(true);
   schedule(100, 0, followed);
}

function followed()
{
   echo("server changes sent: " @ testLightRecord($lampCopy));
   Lamp.setHidden(false);
   schedule(100, 0, storms);
}

function storms()
{
   echo("after showing: " @ testLightRecord($lampCopy));
   new StormLight(Storm) { color = "1 1 1 1"; interval = 100; intervalVariance = 0; };
   schedule(1, 0, flashing, 0);
}

function flashing(%frame)
{
   %copy = ghostOf(Storm);
   if (isObject(%copy))
   {
      %record = testLightRecord(%copy);
      echo("storm " @ %frame * 32 @ " ms: " @ getWords(%record, 2, 5));
   }
   if (%frame < 40)
      schedule(32, 0, flashing, %frame + 1);
   else
      particleLights();
}

datablock SpriteParticleDataBlock(Spark) {
   textureName[0] = "test/particles/red";
   lifetime = 500;
   period = 32;
   color[0] = "1 0 0 1";
   color[1] = "1 0 0 1";
   color[2] = "1 0 0 1";
   color[3] = "1 0 0 1";
   color[4] = "1 0 0 1";
};
datablock NewParticleEmitterDataBlock(Sparks) { name[0] = "Spark"; };

function particleLights()
{
   new ParticleLight(Bare) { noiseScale = 3; noiseFreq = -2; FMODSoundEvent = "dovik_ep2/test/crackle"; };
   echo("clamped: noiseScale " @ Bare.noiseScale @ ", noiseFreq " @ Bare.noiseFreq);
   new ParticleLight(Glow) { emitter = Sparks; color = "0.2 0.2 0.2 1"; noiseScale = 0; };
   schedule(300, 0, glowing);
}

function glowing()
{
   echo("no emitter: " @ getWords(testLightRecord(ghostOf(Bare)), 2, 5));
   %copy = ghostOf(Glow);
   echo("emitter made: " @ (testEmitterOf(%copy) != 0));
   echo("particles: " @ testEmitterParticles(testEmitterOf(%copy)));
   echo("particle colour: " @ getWords(testLightRecord(%copy), 2, 5));
   ProcessListPause(true);
   %before = testLightRecord(%copy);
   schedule(100, 0, paused, %copy, %before);
}

function paused(%copy, %before)
{
   echo("paused, unchanged: " @ (testLightRecord(%copy) $= %before));
   ProcessListResume();
   toggleLightRender();
   echo("light render on");
   toggleLightRender();
   echo("light render off");
}
