// Combat items over the floor: the launch velocity of the ballistic arc
// (half a unit short of the target, or on it when sticky), the flight
// sphere and the smaller one after touching down, braking with the
// stopTime, the stop notice once (also for an item falling out of the
// world), a wall passed on the way up and one that ends the fall, a toss,
// bouncing off characters without collideWithActors, a lure that draws two
// guards, and items thrown by a character (tossed ahead of it, or launched
// at an aim point; nothing without an item).
exec("./setup.cs");

datablock CombatItemData(Lure) { shapeFile = "shapes/bottle.dts"; closeDistance = 2; };
datablock CombatItemData(StickyLure : Lure) { sticky = true; };
datablock CombatItemData(Bouncer : Lure) { collideWithActors = false; };
function CombatItemData::canLureCharacterType(%data, %type) { return %type $= "guard"; }
function CombatItemData::onCombatItemStop(%data, %item)
{
   echo("onCombatItemStop " @ %item.getName() @ " at " @ roundVector(%item.getPosition()));
}
echo("defaults: stopTime " @ Lure.stopTime @ ", sticky " @ Lure.sticky @ ", collideWithActors " @
     Lure.collideWithActors @ ", closeDistance " @ Lure.closeDistance);

function roundVector(%v)
{
   return mFloor(getWord(%v, 0) * 10 + 0.5) / 10 SPC mFloor(getWord(%v, 1) * 10 + 0.5) / 10 SPC
          mFloor(getWord(%v, 2) * 10 + 0.5) / 10;
}

new TSStatic(Ground) { shapeName = "shapes/floor.dts"; };
new Player(Thrower) { dataBlock = HeroData; position = "0 20 0"; };
new CombatItem(Arc) { dataBlock = Lure; position = "0 20 0"; };
new CombatItem(Pin) { dataBlock = StickyLure; position = "0 30 0"; };
new CombatItem(Slider) { dataBlock = Lure; position = "0 40 0.75"; };
new CombatItem(Faller) { dataBlock = Lure; position = "500 500 -990"; };
// A wall across the way up, one across the way down.
new TSStatic(WallUp) { shapeName = "shapes/wall.dts"; position = "2 -40 0"; };
new TSStatic(WallDown) { shapeName = "shapes/wall.dts"; position = "9 -60 0"; };
new CombatItem(OverUp) { dataBlock = Lure; position = "0 -40 0.75"; };
new CombatItem(OverDown) { dataBlock = Lure; position = "0 -60 0.75"; };
// Dropped onto characters: one stops on it, one bounces off.
new Player(StandA) { dataBlock = GuardData; position = "30 -20 0"; };
new Player(StandB) { dataBlock = GuardData; position = "-30 -20 0"; };
new CombatItem(OnActor) { dataBlock = Lure; position = "30 -20 5"; };
new CombatItem(OffActor) { dataBlock = Bouncer; position = "-30 -20 5"; };
echo("a crate datablock is refused: " @ isObject(new CombatItem() { dataBlock = GuardData; }));
echo("flight sphere: " @ testCombatItemState(Arc));

testCombatItemLaunch(Arc, "10 20 0", Thrower);
echo("launched: " @ testCombatItemState(Arc));
testCombatItemLaunch(Pin, "10 30 0", 0);
echo("sticky: " @ testCombatItemState(Pin));
testCombatItemToss(Slider, "1.3333333 0 0", 0);
testCombatItemLaunch(OverUp, "10 -40 0", 0);
testCombatItemLaunch(OverDown, "10 -60 0", 0);
echo("tossed: " @ testCombatItemState(Slider));
%mass = testCombatItemMass(Slider);
schedule(900, 0, sliding, %mass);

function sliding(%mass)
{
   %state = testCombatItemState(Slider);
   echo("sliding: " @ getWords(%state, 4, 7) @ ", brake per mass " @ mFloor(getWord(%state, 9) / %mass + 0.5) @
        " " @ getWord(%state, 10));
}

schedule(4000, 0, finish);
function finish()
{
   echo("after landing: " @ testCombatItemState(Arc));
   echo("dropped: " @ roundVector(OnActor.getPosition()) @ " / " @ roundVector(OffActor.getPosition()));
   echo("-- launched at its own position");
   new CombatItem(Here) { dataBlock = Lure; position = "0 60 3"; };
   testCombatItemLaunch(Here, "0 60 3", 0);
   echo("velocity " @ getWords(testCombatItemState(Here), 1, 3));
   testCombatItemLaunch(Here, "nan 0 0", 0);
   echo("a target that is no number: " @ getWords(testCombatItemState(Here), 1, 3));
   Here.delete();

   echo("-- lure");
   new Player(GuardA) { dataBlock = GuardData; position = "-10 0 0"; };
   new Player(GuardB) { dataBlock = GuardData; position = "0 -10 0"; };
   new Player(Hero) { dataBlock = HeroData; position = "0 10 0"; };
   GuardA.setHitPoints(10);
   GuardB.setHitPoints(10);
   Hero.setHitPoints(10);
   new Party(Lured);
   Lured.addMember(GuardA);
   Lured.addMember(Hero);
   Lured.addMember(GuardB);
   new CombatItem(Bait) { dataBlock = Lure; position = "0 0 0"; };
   echo("lured " @ Lured.lureMembersToItem(Bait, 3) @ ": " @ GuardA.getMoveDestination() @ " / " @
        GuardB.getMoveDestination() @ ", counts " @ GuardA.getDistractionCount() @ " " @
        GuardB.getDistractionCount() @ " " @ Hero.getDistractionCount());
   echo("not an item: " @ Lured.lureMembersToItem(GuardA, 3));

   echo("-- thrown by a character");
   Thrower.throwItem(NoSuchItem, "0 20 1");
   Thrower.throwItem(GuardA, "0 20 1");
   // Turned a quarter to the right, the thrower faces +x.
   Thrower.setTransform("0 20 0 0 0 1 1.5707964");
   new CombatItem(Tossed) { dataBlock = Lure; position = "0 0 0"; };
   Thrower.throwItem(Tossed, "0 20 1.5");
   echo("tossed from " @ roundVector(Tossed.getPosition()) @ ": " @ getWords(testCombatItemState(Tossed), 1, 3));
   new CombatItem(Aimed) { dataBlock = StickyLure; position = "20 60 0.75"; };
   Thrower.throwItem(Aimed, "nan 0 0", "30 60 0");
   echo("a start that is no position stays at " @ roundVector(Aimed.getPosition()) @ ": " @
        getWords(testCombatItemState(Aimed), 1, 3));
}
