#pragma once
// The engine's one start-up and shutdown sequence, shared by the game and by
// the tools that run scripts (scriptrun).
//
// Start-up brings the services up in the order the layers build on each other:
// the loopback device and the assertion sink, the frame allocator, interned
// strings, the texture manager, the resource manager with its file types, the
// console, the table of tagged strings, the processor, math and platform steps
// (SDL and input; no window opens until a script or the tool asks for one), the
// shaders' hooks into the video manager, the shape statics, the loading
// screen's hooks and the physics world (which prints ODE's messages through
// the console and reads no script variable).  Shutdown takes them down in its
// own fixed order, which is not quite the reverse: the physics world and the
// resource entries go first (the simulation's objects, which own physics
// geometry, are gone by then), the string table and the assertion sink last.
// A subsystem with a start-up step of its own adds it here once, in both
// lists.
//
// The game's own objects (the simulation, the scene graphs, the main script)
// start after this and go before shutdownEngine, in DemoGame.

/// False, after telling the user, when the network device cannot start; the
/// program then ends without a shutdown.
bool startEngine();
/// Shuts down what startEngine started.
void shutdownEngine();
