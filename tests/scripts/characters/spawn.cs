// NPC spawn markers: the marker asks script to make its character, keeps
// it until it is deleted, and tells its group at every change.
datablock PlayerData(GuardData) { shapeFile = "shapes/man.dts"; boundingBox = "1 1 2"; };

function NPCSpawnMarker::onGroupPlacement(%this) { echo("onGroupPlacement " @ %this.getName()); }
function NPCSpawnMarker::onSpawnNPC(%this, %tiny)
{
   echo("onSpawnNPC " @ %this.getName() @ " tiny " @ %tiny);
   %guard = new Player(SpawnedGuard) { dataBlock = %this.PlayerDatablock; position = %this.getPosition(); };
   %this.setSpawnedNPC(%guard);
}
function NPCSpawnMarker::onDespawnNPC(%this, %npc)
{
   echo("onDespawnNPC, the character: " @ (%npc == $Spawned));
   %npc.delete();
}

new SimGroup(Guards) {
   new NPCSpawnMarker(GateMarker) { PlayerDatablock = GuardData; position = "1 2 0"; };
   new NPCSpawnMarker(EmptyMarker) {};
};
echo("defaults: SpawnImmediately " @ EmptyMarker.SpawnImmediately @ ", combatProximityRadius " @
     EmptyMarker.combatProximityRadius @ ", SpawnTiny " @ EmptyMarker.SpawnTiny @ ", ManualSpawn " @
     EmptyMarker.ManualSpawn);

$Spawned = GateMarker.spawnNPC();
echo("spawned a Player: " @ ($Spawned.getClassName() $= "Player") @ ", again the same: " @
     (GateMarker.spawnNPC() == $Spawned) @ ", isSpawned " @ GateMarker.isSpawned());
echo("without a datablock: " @ EmptyMarker.spawnNPC());

// Ids of other objects and of none empty the marker.
GateMarker.setSpawnedNPC(EmptyMarker);
echo("a marker is no character: isSpawned " @ GateMarker.isSpawned());
GateMarker.setSpawnedNPC($Spawned);
GateMarker.setSpawnedNPC(999999);
echo("no object: isSpawned " @ GateMarker.isSpawned() @ ", getSpawnedNPC " @ GateMarker.getSpawnedNPC());
GateMarker.setSpawnedNPC($Spawned);

GateMarker.despawnNPC();
echo("despawned: isSpawned " @ GateMarker.isSpawned() @ ", the character deleted: " @ !isObject($Spawned));
EmptyMarker.despawnNPC();

$Spawned = GateMarker.spawnNPC();
$Spawned.delete();
echo("the character deleted: isSpawned " @ GateMarker.isSpawned() @ ", getSpawnedNPC " @ GateMarker.getSpawnedNPC());
new SimGroup(Elsewhere);
Elsewhere.add(GateMarker);
