// Controls on the canvas: the namespace chain, the life callbacks, the
// profile a control finds, sizing, opacity and visibility, and the script
// methods that read and move a control.
exec("./canvasSteps.cs");
createCanvas("Controls");

new GuiControlProfile(GuiDefaultProfile) {};
new GuiControlProfile(Other) {};

// Script calls look in the object's name, then its class, its superclass
// and the engine classes.
function Bar::greet(%this) { return "Bar"; }
function Bar::only(%this) { return "Bar only"; }
function Foo::greet(%this) { return "Foo, then " @ Parent::greet(%this); }
function Bob::greet(%this) { return "Bob, then " @ Parent::greet(%this); }
function GuiControl::only(%this) { return "GuiControl only"; }

function Bob::onAdd(%this) { echo("  onAdd " @ %this.getName()); }
function Bob::onWake(%this) { echo("  onWake " @ %this.getName() @ " awake " @ %this.isAwake()); }
function Bob::onSleep(%this) { echo("  onSleep " @ %this.getName()); }
function Bob::onRemove(%this) { echo("  onRemove " @ %this.getName()); }

echo("making Bob");
new GuiControl(Screen) {
   new GuiControl(Bob) { class = Foo; superclass = Bar; Position = "10 20"; Extent = "100 50"; };
};
echo(Bob.greet() @ "; " @ Bob.only());
echo("showing the screen");
Canvas.setContent(Screen);
echo("Bob's profile " @ Bob.Profile @ ", screen's " @ Screen.Profile @ ", awake " @ Bob.isAwake());
echo("another screen");
Canvas.setContent(new GuiControl(Empty));
echo("Bob awake " @ Bob.isAwake() @ " in " @ Screen.getGroup().getName());
Canvas.setContent(Screen);

// The profile: no fallback through setProfile, the default through the field.
Bob.setProfile(Other);
Bob.setProfile(NoSuchProfile);
echo("setProfile: " @ Bob.Profile);
Bob.Profile = NoSuchProfile;
echo("the field: " @ Bob.Profile);

// Geometry.
echo("position " @ Bob.getPosition() @ ", extent " @ Bob.getExtent() @ ", minimum " @
     Bob.getMinExtent() @ ", centre " @ Bob.getCenter());
Bob.resize(5, 6, 1, 1);
echo("resized below the minimum: " @ Bob.getPosition() SPC Bob.getExtent());
Bob.setExtent(200, 100);
Bob.setCenter(640, 400);
echo("centred: " @ Bob.getPosition() @ ", global centre " @ Bob.getGlobalCenter());
Screen.setPosition(100, 100);
echo("screen moved: screen position " @ Bob.getScreenPosition() @ ", global " @
     Bob.getGlobalPosition());
Bob.setPositionGlobal(150, 150);
echo("global 150 150: local " @ Bob.getPosition());
Bob.setGlobalCenter(250, 250);
echo("global centre 250 250: local " @ Bob.getPosition());
echo("point 60 110 in Bob: " @ Bob.pointInControl(60, 110) @ ", 49 110: " @
     Bob.pointInControl(49, 110));
echo("Bob's parent is the screen: " @ (Bob.getParent() == Screen.getId()) @
     ", the screen's: " @ nameOf(Screen.getParent()));

// Sizing: a relative child and a centred one in a parent that grows.
new GuiControl(Box) { Position = "0 0"; Extent = "400 400";
   new GuiControl(Rel) { HorizSizing = "relative"; Position = "100 0"; Extent = "200 20"; };
   new GuiControl(Mid) { HorizSizing = "center"; VertSizing = "center"; Extent = "100 100";
      MinExtent = "300 200"; };
};
Screen.add(Box);
Box.setExtent(800, 400);
echo("relative: " @ Rel.getPosition() SPC Rel.getExtent() @ "; centred: " @
     Mid.getPosition() SPC Mid.getExtent());
Mid.setPosition(0, 0);
Mid.forceResize();
echo("forceResize centres again: " @ Mid.getPosition());
Box.setExtent(800, 800);
echo("grown in height only: " @ Rel.getPosition() SPC Rel.getExtent());

// Opacity recurses unless told not to; visibility does not unless told to.
Box.setOpacity(0.5);
echo("opacity " @ Box.getOpacity() SPC Rel.getOpacity());
Box.setOpacity(0.25, false);
echo("opacity " @ Box.getOpacity() SPC Rel.getOpacity());
Box.setVisible(false);
echo("visible " @ Box.isVisible() SPC Rel.isVisible());
Box.setVisible(true, true);
Rel.setVisible(false);
Box.setVisible(false, true);
Box.setVisible(true, true);
echo("visible " @ Box.isVisible() SPC Rel.isVisible());
Rel.setActive(true);
echo("active " @ Rel.isActive() SPC Box.isActive() @ ", value '" @ Rel.getValue() @ "'");

// Children in order; only controls join.
Box.addGuiControl(new GuiControl(Late));
Box.addGuiControl(new ScriptObject(NotAControl));
Box.reorderChild(Late.getId(), Rel.getId());
%names = "";
for (%i = 0; %i < Box.getCount(); %i++)
   %names = %names SPC Box.getObject(%i).getName();
echo("Box holds" @ %names);

echo("deleting Bob");
Bob.delete();
