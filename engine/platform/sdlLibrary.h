#pragma once
// SDL is loaded on first use, not at process start.
//
// SDL 1.2 brings in some forty libraries of its own (sound servers, text
// terminals, the bus daemon's client); loading and relocating them is most
// of a short run's start-up, and a run that never pumps an event or opens a
// window needs none of it.  The program therefore does not link SDL: the
// SDL entry points it calls are defined in sdlLibrary.cpp, each forwarding
// to the same function of Debian's libSDL-1.2.so.0, which the first call of
// any of them opens.  Callers include <SDL/SDL.h> and call SDL as usual.
//
// The platform's start-up does not start SDL either: it hands the steps
// that would start it to deferSdlStart, and the first forwarded call runs
// them right after the library loads, before that call goes through, so
// every call sees SDL exactly as started.  Until then SIGINT and SIGTERM are
// noted as SDL would note them (SDL installs its own handlers only where no
// one else did); each noted signal becomes SDL's quit event once SDL starts,
// and from then on SDL's handlers take them.  A call of SDL_Quit while SDL
// was never loaded drops the pending start: there is nothing to shut down.
//
// Main thread until SDL has started (the loading screen's thread uses SDL
// only while a window is open).

/// Runs `start` on the first call of an SDL entry point (at once, when SDL
/// is loaded already).  `start` calls SDL through the same entry points.
void deferSdlStart(void (*start)());
