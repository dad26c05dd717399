// Shared by the combat tests (exec'd; it has no .out of its own): level
// statistics of heroes and guards with their attacks, the game state, a
// director, the two parties and callbacks that print.
$timeAdvance = 32;
setRandomSeed(7);

new Attack(Punch);
new Attack(Kick);
new Attack(Throw);
new SimGroup(LevelStatObjects) {
   new LevelStats() { name = "hero"; level = 1; hitPoints = 100; combat = 5; toughness = 10;
                      attack1 = "Punch"; attack2 = "Kick"; };
   new LevelStats() { name = "guard"; level = 1; hitPoints = 40; combat = 3; toughness = 5;
                      attack1 = "Punch"; attack2 = "Kick"; attack3 = "Throw"; attack4 = "Punch";
                      attack5 = "Kick"; attack6 = "Throw"; };
   new LevelStats() { name = "guard"; level = 2; XP = 8; hitPoints = 50; combat = 4; toughness = 6;
                      attack1 = "Punch"; };
   new LevelStats() { name = "clumsy"; level = 1; hitPoints = 10; attack1 = "Punch"; attack2 = "NoSuchAttack"; };
};
new GameState(KXAGameState);

datablock PlayerData(HeroData) { shapeFile = "shapes/figure.dts"; characterType = "hero"; };
datablock PlayerData(GuardData) { shapeFile = "shapes/figure.dts"; characterType = "guard"; };

function PlayerData::onResurrect(%data, %obj) { echo("  onResurrect " @ %obj.getName()); }

new CombatDirector(Director);
new Party(Heroes);
new Party(Enemies) { };
Enemies.setEnemyParty(true);

function nameOf(%id) { return isObject(%id) ? %id.getName() : %id; }

// handle:type/fraction of every timer of the bank (handles stay below 40 in these tests).
function timers(%bank)
{
   %text = "";
   for (%h = 0; %h < 40; %h++)
      if (%bank.getTimerType(%h))
         %text = %text SPC %h @ ":" @ %bank.getTimerType(%h) @ "/" @ %bank.getInitiativePercentage(%h);
   return trim(%text);
}
