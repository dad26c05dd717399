// The object editor's sections and rows: one section per field group in
// the order of the groups' first entries, "General" for the fields outside
// them (none when every field is grouped), "Dynamic Fields" last; rows 20
// high at a pitch of 21, each its section's width less 18, with the caption
// column and the value box placed by the row's width.
exec("./inspectorSteps.cs");

new InspectorTestObject(Thing) { count = 3; pos[0] = 7; pos[1] = 8; pos[2] = 9; mode = "Slow"; };
new InspectorPlainObject(Plain) { count = 2; label = "plain"; };
new ScriptObject(Scripted) { class = "ScriptedThing"; };

echo("in a 400-wide scroll control with a 16-wide bar: the editor " @ Insp.getExtent());
Insp.inspect(Thing);
echo("a class with groups, an array field and a group of deprecated fields only:");
showSections();
showRows("General");
%box = rowNamed("count").getObject(0);
echo("a row's value box: " @ labelled(%box.getName(), Thing, "THING") @ " at " @ %box.getPosition() @ ", " @ %box.getExtent());
sectionNamed("Appearance").setExtent(500, 82);
echo("a section asked to be 500 wide: " @ sectionNamed("Appearance").getExtent());

Insp.inspect(Plain);
echo("a class without groups:");
showSections();
Insp.inspect(Scripted);
echo("a class whose every field is grouped:");
showSections();
echo("the inspected object: " @ (Insp.getInspectObject() == Scripted.getId()));
new GuiInspector(Loose);
Loose.inspect(Thing);
echo("an editor outside the canvas ignores inspect: " @ Loose.getCount() @ " sections, object \"" @
     Loose.getInspectObject() @ "\"");
Loose.delete();

echo("inspecting again keeps the field rows and rebuilds the dynamic ones:");
Insp.inspect(Thing);
Thing.extra = "more";
Insp.inspect(Thing);
%fieldRows = rowsOf("General");
%dynamicRows = rowsOf("Dynamic Fields");
Thing.count = 12;
Insp.inspect(Thing);
echo("  field rows kept " @ (%fieldRows $= rowsOf("General")) @ ", dynamic rows kept " @
     (%dynamicRows $= rowsOf("Dynamic Fields")) @ ", count shows " @ rowNamed("count").getData());
Insp.inspect(Plain);
Insp.inspect(Thing);
echo("  after another object: field rows kept " @ (%fieldRows $= rowsOf("General")));

echo("apply writes the field between the object's two hooks:");
rowNamed("pos1").apply("5");
echo("  pos1 reads " @ Thing.pos[1] @ ", the box shows " @ rowNamed("pos1").getObject(0).getText());

echo("a section whose row stack script deleted:");
sectionNamed("Files").getObject(0).delete();
Thing.count = 4;
Insp.inspect(Thing);
echo("  refreshes the others: count shows " @ rowNamed("count").getData() @ ", Files " @
     sectionNamed("Files").getExtent());

echo("a section's onAdd that deletes the editor, and a row's that deletes the object:");
new GuiInspector(Doomed) { Position = "900 0"; Extent = "300 20"; };
Screen.add(Doomed);
function GuiInspectorGroup::onAdd(%this)
{
   if ($dropEditor && isObject(Doomed))
      Doomed.delete();
}
$dropEditor = true;
Doomed.inspect(Thing);
$dropEditor = false;
echo("  the editor is gone " @ !isObject(Doomed) @ ", the object stays " @ isObject(Thing));
new InspectorPlainObject(Brief) { count = 1; };
function GuiInspectorField::onAdd(%this)
{
   if ($dropObject && isObject(Brief))
      Brief.delete();
}
$dropObject = true;
Insp.inspect(Brief);
$dropObject = false;
echo("  the object is gone " @ !isObject(Brief) @ ", the editor's object \"" @
     Insp.getInspectObject() @ "\"");
Insp.inspect(Thing);

echo("unknown objects clear the sections:");
Insp.inspect("NoSuchThing");
echo("  by name: " @ Insp.getCount() @ " sections");
Insp.inspect(Thing);
echo("  the same object again: " @ Insp.getCount() @ " sections");
Insp.inspect(99999);
echo("  by number: " @ Insp.getCount() @ " sections, still inspecting " @ Insp.getInspectObject().getName());
Insp.inspect(Thing);
%thing = Thing.getId();
Insp.setName("Renamed");
echo("setName renames the object: " @ Renamed.getName() @ " " @ (Renamed.getId() == %thing));
Insp.uninspect();
echo("uninspect: " @ Insp.getCount() @ " sections, object \"" @ Insp.getInspectObject() @ "\"");

// The text box that has the keys keeps them while the editor builds rows.
new GuiTextEditCtrl(Typing) { Profile = GuiInspectorTextEditProfile; Position = "600 20"; modal = true;
   Extent = "200 20"; };
Screen.add(Typing);
Typing.makeFirstResponder(true);
Insp.inspect(Plain);
pushSdlEvent("keydown", 120, 120);
pushSdlEvent("keyup", 120);
schedule(32, 0, typed);
function typed()
{
   echo("a key after inspecting reaches the text box that had them: \"" @ Typing.getText() @ "\"");
}
