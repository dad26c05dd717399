// The game view multiplies the camera effects into the control camera: with
// a character in control and one seeded shake (turning and moving the view),
// the point 10 units ahead of the eye under that frame's shake transform lies
// at the view's centre, and the point ahead of the still eye has moved off it.
// The character's ghost stands off the origin, turned a quarter round, so the
// shake taken in the eye's own axes (eye * shake) and in the world's (shake *
// eye) land apart: only the first lies at the centre.
exec("./canvasSteps.cs");
createCanvas("Game view shake");
new GuiControlProfile(GuiDefaultProfile) { modal = true; };
datablock PlayerData(HeroData) { shapeFile = "shapes/plain.dts"; };

new GuiControl(Screen) { Extent = "1280 800";
   new GameTSCtrl(View) { Position = "0 0"; Extent = "1280 800"; };
};
Canvas.setContent(Screen);

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();
new Player(Hero) { dataBlock = HeroData; };
// It floats where it is put (there is no ground to stand on).
Hero.enableGravityOnPlayer(false);
LocalClientConnection.setControlObject(Hero);
schedule(500, 0, turned);

function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}

// Where a world point lies in the view, whole units.
function onView(%point)
{
   %p = View.project(getWord(%point, 0), getWord(%point, 1), getWord(%point, 2));
   return mFloor(getWord(%p, 0) + 0.5) SPC mFloor(getWord(%p, 1) + 0.5);
}

// Placed on the server; the client copy, which the view reads, follows it.
function turned()
{
   Hero.setTransform("3 4 0 0 0 1 1.5708");
   schedule(100, 0, still);
}

function still()
{
   $eye = ghostOf(Hero).getEyeTransform();
   echo("a player in control, no shake: 10 ahead of the eye at " @ onView(MatrixMulPoint($eye, "0 10 0")));
   setRandomSeed(7);
   testCameraFXAddShake(5);
   schedule(150, 0, shaken);
}

function shaken()
{
   %fx = testCameraFXTransform();
   %offset = VectorLen(getWords(%fx, 0, 2));
   echo("shaken: offset above 0.01 " @ (%offset > 0.01) @ ", eye unmoved " @
        ($eye $= ghostOf(Hero).getEyeTransform()));
   echo("10 ahead of the still eye off the centre " @ (onView(MatrixMulPoint($eye, "0 10 0")) !$= "640 400"));
   echo("10 ahead of the shaken eye at " @ onView(MatrixMulPoint(MatrixMultiply($eye, %fx), "0 10 0")));
   echo("10 ahead of the eye shaken in world axes off the centre " @
        (onView(MatrixMulPoint(MatrixMultiply(%fx, $eye), "0 10 0")) !$= "640 400"));
   ServerConnection.delete();
}
