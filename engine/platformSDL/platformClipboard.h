#pragma once
// The clipboard as the game sees it: text, read and written as UTF-8.
//
// Underneath lies a scrap of two flavours, the way the desktop keeps a copy:
// 'utxt' (UTF-16 text, two bytes a unit) and 'TEXT' (the bytes of the text).
// setClipboard puts both; getClipboard prefers 'utxt' (normalised to
// composed characters) and falls back to 'TEXT'.  The scrap is kept in the
// process; where SDL's window lives on an X11 display, the game also owns
// the display's CLIPBOARD selection after writing (offering UTF8_STRING as
// 'utxt' and STRING as 'TEXT'), and reads another program's selection the
// same way.  Main thread only.

#include "platform/types.h"

namespace Clipboard {

enum Flavor : U32
{
   UnicodeText = 0x75747874, ///< 'utxt'
   PlainText = 0x54455854,   ///< 'TEXT'
};

/// Empties the scrap (and gives up the display's selection).
void clear();
/// Stores one flavour's bytes (and takes the display's selection).
bool put(Flavor flavor, const void* data, U32 size);
/// The byte size of a flavour; false when the clipboard holds none of it.
bool getSize(Flavor flavor, S32* size);
/// Copies up to size bytes of a flavour; false when it holds none.
bool get(Flavor flavor, void* out, U32 size);

} // namespace Clipboard

/// The clipboard's text as UTF-8 in the script return buffer; the empty
/// text, with an error, when it holds none.
const char* getClipboard();
/// Puts the text on the clipboard in both flavours; false for an empty text
/// or when either could not be stored.
bool setClipboard(const char* text);
