// A combat item that a ray cast exempts (containerRayCast's fourth
// argument) is only left out of that cast: it goes on falling.  Freezing it
// is the script method disableCollision's job.
exec("./setup.cs");

datablock CombatItemData(Lure) { shapeFile = "shapes/bottle.dts"; };
new CombatItem(Dropped) { dataBlock = Lure; position = "0 0 5"; };

function falling(%item) { return getWord(testCombatItemState(%item), 3) < 0 ? "falling" : "still"; }

echo("a cast exempting the item meets " @ containerRayCast("0 0 20", "0 0 -20", -1, Dropped));
schedule(200, 0, afterCast);

function afterCast()
{
   echo("after the cast the item is " @ falling(Dropped));
   Dropped.disableCollision();
   schedule(200, 0, afterFreeze);
}

function afterFreeze()
{
   echo("after disableCollision it is " @ falling(Dropped));
   quit();
}
