// Animation states over a local pair: state names, the deprecated
// methods, the editor's action thread, the pause of animations and a
// one-shot action that returns to Idle when it ends.
$timeAdvance = 32;

datablock PlayerData(ActorData) { shapeFile = "shapes/man.dts"; boundingBox = "1 1 2"; };
function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}
function ActorData::animationDone(%data, %obj) { echo("animationDone, state " @ %obj.getState()); }
function ActorData::onAnimStateChange(%data, %obj, %name) { echo("onAnimStateChange " @ %name); }

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
new Player(Actor) { dataBlock = ActorData; position = "0 0 0"; stateChangeCallback = true; };
LocalClientConnection.setControlObject(Actor);
LocalClientConnection.activateGhosting();

echo("state " @ Actor.getState() @ ", idle " @ Actor.isActuallyIdle());
echo("setActionThread: " @ Actor.setActionThread("run"));
echo("setClientActionThread: " @ Actor.setClientActionThread("run", 1));
Actor.setSpecialAttackState(0);
Actor.setTeamUpAttackState("all");
echo("state " @ Actor.getState());
Actor.setIdleState();
Actor.setIdleState();
Actor.setCombatAnimationIndex(7);
echo("combat index " @ Actor.getCombatAnimationIndex());
Actor.setChangeableAnimState(2, true);
echo("changeable index " @ Actor.getChangeableAnimIndex());
Actor.setIdleState();

function ghosted()
{
   $Ghost = ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(Actor));
   // The attack is one second long: it ends and the character stands again.
   Actor.setAttackState();
   schedule(1300, 0, attacked);
}

function attacked()
{
   echo("after the attack: " @ Actor.getState());
   // While animations are paused the attack never ends.  The flag is not
   // counted: paused twice, one UnPauseAnimation lets it run again.
   PauseAnimation();
   PauseAnimation();
   Actor.setAttackState();
   schedule(2000, 0, paused);
}

function paused()
{
   echo("paused: " @ Actor.getState());
   UnPauseAnimation();
   schedule(1300, 0, unpaused);
}

function unpaused()
{
   Actor.setActionThreadFromEditor("Attack");
   schedule(1300, 0, notEditing);
}

function notEditing()
{
   echo("outside the editor nothing played");
   // Names compare exactly: the action is "Attack".
   $editingMission = true;
   Actor.setActionThreadFromEditor("attack");
   Actor.setActionThreadFromEditor("Attack");
   $editingMission = false;
   schedule(1300, 0, eval, "echo(\"done\");");
}
schedule(200, 0, ghosted);
