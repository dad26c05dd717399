// The mission area and the markers over a local pair: the area's rectangle
// and its one instance, markers in the scene only while the world is edited,
// way points gathering in "WayPointSet", and what the markers send.
datablock MissionMarkerData(MarkData) { shapeFile = "shapes/marker.dts"; };
datablock StaticShapeData(NotAMarker) { shapeFile = "shapes/marker.dts"; };

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();

function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}

// --- the mission area --------------------------------------------------------------------

new MissionArea(Area);
echo("area: " @ Area.getArea() @ ", ceiling " @ Area.flightCeiling @ ", range " @
     Area.flightCeilingRange);
Area.setArea(0, 0, 100, 200);
echo("set: " @ Area.getArea());
Area.setArea("west", 5, "x", 7);
echo("not numbers: " @ Area.getArea());
Area.setArea(0, 0, 100, 200);
echo("a second area: " @ isObject(new MissionArea(Other)));

// --- markers -------------------------------------------------------------------------------

new SimGroup(Layout) {
   new MissionMarker(Post) { dataBlock = MarkData; position = "1 0 0"; };
   new WayPoint(North) { dataBlock = MarkData; position = "0 1 0"; name = "North gate"; team = "2"; };
   new WayPoint(Rogue) { dataBlock = MarkData; position = "0 -1 0"; team = "blue"; };
   new SpawnSphere(Spawn) { dataBlock = MarkData; position = "-1 0 0"; };
};
echo("team text that is no number: " @ Rogue.team);
echo("spawn defaults: radius " @ Spawn.radius @ ", weights " @ Spawn.sphereWeight SPC
     Spawn.indoorWeight SPC Spawn.outdoorWeight);
echo("no datablock: " @ isObject(new MissionMarker()) @ ", a wrong one: " @
     isObject(new WayPoint() { dataBlock = NotAMarker; }));

function inScene()
{
   return testMarkerInScene(Post) SPC testMarkerInScene(North) SPC testMarkerInScene(Rogue) SPC
          testMarkerInScene(Spawn);
}

function markersNear()
{
   %count = 0;
   // 1: the static bit that markers carry
   initContainerRadiusSearch("0 0 0", 5, 1);
   while (containerSearchNext())
      %count++;
   return %count;
}

echo("not editing: " @ inScene() @ ", found " @ markersNear());
testSetEditorAwake(true);
echo("editing: " @ inScene() @ ", found " @ markersNear());
testSetEditorAwake(true);
echo("woken again: " @ inScene() @ ", found " @ markersNear());
testSetEditorAwake(false);
echo("asleep: " @ inScene() @ ", found " @ markersNear());
testSetEditorAwake(false);
echo("asleep again: " @ inScene() @ ", found " @ markersNear());

$editingMission = true;
new SpawnSphere(Late) { dataBlock = MarkData; radius = 5; sphereWeight = 2; };
echo("added while editing: " @ testMarkerInScene(Late));
$editingMission = false;
Late.delete();

schedule(300, 0, clients);

function wayPoints()
{
   echo("way point set: " @ WayPointSet.getCount());
   for (%i = 0; %i < WayPointSet.getCount(); %i++)
   {
      %p = WayPointSet.getObject(%i);
      echo("  [" @ %p.name @ "] team " @ %p.team @ " at " @ %p.getPosition() @ ", hidden " @
           %p.isHidden());
   }
}

function clients()
{
   %area = ghostOf(Area);
   echo("client area: " @ %area.getArea());
   %area.setArea(1, 2, 3, 4);
   echo("after the client's set: " @ %area.getArea());
   wayPoints();
   %s = ghostOf(Spawn);
   echo("client spawn sphere: radius " @ %s.radius @ ", weights " @ %s.sphereWeight SPC
        %s.indoorWeight SPC %s.outdoorWeight);
   echo("client post at " @ ghostOf(Post).getPosition());

   // A cleared name goes out as the empty text after an edit; a moved post
   // and a hidden way point follow.
   North.name = "";
   testInspectPostApply(North);
   Rogue.setHidden(true);
   Post.setTransform("3 0 0 0 0 1 0");
   schedule(300, 0, edited);
}

function edited()
{
   wayPoints();
   echo("client post at " @ ghostOf(Post).getPosition());
   Layout.delete();
   Area.delete();
   ServerConnection.delete();
}
