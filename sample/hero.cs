// The hero's game sequences: each comes from a sequence file beside the
// shape and is added to it, with the named triggers a character acts on,
// before any object shows the hero.
datablock TSShapeConstructor(HeroDts)
{
   baseShape = "shapes/hero.dts";
   sequence0 = "shapes/hero_root.dsq root";
   sequence1 = "shapes/hero_run.dsq run";
   sequence2 = "shapes/hero_attack.dsq attack";
   sequence3 = "shapes/hero_hit.dsq hit";
   sequence4 = "shapes/hero_death.dsq death";
   sequence5 = "shapes/hero_look.dsq look";
   sequence6 = "shapes/hero_block.dsq block";
   sequence7 = "shapes/hero_getUp.dsq getUp";
   sequence8 = "shapes/hero_talk.dsq talk";
   sequence9 = "shapes/hero_manualAnim0.dsq manualAnim0";
   sequence10 = "shapes/hero_combatidle.dsq combatidle";
   sequence11 = "shapes/hero_combatroot.dsq combatroot";
   sequence12 = "shapes/hero_throw.dsq throw";
   // Steps, the attack's trail, effect, sounds and blows, the prop a talk
   // takes in the hand and puts down, and the moment a throw lets go.
   animTrigger = "run 0.25 leftStep";
   animTrigger = "run 0.75 rightStep";
   animTrigger = "attack 0.1 startTrail 0";
   animTrigger = "attack 0.2 genericParticleEffect 2";
   animTrigger = "attack 0.3 combatSoundTrigger0";
   animTrigger = "attack 0.5 hit";
   animTrigger = "attack 0.55 combatHitSoundTrigger0";
   animTrigger = "attack 0.8 lastHit";
   animTrigger = "attack 0.9 endTrail 0";
   animTrigger = "talk 0.2 mountPropOn";
   animTrigger = "talk 0.8 mountPropOff";
   animTrigger = "throw 0.5 throwItem";
};
