// Characters over a local pair: the datablock's action table and the
// declarations it refuses, a server copy and its ghost paired, the
// registered player character, and the party identity the ghost receives.

datablock PlayerData(ManData)
{
   shapeFile = "shapes/man.dts";
   boundingBox = "1 0.5 2";
   jumpDelay = 200;
   bubbleOffset = "0 0 3";
};
datablock PlayerData(NoShapeData) { boundingBox = "1 1 2"; };
datablock StaticShapeData(CrateData) { shapeFile = "shapes/man.dts"; };
echo("NoShapeData declared: " @ isObject(NoShapeData));
echo("pickupRadius " @ ManData.pickupRadius @ ", jumpDelay " @ ManData.jumpDelay @
     ", mass " @ ManData.mass @ ", bloodName " @ ManData.bloodName);
echo("sound fields: [" @ ManData.combatSound7_level3 @ "] " @ ManData.genericParticleAttackDirection3);

function ManData::onPlayerGhostCreated(%data, %obj)
{
   echo("onPlayerGhostCreated: " @ %data.getName() @ ", a ghost: " @ (%obj != $ManId) @
        ", named by its server copy: " @ ($ManId.getClientObject() == %obj));
}
function ManData::onAdd(%data, %obj) { echo("ManData::onAdd " @ %obj.getName()); }

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");

new Player(Man) { dataBlock = ManData; position = "0 0 0"; };
$ManId = Man.getId();
echo("actions " @ Man.getActionCount() @ ", 52 " @ Man.getActionName(52) @ ", 13 " @ Man.getActionName(13) @
     ", 57 [" @ Man.getActionName(57) @ "], -1 [" @ Man.getActionName(-1) @ "]");
echo("object box " @ Man.getObjectBox());
echo("client object before ghosting: [" @ Man.getClientObject() @ "]");
echo("a crate's datablock is refused: " @ isObject(new Player() { dataBlock = CrateData; }));

Man.setAsPC();
Man.setOskel(true);
echo("isPC " @ Man.isPC() @ ", isOskel " @ Man.isOskel() @ ", isPrane " @ Man.isPrane());
function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}
LocalClientConnection.setControlObject(Man);
LocalClientConnection.activateGhosting();

function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}

function afterGhosting()
{
   %ghost = ghostOf(Man);
   echo("ghost: isPC " @ %ghost.isPC() @ ", isOskel " @ %ghost.isOskel() @ ", client object is itself " @
        (%ghost.getClientObject() == %ghost));
   Man.setOskel(false);
   Man.setPrane(true);
   schedule(100, 0, afterParty);
}

function afterParty()
{
   %ghost = ghostOf(Man);
   echo("ghost: isOskel " @ %ghost.isOskel() @ ", isPrane " @ %ghost.isPrane());
   $Ghost = %ghost;
   Man.delete();
   schedule(100, 0, afterDelete);
}

function afterDelete()
{
   echo("the ghost went with its server copy: " @ !isObject($Ghost));
}

schedule(200, 0, afterGhosting);
