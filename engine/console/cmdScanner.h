#pragma once
// The scanner and parser of the default script syntax ("cs"), as the grammar
// registry and the tests reach them.  One scan at a time, main thread only:
// all scanner state is global.
//
// Source text is handed to the scanner a line at a time (at most 8192 bytes
// per request), so the read position at any moment lies just past the line
// that holds the token being scanned; syntax-error reports show the text
// around that position.

#include "platform/types.h"

/// The value that travels with a token to the parser.
struct TokenValue
{
   union
   {
      S32 i;         ///< integer constants, operators, one-character tokens
      F64 f;         ///< float constants
      const char* s; ///< string constants (pool copies), names (interned)
      S32 line;      ///< keywords: the line they were read on
   };
};

namespace CMD {

#include "console/scannerFunctions.h"

/// Prints the syntax-error report with its source context and appends to
/// $ScriptError.
void reportSyntaxError(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace CMD
