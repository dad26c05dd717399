// Shared by the statistics tests (exec'd; it has no .out of its own): the
// level statistics of two character types, a default entry and members that
// are no entry, the story-progress object, and callbacks that print.

new SimGroup(LevelStatObjects) {
   new LevelStats(defaultLevelStat) { name = "Nobody"; level = 1; hitPoints = 50; };
   new ScriptObject(NotAnEntry) { name = "Hero"; level = 9; };
   new LevelStats() { name = "Hero"; level = 1; XP = 0; hitPoints = 100; combat = 5; magic = 2;
                      toughness = 10; speed = 3; criticalHitProbability = 0.05;
                      attack1 = "Punch"; };
   new LevelStats() { name = "Hero"; level = 2; XP = 100; hitPoints = 120; combat = 7; magic = 3;
                      toughness = 12; speed = 2; attack1 = "Punch"; };
   new LevelStats() { name = "Hero"; level = 3; XP = 250; hitPoints = 150; combat = 9; magic = 4;
                      toughness = 15; speed = 5; attack1 = "Punch"; attack2 = "Kick"; };
   new SimGroup(HardEntries) {
      new LevelStats() { name = "Hero"; difficulty = 3; level = 4; XP = 400; hitPoints = 200;
                         combat = 12; magic = 5; toughness = 20; speed = 6; attack1 = "Punch";
                         attack2 = "Kick"; attack3 = "Throw"; };
   };
   new LevelStats() { name = "Runner"; level = 1; XP = 0; hitPoints = 80; speed = 2;
                      minSpeed = 4; maxSpeed = 9; };
   new LevelStats() { name = "Runner"; level = 2; XP = 50; hitPoints = 90; speed = 1; };
   new LevelStats() { name = "Broken"; level = -3; XP = -5; };
   new LevelStats() { name = "Target"; level = 1; hitPoints = 100; toughness = 10;
                      criticalHitProbability = 0; blockProbability = 0.3; };
};
new GameState(TheGame) { GameDifficulty = 2; };

datablock PlayerData(HeroData) { shapeFile = "shapes/figure.dts"; characterType = "Hero"; };
datablock PlayerData(RunnerData) { shapeFile = "shapes/figure.dts"; characterType = "Runner"; };
datablock PlayerData(TargetData) { shapeFile = "shapes/figure.dts"; characterType = "Target"; };
datablock PlayerData(StrangerData) { shapeFile = "shapes/figure.dts"; characterType = "Stranger"; };

function say(%text) { echo("  " @ %text); }
function PlayerData::onDamage(%data, %obj, %loss, %requested) { say("onDamage " @ %loss @ " " @ %requested); }
function PlayerData::onKilled(%data, %obj) { say("onKilled"); }
function PlayerData::onResurrect(%data, %obj) { say("onResurrect"); }
function PlayerData::onCriticalHit(%data, %obj) { say("onCriticalHit"); }
function PlayerData::onWeaknessExploited(%data, %obj) { say("onWeaknessExploited"); }
function PlayerData::onAttackResisted(%data, %obj) { say("onAttackResisted"); }
function PlayerData::onXPAdded(%data, %obj, %amount) { say("onXPAdded " @ %amount); }
function PlayerData::onLevelUp(%data, %obj) { say("onLevelUp"); }
function PlayerData::onBuffStatusChange(%data, %obj) { say("onBuffStatusChange"); }
function PlayerData::onAIBlock(%data, %obj, %partial) { say("onAIBlock " @ %partial); }
function PlayerData::onBlockOpponent(%data, %obj) { say("onBlockOpponent"); }

// The client's copy of a server object on the local pair.
function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}
