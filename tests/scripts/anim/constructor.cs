// A shape constructor adds a walk from a sequence file to the hero and
// names two of its triggers; an object of the hero plays the walk and
// consumes the triggers it passed.
datablock TSShapeConstructor(HeroDts) {
   baseShape = "shapes/hero.dts";
   sequence0 = "shapes/hero_walk.dsq walk";
   animTrigger = "walk 0.5 footL";
   animTrigger = "walk 0.9 footR left";
};
new TestShapeObject(Hero) {
   shapeFile = "shapes/hero.dts";
};
%t = Hero.addThread();
Hero.setSequence(%t, "walk", 0);
Hero.advance(%t, 0.4);
echo("at 0.4: footL " @ Hero.checkAnimTrigger("footL", 0));
Hero.advance(%t, 0.6);
echo("after a cycle: footL " @ Hero.checkAnimTrigger("footL", 1) @ ", footR " @
     Hero.checkAnimTrigger("footR", 1));
echo("consumed: footL " @ Hero.checkAnimTrigger("footL", 1) @ ", footR " @
     Hero.checkAnimTrigger("footR", 1));
// Backward over both: constructor triggers set their bit in both directions.
Hero.setTimeScale(%t, -1);
Hero.advance(%t, 0.5);
echo("backward: footL " @ Hero.checkAnimTrigger("footL", 1) @ ", footR " @
     Hero.checkAnimTrigger("footR", 1));
echo("ground: " @ Hero.animateGround());
Hero.delete();
