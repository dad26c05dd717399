// Shared by the window tests that draw the Player figure (a red box 1 x 1 x 2
// standing on the origin) on the grey plate over a local pair, seen from a
// camera looking down at 45 degrees at the figure's foot, 200 x 200 pixels.
// Ground points right and left of the figure lie on the row through the
// view's centre.

// The camera d units from the origin, looking at it down 45 degrees.
function cameraAt(%d)
{
   %h = %d / mSqrt(2);
   return "0" SPC -%h SPC %h SPC "1 0 0 0.785398";
}

// The pixel column of a ground point x units beside the figure.
function columnOf(%x, %d) { return mFloor(100 + 100 * %x / %d); }

function render(%d, %file) { testRenderScene(cameraAt(%d), 90, 200, 200, %file); }

function brightness(%file, %x, %y)
{
   %p = testImagePixel(%file, %x, %y);
   return getWord(%p, 0) + getWord(%p, 1) + getWord(%p, 2);
}

// The ground 2 units right of the figure (where a light on the left casts
// its shadow) as a fraction of its brightness without the figure ($ghost).
function shadowFraction(%d)
{
   %x = columnOf(2, %d);
   $ghost.setHidden(true);
   render(%d, "lit.png");
   $ghost.setHidden(false);
   render(%d, "shadow.png");
   return mFloatLength(brightness("shadow.png", %x, 100) / brightness("lit.png", %x, 100), 2);
}

// The only lights: an even ambient one and one at (-6, 0, 6) of the type,
// direction, colour and cone given.
function lightFrom(%type, %direction, %color, %cone)
{
   testClearLights();
   testAddLight(3, "0 0 10", "0 0 0", "0.6 0.6 0.6", 1000, 0);
   testAddLight(%type, "-6 0 6", %direction, %color, 50, %cone);
}

function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}

datablock PlayerData(FigureData) { shapeFile = "shapes/figure.dts"; };

// The pair, the plate and the figure (Hero, the client's control object).
function startFigureScene()
{
   new GameConnection(ServerConnection);
   echo("connect: [" @ ServerConnection.connectLocal() @ "]");
   LocalClientConnection.activateGhosting();
   new TSStatic(Ground) { shapeName = "shapes/ground.dts"; };
   new Player(Hero) { dataBlock = FigureData; };
   LocalClientConnection.setControlObject(Hero);
}
