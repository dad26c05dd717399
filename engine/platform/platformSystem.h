#pragma once
// Services of the desktop around the game: modal dialogs, file choosers,
// opening addresses, the quit request and input activation.
//
// Dialogs and choosers are modal FLTK windows on the main thread.  Where no
// window system can show them (no display, or SDL_VIDEODRIVER=dummy for a
// run without windows), where nobody would answer them (see
// setDialogsInteractive) or once a quit signal arrived, each prints one line
// (to the console while it is active, and to standard error unless the
// console's lines go there already) and gives its default answer: an alert
// nothing, a question "OK" (false), a file chooser "cancelled" (false).  A
// quit signal closes an open one the same way.

#include "platform/types.h"

#include <cstdio>

/// A run that nobody watches (a tool, a test, a run with no terminal or a
/// scripted demo) shows no dialogs even where a display exists: each prints
/// its line and gives its default answer.
void setDialogsInteractive(bool interactive);
/// The stream the program copies every console line to (standard output in
/// the game), or null.  A dialog that prints instead of showing writes its
/// line through the console, and to standard error only when that is not
/// the same file: a reader of both sees it once, and a run whose output
/// goes to a file still shows its failure on the terminal.
void setConsoleEchoStream(std::FILE* stream);
/// Whether a dialog would show as a window (an interactive run with a
/// display that opens); where not, nobody is there to look at a browser
/// either.
bool canShowDialogs();

/// SIGTERM and SIGINT ask the game to quit: the handler only notes the
/// request, which the frame loop turns into the quit event and an open
/// dialog answers by closing with its default answer.  A second signal ends
/// the process at once, so a game stuck in a script can still be stopped.
void installQuitSignals();
/// Whether a quit signal arrived and was not taken yet.
bool isQuitSignalled();
/// Takes the pending quit signal: true once per signal.
bool takeQuitSignal();

/// What leaves full screen before a dialog shows and after an address opens
/// (the video layer fills it; it does nothing while the loading screen runs).
void setFullScreenLeaver(void (*leave)());
/// Calls the leaver, when there is one.
void leaveFullScreen();

/// Shows "%s: %s" with title and message.
void alertDialog(const char* title, const char* message);
/// Shows "%s: %s" with the buttons "Cancel" and "OK"; true for "Cancel".
bool confirmDialog(const char* title, const char* message);

/// Load and save file choosers ("Load file." / "Save file.") filtered by a
/// pattern such as "*.cs"; the buffer's text is the initial choice when not
/// empty.  On a choice the path is copied into the buffer (at most size - 1
/// characters, terminated) and the result is true; on cancel the buffer is
/// left alone and the result is false.
bool openFileDialog(const char* filter, char* buffer, U32 size);
bool saveFileDialog(const char* filter, char* buffer, U32 size);

/// Opens the address (a URL or a file path) with the desktop's default
/// application; never through a shell.  True when the opener was started.
bool openUrl(const char* address);

/// Fills the buffer with bytes from the operating system's random source,
/// which nobody can predict from the clock or earlier values.  False (the
/// buffer then zeroed) when the source cannot give them.
bool fillSecureRandom(void* buffer, U32 size);

/// Handed every formatted console message; nothing on this platform.
void platformDebugOutput(const char* text);

/// The executable's name as scripts see it: "main".
const char* platformExecutableName();

/// Posts the quit event to the game interface, when there is one.
void postQuitEvent();

/// Asks the window system to quit; the main loop ends the program at the next
/// frame.  Without SDL's video services the quit event goes to the game
/// interface directly (and is lost while there is none).
void pushSdlQuitEvent();

/// Whether the input manager's devices deliver events.
bool isInputActive();
void activateInput();
void deactivateInput();
/// The input manager's switch, which the platform's upper floor installs
/// while its input manager exists; without one the three calls above work
/// on a plain flag.
struct InputSwitch
{
   bool (*isActive)() = nullptr;
   void (*activate)() = nullptr;
   void (*deactivate)() = nullptr;
};
void setInputSwitch(const InputSwitch& inputSwitch);
