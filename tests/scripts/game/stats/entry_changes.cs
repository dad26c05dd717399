// A character's entry follows every change that can make another entry fit:
// the entries' fields, entries added, deleted or moved between groups, the
// group renamed, the character's type and the difficulty.
exec("./setup.cs");

function entryOf(%obj)
{
   %entry = %obj.getLevelStatObject();
   if (!isObject(%entry))
      return "none";
   return %entry.getName() @ " (" @ %entry.name @ " level " @ %entry.level @ ")";
}

LevelStatObjects.add(new LevelStats(KeepOne) { name = "Keeper"; level = 1; XP = 0; });
LevelStatObjects.add(new LevelStats(KeepTwo) { name = "Keeper"; level = 2; XP = 100; });
LevelStatObjects.add(new LevelStats(KeepHard) { name = "Keeper"; difficulty = 3; level = 5; XP = 0; });
datablock PlayerData(KeeperData) { shapeFile = "shapes/figure.dts"; characterType = "Keeper"; };
new Player(Keeper) { dataBlock = KeeperData; };
echo("at first: " @ entryOf(Keeper));
KeepTwo.XP = 0;
echo("the second entry's XP lowered: " @ entryOf(Keeper));
KeepTwo.delete();
echo("the second entry deleted: " @ entryOf(Keeper));
new SimGroup(MoreKeepers) { new LevelStats(KeepThree) { name = "Keeper"; level = 3; XP = 0; }; };
LevelStatObjects.add(MoreKeepers);
echo("a group with a third entry added: " @ entryOf(Keeper));
MoreKeepers.remove(KeepThree);
echo("the third entry taken out of it: " @ entryOf(Keeper));
KeepThree.delete();
KeepOne.name = "Someone";
echo("the first entry renamed: " @ entryOf(Keeper));
KeepOne.name = "Keeper";
LevelStatObjects.setName("OldStats");
echo("the group renamed: " @ entryOf(Keeper));
OldStats.setName("LevelStatObjects");
echo("and named again: " @ entryOf(Keeper));
TheGame.GameDifficulty = 3;
echo("on hard difficulty: " @ entryOf(Keeper));
TheGame.GameDifficulty = 2;
KeeperData.characterType = "Runner";
echo("the datablock's type changed: " @ entryOf(Keeper));
