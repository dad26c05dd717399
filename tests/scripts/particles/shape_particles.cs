// Shape particles: a datablock whose shape does not load still gives
// particles that are born, move and age (and draw nothing); one whose shape
// loads gives each particle its own instance.
datablock TSShapeParticleDataBlock(Missing) {
   shapeName = "shapes/none.dts";
   lifetime = 1000;
   period = 50;
   ejectionVelocity = 2;
};
datablock NewParticleEmitterDataBlock(MissingShapes) { name[0] = "Missing"; };
%emitter = testParticleEmitter(MissingShapes);
testEmitParticles(%emitter, "0 0 0 1 0 0 0", 200);
%first = testEmitterParticles(%emitter);
testEmitParticles(%emitter, "0 0 0 1 0 0 0", 200);
%second = testEmitterParticles(%emitter);
echo("particles without a shape: " @ getWord(%first, 0) @ " then " @ getWord(%second, 0) @
     ", spread " @ (getWord(%second, 3) - getWord(%second, 1) > 0));
%emitter.delete();
