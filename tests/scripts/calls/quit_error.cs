// A fatal error message ends the run when asserts are disabled (scriptrun
// disables them), with exit status 1.
echo("before");
quitWithErrorMessage("the game cannot go on");
echo("never printed");
