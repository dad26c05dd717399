#pragma once
// The console: the one printer every message of the program goes through, and
// the registration records that make native functions and methods callable
// from script.
//
// Registering a script function or method (counts include the function name
// and, for methods, the object; a maximum of 0 means no limit):
//
//   ConsoleFunction(echo, void, 2, 0, "echo(text, ...)")
//   {
//      ... argc, argv[0] is the function name, argv[1] the first argument ...
//   }
//
//   ConsoleMethod(SimObject, getId, S32, 2, 2, "obj.getId()")
//   {
//      ... object is a SimObject*, argv[1] is its id text, argv[2] the first argument ...
//   }
//
// The result type is one of const char*, S32, F32, void or bool.  Records are
// collected at console start-up into one deterministic order, whatever order
// static initialisation ran them in.

#include "platform/types.h"

#include <cstdarg>
#include <type_traits>

class SimObject;

namespace Con {

enum ConsoleLogLevel : U32
{
   Normal = 0,
   Warning = 1,
   Error = 2,
};

enum ConsoleLogCategory : U32
{
   General = 0,
   Assert = 1,
   Script = 2,
   GUI = 3,
};

void printfV(U32 level, U32 category, const char* format, va_list args);
void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warnf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void errorf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warnfCategory(U32 category, const char* format, ...) __attribute__((format(printf, 2, 3)));
void errorfCategory(U32 category, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// True between console start-up and shutdown.
bool isActive();

// Global variables (the "$" is added when missing).
const char* getVariable(const char* name);
void setVariable(const char* name, const char* value);
bool getBoolVariable(const char* name, bool def = false);
S32 getIntVariable(const char* name, S32 def = 0);
F32 getFloatVariable(const char* name, F32 def = 0.0f);
void setBoolVariable(const char* name, bool value);
void setIntVariable(const char* name, S32 value);
void setFloatVariable(const char* name, F32 value);

/// Scratch space for a native function's result text, valid until the next
/// script statement.
char* getReturnBuffer(U32 size);

} // namespace Con

typedef const char* (*StringCallback)(SimObject* obj, S32 argc, const char** argv);
typedef S32 (*IntCallback)(SimObject* obj, S32 argc, const char** argv);
typedef F32 (*FloatCallback)(SimObject* obj, S32 argc, const char** argv);
typedef void (*VoidCallback)(SimObject* obj, S32 argc, const char** argv);
typedef bool (*BoolCallback)(SimObject* obj, S32 argc, const char** argv);

/// A static registration record of one native function or method.
class ConsoleConstructor
{
public:
   StringCallback sc = nullptr;
   IntCallback ic = nullptr;
   FloatCallback fc = nullptr;
   VoidCallback vc = nullptr;
   BoolCallback bc = nullptr;
   bool group = false;
   bool overload = false;
   S32 mina = 0;
   S32 maxa = 0;
   const char* usage = nullptr;
   const char* funcName = nullptr;
   const char* className = nullptr;
   ConsoleConstructor* next = nullptr;

   static ConsoleConstructor* first;

   ConsoleConstructor(const char* className, const char* funcName, StringCallback cb,
                      const char* usage, S32 minArgs, S32 maxArgs);
   ConsoleConstructor(const char* className, const char* funcName, IntCallback cb,
                      const char* usage, S32 minArgs, S32 maxArgs);
   ConsoleConstructor(const char* className, const char* funcName, FloatCallback cb,
                      const char* usage, S32 minArgs, S32 maxArgs);
   ConsoleConstructor(const char* className, const char* funcName, VoidCallback cb,
                      const char* usage, S32 minArgs, S32 maxArgs);
   ConsoleConstructor(const char* className, const char* funcName, BoolCallback cb,
                      const char* usage, S32 minArgs, S32 maxArgs);
   /// A group record (usage nullptr: the usage of the last group record that had one).
   ConsoleConstructor(const char* className, const char* groupName, const char* usage);

   void init(const char* className, const char* funcName, const char* usage, S32 minArgs,
             S32 maxArgs);
};

namespace ConsoleInternal {
/// Calls a typed method body from the untyped callback a record holds.
template <class Ret, class Cls>
inline Ret callMethod(Ret (*body)(Cls*, S32, const char**), SimObject* object, S32 argc,
                      const char** argv)
{
   return body(static_cast<Cls*>(object), argc, argv);
}
} // namespace ConsoleInternal

#define ConsoleFunction(name, returnType, minArgs, maxArgs, usage1)                               \
   static returnType cf_##name(SimObject*, S32, const char** argv);                             \
   static ConsoleConstructor cfr_##name(nullptr, #name, cf_##name, usage1, minArgs, maxArgs);   \
   static returnType cf_##name([[maybe_unused]] SimObject*, [[maybe_unused]] S32 argc,          \
                               [[maybe_unused]] const char** argv)

#define ConsoleMethod(className, name, returnType, minArgs, maxArgs, usage1)                     \
   static inline returnType cm_##className##_##name(className*, S32, const char** argv);        \
   static returnType cmc_##className##_##name(SimObject* object, S32 argc, const char** argv)   \
   {                                                                                            \
      return ConsoleInternal::callMethod<returnType, className>(cm_##className##_##name, object, \
                                                                argc, argv);                    \
   }                                                                                            \
   static ConsoleConstructor cmr_##className##_##name(#className, #name,                        \
                                                      cmc_##className##_##name, usage1,         \
                                                      minArgs, maxArgs);                        \
   static inline returnType cm_##className##_##name([[maybe_unused]] className* object,        \
                                                    [[maybe_unused]] S32 argc,                  \
                                                    [[maybe_unused]] const char** argv)
