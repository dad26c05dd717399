// Console start-up and shutdown, the global-variable front-ends, running
// script texts and compiled scripts, calls of global functions from native
// code, and script-relative paths.

#include "console/callbackName.h"
#include "console/console.h"

#include "console/basScanner.h"
#include "console/codeBlock.h"
#include "console/consoleDictionary.h"
#include "console/consoleNamespace.h"
#include "console/consoleObject.h"
#include "console/consoleTypes.h"
#include "console/console_local.h"
#include "console/evalState.h"
#include "console/textStack.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/platformSystem.h"

#include <cstring>
#include <thread>

namespace Con {

// Keeps the console's process-wide state in one object built on first use and routes native
// requests to the script engine. Variable calls turn a name into an interned key with its sigil in
// front and pass it to the global dictionary or the innermost frame; dotted names go through the
// installed object services instead. Script texts and compiled files run through CodeBlock, while
// global calls check the thread, find a namespace entry and execute it on gEvalState. init()
// creates the global namespace those calls search; variables and installed hooks can be set before
// it.
bool gWarnUndefinedVariables = false;

namespace {

struct ConsoleState
{
   bool active = false;
   // Until init() sets this, onMainThread() answers true on every thread, so early calls are not
   // handed over.
   bool mainThreadKnown = false;
   std::thread::id mainThread;
   MainThreadCallHandler mainThreadCall = nullptr;
   SimServices sim;
   TaggedStringAdder addTaggedString = nullptr;
   RunningFileNameFn runningFileName = nullptr;

   // Native variables bound at start-up.
   S32 printLevel = 10;
   // Compared by pointer in publishRunningFile(), so these two must hold interned names.
   StringTableEntry currentFile = nullptr;
   StringTableEntry currentRoot = nullptr;
   /// The names of the two variables bound to them.
   StringTableEntry fileVariable = nullptr;
   StringTableEntry rootVariable = nullptr;
   // Null until init() interns it; instantGroupVariable() hands it out so that callers need not
   // intern the name on each use.
   StringTableEntry instantGroupVariable = nullptr;
   bool shipping = true;
};

// A function-local static is built by the first call, so hooks installed from other files' static
// initialisers find it ready whatever order those run in.
ConsoleState& console()
{
   static ConsoleState state;
   return state;
}

void bindConsoleVariables()
{
   // The addresses bound below point into the static state object, which never moves.
   // publishRunningFile() later compares them with the dictionary's own pointers to see whether a
   // binding still stands.
   ConsoleState& c = console();
   setVariable("Con::prompt", "% ");
   addVariable("Con::logBufferEnabled", TypeBool, &gLogBufferEnabled);
   addVariable("Con::logTimestamps", TypeBool, &gLogTimestamps);
   addVariable("Con::printLevel", TypeS32, &c.printLevel);
   addVariable("Con::warnUndefinedVariables", TypeBool, &gWarnUndefinedVariables);
   addVariable("Con::File", TypeString, &c.currentFile);
   addVariable("Con::Root", TypeString, &c.currentRoot);
   // Interned with the sigil, the same form setVariable() uses as a key, so publishRunningFile()
   // can look the entries up without building the names again.
   c.fileVariable = internVariableName("Con::File", '$');
   c.rootVariable = internVariableName("Con::Root", '$');
   c.instantGroupVariable = internVariableName("instantGroup", '$');
   addVariable("Con::shipping", TypeBool, &c.shipping);
}

} // namespace

// --- start-up -----------------------------------------------------------------------

void init()
{
   ConsoleState& c = console();
   // Makes a repeated init() harmless; shutdown() clears the flag, so a later init() does the
   // whole start-up again.
   if (c.active)
      return;
   c.active = true;
   startLogging();
   gWarnUndefinedVariables = false;
   // Whichever thread calls init() becomes the main thread for executeGlobal().
   c.mainThread = std::this_thread::get_id();
   c.mainThreadKnown = true;

   // The global namespace has to exist before the registration records are turned into entries,
   // since functions without a class go into it.
   Namespace::createGlobal();
   registerAllConstructors();
   registerDefaultScriptGrammar();
   registerBasScriptGrammar();

   bindConsoleVariables();

   ConsoleBaseType::initialize();
   AbstractClassRep::initialize();
}

void shutdown()
{
   // mainThreadKnown and mainThread stay set, so onMainThread() keeps telling threads apart after
   // shutdown.
   console().active = false;
   stopLogging();
   Namespace::releaseAllCode();
}

bool isActive() { return console().active; }

bool onMainThread()
{
   const ConsoleState& c = console();
   return !c.mainThreadKnown || c.mainThread == std::this_thread::get_id();
}

void setSimServices(const SimServices& services) { console().sim = services; }

void setTaggedStringAdder(TaggedStringAdder adder) { console().addTaggedString = adder; }

U32 addTaggedString(const char* text)
{
   TaggedStringAdder adder = console().addTaggedString;
   return adder ? adder(text) : 0;
}

const SimServices& getSimServices() { return console().sim; }

void setRunningFileNameSource(RunningFileNameFn fn) { console().runningFileName = fn; }

const char* getRunningFileName()
{
   RunningFileNameFn source = console().runningFileName;
   return source ? source() : CodeBlock::runningFileName();
}

void setMainThreadCallHandler(MainThreadCallHandler handler)
{
   console().mainThreadCall = handler;
}

// --- variables ------------------------------------------------------------------------

StringTableEntry internVariableName(const char* name, char sigil)
{
   if (!name)
      return nullptr;
   // Early code (assertions, platform start-up) may use variables before the
   // program has made the string table; making it here loses nothing.
   StringTable::create();
   // Names are at most a few dozen characters; a longer one is cut to 1023
   // characters (sigil included), the same whether or not it carried its sigil.
   // Copied, not formatted: native code reads a variable per use.
   char buffer[1024];
   // start is the room left for a missing sigil. "Con::File" gives start 1 and length 9, so the
   // terminator lands at index 10 of "$Con::File"; "$Con::File" gives start 0 and length 10, and
   // the same key.
   const U32 start = name[0] == sigil ? 0 : 1;
   buffer[0] = sigil;
   // The limit keeps start + length at 1023 or less, which leaves the last byte for the
   // terminator. An empty name gives the sigil alone.
   const std::size_t length = strnlen(name, sizeof(buffer) - 1 - start);
   std::memcpy(buffer + start, name, length);
   buffer[start + length] = '\0';
   return StringTable->insert(buffer);
}

namespace {

/// Reads obj.field (and deeper paths) for Con::getVariable.
const char* getObjectPathValue(const char* path)
{
   const SimServices& sim = console().sim;
   if (!sim.findObject || !sim.getDataField)
      return "";

   // A private copy, because the walk splits the path by writing zeros over its dots.
   char buffer[1024];
   strFormat(buffer, sizeof(buffer), "%s", path);
   char* token = buffer;
   char* dot = strFindChar(token, '.');
   *dot = 0;
   SimObject* object = sim.findObject(token);
   if (!object)
      return "";
   token = dot + 1;
   dot = strFindChar(token, '.');
   if (dot)
      *dot = 0;
   const char* value = sim.getDataField(object, StringTable->insert(token), nullptr);
   // Each further name an object whose field of the same name is read;
   // the last field read is the value.
   while (dot && value)
   {
      token = dot + 1;
      dot = strFindChar(token, '.');
      if (dot)
         *dot = 0;
      object = sim.findObject(token);
      if (!object)
         return "";
      value = sim.getDataField(object, StringTable->insert(token), nullptr);
   }
   // A field that is missing at any step ends the walk and reads as the empty text, so callers
   // never see null.
   return value ? value : "";
}

} // namespace

StringTableEntry instantGroupVariable() { return console().instantGroupVariable; }

const char* getVariable(const char* name)
{
   if (!name)
      return "";
   // The tests run from cheap to dear: the namespace is searched only for names that hold a dot
   // and lack the '$'. With a '$' in front, a dotted name is an ordinary global.
   if (name[0] != '$' && strFindCharConst(name, '.') && !isFunction(name))
      return getObjectPathValue(name);
   return gEvalState.globalVars.getVariable(internVariableName(name, '$'));
}

void setVariable(const char* name, const char* value)
{
   if (StringTableEntry interned = internVariableName(name, '$'))
      gEvalState.globalVars.setVariable(interned, value);
}

bool getBoolVariable(const char* name, bool def)
{
   const char* value = getVariable(name);
   // The empty text counts as unset here and in the two readers below, so a variable set to ""
   // gives def rather than false or zero.
   return *value ? strToBool(value) : def;
}

S32 getIntVariable(const char* name, S32 def)
{
   const char* value = getVariable(name);
   return *value ? strToInt(value) : def;
}

F32 getFloatVariable(const char* name, F32 def)
{
   const char* value = getVariable(name);
   return *value ? strToFloat(value) : def;
}

void setBoolVariable(const char* name, bool value) { setVariable(name, value ? "1" : "0"); }

void setIntVariable(const char* name, S32 value)
{
   char text[32];
   strFormat(text, sizeof(text), "%d", value);
   setVariable(name, text);
}

void setFloatVariable(const char* name, F32 value)
{
   char text[32];
   // "%g" keeps six significant digits, so 0.1234567 is stored as "0.123457" and reading it back
   // does not restore the exact value.
   strFormat(text, sizeof(text), "%g", double(value));
   setVariable(name, text);
}

bool addVariable(const char* name, S32 type, void* address)
{
   if (!name)
      return false;
   gEvalState.globalVars.addVariable(name, type, address);
   return true;
}

bool removeVariable(const char* name)
{
   if (!StringTable || !name)
      return false;
   // A name never interned has no variable; looking it up must not intern it.
   char buffer[1024];
   if (name[0] == '$')
      strFormat(buffer, sizeof(buffer), "%s", name);
   else
   {
      buffer[0] = '$';
      strFormat(buffer + 1, sizeof(buffer) - 1, "%s", name);
   }
   StringTableEntry interned = StringTable->lookup(buffer);
   return interned && gEvalState.globalVars.removeVariable(interned);
}

const char* getLocalVariable(const char* name)
{
   Dictionary* frame = gEvalState.innermostFrame();
   if (!frame)
      return "";
   frame->linkCells();
   return frame->getVariable(internVariableName(name, '%'));
}

bool setLocalVariable(const char* name, const char* value)
{
   Dictionary* frame = gEvalState.innermostFrame();
   if (!frame)
      return false;
   frame->linkCells();
   // A null name stores nothing but still gives true: the result tells only whether there was a
   // frame.
   if (StringTableEntry interned = internVariableName(name, '%'))
      frame->setVariable(interned, value);
   return true;
}

void exportVariables(const char* pattern, const char* fileName, bool append)
{
   gEvalState.globalVars.exportVariables(pattern, fileName, append);
}

void deleteVariables(const char* pattern) { gEvalState.globalVars.deleteVariables(pattern); }

void setTrace(bool on) { gEvalState.traceOn = on; }

// --- evaluation and calls -------------------------------------------------------------------

const char* evaluate(const char* text, bool echo, const char* fileName, bool noCalls)
{
   if (!text)
      return "";
   if (echo)
      printf("%s%s", getVariable("$Con::Prompt"), text);
   StringTableEntry name = fileName ? StringTable->insert(fileName) : nullptr;
   return CodeBlock::evaluate(name, text, noCalls);
}

void runScriptText(const char* text, const char* fileName, bool noCalls)
{
   // The last argument marks the closing result as unread, which evaluate() cannot do because it
   // returns that text.
   if (text)
      CodeBlock::evaluate(fileName ? StringTable->insert(fileName) : nullptr, text, noCalls, true);
}

void publishRunningFile(StringTableEntry file, StringTableEntry root)
{
   // A bound string variable holds the interned name it was set to, so
   // setting the same name again changes nothing; script may have deleted
   // or replaced the variables, though, and then they are set as text.
   ConsoleState& c = console();
   // Comparing pointers is enough for interned names. The fileVariable test keeps the lookups from
   // running with null keys before init() has bound the variables.
   if (c.currentFile == file && c.currentRoot == root && c.fileVariable)
   {
      const Dictionary& globals = gEvalState.globalVars;
      const Dictionary::Entry* fileEntry = globals.lookup(c.fileVariable);
      const Dictionary::Entry* rootEntry = globals.lookup(c.rootVariable);
      // Both entries must still be bound to these very fields; if either one was deleted or
      // replaced, both are set again below.
      if (fileEntry && fileEntry->isBound() && fileEntry->dataPtr == &c.currentFile &&
          rootEntry && rootEntry->isBound() && rootEntry->dataPtr == &c.currentRoot)
         return;
   }
   setVariable("$Con::File", file);
   setVariable("$Con::Root", root);
}

const char* evaluatef(const char* format, ...)
{
   char text[4096];
   va_list args;
   va_start(args, format);
   strFormatV(text, sizeof(text), format, args);
   va_end(args);
   return evaluate(text);
}


bool compileScript(const char* compiledFileName, const char* scriptName, const char* text)
{
   // A local object will do because this unit is only written out and never run; one that runs
   // must be on the heap, as in runCompiledScript().
   CodeBlock writer;
   return writer.compile(compiledFileName, scriptName, text);
}

bool runCompiledScript(Stream* stream, const char* scriptName, bool noCalls)
{
   // This function owns the unit only until runTopLevel(): a failed load deletes it by hand, and
   // after a run it may already have freed itself, so it must not be touched again.
   CodeBlock* unit = new CodeBlock;
   const bool loaded = unit->read(StringTable->insert(scriptName), *stream);
   delete stream;
   if (!loaded)
   {
      delete unit;
      return false;
   }
   // The unit keeps itself alive while its code runs or its functions exist.
   unit->runTopLevel(noCalls, true);
   return true;
}

const char* executeGlobal(S32 argc, const char** argv)
{
   if (argc < 1 || !argv || !argv[0])
      return "";
   // Tested before any lookup, so other threads never reach the namespaces or gEvalState from
   // here.
   if (!onMainThread())
   {
      MainThreadCallHandler handler = console().mainThreadCall;
      return handler ? handler(argc, argv) : "";
   }

   Namespace::Entry* entry = nullptr;
   if (StringTable)
      entry = Namespace::global()->lookupText(argv[0]);
   if (!entry)
   {
      warnfCategory(Script, "%s: Unknown command.", argv[0]);
      gEvalState.textStack.clearFunctionOffset();
      return "";
   }
   return entry->execute(argc, argv, &gEvalState);
}

// The entry comes from function, but the warning and the hand-over from other threads use argv[0],
// so both must name the same function.
const char* executeGlobal(CallbackName& function, S32 argc, const char** argv)
{
   if (argc < 1 || !argv || !argv[0])
      return "";
   // Going by name here leaves the CallbackName object untouched by other threads.
   if (!onMainThread())
      return executeGlobal(argc, argv);

   Namespace::Entry* entry = StringTable ? function.find(Namespace::global()) : nullptr;
   if (!entry)
   {
      warnfCategory(Script, "%s: Unknown command.", argv[0]);
      gEvalState.textStack.clearFunctionOffset();
      return "";
   }
   return entry->execute(argc, argv, &gEvalState);
}

// --- script paths -------------------------------------------------------------------------

namespace {

/// Copies at most size - 1 characters of prefix[0..prefixLen) then rest.
void joinPath(char* dst, U32 size, const char* prefix, U32 prefixLen, const char* rest)
{
   // The precision stops the prefix after prefixLen characters, so it can be the front part of a
   // longer path with no terminator of its own.
   strFormat(dst, size, "%.*s%s", S32(prefixLen), prefix, rest);
}

} // namespace

// src must not be null. When the result is false, dst has not been written.
bool expandScriptFilename(char* dst, U32 size, const char* src)
{
   if (!dst || size == 0)
      return false;
   // Handled before the running file is asked for, so ":/x.cs" becomes "./x.cs" even when no
   // script runs.
   if (src[0] == ':')
   {
      joinPath(dst, size, ".", 1, src + 1);
      return true;
   }

   const char* running = getRunningFileName();
   if (!running)
   {
      joinPath(dst, size, "", 0, src);
      return true;
   }

   const char* firstSlash = strFindCharConst(running, '/');
   const char* lastSlash = strFindLastCharConst(running, '/');

   if (src[0] == '~')
   {
      // '~' stands for the first folder of the running file: from "game/ui/a.cs", "~/x.cs" becomes
      // "game/x.cs". A running file without a folder gives "./x.cs".
      if (firstSlash)
         joinPath(dst, size, running, U32(firstSlash - running), src + 1);
      else
         joinPath(dst, size, ".", 1, src + 1);
      return true;
   }

   // Must come before the single-dot case, which would also match "..".
   if (src[0] == '.' && src[1] == '.')
   {
      if (!running[0] || !lastSlash)
         return false;
      // With one folder there is no parent name left to keep, so dropping one dot is enough: from
      // "game/a.cs", "../x.cs" becomes "./x.cs".
      if (firstSlash == lastSlash)
      {
         joinPath(dst, size, "", 0, src + 1);
         return true;
      }
      // First and last slash differ, so an earlier slash exists and the backward scan stops inside
      // the text. From "game/ui/a.cs" it stops after "game", and "../x.cs" becomes "game/x.cs".
      const char* secondLast = lastSlash - 1;
      while (*secondLast != '/')
         secondLast--;
      joinPath(dst, size, running, U32(secondLast - running), src + 2);
      return true;
   }

   if (src[0] == '.' && lastSlash)
   {
      // src + 1 keeps the slash after the dot, so from "game/ui/a.cs", "./x.cs" becomes
      // "game/ui/x.cs".
      joinPath(dst, size, running, U32(lastSlash - running), src + 1);
      return true;
   }

   joinPath(dst, size, "", 0, src);
   return true;
}

} // namespace Con


