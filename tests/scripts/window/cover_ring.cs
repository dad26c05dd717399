// The ring under a selected cover prop, seen from 10 units above (200 x 200
// pixels at 90 degrees: one unit is 10 pixels): the ring texture's glow
// over the 2 x 2 units around the prop's foot while the server copy is
// selected, nothing before or after; and the outline that a selected prop's
// toon box takes while it is drawn.
$camera = "0 0 10 1 0 0 1.5707963";
exec("./pixelChecks.cs");

new GameConnection(ServerConnection);
ServerConnection.connectLocal();
LocalClientConnection.activateGhosting();
function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}

datablock StatePropState(StartState) { name = "start"; };
datablock StateProp(Cover) { states[0] = StartState; };
new CombatStatePropInstance(Crate) { prop = Cover; position = "0 0 0"; };
datablock StateProp(ToonCover) { shapeName = "shapes/toonbox.dts"; states[0] = StartState; };
new CombatStatePropInstance(Box) { prop = ToonCover; position = "6 0 0"; };
schedule(100, 0, placed);

function glow(%pixel, %least)
{
   %r = getWord(%pixel, 0);
   %g = getWord(%pixel, 1);
   %b = getWord(%pixel, 2);
   return %b >= %least && %g > %r && %b > %g;
}

function placed()
{
   testRenderScene($camera, 90, 200, 200, "unselected.png");
   check("not selected: no ring", "unselected.png", 100, 100, "0 0 0");
   Crate.markAsSelected(true);
   Box.markAsSelected(true);
   echo("outline before drawing: " @ testStatePropToonLine(testStatePropCopy(Box), 0));
   testRenderScene($camera, 90, 200, 200, "selected.png");
   echo("outline once drawn selected: " @ testStatePropToonLine(testStatePropCopy(Box), 0));
   // The ring texture is a pale blue glow, brightest at its centre.
   %centre = testImagePixel("selected.png", 100, 100);
   echo("selected: the ring's glow at the foot " @ glow(%centre, 200));
   %edge = testImagePixel("selected.png", 108, 100);
   echo("fading toward its rim: " @ (glow(%edge, 1) && getWord(%edge, 2) < getWord(%centre, 2) - 50));
   check("outside the quad", "selected.png", 113, 100, "0 0 0");
   Crate.markAsSelected(false);
   Box.markAsSelected(false);
   testRenderScene($camera, 90, 200, 200, "deselected.png");
   echo("outline once drawn deselected: " @ testStatePropToonLine(testStatePropCopy(Box), 0));
   check("deselected: no ring", "deselected.png", 100, 100, "0 0 0");
}
