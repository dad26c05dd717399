#pragma once
// The glue between the frame loop and the game's world: the server and
// client passes that every time event runs.

#include "platform/types.h"

/// Binds the glue's script variables and creates the physics world.
void initGameGlue();
/// Physics and the server's process list, unless the process lists are paused.
void runServerPass(U32 milliseconds);
/// The shape viewer, tickable objects, the client's process list and the lag
/// indicator; gives the process list's result.
bool runClientPass(U32 milliseconds);
