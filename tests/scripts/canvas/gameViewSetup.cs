// Shared by the game view tests (exec'd; it has no .out of its own): the
// play screen "PlayGui" over the generated floor, seen straight down from a
// camera 20 units above the origin (one unit is 20 canvas units), the hero
// "Hero" at the origin (takeControl puts it in control), callbacks that
// print, and aiming the canvas cursor at a world point.
exec("./canvasSteps.cs");
createCanvas("Game view");
new GuiControlProfile(GuiDefaultProfile) { modal = true; };
// Controls hear the mouse only under a visible cursor.
new GuiCursor(DefaultCursor) { bitmapName = "ui/DefaultCursor"; hotSpot = "1 1"; };
Canvas.setCursor(DefaultCursor);
// The canvas hears buttons only while a second action map is active.
new ActionMap(PlayMap);
PlayMap.push();
datablock CameraData(CamData) { category = "cameras"; };
datablock PlayerData(PersonData) { shapeFile = "shapes/plain.dts"; boundingBox = "1 1 2"; };

function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}

new GuiControl(Screen) { Extent = "1280 800";
   new GameTSCtrl(PlayGui) { Position = "0 0"; Extent = "1280 800"; };
};
Canvas.setContent(Screen);

new GameConnection(ServerConnection);
ServerConnection.connectLocal();
LocalClientConnection.activateGhosting();
new TSStatic(Floor) { shapeName = "shapes/floor.dts"; };
new Camera(Eye) { dataBlock = CamData; };
Eye.setTransform("0 0 20 1 0 0 1.5707963");

function person(%name, %at, %data)
{
   %obj = new Player(%name) { dataBlock = %data $= "" ? PersonData : %data; position = %at; };
   %obj.enableGravityOnPlayer(false);
   %obj.setHitPoints(10);
   return %obj;
}
person(Hero, "0 0 0");
LocalClientConnection.setCameraObject(Eye);
function takeControl() { LocalClientConnection.setControlObject(Hero); }

// The canvas cursor onto a world point (through the view's last frame).
function aim(%point)
{
   %p = PlayGui.project(getWord(%point, 0), getWord(%point, 1), getWord(%point, 2));
   %o = screenToGlobalCoord("0 0");
   %s = screenToGlobalCoord("800 600");
   %x = (getWord(%p, 0) - getWord(%o, 0)) * 800 / (getWord(%s, 0) - getWord(%o, 0));
   %y = (getWord(%p, 1) - getWord(%o, 1)) * 600 / (getWord(%s, 1) - getWord(%o, 1));
   pushSdlEvent("motion", mFloor(%x + 0.5), mFloor(%y + 0.5), 0, 0);
}

// Cursors print when they change; every call is counted.
function cursor(%kind, %extra)
{
   $cursorCalls[%kind]++;
   %text = %kind @ (%extra $= "" ? "" : " " @ nameOf(%extra));
   if (%text !$= $cursor)
      echo("  cursor " @ %text);
   $cursor = %text;
}
function PlayGui::setContextCursor(%this, %id) { cursor("context", %id); }
function PlayGui::setGroundCursor(%this) { cursor("ground"); }
function PlayGui::setAttackCursor(%this) { cursor("attack"); }
function PlayGui::setDefaultCursor(%this) { cursor("default"); }
function PlayGui::setDisabledCursor(%this) { cursor("disabled"); }
function PlayGui::onMouseOverPlayer(%this, %id) { echo("  onMouseOverPlayer " @ nameOf(%id)); }
function PlayGui::onMouseLeftPlayer(%this, %id) { echo("  onMouseLeftPlayer " @ nameOf(%id)); }
function PlayGui::onMouseOverProp(%this, %id) { echo("  onMouseOverProp " @ nameOf(%id)); }
function PlayGui::onMouseLeftProp(%this, %id) { echo("  onMouseLeftProp " @ nameOf(%id)); }
function PlayGui::onPlayerClicked(%this, %id, %x, %y) { echo("  onPlayerClicked " @ nameOf(%id) SPC %x SPC %y); }
function PlayGui::onPropClicked(%this, %id, %x, %y) { echo("  onPropClicked " @ nameOf(%id) SPC %x SPC %y); }
function PlayGui::enableContext(%this, %x, %y, %h, %mx, %my, %id)
{
   echo("  enableContext " @ %x SPC %y SPC %h SPC %mx SPC %my SPC nameOf(%id));
}
function PlayGui::disableContext(%this) { echo("  disableContext"); }
// Raised every frame while the button is held: printed when the point changes.
function PlayGui::clientClickedMoveTo(%this, %point)
{
   $moves++;
   if (%point !$= $movePoint)
      echo("  clientClickedMoveTo " @ %point);
   $movePoint = %point;
}

// Steps three frames of one tick each apart, however long a frame takes
// to draw: input a step pushes is routed in the next frame and picked by it.
function runViewSteps()
{
   $step = 0;
   $stepWait = 3;
   schedule(32, 0, nextViewStep);
}
function nextViewStep()
{
   if ($stepWait-- <= 0)
   {
      $step++;
      call("step" @ $step);
      if (!isFunction("step" @ ($step + 1)))
         return;
      $stepWait = 2;
   }
   schedule(32, 0, nextViewStep);
}
