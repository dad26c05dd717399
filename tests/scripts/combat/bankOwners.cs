// Timer banks through their owners: a party restarts, pauses and unpauses
// its members' banks (a bank not in use gives a pause back), a fighter
// readies its item and attack timers (and its special attack too, for a
// critical), two special attacks share one timer, and an enemy's AI hands the attack it chose to its bank, also
// when the enemy joins the fight.
exec("./setup.cs");

new LevelStats(RangerStats) { name = "ranger"; level = 1; hitPoints = 50; speed = 1;
                   attackInitiativePoints = 2; specialAttackInitiativePoints = 6; itemInitiativePoints = 3;
                   attack1 = "Punch"; attack2 = "Kick"; attack3 = "Throw"; attack4 = "Punch"; attack5 = "Kick";
                   attack6 = "Throw"; attack2InitiativePoints = 4; attack3InitiativePoints = 5; };
LevelStatObjects.add(RangerStats);
datablock PlayerData(RangerData) { shapeFile = "shapes/figure.dts"; characterType = "ranger"; };

function findGUIDatablock(%id) { return 700 + %id.getId() % 100; }
function InventoryProxy::onInventoryItemCountChange(%proxy, %menu, %count) {}
new ScriptObject(Potion);
new Attack(Whirl);
new Attack(Spin);

function pauses() { return testPauseCount(VornBank) SPC testPauseCount(OskelBank) SPC testPauseCount(PraneBank); }

new SimSet(InitiativeTimerGroup);
new Inventory(Satchel);
testAddInventoryProxy(Satchel, Potion, "CombatItemData");
for (%i = 0; %i < 3; %i++)
{
   %name = getWord("Vorn Oskel Prane", %i);
   new Player(%name) { dataBlock = RangerData; };
   %items = new Inventory(%name @ "Items");
   %items.linkToParentInventory(Satchel);
   %items.addObject(Punch, false);
   testAddInventoryProxy(%items, Whirl, "ArcAttack");
   testAddInventoryProxy(%items, Spin, "AreaAttack");
   %bank = new InitiativeTimerBank(%name @ "Bank");
   InitiativeTimerGroup.add(%bank);
   %bank.attachToInventory(%items, %name);
   Heroes.addMember(%name);
}
echo("Vorn's timers (attack 2 s, one for both specials 4 s, item 3 s): " @ timers(VornBank));

echo("filling:");
VornBank.restartTimers();
Vorn.fillAttackInitiative();
echo("  attack fill: " @ timers(VornBank));
VornBank.restartTimers();
Vorn.fillCriticalInitiative();
echo("  critical fill: " @ timers(VornBank));
new Player(Bankless) { dataBlock = RangerData; };
Bankless.fillCriticalInitiative();
echo("  a fighter without a bank: nothing happens");

echo("the party's switches:");
PraneBank.pause();
PraneItems.delete();
echo("  Prane's bank in use " @ PraneBank.isInUse() @ ", pauses (Vorn Oskel Prane) " @ pauses());
Heroes.pauseTimers();
echo("  pauseTimers: " @ pauses());
Heroes.pauseTimers();
echo("  pauseTimers: " @ pauses());
Heroes.unpauseTimers();
Heroes.unpauseTimers();
Heroes.unpauseTimers();
echo("  unpauseTimers three times: " @ pauses());
VornBank.zeroAllTimers();
OskelBank.setTimePercentage(0.5);
Heroes.restartTimers();
echo("  restartTimers: Vorn " @ timers(VornBank) @ "; Oskel " @ timers(OskelBank));

echo("the AI's choice goes to its bank:");
// The chosen attack's timer runs out at once and names its attack.
function InitiativeTimerBank::onTimerExpiration(%bank, %object, %menu, %handle)
{
   echo("  " @ %bank.getName() @ " holds " @ timers(%bank) @ ", the timer of " @ nameOf(%object));
}
function showChoice(%what)
{
   echo("  " @ %what @ ": chose " @ nameOf(Brute.getNextAttackID()));
   BruteBank.zeroAllTimers();
}
new Player(Brute) { dataBlock = RangerData; };
new Inventory(BruteItems);
BruteItems.addObject(Punch);
BruteItems.addObject(Kick);
BruteItems.addObject(Throw);
InitiativeTimerGroup.add(new InitiativeTimerBank(BruteBank));
BruteBank.attachToInventory(BruteItems, Brute);
BruteBank.activate();
echo("  attached: " @ timers(BruteBank));
for (%seed = 1; %seed < 40; %seed++)
   if (testRollOf(%seed) >= 16 && testRollOf(%seed) < 32)
      break;
setRandomSeed(%seed);
Brute.pickNextAttack(BruteBank);
showChoice("draw " @ testRollOf(%seed));
schedule(100, 0, chooseAgain);

function chooseAgain()
{
   Brute.pickNextAttack(NoSuchBank);
   echo("  no bank named: chose " @ nameOf(Brute.getNextAttackID()) @ ", the bank holds " @ timers(BruteBank));
   setRandomSeed(5);
   Director.setParties(Heroes, Enemies);
   Director.addToEnemyParty(Brute);
   showChoice("joined the enemies");
}
