// What a firing image leaves on the client of a local pair: one casing per
// shot along shellExitDir, a "BulletHitData" decal where the shot meets the
// ground, a "BulletGlassHitData" decal and a glass emitter where it meets a
// pane (the ninth glass hit reuses slot 0), one state emitter however often
// the state is entered, and nothing from an image without a hit decal name.

datablock ScopeAlwaysShapeData(BoxData) { shapeFile = "shapes/box.dts"; };
datablock DecalData(BulletHitData) { textureName = "decals/bullet"; sizeX = 0.1; sizeY = 0.1; };
datablock DecalData(BulletGlassHitData) { textureName = "decals/glass"; sizeX = 0.2; sizeY = 0.2; };
datablock NewParticleEmitterDataBlock(GlassEmitter) { lifetime = 100; };
datablock NewParticleEmitterDataBlock(Smoke) { lifetime = 100; };
datablock DebrisData(Casing) { shapeFile = "shapes/casing.dts"; lifetime = 0.5; };

datablock ShapeBaseImageData(Gun)
{
   shapeFile = "shapes/gun.dts";
   casing = Casing;
   shellExitDir = "0 0 1";
   shellExitVariance = 0;
   shellVelocity = 2;
   stateName[0] = "Ready";
   stateTransitionOnTriggerDown[0] = "Fire";
   stateName[1] = "Fire";
   stateFire[1] = true;
   stateEjectShell[1] = true;
   stateEmitter[1] = Smoke;
   stateEmitterTime[1] = 0.5;
   stateTimeoutValue[1] = 0.05;
   stateTransitionOnTimeout[1] = "Ready";
};
datablock ShapeBaseImageData(Quiet : Gun) { bulletHitDecalName = ""; casing = ""; };

new GameConnection(ServerConnection);
ServerConnection.connectLocal();
LocalClientConnection.activateGhosting();
new TSStatic(Ground) { shapeName = "shapes/ground.dts"; };
new TSStatic(Pane) { shapeName = "shapes/pane.dts"; position = "0 6 0"; };
// Facing straight down from 2 units up.
new ScopeAlwaysShape(Shooter) { dataBlock = BoxData; position = "0 0 2"; rotation = "1 0 0 90"; };
Shooter.mountImage(Gun, 0);

function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}

function countCasings()
{
   %count = 0;
   for (%i = 0; %i < ServerConnection.getCount(); %i++)
      if (ServerConnection.getObject(%i).getClassName() $= "Debris")
         %count++;
   return %count;
}

// Each shot waits for the client to see where the shooter stands; at the
// pane every shot moves 0.1 along it, so that the glass slots tell them apart.
function shoot(%shots, %then, %shot)
{
   if (%shot == %shots)
   {
      schedule(100, 0, %then);
      return;
   }
   if (%then $= "quiet")
      Shooter.setTransform(%shot * 0.1 - 0.4 @ " 0 0.5 0 0 1 0");
   schedule(64, 0, pull, 0);
   schedule(150, 0, shoot, %shots, %then, %shot + 1);
}

function pull(%slot)
{
   Shooter.setImageTrigger(%slot, 1);
   Shooter.setImageTrigger(%slot, 0);
}

function atTheGround()
{
   echo("muzzle " @ Shooter.getMuzzlePoint(0) @ " aims " @ Shooter.getMuzzleVector(0));
   shoot(2, atTheGlass, 0);
}

function atTheGlass()
{
   echo("--- two shots at the ground");
   testListDecals();
   echo("casings: " @ countCasings());
   testListImageEmitters(ghostOf(Shooter));
   deleteAllDecals();
   shoot(9, quiet, 0);
}

function quiet()
{
   echo("--- nine shots at the glass");
   testListDecals();
   testListImageEmitters(ghostOf(Shooter));
   deleteAllDecals();
   Shooter.mountImage(Quiet, 1);
   schedule(64, 0, pull, 1);
   schedule(200, 0, done);
}

function done()
{
   echo("--- the image without a hit decal name");
   testListDecals();
   echo("casings: " @ countCasings());
   Shooter.delete();
   ServerConnection.delete();
}

schedule(200, 0, atTheGround);
