// The GUI editor driven by script: selecting, moving, aligning, reordering,
// deleting and a clipboard file copied into another container.  No window:
// the editor is never awake here, so script sets its root itself.
new GuiControlProfile(GuiDefaultProfile) {};

new GuiControl(Root) {
   Extent = "640 480";
   new GuiButtonCtrl(Btn) { Position = "10 10"; Extent = "80 20"; };
   new GuiButtonCtrl(Other) { Position = "120 40"; Extent = "60 20"; };
   new GuiControl(Box) { Position = "300 300"; Extent = "200 100"; };
};
new GuiEditCtrl(E) {};

function E::onSelect(%this, %id) { echo("onSelect " @ %id.getName()); }
function E::onAddSelected(%this, %id) { echo("onAddSelected " @ %id.getName()); }
function E::onClearSelected(%this) { echo("onClearSelected"); }

function names(%ids)
{
   %text = "";
   for (%i = 0; %i < getWordCount(%ids); %i++)
      %text = %text @ " " @ getWord(%ids, %i).getName();
   return "[" @ %text @ " ]";
}

E.setRoot(Root);
E.select(Btn);
E.moveSelection(5, 0);
echo("selected" @ names(E.getSelected()) @ ", Btn at " @ Btn.getPosition());
echo("one id and a blank: " @ (E.getSelected() $= (Btn.getId() @ " ")));

echo("-- all children, then right-aligned");
E.selectAll();
E.justify(2);
echo(Btn.getPosition() @ " / " @ Other.getPosition() @ " / " @ Box.getPosition());
E.justify(9);

echo("-- reordering one control");
E.select(Btn);
E.bringToFront();
echo("last child: " @ Root.getObject(Root.getCount() - 1).getName());
E.pushToBack();
echo("first child: " @ Root.getObject(0).getName());

echo("-- the clipboard");
E.select(Other);
E.saveSelection("clip.gui");
Other.delete();
E.setCurrentAddSet(Box);
E.loadSelection("clip.gui");
echo("pasted into " @ Other.getGroup().getName() @ ", selected" @ names(E.getSelected()) @
     ", clipboard left: " @ isObject(guiClipboard));
E.loadSelection("nothing.gui");
E.setCurrentAddSet("nothing");

echo("-- locked controls");
Btn.locked = true;
E.setCurrentAddSet(Root);
E.selectAll();
echo("selected" @ names(E.getSelected()));
E.addSelection(Btn.getId());
echo("added by id" @ names(E.getSelected()));
E.deleteSelection();
echo("deleted: " @ isObject(Btn) @ isObject(Box) @ ", selected" @ names(E.getSelected()));
