#pragma once
// The clipboard's side on an X11 display: the CLIPBOARD selection of the
// display SDL's window lives on.  Without such a window (no display, or
// SDL's dummy driver) every operation here does nothing and the clipboard
// stays in the process.
//
// Owning: after the game writes the clipboard it owns the selection and
// answers other programs' requests for TARGETS, UTF8_STRING (its 'utxt'
// flavour as UTF-8) and STRING (its 'TEXT' bytes) from the event pump, as
// long as the answer fits one request to the display.  Reading: while
// another program owns the selection, its UTF8_STRING is the 'utxt' flavour
// (as UTF-16) and its STRING the 'TEXT' flavour, also when the owner sends
// it as an incremental transfer (INCR: in chunks, for large selections); an
// owner that does not answer within a second (or lets a second pass between
// chunks), or whose text exceeds 16 MiB, counts as not having the flavour.

#include "platformSDL/platformClipboard.h"

#include <vector>

union SDL_Event;

namespace Clipboard {
/// The stored bytes of a flavour, or null when the scrap holds none.
const std::vector<U8>* getStored(Flavor flavor);
} // namespace Clipboard

namespace X11Clipboard {

enum FetchResult
{
   NotOwnedByOthers, ///< no display, no owner, or the game owns the selection
   Fetched,          ///< out holds the owner's data of the flavour
   Missing,          ///< the owner has none of it
};

FetchResult fetch(Clipboard::Flavor flavor, std::vector<U8>& out);
/// Takes the selection (when there is a display).
void claim();
/// Gives the selection up.
void release();
/// A window-manager event from SDL's pump: answers selection requests.
void handleEvent(const SDL_Event& event);

} // namespace X11Clipboard
