// The video functions of the options screens, on the 1920 x 1200 x 24 test
// desktop with the first window open (800 x 600).
function resetCanvas()
{
   echo("resetCanvas(): " @ getRes());
}

echo("desktop: " @ getDesktopResolution());
echo("list: " @ getResolutionList("OpenGL"));
echo("res: " @ getRes() @ ", initial: " @ getInitialRes() @ ", full screen: " @ isFullScreen());
echo("low res: " @ lowResDisplayDevice() @ ", driver: " @ getVideoDriverInfo());
echo("devices: " @ getDisplayDeviceList() @ ", full screen only: " @
     isDeviceFullScreenOnly("OpenGL"));
echo("vertical sync (Xvfb has no swap control): " @ setVerticalSync(1) SPC getVerticalSync());

echo("-- unknown devices");
echo("[" @ getResolutionList("Glide") @ "]");
echo("[" @ isDeviceFullScreenOnly("Glide") @ "]");
echo("[" @ setDisplayDevice("Glide") @ "]");

echo("-- clamped settings");
setAspectRatio(3);
echo(getAspectRatio());
setAspectRatio(0.5);
echo(getAspectRatio());
setAspectRatio(1.78);
echo(getAspectRatio());
setSafeFrame(-1);
echo(getSafeFrame());
setSafeFrame(2);
echo(getSafeFrame());
echo(getResolutionScale());

echo("-- bit depth only in full screen");
echo(switchBitDepth());

echo("-- a depth of 24 keeps 32");
echo(setRes(1024, 768, 24));
echo("prefs: " @ $pref::Video::resolution @ ", " @ $pref::Video::fullScreen);

echo("-- the same mode again does nothing");
echo(setScreenMode(1024, 768, 32, false));

echo("-- stepping up to the largest entry, and staying there");
echo(nextResolution() SPC getRes());
echo(nextResolution() SPC getRes());
echo(nextResolution() SPC getRes());

echo("-- clipHigh shortens the list for good");
$pref::Video::clipHigh = true;
echo(getResolutionList("OpenGL"));
$pref::Video::clipHigh = false;
echo(getResolutionList("OpenGL"));
echo(prevResolution() SPC getRes());

echo("-- the current device set again after a mode change: textures and shaders down and up once");
echo(setDisplayDevice("OpenGL"));
