#pragma once
// What the loading screen draws with (platformSDL/loadingAdjunct.h owns its
// thread): textures loaded through the texture manager, drawn with plain
// OpenGL calls on the loading thread in the GUI's 1280 x 800 space.

/// Hands the painter to the loading screen; start-up calls it once.
void installLoadingScreen();
