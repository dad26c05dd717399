// Shape particles in the drawn scene: a particle of the glass shape (a blue
// opaque frame under a half transparent pane) draws only its opaque frame,
// and only its pane when its datablock has `hasTransparency`; shape
// particles take the lights of the "Props" mask, so a light of the "Actors"
// mask leaves them dark.  The camera at the origin looks along y; the
// particle stands 10 units ahead (one unit is 10 pixels), its frame on rows
// 95 to 100 and its pane above.

datablock TSShapeParticleDataBlock(Plain)
{
   shapeName = "shapes/glass.dts";
   lifetime = 0;
   rho = 0;
   ejectionVelocity = 0;
};
datablock TSShapeParticleDataBlock(Clear : Plain) { hasTransparency = true; };
datablock NewParticleEmitterDataBlock(PlainPanes) { name[0] = "Plain"; };
datablock NewParticleEmitterDataBlock(ClearPanes) { name[0] = "Clear"; };

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();
new Light(Fill) { type = "Ambient"; color = "1 1 1 1"; scale = "1000 1000 1000"; mask = "Actors"; };
schedule(300, 0, drawn);

function particleOf(%emitterData)
{
   %emitter = testParticleEmitter(%emitterData);
   testEmitParticles(%emitter, "0 10 0 1 0 0 0", 100);
   return %emitter;
}

function frameAndPane(%file)
{
   testRenderScene("0 0 0 1 0 0 0", 90, 200, 200, %file);
   return "frame " @ testImagePixel(%file, 100, 97) @ ", pane " @ testImagePixel(%file, 100, 80);
}

function drawn()
{
   %plain = particleOf(PlainPanes);
   echo("lit by an Actors light: " @ frameAndPane("actors.png"));
   Fill.mask = "Props";
   schedule(100, 0, lit, %plain);
}

function lit(%plain)
{
   echo("lit by a Props light: " @ frameAndPane("props.png"));
   %plain.delete();
   %clear = particleOf(ClearPanes);
   echo("with hasTransparency: " @ frameAndPane("clear.png"));
   %clear.delete();
   ServerConnection.delete();
}
