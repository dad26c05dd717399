// The dialogue manager: both flags false at creation and script-set,
// findInstance's rule (by its name, of its class), and "shake": two calls
// add two shakes to the camera effects, which each run out after their own
// duration, one of amplitude 0 too (the controlled character "vorn" moves
// the camera effects on); a wrong count is refused.
exec("./mission.cs");
new DialogManager(DialogManager);
echo("new: inDialog " @ DialogManager.inDialog @ ", waiting " @ DialogManager.waiting);
DialogManager.inDialog = true;
DialogManager.waiting = "1";
echo("set: inDialog " @ DialogManager.inDialog @ ", waiting " @ DialogManager.waiting);
DialogManager.shake(0.1, 0, 3, 1);
DialogManager.shake(0.3, 2, 3, 1);
DialogManager.shake(1);
echo("two shakes: " @ testCameraFXCount());
function show(%label) { echo(%label @ ": " @ testCameraFXCount() @ " shakes"); }
schedule(200, 0, show, "after 0.2 s");
schedule(400, 0, show, "after 0.4 s");
schedule(450, 0, quit);
