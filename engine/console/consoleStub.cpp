// Interim printer and registration list: the console proper replaces this file.
#include "console/console.h"

#include "platform/platform.h"

#include <cstdio>
#include <cctype>
#include <map>
#include <string>

// Links registration objects into a chain and supplies plain versions of the Con services. The
// callback and group constructors of ConsoleConstructor go through init, which puts the object at
// the head of `first`; that pointer is constant-initialized, so static objects in other files can
// join before main. The print functions forward to printfV, which writes to standard output. Typed
// variable access converts to and from text on top of getVariable and setVariable, which share one
// map and one key form.
ConsoleConstructor* ConsoleConstructor::first = nullptr;

void ConsoleConstructor::init(const char* cls, const char* fn, const char* use, S32 minArgs,
                              S32 maxArgs)
{
   mina = minArgs;
   maxa = maxArgs;
   funcName = fn;
   usage = use;
   className = cls;
   // The old head must be saved before `first` changes, or the rest of the chain is lost. The list
   // therefore runs from the newest object to the oldest.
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
// A group carries no callback. Its maximum of -2 lies below its minimum of -1, so no argument
// count fits the range.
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

// Needs a parameter named `format` in the enclosing function. The last va_end has no semicolon
// because the use of the macro supplies it.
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

namespace Con {

namespace {
std::map<std::string, std::string>& variables()
{
   static std::map<std::string, std::string> vars;
   return vars;
}
// Builds the map key: "Foo", "$foo" and "$FOO" all become "$foo", so reads and writes meet
// whatever the spelling.
std::string globalName(const char* name)
{
   std::string key = name[0] == '$' ? name : std::string("$") + name;
   for (char& c : key)
      c = char(std::tolower(static_cast<unsigned char>(c)));
   return key;
}
} // namespace

bool isActive() { return false; }

const char* getVariable(const char* name)
{
   auto it = variables().find(globalName(name));
   // The pointer belongs to the stored string, so setting the same variable again can invalidate
   // it. An unset variable and one set to "" look alike, which makes the typed getters return
   // their default for both.
   return it == variables().end() ? "" : it->second.c_str();
}
void setVariable(const char* name, const char* value) { variables()[globalName(name)] = value; }
bool getBoolVariable(const char* name, bool def)
{
   const char* v = getVariable(name);
   return *v ? strToBool(v) : def;
}
S32 getIntVariable(const char* name, S32 def)
{
   const char* v = getVariable(name);
   return *v ? strToInt(v) : def;
}
F32 getFloatVariable(const char* name, F32 def)
{
   const char* v = getVariable(name);
   return *v ? strToFloat(v) : def;
}
void setBoolVariable(const char* name, bool value) { setVariable(name, value ? "1" : "0"); }
void setIntVariable(const char* name, S32 value) { setVariable(name, std::to_string(value).c_str()); }
void setFloatVariable(const char* name, F32 value)
{
   char buf[32];
   strFormat(buf, sizeof(buf), "%g", double(value));
   setVariable(name, buf);
}

// Eight buffers are handed out in turn, so a text survives seven further calls and the eighth
// overwrites it.
char* getReturnBuffer(U32 size)
{
   static char ring[8][4096];
   static U32 next = 0;
   if (size > sizeof(ring[0]))
      size = sizeof(ring[0]);
   return ring[next++ % 8];
}

} // namespace Con
