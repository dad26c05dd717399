// Numbers the physics library cannot take, from script: each is refused
// with one console error where script hands it over (a method's vector or
// number, a field), and the object keeps what it had; the world steps on.
// A facing or target far enough away to overflow its squares, a walk to
// such a place, an attack move of such a length, scales and rotations that
// are not finite, a character made with such a scale among flying debris
// (whose rays meet its capsule), and a field of view that is no number.
exec("./setup.cs");
new GameConnection(ServerConnection);
ServerConnection.connectLocal();
LocalClientConnection.activateGhosting();
function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}

datablock CombatItemData(Lure) { shapeFile = "shapes/bottle.dts"; };
datablock DebrisData(Chip) { lifetime = 10; numBounces = 3; };
new TSStatic(Ground) { shapeName = "shapes/floor.dts"; };
new Player(Hero) { dataBlock = HeroData; position = "0 0 0"; };
new Player(Guard) { dataBlock = GuardData; position = "5 5 0"; };
new CombatItem(Item) { dataBlock = Lure; position = "3 -3 2"; };

echo("-- facing, walking and attacking");
Hero.setDestinationFacing("1e20 0 0");
Hero.faceTarget("1e20 0 0");
Hero.faceTarget("0 0 nan");
echo("facing " @ Hero.getForwardVector());
Hero.doAttackMove(1000, 1e20, true, Guard);
Hero.doPositionedAttackMove("inf 0 0", "0 1 0", 500, true);
echo("walking to 1e30 0 0: " @ Hero.setDestination("1e30 0 0") @ ", destination " @ Hero.getMoveDestination());

echo("-- scales and rotations");
Item.scale = "nan nan nan";
Item.setScale("nan 1 1");
Item.setScale("1e30 1 1");
Item.rotation = "1 0 0 nan";
Item.rotation = "nan 0 0 0 1 0 0 0 1";
Item.setTransform("3 -3 2 1e30 1e30 1e30 1");
Item.setTransform("3 -3 2 0 0 1 inf");
echo("item: scale " @ Item.getScale() @ ", transform " @ Item.getTransform());
new Player(Odd) { dataBlock = GuardData; position = "-5 0 0"; scale = "nan nan nan"; };
Odd.setScale("-inf 1 1");
echo("a character made with a scale of no number: " @ Odd.getScale());
for (%i = 0; %i < 8; %i++)
   new Debris() { dataBlock = Chip; }.init(-5.6 + %i * 0.15 SPC "0 3", "0 0 -4");

echo("-- the field of view");
Hero.setCameraFov(60);
Hero.setCameraFov("nan");
Hero.cameraFov = "-nan";
echo("field of view " @ Hero.getCameraFov());

schedule(1500, 0, after);
function after()
{
   echo("-- 1.5 s later");
   echo("hero " @ Hero.getTransform() @ ", guard " @ Guard.getPosition() @ ", odd " @ Odd.getPosition());
   %z = getWord(Item.getPosition(), 2);
   echo("the item rests on the floor: " @ (%z >= 0 && %z < 1));
}
