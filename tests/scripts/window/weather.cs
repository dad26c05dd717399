// Weather drawn by its client copies through the client scene graph, as the
// game draws it, 200 x 200 pixels at 90 degrees from 0 0 50 looking along y
// (at distance d one unit is 100 / d pixels): a rain drop showing its cell
// of the drop texture; its splash where it hit, frame by frame, gone after
// splashMS; weather lightning's bolt (red), glow (green) and flash (blue)
// while the strike is young, nothing once they have faded, and the strike
// gone after its death age; ground lightning's bolts in the strike's column,
// bright (red) and then fading (green), and nothing once the strike is gone.
$camera = "0 0 50 1 0 0 0";
exec("./pixelChecks.cs");

// Which channels of a pixel are lit: "red green", "blue", "none" and so on.
function channels(%file, %x, %y)
{
   %pixel = testImagePixel(%file, %x, %y);
   %text = "";
   for (%i = 0; %i < 3; %i++)
      if (getWord(%pixel, %i) > 8)
         %text = %text SPC getWord("red green blue", %i);
   return %text $= "" ? "none" : trim(%text);
}

// Rain of sixteen drop cells and four splash frames red, green, blue, yellow.
datablock PrecipitationData(Wet)
{
   dropTexture = "test/weather/drops";
   splashTexture = "test/weather/splash";
   dropSize = 1;
   splashSize = 1;
   splashMS = 256;
};
// Bolt red, glow green, flash blue.
datablock WeatherLightningData(Flashes)
{
   strikeTextures[0] = "test/weather/strike";
   fuzzyTextures[0] = "test/weather/glow";
   flashTextures[0] = "test/weather/flash";
};
datablock LightningData(Storm) { strikeTextures[0] = "test/weather/bolt"; };
datablock CameraData(EyeData) { category = "Cameras"; };

// The client loads the weather's textures as the datablocks arrive; then
// the objects come.
new GameConnection(ServerConnection);
ServerConnection.connectLocal();
LocalClientConnection.transmitDataBlocks(1);
// The run lasts until the last check quits.
schedule(60000, 0, quit);
function GameConnection::onDataBlocksDone(%this, %sequence)
{
   LocalClientConnection.activateGhosting();
   // The rain's box and its drops' visibility follow the control camera.
   new Camera(Eye) { dataBlock = EyeData; position = "0 0 50"; };
   LocalClientConnection.setControlObject(Eye);
   new Precipitation(Rain) { dataBlock = Wet; numDrops = 1; minSpeed = 0.001; maxSpeed = 0.001; doCollision = false; };
   schedule(200, 0, drops);
}
function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}

// --- rain -----------------------------------------------------------------------------------

function cellColor(%cell)
{
   return 40 + (%cell % 4) * 60 SPC 40 + mFloor(%cell / 4) * 60 SPC 250 - %cell * 12;
}

function drops()
{
   %rain = ghostOf(Rain);
   for (%i = 0; %i < 4; %i++)
   {
      %cell = getWord("0 6 9 15", %i);
      // 10 ahead: the drop's 2 x 2 quad covers 20 x 20 pixels in the middle.
      testPlaceDrop(%rain, "0 10 50", "0 10 -1000", %cell, 0.001);
      testRenderScene($camera, 90, 200, 200, "drop.png");
      check("drop cell " @ %cell, "drop.png", 100, 100, cellColor(%cell));
      check("  beside it", "drop.png", 130, 100, "0 0 0");
   }
   // Just above where it hits: it lands on the next tick and splashes.
   testPlaceDrop(%rain, "0 10 50", "0 10 49.9995", 3, 0.001);
   $splashes = 0;
   schedule(32, 0, splash);
}

function splash()
{
   %splashes = testRainSplashes(ghostOf(Rain));
   testRenderScene($camera, 90, 200, 200, "splash.png");
   %frame = getWord(%splashes, 1);
   %want = %frame < 0 ? "0 0 0" : getWord("255 0 0 255", %frame) SPC getWord("0 255 0 255", %frame) SPC
                                  getWord("0 0 255 0", %frame);
   check("splashes " @ %splashes, "splash.png", 100, 100, %want);
   if (%frame >= 0 && $splashes++ < 20)
      schedule(64, 0, splash);
   else
      schedule(32, 0, weather);
}

// --- weather lightning ------------------------------------------------------------------------

function weather()
{
   Rain.delete();
   // Every 2 s, over a column too thin to miss: the bolt from 60 down to the
   // empty box's bottom at 40, 20 ahead; its glow 10 to each side, its flash
   // 10 about the top.
   new WeatherLightning(Sky) { dataBlock = Flashes; position = "0 20 50"; scale = "0.001 0.001 20"; strikesPerMinute = 30; };
   $waited = 0;
   schedule(32, 0, awaitStrike, Sky, weatherStruck);
}

// Calls %then once the client copy of %lightning shows a strike (polled
// each frame, at most 100).
function awaitStrike(%lightning, %then)
{
   if (testWeatherStrikes(ghostOf(%lightning)) == 0 && $waited++ < 100)
      schedule(32, 0, awaitStrike, %lightning, %then);
   else
      call(%then);
}

function weatherStruck()
{
   echo("a weather strike after " @ $waited @ " frames");
   schedule(96, 0, youngStrike);
}

function youngStrike()
{
   testRenderScene($camera, 90, 200, 200, "young.png");
   echo("  at 96 ms: bolt " @ channels("young.png", 100, 130) @ ", glow " @ channels("young.png", 130, 130) @
        ", flash " @ channels("young.png", 60, 40) @ ", beyond " @ channels("young.png", 180, 130));
   schedule(320, 0, fadedStrike);
}

function fadedStrike()
{
   testRenderScene($camera, 90, 200, 200, "faded.png");
   echo("  at 416 ms: " @ testWeatherStrikes(ghostOf(Sky)) @ " strike, bolt " @ channels("faded.png", 100, 130) @
        ", glow " @ channels("faded.png", 130, 130) @ ", flash " @ channels("faded.png", 60, 40));
   schedule(640, 0, goneStrike);
}

function goneStrike()
{
   echo("  at 1056 ms: " @ testWeatherStrikes(ghostOf(Sky)) @ " strikes");
   Sky.delete();
   schedule(32, 0, ground);
}

// --- ground lightning -------------------------------------------------------------------------

function ground()
{
   // A column 4 wide from 100 down to the empty ground at 0, 50 ahead (two
   // pixels a unit): x = 0 is the middle column.  Bright bolts red, fading
   // ones green.
   new Lightning(Bolts) { dataBlock = Storm; position = "0 50 50"; scale = "4 4 100"; enabled = false;
      boltStartRadius = 1; color = "1 0 0 1"; fadeColor = "0 1 0 1"; };
   schedule(64, 0, strike);
}

function strike()
{
   setRandomSeed(7);
   Bolts.strikeRandomPoint();
   $waited = 0;
   schedule(32, 0, awaitStrike, Bolts, groundStruck);
}

function groundStruck()
{
   $boltAge = 0;
   boltFrame();
}

// The strike's pixels every 32 ms: lit in the column (within 40 pixels of
// the middle) and elsewhere, and how many of them are red or green only.
function boltFrame()
{
   testRenderScene($camera, 90, 200, 200, "bolts.png");
   %column = testImageLit("bolts.png", 60, 0, 140, 200);
   %all = testImageLit("bolts.png", 0, 0, 200, 200);
   %lit = getWord(%column, 0);
   %outside = getWord(%all, 0) - %lit;
   %look = %lit == 0 ? "dark" : (getWord(%all, 1) == getWord(%all, 0) ? "red" :
           (getWord(%all, 2) == getWord(%all, 0) ? "green" : "red and green"));
   %text = %look @ (%lit > 0 ? ", top to bottom " @ (testImageLit("bolts.png", 60, 0, 140, 20) !$= "0 0 0" &&
                                                     testImageLit("bolts.png", 60, 180, 140, 200) !$= "0 0 0") @
                               ", beside the column " @ (%outside * 20 < %lit ? "little" : %outside) : "");
   %text = testWeatherStrikes(ghostOf(Bolts)) @ " strike(s), " @ %text;
   if (%text !$= $boltText)
      echo("ground strike at " @ $boltAge @ " ms: " @ %text);
   $boltText = %text;
   $boltAge += 32;
   if ($boltAge <= 1800)
      schedule(32, 0, boltFrame);
   else
      quit();
}
