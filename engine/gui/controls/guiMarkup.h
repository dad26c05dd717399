#pragma once
// Markup in texts shown by the text widgets.  Until the widgets define
// their tags, stripping copies the text unchanged, cut to what the
// stripper's buffer holds.

#include "platform/types.h"

/// The stripper's buffer: 62 characters and the terminator.
constexpr U32 MarkupStripSize = 63;

/// Copies text without its markup tags into out (at most outSize - 1
/// characters and a terminator; nothing for a zero size).
void stripMarkupTags(const char* text, char* out, U32 outSize);
