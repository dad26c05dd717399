// Unveil and drift controls, frames of 125 ms; `at(T, ...)` shows the state
// after T ms of frames.  The unveil control's base rectangle is its bounds
// while it is idle, also before its first frame.
function at(%ms, %text) { schedule(%ms + 125, 0, eval, %text); }

new GuiUnveilChildCtrl(Unveil) { position = "100 100"; extent = "400 60"; timeToUnveil = 0.5;
   new GuiControl(Child) { extent = "400 60"; };
};
function showUnveil(%label) { echo(%label @ ": " @ Unveil.position SPC Unveil.extent @ " child " @ Child.extent); }

at(125, "Unveil.prepareToUnveil(); showUnveil(\"prepared\"); Unveil.doWipe(); showUnveil(\"doWipe while prepared\");");
at(250, "showUnveil(\"prepared 125 ms\"); Unveil.unveil(); Unveil.doWipe();");
at(500, "showUnveil(\"unveiling 250 ms\");");
at(750, "showUnveil(\"unveiling 500 ms\");");

// wipeScale 2, wipeTime 1: one base extent a second, 1.3 times faster each frame.
at(875, "Unveil.wipeScale = 2; Unveil.doWipe();");
for (%i = 1; %i <= 5; %i++)
   at(875 + 125 * %i, "showUnveil(\"wipe frame " @ %i @ "\");");
at(1500, "Unveil.resetAfterWipe(); showUnveil(\"reset\");");
at(1625, "Unveil.wipeScale = 0.5; Unveil.doWipe();");
at(1750, "showUnveil(\"wipeScale 0.5, one frame\"); Unveil.resetAfterWipe();");
at(1875, "Unveil.wipeTime = 0; Unveil.wipeScale = \"nan\"; Unveil.doWipe();");
at(2000, "showUnveil(\"wipeTime 0, wipeScale nan, one frame\"); Unveil.resetAfterWipe(); Unveil.timeToUnveil = 0; Unveil.prepareToUnveil(); Unveil.unveil();");
at(2125, "showUnveil(\"timeToUnveil 0, one frame\");");
at(2250, "new GuiUnveilChildCtrl(FreshUnveil) { position = \"20 30\"; extent = \"200 40\"; }; FreshUnveil.prepareToUnveil();" @
         "echo(\"prepared before its first frame: \" @ FreshUnveil.position SPC FreshUnveil.extent);" @
         "new GuiUnveilChildCtrl(FreshWipe) { position = \"20 30\"; extent = \"200 40\"; wipeScale = 2; wipeTime = 0; }; FreshWipe.doWipe();");
at(2375, "echo(\"wiped to twice its size about its centre from before its first frame: \" @ FreshWipe.position SPC FreshWipe.extent);");

new GuiDriftCtrl(Drift) { position = "10 20"; visible = 0; driftVector = "100 -40"; };
function showDrift(%label) { echo(%label @ ": " @ Drift.position); }
at(250, "showDrift(\"hidden 250 ms\"); Drift.visible = 1;");
at(500, "showDrift(\"visible 250 ms\"); Drift.position = \"0 0\";");
at(625, "showDrift(\"moved by script, one frame on\"); Drift.visible = 0;");
at(875, "showDrift(\"hidden again\"); Drift.visible = 1; Drift.setDriftVector(\"20\");");
at(1000, "showDrift(\"vector 20 (y kept)\"); Drift.setDriftVector(\"\"); echo(\"  vector \" @ Drift.driftVector);");
