// The "Dynamic Fields" section: the "Add Field" strip, renaming a field by
// its name box, values typed with escapes, the delete button, and names
// that are not field names.
exec("./inspectorSteps.cs");

new InspectorTestObject(Thing);
Insp.inspect(Thing);
$dynamic = sectionNamed("Dynamic Fields");
echo("no dynamic fields: " @ $dynamic.getExtent());

function clickStrip()
{
   %p = $dynamic.getGlobalPosition();
   clickAt(getWord(%p, 0) + 9, getWord(%p, 1) + 40);
}
function nameBox(%row) { return %row.getObject(1); }
function valueBox(%row) { return %row.getObject(0); }
function deleteButton(%row) { return %row.getObject(2); }

$steps = "addOne addTwo grown rename";
function addOne()
{
   clickStrip();
   next();
}
function addTwo()
{
   echo("Add Field: NewDynamicField = \"" @ Thing.NewDynamicField @ "\"");
   Thing.NewDynamicField = "changed";
   clickStrip();
   next();
}
function grown()
{
   echo("Add Field again: NewDynamicField = \"" @ Thing.NewDynamicField @ "\"");
   schedule(200, 0, collapse);
}
function clickHeader()
{
   %p = $dynamic.getGlobalPosition();
   clickAt(getWord(%p, 0) + 100, getWord(%p, 1) + 9);
}
// The section that fitted its first row stayed open: its header collapses
// it, and a second click opens it again.
function collapse()
{
   echo("the section fits its row: " @ $dynamic.getExtent());
   clickHeader();
   schedule(200, 0, reopen);
}
function reopen()
{
   echo("a click on its header: " @ $dynamic.getExtent());
   clickHeader();
   schedule(200, 0, rename);
}
function rename()
{
   echo("a second click: " @ $dynamic.getExtent());
   %row = rowNamed("NewDynamicField");
   echo("the row's name box " @ labelled(nameBox(%row).getName(), Thing, "THING") @ ": " @ nameBox(%row).getPosition() @ ", " @
        nameBox(%row).getExtent() @ "; delete button at " @ deleteButton(%row).getPosition() @ ", " @
        deleteButton(%row).getExtent());
   echo("  its command: " @ labelled(deleteButton(%row).command, Thing, "THING", Insp, "INSP"));

   echo("rename to the same name in other letters:");
   %row.renameField("newdynamicfield");
   echo("  still " @ testInspectorRowName(%row));
   echo("rename to names that are not field names:");
   %row.renameField("x;quit();");
   %row.renameField("");
   %row.renameField("2nd");
   echo("  still " @ testInspectorRowName(%row) @ " = \"" @ Thing.NewDynamicField @ "\"");
   echo("rename to a declared field:");
   %row.renameField("count");
   echo("  count reads " @ Thing.count @ ", NewDynamicField still \"" @ Thing.NewDynamicField @ "\"");

   echo("rename by the name box:");
   nameBox(%row).setText("Greeting");
   eval(nameBox(%row).altCommand);
   echo("  Greeting = \"" @ Thing.Greeting @ "\", NewDynamicField = \"" @ Thing.NewDynamicField @
        "\", the row is " @ testInspectorRowName(%row));
   echo("  the value box now runs: " @
        labelled(valueBox(%row).altCommand, Thing, "THING", valueBox(%row), "BOX"));

   echo("a value typed with an escape:");
   %row = rowNamed("Greeting");
   Insp.inspect(Thing);
   %row = rowNamed("Greeting");
   valueBox(%row).setText("a\\tb");
   eval(valueBox(%row).altCommand);
   echo("  stored a tab " @ (Thing.Greeting $= "a\tb") @ ", the box shows " @ valueBox(%row).getText());

   echo("the delete button:");
   eval(deleteButton(%row).command);
   echo("  Greeting = \"" @ Thing.Greeting @ "\", row gone " @ (rowNamed("Greeting") == 0) @
        ", the open section empty again " @ sectionNamed("Dynamic Fields").getExtent());

   echo("a field whose name is no identifier is deleted by a quoted name:");
   Thing.setFieldValue("odd\"name;", "1");
   Insp.inspect(Thing);
   %row = rowNamed("odd\"name;");
   echo("  " @ labelled(deleteButton(%row).command, Thing, "THING", Insp, "INSP"));
   eval(deleteButton(%row).command);
   echo("  gone " @ (Thing.getFieldValue("odd\"name;") $= ""));

   echo("a value of 5000 characters:");
   %long = "";
   for (%i = 0; %i < 500; %i++)
      %long = %long @ "0123456789";
   Thing.Long = %long;
   Insp.inspect(Thing);
   %row = rowNamed("Long");
   echo("  the row reads " @ strlen(%row.getData()) @ ", its box shows " @
        strlen(valueBox(%row).getText()));
   eval(valueBox(%row).altCommand);
   echo("  confirmed: " @ strlen(Thing.Long) @ " stored");
}
next();
