// Rows of the object editor that script deletes from their own "onAdd":
// the editor builds the rest and the game goes on.
exec("./inspectorSteps.cs");

new InspectorPlainObject(Plain) { count = 2; label = "plain"; };
new InspectorPlainObject(Other) { count = 5; label = "other"; };
function GuiInspectorField::onAdd(%this) { $rowsAdded++; %this.delete(); }
Insp.inspect(Plain);
echo("rows that deleted themselves: " @ ($rowsAdded > 0) @ ", sections " @ Insp.getCount() @
     ", a row left: " @ (rowNamed("count") != 0));
function GuiInspectorField::onAdd(%this) {}
Insp.inspect(Other);
echo("rows of another object: count shows " @ rowNamed("count").getData());
