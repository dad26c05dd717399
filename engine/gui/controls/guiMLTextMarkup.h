#pragma once
// The markup language of the rich-text control.
//
// A tag is "<", a keyword compared without regard to case, its arguments and
// ">".  An argument runs from its first character up to the next ":" or ">";
// it is never empty and never holds a newline or the end of the text.  A
// keyword ending in ":" takes arguments (two for "font:" and "shadow:", one
// for the others); a ":" where the closing ">" belongs, or a ">" where a
// second argument belongs, makes the whole thing no tag, and a "<" that opens
// no tag is ordinary text.  Only tag text that fits one 1023-byte UTF-8
// buffer is read: a longer tag is no tag.
//
// Readers here only say what a tag is and how long it is; what it does to
// styles, margins and lines belongs to the layout.  The layout reads the
// control's UTF-16 text (scanMLTag), the stripper a script's UTF-8 string
// (stripMLControlChars).

#include "math/mColor.h"
#include "platform/types.h"

/// Keywords in the order they are tried.
enum class MLTagKind : U8
{
   LineBreak,      // "br>"
   Font,           // "font:" face ":" size ">"
   Italic,         // "si>"
   Bold,           // "sb>"
   LineMarker,     // "tag:" id ">"
   Strike,         // "strike:" width ">"
   StrikeColor,    // "strikecolor:" colour ">" (any length)
   Color,          // "color:" RRGGBB[AA] ">"
   ShadowColor,    // "shadowcolor:" RRGGBB[AA] ">"
   LinkColor,      // "linkcolor:" RRGGBB[AA] ">"
   LinkColorHL,    // "linkcolorhl:" RRGGBB[AA] ">"
   Shadow,         // "shadow:" x ":" y ">"
   Bitmap,         // "bitmap:" name ">"
   BitmapBreak,    // "bitmapk:" name ">" (the "k" in lower case only)
   PushStyle,      // "spush>"
   PopStyle,       // "spop>"
   FloatBreak,     // "sbreak>"
   JustifyLeft,    // "just:left>"
   JustifyRight,   // "just:right>"
   JustifyCenter,  // "just:center>"
   Link,           // "a:" target ">"
   LinkEnd,        // "/a>"
   LeftMarginPercent,   // "lmargin%:" percent ">"
   LeftMargin,          // "lmargin:" pixels ">"
   RightMarginPercent,  // "rmargin%:" percent ">"
   RightMargin,         // "rmargin:" pixels ">"
   Clip,           // "clip:" pixels ">"
   ClipEnd,        // "/clip>"
   Band,           // "div:" value ">"
   TabStops,       // "tab:" list ">"
};

/// One argument: where it lies in the tag text, in bytes and in the UTF-16
/// units of the text the tag came from (scanMLTag fills the units).
struct MLTagArg
{
   U32 start = 0;
   U32 length = 0;
   U32 unitStart = 0;
};

struct MLTag
{
   MLTagKind kind = MLTagKind::LineBreak;
   /// Bytes from the "<" through the last byte the tag takes: usually its
   /// ">", but a tab list with an empty item ends after that item's comma.
   U32 length = 0;
   /// The same length in UTF-16 units of the text it came from.
   U32 units = 0;
   U32 argCount = 0;
   MLTagArg args[2];
};

/// Tag text read at most, the terminator included.
constexpr U32 MLTagBufferSize = 1024;
/// A bitmap name this long or longer names no bitmap.
constexpr U32 MLBitmapNameSize = 256;
/// What StripMLControlChars returns: 63 characters and the terminator.
constexpr U32 MLStripSize = 64;
/// Font sizes a font tag accepts.
constexpr S32 MLFontSizeMin = 1, MLFontSizeMax = 64;

/// Reads the tag that text (size bytes, text[0] == '<') begins, by its form
/// alone; false when it is no tag.
bool readMLTagForm(const char* text, U32 size, MLTag& tag);

/// As readMLTagForm, and refuses what the layout shows as text although its
/// form is right (a font size outside 1 to 64).
bool readMLTag(const char* text, U32 size, MLTag& tag);

/// Reads the tag at text[pos] (a "<") of a UTF-16 text of textLength units
/// for the layout: the tag text is converted to UTF-8 into buffer, and the
/// tag's units and arguments' unitStart are set, never past the text.
bool scanMLTag(const UTF16* text, U32 textLength, U32 pos, MLTag& tag,
               char (&buffer)[MLTagBufferSize]);

/// An argument read as a decimal integer (as strToInt reads it).
S32 readMLTagInt(const char* text, const MLTagArg& arg);

/// A colour tag's argument read as hexadecimal pairs RRGGBB[AA]; digits the
/// argument lacks count as 0; alpha is 255 unless eight characters give it
/// (never for a strike colour, which reads its first six only).
ColorI readMLTagColor(const char* text, const MLTag& tag);

/// The next stop of a tab list at *cursor (0 for the first); false when the
/// list holds no more.
bool nextMLTabStop(const char* text, const MLTagArg& list, U32& cursor, S32& stop);

/// Copies text without the tags that StripMLControlChars removes and
/// without control characters into out (at most outSize - 1 bytes, never a
/// part of a character, and a terminator; nothing for a zero size).
void stripMLControlChars(const char* text, char* out, U32 outSize);
