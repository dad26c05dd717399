// The damage an attack will do to a target of toughness 10:
// calculateDamage(damage, x, targetIsPartyMember, heal, weakness [, resistance]).
exec("./setup.cs");
new Player(Target) { dataBlock = TargetData; };
Target.setHitPoints(100);
echo("toughness " @ Target.getToughness());

function hit(%what, %damage, %party, %heal, %weakness, %resistance)
{
   Target.calculateDamage(%damage, 0, %party, %heal, %weakness, %resistance);
   echo(%what @ ": " @ testPrecalculatedDamage(Target) @ ", being damaged " @
        Target.isBeingDamaged() @ ", fatal " @ Target.currentAttackIsFatal());
}

hit("below the defence", 4, false, false, 0, 0);
hit("at the defence", 10, false, false, 0, 0);
hit("above it", 25, false, false, 0, 0);
hit("a heal", 25, false, true, 0, 0);
hit("weakness 1.5", 25, false, false, 1.5, 0);
hit("resistance 0.5", 25, false, false, 0, 0.5);
hit("weakness and resistance", 25, false, false, 1.5, 0.5);
$dovik::killEmAll = true;
hit("killEmAll", 25, false, false, 0, 0);
$dovik::killEmAll = false;
$dovik::invulnerablePlayers = true;
hit("invulnerable players, a party member", 25, true, false, 0, 0);
hit("invulnerable players, an enemy", 25, false, false, 0, 0);
$dovik::invulnerablePlayers = false;
$dovik::invulnerableEnemies = true;
hit("invulnerable enemies, an enemy", 25, false, false, 0, 0);
hit("invulnerable enemies, a party member", 25, true, false, 0, 0);
$dovik::invulnerableEnemies = false;
Target.clearPrecalculatedDamage();
echo("cleared: " @ testPrecalculatedDamage(Target));

echo("the object's own multiplier:");
Target.arbitraryDamageMultiplier = 3;
Target.useArbitraryDamageMultiplier = true;
hit("times 3", 25, false, false, 0, 0);
Target.arbitraryDamageMultiplier = -2;
hit("times -2", 25, false, false, 0, 0);
Target.useArbitraryDamageMultiplier = false;

echo("blocks of a waiting 100 (any difficulty's tables, seeded):");
%kinds = "counter full partial";
for (%i = 0; %i < 3; %i++)
{
   setRandomSeed(42);
   Target.arbitraryDamageMultiplier = 10;
   Target.useArbitraryDamageMultiplier = true;
   Target.calculateDamage(20, 0, false, false, 0);
   Target.useArbitraryDamageMultiplier = false;
   testBlock(Target, getWord(%kinds, %i));
   echo(getWord(%kinds, %i) @ ": " @ testPrecalculatedDamage(Target));
}
Target.setHitPoints(0);
Target.calculateDamage(20, 0, false, false, 0);
testBlock(Target, "full");
echo("a dead target blocks silently: " @ testPrecalculatedDamage(Target));
Target.setHitPoints(100);

echo("always critical:");
Target.setAlwayTakeCriticalHit(true);
hit("doubled", 25, false, false, 0, 0);
Target.setAlwayTakeCriticalHit(false);

echo("a defence buff of 50:");
Target.addDefenseBuff(50, 2);
echo("defence buff " @ Target.getDefenseBuff() @ ", damage buff " @ Target.getDamageBuff());
hit("defence 15", 25, false, false, 0, 0);
Target.clearBuffs();
echo("cleared buff " @ Target.getDefenseBuff());

// The Hero's entry gives a 5 in 100 critical chance; the roll is the
// global generator's next value mod 100, plus 1.  Seeded with s, that value
// is s x 16807 (below 2^31 - 1 for these seeds).
echo("critical hits of the Hero (toughness 10):");
new Player(Hero) { dataBlock = HeroData; };
%seeds = "100 29 72 15";
for (%i = 0; %i < getWordCount(%seeds); %i++)
{
   %seed = getWord(%seeds, %i);
   setRandomSeed(%seed);
   echo("roll " @ (%seed * 16807) % 100 + 1 @ ":");
   Hero.calculateDamage(25, 0, false, false, 0);
   echo("  damage " @ testPrecalculatedDamage(Hero));
}
