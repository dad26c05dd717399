// Rigid-body props put on the floor's top face: spheres centred on it
// (also by a position that is no number, which is the origin), a box, and a
// sphere moved onto the face again.  Each comes to rest on the floor
// instead of ending the game or falling through.
exec("./setup.cs");
function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}
new TSStatic(Floor) { shapeName = "shapes/floor.dts"; };

datablock StatePropState(RestState) { name = "rest"; };
datablock StateProp(Ball) { shapeName = "shapes/ball.dts"; hasRigidBody = true; geometryType = "sphere";
                            states[0] = RestState; };
datablock StateProp(Crate) { shapeName = "shapes/barrel.dts"; hasRigidBody = true; states[0] = RestState; };

new StatePropInstance(Nowhere) { prop = Ball; position = "nan nan nan"; stateName = "rest"; };
echo("a position that is no number is the origin: " @ Nowhere.position);
new StatePropInstance(OnFace) { prop = Ball; position = "13.7 -21.3 0"; stateName = "rest"; };
new StatePropInstance(Rolled) { prop = Ball; position = "-30 30 4"; stateName = "rest"; };
new StatePropInstance(Square) { prop = Crate; position = "-7 7 0"; stateName = "rest"; };
schedule(500, 0, moveRolled);

function moveRolled()
{
   Rolled.setTransform("-30.3 29.9 0 1 0 0 0");
   schedule(2000, 0, report);
}

function report()
{
   %props = "Nowhere OnFace Rolled Square";
   for (%i = 0; %i < getWordCount(%props); %i++)
   {
      %prop = getWord(%props, %i);
      %z = getWord(%prop.position, 2);
      echo(%prop @ " rests on the floor: " @ (%z >= 0 && %z < 1) @ ", near " @
           mFloatLength(getWord(%prop.position, 0), 0) SPC mFloatLength(getWord(%prop.position, 1), 0));
   }
}
