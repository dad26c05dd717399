// The functions every script syntax's scanner and parser offer, declared in
// that syntax's own namespace by its header:
//
//    namespace CMD {
//    #include "console/scannerFunctions.h"
//    }
//
// No include guard and no includes of its own: it is read once inside each
// syntax's namespace, after platform/types.h and TokenValue.

/// Hands a NUL-terminated script text to the scanner (not copied: the caller
/// keeps it alive during the parse).
void setSource(const char* text, const char* fileName);
/// Discards whatever the scanner holds and restarts at the read position.
void resetScanner(void* input);
StringTableEntry currentFileName();
S32 currentLineNumber();
/// 0 when the whole input was accepted, 1 after a syntax error, 2 when the
/// parser stack overflowed.
S32 parseScript();

/// The next token's kind (0 at the end of input) and its value.
S32 nextToken(TokenValue& value);

/// Reports, once per parse, a syntax tree deeper than the compiler takes.
void reportTreeTooDeep();
