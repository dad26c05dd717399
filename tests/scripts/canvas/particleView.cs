// A GUI control drawing an emitter of its own (TestParticleView): a white
// glow at the view's centre over the black clear colour, while the scene,
// drawn from the same place, never shows that emitter.
exec("./canvasSteps.cs");
createCanvas("Particles");
new GuiControlProfile(GuiDefaultProfile) { opaque = true; fillColor = "0 0 0 255"; modal = true; };

datablock SpriteParticleDataBlock(GlowSprite)
{
   textureName[0] = "dovik/data/particles/glow";
   billboard = true;
   rho = 0;
   lifetime = 1000;
   period = 500;
   emitOnCreation = true;
   sizeX[0] = 4;
   lockScaleToX = true;
};
datablock NewParticleEmitterDataBlock(GlowEmitter) { name[0] = "GlowSprite"; };

new GuiControl(Screen) { Extent = "1280 800";
   new TestParticleView(View) { emitterData = GlowEmitter; Position = "0 0"; Extent = "1280 800"; };
};
Canvas.setContent(Screen);

function check(%what, %x, %y, %want) { checkPixel("view.png", %what, %x, %y, %want); }
function step1() {}
function step2() {}
function step3() { screenShot("view.png", "PNG"); }
function stepsDone()
{
   // The canvas fills (0, 50, 800, 500) of the window; its centre is
   // (400, 250), where the cursor sits.
   %p = testImagePixel("view.png", 404, 250);
   echo("glow beside the centre, bright and grey: " @ (getWord(%p, 0) > 200 &&
        getWord(%p, 0) == getWord(%p, 1) && getWord(%p, 1) == getWord(%p, 2)));
   check("black beside it", 400, 50, "0 0 0");
   testRenderScene("0 0 0 1 0 0 0", 90, 200, 200, "scene.png");
   echo("the scene leaves it to the control: " @ testImagePixel("scene.png", 100, 100));
   quit();
}
runSteps();
