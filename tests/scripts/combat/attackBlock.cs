// Blocks and the landing of a blow: the four block states on the hard
// difficulty's tables, a locked attempt once per use, the counterattack
// declined by script, the AI's block; protection against the attack's
// kind, the push away from the aim point, and the order of the callbacks.
exec("./setup.cs");
LevelStatObjects.add(new LevelStats() { name = "dummy"; level = 1; hitPoints = 100; toughness = 0;
                                        criticalHitProbability = 0; blockProbability = 0; });
datablock PlayerData(DummyData) { shapeFile = "shapes/figure.dts"; characterType = "dummy"; };
function DummyData::onBlockOpponent(%data, %obj) { echo("  onBlockOpponent " @ %obj.getName()); }
function DummyData::onAIBlock(%data, %obj, %partial) { echo("  onAIBlock " @ %obj.getName() SPC %partial); }

new Player(Hitter) { dataBlock = DummyData; };
new Player(Target) { dataBlock = DummyData; position = "0 2 0"; };
new Party(Foes);
Foes.addMember(Target);

KXAGameState.GameDifficulty = 3;
$BlockDamagePCTMin_Hard = 0.4;
$BlockDamagePCTMax_Hard = 0.4;
$PartialBlockDamagePCTMin_Hard = 0.5;
$PartialBlockDamagePCTMax_Hard = 0.5;
$CounterAttackBlockDamagePCTMin_Hard = 0.1;
$CounterAttackBlockDamagePCTMax_Hard = 0.1;

new SingleTargetAttack(Jab) { hardDamageAmount = 50; };
Jab.setTargetPosition(Target);
function Jab::onCounterattack(%this) { echo("  onCounterattack"); return $counter; }

function use(%state)
{
   Target.setHitPoints(100);
   Jab.attackTrigger(Hitter, Foes, false, "");
   Jab.calculateDamage(0, 0, 0, 0, false);
   switch (%state)
   {
   case 3: Jab.setBlockStateCounterattack();
   case 2: Jab.setBlockStateBlockable();
   case 1: Jab.setBlockStatePartiallyBlockable();
   default: Jab.setBlockStateUnblockable();
   }
}

echo("block states on 50 damage (counter 0.1 floor, block 0.4 ceil, partial 0.5 floor):");
$counter = "";
for (%state = 3; %state >= 0; %state--)
{
   use(%state);
   %result = Jab.attemptBlock(0, true);
   echo("  state " @ %state @ ": " @ %result @ ", waiting " @ testWaitingDamage(Target));
   Jab.applyDamage();
}
echo("the counterattack declined:");
$counter = "0 thanks";
use(3);
echo("  result " @ Jab.attemptBlock(0, true) @ ", waiting " @ testWaitingDamage(Target));
echo("a locked attempt, then any other:");
echo("  again " @ Jab.attemptBlock(0, true) @ ", unlocked " @ Jab.attemptBlock(0, false) @ ", waiting " @
     testWaitingDamage(Target));
Jab.applyDamage();
echo("unlocked attempts scale again each time:");
use(2);
echo("  " @ Jab.attemptBlock(0, false) SPC testWaitingDamage(Target) @ ", " @ Jab.attemptBlock(0, false) SPC
     testWaitingDamage(Target) @ ", then locked " @ Jab.attemptBlock(0, true) SPC testWaitingDamage(Target));
Jab.applyDamage();
echo("an index outside the targets changes nothing:");
use(2);
echo("  index 1: " @ Jab.attemptBlock(1, true) @ ", index -1: " @ Jab.attemptBlock(-1, true) @ ", then 0: " @
     Jab.attemptBlock(0, true) @ ", waiting " @ testWaitingDamage(Target));
Jab.applyDamage();

echo("the AI's block:");
use(0);
Jab.checkForAIBlock(Target);
echo("  block probability 0: waiting " @ testWaitingDamage(Target));
$dovik::blockEverything = true;
setRandomSeed(2);
Jab.checkForAIBlock(Target);
echo("  under blockEverything: waiting " @ testWaitingDamage(Target));
Jab.checkForAIBlock(Jab);
$dovik::blockEverything = false;
Jab.applyDamage();

echo("landing the blow:");
function Jab::onTargetDamaged(%this, %target) { echo("  onTargetDamaged " @ nameOf(%target)); }
function Jab::onDamageApplied(%this) { echo("  onDamageApplied"); }
new Marker(Cover) { RangedAttackProtected = true; };
Target.setProtectionsFromMarker(Cover);
Jab.isRanged = true;
Jab.appliesForce = true;
use(0);
Jab.applyDamage();
echo("  ranged on ranged protection: hit points " @ Target.getHitPoints() @ ", waiting " @
     testWaitingDamage(Target) @ ", push " @ testPush(Target));
Jab.isRanged = false;
use(0);
Jab.applyDamage();
echo("  melee: hit points " @ Target.getHitPoints() @ ", push " @ testPush(Target));

echo("the push (from the aim point: length 50 / distance, for 0.25 s):");
new AreaAttack(Quake) { radius = 10; appliesForce = true; hardDamageAmount = 1; };
function push(%at)
{
   Target.setTransform(%at SPC "0 0 1 0");
   Target.setHitPoints(100);
   Quake.setTargetPositionWithPosition("0 0 0");
   Quake.attackTrigger(Hitter, Foes, false, "");
   Quake.calculateDamage(0, 0, 0, 0, false);
   Quake.applyDamage();
   echo("  at " @ %at @ ": " @ testPush(Target));
}
Target.clearProtections();
push("0 0 0");
push("2 0 0");
push("0 -4 3");
push("0.005 0 0");
echo("an aim point at infinity or nowhere pushes no one (the last push stays):");
new PartyAttack(Shove) { appliesForce = true; hardDamageAmount = 1; };
function pushFrom(%aim)
{
   Shove.setTargetPositionWithPosition(%aim);
   Shove.attackTrigger(Hitter, Foes, false, "");
   Shove.calculateDamage(0, 0, 0, 0, false);
   Shove.applyDamage();
   echo("  aimed at " @ %aim @ ": " @ testPush(Target) @ ", targets " @ Shove.getNumTargets());
}
pushFrom("1e39 0 0");
pushFrom("nan 0 0");
