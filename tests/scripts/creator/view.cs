// The character creator's view over the two generated bodies: loading, the
// orbit camera and the mouse, the idle, fidgets and walk-in over exact
// frames (testCrapFrame steps one frame without drawing), the lights, the
// face set the camera's side shows, and the bad cases.
setRandomSeed(7);

function randomizeCrap()
{
   echo("  randomizeCrap");
   View.randomizeCrap();
}
function GuiCrapTSCtrl::onMouseMove(%this) { echo("  onMouseMove"); }
function GuiCrapTSCtrl::onMouseEnter(%this) { echo("  onMouseEnter"); }
function GuiCrapTSCtrl::onMouseLeave(%this) { echo("  onMouseLeave"); }
function state() { echo("  " @ testCrapView(View)); }

new GuiCrapTSCtrl(View) {
   extent = "400 400";
   resourcePath = "shapes";
   hairPivot = "hair_JNT";
   pivotAngle = 30;
   animationSequenceNames[0] = "fidget_hair";
   animationSequenceNames[3] = "fidget_hands";
   animationSequenceNames[2] = "wave";
   animationNames[2] = "_wave.dsq";
   animationSequenceNames[4] = "legs_fidget";
   animationNames[4] = "_nothing.dsq";
   animationSequenceNames[6] = "idle";
   animationSequenceNames[7] = "walkin";
   bodyType = female2;
};

echo("-- waking: body type 1 whatever bodyType holds, randomised; hidden until the walk-in");
testWakeControl(View);
echo("  " @ testCrapSpeeds(View) @ ", pivot node " @ testCrapPivotNode(View));
state();
echo("  types " @ View.enumerateCrap() @ ", hair " @ View.getCurrentCrapItemType("hair") @ ", legs " @
     View.getCurrentCrapItemType("legs"));
echo("  the separate wave was imported: hands part index " @ View.getPartIndex("HANDS") @ ", " @
     View.getPartIndex("coat"));

echo("-- the default camera: zoom held at 0, about one unit above (0, 0, 1.5) looking down");
testCrapFrame(View, 0);
state();
View.setZoom(1);
echo("  setZoom(1): " @ testCrapSpeeds(View));
View.setZoom(-0.5);
View.setRotation(1);
echo("  setZoom(-0.5), setRotation(1): " @ testCrapSpeeds(View));
testCrapFrame(View, 0);
state();
View.setRotation(0);
View.setZoom(0);
View.maxCameraZoom = 5;
testCrapMouse(View, down, 100, 100);
testCrapMouse(View, drag, 100, 150);
echo("  a drag of 50 down: zoom " @ View.cameraZoom);
testCrapMouse(View, drag, 100, 1000);
echo("  far down, held at the maximum: zoom " @ View.cameraZoom);
testCrapMouse(View, up, 100, 1000);
testCrapMouse(View, drag, 100, 100);
echo("  after the release a drag changes nothing: zoom " @ View.cameraZoom);
View.minCameraZoom = 3;
View.maxCameraZoom = 1;
View.setZoom(1);
testCrapFrame(View, 0);
echo("  minimum above maximum pins the minimum: zoom " @ View.cameraZoom);
View.setZoom(0);
View.minCameraZoom = 0;
View.maxCameraZoom = 0;
testCrapMouse(View, move, 1, 1);
testCrapMouse(View, enter, 1, 1);
testCrapMouse(View, leave, 1, 1);

echo("-- part changes over frames");
View.cameraZoom = 0.5;
View.minCameraZoom = -1;
View.maxCameraZoom = 1;
View.animationProb = 1;
View.animationDelay = 100;
View.currentPart = hair;
testCrapFrame(View, 16);
echo("  a part change resets the zoom and arms the fidget: zoom " @ View.cameraZoom @ ", " @ testCrapView(View));
View.cameraZoom = 0.5;
View.currentPart = hair;
testCrapFrame(View, 16);
echo("  the same part arms nothing: zoom " @ View.cameraZoom);
View.currentPart = torso;
View.currentPart = hair;
testCrapFrame(View, 16);
echo("  away and back between two frames neither: zoom " @ View.cameraZoom);
View.beginWalkIn();
echo("  the walk-in holds fidgets back:");
state();
for (%i = 0; %i < 3; %i++)
{
   testCrapFrame(View, 250);
   echo("  " @ testCrapView(View, true));
}
testCrapFrame(View, 300);
testCrapFrame(View, 16);
echo("  its end hands back to the idle:");
state();
View.currentPart = hands;
testCrapFrame(View, 16);
testCrapFrame(View, 60);
echo("  not yet due:");
state();
testCrapFrame(View, 60);
echo("  due: the hands fidget starts");
state();
testCrapFrame(View, 520);
testCrapFrame(View, 16);
echo("  and hands back to the idle at its end:");
state();
View.currentPart = legs;
testCrapFrame(View, 16);
testCrapFrame(View, 200);
echo("  a part without its sequence drops the fidget:");
state();
View.currentPart = torso;
testCrapFrame(View, 16);
testCrapFrame(View, 200);
echo("  the torso plays the imported wave:");
state();

echo("-- the face set the camera's side shows");
View.setCurrentCrapMouth("Smile");
for (%w = 0; %w < getWordCount("0 1.5708 3.1416 4.7124"); %w++)
{
   %yaw = getWord("0 1.5708 3.1416 4.7124", %w);
   View.cameraRotationZ = %yaw;
   View.currentPart = fullbody;
   View.newCrapBodyType();
   testCrapFrame(View, 16);
   echo("  yaw " @ %yaw @ ": " @ getWords(testCrapView(View), 4, 6) @ " mouth " @
        View.getCurrentCrapItemType("mouth") @ "/" @ View.getCurrentCrapItemType("mouth1"));
}

// A camera right above the point (distance 0) stands at x = 0 and y = 0,
// both not negative: the base set shows.
View.cameraOffsets[6] = "0 0 1.5";
testCrapFrame(View, 16);
echo("  distance 0: " @ getWords(testCrapView(View), 4, 6) @ " mouth " @ View.getCurrentCrapItemType("mouth") @ "/" @
     View.getCurrentCrapItemType("mouth1"));
View.cameraOffsets[6] = "0 1 1.5";

echo("-- bad loads");
View.resourcePath = "nowhere";
View.newCrapBodyType();
echo("  the old model stays: hair " @ View.getCurrentCrapItemType("hair"));
View.resourcePath = "shapes";
View.hairPivot = "no_such_node";
View.cameraZoom = 0.5;
View.cameraRotationZ = 2;
View.newCrapBodyType();
echo("  no pivot node: node " @ testCrapPivotNode(View) @ ", camera reset: zoom " @ View.cameraZoom @ " " @
     getWords(testCrapView(View), 2, 3));
View.hairPivot = "hair_JNT";
View.animationSequenceNames[7] = "no_walkin";
View.beginWalkIn();
echo("  visible all the same: " @ getWords(testCrapView(View), 14, 15));
View.animationSequenceNames[7] = "walkin";

echo("-- body types keep each sex's choices");
View.bodyType = male1;
View.newCrapBodyType();
View.setCrapItemType("hair", "Long");
View.bodyType = female2;
View.newCrapBodyType();
View.setCrapItemType("hair", "Short");
View.setCrapItemType("legs", "Skirt");
echo("  female: hair " @ View.getCurrentCrapItemType("hair") @ ", legs " @ View.getCurrentCrapItemType("legs"));
View.bodyType = male1;
View.newCrapBodyType();
echo("  male again: hair " @ View.getCurrentCrapItemType("hair") @ ", legs " @ View.getCurrentCrapItemType("legs"));
View.bodyType = female2;
View.newCrapBodyType();
echo("  female again: hair " @ View.getCurrentCrapItemType("hair") @ ", legs " @ View.getCurrentCrapItemType("legs"));

echo("-- after releaseModels");
View.releaseModels();
View.setCrapItemType("hair", "Long");
View.setItemColorIRGB("hair", 0, "255 0 0");
View.toggleGloves();
View.setNextItemType("hair");
View.randomizeCrap();
View.beginWalkIn();
testCrapFrame(View, 16);
echo("  enumerateCrap [" @ View.enumerateCrap() @ "], hue " @ View.getItemColorHue("hair", 0) @ ", colour " @
     View.getItemColorIRGB("hair", 0) @ ", " @ getWords(testCrapView(View), 14, 15));
View.delete();

echo("-- a model without the pivot node calls no randomizeCrap at wake, and still resets the camera");
new GuiCrapTSCtrl(NoPivot) { resourcePath = "shapes"; hairPivot = "no_such_node"; cameraZoom = 0.5; };
testWakeControl(NoPivot);
echo("  " @ testCrapView(NoPivot) @ ", hair [" @ NoPivot.getCurrentCrapItemType("hair") @ "]");
NoPivot.delete();

echo("-- a script that deletes the view while it wakes");
function randomizeCrap() { echo("  randomizeCrap deletes it"); Doomed.delete(); }
new GuiCrapTSCtrl(Doomed) { resourcePath = "shapes"; hairPivot = "hair_JNT"; };
testWakeControl(Doomed);
echo("  gone: " @ !isObject(Doomed));
