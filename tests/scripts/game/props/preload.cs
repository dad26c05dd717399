// State-prop datablocks declared by script: the preload messages, a prop
// whose only state sits in its sixth slot, labels by name and by id, the
// pointer fields' classes, and what a client receives.
datablock StatePropState(ClosedState) { name = "closed"; sequenceName = "open"; lastFrame = 0; };
datablock StatePropState(OpeningState) { name = "Opening"; sequenceName = "open"; timeScale = 0.3; nextStateName = "closed"; };
datablock StatePropState(Nameless) { sequenceName = "open"; };
echo("Nameless kept: " @ isObject(Nameless));

datablock StatePropEvent(NoState) { triggerTime = 0; };
datablock StatePropEvent(NoTrigger) { stateName = "closed"; };
datablock StatePropAudioEvent(Creak) { stateName = "opening"; triggerFrame = 2; soundEventName = "dovik_ep2/test/door_creak"; };
datablock StatePropParticleEvent(NoEmitter) { stateName = "closed"; triggerTime = 10; };
echo("events kept: " @ isObject(NoState) SPC isObject(NoTrigger) SPC isObject(Creak) SPC isObject(NoEmitter));

datablock StateProp(Empty) { events[0] = Creak; };
datablock StateProp(Missing) { shapeName = "shapes/nothing.dts"; states[0] = ClosedState; };
datablock StateProp(Door)
{
   shapeName = "shapes/door.dts";
   states[5] = ClosedState;
   states[9] = OpeningState;
   events[3] = Creak;
   mountScale = "2 2 2";
};
echo("props kept: " @ isObject(Empty) SPC isObject(Missing) SPC isObject(Door));
echo("Door states[0] [" @ Door.states[0] @ "] states[5] " @ Door.states[5] @ " events[3] " @ Door.events[3]);

// A pointer field takes only its own class, and one text.
new StatePropInstance(Wrong) { prop = ClosedState; };
echo("prop of a state: [" @ Wrong.prop @ "]");
Door.states[1] = Creak;
echo("a state that is an event: [" @ Door.states[1] @ "]");
Door.events[1] = Door;
echo("an event that is a prop: [" @ Door.events[1] @ "]");
Wrong.delete();

// An unnamed instance is named by its id.
$unnamed = new StatePropInstance() { prop = Door; };
$unnamed.stateName = "nowhere";
echo("that was " @ $unnamed.getId());

// Script methods on one prop by its name.
function Door::hello(%this) { echo("Door::hello " @ %this.getName()); }
Door.hello();

// What a client receives: 16.16 time scales, compressed mount scales.
new GameConnection(ServerConnection);
ServerConnection.connectLocal();
LocalClientConnection.transmitDataBlocks(1);
schedule(500, 0, echo, "done");

function GameConnection::onDataBlocksDone(%this, %sequence)
{
   echo("after transmission: timeScale " @ OpeningState.timeScale @ ", mountScale " @ Door.mountScale @
        ", states[5] " @ Door.states[5] @ ", nextStateName " @ OpeningState.nextStateName);
}
