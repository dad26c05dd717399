// quit() stops the run: the frame that handles the quit is the last, so an
// event scheduled for later never runs and the tool does not wait for it.
echo("before quit");
schedule(1000, 0, echo, "still running after quit");
quit();
echo("the rest of the file still runs");
