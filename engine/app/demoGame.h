#pragma once
// DemoGame: the game's game interface, the one application object.
//
// Its main operation is the program's whole life after the platform entry:
// the engine's services come up in a fixed order, game initialisation makes
// the simulation's root objects and scene graphs and runs the compiled main
// script "main.cs.dso", the frame loop runs until a quit, and everything
// shuts down in the reverse order.  The handlers turn the frame's events into
// work: the time event drives the simulation, networking and rendering of
// one frame.

#include "platform/gameInterface.h"

/// Script-bound settings and counters of the frame loop.
struct MainLoopState
{
   F32 timeScale = 1.0f;  ///< $timeScale: factor on each frame's elapsed time
   S32 timeAdvance = 0;   ///< $timeAdvance: when non-zero, the fixed step in ms
   S32 frameSkip = 0;     ///< $frameSkip: when non-zero, only every n-th frame is drawn
   bool editingMission = false;
   U32 frameCounter = 0;  ///< frames that reached the canvas
   U32 renderCount = 0;   ///< canvas renders, read by shape objects' updates
};
extern MainLoopState gMainLoop;

class DemoGame : public GameInterface
{
public:
   DemoGame();

   /// Start-up, the frame loop and shutdown.  0 after a normal run, 1 when
   /// the game could not be initialised.
   int main(int argc, const char** argv) override;

   void killTextures() override;
   void resurrectTextures() override;
   void invalidateCanvas() override;

   void handlePacketEvent(const GameEvent* event) override;
   void handleMouseMoveEvent(const GameEvent* event) override;
   void handleInputEvent(const GameEvent* event) override;
   void handleQuitEvent(const GameEvent* event) override;
   void handleTimeEvent(const GameEvent* event) override;
   void handleConsoleEvent(const GameEvent* event) override;
   void handleScriptEvent(const GameEvent* event) override;
   /// The stream-socket events go to the TCP object of their socket.
   void handleTCPReceiveEvent(const GameEvent* event) override;
   void handleTCPAcceptEvent(const GameEvent* event) override;
   void handleTCPNotifyEvent(const GameEvent* event) override;

   /// Binds the loop's variables, publishes the type masks, starts the
   /// simulation and the scene graphs and runs the main script; false when
   /// the main script is missing or cannot be loaded.
   bool initGame();

   /// The virtual clock at the last input event.
   U32 getLastInputTime() const { return mLastInputTime; }

private:
   U32 mLastInputTime = 0;
};

/// The simulated step of a frame: $timeAdvance when set, else the elapsed
/// time (at most 1024 ms) scaled by $timeScale, never 0.
U32 computeSimulationStep(U32 elapsed);
/// Whether the frame of this counter only pre-renders ($frameSkip).
bool isPreRenderOnlyFrame(U32 frameCounter);

/// The world game initialisation makes once the simulation runs: the client
/// and server scene graphs with their roots, the decal manager, the
/// detail-level cache and the server's path manager.  scriptrun makes it
/// too, so the scripts it runs have the game's scene graphs.
void createGameWorld();
/// The rest of the game's shutdown after "onExit": the path manager, the
/// detail cache, the simulation, then the scene graphs.
void shutdownGameWorld();
/// Loads and runs "main.cs.dso" of the main folder (the compiled form only).
bool runMainScript();
/// The game half of shutdown: "onExit", then the simulation and the scene;
/// the engine half is shutdownEngine (engineStartup.h).
void shutdownGame();
