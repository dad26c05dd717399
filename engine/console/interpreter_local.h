#pragma once
// Interpreter internals shared by codeInterpreter.cpp (the dispatch loop),
// codeCalls.cpp (calls) and codeObjects.cpp (object declarations); nothing
// outside these files includes this.
//
// Value stacks: one integer and one float stack shared by every activation.
// Each activation owns the entries above the tops it found on entry (its
// bases): a pop at its base reads 0 and leaves the stack alone, so code that
// pops a value it never pushed (the tag operator "*" emits nothing) cannot
// reach a caller's entries or run below the array.  A push past the end is a
// script error that unwinds, as is nesting calls deeper than MaxCallDepth.
//
// Unwinding: a fatal script error sets gUnwinding; every activation then
// returns at its next check with the empty text, restoring what it took
// (frames, string-stack segments, value-stack entries, declarations), and
// native code in between gets empty results from any script it calls.  The
// outermost activation clears the flag as it returns.
//
// The loop keeps its stack tops in locals: it writes them back (syncOut)
// before anything that can run other script, and reads them again (syncIn)
// after a helper that may push.

#include "console/codeBlock.h"
#include "console/compiler.h"
#include "console/consoleNamespace.h"
#include "console/sim.h"
#include "console/simObject.h"
#include "platform/types.h"

namespace Interp {

enum
{
   ValueStackSize = 1024,
   /// Nested script activations (native calls in between count as nothing).
   MaxCallDepth = 1000,
   /// Object declarations open at once, over all activations.
   MaxDeclarationDepth = 1024,
   /// Room for a field index text (255 characters).
   FieldIndexSize = 256,
   /// String-stack nesting and size that no script reaches: beyond them a
   /// loop is only opening segments.
   MaxTextSegments = 1 << 16,
   MaxTextOffset = 256 << 20,
};

struct ValueStacks
{
   S64 ints[ValueStackSize];
   F64 floats[ValueStackSize];
   U32 intTop = 0;
   U32 floatTop = 0;
};
extern ValueStacks gStacks;

extern U32 gCallDepth;
extern bool gUnwinding;

/// A script function's result handed over as a number when the instruction
/// after the call turns the result into a number anyway: the callee then
/// never writes the text, nor the caller reads it back.  Only results whose
/// text would read back exactly go this way.
struct NumericResult
{
   /// Set by the calling instruction; taken (and cleared) by the callee as it starts.
   bool wanted = false;
   /// Set by every activation as it ends: asInt and asFloat hold its result.
   bool ready = false;
   /// What StringToInt and StringToFloat would push for the result's text.
   S64 asInt = 0;
   F64 asFloat = 0.0;
};
extern NumericResult gNumericResult;

/// Declarations being built: the new object (null once it is gone) and the
/// position the declaration continues at when it fails.
struct Declaration
{
   SimObjectPtr<SimObject> object;
   U32 failPosition = 0;
   bool datablock = false;
};
extern Declaration gDeclarations[MaxDeclarationDepth];
/// Index of the innermost open declaration; 0 means none (entry 0 is unused).
extern U32 gDeclarationTop;

/// One running activation: its unit and registers.
struct Activation
{
   CodeBlock* unit;
   CodeWord* code;
   const char* functionName;
   Namespace* thisNamespace;
   StringTableEntry packageName;
   bool noCalls;
   U32 intBase;
   U32 floatBase;
   U32 declarationBase;
   /// The caller takes the result as a number (see NumericResult), and it was given so.
   bool numberWanted;
   bool numberReturned;
};

/// Reports a fatal script error at a position and starts unwinding.
void abortScript(Activation& act, U32 ip, const char* reason);

/// CallUnresolved or Call at ip; gives the position to continue at.  The
/// result is left as the current text, or a folded number on a value stack.
U32 executeCall(Activation& act, U32 ip);

U32 createObject(Activation& act, U32 ip);
U32 addObject(Activation& act, U32 ip);
void endObject(Activation& act, U32 ip);
/// The object under construction, or null.
SimObject* currentNewObject(const Activation& act);
/// Drops the declarations an activation left open (when it unwinds).
void closeDeclarations(U32 base);

inline S64 popInt(const Activation& act)
{
   return gStacks.intTop > act.intBase ? gStacks.ints[gStacks.intTop--] : 0;
}
inline bool pushInt(Activation& act, U32 ip, S64 value)
{
   if (gStacks.intTop >= ValueStackSize - 1)
   {
      abortScript(act, ip, "integer stack overflow");
      return false;
   }
   gStacks.ints[++gStacks.intTop] = value;
   return true;
}
inline bool pushFloat(Activation& act, U32 ip, F64 value)
{
   if (gStacks.floatTop >= ValueStackSize - 1)
   {
      abortScript(act, ip, "float stack overflow");
      return false;
   }
   gStacks.floats[++gStacks.floatTop] = value;
   return true;
}

/// Runs a script function (entry has code) for the call ending at next;
/// gives the position to continue at.
inline U32 callScriptFunction(Activation& act, U32 next, Namespace::Entry* entry,
                              StringTableEntry name, U32 argc, const char** argv)
{
   const U32 after = U32(act.code[next]);
   gNumericResult.wanted = after == Op::StringToFloat || after == Op::StringToInt;
   gNumericResult.ready = false;
   entry->mCode->exec(entry->mFunctionOffset, name, entry->mNamespace, argc, argv, false,
                      entry->mPackage, -1);
   if (!gNumericResult.ready)
      return next;
   gNumericResult.ready = false;
   if (after == Op::StringToFloat)
      pushFloat(act, next, gNumericResult.asFloat);
   else
      pushInt(act, next, gNumericResult.asInt);
   return next + 1;
}

/// Truncation toward zero to 64 bits, with NaN as 0 and the ends clamped.
inline S64 truncateToInt(F64 value)
{
   if (!(value == value))
      return 0;
   if (value >= 9223372036854775807.0)
      return S64(0x7FFFFFFFFFFFFFFFll);
   if (value <= -9223372036854775808.0)
      return S64(-0x7FFFFFFFFFFFFFFFll - 1);
   return S64(value);
}

inline StringTableEntry identifier(CodeWord word) { return Compiler::identifierFromWord(word); }

/// Sim::findObject for the texts scripts pass around most: an id alone goes
/// straight to the id dictionary.
inline SimObject* findObjectByText(const char* text)
{
   if (*text >= '0' && *text <= '9')
   {
      U32 id = 0;
      const char* p = text;
      for (U32 n = 0; n < 10 && *p >= '0' && *p <= '9'; ++n, ++p)
         id = id * 10 + U32(*p - '0');
      if (!*p)
         return Sim::findObjectById(id);
   }
   return Sim::findObject(text);
}

} // namespace Interp
