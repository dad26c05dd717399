#pragma once
// Xlib, loaded on first use like the libraries of loadedLibrary.h: the
// program defines the Xlib entry points it calls (x11Library.cpp), so a run
// that reaches no display never loads libX11 and the X protocol libraries
// under it.
//
// Xlib is made thread-safe (XInitThreads) before its first call when the
// platform asks for it.  Xlib is called not only through these entry points
// but by the libraries loaded on first use (SDL's video driver, FLTK, GLX),
// which link libX11 themselves: openXlibClientLibrary starts Xlib before it
// opens one of them, so that XInitThreads still comes before any Xlib call.

/// XInitThreads before Xlib's first call: at once when Xlib has started.
void initXlibThreads();
/// Loads Xlib, and makes it thread-safe when initXlibThreads asked for it,
/// unless it is loaded already.  Thread-safe.
void startXlib();
