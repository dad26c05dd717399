// Cover props: the damaged state that each hit-point count shows, stepping
// through the states, destruction once (its decal, the covered marker's
// protections, the callbacks), pending damage, reset, texts of damaged
// states that are too long or have no number, and the selection flag on
// the client copy.
new GameConnection(ServerConnection);
ServerConnection.connectLocal();
LocalClientConnection.activateGhosting();

function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}
function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}

new TSStatic(Floor) { shapeName = "shapes/floor.dts"; };
datablock DecalData(Scorch) { textureName = "t/scorch"; sizeX = 2; sizeY = 2; };
datablock StatePropState(StartState) { name = "start"; };
datablock StatePropState(CrackedState) { name = "cracked"; };
datablock StatePropState(BrokenState) { name = "broken"; };
datablock StatePropState(RubbleState) { name = "rubble"; };
datablock StatePropState(DestroyedState) { name = "destroyed"; };
datablock StateProp(CrateProp)
{
   states[0] = StartState;
   states[1] = CrackedState;
   states[2] = BrokenState;
   states[3] = RubbleState;
   states[4] = DestroyedState;
};
new Marker(Hideout) { position = "3 0 0"; MeleeAttackProtected = true; RangedAttackProtected = true; };

function onCoverDestroyed() { echo("  onCoverDestroyed"); }
function CombatStatePropInstance::testPropDestroyed(%this) { echo("  testPropDestroyed " @ %this.getName()); }

// "hitPoints pending selected states" and the state shown.
function show(%prop) { return testCoverProp(%prop) @ " " @ %prop.stateName; }

function hitTo(%prop, %left)
{
   %prop.resetState();
   testCoverPendingDamage(%prop, %prop.getHitPoints() - %left);
   testCoverApplyDamage(%prop);
   echo("  " @ %left @ ": " @ show(%prop));
}

new CombatStatePropInstance(Crate)
{
   prop = CrateProp;
   hitPoints = 100;
   intermediateStates[0] = "cracked 75";
   intermediateStates[1] = "broken 40";
   intermediateStates[2] = "rubble 10";
   coveredMarkerName = "Hideout";
   destructionDecalName = "Scorch";
   position = "3 0 0";
};
echo("new: " @ show(Crate));
echo("picked as a character, not as a static shape: category bits " @ getWord(testStatePropPhysics(Crate), 4));
echo("-- damage to each count (80 keeps the state shown)");
%counts = "80 75 41 40 11 10 1 80";
for (%i = 0; %i < getWordCount(%counts); %i++)
   hitTo(Crate, getWord(%counts, %i));
hitTo(Crate, 0);
echo("  marker protections " @ Hideout.MeleeAttackProtected @ " " @ Hideout.RangedAttackProtected);
testListDecals();
echo("-- destroyed again: no decal, no callbacks");
Crate.setDestroyed();
testCoverPendingDamage(Crate, 10);
testCoverApplyDamage(Crate);
echo("  " @ show(Crate));
testListDecals();
echo("-- reset after destruction: full hit points, still destroyed");
Crate.resetState();
echo("  " @ show(Crate));

echo("-- stepping from full hit points; a destroyed prop steps no further (no second callback)");
new CombatStatePropInstance(Wall)
{
   prop = CrateProp;
   coveredMarkerName = "Hideout";
   hitPoints = 100;
   intermediateStates[0] = "cracked 75";
   intermediateStates[1] = "broken 40";
   intermediateStates[2] = "rubble 10";
};
for (%i = 0; %i < 5; %i++)
{
   Wall.selectNextDamagedState();
   echo("  " @ Wall.getHitPoints() @ " " @ Wall.stateName);
}

echo("-- no damaged states: back to start while standing; 30 on 20 destroys");
new CombatStatePropInstance(Barrel) { prop = CrateProp; hitPoints = 20; };
Barrel.stateName = "cracked";
testCoverPendingDamage(Barrel, 5);
testCoverApplyDamage(Barrel);
echo("  " @ show(Barrel));
testCoverPendingDamage(Barrel, "-2147483648");
echo("  a negative damage is pending as " @ getWord(testCoverProp(Barrel), 1));
testCoverPendingDamage(Barrel, 30);
testCoverApplyDamage(Barrel);
echo("  " @ show(Barrel));

echo("-- a state name of 1000 characters, a text without a number, an unset element");
%long = "";
for (%i = 0; %i < 1000; %i++)
   %long = %long @ "a";
new CombatStatePropInstance(Odd)
{
   prop = CrateProp;
   hitPoints = 100;
   intermediateStates[0] = %long SPC 50;
   intermediateStates[1] = "cracked";
   intermediateStates[3] = "broken 5";
};
hitTo(Odd, 40);
hitTo(Odd, 0);

echo("-- a prop that deletes itself when destroyed");
function Doomed::testPropDestroyed(%this) { echo("  deleting " @ %this.getName()); %this.delete(); }
new CombatStatePropInstance(Doomed)
{
   prop = CrateProp;
   coveredMarkerName = "Nowhere";
   removeCollisionOnDestroyed = true;
};
Doomed.setDestroyed();
echo("  Doomed exists: " @ isObject(Doomed));

echo("-- selection");
Wall.markAsSelected(true);
echo("  selection update bit marked: " @ ((testNetDirtyMask(Wall) & 1024) != 0));
schedule(100, 0, selected);

function selected()
{
   echo("  client copy: " @ show(ghostOf(Wall)));
   echo("  client copy of Crate: " @ ghostOf(Crate).stateName);
}
