#pragma once
// The glue between the frame loop and the game's world: the server and
// client passes that every time event runs.

#include "platform/types.h"

class MatrixF;
struct Point3F;
struct CameraQuery;

/// Binds the glue's script variables and installs its hooks.
void initGameGlue();
/// Physics and the server's process list, unless the process lists are paused.
void runServerPass(U32 milliseconds);
/// The shape viewer (by the time event's elapsed milliseconds), tickable
/// objects, the client's process list (by the simulation step), the lag
/// indicator and the sound update; gives the process list's result.
bool runClientPass(U32 milliseconds, U32 elapsed);
/// The camera the sound listener follows: the control camera's transform of
/// the connection to the server and the camera object's position; false
/// without a connection or a camera.
bool getCameraListenerPosition(MatrixF& transform, Point3F& position);
/// The game view's current and target field of view become the value at
/// once, with no zoom between them (a new camera object takes its own).
void setCameraFovNow(F32 degrees);

/// Zoom speed: milliseconds for a 90-degree change, kept within 0..2000
/// (0: no blend).
void setZoomSpeed(S32 milliseconds);
/// Where the zoom heads, kept within 1..179 degrees.
void setTargetFov(F32 degrees);
/// The default field of view (1..179); it becomes the target too unless a
/// zoom is running.
void setDefaultFov(F32 degrees);
S32 getZoomSpeed();
F32 getTargetFov();
F32 getCurrentFov();
F32 getDefaultFov();
/// One step of the zoom blend on the virtual clock, applied to the camera
/// of the connection to the server when there is one; $cameraFov follows.
void updateCameraFov();
/// The game view's camera: the connection's control camera 32 ms ahead,
/// near 0.1, far 1000 and its field of view in radians; false without a
/// connection, a camera or a field of view.
bool fillCameraQuery(CameraQuery* query);

/// Whether shapes add their translucent images (toggleTranslucents).
bool areTranslucentsOn();
/// A typed name cleaned for showing: leading spaces and underscores gone,
/// control characters and , . ' ` dropped, runs of spaces and underscores
/// cut to their first, at most 16 characters.
const char* cleanPlayerName(const char* typed);
/// Writes the GUI viewport of the back buffer to the file (a relative path
/// without ".."): JPEG for the format "JPEG" exactly, else PNG.
bool takeScreenShot(const char* name, const char* format);
/// A series of count window shots, "base-0.png" upward, turning the camera
/// about its vertical axis by 0.75 of the field of view between them, the
/// middle shot looking straight on; the camera keeps the last turn.
/// Nothing without a camera.
void takePanoramaScreenShot(const char* baseName, S32 count);
/// Draws the client scene graph, all object types, with depth test
/// less-or-equal and no face culling, after clearing depth and stencil and
/// reserving this frame's stencil bit; nothing while the presentation
/// screens have the world hidden.
void drawWorld();
/// The stencil bit drawWorld reserved this frame.
U32 getWorldStencilBit();
