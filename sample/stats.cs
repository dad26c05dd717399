// The sample's character statistics: the levels of the hero, Vorn, of the
// character types "hero" and "guard" that later fights use, and the
// story-progress object whose difficulty chooses among them.
new SimGroup(LevelStatObjects) {
   new LevelStats(defaultLevelStat) { name = "Nobody"; level = 1; hitPoints = 10; };
   new LevelStats() { name = "Vorn"; level = 1; XP = 0; hitPoints = 120; combat = 6; magic = 2;
                      toughness = 8; speed = 3; criticalHitProbability = 0.05;
                      attack1 = "Slash"; };
   new LevelStats() { name = "Vorn"; level = 2; XP = 100; hitPoints = 150; combat = 8; magic = 3;
                      toughness = 10; speed = 4; attack1 = "Slash"; attack2 = "Lunge"; };
   new SimGroup(SampleFighters) {
      new LevelStats() { name = "hero"; level = 1; XP = 0; hitPoints = 100; combat = 5; speed = 1;
                         attackInitiativePoints = 2; specialAttackInitiativePoints = 6;
                         attack1 = "Punch"; attack2 = "Sweep"; };
      new LevelStats() { name = "hero"; level = 2; XP = 100; hitPoints = 130; combat = 7; };
      new LevelStats() { name = "hero"; level = 3; XP = 250; hitPoints = 160; combat = 9; };
      // A hard game's guards start stronger.
      new LevelStats() { name = "guard"; level = 1; difficulty = 3; XP = 0; hitPoints = 90;
                         combat = 6; toughness = 4; };
      new LevelStats() { name = "guard"; level = 1; XP = 0; hitPoints = 70; combat = 4; speed = 1;
                         attack1 = "Blow"; attack2 = "Blow"; attack3 = "Blow"; attack4 = "Blow";
                         attack5 = "Blow"; attack6 = "Blow"; };
      new LevelStats() { name = "guard"; level = 2; XP = 100; hitPoints = 80; combat = 5; };
      new LevelStats() { name = "guard"; level = 3; XP = 250; hitPoints = 100; combat = 6; };
   };
};
new GameState(KXAGameState) { GameDifficulty = 2; };
// The created member's record, as the creator leaves it: the blue shirt,
// the top hat and the gloved hands, in the colours chosen for each.
KXAGameState.updateCrap("1 0 1");
KXAGameState.Crap_ColorR[0] = "0.6 0.7 0.8 1";
KXAGameState.Crap_ColorG[0] = "0.1 0.5 0.9 1";
KXAGameState.Crap_ColorB[0] = "0.3 0.3 0.6 1";
KXAGameState.Crap_ColorR[1] = "0 0 0.2 1";
KXAGameState.Crap_ColorG[1] = "0 0 0.4 1";
KXAGameState.Crap_ColorB[1] = "0 0 0.6 1";
KXAGameState.Crap_ColorR[2] = "0.08 0.6 0.5 1";
KXAGameState.Crap_ColorG[2] = "0.08 0.6 0.3 1";
KXAGameState.Crap_ColorB[2] = "0.08 0.6 0.2 1";

datablock PlayerData(SampleHeroData)
{
   shapeFile = "shapes/vorn.dts";
   characterType = "Vorn";
   category = "sample";
};

// Vorn, the third hero, stands on the road beside Oskel.  Named Vorn, he
// dresses from the game state's creator record.
function showHero()
{
   %hero = new Player(Vorn) { dataBlock = SampleHeroData; };
   %hero.setTransformOnGround($SampleStart[Vorn] @ " 3 0 0 1 0");
   %hero.setHitPoints(%hero.getMaxHitPoints());
}
