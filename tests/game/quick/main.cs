// Starts, shows how it was called, and quits.
echo("Arguments: " @ $Game::argc);
quit();
