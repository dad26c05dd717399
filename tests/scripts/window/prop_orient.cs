// orientOnVelocity on a rigid-body prop at rest (its speed at most 1e-4)
// draws it with the identity rotation: a plank (3 long along its x) turned 90 degrees about z, seen
// along y from 10 units (one unit is 10 pixels), reaches 1.2 units to the
// right only when it is drawn unturned.  The mission editor keeps the
// bodies asleep where they were put, 20 units apart.
$camera = "0 0 0 1 0 0 0";
$editingMission = true;

new GameConnection(ServerConnection);
ServerConnection.connectLocal();
LocalClientConnection.activateGhosting();

datablock StatePropState(LyingState) { name = "lying"; };
datablock StateProp(TurningPlank)
{
   shapeName = "shapes/plank.dts";
   hasRigidBody = true;
   orientOnVelocity = true;
   states[0] = LyingState;
};
datablock StateProp(Plank : TurningPlank) { orientOnVelocity = false; };

new StatePropInstance(Turning) { prop = TurningPlank; stateName = "lying"; position = "0 10 0"; rotation = "0 0 1 90"; };
new StatePropInstance(Kept) { prop = Plank; stateName = "lying"; position = "20 10 0"; rotation = "0 0 1 90"; };
schedule(100, 0, drawn);

function wood(%pixel)
{
   return getWord(%pixel, 0) > getWord(%pixel, 1) && getWord(%pixel, 1) > getWord(%pixel, 2);
}

// Looking along y at the plank from 10 units.
function reach(%plank)
{
   testRenderScene(getWord(%plank.position, 0) SPC "0 0 1 0 0 0", 90, 200, 200, "plank.png");
   return "centre " @ wood(testImagePixel("plank.png", 100, 100)) @ ", 1.2 right " @
          wood(testImagePixel("plank.png", 112, 100));
}

function drawn()
{
   // The first step before the editor's freeze gave them some speed; a
   // resting body keeps a trace of it.
   testStatePropPush(Turning, "0 0.00005 0", "0 0 0");
   testStatePropPush(Kept, "0 0 0", "0 0 0");
   echo("orientOnVelocity at rest: " @ reach(Turning));
   echo("without it: " @ reach(Kept));
   $editingMission = false;
}
