// State props in the physics world over the generated floor: the three
// kinds (a shape's collision mesh, a rigid body of the geometry type, the
// simple geom), a sphere's override radius, the collision wait, sleep at
// rest, the thud of an impact and the state it ends, the collide bits of
// the states, context picking, the mission editor's freeze and the client
// copy riding on the server's body.
exec("./setup.cs");
function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}
setRandomSeed(1);
new TSStatic(Floor) { shapeName = "shapes/floor.dts"; };

datablock ScopeAlwaysShapeData(HolderData) { shapeFile = "shapes/box.dts"; };
datablock StatePropState(RestState) { name = "rest"; };
datablock StatePropState(FallState) { name = "fall"; nextStateOnCollision = "landed"; };
datablock StatePropState(LandedState) { name = "landed"; };
datablock StatePropState(GoneState) { name = "gone"; removeCollisionInThisState = true; };
datablock StatePropState(ShyState) { name = "shy"; collideWithActors = false; };
datablock StatePropState(LonerState) { name = "loner"; collideWithProps = false; collideWithBounds = false; };

datablock StateProp(Rock) { shapeName = "shapes/rock.dts"; hasRigidBody = true; states[0] = RestState; };
datablock StateProp(Ball) { shapeName = "shapes/ball.dts"; hasRigidBody = true; geometryType = "Sphere";
                            overrideCollisionRadius = 0.25; states[0] = RestState; };
datablock StateProp(Can) { shapeName = "shapes/barrel.dts"; hasRigidBody = true; geometryType = "capsule";
                           states[0] = RestState; };
datablock StateProp(Drum) { shapeName = "shapes/barrel.dts"; hasRigidBody = true; geometryType = "cylinder";
                            states[0] = RestState; states[1] = GoneState; states[2] = ShyState;
                            states[3] = LonerState; };
datablock StateProp(Post) { shapeName = "shapes/crate.dts"; states[0] = RestState; };
datablock StateProp(Ghostly) { shapeName = "shapes/crate.dts"; noCollision = true; hasRigidBody = true;
                               states[0] = RestState; };
datablock StateProp(Sleeper) { shapeName = "shapes/barrel.dts"; hasRigidBody = true; disableBodyAtRest = true;
                               states[0] = RestState; };
datablock StateProp(Roller) { shapeName = "shapes/ball.dts"; hasRigidBody = true; geometryType = "sphere";
                              disableBodyAtRest = true; states[0] = RestState; };
datablock StateProp(Thumper) { shapeName = "shapes/barrel.dts"; hasRigidBody = true;
                               collisionSound = "dovik_ep2/test/thud"; states[0] = FallState;
                               states[1] = LandedState; };
datablock StateProp(Drummer) { shapeName = "shapes/barrel.dts"; hasRigidBody = true;
                               collisionSound = "dovik_ep2/test/thud"; substantialImpactThreshold = 0;
                               states[0] = RestState; };

function kinds()
{
   echo("-- kinds: active kind awake collide category size");
   new StatePropInstance(Boulder) { prop = Rock; position = "20 0 0"; stateName = "rest"; };
   echo("a shape with a collision mesh: " @ testStatePropPhysics(Boulder) @ ", hasRigidBody now " @ Rock.hasRigidBody);
   new StatePropInstance(Pebble) { prop = Rock; position = "22 0 0"; };
   echo("the next of that prop: " @ testStatePropPhysics(Pebble));
   new StatePropInstance(Marble) { prop = Ball; position = "24 0 3"; stateName = "rest"; };
   echo("\"Sphere\" with radius 0.25: " @ testStatePropPhysics(Marble));
   new StatePropInstance(Tin) { prop = Can; position = "26 0 3"; };
   echo("\"capsule\": " @ testStatePropPhysics(Tin));
   new StatePropInstance(Keg) { prop = Drum; position = "28 0 3"; stateName = "rest"; };
   echo("\"cylinder\": " @ testStatePropPhysics(Keg));
   new StatePropInstance(Stake) { prop = Post; position = "30 0 0"; };
   echo("no rigid body: " @ testStatePropPhysics(Stake));
   new StatePropInstance(Shade) { prop = Ghostly; position = "32 0 0"; };
   echo("noCollision: " @ testStatePropPhysics(Shade));

   echo("-- collide bits of the states");
   Keg.stateName = "shy";
   echo("shy of actors: " @ testStatePropPhysics(Keg));
   Keg.stateName = "loner";
   echo("a loner: " @ testStatePropPhysics(Keg));
   Keg.stateName = "gone";
   echo("removeCollisionInThisState: " @ testStatePropPhysics(Keg));
   Keg.stateName = "rest";
   echo("back: " @ testStatePropPhysics(Keg));
   Keg.contextCollisionDisabled = true;
   echo("contextCollisionDisabled: " @ testStatePropPhysics(Keg) @ ", marks 256: " @
        ((testNetDirtyMask(Keg) & 256) != 0));
   Keg.contextCollisionDisabled = false;
   echo("enabled again: " @ testStatePropPhysics(Keg));
   Keg.setHidden(true);
   echo("hidden: " @ testStatePropPhysics(Keg));
   Keg.setHidden(false);
   echo("shown: " @ testStatePropPhysics(Keg));
   Stake.setScale("2 2 2");
   Boulder.setScale("2 2 2");

   echo("-- held");
   new ScopeAlwaysShape(Holder) { dataBlock = HolderData; position = "36 0 0"; };
   Holder.mountStateProp(Keg, 0);
   echo("mounted, awake: " @ getWord(testStatePropPhysics(Keg), 2));
   Holder.unmountStateProp(Keg);
   echo("unmounted, awake: " @ getWord(testStatePropPhysics(Keg), 2));
   Holder.delete();

   echo("-- scales a body cannot take");
   new StatePropInstance(Flat) { prop = Drum; position = "34 0 3"; scale = "0 0 0"; stateName = "rest"; };
   echo("zero: " @ testStatePropPhysics(Flat));
   Flat.setScale("nan nan nan");
   echo("not a number: " @ testStatePropPhysics(Flat));
   Flat.delete();
}

function dropped()
{
   echo("-- after 1.5 s");
   echo("the sphere rests at height " @ mFloatLength(getWord(Marble.position, 2), 2));
   %copy = ghostOf(Marble);
   echo("its client copy: " @ mFloatLength(getWord(%copy.position, 2), 2) @ ", at rest: " @
        (VectorLen(getWords(testStatePropVelocity(%copy), 0, 2)) < 0.01) @ ", transform sent: " @
        ((testNetDirtyMask(Marble) & 32) != 0));
}

function waiting()
{
   echo("-- the collision wait");
   new StatePropInstance(Patient) { prop = Drum; position = "40 0 1"; stateName = "rest"; };
   testStatePropCollisionWait(Patient, 0.5);
   new StatePropInstance(Eager) { prop = Drum; position = "42 0 1"; stateName = "rest"; };
   schedule(400, 0, waited);
}

function waited()
{
   echo("after 0.4 s the waiting one fell through: " @ (getWord(Patient.position, 2) < -0.3) @
        ", the other stands: " @ (getWord(Eager.position, 2) > 0.4));
   echo("the falling one's client copy is where it is: " @ (ghostOf(Patient).position $= Patient.position));
   Patient.delete();
   Eager.delete();
   sleepers();
}

function sleepers()
{
   echo("-- sleep at rest");
   new StatePropInstance(Nap) { prop = Sleeper; position = "-20 10 0.55"; stateName = "rest"; };
   new StatePropInstance(Spinner) { prop = Roller; position = "-22 10 0.5"; stateName = "rest"; };
   testStatePropPush(Spinner, "0 0 0", "0 0 8");
   schedule(500, 0, slept);
}

function slept()
{
   echo("awake: resting " @ getWord(testStatePropPhysics(Nap), 2) @ ", spinning " @
        getWord(testStatePropPhysics(Spinner), 2));
   Nap.delete();
   Spinner.delete();
   thuds();
}

function thuds()
{
   echo("-- impacts");
   testRecordSoundEvents(true);
   new StatePropInstance(Thump) { prop = Thumper; position = "-20 20 2"; stateName = "fall"; };
   schedule(1000, 0, thudded);
}

function thudded()
{
   echo("a drop thuds " @ testSoundEventCount() @ " time(s), state " @ Thump.stateName);
   %sound = testSoundEvent(0);
   %z = getWord(%sound, 3);
   echo("  " @ getWord(%sound, 0) @ " on the ground: " @ (%z > -0.1 && %z < 0.1));
   // A prop falling on another makes no sound, and does not change state.
   Thump.stateName = "fall";
   new StatePropInstance(Lid) { prop = Thumper; position = "-20 20 2"; stateName = "fall"; };
   testRecordSoundEvents(true);
   schedule(1000, 0, stacked);
}

function stacked()
{
   echo("one on the other: sounds " @ testSoundEventCount() @ ", the upper one's state " @ Lid.stateName);
   Thump.delete();
   Lid.delete();
   new StatePropInstance(Rattle) { prop = Drummer; position = "-30 20 0.5"; stateName = "rest"; };
   schedule(320, 0, rattling);
}

function rattling()
{
   testRecordSoundEvents(true);
   schedule(320, 0, rattled);
}

function rattled()
{
   echo("threshold 0, lying on the ground 10 frames: " @ testSoundEventCount() @ " sounds");
   Rattle.delete();
   editing();
}

function editing()
{
   echo("-- the mission editor");
   new StatePropInstance(Frozen) { prop = Drum; position = "-30 30 5"; stateName = "rest"; };
   $editingMission = true;
   schedule(300, 0, edited);
}

function edited()
{
   echo("while editing: height " @ getWord(Frozen.position, 2) @ ", physics " @ testStatePropPhysics(Frozen));
   $editingMission = false;
   Frozen.delete();
   echo("done");
}

kinds();
schedule(1500, 0, dropped);
schedule(1600, 0, waiting);
