// Controls that script deletes from their own "onAdd" or "onRemove": the
// declaration gives 0, a control deleted again while its parent is removed
// is freed once, and the game goes on.
function GuiSlideInCtrl::onAdd(%this) { echo("  GuiSlideInCtrl::onAdd deletes the control"); %this.delete(); }
echo("a slide-in control deleted in its onAdd: [" @ new GuiSlideInCtrl(Slide) {} @ "] " @ isObject(Slide));

function GuiControl::onRemove(%this) { echo("  onRemove deletes " @ %this.getName() @ " again"); %this.delete(); }
new GuiControl(Outer) { new GuiControl(Inner) {}; new GuiControl(Other) {}; };
Outer.delete();
echo("the parent and its children are gone: " @ isObject(Outer) @ isObject(Inner) @ isObject(Other));
echo("still running");
