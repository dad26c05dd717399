// AI behaviour modifiers: which characters of the group get the table, when
// an inactive modifier assigns, spawned characters joining, the choices the
// default table and a row of its own make against the generator's draws,
// and the director's activateAIBehaviourModifier.
exec("./setup.cs");
new Attack(Slam);
LevelStatObjects.add(new LevelStats() { name = "three"; level = 1; hitPoints = 10;
                                        attack1 = "Punch"; attack2 = "Kick"; attack3 = "Throw"; });
LevelStatObjects.add(new LevelStats() { name = "four"; level = 1; hitPoints = 10; attack1 = "Punch";
                                        attack2 = "Kick"; attack3 = "Throw"; attack4 = "Slam"; });
datablock PlayerData(ThreeData) { shapeFile = "shapes/figure.dts"; characterType = "three"; };
datablock PlayerData(FourData) { shapeFile = "shapes/figure.dts"; characterType = "four"; };

// Characters that know four attacks always take the fourth under this one.
datablock AIBehaviourModifierData(FourthOnly) { activeOnStartup = true; AttackProbabilities[3] = "0 0 0 100 0 0"; };
datablock AIBehaviourModifierData(Dormant) { AttackProbabilities[3] = "0 0 0 100"; };
datablock AIBehaviourModifierData(Plain) { activeOnStartup = true; };
datablock AIBehaviourModifierData(Ramp) { activeOnStartup = true; AttackProbabilities[3] = "10 20 30 40 0 0"; };

// What the character picks now; a character without a table says so.
function choice(%obj)
{
   %obj.pickNextAttack(0);
   return %obj.getName() @ ":" @ nameOf(%obj.getNextAttackID());
}

new SimGroup(Named) {
   new Player(Guard1) { dataBlock = FourData; };
   new Player(GUARD_B) { dataBlock = FourData; };
   new Player(Archer) { dataBlock = FourData; };
   new AIBehaviourModifier(NamedMod) { dataBlock = FourthOnly; Name = "guard*"; };
};
setRandomSeed(3);
echo("guard*: " @ choice(Guard1) SPC choice(GUARD_B));
echo("Archer has no table:");
echo("  " @ choice(Archer));

new SimGroup(Everyone) {
   new AIBehaviourModifier(AllMod) { dataBlock = FourthOnly; };
   new Player(Cook) { dataBlock = FourData; };
   new Player() { dataBlock = FourData; };
};
Everyone.getObject(2).pickNextAttack(0);
echo("Name unset, added before its characters: " @ choice(Cook) @ ", the unnamed one " @
     nameOf(Everyone.getObject(2).getNextAttackID()));

// The spawn marker is held; its character becomes a target when the marker
// spawns it (the marker is added to its group again).
function NPCSpawnMarker::onSpawnNPC(%this, %tiny)
{
   %this.setSpawnedNPC(new Player(Spawned) { dataBlock = %this.PlayerDatablock; });
}
new SimGroup(Spawning) {
   new NPCSpawnMarker(SpawnMark) { PlayerDatablock = FourData; };
   new AIBehaviourModifier(SpawnMod) { dataBlock = FourthOnly; };
};
SpawnMark.spawnNPC();
echo("spawned and not in the group: " @ choice(Spawned));
Spawned.delete();
Spawning.add(new Player(Joiner) { dataBlock = FourData; });
echo("joined the group: " @ choice(Joiner));

// activeOnStartup false: nothing until Enabled is set, then on the next tick.
new SimGroup(Sleepy) {
   new Player(Sleeper) { dataBlock = FourData; };
   new AIBehaviourModifier(SleepyMod) { dataBlock = Dormant; };
};
echo("Enabled " @ SleepyMod.Enabled @ " from activeOnStartup");
echo("  " @ choice(Sleeper));
SleepyMod.Enabled = true;
echo("Enabled set, same tick:");
echo("  " @ choice(Sleeper));
schedule(40, 0, afterTick);

function afterTick()
{
   echo("a tick later: " @ choice(Sleeper));
   defaultTable();
}

// Against the generator's own draws: the same seed draws r, then picks.
function defaultTable()
{
   new SimGroup(Trio) {
      new Player(Thrice) { dataBlock = ThreeData; };
      new AIBehaviourModifier(TrioMod) { dataBlock = Plain; };
   };
   %wrong = 0;
   for (%i = 0; %i < 1000; %i++)
   {
      setRandomSeed(1000 + %i);
      %r = getRandom(99);
      setRandomSeed(1000 + %i);
      Thrice.pickNextAttack(0);
      %name = nameOf(Thrice.getNextAttackID());
      %count[%name]++;
      %expected = %r < 35 ? "Punch" : (%r < 70 ? "Kick" : "Throw");
      if (%name !$= %expected)
         %wrong++;
   }
   echo("default table, three known, 1000 picks: Punch " @ %count["Punch"] @ ", Kick " @ %count["Kick"] @
        ", Throw " @ %count["Throw"] @ "; against the draws " @ %wrong @ " wrong");

   // Ramp's four-attack row: Slam exactly when r is 60 or more.
   new SimGroup(Ramped) {
      new Player(Ramper) { dataBlock = FourData; };
      new AIBehaviourModifier(RampMod) { dataBlock = Ramp; };
   };
   %wrong = 0;
   %slams = 0;
   for (%i = 0; %i < 300; %i++)
   {
      setRandomSeed(5000 + %i);
      %r = getRandom(99);
      setRandomSeed(5000 + %i);
      Ramper.pickNextAttack(0);
      %slam = Ramper.getNextAttackID() == Slam.getId();
      %slams += %slam;
      if (%slam != (%r >= 60))
         %wrong++;
   }
   echo("row 10 20 30 40 0 0: " @ %slams @ " Slams in 300; against the draws " @ %wrong @ " wrong");
   activation();
}

// The director swaps the table at once and the fighters choose again; a
// name that finds no modifier does nothing.
function activation()
{
   new SimGroup(Swap) {
      new Player(Swapper) { dataBlock = FourData; };
      new AIBehaviourModifier(SwapMod) { dataBlock = FourthOnly; Name = "nobody"; };
   };
   setRandomSeed(5);
   Swapper.pickNextAttack(0);
   echo("before: " @ nameOf(Swapper.getNextAttackID()));
   SwapMod.Name = "";
   Director.activateAIBehaviourModifier(SwapMod);
   echo("activateAIBehaviourModifier: " @ nameOf(Swapper.getNextAttackID()) @ " at once");
   Director.activateAIBehaviourModifier(Swapper);
   Director.activateAIBehaviourModifier(NoSuchModifier);
   echo("done");
}
