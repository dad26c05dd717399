// Typed rows: enumeration and profile pop-ups, the check box, and the file
// and colour rows with their buttons.
exec("./inspectorSteps.cs");

new GuiControlProfile(alphaProfile);
new GuiControlProfile(ZuluProfile);
new InspectorTestObject(Thing) { mode = "Fast"; visible = true; file = "art/a\"b\\c.png";
   tint = "0.5 0.25 1 1"; skin = ZuluProfile; };
function getColorHSVF(%color, %onOk, %onCancel)
{
   echo("getColorHSVF(" @ %color @ ", " @ labelled(%onOk, $pickRow, "ROW") @ ", " @
        labelled(%onCancel, $pickRow, "ROW") @ ")");
}
Insp.inspect(Thing);

%row = rowNamed("mode");
%popUp = %row.getObject(0);
echo("mode: " @ %row.getClassName() @ " showing " @ %popUp.getText() @ ", lists " @
     testPopUpEntries(%popUp));
%rows = rowsOf("Appearance");
%popUp.setText("Slow");
eval(%popUp.command);
echo("  a pick: mode " @ Thing.mode @ ", rows kept " @ (%rows $= rowsOf("Appearance")) @ ", shows " @
     rowNamed("mode").getObject(0).getText());
Thing.mode = "Nope";
Insp.inspect(Thing);
echo("  a text matching no label: mode " @ Thing.mode @ ", shows " @ rowNamed("mode").getObject(0).getText());

%row = rowNamed("visible");
%box = %row.getObject(0);
echo("visible: " @ %row.getClassName() @ ", ticked " @ %box.getValue() @ ", command " @ labelled(%box.command, %row, "ROW", %box, "BOX"));
%box.performClick();
echo("  a click: visible " @ Thing.visible @ ", ticked " @ %box.getValue());

%row = rowNamed("skin");
%popUp = %row.getObject(0);
echo("skin: " @ %row.getClassName() @ " showing " @ %popUp.getText());
echo("  lists Z to a: " @ (strstr(testPopUpEntries(%popUp), "ZuluProfile:0") <
                          strstr(testPopUpEntries(%popUp), "alphaProfile:0")));
%popUp.setText("alphaProfile");
eval(%popUp.command);
echo("  a pick: skin " @ Thing.skin @ ", command " @ labelled(%popUp.command, %row, "ROW", %popUp, "POPUP"));

%row = rowNamed("file");
%box = %row.getObject(1);
%button = %row.getObject(0);
echo("file: " @ %row.getClassName() @ " " @ %row.getExtent() @ ": box at " @ %box.getPosition() @
     ", " @ %box.getExtent() @ "; button at " @ %button.getPosition() @ ", " @ %button.getExtent() @
     " \"" @ %button.getText() @ "\"");
echo("  browse command: " @ labelled(%button.command, %row, "ROW"));

%row = rowNamed("tint");
%box = %row.getObject(1);
%button = %row.getObject(0);
echo("tint: " @ %row.getClassName() @ " box " @ %box.getText() @ ", button command " @ labelled(%button.command, %row, "ROW", %box, "BOX"));
$pickRow = %row;
eval(%button.command);
%row = rowNamed("shade");
echo("shade: " @ %row.getClassName() @ ", button command " @
     labelled(%row.getObject(0).command, %row, "ROW", %row.getObject(1), "BOX"));

echo("deleting the inspected object:");
Thing.delete();
for (%i = 0; %i < Insp.getCount(); %i++)
{
   %rows = Insp.getObject(%i).getObject(0);
   for (%j = 0; %j < %rows.getCount(); %j++)
      if (%rows.getObject(%j).getData() !$= "")
         echo("  a row still reads " @ %rows.getObject(%j).getData());
}
echo("  every row reads \"\", the editor's object \"" @ Insp.getInspectObject() @ "\"");
echo("a row made by script without a field or object:");
%row = new GuiInspectorField();
echo("  made " @ isObject(%row));
