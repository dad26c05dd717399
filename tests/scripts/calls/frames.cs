// Local frames come back at the depth they were left: each call must still
// see only its own variables, whatever an earlier call at the same depth,
// a text evaluated on its locals or a deleted variable left behind.

// Each depth makes a local of its own through eval, on the calling frame.
function evalDepth(%n)
{
   eval("%seen" @ %n @ " = " @ %n @ ";");
   echo("evalDepth ", %n, ": [", %seen0, "] [", %seen1, "] [", %seen2, "] [", %seen3, "]");
   if (%n < 3)
      evalDepth(%n + 1);
   echo("evalDepth ", %n, " after: [", %seen0, "] [", %seen1, "] [", %seen2, "] [", %seen3, "]");
}
evalDepth(0);

// The same depths again through functions that keep only their parameters,
// then through one that makes a local: nothing of the eval frames shows.
function plain(%n, %m)
{
   if (%n < 3)
      plain(%n + 1, %m);
   echo("plain ", %n, " ", %m, ": [", %seen0, "] [", %seen1, "] [", %local, "]");
}
function withLocal(%n)
{
   if (%n < 3)
      withLocal(%n + 1);
   %local = "made at " @ %n;
   echo("withLocal ", %n, ": ", %local);
}
plain(0, "first");
withLocal(0);
plain(0, "second");
evalDepth(1);
plain(0, "third");

// A variable evaluated away and made again within one call, read each time.
function remade(%v)
{
   %x = %v;
   echo("remade: [", %x, "]");
   eval("%x = \"\";");
   echo("remade emptied: [", %x, "]");
   %x = %v @ "!";
   echo("remade again: [", %x, "]");
}
remade(1);
remade(2);

// The frames a backtrace lists at depth, from an evaluated text as well.
function traced(%n)
{
   if (%n > 0)
      return traced(%n - 1);
   backtrace();
   eval("backtrace();");
   return "done";
}
echo(traced(2));
echo(traced(1));
