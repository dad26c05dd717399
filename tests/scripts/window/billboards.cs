// Placed billboards and the revolving sign on the client copies of a local
// pair, read back through a 200 x 200 view at 90 degrees (10 pixels a unit
// 10 units ahead).  Each object stands 100 units apart from the others and
// is looked at from its own camera.
//
// The sprite sheet (4 x 2 flat cells: red, green, blue, yellow; cyan,
// magenta, white, grey) steps every 0.5 s on each copy's own clock and
// holds its last cell; its command runs on the server object alone, at
// every step after the last cell first showed, until restart.
exec("./pixelChecks.cs");

function cellName(%pixel)
{
   %names = "red green blue yellow cyan magenta white grey";
   %colors = "255 0 0" TAB "0 255 0" TAB "0 0 255" TAB "255 255 0" TAB
             "0 255 255" TAB "255 0 255" TAB "255 255 255" TAB "128 128 128";
   for (%i = 0; %i < 8; %i++)
      if (near(%pixel, getField(%colors, %i)))
         return getWord(%names, %i);
   return %pixel;
}

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();

new AnimatedBillboardedQuad(Sheet)
{
   position = "0 10 0";
   textureName = "test/billboards/sheet";
   horizontalCount = 4;
   verticalCount = 2;
   switchTime = 0.5;
   callbackCommand = "echo(\"sheet at its end\");";
};
// Seen from 4.5 units: half its colour; from 2: nothing.
new BillboardedQuad(Near) { position = "100 4.5 0"; textureName = "test/billboards/white"; };
new BillboardedQuad(Nearer) { position = "200 2 0"; textureName = "test/billboards/white"; };
// Lying flat it is edge-on from the side, unless clampAll keeps it upright.
new BillboardedQuad(Flat) { position = "300 10 0"; textureName = "test/billboards/white"; drawHorizontal = 1; };
new BillboardedQuad(Upright) { position = "400 10 0"; textureName = "test/billboards/white"; drawHorizontal = 1; clampAll = 1; };
// The default colour is black: under additive blending nothing shows.
new BillboardedQuad(Black) { position = "500 10 0"; textureName = "test/billboards/white"; overrideColor = 1; };
new BillboardedQuad(Lost) { position = "600 10 0"; textureName = "test/billboards/none"; };
// A shape of an opaque block (left) and a translucent pane (right), drawn
// whole, and only its pane when translucent is set.
new BillboardedObject(Whole) { position = "800 10 0"; shapeName = "shapes/billboard_pair.dts"; };
new BillboardedObject(PaneOnly) { position = "900 10 0"; shapeName = "shapes/billboard_pair.dts"; translucent = 1; };
new BillboardedObject(NoShape) { position = "1000 10 0"; shapeName = "shapes/none.dts"; };
// The sign is ghosted only to a connection whose camera has it in scope.
datablock ShapeBaseData(EyeData) { category = "test"; };
new ShapeBase(Eye) { dataBlock = EyeData; position = "700 0 0"; };
LocalClientConnection.setControlObject(Eye);
new fxRenderObject(Sign) { position = "700 10 0"; Texture = "test/billboards/sign"; QuadSize = 6; };
new fxRenderObject(ReverseSign) { position = "700 40 20"; Texture = "test/billboards/sign"; QuadSize = 6; QuadRotateSpeed = -90; };
// Without a texture, or with one that does not load, a sign draws nothing.
new fxRenderObject(BlankSign) { position = "700 70 40"; QuadSize = 6; };
new fxRenderObject(LostSign) { position = "700 100 60"; Texture = "test/billboards/none"; QuadSize = 6; };

function sample(%k)
{
   testRenderScene("0 0 0 1 0 0 0", 90, 200, 200, "sheet.png");
   echo("sheet, sample " @ %k @ ": " @ cellName(testImagePixel("sheet.png", 100, 100)));
}

for (%k = 0; %k < 10; %k++)
   schedule(250 + 500 * %k, 0, sample, %k);
schedule(5200, 0, restartSheet);
schedule(5300, 0, sample, "after restart");

function restartSheet()
{
   echo("restart");
   Sheet.restart();
}

function look(%x, %file)
{
   testRenderScene(%x @ " 0 0 1 0 0 0", 90, 200, 200, %file);
}

function quads()
{
   Sheet.delete();
   look(100, "near.png");
   check("white at 4.5 units", "near.png", 100, 100, "127 127 127");
   look(200, "nearer.png");
   check("white at 2 units", "nearer.png", 100, 100, "0 0 0");
   look(300, "flat.png");
   check("flat, from the side", "flat.png", 100, 95, "0 0 0");
   look(400, "upright.png");
   check("flat and clampAll", "upright.png", 100, 95, "255 255 255");
   look(500, "black.png");
   check("overrideColor, default color", "black.png", 100, 100, "0 0 0");
   look(600, "lost.png");
   check("missing texture, still drawn", "lost.png", 100, 100, "255 255 255");
   shown("translucent not set", 800);
   shown("translucent set", 900);
   shown("a shape that does not load", 1000);
}

function shown(%what, %x)
{
   look(%x, "shape.png");
   %block = testImagePixel("shape.png", 90, 100);
   %pane = testImagePixel("shape.png", 110, 100);
   echo(%what @ ": opaque block " @ (near(%block, "0 0 0") ? "hidden" : "shown") @
        ", translucent pane " @ (near(%pane, "0 0 0") ? "hidden" : "shown"));
}
schedule(5400, 0, quads);

// The signs turn 90 degrees a second of simulation time (one of them -90),
// counted from the clock's start at their first drawing: at a whole
// multiple of 4 s they face the camera (30 pixels each side), a second
// later they are edge-on, and half a second after that they are turned by
// 135 degrees one way or the other: the near edge comes 27 pixels to one
// side, the far edge 17 pixels to the other.
function sign(%what, %left, %right, %reverseLeft, %reverseRight)
{
   testRenderScene("700 0 0 1 0 0 0", 90, 200, 200, "sign.png");
   testRenderScene("700 30 20 1 0 0 0", 90, 200, 200, "reverse.png");
   echo("signs, " @ %what @ ":");
   check("  20 pixels left", "sign.png", 80, 100, %left);
   check("  20 pixels right", "sign.png", 120, 100, %right);
   check("  turning back, 20 pixels left", "reverse.png", 80, 100, %reverseLeft);
   check("  turning back, 20 pixels right", "reverse.png", 120, 100, %reverseRight);
}

// While the others face the camera the signs without a texture show nothing.
function blankSigns()
{
   testRenderScene("700 60 40 1 0 0 0", 90, 200, 200, "blank.png");
   testRenderScene("700 90 60 1 0 0 0", 90, 200, 200, "lost.png");
   check("sign without a texture", "blank.png", 100, 100, "0 0 0");
   check("sign whose texture does not load", "lost.png", 100, 100, "0 0 0");
}
%green = "0 255 0";
%black = "0 0 0";
$signStart = 8000 - (getSimTime() % 4000);
schedule($signStart, 0, sign, "facing", %green, %green, %green, %green);
schedule($signStart, 0, blankSigns);
schedule($signStart + 1000, 0, sign, "edge-on", %black, %black, %black, %black);
schedule($signStart + 1500, 0, sign, "at 135", %green, %black, %black, %green);
schedule($signStart + 1600, 0, done);

function done()
{
   ServerConnection.delete();
}
