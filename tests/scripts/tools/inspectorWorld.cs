// The object inspector of the sample's tools over the play screen, worked
// by the mouse and the keys: outside a fight the view names only the person
// with something to do under the cursor, and I inspects that person (her
// dataBlock row among the rows, the longest name of her fields fitting
// its column); over the bare ground, or over a bystander
// with nothing to do, I inspects the view itself.  The play screen's
// cursor callbacks are the sample's (playGui.cs), the world a small one: the
// sample's ground seen straight down from 20 units, the hero at the origin.
exec("./toolSteps.cs");
exec("./playGui.cs");

new GuiControlProfile(WorldViewProfile) { modal = true; };
PlayerScreen.add(new GameTSCtrl(PlayGui) { Profile = WorldViewProfile; Extent = "1280 800";
   new GuiBitmapCtrl(SampleContextPopup) { Extent = "48 48"; Visible = false; }; });

datablock CameraData(EyeData) { category = "cameras"; };
datablock PlayerData(PersonData) { shapeFile = "shapes/hero.dts"; boundingBox = "1 1 2"; };
datablock ContextDatablock(WorldTalk) { Direction = "map"; };
function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}

new GameConnection(ServerConnection);
ServerConnection.connectLocal();
LocalClientConnection.activateGhosting();
new TSStatic(Ground) { shapeName = "shapes/ground.dts"; };
new Camera(Eye) { dataBlock = EyeData; };
Eye.setTransform("0 0 20 1 0 0 1.5707963");
function person(%name, %at)
{
   %obj = new Player(%name) { dataBlock = PersonData; position = %at; };
   %obj.enableGravityOnPlayer(false);
   %obj.setHitPoints(10);
   return %obj;
}
person(Hero, "0 0 0");
person(Teller, "4 3 0").addContext(WorldTalk);
person(Stander, "-4 3 0");
LocalClientConnection.setCameraObject(Eye);
LocalClientConnection.setControlObject(Hero);

/// The client's copy of a server object.
function ghostOf(%object)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%object));
}
/// The cursor onto a world point, through the view's last frame.
function aimAt(%point)
{
   %p = PlayGui.project(getWord(%point, 0), getWord(%point, 1), getWord(%point, 2));
   moveTo(getWord(%p, 0), getWord(%p, 1));
}
function inspected()
{
   %target = SampleInspector.getInspectObject();
   if (%target == ghostOf(Teller))
      return "Teller";
   if (%target == ghostOf(Stander))
      return "Stander";
   return %target.getName();
}

// The view draws a few frames before the cursor can be aimed through it;
// the pick follows the cursor a frame after it moves.
$steps = "wait wait wait aimTeller wait wait inspectTeller wait scrollToLongest checkLongest closeOver " @
         "aimStander wait wait " @
         "inspectStander wait closeOver aimGround wait wait inspectGround wait done";
function wait() { next(); }
function aimTeller()
{
   aimAt("4 3 1");
   next();
}
function inspectTeller()
{
   tap("i");
   next();
}
/// The longest name of the inspector's rows.
function longestName()
{
   %longest = "";
   for (%g = 0; %g < SampleInspector.getCount(); %g++)
   {
      %stack = SampleInspector.getObject(%g).getObject(0);
      for (%r = 0; %r < %stack.getCount(); %r++)
      {
         %name = testInspectorRowName(%stack.getObject(%r));
         if (strlen(%name) > strlen(%longest))
            %longest = %name;
      }
   }
   return %longest;
}
function scrollToLongest()
{
   $longest = longestName();
   scrollToRow($longest);
}
function checkLongest()
{
   screenShot("longest.png", "PNG");
   echo("the caption of her longest field name, " @ $longest @ ", fits its column: " @
        captionFits("longest.png", $longest));
   next();
}
function closeOver()
{
   echo("I inspects " @ inspected() @ (isObject(rowOf("dataBlock")) ? ", her dataBlock row shows " @
        rowOf("dataBlock").getObject(0).getText() : ""));
   tap("i");
   next();
}
function aimStander()
{
   aimAt("-4 3 1");
   next();
}
function inspectStander() { inspectTeller(); }
function aimGround()
{
   aimAt("6 -6 0");
   next();
}
function inspectGround() { inspectTeller(); }
function done()
{
   echo("I over the ground inspects " @ inspected());
   quit();
}

next();
