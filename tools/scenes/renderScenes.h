#pragma once
// The fixed scenes of renderdemo: each draws one frame through the render
// device into the back buffer of an 800 x 600 window, which the caller then
// reads back.  The window tests draw the same scenes and check their pixels.

struct RenderScene
{
   const char* name;
   /// Draws the whole frame (clearing first); the device must be up.  False,
   /// with a console error, when content the scene reads cannot be found.
   bool (*draw)();
};

/// The scene of that name, or null.
const RenderScene* findRenderScene(const char* name);
/// The names of every scene, separated by blanks (for usage texts).
const char* renderSceneNames();

/// Starts the engine (the game's start-up sequence) and the simulation and
/// opens the game's 800 x 600 window through the video start-up, with the
/// shader system; a display that cannot run the game ends the process
/// (status 1).  Console errors go to standard error.
void openSceneWindow(const char* title);
/// Closes the window and shuts everything down again.
void closeSceneWindow();

/// The device set up for drawing in window pixels, y downward (orthographic
/// 0..800 x 0..600 over the whole window, identity view and world, no depth
/// test, no culling), and the window cleared to black.
void beginWindowPixelFrame();

// The scenes, one file each.
bool drawBasicScene();
bool drawToonProgramScene();
bool drawToonFixedFunctionScene();
bool drawShadowScene();
bool drawTwoDScene();
bool drawPhysicsScene();
bool drawCollisionScene();
bool drawMeshScene();
bool drawMeshOverrideScene();

/// The shape file the mesh scenes draw.
void setSceneShape(const char* path);
