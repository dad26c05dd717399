// Initiative timer banks: timers built from an inventory chain and the
// fighter's statistics, the 32 ms countdown with its callback, charging,
// zeroing, a dead fighter, pausing, button timers, enemies synced to one
// attack, and a bank deleted inside its own callback.
exec("./setup.cs");

new LevelStats(FighterStats) { name = "brawler"; level = 1; hitPoints = 30; speed = 2;
                   attackInitiativePoints = 4; specialAttackInitiativePoints = 6; itemInitiativePoints = 3;
                   summonInitiativePoints = 5; attack1InitiativePoints = 1; attack2InitiativePoints = 8;
                   attack1 = "Punch"; attack2 = "Kick"; attack5 = "Throw"; };
LevelStatObjects.add(FighterStats);
datablock PlayerData(FighterData) { shapeFile = "shapes/figure.dts"; characterType = "brawler"; };
datablock PlayerData(NobodyData) { shapeFile = "shapes/figure.dts"; characterType = "nobody"; };
datablock PlayerData(ImpData) { shapeFile = "shapes/figure.dts"; characterType = "guard"; };
function ImpData::getInitiativePoints(%data) { return 2; }

function findGUIDatablock(%id) { return 1000 + %id.getId() % 100; }
function InventoryProxy::onInventoryItemCountChange(%proxy, %menu, %count) {}

$start = 0;
function ticks() { return mFloor((getSimTime() - $start) / 32); }
function InitiativeTimerBank::onTimerExpiration(%bank, %object, %menu, %handle)
{
   echo("  tick " @ ticks() @ ": " @ %bank.getName() @ " onTimerExpiration " @ nameOf(%object) @ " menu " @
        %menu @ " handle " @ %handle);
   if (%bank.getName() $= "ImpBank")
   {
      echo("  ImpBank deletes itself in its callback");
      %bank.delete();
   }
}


new Player(Fighter) { dataBlock = FighterData; };
echo("Fighter's speed " @ Fighter.getSpeed());
new SimSet(InitiativeTimerGroup);
Punch.initiativePoints = 7;
new Inventory(Shared);
new Inventory(Own);
Own.linkToParentInventory(Shared);
Shared.addObject(Throw);
Own.addObject(Punch, false);
Own.addObject(Kick, false);
Own.addObject(ImpData, false);
Own.addObject(Punch, false);
InitiativeTimerGroup.add(new InitiativeTimerBank(Bank));
echo("before attaching: in use " @ Bank.isInUse() @ ", active " @ Bank.isActive() @ ", player " @ Bank.getPlayer());
Bank.attachToInventory(Own, NoSuchFighter);
echo("without a fighter: in use " @ Bank.isInUse());
Bank.attachToInventory(Own, Fighter);
$h = Bank.getTimerType(0) ? 0 : -1;
echo("attached: in use " @ Bank.isInUse() @ ", player is Fighter " @ (Bank.getPlayer() == Fighter.getId()) @
     ", Fighter's bank " @ (Fighter.findTimerBank() == Bank.getId()));
echo("timers (Punch 7/2 in whole numbers, Kick 4/2, Imp 2, Throw 4/2): " @ timers(Bank));
echo("item timer " @ Bank.getItemTimer() @ ", special ready " @ Bank.isSpecialAttackReady());

// A fighter without statistics keeps the points and still builds its timers.
new Player(Nobody) { dataBlock = NobodyData; };
new InitiativeTimerBank(Lost);
Lost.attachToInventory(Own, Nobody);
echo("no statistics: " @ timers(Lost));
Lost.delete();

function stepOne()
{
   Bank.activate();
   schedule(960, 0, stepOneAndAHalf);
}

function stepOneAndAHalf()
{
   echo("after 30 ticks (Punch 3 s, the others 2 s): " @ timers(Bank));
   Bank.setTimerMax(0, 0.5);
   Bank.restartTimers();
   Bank.activate();
   $start = getSimTime();
   echo("activated with timer 0 at 0.5 s: active " @ Bank.isActive());
   schedule(800, 0, stepTwo);
}

function stepTwo()
{
   echo("after 0.8 s: " @ timers(Bank));
   Bank.resetInitiative(0);
   echo("charged by timer 0 (0.5): " @ timers(Bank));
   Bank.resetInitiative(77);
   Bank.resetTeamUpInitiative();
   echo("unknown handle and no special timer: " @ timers(Bank));
   Bank.zeroAllTimers();
   $start = getSimTime();
   echo("zeroed: " @ timers(Bank));
   schedule(40, 0, stepThree);
}

function stepThree()
{
   Bank.restartTimers();
   Bank.pause();
   Bank.pause();
   Bank.unpause();
   schedule(200, 0, stepFour);
}

function stepFour()
{
   echo("paused for 0.2 s: " @ timers(Bank));
   Bank.unpause();
   Fighter.setHitPoints(0);
   schedule(600, 0, stepFive);
}

function stepFive()
{
   echo("dead for 0.6 s: " @ timers(Bank));
   Fighter.setHitPoints(30);
   Fighter.addInitiativeBuff(50, 100);
   Bank.restartTimers();
   schedule(960, 0, stepBuffed);
}

function stepBuffed()
{
   echo("30 ticks with a buff of 50: " @ timers(Bank));
   Fighter.addInitiativeBuff(-50, 100);
   Bank.restartTimers();
   schedule(960, 0, stepDebuffed);
}

function stepDebuffed()
{
   echo("30 ticks with a buff of -50: " @ timers(Bank));
   Fighter.addInitiativeBuff(0, 0);
   Bank.setTimePercentage(0.5);
   echo("half of every timer: " @ timers(Bank));
   Bank.setTimePercentage(0, 2);
   Bank.calculatePostCombatInitiative(0);
   Bank.calculatePostCombatInitiative(1);
   echo("timer 2 zeroed, then one second after combat: " @ timers(Bank));
   Bank.subtractRandomInitiative(0.5, 0.5);
   echo("half taken: " @ timers(Bank));
   Bank.resetToItemInitiative();
   echo("back to the item's length: " @ timers(Bank));
   %button = Bank.createButtonTimer(2.5, 42);
   echo("button timer " @ %button @ ": type " @ Bank.getTimerType(%button) @ ", " @
        Bank.getInitiativePercentage(%button));
   Bank.clearTimerCallback();
   Bank.zeroAllTimers();
   schedule(40, 0, stepSix);
}

function stepSix()
{
   echo("no callback while it is cleared: " @ timers(Bank));
   Bank.setTimerCallback();
   Bank.deactivate();
   echo("deactivated: " @ Bank.isActive());
   Bank.clear();
   echo("cleared: in use " @ Bank.isInUse() @ ", player " @ Bank.getPlayer() @ ", type of 0 " @ Bank.getTimerType(0));
   Bank.pause();
   Bank.pause();
   echo("pausing a bank not in use does not count up");

   // An enemy's bank holds only the attack its AI chose.
   new Player(Imp) { dataBlock = FighterData; };
   new Inventory(ImpItems);
   ImpItems.linkToParentInventory(Shared);
   ImpItems.addObject(Punch);
   ImpItems.addObject(Kick, false);
   new InitiativeTimerBank(ImpBank);
   ImpBank.attachToInventory(ImpItems, Imp);
   echo("Imp's timers: " @ timers(ImpBank));
   ImpBank.syncToAttackObject(NoSuchAttack);
   ImpBank.syncToAttackObject(Kick);
   echo("synced to Kick (attack2, 8 / 2 s): " @ timers(ImpBank));
   ImpBank.activate();
   schedule(960, 0, stepSixAndAHalf);
}

function stepSixAndAHalf()
{
   echo("after 30 ticks: " @ timers(ImpBank));
   // Throw is attack5 of the statistics, which syncing does not read: 1 s.
   ImpBank.syncToAttackObject(Throw);
   $start = getSimTime();
   schedule(1100, 0, stepSeven);
}

function stepSeven()
{
   echo("ImpBank exists " @ isObject(ImpBank));
   Imp.delete();
   Own.delete();
   echo("inventory deleted: Bank in use " @ Bank.isInUse());

   // The director's switches act on the banks of the group.
   Bank.attachToInventory(Shared, Fighter);
   Bank.activate();
   InitiativeTimerGroup.add(new InitiativeTimerBank(Loose));
   Loose.activate();
   Director.stopInitiative(Fighter.getId());
   echo("stopInitiative(Fighter): Bank active " @ Bank.isActive() @ ", Loose active " @ Loose.isActive() @
        ", director running " @ testInitiativeRunning(Director));
   Director.stopInitiative(Nobody);
   echo("stopInitiative(a name): Loose active " @ Loose.isActive());
   Director.restartInitiative();
   Director.pauseInitiative();
   Director.pauseInitiative();
   Director.unpauseInitiative();
   echo("restarted, paused twice, unpaused once: Bank active " @ Bank.isActive() @ ", paused " @
        Director.isInitiativePaused());
}

stepOne();
