// Finding a level entry by character type for the current difficulty: the
// first match of the depth-first walk of LevelStatObjects, entries for one
// difficulty only while the game state has it, none without the group.
echo("no group: " @ FindLevelStatForCurrentDifficulty("hero"));
new SimGroup(LevelStatObjects) {
   new SimGroup(Heroes) {
      new LevelStats(HeroHard) { name = "hero"; level = 1; difficulty = 3; };
      new SimGroup(Deeper) {
         new LevelStats(HeroTwo) { name = "hero"; level = 2; };
      };
      new LevelStats(HeroOne) { name = "hero"; level = 1; };
   };
   new LevelStats(GuardOne) { name = "guard"; level = 1; };
};
function found(%type)
{
   %id = FindLevelStatForCurrentDifficulty(%type);
   return %id == 0 ? "none" : %id.getName();
}
echo("no game state: hero " @ found("hero") @ ", guard " @ found("guard") @ ", Hero " @
     found("Hero") @ ", nobody " @ found("nobody"));
new GameState(Story);
for (%difficulty = 1; %difficulty <= 4; %difficulty++)
{
   Story.GameDifficulty = %difficulty;
   echo("difficulty " @ %difficulty @ ": hero " @ found("hero"));
}
Story.delete();
LevelStatObjects.delete();
