// Plays until it is told to quit: a timed call that always schedules the
// next one.  Used to interrupt a running game.
function onExit()
{
   echo("Goodbye.");
}

function again()
{
   schedule(50, 0, "again");
}

again();
echo("Ready.");
