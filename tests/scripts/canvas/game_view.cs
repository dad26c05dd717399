// The game view: nothing is drawn without a connection to the server; with
// one, it looks through the control camera, so a point straight ahead of
// the camera lies at the view's centre.
exec("./canvasSteps.cs");
createCanvas("Game view");
new GuiControlProfile(GuiDefaultProfile) { modal = true; };
datablock CameraData(CamData) { category = "cameras"; };

new GuiControl(Screen) { Extent = "1280 800";
   new GameTSCtrl(View) { Position = "0 0"; Extent = "1280 800"; };
};
Canvas.setContent(Screen);

function step1() { $frames = $TSControl::frameCount; }
function step2()
{
   echo("without a connection nothing is drawn: " @ ($TSControl::frameCount == $frames));
   new GameConnection(ServerConnection);
   echo("connect: [" @ ServerConnection.connectLocal() @ "]");
   LocalClientConnection.activateGhosting();
   new Camera(Cam) { dataBlock = CamData; };
   LocalClientConnection.setControlObject(Cam);
   schedule(500, 0, looking);
}
runSteps();

function looking()
{
   %p = View.project(0, 10, 100);
   echo("drawn: " @ ($TSControl::frameCount > $frames) @ "; 10 ahead of the camera at " @
        mFloor(getWord(%p, 0) + 0.5) SPC mFloor(getWord(%p, 1) + 0.5) @ ", depth in 0..1 " @
        (getWord(%p, 2) > 0 && getWord(%p, 2) < 1));
   ServerConnection.delete();
}
