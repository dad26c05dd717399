// Content and dialogs: layers, popping and parking, the callbacks of dialogs
// and of the navigation focus, and the focus a new screen starts with.
exec("./canvasSteps.cs");
createCanvas("Dialogs");
new GuiControlProfile(GuiDefaultProfile) {};

function GuiControl::onDialogPush(%this) { echo("  pushed " @ %this.getName()); }
function GuiControl::onDialogPop(%this) { echo("  popped " @ %this.getName()); }
function GuiControl::onGotFocus(%this) { echo("  " @ %this.getName() @ " got the focus"); }
function GuiControl::onLostFocus(%this) { echo("  " @ %this.getName() @ " lost the focus"); }

function layers()
{
   %text = "";
   for (%i = 0; %i < Canvas.getCount(); %i++)
   {
      %child = Canvas.getObject(%i);
      %text = %text SPC %child.getName();
   }
   echo("  children:" @ %text);
}

echo("content without one: " @ Canvas.getContent());
new GuiControl(Menu) {
   new GuiControl(Play) { CanHaveFocus = true; };
   new GuiControl(Options) { CanHaveFocus = true; HasDefaultFocus = true; };
};
Canvas.setContent(Menu);
echo("content " @ nameOf(Canvas.getContent()) @ ", focus " @ nameOf(Canvas.getFocus()));

echo("the focus moves, and is lost with its holder");
Canvas.setFocus(Play);
Play.setVisible(false);
echo("focus " @ nameOf(Canvas.getFocus()));
Canvas.setDefaultFocusForGui(Menu);
echo("focus " @ nameOf(Canvas.getFocus()) @ ", first focusable " @
     nameOf(Menu.findFirstFocusableControl()));
Play.setVisible(true);

echo("dialogs at layers 0, 2 and 5, then another at 2");
Canvas.pushDialog(new GuiControl(Plain) { new GuiControl(Yes) { CanHaveFocus = true; }; });
Canvas.pushDialog(new GuiControl(Two), 2);
Canvas.pushDialog(new GuiControl(Five), 5);
Canvas.pushDialog(new GuiControl(AlsoTwo), 2);
layers();

echo("popping AlsoTwo, then with no argument (the last of layer 0), then layer 0");
Canvas.popDialog(AlsoTwo);
echo("  AlsoTwo is in " @ AlsoTwo.getGroup().getName() @ ", awake " @ AlsoTwo.isAwake());
Canvas.popDialog();
Canvas.popLayer(0);
layers();
echo("popping what is not a dialog changes nothing");
Canvas.popDialog(Play);
Canvas.popLayer(7);
layers();
echo("pushed again, a popped dialog wakes again");
Canvas.pushDialog(AlsoTwo, 2);
layers();
echo("  AlsoTwo awake " @ AlsoTwo.isAwake());

echo("a new screen");
Canvas.setContent(new GuiControl(Credits));
layers();
echo("Menu is in " @ Menu.getGroup().getName() @ ", awake " @ Menu.isAwake());
