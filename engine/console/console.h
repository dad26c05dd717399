#pragma once
// The console: the one printer every message of the program goes through,
// the global script variables, and the registration records that make native
// functions and methods callable from script.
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
// collected at console start-up into one deterministic order (source file,
// then line), whatever order static initialisation ran them in.
//
// Everything here belongs to the main thread, except Con::executeGlobal,
// which hands calls from other threads over to it.

#include "platform/platformLog.h"
#include "platform/types.h"

#include <cstdarg>
#include <type_traits>

class SimObject;
class Namespace;
class AbstractClassRep;
class Stream;
struct EnumTable;

/// Native callbacks: argv[0] is the function name; for methods argv[1] is the
/// object's id text.
typedef const char* (*StringCallback)(SimObject* obj, S32 argc, const char** argv);
typedef S32 (*IntCallback)(SimObject* obj, S32 argc, const char** argv);
typedef F32 (*FloatCallback)(SimObject* obj, S32 argc, const char** argv);
typedef void (*VoidCallback)(SimObject* obj, S32 argc, const char** argv);
typedef bool (*BoolCallback)(SimObject* obj, S32 argc, const char** argv);

namespace Con {

// The message levels and the first categories are those of the layers
// below, which print through the console (platform/platformLog.h).
using ConsoleLogLevel = Log::Level;
using Log::Error;
using Log::Normal;
using Log::Warning;

enum ConsoleLogCategory : U32
{
   General = Log::General,
   Assert = Log::Assert,
   Script = 2,
   GUI = 3,
};

// --- printing (consoleOutput.cpp) -------------------------------------------

/// The printer: formats the message and hands it to the listeners, the log
/// file and the log buffer.
void printfV(U32 level, U32 category, const char* format, va_list args);
// The printing calls are the ones the layers below use; they reach printfV
// through the hook the console fills from the start (platformLog.h).
using Log::errorf;
using Log::errorfCategory;
using Log::printf;
using Log::warnf;
using Log::warnfCategory;

/// Receives every printed message whole: indentation, tabs and newlines intact.
typedef void (*OutputListener)(U32 level, const char* text);
void addOutputListener(OutputListener listener);
void removeOutputListener(OutputListener listener);

/// One line of the in-memory log.
struct LogBufferEntry
{
   U32 level;
   U32 category;
   const char* text;
};

/// Log-file mode: bits 0-1 select the file behaviour (0 none, 1 open, append
/// and close per line, 2 keep "console.log" open); bit 2 asks for the log
/// buffer to be written to the file before the next line.
void setLogMode(S32 mode);
S32 getLogMode();
/// While locked, printed lines are not buffered and the buffer is not cleared.
void lockLogBuffer(const LogBufferEntry*& entries, U32& count);
void unlockLogBuffer();
void clearLogBuffer();
/// Removes colour-code bytes in place; gives the text.
char* stripColorCodes(char* text);

// --- start-up (console.cpp) ---------------------------------------------------

/// Turns the registration records into namespace entries, binds the console's
/// variables, then indexes the console types and initialises the class
/// registry.  Needs the string table.
void init();
void shutdown();
/// True between console start-up and shutdown.
bool isActive();
bool onMainThread();

// --- variables (console.cpp) ----------------------------------------------------
//
// Variables live from program start; the first use makes the string table
// when the program has not made it yet.

/// Reads a global ("$" added when missing).  A name without "$" that holds a
/// '.' and is no global function's name reads an object's field instead.
const char* getVariable(const char* name);
void setVariable(const char* name, const char* value);
bool getBoolVariable(const char* name, bool def = false);
S32 getIntVariable(const char* name, S32 def = 0);
F32 getFloatVariable(const char* name, F32 def = 0.0f);
void setBoolVariable(const char* name, bool value);
void setIntVariable(const char* name, S32 value);
void setFloatVariable(const char* name, F32 value);
/// Binds a global to a native variable of a console type.
bool addVariable(const char* name, S32 type, void* address);
bool removeVariable(const char* name);
/// Locals of the innermost running script function ("%" added when missing).
const char* getLocalVariable(const char* name);
/// False, setting nothing, when no script runs (there are no locals then).
bool setLocalVariable(const char* name, const char* value);
/// Writes one "name = value;" line per global whose name matches the pattern
/// (case ignored), sorted by name: to the file (appended or replaced) when
/// one is named, else to the console.
void exportVariables(const char* pattern, const char* fileName, bool append);
/// Removes every global whose name matches the pattern, case ignored.
void deleteVariables(const char* pattern);
/// Call tracing: each script function call prints an entering and a leaving
/// line, and every message is indented by the depth of the script calls.
void setTrace(bool on);

/// Typed access to native data: the element at address + index * type size.
const char* getData(S32 type, void* address, S32 index, const EnumTable* table = nullptr,
                    U32 flag = 0);
void setData(S32 type, void* address, S32 index, S32 argc, const char** argv,
             const EnumTable* table = nullptr, U32 flag = 0);

// --- namespaces (consoleNamespace.cpp) ------------------------------------------

/// The global namespace for nullptr, else the base namespace of that name.
Namespace* lookupNamespace(const char* name);
/// True when the global namespace has an entry of that name (never interns it).
bool isFunction(const char* name);
bool classLinkNamespaces(Namespace* parent, Namespace* child);
bool linkNamespaces(const char* parent, const char* child);
bool unlinkNamespaces(const char* parent, const char* child);

/// Registers a native function after start-up; nsName nullptr is the global namespace.
void addNativeFunction(const char* nsName, const char* name, StringCallback cb, const char* usage,
                       S32 minArgs, S32 maxArgs);
void addNativeFunction(const char* nsName, const char* name, IntCallback cb, const char* usage,
                       S32 minArgs, S32 maxArgs);
void addNativeFunction(const char* nsName, const char* name, FloatCallback cb, const char* usage,
                       S32 minArgs, S32 maxArgs);
void addNativeFunction(const char* nsName, const char* name, VoidCallback cb, const char* usage,
                       S32 minArgs, S32 maxArgs);
void addNativeFunction(const char* nsName, const char* name, BoolCallback cb, const char* usage,
                       S32 minArgs, S32 maxArgs);
void beginFunctionGroup(const char* nsName, const char* groupName, const char* usage);
void endFunctionGroup(const char* nsName, const char* groupName);
void addOverloadNote(const char* nsName, const char* name, const char* altUsage);

// --- calls into script (console.cpp) ----------------------------------------------

/// Compiles and runs script text; gives the text current when it ends.  With
/// echo the text is printed after the prompt first.  With a file name the
/// text runs in a frame of its own; without one it shares the locals of the
/// innermost running script function.  A syntax error gives the compiler's
/// messages, runs the statements before it, and gives the empty text when
/// nothing could be parsed.  noCalls: declare no functions, call none and
/// create no objects.
const char* evaluate(const char* text, bool echo = false, const char* fileName = nullptr,
                     bool noCalls = false);
/// Runs a script file's text as evaluate with that file name does, for a
/// caller that never reads the text it ends with (exec): the last call of
/// the script need not write its result then.
void runScriptText(const char* text, const char* fileName, bool noCalls = false);
/// Formats into 4096 bytes (longer output is cut) and evaluates the result.
const char* evaluatef(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// The version word of the compiled script files this program reads and writes.
constexpr U32 CompiledScriptVersion = 36;
/// Compiles a script's text into a compiled file; false on syntax errors
/// (the compiler has printed them) or when nothing could be written.
bool compileScript(const char* compiledFileName, const char* scriptName, const char* text);
/// Loads a compiled script from a stream positioned just after its version
/// word, deletes the stream (so a script that runs further scripts holds no
/// file open), then runs the script's top level.  False when the stream holds
/// no loadable script (the loader has said why); nothing runs then.
bool runCompiledScript(Stream* stream, const char* scriptName, bool noCalls = false);

/// Calls a global function: argv[0] is its name.  An unknown name prints
/// "%s: Unknown command." and gives the empty text.  From another thread the
/// call is handed to the main thread and the caller waits for it.
const char* executeGlobal(S32 argc, const char** argv);
/// Calls a method: argv[0] is its name, argv[1] a slot that receives the
/// object's id text, the arguments follow.  A missing method gives the empty
/// text silently.  Defined by the object model, which knows objects' ids and
/// namespaces.
const char* execute(SimObject* object, S32 argc, const char** argv);

/// Hands a global call made on another thread to the main thread and gives a
/// result that stays valid on the calling thread.  The simulation installs it
/// (its event queue carries the call); until then such calls give the empty
/// text.
typedef const char* (*MainThreadCallHandler)(S32 argc, const char** argv);
void setMainThreadCallHandler(MainThreadCallHandler handler);

/// The longest argument list of the variadic calls below, name and object slot included.
constexpr S32 MaxExecuteArgs = 128;

namespace detail {
template <class... Args>
inline constexpr bool allTexts = (std::is_convertible_v<const Args&, const char*> && ...);
}

/// Calls a global function by name with text arguments; the argument count
/// follows from the call itself.
template <class... Args>
inline const char* executef(const char* name, const Args&... args)
{
   static_assert(detail::allTexts<Args...>, "script call arguments are texts");
   static_assert(sizeof...(Args) + 1 <= MaxExecuteArgs, "too many script call arguments");
   const char* argv[] = {name, static_cast<const char*>(args)...};
   return executeGlobal(S32(sizeof...(Args) + 1), argv);
}

/// Calls a method of an object by name with text arguments; the object's id
/// slot is filled in by the call, so callers never count it.
template <class... Args>
inline const char* executefObject(SimObject* object, const char* method, const Args&... args)
{
   static_assert(detail::allTexts<Args...>, "script call arguments are texts");
   static_assert(sizeof...(Args) + 2 <= MaxExecuteArgs, "too many script call arguments");
   const char* argv[] = {method, method, static_cast<const char*>(args)...};
   return execute(object, S32(sizeof...(Args) + 2), argv);
}

// --- scratch texts of native functions (textStack.cpp) ------------------------

/// Scratch space for a native function's result text, valid until the next
/// script statement.  Up to 512 bytes it is the call's result room on the
/// string stack, so the argument texts stay intact.
char* getReturnBuffer(U32 size);
/// Scratch space for argument texts of a call back into script, valid until
/// the next script activation starts.
char* getArgBuffer(U32 size);
char* getIntArg(S32 value);
/// getIntArg of an object's id ("0" for none), copied from the text the object keeps.
char* getIdArg(const SimObject* object);
char* getFloatArg(F64 value);

// --- script paths (console.cpp) -------------------------------------------------

/// Expands "~/", "./", "../" and a leading ':' against the running script's
/// file; false when ".." has no folder to climb to.
bool expandScriptFilename(char* dst, U32 size, const char* src);

/// Completes the word before the cursor in a console input line: a global
/// function, a "$" global variable, or after "name." a method of that
/// object.  Repeated calls on the line a call produced walk the candidates
/// forward or backward.  The line is rewritten in place and never grows
/// beyond maxResultLength - 1 characters (the buffer's size, at most 4096);
/// gives the new cursor position.
U32 tabComplete(char* inputBuffer, U32 cursorPos, U32 maxResultLength, bool forwardTab);

/// Object-model services the console core calls (object paths in variable
/// names, validator messages, method completion): the simulation installs
/// them at its start-up.  Until then object paths read as the empty text.
struct SimServices
{
   SimObject* (*findObject)(const char* nameIdOrPath) = nullptr;
   /// The field text, or nullptr when the object has no such field.
   const char* (*getDataField)(SimObject* object, StringTableEntry field,
                               const char* index) = nullptr;
   /// The object's name, or nullptr when it has none.
   const char* (*getName)(SimObject* object) = nullptr;
   U32 (*getId)(SimObject* object) = nullptr;
   AbstractClassRep* (*getClassRep)(SimObject* object) = nullptr;
   /// The namespace the object's methods are looked up in, or nullptr.
   Namespace* (*getNamespace)(SimObject* object) = nullptr;
};
void setSimServices(const SimServices& services);

/// The table of tagged strings belongs to the networking layer above the
/// console, which registers its adder here (a static record of its library,
/// so it is in place from the start).  Compiled code enters a tagged string
/// constant the first time it runs; without an adder the constant stays
/// plain text.
typedef U32 (*TaggedStringAdder)(const char* text);
void setTaggedStringAdder(TaggedStringAdder adder);
/// The text's id in the table of tagged strings (one more reference), or 0
/// when there is no table.
U32 addTaggedString(const char* text);
const SimServices& getSimServices();

/// Replaces the interpreter as the source of the running script's file name
/// (tests; nullptr goes back to the interpreter).
typedef const char* (*RunningFileNameFn)();
void setRunningFileNameSource(RunningFileNameFn fn);
/// The running script's file name; nullptr when no script runs.
const char* getRunningFileName();

} // namespace Con

/// A registration record of one native function or method.  The records
/// the macros below write are constants gathered in one section of the
/// program (see ConsoleRecord): the loader maps them with the program's
/// other constants, and no code runs and no page is written for them
/// before start-up reads them.
class alignas(32) ConsoleConstructor
{
public:
   StringCallback sc = nullptr;
   IntCallback ic = nullptr;
   FloatCallback fc = nullptr;
   VoidCallback vc = nullptr;
   BoolCallback bc = nullptr;
   bool group = false;
   bool overload = false;
   /// A class method that acts on no object (ConsoleStaticMethod).
   bool needsNoObject = false;
   S32 mina = 0;
   S32 maxa = 0;
   const char* usage = nullptr;
   const char* funcName = nullptr;
   const char* className = nullptr;
   /// Where the record was written: the key of the start-up order.
   const char* sourceFile = nullptr;
   S32 sourceLine = 0;

   static constexpr bool NeedsNoObject = true;

   /// A function or method record: the callback's type says which member holds it.
   template <class Callback>
   constexpr ConsoleConstructor(const char* cls, const char* fn, Callback cb, const char* use,
                                S32 minArgs, S32 maxArgs, const char* file = nullptr,
                                S32 line = 0, bool noObject = false)
       : needsNoObject(noObject), mina(minArgs), maxa(maxArgs), usage(use), funcName(fn),
         className(cls), sourceFile(file), sourceLine(line)
   {
      if constexpr (std::is_same_v<Callback, StringCallback>)
         sc = cb;
      else if constexpr (std::is_same_v<Callback, IntCallback>)
         ic = cb;
      else if constexpr (std::is_same_v<Callback, FloatCallback>)
         fc = cb;
      else if constexpr (std::is_same_v<Callback, VoidCallback>)
         vc = cb;
      else
      {
         static_assert(std::is_same_v<Callback, BoolCallback>,
                       "a native returns a text, an integer, a float, a bool or nothing");
         bc = cb;
      }
   }
   /// A group record (usage nullptr: the usage of the last group record that had one).
   constexpr ConsoleConstructor(const char* cls, const char* groupName, const char* use,
                                const char* file = nullptr, S32 line = 0)
       : group(true), mina(-1), maxa(-2), usage(use), funcName(groupName), className(cls),
         sourceFile(file), sourceLine(line)
   {
   }

   /// Every record of the program: the section's, then those added at run time.
   class Records
   {
   public:
      class iterator
      {
      public:
         const ConsoleConstructor* operator*() const;
         iterator& operator++()
         {
            ++mAt;
            return *this;
         }
         bool operator!=(const iterator& other) const { return mAt != other.mAt; }

      private:
         friend class Records;
         explicit iterator(U32 at) : mAt(at) {}
         U32 mAt;
      };
      iterator begin() const { return iterator(0); }
      iterator end() const { return iterator(size()); }
      U32 size() const;
   };
   static Records all() { return {}; }

   /// Adds a record made at run time (a function's static record, which a
   /// test registers on purpose after start-up); it must outlive the program.
   static void addAtRunTime(const ConsoleConstructor* record);
};

/// Placement of a static registration record among the program's records:
/// the section game_script_records, whose start and end the linker marks.
/// The record must be a constant (constinit const), so that no code runs
/// for it at start; a record outside the section is not registered unless
/// it is added at run time.  Records are 32-byte aligned and a multiple of
/// 32 bytes long, so the compiler's own alignment of large objects (at most
/// 32 bytes) leaves no gap between them: the section reads as one array.
#define ConsoleRecord [[gnu::section("game_script_records"), gnu::used]]
static_assert(sizeof(ConsoleConstructor) % 32 == 0,
              "registration records must tile their section without gaps");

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
   ConsoleRecord static constinit const ConsoleConstructor cfr_##name(                          \
       nullptr, #name, cf_##name, usage1, minArgs, maxArgs, __FILE__, __LINE__);                \
   static returnType cf_##name([[maybe_unused]] SimObject*, [[maybe_unused]] S32 argc,          \
                               [[maybe_unused]] const char** argv)

/// A method of a class's namespace that acts on no object: scripts call it as
/// className::name(...) without naming one, or on any object of the class.
#define ConsoleStaticMethod(className, name, returnType, minArgs, maxArgs, usage1)               \
   static returnType csm_##className##_##name(SimObject*, S32, const char** argv);              \
   ConsoleRecord static constinit const ConsoleConstructor csmr_##className##_##name(           \
       #className, #name, csm_##className##_##name, usage1, minArgs, maxArgs, __FILE__,         \
       __LINE__, ConsoleConstructor::NeedsNoObject);                                            \
   static returnType csm_##className##_##name([[maybe_unused]] SimObject*,                      \
                                              [[maybe_unused]] S32 argc,                        \
                                              [[maybe_unused]] const char** argv)

#define ConsoleMethod(className, name, returnType, minArgs, maxArgs, usage1)                     \
   static inline returnType cm_##className##_##name(className*, S32, const char** argv);        \
   static returnType cmc_##className##_##name(SimObject* object, S32 argc, const char** argv)   \
   {                                                                                            \
      return ConsoleInternal::callMethod<returnType, className>(cm_##className##_##name, object, \
                                                                argc, argv);                    \
   }                                                                                            \
   ConsoleRecord static constinit const ConsoleConstructor cmr_##className##_##name(            \
       #className, #name, cmc_##className##_##name, usage1, minArgs, maxArgs, __FILE__,         \
       __LINE__);                                                                               \
   static inline returnType cm_##className##_##name([[maybe_unused]] className* object,        \
                                                    [[maybe_unused]] S32 argc,                  \
                                                    [[maybe_unused]] const char** argv)
