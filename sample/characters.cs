// The sample's characters on the local server: the heroes Oskel and Prane
// and two guards who hold the gate (dock.cs); Vorn, the third hero, is made
// in hero.cs.  While the title shows, Oskel walks the corners of a square
// by the road; when the story begins he becomes the character the client
// controls, Vorn follows him, and Prane waits by the campfire until the two
// have talked (talk.cs).  The first guard talks, and the bubble control
// TestBubble follows it.  Two pedestrians stroll a loop of their own.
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

function HeroData::onPlayerGhostCreated(%data, %obj) {}
function GuardData::onPlayerGhostCreated(%data, %obj) {}

// Where the story puts everyone: Oskel and Vorn on the road south of the
// gate, Prane by the campfire, the guards on their marks at the gate.
$SampleStart[Oskel] = "0 -20";
$SampleStart[Vorn] = "2 -22";
$SampleStart[Prane] = "3 8";
$SampleStart[SampleGuard1] = "-1.5 -4";
$SampleStart[SampleGuard2] = "1.5 -4";

// The square Oskel walks while the title shows, corner by corner.
$OskelCorner[0] = "-6 -20 0";
$OskelCorner[1] = "-2 -20 0";
$OskelCorner[2] = "-2 -16 0";
$OskelCorner[3] = "-6 -16 0";
function HeroData::onReachDestination(%data, %obj)
{
   if (%obj != Oskel.getId() || $SampleStoryStarted)
      return;
   $OskelNext = ($OskelNext + 1) % 4;
   %obj.setDestination($OskelCorner[$OskelNext]);
}

// A character at its starting place, facing %angle (radians about z).
function placeSampleCharacter(%obj, %angle)
{
   %obj.setTransformOnGround($SampleStart[%obj.getName()] @ " 3 0 0 1 " @ %angle);
   %obj.setHitPoints(%obj.getMaxHitPoints());
}

function sampleCharacter(%name, %data, %angle)
{
   %obj = new Player(%name) { dataBlock = %data; };
   placeSampleCharacter(%obj, %angle);
   return %obj;
}

function showCharacters()
{
   sampleCharacter(Oskel, HeroData, 0).setOskel(true);
   sampleCharacter(Prane, HeroData, 3.1415927).setPrane(true);
   // The guards face the road the heroes come up.
   sampleCharacter(SampleGuard1, GuardData, 3.1415927);
   sampleCharacter(SampleGuard2, GuardData, 3.1415927);
   placeDock();
   $OskelNext = 0;
   Oskel.setDestination($OskelCorner[1]);
   placePedestrians();
   new GuiControl(TestBubble) { profile = "GuiDefaultProfile"; extent = "120 40"; visible = false; };
   SampleGuard1.requestSpeak(TestBubble, 1, 0);
}

// Server: the story begins.  Oskel is the client's character and the
// follow camera its view; the party he leads is Vorn, Prane joins it after
// the talk.
function startSampleStory(%client)
{
   $SampleStoryStarted = true;
   Oskel.stop();
   SampleHeroes.addMember(Oskel);
   SampleHeroes.addMember(Vorn);
   Vorn.setAsComrade();
   %client.setControlObject(Oskel);
   %client.setCameraObject(SampleFollowCamera);
}

// Server: everything back where the story found it, for the next game from
// the title: the heroes on their places, the guards on their marks with
// their hit points, the chest shut, the gate's encounter ready again.
function resetSampleStory(%client)
{
   $SampleStoryStarted = false;
   $SampleChestOpened = false;
   $SampleGateOpen = false;
   $SampleTalked = false;
   if (isObject(SampleDirector) && SampleDirector.combatIsActive())
      SampleDirector.endCombat();
   SampleHeroes.flush();
   Vorn.disableAIFollowMode();
   Prane.disableAIFollowMode();
   placeSampleCharacter(Oskel, 0);
   placeSampleCharacter(Vorn, 0);
   placeSampleCharacter(Prane, 3.1415927);
   resetSampleGuards();
   $OskelNext = 0;
   Oskel.setDestination($OskelCorner[1]);
   %client.setControlObject(SampleCamera);
   %client.setCameraObject(SampleCamera);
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
   $SampleStart[SampleWalker1] = "-22 16";
   $SampleStart[SampleWalker2] = "-14 16";
   SamplePedestrians.add(sampleCharacter(SampleWalker1, PedestrianData, 0));
   SamplePedestrians.add(sampleCharacter(SampleWalker2, PedestrianData, 0));
   SamplePedestrians.add(new Pathfinder(SampleStroller) { dataBlock = SampleStroll; });
}
