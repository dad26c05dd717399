// A GuiFlash control on the canvas, frames of 100 ms: loading, playing,
// finishing, fscommands, variables and method calls, the mouse and keys,
// restarting, sleeping and the colour conversions.  `at(T, ...)` runs after
// the frames up to T ms.
function at(%ms, %text) { schedule(%ms + 100, 0, eval, %text); }
$fontPath = "fonts";
function resetCanvas() {}
createCanvas("Flash");
new GuiControlProfile(GuiDefaultProfile) { modal = true; };
new GuiCursor(DefaultCursor) { bitmapName = "ui/DefaultCursor"; hotSpot = "1 1"; };
Canvas.setCursor(DefaultCursor);
new ActionMap(GlobalActionMap);
GlobalActionMap.push();
new ActionMap(PlayMap);
PlayMap.push();

new GuiControl(Screen) { Extent = "1280 800";
   new GuiFlash(Clip) { Position = "0 0"; Extent = "320 240"; };
};
Canvas.setContent(Screen);
function Clip::onFinished(%this) { echo("onFinished at frame " @ %this.getFlashVariable("_currentframe") @ ", playing " @ %this.isPlaying()); }
function show(%label) { echo(%label @ ": movie \"" @ Clip.movieName @ "\" frame \"" @ Clip.getFlashVariable("_currentframe") @ "\" playing " @ Clip.isPlaying()); }

echo("fields: backgroundAlpha " @ Clip.backgroundAlpha @ ", loopMovie " @ Clip.loopMovie);
Clip.loadMovie("notAMovie.swf");
show("a text file named .swf");
Clip.loadMovie("clip.swf");
show("loaded");
Clip.loadMovie("");
show("an empty name leaves it");
at(300, "show(\"stopped 300 ms later\"); Clip.playMovie();");
at(500, "show(\"playing 200 ms\");");
// Frame 2's fscommands: the script texts run on the next event pass.
at(1100, "show(\"before the end\");");

// Calls and variables.
at(1300, "echo(\"add(2, 3) = \" @ Clip.callMethod(\"add\", \"%d %d\", 2, 3)); echo(\"a format asking for more: \\\"\" @ Clip.callMethod(\"add\", \"%d %d\", 2) @ \"\\\"\"); Clip.setFlashVariable(\"crapID\", 42); echo(\"crapID \" @ Clip.getFlashVariable(\"_root.crapID\"));");
at(1400, "Clip.restartMovie(); show(\"restarted\"); echo(\"crapID kept: \" @ Clip.getFlashVariable(\"_root.crapID\"));");
// A 2 s frame advances 0.5 s at most: the playback speed doubles it, 0 freezes.
at(1500, "setFlashPlaybackSpeed(2); show(\"speed 2, 100 ms on\");");
at(1600, "setFlashPlaybackSpeed(0); show(\"speed 2, 200 ms on\");");
at(1800, "show(\"speed 0, 200 ms on\"); setFlashPlaybackSpeed(1); Clip.pauseMovie();");
at(2000, "show(\"paused 200 ms\"); Clip.unPauseMovie(); Clip.dumpMovie(); show(\"dumped\");");

// The mouse in movie pixels: the 320 x 240 control shows 640 x 480.
at(2100, "Clip.loadMovie(\"clip.swf\"); pushSdlEvent(\"motion\", 60, 80, 0, 0);");
at(2300, "echo(\"mouse at local (96, 48): \" @ Clip.getFlashVariable(\"_xmouse\") SPC Clip.getFlashVariable(\"_ymouse\")); pushSdlEvent(\"mousedown\", 1);");
at(2400, "pushSdlEvent(\"mouseup\", 1);");
at(2500, "echo(\"after a press: \" @ Clip.getFlashVariable(\"_xmouse\") SPC Clip.getFlashVariable(\"_ymouse\"));");
function Clip::onMouseDown(%this, %text) { echo("onMouseDown \"" @ %text @ "\""); }
function Clip::onMouseUp(%this, %text) { echo("onMouseUp \"" @ %text @ "\""); }

// The mini-game loops until Space; a looping movie ends only by _root.done.
at(2600, "Clip.loadMovie(\"minigame.swf\", true); Clip.playMovie();");
at(3000, "show(\"the mini-game after 400 ms\"); Clip.SpaceBarPressed(1);");
at(3200, "show(\"after Space\"); echo(\"done: \" @ Clip.getFlashVariable(\"_root.done\"));");

// Mouse.hide and Mouse.show from the movie.
at(3300, "Clip.loadMovie(\"mouse.swf\"); echo(\"after loading: hidden \" @ isFlashMouseHidden() @ \", cursor \" @ Canvas.isCursorOn()); Clip.playMovie();");
at(3500, "echo(\"playing: hidden \" @ isFlashMouseHidden() @ \", cursor \" @ Canvas.isCursorOn());");

// Sleeping unloads the movie; waking loads nothing.
at(3600, "Clip.loadMovie(\"clip.swf\"); Canvas.setContent(new GuiControl(Empty)); show(\"asleep\"); Canvas.setContent(Screen); show(\"awake\");");

echo("colours: " @ Clip.convertColorFToHexColorAsString("1 0.5 0") SPC Clip.convertColorFToHexColor("1 0.5 0") SPC
     Clip.convertColorIToHexColor("255 128 0") SPC Clip.convertColorIToHexColorAsString("255 128 0") SPC
     Clip.convertColorIToHexColorAsString("4096 0 1"));
echo("CreateFlashCache of a missing movie: " @ CreateFlashCache("missing.swf"));
echo("CreateFlashCache: " @ CreateFlashCache("minigame.swf") @ ", cache made: " @ isFile("minigame.swf.csh"));
