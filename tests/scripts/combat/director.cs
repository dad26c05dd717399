// Beginning and ending a combat: the enemy party filled from the group, the
// fighters announced ("onPlayerCombatStart"), hit points refilled, the
// thirteenth enemy refused, the comrade multiplier, which party a fighter
// belongs to, and combats begun out of order or with their objects gone.
exec("./setup.cs");

function CombatDirector::onPlayerCombatStart(%director, %id, %index, %enemy, %sole, %atStart)
{
   echo("  onPlayerCombatStart " @ nameOf(%id) @ " " @ %index @ " " @ %enemy @ " " @ %sole @ " " @ %atStart @
        ", in combat: hp " @ %id.getHitPoints());
}
function CombatDirector::onCombatStart(%director) { echo("  onCombatStart, active " @ %director.combatIsActive()); }
function CombatDirector::onCombatEnd(%director) { echo("  onCombatEnd, active " @ %director.combatIsActive()); }

new Player(Oskel) { dataBlock = HeroData; };
new Player(Prane) { dataBlock = HeroData; };
new SimGroup(Dock) {
   new Player(GuardA) { dataBlock = GuardData; };
   new ScriptObject(NotAFighter);
   new Player(GuardB) { dataBlock = GuardData; };
};
Heroes.addMember(Oskel);
Heroes.addMember(Prane);

echo("before setParties:");
echo("  beginCombat " @ Director.beginCombat(Dock) @ ", enemies " @ Enemies.getPartySize());
Director.endCombat();
echo("  getParty " @ Director.getParty(Oskel));
Director.setParties(Heroes, NoSuchParty);
echo("  a missing party changes nothing: " @ Director.getParty(Oskel));
Director.setParties(Heroes, Enemies);

echo("beginCombat with two guards:");
Oskel.setHitPoints(0);
Enemies.addMember(Prane);
Director.incrementComradeInitiativeMultiplier();
echo("  result " @ Director.beginCombat(Dock) @ ", enemies " @ Enemies.getPartySize() @ ", Prane flushed out " @
     !Enemies.isInParty(Prane) @ ", Oskel hp " @ Oskel.getHitPoints());
echo("  not a group: " @ Director.beginCombat(Oskel) @ ", " @ Director.beginCombat(NoSuchGroup));
echo("  Oskel's party " @ nameOf(Director.getParty(Oskel)) @ ", opposing " @
     nameOf(Director.getOpposingParty(Oskel)) @ "; GuardA's " @ nameOf(Director.getParty(GuardA)) @
     ", opposing " @ nameOf(Director.getOpposingParty(GuardA)));
new Player(Outsider) { dataBlock = GuardData; };
echo("  an outsider: " @ nameOf(Director.getParty(Outsider)) @ ", opposing " @
     nameOf(Director.getOpposingParty(Outsider)) @ "; a name that is no fighter " @ Director.getParty(Dock));
echo("  GuardA again:");
Director.addToEnemyParty(GuardA);
echo("  Outsider later:");
Director.addToEnemyParty(Outsider);

echo("the comrade multiplier rises once per combat:");
for (%i = 0; %i < 3; %i++)
   Director.incrementComradeInitiativeMultiplier();
echo("  three increments: " @ testComradeMultiplier(Director));
Director.beginCombat(new SimGroup());
echo("  next combat: " @ testComradeMultiplier(Director));

echo("restorePartyHitpoints false skips the heroes once:");
Oskel.setHitPoints(5);
GuardA.setHitPoints(5);
Director.restorePartyHitpoints = false;
Director.beginCombat(new SimGroup() { new Player(GuardC) { dataBlock = GuardData; }; });
echo("  Oskel hp " @ Oskel.getHitPoints() @ ", GuardC hp " @ GuardC.getHitPoints() @ ", GuardA hp " @
     GuardA.getHitPoints() @ ", flag " @ Director.restorePartyHitpoints);
Director.beginCombat(new SimGroup());
echo("  next combat: Oskel hp " @ Oskel.getHitPoints());

echo("a lone hero:");
Heroes.removeMember(Prane);
Director.beginCombat(new SimGroup());
Heroes.addMember(Prane);

echo("thirteen enemies:");
%big = new SimGroup();
for (%i = 1; %i <= 13; %i++)
   %big.add(new Player("Guard" @ %i) { dataBlock = GuardData; });
$verbose = false;
Director.beginCombat(%big);
echo("  enemies " @ Enemies.getPartySize() @ ", Guard13 in combat " @ testInCombat(Guard13) @
     ", in the party " @ Enemies.isInParty(Guard13));

// Timer banks for Guard1, Oskel and Prane: Prane's in a set inside the group.
function findGUIDatablock(%id) { return 1; }
function InventoryProxy::onInventoryItemCountChange(%proxy, %menu, %count) {}
new SimSet(InitiativeTimerGroup) { new SimSet(Reserves); };
function bankFor(%fighter, %set)
{
   %items = new Inventory(%fighter.getName() @ "Items");
   %items.addObject(Punch, false);
   %bank = new InitiativeTimerBank(%fighter.getName() @ "Bank");
   %set.add(%bank);
   %bank.attachToInventory(%items, %fighter);
}
bankFor(Guard1, InitiativeTimerGroup);
bankFor(Oskel, InitiativeTimerGroup);
bankFor(Prane, Reserves);

echo("removeFromEnemyParty:");
Director.removeFromEnemyParty(Guard1);
Director.removeFromEnemyParty(Oskel);
echo("  Guard1 in combat " @ testInCombat(Guard1) @ ", enemy " @ Guard1.isEnemy() @ "; enemies " @
     Enemies.getPartySize() @ ", the last moved up: " @ nameOf(Enemies.getPlayer(0)));
echo("  Guard1's bank cleared: in use " @ Guard1Bank.isInUse() @ ", player " @ Guard1Bank.getPlayer() @
     "; Oskel's, not an enemy, kept: " @ OskelBank.isInUse());

echo("endCombat:");
Director.setEnemyBeingTargeted(true);
Director.setPreparingSpecialAttackFlag(true);
Director.setItemBeingThrown(true);
Director.addCombatQueueItem(1, Oskel.getId(), Guard2.getId(), "", false, false, false);
Director.endCombat();
echo("  queue " @ Director.isAttackInQueue(Oskel) @ ", special " @ Director.preparingSpecialAttack() @
     ", Oskel in combat " @ testInCombat(Oskel) @ " ring " @ testRingMode(Oskel) @ ", Guard2 in combat " @
     testInCombat(Guard2) @ ", enemies kept " @ Enemies.getPartySize());
Director.endCombat();

echo("initiative switches (pauses of Oskel's and Prane's banks):");
function bankPauses() { return testPauseCount(OskelBank) SPC testPauseCount(PraneBank); }
OskelBank.pause();
Director.unpauseInitiative();
echo("  an unmatched unpause changes nothing: paused " @ Director.isInitiativePaused() @ ", banks " @ bankPauses());
OskelBank.unpause();
Director.pauseInitiative();
echo("  paused " @ Director.isInitiativePaused() @ ", banks " @ bankPauses());
Director.pauseInitiative(Oskel.getId());
echo("  Oskel paused again: banks " @ bankPauses() @ "; asked by id: Oskel " @
     testInitiativePaused(Director, Oskel.getId()) @ ", Guard1 (cleared bank) " @
     testInitiativePaused(Director, Guard1.getId()) @ ", a fighter without a bank " @
     testInitiativePaused(Director, Guard2.getId()));
Director.unpauseInitiative();
Director.unpauseInitiative(Oskel.getId());
echo("  unpaused: paused " @ Director.isInitiativePaused() @ ", banks " @ bankPauses() @ ", Prane by id " @
     testInitiativePaused(Director, Prane.getId()));
Director.restartInitiative();
Director.stopInitiative();
echo("  stopInitiative: banks active " @ OskelBank.isActive() @ " " @ PraneBank.isActive());
Director.restartInitiative();
echo("  restartInitiative: banks active " @ OskelBank.isActive() @ " " @ PraneBank.isActive());
Director.pauseCombat(true);
echo("  pauseCombat(true): running " @ testInitiativeRunning(Director) @ ", paused " @ Director.isInitiativePaused() @
     ", banks active " @ OskelBank.isActive() @ " " @ PraneBank.isActive());
Director.pauseCombat(false);
echo("  pauseCombat(false): running " @ testInitiativeRunning(Director) @ ", banks active " @ OskelBank.isActive() @
     " " @ PraneBank.isActive());
Director.stopInitiative();

echo("a member deleted mid-combat:");
Director.beginCombat(Dock);
GuardA.delete();
echo("  enemies " @ Enemies.getPartySize() @ ", first " @ nameOf(Enemies.getPlayer(0)));
Director.endCombat();

echo("a director deleted mid-combat:");
function CombatDirector::onCombatStart(%director)
{
   echo("  onCombatStart deletes the director");
   %director.delete();
}
Director.beginCombat(Dock);
echo("  director " @ isObject(Director) @ ", GuardB in combat " @ testInCombat(GuardB));
new CombatDirector(Second);
echo("  a new one is current: " @ (testCurrentDirector() == Second.getId()));
function CombatDirector::onCombatStart(%director) { echo("  onCombatStart"); }
echo("a deleted player party counts as empty:");
Second.setParties(Heroes, Enemies);
Heroes.delete();
echo("  beginCombat " @ Second.beginCombat(Dock) @ ", GuardB's party " @ Second.getParty(GuardB));
Second.endCombat();
