// The window commands scripts call: full screen and back, and the two that
// step away from the game (they leave full screen, pause the game and
// iconify the window; Xvfb has no window manager to show it).
function togglePauseMenu(%show)
{
   echo("togglePauseMenu(" @ %show @ ") in " @ (isFullScreen() ? "full screen" : "a window"));
}
function resetCanvas() {}

MacOSHideApp();
echo("-- to full screen:");
echo(toggleFullScreen() SPC isFullScreen() SPC getRes() SPC $pref::Video::fullScreen);
echo("-- hiding leaves full screen first:");
MacOSHideApp();
echo(isFullScreen() SPC getRes());
MAcOSTABToAnotherApp();
minimizeWindow();
