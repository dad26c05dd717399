// Recorded with "record", played back with "play" (the last argument): the
// playback must print what the recording printed, although the real time of
// every frame differs from run to run.
$mode = $Game::argv[$Game::argc - 1];
if ($mode $= "record")
   saveJournal("run.jrn");
else if ($mode $= "play")
   playJournal("run.jrn");

function onExit()
{
   echo("Virtual time at exit: " @ $Sim::Time);
}

// Each step holds its frame for a few milliseconds of real time, so the
// frames' real lengths, and with them the virtual clock, vary.
function step(%n)
{
   echo("Step " @ %n @ " at " @ getSimTime() @ ", virtual time " @ $Sim::Time);
   %start = getRealTime();
   while (getRealTime() - %start < 3 + %n % 3) {}
   if (%n < 6)
      schedule(10, 0, "step", %n + 1);
   else
      quit();
}

schedule(10, 0, "step", 1);
