// An object whose group would be one that refuses it (a GUI control takes
// only controls as members) belongs to the root group instead, so it is
// freed with the simulation.
new GuiControl(Screen) {
   new ScriptObject(Inside);
   new GuiControl(Child);
};
echo("declared inside a control: in the root group " @ RootGroup.isMember(Inside) @
     ", the control took " @ Screen.getCount() @ " member(s)");

// "instantGroup" naming a control (a tree view's selected instant group may be one).
$instantGroup = Screen.getId();
new ScriptObject(Made);
echo("instantGroup naming a control: in the root group " @ RootGroup.isMember(Made));
new GuiControl(Loose);
echo("a control follows instantGroup: in Screen " @ Screen.isMember(Loose) @
     ", in GuiGroup " @ GuiGroup.isMember(Loose));
$instantGroup = "";
