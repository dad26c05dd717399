// The character's combat layer: the hit streak and its multiplier (stored
// in the game state for the party), the AI's choice of attack (default
// weights without a table, a missing attack) and of target, the weapon
// damage bonus and its caps, the opponent, flags and counters.
exec("./setup.cs");

new Player(Oskel) { dataBlock = HeroData; };
new Player(Prane) { dataBlock = HeroData; };
new Player(Vorn) { dataBlock = HeroData; };
new Player(Guard) { dataBlock = GuardData; };
new Player(Clumsy) { dataBlock = GuardData; };
Oskel.setOskel(true);
Prane.setPrane(true);
Vorn.setAsPC();

echo("hit streak:");
for (%i = 0; %i < 39; %i++)
   Oskel.incrementHitCounter();
echo("  39 hits: " @ Oskel.getHitCounter() @ ", multiplier " @ Oskel.getHitCounterMultiplier() @
     ", game state " @ KXAGameState.OskelHitCounter);
echo("  the 40th " @ Oskel.incrementHitCounter() @ ", the 41st " @ Oskel.incrementHitCounter() @ ": " @
     Oskel.getHitCounter() @ ", multiplier " @ Oskel.getHitCounterMultiplier());
%text = "";
for (%i = 0; %i <= 4; %i++)
{
   Guard.loadHitCounter(%i);
   %text = %text SPC %i @ ":" @ Guard.getHitCounterMultiplier();
}
echo("  multipliers" @ %text);
Prane.incrementHitCounter();
Vorn.incrementHitCounter();
Vorn.incrementHitCounter();
Guard.incrementHitCounter();
echo("  game state: Prane " @ KXAGameState.PraneHitCounter @ ", Vorn " @ KXAGameState.VornHitCounter);
Oskel.resetHitCounter();
Vorn.loadHitCounter(9);
echo("  reset Oskel " @ Oskel.getHitCounter() @ " (state " @ KXAGameState.OskelHitCounter @ "), loaded Vorn " @
     Vorn.getHitCounter() @ " (state " @ KXAGameState.VornHitCounter @ ")");

echo("the AI's choice of attack (seeded), without a table:");
setRandomSeed(3);
for (%i = 0; %i < 4; %i++)
{
   Guard.pickNextAttack(0);
   echo("  chose " @ nameOf(Guard.getNextAttackID()));
}
echo("a draw of 96 to 99 tries every column and falls back to attack1:");
%seed = 1;
while (testRollOf(%seed) < 96)
   %seed++;
setRandomSeed(%seed);
Guard.pickNextAttack(0);
echo("  draw " @ testRollOf(%seed) @ ": chose " @ nameOf(Guard.getNextAttackID()));
echo("a missing attack (attack2 names none):");
datablock PlayerData(ClumsyData) { shapeFile = "shapes/figure.dts"; characterType = "clumsy"; };
new Player(Stumbler) { dataBlock = ClumsyData; };
%seed = 1;
while (testRollOf(%seed) < 16 || testRollOf(%seed) >= 32)
   %seed++;
setRandomSeed(%seed);
Stumbler.pickNextAttack(NoSuchBank);
echo("  draw " @ testRollOf(%seed) @ ": next attack id " @ Stumbler.getNextAttackID());
echo("attacks by index: 0 " @ nameOf(Guard.getAttackByIndex(0)) @ ", 2 " @ nameOf(Guard.getAttackByIndex(2)) @
     ", 5 " @ nameOf(Guard.getAttackByIndex(5)) @ ", 9 " @ nameOf(Guard.getAttackByIndex(9)) @ ", Stumbler 1 " @
     Stumbler.getAttackByIndex(1));

echo("targets:");
new Party(Targets);
Targets.addMember(Oskel);
Targets.addMember(Prane);
Guard.setFavouredTarget(Prane);
Guard.setFavouredTarget(NoSuchTarget);
echo("  favoured, living: " @ nameOf(Guard.getAITargetSelection(Targets)) @ ", not a party: " @
     Guard.getAITargetSelection(Guard));
Prane.setHitPoints(0);
setRandomSeed(5);
echo("  favoured, dead: " @ nameOf(Guard.getAITargetSelection(Targets)) @ " " @
     nameOf(Guard.getAITargetSelection(Targets)));
Oskel.setHitPoints(0);
echo("  nobody living: " @ Guard.getAITargetSelection(Targets));

echo("weapon damage bonus:");
for (%weapon = 0; %weapon <= 3; %weapon++)
{
   KXAGameState.OskelCurrentWeapon = %weapon;
   echo("  weapon " @ %weapon @ ": add 7 gives " @ testAddWeaponDamageBonus(Oskel, 7) @ ", bonuses " @
        KXAGameState.OskelWeaponBonus[0] SPC KXAGameState.OskelWeaponBonus[1] SPC
        KXAGameState.OskelWeaponBonus[2] @ ", current " @ Oskel.getCurrentWeaponDamageBonus());
}
KXAGameState.PlayerCurrentWeapon = 2;
echo("  Vorn " @ testAddWeaponDamageBonus(Vorn, 3) @ ", Guard " @ testAddWeaponDamageBonus(Guard, 3));

echo("opponent:");
Guard.setOpponent(Oskel);
Guard.setOpponent(Punch);
Guard.setOpponent(NoSuchOpponent);
echo("  kept " @ nameOf(Guard.getOpponent()));
Guard.onEndCombat();
echo("  after onEndCombat " @ Guard.getOpponent());

echo("flags and counters:");
Guard.setCannotAttack();
%a = Guard.getCannotAttack(1, 2, 3);
Guard.setCannotAttack(false);
echo("  cannot attack: " @ %a @ " then " @ Guard.getCannotAttack());
Guard.setDistractionCount(2);
Guard.decrementDistractionCount();
Guard.decrementDistractionCount();
Guard.decrementDistractionCount();
echo("  distraction " @ Guard.getDistractionCount() @ ", stunned " @ Guard.isStunned() @ ", in party " @
     Oskel.inParty() @ ", enemy " @ Guard.isEnemy());
Guard.setEncounter(Punch);
echo("  encounter of an attack: " @ Guard.getEncounter());
new Encounter(Dock);
Guard.setEncounter(Dock);
echo("  encounter " @ nameOf(Guard.getEncounter()));
Dock.delete();
echo("  deleted encounter " @ Guard.getEncounter());
Guard.killedEnemyWithPerfectSpecialAttack();
Guard.killedEnemyWithPerfectSpecialAttack();
echo("  perfect kills " @ testPerfectSpecialKills(Guard));
Director.setParties(Targets, Enemies);
Director.beginCombat(new SimGroup() { new Player() { dataBlock = GuardData; }; });
echo("  a new combat: " @ testPerfectSpecialKills(Guard) @ " (not in it), Oskel " @ testPerfectSpecialKills(Oskel));
Guard.setCurrentAttack(Kick);
Guard.setCurrentAttack(Nothing);
Guard.setBlockingStateOn();
Guard.setIsSummon(true);
