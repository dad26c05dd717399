#pragma once
// The scanner and parser of the second script syntax ("bas"), as the grammar
// registry and the tests reach them.  Its state is its own, apart from the
// default syntax's; the two never parse at the same time.  Main thread only.
//
// Syntax errors print one line, "<file> Line: <n> - Syntax error.", with no
// source context, and leave $ScriptError and $ScriptErrorHash alone.

#include "console/cmdScanner.h"
#include "platform/types.h"

namespace BAS {

#include "console/scannerFunctions.h"

/// Sets the syntax-error flag and prints the error line; the message itself
/// ("parse error", "parser stack overflow") is not shown.
void reportBasSyntaxError(const char* message);

} // namespace BAS

/// Registers the syntax for the extension "bas".  Console start-up calls it;
/// programs without a console call it themselves (a second call does nothing).
void registerBasScriptGrammar();
