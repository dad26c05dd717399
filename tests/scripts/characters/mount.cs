// Mount points follow the animated hand: the server copy answers with its
// client copy's pose (only that copy animates), so an image mounted in the
// hand and its muzzle turn with the wrist during an attack on both copies.
$timeAdvance = 32;

datablock PlayerData(FighterData) { shapeFile = "shapes/man.dts"; boundingBox = "1 1 2"; };
datablock ShapeBaseImageData(ClubImage) { shapeFile = "shapes/pillar.dts"; mountPoint = 0; };
exec("./floorWorld.cs");
character(Fighter, FighterData, "0 0 0");
Fighter.mountImage(ClubImage, 0);
LocalClientConnection.setControlObject(Fighter);

function alike()
{
   return "slot transforms alike " @ (Fighter.getSlotTransform(0) $= $Ghost.getSlotTransform(0)) @
          ", muzzle points alike " @ (Fighter.getMuzzlePoint(0) $= $Ghost.getMuzzlePoint(0));
}

function ghosted()
{
   $Ghost = ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(Fighter));
   echo("standing: " @ alike());
   $standing = Fighter.getSlotTransform(0);
   Fighter.setAttackState();
   schedule(600, 0, midAttack);
}

function midAttack()
{
   %server = Fighter.getSlotTransform(0);
   echo("during the attack: " @ alike() @ ", the hand turned " @
        (getWord(%server, 6) - getWord($standing, 6) > 0.5));
}
schedule(200, 0, ghosted);
