// A movie's soundPlay and soundStop fscommands reach the sound system with
// their event paths.  Frames of 100 ms; `at(T, ...)` runs after the frames
// up to T ms.
function at(%ms, %text) { schedule(%ms + 100, 0, eval, %text); }
function resetCanvas() {}
createCanvas("Sounds");
FMODInit();
new GuiControl(Screen) { Extent = "1280 800"; new GuiFlash(Clip) { Extent = "320 240"; }; };
Canvas.setContent(Screen);
Clip.loadMovie("sounds.swf");
Clip.playMovie();
echo("before the movie plays anything:");
FMODDumpCurrentlyPlayingInfoToConsole();
at(200, "echo(\"after frame 1 (soundPlay):\"); FMODDumpCurrentlyPlayingInfoToConsole();");
at(400, "echo(\"after frame 3 (soundStop):\"); FMODDumpCurrentlyPlayingInfoToConsole();");
