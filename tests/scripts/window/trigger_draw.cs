// A trigger drawn through the client scene graph from a camera at the origin
// looking along +y: while the collision display is on its client copy draws
// the server's physics box in (1, 0.2, 0); the same copy draws its volume's
// edges in magenta once the display is off (until the next server tick
// takes the copy away).  The volume is 4 units wide at y 8 to 12, so its
// front edges fall near columns 75 and 125 of the 200 x 200 picture.
$camera = "0 0 0 1 0 0 0";

exec("./pixelChecks.cs");

datablock TriggerData(DrawnGate) { tickPeriodMS = 100; };
new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();
new Trigger(Gate) {
   dataBlock = DrawnGate;
   position = "0 10 0";
   polyhedron = "-2 2 -2 4 0 0 0 -4 0 0 0 4";
};

// The columns of row 100 whose pixel is near the colour, as ranges.
function columnsOf(%file, %want)
{
   %found = "";
   %inside = false;
   for (%x = 50; %x < 150; %x++)
   {
      %hit = near(testImagePixel(%file, %x, 100), %want);
      if (%hit && !%inside)
         %start = %x;
      if (!%hit && %inside)
         %found = %found @ " " @ %start @ "-" @ (%x - 1);
      %inside = %hit;
   }
   return %found $= "" ? " none" : %found;
}

function drawOn()
{
   echo("client copy: " @ (LocalClientConnection.getGhostID(Gate) >= 0));
   testRenderScene($camera, 90, 200, 200, "geom.png");
   echo("physics box columns:" @ columnsOf("geom.png", "255 51 0"));
   echo("magenta columns:" @ columnsOf("geom.png", "255 0 255"));
   check("inside the box", "geom.png", 100, 100, "0 0 0");

   vodeToggleCollisionRender();
   testRenderScene($camera, 90, 200, 200, "edges.png");
   echo("display off, physics box columns:" @ columnsOf("edges.png", "255 51 0"));
   echo("display off, magenta columns:" @ columnsOf("edges.png", "255 0 255"));
   schedule(200, 0, done);
}

function done()
{
   echo("client copy after a tick: " @ (LocalClientConnection.getGhostID(Gate) >= 0));
   Gate.delete();
   ServerConnection.delete();
}

vodeToggleCollisionRender();
schedule(300, 0, drawOn);
