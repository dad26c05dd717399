// $Con::File and $Con::Root name the file of the running script whenever a
// call from the engine (a scheduled call here) starts it, whatever script
// did to the two variables in between: set them to other texts, or deleted
// them (they are then plain variables, set again on every such call).

function showFile(%label) { echo(%label, ": ", $Con::File, " [", $Con::Root, "]"); }
showFile("direct");
schedule(1, 0, showFile, "scheduled");

function changeThenShow()
{
   $Con::File = "changed.cs";
   $Con::Root = "elsewhere";
   echo("changed: ", $Con::File, " [", $Con::Root, "]");
   schedule(1, 0, showFile, "after a change");
}
schedule(2, 0, changeThenShow);

function deleteThenShow()
{
   deleteVariables("$Con::File");
   deleteVariables("$Con::Root");
   echo("deleted: [", $Con::File, "] [", $Con::Root, "]");
   schedule(1, 0, showFile, "after deleting");
   schedule(2, 0, changeThenShow);
}
schedule(4, 0, deleteThenShow);
