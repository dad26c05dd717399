// Script functions that run script files and text, call functions by name,
// reach the console's variables and output, and control the process.
//
// exec chooses between a script's source and its compiled file: the compiled
// file (the script's full name plus ".dso", ".edso" for editor scripts) is
// used when it is as new as the source or newer, or comes from an archive;
// otherwise the source is compiled into it first.  Preferences and saved
// games always run from their source, and so does every script while
// $Scripts::ignoreDSOs is set or a journal records or plays the run.
#include "console/console.h"
#include "core/archiveMgr.h"
#include "core/fileStream.h"
#include "core/resourceFacade.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformFile.h"
#include "platform/platformSystem.h"

namespace {

constexpr U32 ExpandedPathSize = 1024;
constexpr U32 CompiledNameSize = 512;

struct ExecState
{
   S32 execDepth = 0;
   S32 journalDepth = 1;
};

ExecState& execState()
{
   static ExecState state;
   return state;
}

/// An editor script's text from its first "." is ".ed.cs" or ".ed.gui".
bool isEditorScript(const char* name)
{
   const char* dot = strFindCharConst(name, '.');
   return dot && (strCompareNoCase(dot, ".ed.cs") == 0 || strCompareNoCase(dot, ".ed.gui") == 0);
}

/// Reads the rest of a stream into a terminated heap block (freed with memFree).
char* readWholeStream(Stream* stream, U32& size)
{
   size = stream->getStreamSize();
   U32 position = stream->getPosition();
   size = size > position ? size - position : 0;
   char* text = static_cast<char*>(memAlloc(U64(size) + 1));
   if (size && !stream->read(size, text))
   {
      memFree(text);
      return nullptr;
   }
   text[size] = 0;
   return text;
}

/// Opens a compiled file for exec: from an archive as it is, from disk only
/// when it is not older than the script's source.  Positioned after a
/// version word of the right version; null otherwise.
Stream* openCompiledFile(const char* compiledName, const char* scriptName)
{
   Stream* stream = ArchiveMgr::getShared()->OpenStream(compiledName);
   if (!stream && isFile(compiledName))
   {
      FileTime sourceTime = 0;
      FileTime compiledTime = 0;
      bool stale = isFile(scriptName) && getFileTimes(scriptName, nullptr, &sourceTime) &&
                   getFileTimes(compiledName, nullptr, &compiledTime) &&
                   compareFileTimes(sourceTime, compiledTime) > 0;
      if (!stale)
      {
         FileStream* file = new FileStream;
         if (file->open(compiledName, FileStream::ModeRead))
            stream = file;
         else
            delete file;
      }
   }
   if (!stream)
      return nullptr;

   U32 version = 0;
   if (!stream->read(&version) || version != Con::CompiledScriptVersion)
   {
      Con::warnf("exec: Found an old DSO (%s, ver %d < %d), ignoring", compiledName, S32(version),
                 S32(Con::CompiledScriptVersion));
      delete stream;
      return nullptr;
   }
   return stream;
}

bool runJournaledScript(StringTableEntry scriptName, bool noCalls)
{
   char recorded[256];
   journalReadString(recorded);
   U8 present = 0;
   if (!journalRead(1, &present) || !present)
   {
      Con::errorfCategory(Con::Script, "Journal script read (failed) for %s", recorded);
      return false;
   }
   U32 size = 0;
   if (!journalReadU32(&size) || size > journalSize())
   {
      Con::errorfCategory(Con::Script, "Journal script read (failed) for %s", recorded);
      return false;
   }
   char* script = static_cast<char*>(memAlloc(U64(size) + 1));
   if (size && !journalRead(size, script))
   {
      memFree(script);
      Con::errorfCategory(Con::Script, "Journal script read (failed) for %s", recorded);
      return false;
   }
   script[size] = 0;
   Con::printf("Executing (journal-read) %s.", scriptName);
   Con::runScriptText(script, scriptName, noCalls);
   memFree(script);
   return true;
}

bool execScript(const char* fileName, bool noCalls, bool journal)
{
   char expanded[ExpandedPathSize];
   expanded[0] = 0;
   Con::expandScriptFilename(expanded, sizeof(expanded), fileName);
   if (!strFindCharConst(expanded, '.'))
   {
      Con::errorfCategory(Con::Script, "exec: invalid script file name %s", expanded);
      return false;
   }

   const char* suffix = isEditorScript(expanded) ? ".edso" : ".dso";
   StringTableEntry scriptName = StringTable->insert(expanded);
   const char* extension = strFindLastCharConst(expanded, '.');
   if (extension[1])
      ++extension;
   const bool sourceOnly =
       strCompareNoCase(extension, Con::getVariable("$DOVIK::SaveGame::extension")) == 0 ||
       strCompareNoCase(extension, Con::getVariable("$DOVIK::SaveGame::ep2extension")) == 0 ||
       strFindStringConst(scriptName, "prefs.cs") != nullptr;

   const bool journalPlaying = journal && Game && Game->isJournalReading();
   const bool journalRecording = journal && Game && Game->isJournalWriting();
   if (journalPlaying)
      return runJournaledScript(scriptName, noCalls);

   char compiledName[CompiledNameSize];
   // Files are opened by the name as written: the interned name may carry
   // the letter case of an earlier, different spelling.
   strFormat(compiledName, sizeof(compiledName), "%s%s", expanded, suffix);
   // A script named by an absolute path or through ".." has no compiled
   // file: it would lie outside the user folder, where nothing is written.
   const bool useCompiled = !journal && !sourceOnly && isWritablePath(compiledName) &&
                            !Con::getBoolVariable("$Scripts::ignoreDSOs", false);

   Stream* compiled = useCompiled ? openCompiledFile(compiledName, expanded) : nullptr;
   if (journalRecording)
      journalWriteString(scriptName);
   if (compiled && Con::runCompiledScript(compiled, scriptName, noCalls))
      return true;

   Stream* source = ResourceFacade::openStream(expanded);
   U32 size = 0;
   char* script = source ? readWholeStream(source, size) : nullptr;
   ResourceFacade::closeStream(source);
   if (journalRecording)
   {
      U8 present = script ? 1 : 0;
      journalWrite(1, &present);
      if (script)
      {
         journalWriteU32(size);
         journalWrite(size, script);
      }
   }
   if (!script)
   {
      Con::errorfCategory(Con::Script, "exec: Invalid script file %s", scriptName);
      return false;
   }

   if (useCompiled)
   {
      Con::compileScript(compiledName, scriptName, script);
      memFree(script);
      FileStream* file = new FileStream;
      U32 version = 0;
      if (!isFile(compiledName) || !file->open(compiledName, FileStream::ModeRead) ||
          !file->read(&version))
      {
         delete file;
         Con::warnfCategory(Con::Script, "exec: Missing %s", scriptName);
         return false;
      }
      return Con::runCompiledScript(file, scriptName, noCalls);
   }

   Con::runScriptText(script, scriptName, noCalls);
   memFree(script);
   return true;
}

} // namespace

ConsoleFunction(exec, bool, 2, 4, "exec(fileName [, nocalls [, journalScript]])")
{
   ExecState& state = execState();
   ++state.execDepth;
   bool journal = true;
   if (state.journalDepth >= state.execDepth)
   {
      state.journalDepth = state.execDepth + 1;
      journal = false;
   }
   const bool noCalls = argc >= 3 && strToInt(argv[2]) != 0;
   if (argc >= 4 && strToInt(argv[3]) != 0 && !journal)
   {
      journal = true;
      state.journalDepth = state.execDepth;
   }
   bool result = execScript(argv[1], noCalls, journal);
   --state.execDepth;
   return result;
}

ConsoleFunction(compile, bool, 2, 3, "compile(fileName [, compiledFileName])")
{
   char expanded[ExpandedPathSize];
   expanded[0] = 0;
   Con::expandScriptFilename(expanded, sizeof(expanded), argv[1]);

   char compiledName[CompiledNameSize];
   compiledName[0] = 0;
   if (argc >= 3)
      Con::expandScriptFilename(compiledName, sizeof(compiledName), argv[2]);
   else
      strFormat(compiledName, sizeof(compiledName), "%s%s", expanded,
                isEditorScript(expanded) ? ".edso" : ".dso");

   Stream* source = ResourceFacade::openStream(expanded);
   U32 size = 0;
   char* script = source ? readWholeStream(source, size) : nullptr;
   ResourceFacade::closeStream(source);
   if (!script)
   {
      Con::errorfCategory(Con::Script, "compile: invalid script file %s.", expanded);
      return false;
   }
   Con::printf("Compiling %s...", expanded);
   // True also when the script has syntax errors: the compiler has said so.
   Con::compileScript(compiledName, expanded, script);
   memFree(script);
   return true;
}

ConsoleFunction(eval, const char*, 2, 2, "eval(consoleString)")
{
   return Con::evaluate(argv[1], false, nullptr);
}

ConsoleFunction(call, const char*, 2, 0, "call(funcName [, args ...])")
{
   return Con::executeGlobal(argc - 1, argv + 1);
}

ConsoleFunction(getVariable, const char*, 2, 2, "getVariable(varName)")
{
   return Con::getVariable(argv[1]);
}

ConsoleFunction(isFunction, bool, 2, 2, "isFunction(funcName)")
{
   return Con::isFunction(argv[1]);
}

ConsoleFunction(export, void, 2, 4, "export(searchString [, relativeFileName [, append]])")
{
   char expanded[ExpandedPathSize];
   const char* fileName = nullptr;
   if (argc >= 3 && Con::expandScriptFilename(expanded, sizeof(expanded), argv[2]))
      fileName = expanded;
   bool append = argc == 4 && strToBool(argv[3]);
   Con::exportVariables(argv[1], fileName, append);
}

ConsoleFunction(deleteVariables, void, 2, 2, "deleteVariables(wildCard)")
{
   Con::deleteVariables(argv[1]);
}

ConsoleFunction(SetExportEnabled, void, 2, 2, "SetExportEnabled(enabled)")
{
}

ConsoleFunction(trace, void, 2, 2, "trace(bool)")
{
   const bool on = strToBool(argv[1]);
   Con::setTrace(on);
   Con::printf("Console trace is %s", on ? "on." : "off.");
}

namespace {

/// Joins the arguments after the function name into one scratch text.
const char* joinArguments(S32 argc, const char** argv)
{
   U32 length = 0;
   for (S32 i = 1; i < argc; ++i)
      length += U32(strLength(argv[i]));
   char* text = Con::getReturnBuffer(length + 1);
   U32 used = 0;
   for (S32 i = 1; i < argc; ++i)
   {
      U32 n = U32(strLength(argv[i]));
      memMove(text + used, argv[i], n);
      used += n;
   }
   text[used] = 0;
   return text;
}

} // namespace

ConsoleFunction(echo, void, 2, 0, "echo(text [, ... ])")
{
   Con::printf("%s", joinArguments(argc, argv));
}

ConsoleFunction(warn, void, 2, 0, "warn(text [, ... ])")
{
   Con::warnfCategory(Con::General, "%s", joinArguments(argc, argv));
}

ConsoleFunction(error, void, 2, 0, "error(text [, ... ])")
{
   Con::errorfCategory(Con::General, "%s", joinArguments(argc, argv));
}

ConsoleFunction(echoSpew, void, 2, 0, "echoSpew(text [, ... ])")
{
}

ConsoleFunction(setLogMode, void, 2, 2, "setLogMode(mode)")
{
   Con::setLogMode(strToInt(argv[1]));
}

ConsoleFunction(yield, void, 1, 0, "yield(functionName [, args ...])")
{
   // Without a function name there is nothing to call.
   if (argc < 2 || !Game)
      return;
   ScriptEvent event;
   event.header.type = ScriptEventType;
   event.header.size = sizeof(ScriptEvent);
   char* out = event.text;
   U32 room = sizeof(event.text);
   auto append = [&](const char* text) {
      while (*text && room > 1)
      {
         *out++ = *text++;
         --room;
      }
   };
   // Arguments are quoted as script string literals, so quotes and
   // backslashes in an argument stay part of that argument.
   auto appendQuoted = [&](const char* text) {
      append("\"");
      for (; *text; ++text)
      {
         char one[3] = {*text, 0, 0};
         if (*text == '"' || *text == '\\')
         {
            one[0] = '\\';
            one[1] = *text;
         }
         if (room <= strLength(one))
            break;
         append(one);
      }
      append("\"");
   };
   append(argv[1]);
   append("(");
   for (S32 i = 2; i < argc; ++i)
   {
      if (i > 2)
         append(",");
      appendQuoted(argv[i]);
   }
   append(");");
   *out = 0;
   Game->postEvent(&event.header);
}

ConsoleFunction(quit, void, 1, 1, "quit()")
{
   pushSdlQuitEvent();
}

ConsoleFunction(restartInstance, void, 1, 1, "restartInstance()")
{
   if (Game)
      Game->setRestart(true);
   pushSdlQuitEvent();
}

ConsoleFunction(quitWithErrorMessage, void, 2, 2, "quitWithErrorMessage(msg)")
{
   if (reportAssert(PlatformAssert::Fatal_ISV, "engine/console/consoleFunctions", 890, argv[1]))
      debugBreak();
}

ConsoleFunction(gotoWebPage, void, 2, 2, "gotoWebPage(address)")
{
   if (strFindStringConst(argv[1], "://"))
   {
      openUrl(argv[1]);
      return;
   }
   char expanded[2048];
   expanded[0] = 0;
   Con::expandScriptFilename(expanded, sizeof(expanded), argv[1]);
   char address[4096];
   if (isFile(expanded) || isDirectory(expanded))
      strFormat(address, sizeof(address), "file://%s/%s", getMainDirectory(), expanded);
   else
      strFormat(address, sizeof(address), "http://%s", expanded);
   openUrl(address);
}

ConsoleFunction(activateDirectInput, void, 1, 1, "activateDirectInput()")
{
   if (!isInputActive())
      activateInput();
}

ConsoleFunction(deactivateDirectInput, void, 1, 1, "deactivateDirectInput()")
{
   if (isInputActive())
      deactivateInput();
}
