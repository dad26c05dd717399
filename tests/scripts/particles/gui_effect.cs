// The GUI particle effect without a canvas: the emitter made when the
// datablock is assigned (also asleep) and dropped at sleep, emission at the
// control's canvas position only while visible, and a hidden control's
// particles waiting unaged.  Every step runs in this one script, so no
// frame advances anything in between.
datablock SpriteParticleDataBlock(Spark) {
   textureName[0] = "test/particles/red";
   lifetime = 1000;
   period = 100;
};
datablock NewParticleEmitterDataBlock(Sparks) { name[0] = "Spark"; };
datablock NewParticleEmitterDataBlock(OtherSparks) { name[0] = "Spark"; };

new GuiControl(Screen) { extent = "640 480";
   new GuiControl(Panel) { position = "100 50"; extent = "200 200";
      new GuiParticleEffect(Effect) { position = "20 30"; extent = "10 10"; direction = "0 0 0"; };
   };
};
echo("no datablock: emitter " @ testGuiEffectEmitter(Effect) @ ", particles " @ testGuiEffectParticles(Effect));
Effect.restart();
testGuiEffectAdvance(Effect, 500);
testWakeControl(Screen);
echo("awake without a datablock: emitter " @ testGuiEffectEmitter(Effect));
Screen.remove(Panel);

echo("-- asleep, the datablock assigned: an emitter at once");
Effect.emitterData = Sparks;
%first = testGuiEffectEmitter(Effect);
echo("emitter registered: " @ isObject(%first) @ " " @ %first.getClassName());
testGuiEffectAdvance(Effect, 500);
echo("after 500 ms: " @ testGuiEffectParticles(Effect) @ ", placed at " @
     getWords(testEmitterParticles(%first), 1, 4));
Effect.emitterData = OtherSparks;
echo("reassigned: the same emitter " @ (testGuiEffectEmitter(Effect) == %first) @ ", rebound and cleared: " @
     testGuiEffectParticles(Effect));
testGuiEffectAdvance(Effect, 300);
%before = testGuiEffectParticles(Effect);
Effect.setVisible(false);
testGuiEffectAdvance(Effect, 400);
echo("hidden: " @ %before @ " stays " @ testGuiEffectParticles(Effect));
Effect.setVisible(true);
testGuiEffectAdvance(Effect, 100);
echo("shown again, it goes on: " @ testGuiEffectParticles(Effect));
Effect.restart();
echo("restart resets it: " @ testGuiEffectParticles(Effect));

echo("-- waking keeps the emitter, sleeping deletes it");
Screen.add(Panel);
echo("awake: the same emitter " @ (testGuiEffectEmitter(Effect) == %first));
Screen.remove(Panel);
echo("asleep: emitter " @ testGuiEffectEmitter(Effect) @ ", the old one gone: " @ !isObject(%first));
Screen.add(Panel);
%second = testGuiEffectEmitter(Effect);
echo("awake again: a fresh emitter " @ (isObject(%second) && %second != %first));
%second.delete();
testGuiEffectAdvance(Effect, 100);
echo("an emitter deleted by script is forgotten: " @ testGuiEffectEmitter(Effect));

echo("-- bad fields");
new GuiParticleEffect(Bad) { emitterData = NoSuchEmitter; direction = "0 0 0"; };
echo("a datablock naming nothing: emitter " @ testGuiEffectEmitter(Bad));
Bad.emitterData = Spark;
echo("a particle datablock is no emitter datablock: " @ testGuiEffectEmitter(Bad));
Bad.delete();
