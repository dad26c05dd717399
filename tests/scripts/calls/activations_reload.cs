// Helper of activations.cs: run again while its own function is running,
// which replaces the unit that function's code lives in.
$reloads++;
function reloadingDepth(%n)
{
   if (%n == 2)
      exec("activations_reload.cs");
   if (%n >= 4)
      return "end of load " @ $reloads;
   return %n @ "," @ reloadingDepth(%n + 1) @ "," @ %n;
}
