// A character's marks in the 3-D view, read back from the window: the two
// selection rings, the toon outline that goes with the selection, the
// billboards and their fade when the character dies, and the combat radii.
//
// Rings are seen from 5 units above each character (400 x 400 pixels at 90
// degrees: 40 pixels a unit, +x to the right of the image).  The HUD's ring
// textures are white rings: "SelectRing2.png" (R1) from 0.8 to 1 of its
// half-size, "SelectRing.DDS" (R2) from 0.6 to 1, so along the x axis R1
// covers pixels 32 to 40 from the centre and R2 24 to 40, times the
// datablock's healthMeterScale (R2 only).  The character is a 0.4 toon box
// whose material draws no outline of its own.
exec("./pixelChecks.cs");
setShadingModeHint(1);

new GameConnection(ServerConnection);
ServerConnection.connectLocal();
LocalClientConnection.activateGhosting();
function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}
// The connection's camera brings the characters into scope.
datablock CameraData(CamData) { category = "cameras"; };
new Camera(Eye) { dataBlock = CamData; };
Eye.setTransform("60 0 10 1 0 0 1.5707963");
LocalClientConnection.setCameraObject(Eye);

datablock PlayerData(FighterData) { shapeFile = "shapes/toonman.dts"; };
datablock PlayerData(BigRingData) { shapeFile = "shapes/toonman.dts"; healthMeterScale = 2; };
datablock PlayerData(BoxData) { shapeFile = "shapes/toonbox.dts"; };
// A white square 1.5 above the feet, half a unit each way.
datablock PlayerData(MarkedData)
{
   shapeFile = "shapes/toonman.dts";
   billboardTextureName[0] = "dovik/data/billboards/white";
   billboardNodeOffset[0] = "0 0 1.5";
   billboardScaleX[0] = 0.5;
   billboardScaleZ[0] = 0.5;
};

function fighter(%name, %data, %x)
{
   %obj = new Player(%name) { dataBlock = %data; position = %x SPC "0 0"; };
   %obj.enableGravityOnPlayer(false);
   %obj.setHitPoints(10);
   return %obj;
}
fighter(Fighter, FighterData, 0);
fighter(Big, BigRingData, 20);
fighter(Foe, FighterData, 40);
fighter(Dying, MarkedData, 60);
fighter(Outside, MarkedData, 80);
fighter(Teammate, FighterData, 100);
// A custom outline set before the client copy exists reaches its shaders.
fighter(Late, FighterData, 120);
testPlayerSetToonLineColor(Late, "1 0 0 1", 2);

$selectable = "114 209 99";
$unselectable = "191 63 63";

function above(%obj, %file)
{
   testRenderScene(getWord(%obj.getPosition(), 0) @ " 0 5 1 0 0 1.5707963", 90, 400, 400, %file);
}
// From 10 units in front (-y), level: 20 pixels a unit, +z up the image.
function front(%obj, %file)
{
   testRenderScene(getWord(%obj.getPosition(), 0) @ " -10 0 1 0 0 0", 90, 400, 400, %file);
}

// The pixels at these distances from the centre along +x: "c" in the colour,
// "-" black, "?" anything else.
function ringRow(%file, %distances, %color)
{
   %row = "";
   for (%i = 0; %i < getWordCount(%distances); %i++)
   {
      %pixel = testImagePixel(%file, 200 + getWord(%distances, %i), 200);
      %row = %row @ (near(%pixel, %color) ? "c" : (near(%pixel, "0 0 0") ? "-" : "?"));
   }
   return %row;
}

// What a line pixel shows, its brightness aside (lines are smoothed by the
// window's multisampling): "-" dark, "r" red over green (the unselectable
// colour, or red), "h" green alone (the highlight, or green), "s" green with
// some red (the selectable colour).
function hue(%pixel)
{
   %r = getWord(%pixel, 0);
   %g = getWord(%pixel, 1);
   if (%r < 30 && %g < 30)
      return "-";
   if (%r > %g)
      return "r";
   return %r * 4 < %g ? "h" : "s";
}

// Outline pixels of the hue just outside the box's edges (8 pixels from the
// centre), on the middle row and column.
function outlinePixels(%file, %hue)
{
   %count = 0;
   for (%i = 7; %i < 14; %i++)
      %count += (hue(testImagePixel(%file, 200 + %i, 200)) $= %hue) +
                (hue(testImagePixel(%file, 200 - %i, 200)) $= %hue) +
                (hue(testImagePixel(%file, 200, 200 + %i)) $= %hue) +
                (hue(testImagePixel(%file, 200, 200 - %i)) $= %hue);
   return %count;
}

// Whether a pixel within two of (x, y) has the hue.
function nearby(%file, %x, %y, %hue)
{
   for (%dx = -2; %dx <= 2; %dx++)
      for (%dy = -2; %dy <= 2; %dy++)
         if (hue(testImagePixel(%file, %x + %dx, %y + %dy)) $= %hue)
            return true;
   return false;
}

// The outline is set while the ring is drawn, after the shape: it shows
// from the next frame on.
function aboveTwice(%obj, %file)
{
   above(%obj, %file);
   above(%obj, %file);
}

function grey(%file) { return getWord(testImagePixel(%file, 200, 170), 0); }

function ghostOf(%obj) { return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj)); }

schedule(200, 0, step1);

function step1()
{
   echo("HUD textures: " @ testPlayerRingTextures(Fighter));
   echo("custom outline set before the client copy: " @ testPlayerToonLine(Late, 0));
   above(Fighter, "none.png");
   echo("out of combat, not selected: " @ ringRow("none.png", "16 28 36 48", $selectable));
   for (%i = 0; %i < 6; %i++)
      testPlayerRingMode(getWord("Fighter Big Foe Dying Teammate Late", %i), 2);
   Fighter.markAsSelected(true, true);
   Big.markAsSelected(true, true);
   schedule(100, 0, step2);
}

function step2()
{
   aboveTwice(Fighter, "selected.png");
   echo("selected (16 28 36 48): " @ ringRow("selected.png", "16 28 36 48", $selectable));
   echo("  outline " @ testPlayerToonLine(Fighter, 0) @ ", custom " @ testPlayerCustomLine(Fighter));
   echo("  outline pixels: " @ (outlinePixels("selected.png", "s") >= 1));
   above(Big, "big.png");
   echo("healthMeterScale 2 (28 36 44 64 88): " @ ringRow("big.png", "28 36 44 64 88", $selectable));
   $spin = testPlayerRing(Fighter);
   schedule(500, 0, step3);
}

function step3()
{
   above(Fighter, "spun.png");
   %now = testPlayerRing(Fighter);
   echo("after 500 ms the rings turned by " @ mFloatLength(getWord(%now, 2) - getWord($spin, 2), 4) @
        " (R2) and " @ mFloatLength(getWord(%now, 3) - getWord($spin, 3), 4) @ " (R1, backwards)");
   Fighter.markAsSelected(true, false);
   schedule(100, 0, step4);
}

function step4()
{
   aboveTwice(Fighter, "unselectable.png");
   echo("selected, not selectable: " @ ringRow("unselectable.png", "16 28 36 48", $unselectable));
   echo("  outline " @ testPlayerToonLine(Fighter, 0) @ ", pixels " @ (outlinePixels("unselectable.png", "r") >= 1));
   Fighter.markAsSelected(false, true);
   Fighter.showSelectibleHighlight(true);
   schedule(100, 0, step5);
}

function step5()
{
   aboveTwice(Fighter, "highlight.png");
   echo("not selected, selectable highlight: " @ ringRow("highlight.png", "16 28 36 48", $selectable) @
        ", ring " @ testPlayerRing(Fighter));
   echo("  outline " @ testPlayerToonLine(Fighter, 0));
   echo("  outline pixels: " @ (outlinePixels("highlight.png", "h") >= 1));
   Fighter.showSelectibleHighlight(false);
   aboveTwice(Fighter, "plain.png");
   echo("highlight off: outline " @ testPlayerToonLine(Fighter, 0) @ ", custom " @ testPlayerCustomLine(Fighter));
   echo("  outline pixels: " @ (outlinePixels("plain.png", "h") + outlinePixels("plain.png", "s")));

   // Ring mode 0 drops the selection; a later combat update does not bring it back.
   Fighter.markAsSelected(true, true);
   schedule(100, 0, step6);
}

function step6()
{
   above(Fighter, "again.png");
   testPlayerRingMode(Fighter, 0);
   schedule(100, 0, step7);
}

function step7()
{
   above(Fighter, "mode0.png");
   echo("ring mode 0: " @ ringRow("mode0.png", "16 28 36 48", $selectable) @ ", ring " @
        testPlayerRing(Fighter) @ ", outline " @ testPlayerToonLine(Fighter, 0));
   testPlayerRingMode(Fighter, 2);
   schedule(100, 0, step8);
}

function step8()
{
   above(Fighter, "mode2.png");
   echo("ring mode 2 again: " @ ringRow("mode2.png", "16 28 36 48", $selectable) @ ", ring " @
        testPlayerRing(Fighter));
   Fighter.markAsSelected(true, true);
   schedule(100, 0, step9);
}

function step9()
{
   above(Fighter, "reselected.png");
   echo("selected again: " @ ringRow("reselected.png", "16 28 36 48", $selectable));

   // Combat radii: taunt 2 (80 pixels) in green, combat 1 (40 pixels) in red.
   Foe.tauntProximityRadius = 2;
   Foe.combatProximityRadius = 1;
   Teammate.tauntProximityRadius = 2;
   Teammate.setOskel(true);
   toggleCombatProximityRendering();
   schedule(100, 0, step10);
}

function step10()
{
   above(Foe, "radii.png");
   echo("combat radii: green at 80 " @ nearby("radii.png", 280, 200, "h") @ " and " @
        nearby("radii.png", 200, 120, "h") @ ", red at 40 " @ nearby("radii.png", 240, 200, "r") @
        " and " @ nearby("radii.png", 200, 240, "r") @ ", nothing between " @
        !nearby("radii.png", 260, 200, "h") @ !nearby("radii.png", 260, 200, "r"));
   above(Teammate, "oskel.png");
   echo("Oskel shows none: " @ !nearby("oskel.png", 280, 200, "h"));
   toggleCombatProximityRendering();
   above(Foe, "radiiOff.png");
   echo("switched off: " @ !nearby("radiiOff.png", 280, 200, "h"));

   // Billboards: full white while alive.
   front(Dying, "alive.png");
   echo("billboard alive: " @ grey("alive.png"));
   Dying.showSelectibleHighlight(true);
   Dying.setHitPoints(0);
   Outside.setHitPoints(0);
   schedule(100, 0, step11);
}

function step11()
{
   // The first ring drawing after the death starts the fade.
   front(Dying, "died.png");
   echo("dead in combat: billboard " @ grey("died.png") @ ", fading " @ getWord(testPlayerRing(Dying), 4) @
        ", outline forced " @ getWord(testPlayerToonLine(Dying, 0), 0));
   front(Outside, "outside.png");
   echo("dead out of combat: billboard " @ grey("outside.png"));
   schedule(2900, 0, step12);
}

function step12()
{
   front(Dying, "ring2900.png");
   echo("2900 ms on: outline forced " @ getWord(testPlayerToonLine(Dying, 0), 0));
   schedule(2100, 0, step13);
}

function step13()
{
   front(Dying, "half.png");
   echo("5000 ms on: billboard " @ grey("half.png") @ ", the ring stopped: outline forced " @
        getWord(testPlayerToonLine(Dying, 0), 0));
   schedule(5000, 0, step14);
}

function step14()
{
   front(Dying, "gone.png");
   echo("10000 ms on: billboard " @ grey("gone.png"));
   // Brought back and killed again: the fade starts afresh.
   Dying.setHitPoints(10);
   schedule(100, 0, step15);
}

function step15()
{
   front(Dying, "revived.png");
   echo("revived: billboard " @ grey("revived.png") @ ", fading " @ getWord(testPlayerRing(Dying), 4));
   Dying.setHitPoints(0);
   schedule(100, 0, step16);
}

function step16()
{
   front(Dying, "again.png");
   echo("dead again: billboard " @ grey("again.png"));

   // A new datablock brings a new shape instance: the outline follows its
   // toon shaders (the old list would name the shaders just freed).
   Late.setDataBlock(BoxData);
   schedule(200, 0, step17);
}

function step17()
{
   echo("another shape: " @ testPlayerToonLine(Late, 0) @ ", lines " @ testPlayerToonLine(Late, 1));
   testPlayerSetToonLineColor(Late, "0 0 1 1", 1);
   echo("  recoloured: " @ testPlayerToonLine(Late, 0));
}
