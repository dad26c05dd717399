// The state clock over a local pair with 32 ms frames (script events note
// their firings on the server copy): lifeTime with variance, triggers by
// time or frame, looping, backward and single-frame ranges, restarting a
// state, a prop set after its state, and the pause.
exec("./setup.cs");

datablock StatePropState(WaitState) { name = "wait"; lifeTime = 1000; lifeTimeVariance = 500; nextStateName = "done"; };
datablock StatePropState(DoneState) { name = "done"; };
datablock StateProp(Timer) { shapeName = "shapes/crate.dts"; states[0] = WaitState; states[1] = DoneState; saveState = true; };

function StatePropInstance::onAdoptNewState(%this, %state)
{
   echo("  " @ getSimTime() - $start @ " ms: " @ %this.getName() @ " adopts " @ %state.name);
}

datablock StatePropState(SwingState) { name = "swing"; sequenceName = "open"; };
datablock StatePropState(SwayState) { name = "sway"; sequenceName = "idle"; loop = true; };
datablock StatePropState(CloseState) { name = "close"; sequenceName = "open"; firstFrame = 19; lastFrame = 5; };
datablock StatePropState(HoldState) { name = "hold"; sequenceName = "open"; firstFrame = 3; lastFrame = 3; loop = true; };
// Time first (250 ms before frame 10 at 320 ms), frame first (frame 5 at
// 160 ms before 500 ms).
datablock StatePropScriptEvent(TimeFirst) { stateName = "swing"; triggerTime = 250; triggerFrame = 10; funcName = "note"; userData = "time 250 / frame 10"; };
datablock StatePropScriptEvent(FrameFirst) { stateName = "swing"; triggerTime = 500; triggerFrame = 5; funcName = "note"; userData = "time 500 / frame 5"; };
datablock StatePropScriptEvent(EveryPass) { stateName = "sway"; triggerFrame = 5; funcName = "note"; userData = "frame 5"; };
datablock StatePropScriptEvent(AfterWrap) { stateName = "sway"; triggerTime = 100; funcName = "note"; userData = "time 100"; };
datablock StatePropScriptEvent(Falling) { stateName = "close"; triggerFrame = 10; funcName = "note"; userData = "frame 10 going down"; };
datablock StatePropScriptEvent(Reached) { stateName = "hold"; triggerFrame = 2; funcName = "note"; userData = "frame 2"; };
datablock StateProp(Door)
{
   shapeName = "shapes/door.dts";
   states[0] = SwingState;
   states[1] = SwayState;
   states[2] = CloseState;
   states[3] = HoldState;
   events[0] = TimeFirst;
   events[1] = FrameFirst;
   events[2] = EveryPass;
   events[3] = AfterWrap;
   events[4] = Falling;
   events[5] = Reached;
};

datablock StatePropState(StrangeState) { name = "strange"; sequenceName = "dance"; };
datablock StateProp(Odd) { shapeName = "shapes/door.dts"; states[0] = StrangeState; };
datablock StateProp(Shapeless) { states[0] = SwingState; };

setRandomSeed(57);
$start = getSimTime();
echo("wait: 1000 ms and up to 500 more");
new StatePropInstance(Clock) { prop = Timer; stateName = "wait"; };
schedule(1600, 0, triggers);

function triggers()
{
   echo("clock after 1600 ms: " @ testStatePropClock(Clock));
   echo("swing: whichever trigger comes first, once");
   $start = getSimTime();
   new StatePropInstance(Swinger) { prop = Door; stateName = "swing"; };
   schedule(800, 0, looping);
}

function looping()
{
   echo("at the end: " @ testStatePropClock(Swinger));
   echo("the same name again restarts the state");
   $start = getSimTime();
   Swinger.stateName = "swing";
   schedule(400, 0, sway);
}

function sway()
{
   echo("sway: frame events once a pass, time events after each wrap");
   $start = getSimTime();
   Swinger.stateName = "sway";
   schedule(700, 0, backward);
}

function backward()
{
   echo("close: frames 19 down to 5");
   $start = getSimTime();
   Swinger.stateName = "close";
   schedule(700, 0, single);
}

function single()
{
   echo("held at the last frame: " @ testStatePropClock(Swinger));
   echo("hold: one frame, looping, reached events every frame");
   $start = getSimTime();
   Swinger.stateName = "hold";
   schedule(100, 0, paused);
}

function paused()
{
   Swinger.stateName = "swing";
   ProcessListPause(true);
   $start = getSimTime();
   echo("paused: " @ testStatePropClock(Swinger));
   schedule(500, 0, unpause);
}

function unpause()
{
   echo("after 500 ms paused: " @ testStatePropClock(Swinger));
   ProcessListPause(false);
   echo("the prop after the state: no state");
   new StatePropInstance(Late) { stateName = "swing"; prop = Door; };
   echo("  " @ testStatePropClock(Late));
   echo("an unknown state, an unknown sequence, a sequence without shape");
   Late.stateName = "nowhere";
   echo("  " @ testStatePropClock(Late));
   new StatePropInstance() { prop = Odd; stateName = "strange"; };
   new StatePropInstance() { prop = Shapeless; stateName = "swing"; };
   echo("hasState " @ Late.hasState("SWAY") SPC Late.hasState("nope"));
   Late.dumpShapeSequences();
   Late.prop = "";
   Late.dumpShapeSequences();
}
