#pragma once
// The program's printing calls, and the seam through which the layers below
// the console (the platform, math and core) reach the console's printer.
//
// The console is the program's one printer, but it is built on these layers
// and they may not call it.  They print here instead, and the console fills
// the hook below: its library registers it by a static record, so the hook is
// in place before main runs, in the game, the tools and every test program
// alike.  Every message then reaches the console's listeners, log file and
// log buffer; the console's own Con::printf, Con::warnf and Con::errorf are
// these very functions.  A program linked without the console (one of the
// lower layers only) prints each message as a line on standard error.
//
// The levels and categories are the console's.

#include "platform/types.h"

#include <cstdarg>

namespace Log {

enum Level : U32
{
   Normal = 0,
   Warning = 1,
   Error = 2,
};

enum Category : U32
{
   General = 0,
   Assert = 1,
};

/// What the console lends the layers below it.
struct ConsoleHook
{
   void (*print)(U32 level, U32 category, const char* format, va_list args);
   /// True between the console's start-up and its shutdown.
   bool (*isActive)();
   /// A global script variable read as a boolean; def when it is not set.
   bool (*getBoolVariable)(const char* name, bool def);
};

/// Installs the console's side of the hook; null removes it.
void setConsoleHook(const ConsoleHook* hook);

void printfV(U32 level, U32 category, const char* format, va_list args);
void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warnf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void errorf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warnfCategory(U32 category, const char* format, ...) __attribute__((format(printf, 2, 3)));
void errorfCategory(U32 category, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Whether a console is up to hear what is printed; false without one.
bool isConsoleActive();
/// A global script variable as a boolean; def without a console.
bool getBoolVariable(const char* name, bool def);

} // namespace Log
