#pragma once
// Interpreter internals shared by codeInterpreter.cpp (the dispatch loop),
// codeCalls.cpp (calls) and codeObjects.cpp (object declarations); nothing
// outside these files includes this.  Their state is the evaluation state's
// (console/evalState.h).
//
// Value stacks: each activation owns the entries above the tops it found on
// entry (its bases): a pop at its base reads 0 and leaves the stack alone, so
// code that pops a value it never pushed (the tag operator "*" emits nothing)
// cannot reach a caller's entries or run below the array.  A push past the
// end is a script error that unwinds, as is nesting calls deeper than
// EvalState::MaxCallDepth.
//
// Unwinding: a fatal script error sets the state's unwinding flag; every
// activation then returns at its next check with the empty text, restoring
// what it took (frames, string-stack segments, value-stack entries,
// declarations), and native code in between gets empty results from any
// script it calls.  The outermost activation clears the flag as it returns.
//
// Results: an activation leaves its result as the current text of the string
// stack.  When the caller asked for a number and the result reads back
// exactly as one, it comes back as that number instead (Outcome), so the
// callee never writes the text nor the caller reads it back.
//
// The loop keeps its stack tops in locals: it writes them back (syncOut)
// before anything that can run other script, and reads them again (syncIn)
// after a helper that may push.
//
// Calls: the loop that runs function bodies runs the script functions they
// call itself, each as an activation with a record of its own (by call
// depth), and goes back to the caller's record as the callee returns; the
// out-of-line helpers leave such a call to it (PendingCall).  Natives that
// call script, and top-level code, start the loop anew.

#include "console/codeBlock.h"
#include "console/compiler.h"
#include "console/consoleNamespace.h"
#include "console/evalState.h"
#include "console/sim.h"
#include "console/simObject.h"
#include "console/sim_local.h"
#include "platform/types.h"

namespace Interp {

enum
{
   /// Room for a field index text (255 characters).
   FieldIndexSize = 256,
   /// String-stack nesting and size that no script reaches: beyond them a
   /// loop is only opening segments.
   MaxTextSegments = 1 << 16,
   MaxTextOffset = 256 << 20,
};

/// What a caller does with a script function's result, as flags.
enum ResultWanted : U8
{
   /// The caller turns the result into a number anyway.
   WantsNumber = 1,
   /// ... and nothing reads the result's text (Op::ResultTextUnread): the
   /// number alone is handed back.  Without a number wanted: nothing reads
   /// the text the activation leaves current as it ends.
   TextUnread = 2,
   /// ... by closing it as a call argument right away (Op::PushArgument):
   /// only a whole number whose text is its "%d" comes back as a number,
   /// which the caller passes on as a number argument (see TextStack).
   WantsArgument = 4,
};

/// How an activation starts: what the entry points of CodeBlock ask for.
struct Invocation
{
   /// The script function called; none for top-level code.
   const Namespace::Entry* function = nullptr;
   /// A function call's arguments, argv[0] its name.
   U32 argc = 0;
   const char** argv = nullptr;
   /// Arguments left numbers by the string stack (TextStack::takeArguments):
   /// bit i for argv[i], the value in the stack's mArgNumbers[i].
   U32 numberMask = 0;
   /// Declare no functions, call none and create no objects.
   bool noCalls = false;
   /// Top-level code shares the locals of the innermost frame instead of
   /// getting a frame of its own.
   bool shareFrame = false;
   /// What the caller does with the result (ResultWanted flags).
   U8 resultWanted = 0;
};

/// A function's result as a number, when its caller wanted one and the text
/// would read back exactly: the caller need not read the text back.  The text
/// is written as well, unless nothing reads it (the current text is then
/// left empty).  Small enough to come back in registers: a call pays nothing
/// for it.
struct Outcome
{
   /// What StringToFloat and StringToInt (zero-extended) would push for the
   /// result's text.
   F64 asFloat = 0.0;
   U32 asInt = 0;
   bool isNumber = false;
};
static_assert(sizeof(Outcome) == 16);

/// Runs an activation of a unit (the dispatch loop): its result is the
/// current text, or the Outcome's number.  The unit may be gone afterwards.
Outcome execute(CodeBlock* unit, const Invocation& call);
/// execute for a function call (call.function set, calls allowed).
Outcome executeFunction(CodeBlock* unit, const Invocation& call);

/// A call of a script function that an out-of-line helper leaves to the
/// dispatch loop (see Activation::callsInPlace), which runs it as an
/// activation of its own without a native call: what the call takes.
struct PendingCall
{
   const Namespace::Entry* function;
   U32 argc;
   const char** argv;
   U32 numberMask;
   /// Where the caller goes on.
   U32 next;
   /// A method call: the this object to put back as the call ends.
   bool restoresThis;
   SimObject* savedThis;
};

/// What a helper gives instead of a position when it left a call pending.
enum : U32 { CallPending = ~0u };

/// One running activation: its unit and registers.  A power of two in
/// size, so that a call depth finds its record by a shift (by its members,
/// not alignment: top-level code keeps one on the stack).
struct Activation
{
   CodeBlock* unit;
   CodeWord* code;
   const char* functionName;
   Namespace* thisNamespace;
   StringTableEntry packageName;
   U32 intBase;
   U32 floatBase;
   U32 declarationBase;
   /// How the caller takes the result (ResultWanted; see Outcome).
   U8 resultWanted;
   bool noCalls = false;
   /// Top-level code: the helpers call the script functions it calls
   /// themselves.  A function body (false) has them leave those calls to
   /// the dispatch loop (pending), untraced.  False is the default so that
   /// the static records of function activations are zero bytes that no
   /// initialiser touches (their pages are mapped only as calls get deep).
   bool callsInPlace = false;
   /// Nothing reads the text the activation leaves current as it ends.
   bool finalTextUnread() const { return (resultWanted & (WantsNumber | TextUnread)) == TextUnread; }
   /// Kept here rather than in a local of the loop, where it would hold
   /// registers for the whole activation.
   Outcome outcome;

   // --- kept by the dispatch loop -------------------------------------------------------
   /// The function whose activation last filled the record, under the
   /// lookup sequence of then: the fields that depend on the function
   /// alone (unit, code, namespace, package, constant tables, bodyStart)
   /// hold for it while the sequence is the same.
   const Namespace::Entry* startedEntry = nullptr;
   U32 startedSequence = 0;
   /// Where the function's body starts (past its declaration).
   U32 bodyStart;
   /// Whether the activation holds its unit (another unit was running: the
   /// one in savedUnit, running again when it ends).
   bool holdsUnit;
   /// A function called by the activation below it in the same loop,
   /// which goes on at resumeAt (and puts back savedThis when
   /// restoresThis).
   bool nested;
   bool restoresThis;
   U32 resumeAt;
   CodeBlock* savedUnit;
   SimObject* savedThis;
   TextStack::Mark textMark;
   /// The frame its code works on (none for top-level code run without
   /// one), and the frame's selection cache (an empty one then).
   Dictionary* frame;
   Dictionary::SelectionCache* cache;
   /// A function body's slotted locals (its frame's slots, which stay
   /// where they are while the frame lives).
   Dictionary::Entry** localSlots;
   /// The constant tables its code reads (strings are rewritten in place
   /// by tagged constants, so the block is writable).
   char* strings;
   const F64* floats;
   /// The object and field its code selected.
   SimObject* currentObject;
   StringTableEntry currentField;
   bool hasFieldIndex;
   char fieldIndex[FieldIndexSize];
   PendingCall pending;
   /// A NestedCall open in the activation's code (Op::Fused::NestedCall):
   /// 0 for none, else one more than the numbers its arguments gave so
   /// far, which wait here instead of on the string stack until the call
   /// takes them.  Nothing else of the string stack changes meanwhile: the
   /// arguments' own calls leave it as they found it.
   U8 heldCount = 0;
   S32 heldNumbers[Op::Fused::MaxHeldArguments];
};
static_assert(sizeof(Activation) == 512);

/// Opens the call frame of the NestedCall the activation holds numbers
/// for, as its code would have opened it, and closes those numbers in it as
/// number arguments; the activation then holds none.  With carryText, the
/// current text (an argument about to be closed) stays the current text,
/// after them.
[[gnu::noinline, gnu::cold]] void openHeldFrame(Activation& act, bool carryText);

/// Reports a fatal script error at a position and starts unwinding.
void abortScript(Activation& act, U32 ip, const char* reason);

/// CallUnresolved or Call at ip; gives the position to continue at.  The
/// result is left as the current text, or a folded number on a value stack.
U32 executeCall(Activation& act, U32 ip);
/// A method call at ip whose site is resolved (kind 1, untraced, calls
/// allowed): executeCall with the common case first.
U32 executeResolvedMethodCall(Activation& act, U32 ip);
/// The same for a call whose last argument is a number not closed yet (see
/// TextStack::takeArgumentsWithNumber); 0, with nothing done, where that
/// cannot take it.
U32 executeResolvedMethodCallWithNumber(Activation& act, U32 ip, S32 number);
/// executeResolvedMethodCall once the arguments are taken.
U32 callResolvedMethod(Activation& act, U32 ip, U32 argc, const char** argv, U32 numberMask);
/// executeCall once the call frame's arguments are taken (as takeArguments
/// gives them, the number mask included); entry is the function a kind-0
/// site found, for other kinds none.
U32 continueCall(Activation& act, U32 ip, StringTableEntry name, Namespace::Entry* entry,
                 U32 argc, const char** argv, U32 numberMask);

U32 createObject(Activation& act, U32 ip);
/// createObject once its call frame's arguments are taken (argv[1] the
/// class name, argv[2] the object's name); internedClass says argv[1] is
/// an interned name, not a text of the string stack.
U32 createObjectFrom(Activation& act, U32 ip, U32 argc, const char** argv,
                     bool internedClass = false);
U32 addObject(Activation& act, U32 ip);
void endObject(Activation& act, U32 ip);
/// The object under construction, or null.
SimObject* currentNewObject(const Activation& act);
/// Drops the declarations an activation left open (when it unwinds).
void closeDeclarations(U32 base);

inline bool pushInt(Activation& act, U32 ip, S64 value)
{
   EvalState& s = gEvalState;
   if (s.intTop >= EvalState::ValueStackSize - 1)
   {
      abortScript(act, ip, "integer stack overflow");
      return false;
   }
   s.intStack[++s.intTop] = value;
   return true;
}
inline bool pushFloat(Activation& act, U32 ip, F64 value)
{
   EvalState& s = gEvalState;
   if (s.floatTop >= EvalState::ValueStackSize - 1)
   {
      abortScript(act, ip, "float stack overflow");
      return false;
   }
   s.floatStack[++s.floatTop] = value;
   return true;
}

/// What the caller whose call ends at the code word afterWord does with
/// the result (ResultWanted flags).  A call whose result the activation
/// returns at once (`return f(...);`) asks for it as its own caller does.
/// Inline: the dispatch loop has the caller's code at hand.
[[gnu::always_inline]] inline U8 resultWantedAfter(const Activation& act, CodeWord afterWord)
{
   const U32 after = U32(U8(afterWord));
   // StringToInt and StringToFloat are neighbours in the opcode list.
   static_assert(Op::StringToFloat == Op::StringToInt + 1);
   if (after - Op::StringToInt < 2)
      return WantsNumber | U8((afterWord & Op::ResultTextUnread) ? TextUnread : 0);
   if (after == Op::PushArgument)
      return WantsNumber | WantsArgument;
   if (after == Op::Return)
      return act.resultWanted;
   if (afterWord & Op::ResultTextUnread)
      return TextUnread;
   // A result read only as the caller's own result is unread when that is
   // (a caller that gives a number reads its text for it).
   if ((afterWord & Op::ResultTextUnreadUnlessReturned) && act.finalTextUnread())
      return TextUnread;
   return 0;
}
/// resultWantedAfter for the call ending at next.
inline U8 resultWantedAt(const Activation& act, U32 next)
{
   return resultWantedAfter(act, act.code[next]);
}

/// Leaves a script function's result where the caller's code at next wants
/// it; gives the position to go on at.  A number for a `return f(...);`
/// becomes the activation's own outcome: the Return that follows hands it on
/// without any text made in between.
inline U32 takeOutcome(Activation& act, U32 next, const Outcome& result)
{
   if (!result.isNumber)
      return next;
   const U32 after = U32(U8(act.code[next]));
   if (after == Op::StringToFloat)
   {
      pushFloat(act, next, result.asFloat);
      return next + 1;
   }
   if (after == Op::StringToInt)
   {
      pushInt(act, next, S64(result.asInt));
      return next + 1;
   }
   if (after == Op::PushArgument)
   {
      if ((act.code[next] & Op::HeldArgument) && act.heldCount)
         openHeldFrame(act, false);
      gEvalState.textStack.advanceWithNumber(S32(result.asInt));
      return next + 1;
   }
   act.outcome = result;
   return next;
}

/// Runs a script function (entry has code) for the call ending at next, with
/// its arguments (argv[0] the name; numberMask as Invocation's); gives the
/// position to continue at.  A function body leaves an untraced call to its
/// dispatch loop instead (CallPending, the call in act.pending).
inline U32 callScriptFunction(Activation& act, U32 next, const Namespace::Entry& entry, U32 argc,
                              const char** argv, U32 numberMask)
{
   if (!act.callsInPlace && !gEvalState.traceOn)
   {
      act.pending = {&entry, argc, argv, numberMask, next, false, nullptr};
      return CallPending;
   }
   Invocation call;
   call.function = &entry;
   call.argc = argc;
   call.argv = argv;
   call.numberMask = numberMask;
   call.resultWanted = resultWantedAt(act, next);
   return takeOutcome(act, next, executeFunction(entry.mCode, call));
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
         return Sim::lookUpObjectById(id);
   }
   return Sim::findObject(text);
}

} // namespace Interp
