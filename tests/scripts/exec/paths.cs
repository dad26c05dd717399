// Script paths expand against the running script's file.
exec("game/scripts/ui/menu.cs");
echo("back in ", $Con::File);
echo("~ without a folder: ", expandFilename("~/a"));
echo(".. without a folder: [", expandFilename("../b"), "]");
echo("plain: ", expandFilename("plain/c.cs"));
