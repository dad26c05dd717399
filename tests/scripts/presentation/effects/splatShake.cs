// Splat and shake controls, frames of 125 ms; `at(T, ...)` shows the state
// after T ms of frames.  A splat control's base rectangle is its bounds
// while no splat runs, also before its first frame.
function at(%ms, %text) { schedule(%ms + 125, 0, eval, %text); }

new GuiSplatCtrl(Splat) { position = "200 100"; extent = "100 50"; scaleFactor = 1.5; };
function Splat::onDoneSplat(%this) { echo("onDoneSplat at " @ %this.position SPC %this.extent); }
function showSplat(%label) { echo(%label @ ": " @ Splat.position SPC Splat.extent @ " splatting " @ Splat.isSplatting()); }

at(125, "Splat.splat(); showSplat(\"1.5 from 100 x 50\");");
at(250, "Splat.splat(); showSplat(\"1.5 again, restarted\");");
at(875, "Splat.scaleFactor = 2; Splat.timeToSplat = 1; Splat.splat(); showSplat(\"2\");");
at(1125, "showSplat(\"after 250 ms\"); Splat.setPosition(300, 200); showSplat(\"moved\");");
at(1375, "showSplat(\"after 500 ms\");");
at(1500, "Splat.scaleFactor = 1; Splat.splat(); showSplat(\"factor 1\");");
at(1625, "showSplat(\"one frame on\");");
at(1750, "Splat.scaleFactor = 0.5; Splat.splat(); showSplat(\"0.5\");");
at(2250, "showSplat(\"after 500 ms\");");
at(2750, "showSplat(\"after 1 s\");");
// Times and factors that could not ease end on the next frame.
at(2875, "Splat.scaleFactor = 3; Splat.timeToSplat = 0; Splat.splat();");
at(3000, "showSplat(\"timeToSplat 0, one frame on\"); Splat.timeToSplat = \"nan\"; Splat.scaleFactor = -2; Splat.splat(); showSplat(\"factor -2\");");
at(3125, "showSplat(\"factor -2, one frame on\");");
at(3250, "new GuiSplatCtrl(Fresh) { position = \"10 10\"; extent = \"40 20\"; scaleFactor = 1.5; }; Fresh.splat();" @
         "echo(\"1.5 from 40 x 20 before its first frame: \" @ Fresh.position SPC Fresh.extent);");

// The y offset starts at a random phase: only x is shown.
new GuiShakeCtrl(Shake) { position = "40 30"; extent = "10 10"; };
function showShake(%label) { echo(%label @ ": x " @ getWord(Shake.position, 0) @ " shaking " @ Shake.isShaking() @ " timer " @ Shake.shakeTimer()); }
echo("shake defaults: duration " @ Shake.getDuration() @ " amplitude " @ Shake.shakeAmplitude @ " frequency " @ Shake.shakeFrequency @ " falloff " @ Shake.shakeFalloff);
Shake.shakeAmplitude = 20;
Shake.shakeFrequency = 2;
Shake.shakeDuration = 0.5;
Shake.shake();
showShake("started");
at(125, "showShake(\"125 ms, a quarter turn\"); Shake.shakeAmplitude = 99; Shake.shake(); echo(\"  a second shake ignored\");");
at(250, "showShake(\"250 ms, half a turn\");");
at(375, "showShake(\"375 ms\");");
at(500, "showShake(\"500 ms, back at rest\");");
at(625, "Shake.shakeDuration = 0; Shake.shake();");
at(750, "showShake(\"duration 0, one frame on\");");
