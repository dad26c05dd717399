#pragma once
// Escape sequences of script string literals, shared by the scanner, the
// string functions, variable export and the object text format.

/// Rewrites text in place, turning each escape sequence into the byte it
/// stands for; false at the first malformed "\x" or "\c" sequence (the text is
/// then partly rewritten).  A colour code that would make the text start with
/// byte 1 (the tagged-string mark) becomes the two bytes 2, 1.
bool collapseEscapeSequences(char* text);

/// Writes text into out with control, quote and backslash characters turned
/// into escape sequences.  out needs room for 4 bytes per input byte plus the
/// terminator.
void expandEscapeSequences(char* out, const char* text);
