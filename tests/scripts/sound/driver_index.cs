// A driver index the machine does not have switches sound off; the game's
// scripts define SetFMODInitDriverIndexFailed, and this one does not.
FMODInit(0, 0, 5);
echo("play: " @ FMODPlayEvent("dovik_ep2/test/beep"));
