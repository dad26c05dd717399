// Stepping the world from script: testStepPhysics(seconds) steps it as a
// frame of that length would, in steps of 1/60 s, at most five a frame.
// Active colliders hear of every step and are asked about every contact;
// hard collidees meet them in every step, soft ones once a frame.
new TestBoxObject(Floor) {
   objectBox = "-10 -10 -1 10 10 0";
   physicsShape = "box";
   categoryBits = 1;
};
new TestBoxObject(Crate) { position = "3 0 0.5"; categoryBits = 32768; };
new TestBoxObject(Walker) {
   position = "0 0 0.5";
   categoryBits = 16384;
   collideBits = 1;
   activeCollider = true;
};
new TestBoxObject(Pusher) {
   position = "3 0 1";
   categoryBits = 16384;
   collideBits = 32769;
   activeCollider = true;
};
new TestBoxObject(Ghost) {
   position = "-3 0 0.5";
   categoryBits = 16384;
   collideBits = 1;
   activeCollider = true;
   refuseContacts = true;
};
new TestBoxObject(Bystander) { position = "6 0 0.5"; categoryBits = 16384; collideBits = 1; };

function report(%when)
{
   echo(%when);
   for (%i = 0; %i < 3; %i++)
   {
      %name = getWord("Walker Pusher Ghost", %i);
      echo("  ", %name, ": steps ", %name.getStepCount(), ", contacts ", %name.getContactCount());
   }
}

// Numbers reach the function as text, so half a step is written out.
testStepPhysics("0.00833334");
report("half a step:");
testStepPhysics("0.00833334");
report("the other half:");
testStepPhysics(1);
report("a second (five steps, the rest dropped):");
testStepPhysics(0.06);
report("0.06 s (three steps, 0.01 s carried over):");
testStepPhysics(0.01);
report("0.01 s more (one step):");
testStepPhysics(-1);
report("time going back:");
testStepPhysics(2);
report("two seconds:");
echo("a collider that is not listed hears nothing: ", Bystander.getStepCount(), " ",
     Bystander.getContactCount());

// The script functions of the physics layer: the drawing switch takes any
// arguments, CFM and ERP exactly two.
vodeToggleCollisionRender();
vodeToggleCollisionRender(1, 2);
vodeSet_CFM_ERP(0.00001);
vodeSet_CFM_ERP(0.00001, 0.2, 1);
vodeSet_CFM_ERP(0.00001, 0.2);

Floor.delete();
Crate.delete();
Walker.delete();
Pusher.delete();
Ghost.delete();
Bystander.delete();
