// The Xlib entry points of the program, each forwarding to Debian's libX11,
// which startXlib loads (see x11Library.h).  The list holds every Xlib
// function the program, its tools and tests call; a call of one missing
// from it fails at link time, since nothing else defines these names.
#include "platform/x11Library.h"

#include "platform/loadedLibrary.h"

#include <X11/Xlib.h>

#include <atomic>

// X(result, name, (parameters), (arguments))
#define GAME_X11_ENTRY_POINTS(X)                                                                   \
   X(int, XChangeProperty, (Display* display, Window w, Atom property, Atom type, int format,      \
     int mode, const unsigned char* data, int nelements),                                          \
     (display, w, property, type, format, mode, data, nelements))                                  \
   X(int, XChangeWindowAttributes, (Display* display, Window w, unsigned long valuemask,           \
     XSetWindowAttributes* attributes),                                                            \
     (display, w, valuemask, attributes))                                                          \
   X(Bool, XCheckTypedWindowEvent, (Display* display, Window w, int event_type,                    \
     XEvent* event_return),                                                                        \
     (display, w, event_type, event_return))                                                       \
   X(int, XCloseDisplay, (Display* display), (display))                                            \
   X(int, XConvertSelection, (Display* display, Atom selection, Atom target, Atom property,        \
     Window requestor, Time time),                                                                 \
     (display, selection, target, property, requestor, time))                                      \
   X(Window, XCreateSimpleWindow, (Display* display, Window parent, int x, int y,                  \
     unsigned int width, unsigned int height, unsigned int border_width, unsigned long border,     \
     unsigned long background),                                                                    \
     (display, parent, x, y, width, height, border_width, border, background))                     \
   X(int, XDeleteProperty, (Display* display, Window w, Atom property), (display, w, property))    \
   X(long, XExtendedMaxRequestSize, (Display* display), (display))                                 \
   X(int, XFlush, (Display* display), (display))                                                   \
   X(int, XFree, (void* data), (data))                                                             \
   X(char*, XGetAtomName, (Display* display, Atom atom), (display, atom))                          \
   X(XImage*, XGetImage, (Display* display, Drawable d, int x, int y, unsigned int width,          \
     unsigned int height, unsigned long plane_mask, int format),                                   \
     (display, d, x, y, width, height, plane_mask, format))                                        \
   X(Window, XGetSelectionOwner, (Display* display, Atom selection), (display, selection))         \
   X(Status, XGetWindowAttributes, (Display* display, Window w,                                    \
     XWindowAttributes* window_attributes_return),                                                 \
     (display, w, window_attributes_return))                                                       \
   X(int, XGetWindowProperty, (Display* display, Window w, Atom property, long long_offset,        \
     long long_length, Bool remove, Atom req_type, Atom* actual_type_return,                       \
     int* actual_format_return, unsigned long* nitems_return, unsigned long* bytes_after_return,   \
     unsigned char** prop_return),                                                                 \
     (display, w, property, long_offset, long_length, remove, req_type, actual_type_return,        \
      actual_format_return, nitems_return, bytes_after_return, prop_return))                       \
   X(Atom, XInternAtom, (Display* display, const char* atom_name, Bool only_if_exists),            \
     (display, atom_name, only_if_exists))                                                         \
   X(long, XMaxRequestSize, (Display* display), (display))                                         \
   X(int, XNextEvent, (Display* display, XEvent* event_return), (display, event_return))           \
   X(Display*, XOpenDisplay, (const char* display_name), (display_name))                           \
   X(int, XPending, (Display* display), (display))                                                 \
   X(int, XSelectInput, (Display* display, Window w, long event_mask), (display, w, event_mask))   \
   X(Status, XSendEvent, (Display* display, Window w, Bool propagate, long event_mask,             \
     XEvent* event_send),                                                                          \
     (display, w, propagate, event_mask, event_send))                                              \
   X(int, XSetSelectionOwner, (Display* display, Atom selection, Window owner, Time time),         \
     (display, selection, owner, time))                                                            \
   X(int, XSync, (Display* display, Bool discard), (display, discard))                             \
   X(Bool, XTranslateCoordinates, (Display* display, Window src_w, Window dest_w, int src_x,       \
     int src_y, int* dest_x_return, int* dest_y_return, Window* child_return),                     \
     (display, src_w, dest_w, src_x, src_y, dest_x_return, dest_y_return, child_return))

namespace {

/// Debian's Xlib (package libx11-6), by its run-time name.
constexpr const char* X11LibraryName = "libX11.so.6";

/// Set on the main thread before the first Xlib call (initSdl).
bool gThreadsWanted = false;
// Turns true inside x11Library's initializer, once the library is open and any wanted XInitThreads
// call is done. initXlibThreads reads it to tell whether that initializer can still act on
// gThreadsWanted or has already passed it by. It is atomic because the thread that loads Xlib need
// not be the one that asks.
std::atomic<bool> gStarted = false;

// Takes the open handle as a parameter and looks the symbol up directly, not through x11Symbol. It
// runs inside the initializer of x11Library's static, and x11Symbol would call x11Library again
// and re-enter that unfinished initializer.
void initThreads(void* library)
{
   using InitThreads = Status (*)();
   // The symbol comes back as an untyped address, so it is cast to XInitThreads's real signature:
   // no arguments, a Status result. The result is dropped.
   reinterpret_cast<InitThreads>(loadedLibrarySymbol(library, X11LibraryName, "XInitThreads"))();
}

// Opens the library on the first call and returns the same handle afterwards. Every forwarded call
// gets its symbol through here, so no Xlib function of this file can run before the setup below
// has finished.
void* x11Library()
{
   // C++ runs a function-local static's initializer once, even when several threads arrive
   // together: one runs the lambda and the others wait for it. That is what makes startXlib usable
   // from any thread without a lock of its own.
   static void* const library = [] {
      void* const opened = openLoadedLibrary(X11LibraryName);
      // This has to happen before the lambda returns. The caller that triggered the load goes on
      // to its own Xlib call as soon as it has the handle, and XInitThreads must come before that
      // call.
      if (gThreadsWanted)
         initThreads(opened);
      // Set last, so that whoever reads true can call x11Library and get the finished handle
      // straight away.
      gStarted = true;
      return opened;
   }();
   return library;
}

// The lookup used by the forwarding macro below. The library is loaded as a side effect of asking
// for the first symbol, so an entry point needs no separate start call.
void* x11Symbol(const char* name) { return loadedLibrarySymbol(x11Library(), X11LibraryName, name); }

} // namespace

// Only the side effect of x11Library matters here, so the handle is dropped. Later calls find the
// static already set and do nothing more.
void startXlib() { x11Library(); }

// Works on either side of the load. Before it, only the flag is set and the initializer in
// x11Library makes the XInitThreads call later; after it, the call is made here, because that
// initializer will not run again.
void initXlibThreads()
{
   // The flag is stored before gStarted is tested, so a load started by this thread afterwards
   // sees the request.
   gThreadsWanted = true;
   // Without this test, x11Library would be called in every case and would load Xlib in runs that
   // never reach a display.
   if (gStarted)
      initThreads(x11Library());
}

// Variadic so that a row's four parts pass through unchanged. The parameter and argument lists are
// in parentheses, which keeps their inner commas from splitting them into further macro arguments.
#define GAME_X11_FORWARD(...) GAME_FORWARD_ENTRY_POINT(x11Symbol, __VA_ARGS__)
// Expands to one function definition for each row of the list. The row for XFlush, for example,
// gives an int XFlush(Display* display) that passes display on to the function x11Symbol finds
// under that name. A new entry point therefore needs only a new row, whose arguments must follow
// the order of its parameters.
GAME_X11_ENTRY_POINTS(GAME_X11_FORWARD)
#undef GAME_X11_FORWARD
