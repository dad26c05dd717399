// Interim printer and registration list: the console proper replaces this file.
#include "console/console.h"

#include <cstdio>

ConsoleConstructor* ConsoleConstructor::first = nullptr;

void ConsoleConstructor::init(const char* cls, const char* fn, const char* use, S32 minArgs,
                              S32 maxArgs)
{
   mina = minArgs;
   maxa = maxArgs;
   funcName = fn;
   usage = use;
   className = cls;
   next = first;
   first = this;
}

ConsoleConstructor::ConsoleConstructor(const char* cls, const char* fn, StringCallback cb,
                                       const char* use, S32 minArgs, S32 maxArgs)
{
   init(cls, fn, use, minArgs, maxArgs);
   sc = cb;
}
ConsoleConstructor::ConsoleConstructor(const char* cls, const char* fn, IntCallback cb,
                                       const char* use, S32 minArgs, S32 maxArgs)
{
   init(cls, fn, use, minArgs, maxArgs);
   ic = cb;
}
ConsoleConstructor::ConsoleConstructor(const char* cls, const char* fn, FloatCallback cb,
                                       const char* use, S32 minArgs, S32 maxArgs)
{
   init(cls, fn, use, minArgs, maxArgs);
   fc = cb;
}
ConsoleConstructor::ConsoleConstructor(const char* cls, const char* fn, VoidCallback cb,
                                       const char* use, S32 minArgs, S32 maxArgs)
{
   init(cls, fn, use, minArgs, maxArgs);
   vc = cb;
}
ConsoleConstructor::ConsoleConstructor(const char* cls, const char* fn, BoolCallback cb,
                                       const char* use, S32 minArgs, S32 maxArgs)
{
   init(cls, fn, use, minArgs, maxArgs);
   bc = cb;
}
ConsoleConstructor::ConsoleConstructor(const char* cls, const char* groupName, const char* use)
{
   init(cls, groupName, use, -1, -2);
   group = true;
}

namespace Con {

void printfV(U32, U32, const char* format, va_list args)
{
   std::vprintf(format, args);
   std::fputc('\n', stdout);
}

#define CON_FORWARD(level, category)                                                               \
   va_list args;                                                                                  \
   va_start(args, format);                                                                        \
   printfV(level, category, format, args);                                                        \
   va_end(args)

void printf(const char* format, ...) { CON_FORWARD(Normal, General); }
void warnf(const char* format, ...) { CON_FORWARD(Warning, General); }
void errorf(const char* format, ...) { CON_FORWARD(Error, General); }
void warnfCategory(U32 category, const char* format, ...) { CON_FORWARD(Warning, category); }
void errorfCategory(U32 category, const char* format, ...) { CON_FORWARD(Error, category); }

} // namespace Con
