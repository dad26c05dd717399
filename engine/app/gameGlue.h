#pragma once
// The glue between the frame loop and the game's world: the server and
// client passes that every time event runs.

#include "platform/types.h"

class MatrixF;
class Point3F;

/// Binds the glue's script variables and installs its hooks.
void initGameGlue();
/// Physics and the server's process list, unless the process lists are paused.
void runServerPass(U32 milliseconds);
/// The shape viewer, tickable objects, the client's process list, the lag
/// indicator and the sound update; gives the process list's result.
bool runClientPass(U32 milliseconds);
/// The camera the sound listener follows: the control camera's transform of
/// the connection to the server and the camera object's position; false
/// without a connection or a camera.
bool getCameraListenerPosition(MatrixF& transform, Point3F& position);
/// The game view's current and target field of view become the value at
/// once, with no zoom between them (a new camera object takes its own).
void setCameraFovNow(F32 degrees);
