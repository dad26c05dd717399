// The sample's characters on the local server: the heroes Oskel and Prane
// and two guards (who guard the dock, dock.cs).  Oskel walks the corners
// of a square, each arrival sending the next corner, until he leaves for
// the dock; the first guard talks, and the bubble control TestBubble
// follows it (the client copy reports where every frame).
datablock PlayerData(HeroData)
{
   shapeFile = "shapes/hero.dts";
   characterType = "hero";
   boundingBox = "1 1 2";
   category = "sample";
};
datablock PlayerData(GuardData)
{
   shapeFile = "shapes/hero.dts";
   characterType = "guard";
   boundingBox = "1 1 2";
   category = "sample";
   // A guard bleeds where a blow lands (effects.cs).
   bloodName = "BloodEmitter";
   defaultHitJoint = "spine";
   bloodColor[0] = "0.6 0 0 1";
   bloodColor[1] = "0.4 0 0 1";
   bloodDecalData[0] = BloodSplatterData;
};

function HeroData::onPlayerGhostCreated(%data, %obj) { echo("Client: a hero's ghost arrived."); }
function GuardData::onPlayerGhostCreated(%data, %obj) { echo("Client: a guard's ghost arrived."); }

// The square Oskel walks, corner by corner.
$OskelCorner[0] = "-8 -8 0";
$OskelCorner[1] = "-2 -8 0";
$OskelCorner[2] = "-2 -2 0";
$OskelCorner[3] = "-8 -2 0";
function HeroData::onReachDestination(%data, %obj)
{
   if (%obj != Oskel.getId() || $SampleDockTour)
      return;
   $OskelNext = ($OskelNext + 1) % 4;
   %obj.setDestination($OskelCorner[$OskelNext]);
}

function sampleCharacter(%name, %data, %at)
{
   %obj = new Player(%name) { dataBlock = %data; };
   %obj.setTransformOnGround(%at @ " 5 0 0 1 0");
   %obj.setHitPoints(%obj.getMaxHitPoints());
   return %obj;
}

function showCharacters()
{
   sampleCharacter(Oskel, HeroData, "-8 -8").setOskel(true);
   sampleCharacter(Prane, HeroData, "-6 4").setPrane(true);
   sampleCharacter(SampleGuard1, GuardData, "6 -4");
   sampleCharacter(SampleGuard2, GuardData, "8 -4");
   placeDock();
   $OskelNext = 0;
   Oskel.setDestination($OskelCorner[1]);
   echo("Server: Oskel, Prane and two guards stand on the hills; Oskel walks a square.");
   placePedestrians();
   new GuiControl(TestBubble) { profile = "GuiDefaultProfile"; extent = "120 40"; visible = false; };
   SampleGuard1.requestSpeak(TestBubble, 1, 0);
}

// The client copy of a talking character asks for its bubble: shown at
// once, placed every frame, hidden when the speech ends.
function SpeakTS(%anchor, %position, %bubble, %first, %second, %clear)
{
   if (isObject(%bubble))
      %bubble.setVisible(true);
   $SampleBubbleClear = %clear;
}
function UpdateBubblePosTS(%anchor, %position, %bubble) { $SampleBubbleAnchor = %anchor; }
function ShutUp(%bubble)
{
   if (isObject(%bubble))
      %bubble.setVisible(false);
}

// Two pedestrians walk a looping path of four markers, one behind the
// other, led by a pathfinder in their group (built on its first tick).
// Each one's client copy wears one of its coat's four variants.
datablock PlayerData(PedestrianData)
{
   shapeFile = "shapes/pedestrian.dts";
   isPedestrian = true;
   characterType = "Nobody";
   boundingBox = "1 1 2";
   maxForwardSpeed = 3;
   category = "sample";
};
datablock BehaviourBaseData(SampleStroll) { activeOnStartup = true; };
function placePedestrians()
{
   new SimGroup(SamplePedestrians) {
      new Path(SampleStrollPath) {
         isLooping = true;
         new Marker() { position = "-22 16 0"; smoothingType = "Linear"; msToNext = 3000; };
         new Marker() { position = "-14 16 0"; smoothingType = "Linear"; msToNext = 3000; };
         new Marker() { position = "-14 24 0"; smoothingType = "Linear"; msToNext = 3000; };
         new Marker() { position = "-22 24 0"; smoothingType = "Linear"; msToNext = 3000; };
      };
   };
   SamplePedestrians.add(sampleCharacter(SampleWalker1, PedestrianData, "-22 16"));
   SamplePedestrians.add(sampleCharacter(SampleWalker2, PedestrianData, "-14 16"));
   SamplePedestrians.add(new Pathfinder(SampleStroller) { dataBlock = SampleStroll; });
   echo("Server: two pedestrians walk a loop of four markers.");
}
