// The outline highlight of a state prop, drawn by the toon shader's program
// form: a green box whose material draws no outline gets a red one around
// it while highlighted, and loses it again when the highlight is cleared.
// 200 x 200 pixels at 90 degrees looking along y; the box's front face, 9
// units away, spans x 89 to 111 (unlit, it draws black).
$camera = "0 0 0 1 0 0 0";
exec("./pixelChecks.cs");
setShadingModeHint(1);
echo("program shading: " @ getShadingModeHint());

new GameConnection(ServerConnection);
ServerConnection.connectLocal();
LocalClientConnection.activateGhosting();

datablock StatePropState(StillState) { name = "still"; };
datablock StateProp(ToonBox) { shapeName = "shapes/toonbox.dts"; states[0] = StillState; };

new StatePropInstance(Box) { prop = ToonBox; stateName = "still"; position = "0 10 0"; };
// Highlighted before its client copy exists (out of the picture).
new StatePropInstance(Early) { prop = ToonBox; stateName = "still"; position = "40 10 0"; };
testStatePropHighlight(Early, "0 0 1 1", 2);
schedule(100, 0, drawn);

function red(%pixel)
{
   return getWord(%pixel, 0) > 128 && getWord(%pixel, 1) < 64 && getWord(%pixel, 2) < 64;
}

// How many pixels are red on the middle row and column just outside the
// box's edges.
function redEdges(%file)
{
   %count = 0;
   for (%i = 105; %i < 118; %i++)
      %count += red(testImagePixel(%file, %i, 100)) + red(testImagePixel(%file, 200 - %i, 100)) +
                red(testImagePixel(%file, 100, %i)) + red(testImagePixel(%file, 100, 200 - %i));
   return %count;
}

function drawn()
{
   %client = testStatePropCopy(Box);
   echo("line before: " @ testStatePropToonLine(%client, 0));
   testRenderScene($camera, 90, 200, 200, "plain.png");
   echo("red edges before: " @ redEdges("plain.png"));

   testStatePropHighlight(Box, "1 0 0 1", 3);
   echo("line highlighted: " @ testStatePropToonLine(%client, 0));
   testRenderScene($camera, 90, 200, 200, "lit.png");
   echo("red edges highlighted: " @ (redEdges("lit.png") >= 4));

   // On the client copy the calls do nothing.
   testStatePropHighlight(%client, "0 1 0 1", 1);
   testStatePropHighlight(%client, "", 0);
   echo("line after client calls: " @ testStatePropToonLine(%client, 0));

   testStatePropHighlight(Box, "", 0);
   echo("line cleared: " @ testStatePropToonLine(%client, 0));
   testRenderScene($camera, 90, 200, 200, "cleared.png");
   echo("red edges cleared: " @ redEdges("cleared.png"));

   echo("early: " @ testStatePropToonLine(testStatePropCopy(Early), 0));
}
