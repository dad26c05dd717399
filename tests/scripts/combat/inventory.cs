// Combat inventories: proxies made by the thing's class, counts and their
// callback, parent chains (walks, cycles, deletion), the global walk of
// the script methods and the searches that share it, and what deleting an
// inventory takes with it.
exec("./setup.cs");

function findGUIDatablock(%id) { return %id $= Throw.getId() ? 0 : 500 + %id.getId() % 100; }
function InventoryProxy::onInventoryItemCountChange(%proxy, %menu, %count)
{
   echo("  " @ %proxy.getName() @ " onInventoryItemCountChange menu " @ (%menu - 500) @ " count " @ %count);
}
datablock PlayerData(ImpData) { shapeFile = "shapes/figure.dts"; characterType = "guard"; };
function ImpData::getInitiativePoints(%data) { return 3; }

function walk(%inventory)
{
   %text = "";
   for (%menu = %inventory.getFirst(); !%inventory.reachedEnd(); %menu = %inventory.getNext())
      %text = %text SPC (%menu - 500) @ "x" @ %inventory.getCurrentItemCount(Bank);
   return "[" @ trim(%text) @ "]";
}

new InitiativeTimerBank(Bank);
new Inventory(Shared);
new Inventory(Own);
Own.linkToParentInventory(Shared);
echo("Punch twice, to the root:");
echo("  " @ Own.addObject(Punch) @ " " @ Own.addObject(Punch));
echo("Own " @ walk(Own) @ ", Shared " @ walk(Shared));
echo("Punch to Own itself raises Shared's proxy: " @ Own.addObject(Punch, false));
echo("Kick to Own, 5 at once: " @ Own.addObject(Kick, false, 5) @ "; Own " @ walk(Own));
echo("ImpData to Own: " @ Own.addObject(ImpData, false) @ ", menu id " @ (ImpDataProxy.getMenuId() - 500));
echo("a SimSet: " @ Own.addObject(new SimSet(Box)));
echo("nothing: " @ Own.addObject(NoSuchThing));
echo("an attack without a name goes under its id: " @ Own.addObject(%anon = new Attack()) @ ", " @
     isObject(%anon @ "Proxy"));

echo("the count's limit of 99:");
echo("  Kick + 94 " @ Own.addObject(Kick, false, 94) @ ", + 1 " @ Own.addObject(Kick, false, 1));
echo("  Throw 100 on a new proxy " @ Own.addObject(Throw, false, 100) @ ", count " @ Own.getItemQuantityByItemDatablockId(Throw.getId()));
echo("  Throw -2 " @ Own.addObject(Throw, false, -2) @ " (an add has no floor)");
Own.decrementObjectCount(Throw);
echo("  decremented from -2: count " @ Own.getItemQuantityByItemDatablockId(Throw.getId()));
Own.decrementObjectCount(Kick);
echo("  quantity by menu id of Kick " @ Own.getItemQuantityByButtonDatablockId(KickProxy.getMenuId()) @
     ", of nothing " @ Own.getItemQuantityByButtonDatablockId(1));

echo("walks with a menu id of 0 warn:");
%text = "";
for (%menu = Own.getFirst(); !Own.reachedEnd(); %menu = Own.getNext())
   %text = trim(%text SPC Own.getCurrentItemID());
echo("  ids in order are Own's Kick ImpData Throw, Shared's Punch and the unnamed attack: " @
     (%text $= (Kick.getId() SPC ImpData.getId() SPC Throw.getId() SPC Punch.getId() SPC %anon.getId())));
echo("  past the end: " @ Own.getNext() @ ", id " @ Own.getCurrentItemID() @ ", count " @ Own.getCurrentItemCount(Bank) @
     ", without a bank " @ Own.getCurrentItemCount(NoBank));
echo("basic attack of Own " @ (Own.findBasicAttack() - 500) @ ", of an empty one " @ (new Inventory(Empty)).findBasicAttack());

echo("parents:");
new Inventory(Child);
Child.linkToParentInventory(Own);
echo("  child that never held a proxy walks its parents: " @ walk(Child));
Shared.linkToParentInventory(Child);
Shared.linkToParentInventory(Shared);
echo("  a loop was refused: " @ walk(Child));
$clearedFromOwn = KickProxy.getId() SPC ImpDataProxy.getId() SPC ThrowProxy.getId();
Own.clear();
echo("  Own cleared: Own walks " @ walk(Own) @ ", is empty " @ Own.isEmpty() @ ", Child walks " @ walk(Child) @
     ", Shared empty " @ Shared.isEmpty());
echo("  Kick came back to Own: " @ Own.addObject(Kick, false) @ " " @ walk(Own));
$heldByOwn = KickProxy.getId();

new Inventory(Items);
Items.linkToParentInventory(Shared);
Shared.addObject(Kick);
Items.addObject(ImpData, false);
Items.clearAttacks();
echo("attacks cleared from Items and Shared: " @ walk(Items) @ ", PunchProxy kept as an object " @ isObject(PunchProxy));

echo("items and team-up attacks (made as if of their classes):");
new ScriptObject(Salve);
new Attack(Tandem);
new Attack(Jab);
testAddInventoryProxy(Items, Salve, "CombatItemData");
testAddInventoryProxy(Shared, Tandem, "TeamUpSpecialAttack");
Shared.addObject(Jab);
echo("  Items walks " @ walk(Items) @ " (ImpData, Salve, Tandem, Jab), its basic attack is Tandem's " @
     (Items.findBasicAttack() == TandemProxy.getMenuId()));
Items.clearAttacks();
echo("  attacks cleared: " @ walk(Items) @ ", Jab gone from Shared " @ (Shared.getItemQuantityByItemDatablockId(Jab.getId()) == -1));

echo("an inventory deleted under the global walk:");
Items.getFirst();
Items.delete();
echo("  reached the end " @ Own.reachedEnd() @ ", next " @ Own.getNext());
Own.delete();
echo("Shared after Own's deletion: " @ walk(Shared));
echo("  Own's proxy went with it: " @ !isObject($heldByOwn) @ "; those its clear took out stay: " @
     isObject(getWord($clearedFromOwn, 0)) @ isObject(getWord($clearedFromOwn, 1)) @
     isObject(getWord($clearedFromOwn, 2)) @ ", in the root group " @
     (getWord($clearedFromOwn, 0).getGroup() == RootGroup.getId()));
echo("Child's parent gone, walks " @ walk(Child) @ ", is empty " @ Child.isEmpty());
