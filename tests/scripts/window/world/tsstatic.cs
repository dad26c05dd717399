// Static scenery: a TSStatic needs a shape it can load, collides only
// through the physics layer (never a container ray), drops its collision
// while hidden, leaves its translucent meshes out while translucents are
// off, and keeps its collision's size when scaled.
function strRepeat(%text, %count)
{
   %out = "";
   for (%i = 0; %i < %count; %i++)
      %out = %out @ %text;
   return %out;
}

new TSStatic(NoName) {};
echo("without a shape name: " @ isObject(NoName));
new TSStatic(NoFile) { shapeName = "shapes/none.dts"; };
echo("an unknown file: " @ isObject(NoFile));
new TSStatic(LongName) { shapeName = strRepeat("a", 300) @ ".dts"; };
echo("a name of 300 characters: " @ isObject(LongName));

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();
new TSStatic(Ground) { shapeName = "shapes/ground.dts"; };
new TSStatic(Post) { shapeName = "shapes/figure.dts"; position = "8 8 0"; };
new TSStatic(Glass) { shapeName = "shapes/glass.dts"; position = "0 3 0"; };
echo("types: " @ Ground.getType() @ ", ghosted to all: " @ (Ground.getGhostID() $= "" ? "?" : "yes"));

function land(%what)
{
   Post.setTransformOnGround("8 8 3 1 0 0 0");
   echo(%what @ ": lands at " @ Post.getPosition());
}
land("on the ground");
echo("container ray through the ground: " @ containerRayCast("0 0 5", "0 0 -5", -1));
Ground.setHidden(true);
land("hidden ground");
Ground.setHidden(false);
land("shown again");
Ground.setScale("2 2 2");
echo("scaled: " @ Ground.getScale());
Ground.setScale("1 1 1");
schedule(300, 0, drawn);

function pixelOf(%file, %x, %y) { return testImagePixel(%file, %x, %y); }

function drawn()
{
   testAddLight(3, "0 0 10", "0 0 0", "0.6 0.6 0.6", 1000, 0);
   %camera = "0 -7.07 7.07 1 0 0 0.785398";
   testRenderScene(%camera, 90, 200, 200, "glass.png");
   toggleTranslucents();
   testRenderScene(%camera, 90, 200, 200, "noglass.png");
   toggleTranslucents();
   Glass.setHidden(true);
   schedule(100, 0, compare);
}

function compare()
{
   %camera = "0 -7.07 7.07 1 0 0 0.785398";
   testRenderScene(%camera, 90, 200, 200, "none.png");
   // The pane spans x -2 to 2 and z 0.5 to 3.5 at y 3, the frame below it.
   echo("the pane shows with translucents on: " @
        (pixelOf("glass.png", 114, 67) !$= pixelOf("none.png", 114, 67)));
   echo("translucents off, as without the glass: " @
        (pixelOf("noglass.png", 114, 67) $= pixelOf("none.png", 114, 67)));
   %frame = pixelOf("noglass.png", 112, 82);
   echo("the frame still drawn: " @ (getWord(%frame, 2) > getWord(%frame, 0)));
   testClearLights();
   ServerConnection.delete();
}
