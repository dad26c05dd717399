// Experience and levels from the level statistics: which entry fits (type,
// experience, level, difficulty), the default entry, the level check of a
// character (ratings from the entry, a speed that only rises or is drawn
// from a range), the callbacks and the attacks a new level brings.
exec("./setup.cs");

function stats(%obj)
{
   return "level " @ %obj.getLevel() @ ", XP " @ %obj.getXP() @ ", hp " @ %obj.getMaxHitPoints() @
          ", combat " @ %obj.getCombatRating() @ ", magic " @ %obj.getMagicRating() @
          ", toughness " @ %obj.getToughness() @ ", speed " @ %obj.getSpeed() @
          "; rise " @ testLevelRise(%obj);
}

echo("a type without entries:");
new Player(Stranger) { dataBlock = StrangerData; };
echo(stats(Stranger) @ ", entry " @ (Stranger.getLevelStatObject() == defaultLevelStat.getId()));

echo("the Hero (normal difficulty):");
new Player(Hero) { dataBlock = HeroData; };
echo(stats(Hero) @ "; next level at " @ Hero.getXPForNextLevel() @ ", this one at " @
     Hero.getXPForCurrentLevel() @ ", highest attack " @ testHighestAttackName(Hero));
echo("addXP(50) rose " @ testAddXP(Hero, 50));
echo(stats(Hero));
echo("addXP(60) rose " @ testAddXP(Hero, 60));
echo(stats(Hero) @ "; increased: level " @ Hero.levelIncreased() @ " hp " @
     Hero.hitPointsIncreased() @ " combat " @ Hero.combatRatingIncreased() @ " magic " @
     Hero.magicRatingIncreased() @ " toughness " @ Hero.toughnessIncreased() @ " speed " @
     Hero.speedIncreased());
echo("addXP(200), a second attack:");
testAddXP(Hero, 200);
echo(stats(Hero) @ ", highest attack " @ testHighestAttackName(Hero));
echo("setXP(-1):");
Hero.setXP(-1);
echo(stats(Hero));
echo("setLevel(2):");
testSetLevel(Hero, 2);
echo(stats(Hero));
echo("setToAlmostMaxLevel (the top entry is the hard one, XP 400):");
testSetToAlmostMaxLevel(Hero);
echo(stats(Hero) @ "; next level at " @ Hero.getXPForNextLevel());
echo("on hard difficulty, addXP(10):");
TheGame.GameDifficulty = 3;
testAddXP(Hero, 10);
echo(stats(Hero) @ "; next level at " @ Hero.getXPForNextLevel());
TheGame.GameDifficulty = 2;

echo("a speed range draws the speed (seeded):");
setRandomSeed(12);
new Player(Runner) { dataBlock = RunnerData; };
echo(stats(Runner));
echo("a level whose speed is lower keeps it:");
testAddXP(Runner, 50);
echo(stats(Runner));

echo("a fixed level starts at its entry's experience:");
datablock PlayerData(VeteranData : HeroData) { level = 2; };
new Player(Veteran) { dataBlock = VeteranData; };
echo(stats(Veteran));

echo("entries with a negative level and experience:");
datablock PlayerData(BrokenData : HeroData) { characterType = "Broken"; };
new Player(Broken) { dataBlock = BrokenData; };
echo(stats(Broken) @ "; next level at " @ Broken.getXPForNextLevel());

echo("without a game state the difficulty is 0 (any):");
TheGame.delete();
Hero.setXP(400);
echo(stats(Hero));

echo("a stat bonus calculator:");
function TestGameStateFlag(%flag) { return %flag $= "BraveDeed" ? "1" : "0"; }
new GameStateBonusCalculator(Bonus) {
   gameStateField1 = "BraveDeed"; statBonusCategory1 = "HP"; bonusAmount1 = 25;
   gameStateField2 = "Cowardice"; statBonusCategory2 = "HP"; bonusAmount2 = 100;
   gameStateField3 = "BraveDeed"; statBonusCategory3 = "Combat"; bonusAmount3 = 4;
};
Hero.setStatBonusObj(Bonus);
echo("with it: hp " @ Hero.getMaxHitPoints() @ ", combat " @ Hero.getCombatRating() @
     ", toughness " @ Hero.getToughness());
Hero.setStatBonusObj(Hero);
echo("not a calculator: hp " @ Hero.getMaxHitPoints());

echo("a bonus flag that deletes the character it is asked for:");
new Player(Victim) { dataBlock = HeroData; };
Victim.setStatBonusObj(Bonus);
function TestGameStateFlag(%flag)
{
   if (isObject(Victim))
      Victim.delete();
   return "1";
}
Victim.setHitPoints(10);
echo("gone: " @ !isObject(Victim));
new Player(Victim) { dataBlock = HeroData; };
Victim.setStatBonusObj(Bonus);
Victim.healHPPercentage(50);
echo("gone while healing: " @ !isObject(Victim));
