// The combat choreographer: gathering and the name pattern, the mover each
// pattern gives, placement on the marks (the last mark for characters
// beyond them), the ground under a raised mark, the attack phase after the
// movers, jumps small and full-size, a held post-jump animation, spawning,
// and late arrivals.
exec("./setup.cs");
new TSStatic(Floor) { shapeName = "shapes/floor.dts"; };
datablock BehaviourBaseData(StageData) { activeOnStartup = false; };

function where(%obj)
{
   %p = %obj.getPosition();
   return %obj.getName() @ " " @ mFloatLength(getWord(%p, 0), 2) SPC mFloatLength(getWord(%p, 1), 2) SPC
          mFloatLength(getWord(%p, 2), 2);
}
function CombatChoreographer::onAttackPhaseStart(%this)
{
   echo("  onAttackPhaseStart " @ %this.getName());
}
function CombatChoreographer::onAttackPhaseStarted(%this)
{
   echo("  onAttackPhaseStarted " @ %this.getName());
}

// --- placement: patterns, marks, the ground, the attack phase ---------------------
// Ann matches both the teleport and the walk pattern: she teleports.  Cid,
// third of three, goes to the last mark.  Mark 0 hangs 3 above the floor.
new SimGroup(Stage1) {
   new Marker(M0) { position = "2 0 3"; rotation = "0 0 1 90"; };
   new Player(Ann) { dataBlock = HeroData; position = "-5 0 0"; };
   new Marker(M1) { position = "6 0 0"; };
   new Player(Bob) { dataBlock = HeroData; position = "-5 3 0"; };
   new Player(Cid) { dataBlock = HeroData; position = "-5 6 0"; };
   new CombatChoreographer(Choreo1) { dataBlock = StageData; teleportPlayers = "a*"; walkPlayers = "ann";
                                      defaultMovementType = "Teleport"; };
};
echo("gathered: " @ testChoreographerTargets(Choreo1) @ "; Enabled " @ Choreo1.Enabled);
echo("enable: " @ Choreo1.enable());
$enabledAt = getSimTime();
schedule(40, 0, stage1Placed);

function stage1Placed()
{
   echo("after the first tick: " @ testChoreographerMovers(Choreo1));
   echo("  " @ where(Ann) @ " (mark 0 is at z 3) / " @ where(Bob) @ " / " @ where(Cid));
   echo("  states " @ Ann.getState() SPC Bob.getState() SPC Cid.getState());
   schedule(100, 0, stage1Done);
}

function stage1Done()
{
   echo("later: movers " @ testChoreographerMovers(Choreo1) @ ", states " @ Ann.getState() SPC Bob.getState());
   Choreo1.restart();
   echo("restart: Enabled " @ Choreo1.Enabled);
   stage2();
}

// --- walking and a full-size jump ------------------------------------------------------
// Eve walks by the walk pattern; Fay matches no pattern and jumps by the
// default.  A full-size jumper stands on its mark from the first tick and
// lands after the jump time; the phase waits for both.
function stage2()
{
   new SimGroup(Stage2) {
      new Marker(W0) { position = "10 0 0"; rotation = "0 0 1 180"; };
      new Marker(W1) { position = "14 0 0"; };
      new Player(Eve) { dataBlock = HeroData; position = "10 -3 0"; };
      new Player(Fay) { dataBlock = HeroData; position = "14 -3 0"; };
      new CombatChoreographer(Choreo2) { dataBlock = StageData; walkPlayers = "E*"; defaultMovementType = "Jump";
                                         jumpTime = 0.5; };
   };
   Choreo2.enable();
   $enabledAt = getSimTime();
   schedule(40, 0, stage2Moving);
}

function stage2Moving()
{
   echo("walking and jumping: " @ testChoreographerMovers(Choreo2) @ "; " @ Eve.getState() @ ", " @ where(Fay));
   schedule(3000, 0, stage2Done);
}

function stage2Done()
{
   %facing = Eve.getFacing();
   echo("  " @ where(Eve) @ " facing " @ mFloatLength(getWord(%facing, 0), 1) SPC mFloatLength(getWord(%facing, 1), 1) @ ", " @ where(Fay) @ ", movers " @
        testChoreographerMovers(Choreo2));
   stage3();
}

// --- a small jumper and a held landing -------------------------------------------------
// Tim at half size rises over the midpoint and lands at full size after the
// jump time; his datablock answers "startPostJumpAnimation" with 1, which
// holds the attack phase until his animation state changes.
datablock PlayerData(TinyData : HeroData) { characterType = "hero"; };
function TinyData::startPostJumpAnimation(%data, %obj)
{
   echo("  startPostJumpAnimation " @ %obj.getName() @ " scale " @ %obj.getScale() @ " at " @ where(%obj));
   return 1;
}
function stage3()
{
   new SimGroup(Stage3) {
      new Marker(J0) { position = "24 0 0"; };
      new Player(Tim) { dataBlock = TinyData; position = "20 0 0"; scale = "0.5 0.5 0.5"; };
      new CombatChoreographer(Choreo3) { dataBlock = StageData; defaultMovementType = "Jump"; jumpTime = 1.0; };
   };
   Choreo3.enable();
   $enabledAt = getSimTime();
   $highest = 0;
   for (%t = 40; %t < 1100; %t += 32)
      schedule(%t, 0, sampleJump);
   schedule(1200, 0, stage3Landed);
}

function sampleJump()
{
   %z = getWord(Tim.getPosition(), 2);
   if (%z > $highest)
   {
      $highest = %z;
      $highestAt = where(Tim) @ " scale " @ getWord(Tim.getScale(), 0);
   }
}

function stage3Landed()
{
   echo("  highest: " @ $highestAt);
   echo("  landed: " @ where(Tim) @ " scale " @ Tim.getScale() @ ", movers " @ testChoreographerMovers(Choreo3));
   Tim.setAttackState();
   echo("  state changed to " @ Tim.getState());
   schedule(100, 0, stage4);
}

// --- the name pattern, spawning -------------------------------------------------------
// Drop is rejected by "keep*": he leaves with his mark N1, and Keep2 moves
// into his place with the last mark, N2.
function stage4()
{
   new SimGroup(Stage4) {
      new Marker(N0) { position = "30 0 0"; };
      new Marker(N1) { position = "32 0 0"; };
      new Marker(N2) { position = "34 0 0"; };
      new Player(Keep1) { dataBlock = HeroData; position = "30 -5 0"; };
      new Player(Drop) { dataBlock = HeroData; position = "32 -5 0"; };
      new Player(Keep2) { dataBlock = HeroData; position = "34 -5 0"; };
      new CombatChoreographer(Choreo4) { dataBlock = StageData; Name = "keep*"; };
   };
   echo("name keep*: " @ testChoreographerTargets(Choreo4));
   stage4Spawn();
}

// Four marks, two characters and two spawn markers, one of them manual: one
// spawns (into the group, so gathering already holds it) and three are
// placed.
function NPCSpawnMarker::onSpawnNPC(%this, %tiny)
{
   %npc = new Player("From" @ %this.getName()) { dataBlock = %this.PlayerDatablock; position = "40 -5 0"; };
   %this.setSpawnedNPC(%npc);
   if (%this.intoGroup)
      %this.getGroup().add(%npc);
}
function stage4Spawn()
{
   new SimGroup(Stage4Spawn) {
      new Marker(P0) { position = "40 0 0"; };
      new Marker(P1) { position = "42 0 0"; };
      new Marker(P2) { position = "44 0 0"; };
      new Marker(P3) { position = "46 0 0"; };
      new Player(Pat) { dataBlock = HeroData; position = "40 -5 0"; };
      new Player(Quin) { dataBlock = HeroData; position = "42 -5 0"; };
      new NPCSpawnMarker(AutoMarker) { PlayerDatablock = GuardData; intoGroup = true; };
      new NPCSpawnMarker(ManualMarker) { PlayerDatablock = GuardData; ManualSpawn = true; };
      new CombatChoreographer(Choreo4b) { dataBlock = StageData; };
   };
   Choreo4b.enable();
   schedule(40, 0, stage4Placed);
}

function stage4Placed()
{
   echo("  spawning: " @ testChoreographerTargets(Choreo4b) @ "; movers " @ testChoreographerMovers(Choreo4b) @
        "; " @ where(FromAutoMarker) @ "; manual marker spawned " @ ManualMarker.isSpawned());
   stage5();
}

// Two markers whose characters stay outside the group and one without a
// datablock: both characters are placed, the third gives the warning.
function stage5()
{
   new SimGroup(Stage5) {
      new Marker(S0) { position = "50 0 0"; };
      new Marker(S1) { position = "52 0 0"; };
      new Marker(S2) { position = "54 0 0"; };
      new NPCSpawnMarker(Outside1) { PlayerDatablock = GuardData; };
      new NPCSpawnMarker(Broken);
      new NPCSpawnMarker(Outside2) { PlayerDatablock = GuardData; };
      new CombatChoreographer(Choreo5) { dataBlock = StageData; };
   };
   echo("spawning: enable " @ Choreo5.enable());
   schedule(40, 0, stage5Placed);
}

function stage5Placed()
{
   echo("  placed: " @ testChoreographerTargets(Choreo5) @ "; " @ where(FromOutside1) @ ", " @ where(FromOutside2));
   stage6();
}

// --- late arrivals ---------------------------------------------------------------------
// Outside a combat addNPCToCombat does nothing.  In one, a character without
// a mark goes to a default mark; when its mover ends the initiative is
// switched on again.  Without marks it gets no mover.
function stage6()
{
   new SimGroup(Stage6) {
      new Marker(L0) { position = "60 0 0"; };
      new Marker(L1) { position = "62 0 0"; };
      new Player(Lead) { dataBlock = HeroData; position = "60 -5 0"; };
      new CombatChoreographer(Choreo6) { dataBlock = StageData; };
   };
   new Player(Late) { dataBlock = HeroData; position = "70 -5 0"; };
   new Player(Later) { dataBlock = HeroData; position = "70 -8 0"; };
   new Player(Latest) { dataBlock = HeroData; position = "70 -11 0"; };
   new SimGroup(Stage6Bare) { new CombatChoreographer(Choreo6Bare) { dataBlock = StageData; }; };
   Choreo6.addNPCToCombat(Late);
   echo("late arrival outside a combat: " @ testChoreographerTargets(Choreo6));
   Choreo6.enable();
   schedule(100, 0, stage6Arrive);
}

function stage6Arrive()
{
   Director.setParties(Heroes, Enemies);
   Director.beginCombat(new SimGroup(Stage6Enemies) { new Player(Foe) { dataBlock = GuardData; }; });
   Director.stopInitiative();
   echo("in a combat, initiative running " @ testInitiativeRunning(Director));
   Choreo6.addNPCToCombat(Late);
   Choreo6.addNPCToCombat(Later, L0);
   Choreo6.addNPCToCombat(NoSuchCharacter);
   // Beyond the marks a default mark is the last one.
   Choreo6.addNPCToCombat(Latest);
   echo("  " @ testChoreographerTargets(Choreo6) @ "; movers " @ testChoreographerMovers(Choreo6) @ "; " @
        where(Late) @ ", " @ where(Later) @ ", " @ where(Latest));
   Choreo6Bare.addNPCToCombat(Latest);
   echo("  without marks: " @ testChoreographerTargets(Choreo6Bare) @ "; movers " @
        testChoreographerMovers(Choreo6Bare));
   schedule(100, 0, stage6Done);
}

function stage6Done()
{
   echo("  movers " @ testChoreographerMovers(Choreo6) @ ", initiative running " @ testInitiativeRunning(Director));
   Director.endCombat();
   stage7();
}

// --- deletions during jumps -----------------------------------------------------------
// One jumper is deleted in the air, the other's mark goes: the first
// mover is finished at once, the second lands where it was going.
function stage7()
{
   new SimGroup(Stage7) {
      new Marker(D0) { position = "80 0 0"; };
      new Marker(D1) { position = "84 0 0"; };
      new Player(Gone) { dataBlock = TinyData; position = "80 -4 0"; scale = "0.5 0.5 0.5"; };
      new Player(Stays) { dataBlock = HeroData; position = "84 -4 0"; scale = "0.5 0.5 0.5"; };
      new CombatChoreographer(Choreo7) { dataBlock = StageData; defaultMovementType = "Jump"; jumpTime = 0.5; };
   };
   Choreo7.enable();
   schedule(200, 0, stage7Delete);
}

function stage7Delete()
{
   echo("deleting in the air: " @ testChoreographerMovers(Choreo7));
   Gone.delete();
   D1.delete();
   echo("  gathered again: " @ testChoreographerTargets(Choreo7));
   schedule(600, 0, stage7Done);
}

function stage7Done()
{
   echo("  " @ where(Stays) @ " scale " @ getWord(Stays.getScale(), 0) @ ", movers " @
        testChoreographerMovers(Choreo7));
   echo("done");
}
