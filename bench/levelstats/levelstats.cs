// 750 level statistics in nested groups: 5 families of 5 character types,
// each type with 10 levels at difficulty 2, then 3, then 0 (any).  At
// difficulty 3 the lookup of the last type walks past 730 entries to its
// first entry of difficulty 3.  20,000 lookups; the result is that entry.
new GameState(KXAGameState) { GameDifficulty = 3; };
new SimGroup(LevelStatObjects);
for (%family = 0; %family < 5; %family++)
{
   // New objects go straight into the group they belong to.
   $instantGroup = LevelStatObjects;
   %group = new SimGroup();
   $instantGroup = %group;
   for (%type = 0; %type < 5; %type++)
   {
      %name = "fighter" @ (%family * 5 + %type);
      for (%d = 0; %d < 3; %d++)
         for (%level = 1; %level <= 10; %level++)
            new LevelStats() { name = %name; difficulty = getWord("2 3 0", %d); level = %level;
                               hitPoints = %level * 10 + %d; };
   }
}
for (%i = 0; %i < 20000; %i++)
   %found = FindLevelStatForCurrentDifficulty("fighter24");
echo(%found.name SPC %found.difficulty SPC %found.level SPC %found.hitPoints);
