// The initiative HUD through script: a button bound to a timer of 0.32 s
// tells script when it becomes full and when a charge pushes it back, and
// switches the ring it drives; names that find no control of the kind
// asked for are reported; a timer control drives its ring while it runs.
exec("./setup.cs");

function findGUIDatablock(%id) { return 900; }
function InventoryProxy::onInventoryItemCountChange(%proxy, %menu, %count) {}
function InitiativeTimerBank::onTimerExpiration(%bank, %object, %menu, %handle) {}

$start = 0;
function ticks() { return mFloor((getSimTime() - $start) / 32); }
function GuiInitiativeButtonCtrl::onStateChange(%this, %state)
{
   echo("  tick " @ ticks() @ ": " @ %this.getName() @ " onStateChange " @ %state @ ", Ring active " @
        Ring.isActive());
}

new Player(Hero) { dataBlock = HeroData; };
new Inventory(HeroItems);
HeroItems.addObject(Punch);
new SimSet(InitiativeTimerGroup);
InitiativeTimerGroup.add(new InitiativeTimerBank(Bank));
Bank.attachToInventory(HeroItems, Hero);
$timer = Bank.createButtonTimer(0.32, 5);

new GuiInitiativeButtonCtrl(Button) { Extent = "64 64"; Active = true; };
new GuiBitmapCtrl(Ring) { Extent = "64 64"; };
new GuiTimerCtrl(Clock) { Extent = "64 64"; Active = true; };
new GuiBitmapCtrl(ClockRing) { Extent = "64 64"; };

echo("names that find no control of the kind:");
Button.addOtherControl(NoSuchRing);
Button.addDependancyControl(Ring);
Button.addDependancyControl("");
Clock.addOtherControl(NoSuchRing);
Button.addOtherControl(Ring);
Clock.addOtherControl(ClockRing);
Button.setTimer(Bank, -1);
echo("  a negative handle binds nothing: handle " @ Button.getHandle());
Button.setTimer(NoSuchBank, $timer);
echo("  nor a name that finds no bank: handle " @ Button.getHandle());

Button.setTimer(Bank, $timer);
Bank.activate();
Clock.setTime(0.2);
$start = getSimTime();
echo("bound to timer " @ Button.getHandle() @ " of 0.32 s; the clock runs 0.2 s");
schedule(100, 0, whileRunning);
schedule(500, 0, charge);

function whileRunning()
{
   echo("  after 0.1 s: Ring active " @ Ring.isActive() @ ", ClockRing active " @ ClockRing.isActive());
}

function charge()
{
   echo("  after 0.5 s: Ring active " @ Ring.isActive() @ ", ClockRing active " @ ClockRing.isActive());
   Bank.resetInitiative($timer);
   $start = getSimTime();
   echo("charged back to 0.32 s");
   schedule(200, 0, afterCharge);
}

function afterCharge()
{
   echo("  after 0.2 s: Ring active " @ Ring.isActive());
   Button.delete();
   Clock.delete();
}
