// A walk into an encounter: the controlled character's tick tests the
// guards around it, the first guard taunts inside its taunt radius and
// starts the encounter inside its combat radius; the encounter's script
// begins the combat with the guards (one of them stood for by a spawn
// marker) and a script loop queues and answers requests until one party
// is dead.  With dovik::noCombat set nobody taunts.
exec("./setup.cs");
datablock PlayerData(WalkerData) { shapeFile = "shapes/figure.dts"; characterType = "hero"; boundingBox = "1 1 2";
                                   maxForwardSpeed = 5; };
datablock PlayerData(SpawnedGuardData) { shapeFile = "shapes/figure.dts"; characterType = "guard"; };

function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}
new GameConnection(ServerConnection);
ServerConnection.connectLocal();
LocalClientConnection.activateGhosting();
new TSStatic(Floor) { shapeName = "shapes/floor.dts"; };

new Player(Oskel) { dataBlock = WalkerData; position = "0 0 0"; };
LocalClientConnection.setControlObject(Oskel);
Heroes.addMember(Oskel);
Director.setParties(Heroes, Enemies);

new SimGroup(Harbour) {
   new Encounter(DockFight) { active = true; };
   new SimGroup(Dock) {
      new Player(GuardA) { dataBlock = GuardData; position = "12 0 0"; };
      new NPCSpawnMarker(GuardMarker) { PlayerDatablock = SpawnedGuardData; ManualSpawn = true; position = "14 2 0"; };
   };
};
new ScriptObject(DockScript);
DockFight.script = DockScript;

function GuardData::onTaunt(%data, %id) { echo(nameOf(%id) @ " taunts at x " @ mFloor(getWord(Oskel.getPosition(), 0))); }
function DockScript::beginTransition(%this, %group, %player)
{
   echo("beginTransition " @ %group.getName() @ " by " @ %player.getName() @ " at x " @
        mFloor(getWord(%player.getPosition(), 0)));
   %player.stop();
   Director.beginCombat(Dock);
}

function CombatDirector::onPlayerCombatStart(%director, %id, %index, %enemy, %sole, %atStart)
{
   echo("  onPlayerCombatStart " @ nameOf(%id) @ " " @ %index @ " " @ %enemy @ " " @ %sole @ " " @ %atStart);
}
function CombatDirector::onCombatStart(%director)
{
   echo("  onCombatStart: the heroes attack first");
   queueNext();
}

// Each side hits a living member of the other in turn.
function queueNext()
{
   if (Heroes.areAllPlayersDead() || Enemies.areAllPlayersDead())
   {
      echo("  heroes dead " @ Heroes.areAllPlayersDead() @ ", enemies dead " @ Enemies.areAllPlayersDead());
      Director.endCombat();
      return;
   }
   $turn++;
   if ($turn % 2)
      Director.addCombatQueueItem(1, Oskel.getId(), Enemies.getLiveRandomMember(), "hit", false, false, false);
   else
   {
      %attacker = Enemies.getLiveRandomMember();
      Director.addAICombatQueueItem(0, %attacker, Oskel.getAITargetSelection(Heroes), "hit", false, false,
                                    %attacker.getNextAttackID().getName());
   }
}
function AttackDequeued(%button, %attackers, %opponent, %aux, %flag, %deferred, %ai)
{
   %damage = %button == 1 ? 25 : 10;
   %opponent.setHitPoints(%opponent.getHitPoints() - %damage);
   echo("  " @ nameOf(%attackers) @ " hits " @ nameOf(%opponent) @ (%ai !$= "" ? " with " @ %ai : "") @
        ": hp " @ %opponent.getHitPoints());
   Director.doNextAttack();
   queueNext();
}
function CombatDirector::onCombatEnd(%director) { echo("  onCombatEnd"); }

// The marker stands in the encounter's group for the guard it spawns.
function NPCSpawnMarker::onSpawnNPC(%this, %tiny)
{
   %this.setSpawnedNPC(new Player(GuardB) { dataBlock = %this.PlayerDatablock; position = %this.getPosition(); });
}
GuardMarker.spawnNPC();
$dovik::noCombat = true;
Oskel.setMoveDestination("10 0 0");
schedule(2500, 0, withCombat);

function withCombat()
{
   echo("with dovik::noCombat nobody taunted; Oskel at x " @ mFloor(getWord(Oskel.getPosition(), 0)));
   $dovik::noCombat = false;
   Oskel.setTransform("0 0 0 0 0 1 0");
   Oskel.setMoveDestination("20 0 0");
   schedule(6000, 0, eval, "echo(\"the end\");");
}
