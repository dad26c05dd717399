// Threads on a walker: key counts and the cyclic limit, a path advance with
// its trigger lines, ground motion, transitions, node states and object states.
new TestShapeObject(Walker) {
   shapeFile = "shapes/walker.dts";
};
%t = Walker.addThread();
echo("thread " @ %t @ ", another " @ Walker.addThread());

Walker.setSequence(%t, "spin", 1.0);
echo("spin: keys " @ Walker.getKeyframeCount(%t) @ ", set to 1 stands at " @ Walker.getPos(%t));
Walker.setSequence(%t, "lift", 1.0);
echo("lift: set to 1 stands at " @ Walker.getPos(%t) @ ", at end " @ Walker.isThreadAtEnd(%t));
Walker.setSequence(%t, "nosuch", 0);

// 0.9 + 0.3 of the stride crosses the end: triggers at 0.95 and 0.1 fire.
Walker.setSequence(%t, "stride", 0.9);
Walker.setDebugTriggers(1);
Walker.advance(%t, 0.6);
Walker.setDebugTriggers(0);
echo("stride at " @ Walker.getPos(%t) @ ", duration " @ Walker.getDuration(%t));
echo("ground: " @ Walker.animateGround());
echo("ground again: " @ Walker.animateGround());
Walker.animate();
echo("hip: " @ Walker.getNodeTransform("hip"));
echo("no named triggers: " @ Walker.checkAnimTrigger("footL", 1));

// A transition that does not play the new sequence, then one pulled back
// below its start: the thread returns to the stride where it stood.
Walker.transitionToSequence(%t, "lift", 0.5, 1, false);
echo("in transition " @ Walker.isInTransition(%t) @ ", duration " @ Walker.getDuration(%t));
Walker.advance(%t, 0.25);
echo("transition at " @ Walker.getPos(%t));
Walker.advance(%t, -0.5);
echo("back: in transition " @ Walker.isInTransition(%t) @ ", at " @ Walker.getPos(%t) @
     ", duration " @ Walker.getDuration(%t));
Walker.transitionToSequence(%t, "lift", 0.5, 0, true);
echo("a transition of 0 s: in transition " @ Walker.isInTransition(%t) @ ", at " @
     Walker.getPos(%t));

// Visibility and frames follow the lift's keys (the first key only).
Walker.animate();
echo("flag at 0.5: " @ Walker.getObjectState("flag"));
Walker.setPos(%t, 0.2);
Walker.animate();
echo("flag at 0.2: " @ Walker.getObjectState("flag"));

// Node states: hands off brings no-blend; masks are only added.
Walker.setNodeAnimationState("leg", 0x20);
echo("leg state " @ Walker.getNodeAnimationState("leg"));
Walker.setNodeAnimationState("hip", 3);
Walker.setNodeAnimationState("hip", 1);
echo("hip state " @ Walker.getNodeAnimationState("hip"));
Walker.setTimeScale(%t, -1);
Walker.advance(%t, 0.1);
echo("backward to " @ Walker.getPos(%t));
Walker.delete();
