/*
 * Sends each message to the installed console hook, or to standard error when there is none. The
 * variadic calls pack their arguments and pass them to printfV, which looks at the hook pointer
 * afresh each time, so installing or removing a hook takes effect with the next message.
 */
#include "platform/platformLog.h"

#include "platform/platform.h"

#include <cstdio>

namespace Log {

namespace {

/// Constant-initialised, so that a registration made during static
/// initialisation is never overwritten.
const ConsoleHook* gHook = nullptr;

/// The console's message limit.
constexpr U32 MessageSize = 4096;

} // namespace

// Keeps the pointer, not a copy: the record must outlive its use here.
void setConsoleHook(const ConsoleHook* hook) { gHook = hook; }

void printfV(U32 level, U32 category, const char* format, va_list args)
{
   if (gHook)
   {
      // The hook may consume args, so the fallback below must not read the same list afterwards.
      gHook->print(level, category, format, args);
      return;
   }
   char buffer[MessageSize];
   strFormatV(buffer, sizeof(buffer), format, args);
   std::fputs(buffer, stderr);
   std::fputc('\n', stderr);
}

// Expands to several statements and names `format`, so it fits only as the body of a variadic
// function whose last named parameter is `format`.
#define LOG_FORWARD(level, category)                                                               \
   va_list args;                                                                                  \
   va_start(args, format);                                                                        \
   printfV(level, category, format, args);                                                        \
   va_end(args)

void printf(const char* format, ...) { LOG_FORWARD(Normal, General); }
void warnf(const char* format, ...) { LOG_FORWARD(Warning, General); }
void errorf(const char* format, ...) { LOG_FORWARD(Error, General); }
void warnfCategory(U32 category, const char* format, ...) { LOG_FORWARD(Warning, category); }
void errorfCategory(U32 category, const char* format, ...) { LOG_FORWARD(Error, category); }

#undef LOG_FORWARD

bool isConsoleActive() { return gHook && gHook->isActive(); }

bool getBoolVariable(const char* name, bool def)
{
   return gHook ? gHook->getBoolVariable(name, def) : def;
}

} // namespace Log
