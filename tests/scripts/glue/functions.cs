// The glue's small script functions: cleaning typed player names, what the
// control object is doing without a connection, and the server-side box
// search.
echo("-- player names");
%names = "__Bob  Smith" TAB "  " TAB "A,b.c'd`e" TAB "x_ _y" TAB "Abcdefghijklmnopqrstu";
for (%i = 0; %i < getFieldCount(%names); %i++)
   echo("\"" @ getField(%names, %i) @ "\" -> \"" @ strToPlayerName(getField(%names, %i)) @ "\"");

echo("a tab and a newline dropped: \"" @ strToPlayerName("ta\tb\nc") @ "\"");

echo("-- the control object without a connection");
echo("altitude " @ getControlObjectAltitude() @ ", speed " @ getControlObjectSpeed());

echo("-- box search");
new TestBoxObject(Here) { position = "0 0 0"; };
new TestBoxObject(There) { position = "5 0 0"; };
new TestBoxObject(Away) { position = "50 0 0"; };
new TestBoxObject(Other) { position = "1 0 0"; typeMask = 2; };
%first = containerFindFirst(1, "2 0 0", -4, 4, 4);
%found = %first.getName();
while ((%next = containerFindNext()) !$= "")
   %found = %found SPC %next.getName();
echo("type 1 within 4 of (2, 0, 0): " @ %found);
echo("after the last: \"" @ containerFindNext() @ "\" and again \"" @ containerFindNext() @ "\"");
// A result deleted before it is read is skipped.
containerFindFirst(1, "2 0 0", 4, 4, 4);
There.delete();
echo("There deleted, next: \"" @ containerFindNext() @ "\"");
echo("nothing there: \"" @ containerFindFirst(1, "500 500 500", 1, 1, 1) @ "\"");

echo("-- screenshot names");
screenShot("/tmp/shot.png", "PNG");
screenShot("../shot.png", "PNG");
