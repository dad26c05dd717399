#pragma once
// CodeBlock: one compiled script unit.  It holds the code words compiled from
// one script text, the string and float constants the code refers to, and a
// table mapping code positions back to source lines.
//
// Units are made by compiling a script to a compiled file (compile), by
// loading a compiled file (read) or by compiling a text in memory
// (compileInMemory, used by evaluate).  A unit is counted by its holders:
// running activations and the script functions declared in it, which execute
// out of it; releasing the last holder destroys the unit.
//
// Layout for the interpreter: `code` holds wordCount code words (see
// console/opcodes.h for the format) followed by 2 words per line entry.
// Top-level code reads scriptStrings/scriptFloats, function bodies
// bodyStrings/bodyFloats; every string block carries one extra terminator
// after its last byte.  A loaded unit has been validated: every operand lies
// inside its table, every jump lands on an instruction of its own region, and
// every region ends with Return.

#include "console/compiler.h"
#include "console/console.h"
#include "console/consoleNamespace.h"
#include "platform/types.h"

class Stream;

/// One registered script syntax, chosen by file extension.
struct ScriptGrammar
{
   ScriptGrammar* next;
   const char* extension;  ///< without the dot
   StringTableEntry (*currentFileName)();
   S32 (*currentLineNumber)();
   S32 (*parseScript)();
   void (*resetScanner)(void* input);
   void (*setSource)(const char* text, const char* fileName);
};

bool registerGrammar(const char* extension, StringTableEntry (*currentFileName)(),
                     S32 (*currentLineNumber)(), S32 (*parseScript)(),
                     void (*resetScanner)(void*), void (*setSource)(const char*, const char*),
                     bool isDefault);
/// The grammar whose extension matches the text after the file name's last
/// "." (without regard to case), else the default grammar.
ScriptGrammar* grammarForFile(const char* fileName);
/// The grammar of the compilation in progress (its file and line go into the
/// syntax-tree nodes).
const ScriptGrammar* currentGrammar();

/// Registers the default syntax "cs".  Console start-up calls it; programs
/// and tests without a console call it themselves (a second call does nothing).
void registerDefaultScriptGrammar();

class CodeBlock
{
public:
   /// The compiled script file version this program reads and writes.
   enum { Version = Con::CompiledScriptVersion };

   StringTableEntry fileName = nullptr;
   char* scriptStrings = nullptr;
   char* bodyStrings = nullptr;
   F64* scriptFloats = nullptr;
   F64* bodyFloats = nullptr;
   U32 scriptStringsSize = 0;
   U32 bodyStringsSize = 0;
   U32 scriptFloatCount = 0;
   U32 bodyFloatCount = 0;
   U32 wordCount = 0;
   CodeWord* code = nullptr;
   S32 holders = 0;
   U32 lineEntryCount = 0;
   /// code + wordCount: per entry the line word, then the code position.  The
   /// line word is the plain line until prepareLineTable, then
   /// (line << 8) | the opcode that stood at the position.
   CodeWord* lineEntries = nullptr;
   CodeBlock* nextUnit = nullptr;
   StringTableEntry rootFolder;
   /// The line words hold their saved instructions (prepareLineTable ran).
   bool lineTablePrepared = false;

   CodeBlock();
   ~CodeBlock();
   CodeBlock(const CodeBlock&) = delete;
   CodeBlock& operator=(const CodeBlock&) = delete;

   /// Compiles a script text and writes its compiled file; false on syntax
   /// errors or a code generator fault (nothing written) or when the file
   /// cannot be written.  The unit keeps no code afterwards.
   bool compile(const char* codeFileName, const char* fileName, const char* script);
   /// The same, appending the compiled file's bytes (version word first) to
   /// out; on failure out is left as it was.
   bool compileToBuffer(const char* fileName, const char* script, ByteBuffer& out);

   /// Compiles a script text into this unit, ready to run from position 0.
   /// Statements parsed before a syntax error are kept.  False when the parse
   /// produced nothing or code generation failed (the caller destroys the
   /// unit; nothing runs).
   bool compileInMemory(const char* fileName, const char* script);

   /// Loads a unit from compiled-file bytes that follow the version word.
   /// Damaged or short data gets one console error and false; the unit is
   /// then empty and unlinked.
   bool read(const char* fileName, const U8* data, U32 size);
   /// The same from a stream positioned just after the version word.
   bool read(const char* fileName, Stream& stream);

   // --- running (the interpreter, codeInterpreter.cpp) ----------------------------
   //
   // Each gives the text current when the code ends (the empty text after a
   // fatal script error).  noCalls: declare no functions, call none and
   // create no objects.

   /// Runs the unit's top-level code in a frame of its own.  A unit's top
   /// level runs once: its constants are freed afterwards, and the unit goes
   /// when no function it declared holds it.  resultUnread: the caller never
   /// reads the text the code ends with (the text given back is then any).
   const char* runTopLevel(bool noCalls = false, bool resultUnread = false);
   /// Compiles a text in memory and runs its top level: with a file name in a
   /// frame of its own, without one on the locals of the innermost frame.
   /// The empty text when nothing could be compiled (nothing runs then).
   static const char* evaluate(const char* fileName, const char* text, bool noCalls = false,
                               bool resultUnread = false);
   /// Calls the script function an entry holds (one with code): argv[0] is
   /// the function's name, the arguments follow.
   static const char* callFunction(const Namespace::Entry& function, U32 argc,
                                   const char** argv);

   /// "%s (%d)": the unit's name (or "<input>") and the source line of a
   /// position, in one shared buffer valid until the next call.
   const char* getFileLine(U32 ip);
   /// Line and saved opcode of a position; (0, Op::Count) outside the table.
   void lineAtPosition(U32 ip, U32& line, U32& instruction) const;
   /// Parameters of the function whose DeclareFunction name operand is at ip:
   /// "var name" joined by ", " (an empty name is written "JUNK").
   void describeParameters(char* buffer, U32 bufferSize, U32 ip) const;

   void addReference() { ++holders; }
   /// Deletes the unit when its last holder lets go.
   void releaseReference()
   {
      if (--holders <= 0)
         delete this;
   }

   void linkIntoList();
   /// Takes the unit out of the list and undoes its breakpoints.
   void unlinkFromList();
   static CodeBlock* findLoaded(StringTableEntry name);
   static CodeBlock* loadedList();
   /// Name of the unit the interpreter is running, none when none runs or it
   /// is unnamed.
   static StringTableEntry runningFileName();

   void prepareLineTable();
   /// Writes the in-memory hints of console/opcodes.h into loaded or
   /// compiled code: the conversions whose call result text nothing reads,
   /// the slots of each function's locals and the sequences on them that
   /// run as one step.
   void annotateCode();
   bool armBreakAtLine(U32 line);
   void disarmBreakAtLine(U32 line);
   void armAllBreaks();
   void disarmAllBreaks();
   U32 nextBreakableLine(U32 line) const;

private:
   /// Words of the instruction at a position (its operands included).
   U32 instructionLength(U32 at) const;
   void markUnreadCallResults();
   void markElementSelections();
   /// Positions where a statement starts (line entries), a bit each.
   Vector<U32> statementStarts() const;
   /// What becomes of the text current before the instruction at a
   /// position (a TextFate of codeBlock.cpp).
   U32 currentTextFate(U32 from) const;
   U32 plainCallEnd(U32 frameAt) const;
   void numberLocalSlots();
   void markFusedSequences();

   void removeFromList();
   /// Sets fileName and rootFolder for a unit loaded from a file.
   void setFileName(const char* name, bool withRootFolder);
   void freeData();
   /// Size pass, tables, emission into this unit's code.  False, with one
   /// console error, when the emission pass does not fill exactly what the
   /// size pass counted.
   bool generateCode(StmtNode* statements, ByteBuffer* fileOut);
};
