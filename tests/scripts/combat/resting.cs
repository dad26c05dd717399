// Combat items come to rest on the floor wherever they are put: placed on
// its top face (their flight sphere then centred on the face), moved there
// again with setPosition, or dropped onto it from above, at points spread
// over the floor.  Each one stops once, lies on the floor, not in it nor
// fallen through it, and the game runs on.
exec("./setup.cs");

datablock CombatItemData(Lure) { shapeFile = "shapes/bottle.dts"; };
function Lure::onCombatItemStop(%data, %item) { $stops[%item]++; }

new TSStatic(Ground) { shapeName = "shapes/floor.dts"; };

// 81 points on a slanted grid over the floor (of 100 x 100 around the
// origin), so that none repeats another's place on the floor's triangles.
function spot(%i)
{
   %column = %i % 9;
   %row = mFloor(%i / 9);
   %x = %column * 10.3 - 44 + %row * 0.7;
   %y = %row * 9.7 - 43 + %column * 0.3;
   return %x SPC %y;
}

$count = 0;
function place(%kind, %height)
{
   for (%i = 0; %i < 27; %i++)
   {
      $spot[$count] = spot($count);
      $item[$count] = new CombatItem("Item" @ $count) { dataBlock = Lure; position = $spot[$count] SPC %height; };
      $kind[$count] = %kind;
      $count++;
   }
}
place("placed on the face", 0);
place("dropped", 3);
place("moved onto the face", 6);
schedule(200, 0, moveDown);

function moveDown()
{
   for (%i = 54; %i < $count; %i++)
      $item[%i].setPosition($spot[%i] SPC 0);
   schedule(3000, 0, report);
}

function report()
{
   for (%i = 0; %i < $count; %i++)
   {
      %item = $item[%i];
      %z = getWord(%item.getPosition(), 2);
      %speed = VectorLen(getWords(testCombatItemState(%item), 1, 3));
      if (%z >= 0 && %z < 1 && %speed < 0.5 && $stops[%item] == 1)
         $resting[$kind[%i]]++;
      else
         echo("not at rest on the floor: " @ $kind[%i] @ " at " @ $spot[%i] @ ": " @ %item.getPosition() @
              ", speed " @ %speed @ ", stops " @ $stops[%item]);
   }
   echo("placed on the face: " @ $resting["placed on the face"] @ " of 27 at rest on the floor");
   echo("dropped: " @ $resting["dropped"] @ " of 27");
   echo("moved onto the face: " @ $resting["moved onto the face"] @ " of 27");
}
