// What start-up publishes to script, and that shutdown calls onExit while
// the simulation still stands.

function onExit()
{
   echo("onExit: RootGroup is " @ (isObject(RootGroup) ? "there" : "gone"));
}

echo("argc " @ $Game::argc);
for (%i = 1; %i < $Game::argc; %i++)
   echo("argv" @ %i @ " " @ $Game::argv[%i]);

echo("platform " @ $platform @ ", console platform " @ $isConsolePlatform);
echo("timeScale " @ $timeScale @ ", timeAdvance " @ $timeAdvance @ ", frameSkip " @ $frameSkip);

echo("Static " @ $TypeMasks::StaticObjectType);
echo("Environment " @ $TypeMasks::EnvironmentObjectType);
echo("Terrain " @ $TypeMasks::TerrainObjectType);
echo("Interior " @ $TypeMasks::InteriorObjectType);
echo("Water " @ $TypeMasks::WaterObjectType);
echo("Trigger " @ $TypeMasks::TriggerObjectType);
echo("Marker " @ $TypeMasks::MarkerObjectType);
echo("GameBase " @ $TypeMasks::GameBaseObjectType);
echo("ShapeBase " @ $TypeMasks::ShapeBaseObjectType);
echo("Camera " @ $TypeMasks::CameraObjectType);
echo("StaticShape " @ $TypeMasks::StaticShapeObjectType);
echo("Player " @ $TypeMasks::PlayerObjectType);
echo("Item " @ $TypeMasks::ItemObjectType);
echo("Vehicle " @ $TypeMasks::VehicleObjectType);
echo("VehicleBlocker " @ $TypeMasks::VehicleBlockerObjectType);
echo("Projectile " @ $TypeMasks::ProjectileObjectType);
echo("Explosion " @ $TypeMasks::ExplosionObjectType);
echo("Corpse " @ $TypeMasks::CorpseObjectType);
echo("Debris " @ $TypeMasks::DebrisObjectType);
echo("PhysicalZone " @ $TypeMasks::PhysicalZoneObjectType);
echo("StaticTS " @ $TypeMasks::StaticTSObjectType);
echo("StaticRendered " @ $TypeMasks::StaticRenderedObjectType);
echo("DamagableItem " @ $TypeMasks::DamagableItemObjectType);
echo("InteriorMap " @ $TypeMasks::InteriorMapObjectType);

echo("redbookOpen " @ redbookOpen() @ ": " @ redbookGetLastError());
echo("redbookPlay " @ redbookPlay(1) @ ": " @ redbookGetLastError());
echo("getBuildChangeList " @ getBuildChangeList());
echo("setNetPort " @ setNetPort(28000));
echo("MasterServerAddress '" @ $MasterServerAddress @ "'");
echo("sound preferences " @ $dovik::sigmaTelAudio @ $dovik::audioForceSoftware @
     $dovik::audioLiveTuning @ $dovik::noAudio);
PlatformSignInUser("player", "echo(\"signed in: \" @ PlatformIsSignInUserSuccess());");
PlatformSelectSaveGameDevice("echo(\"device chosen: \" @ PlatformIsSelectSaveGameDeviceSuccess());");
quit();
