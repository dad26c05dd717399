#pragma once
// The compiled-code format: the opcode list with every opcode's operands and
// meaning, and the in-memory rewrites of call instructions.
//
// A compiled unit is a flat array of code words.  In memory a word is 64 bits
// wide (CodeWord) so that identifier operands can hold an interned string and
// resolved calls a function entry; in a compiled file every word is an
// unsigned 32-bit value.  Integer constants keep their 32-bit meaning: the
// operand of PushIntConstant is zero-extended.
//
// Each instruction is its opcode word followed by a fixed number of operand
// words, so code decodes linearly from position 0 (DeclareFunction alone has
// a variable tail: its parameter names).  Positions are word indices into the
// unit.  oN is the N-th word after the opcode.  Operand kinds:
//
//   Value       a plain 32-bit value (integer constant, flag or character)
//   Target      a code position to continue at; always the first word of an
//               instruction of the same code region (top level or one body)
//   String      byte offset into the current string table (top-level code
//               uses the unit's script strings, function bodies its body
//               strings)
//   Tagged      the same, for a tagged constant: at least TaggedStringReserve
//               bytes are reserved there because the interpreter rewrites it
//               in place
//   Float       index into the current float table
//   Ident       an identifier: an interned string, or none (0)
//   Name        an identifier the compiler always fills
//   CallKind    0 function, 1 method, 2 parent call
//   ParamCount  DeclareFunction's parameter count n: n Name words follow it,
//               then the body, which ends with Return at o5 - 1
//
// For binary stack operations a is the top entry and b the one below it (the
// compiler pushes the right operand first, so a is the left operand); the two
// are replaced by the result.  Stores leave the stored value on its stack.
//
// Line entries follow the code: per entry the source line and the position of
// the instruction that starts the statement.
//
// Everything that decodes code reads this list: the numbers (Op), the operand
// layout (opcodeInfo, which the compiled-file loader validates against), the
// interpreter's jump table.  The emitters in ast*.cpp must write exactly these
// operands.  The numbers are the positions in the list and compiled files hold
// them: reordering the list changes the file format.

#include "platform/types.h"

typedef U64 CodeWord;

enum OperandKind : U8
{
   OperandValue,
   OperandTarget,
   OperandString,
   OperandTaggedString,
   OperandFloat,
   OperandIdent,          ///< may be none
   OperandIdentRequired,  ///< the compiler always fills it
   OperandCallKind,
   OperandParamCount,     ///< DeclareFunction: that many required idents follow
};

/// The operand kinds as the opcode list spells them.
namespace OperandKinds {
inline constexpr OperandKind Value = OperandValue;
inline constexpr OperandKind Target = OperandTarget;
inline constexpr OperandKind String = OperandString;
inline constexpr OperandKind Tagged = OperandTaggedString;
inline constexpr OperandKind Float = OperandFloat;
inline constexpr OperandKind Ident = OperandIdent;
inline constexpr OperandKind Name = OperandIdentRequired;
inline constexpr OperandKind CallKind = OperandCallKind;
inline constexpr OperandKind ParamCount = OperandParamCount;
} // namespace OperandKinds

#define GAME_OPCODE_LIST(X)                                                                        \
   X(DeclareFunction, (Name, Ident, Ident, Value, Target, ParamCount)) /* define o1 in namespace o2, package o3 (o4: has a body); go on at o5 */ \
   X(CreateObject, (Ident, Value, Target)) /* create the object the call frame names, from parent o1 (o2: a datablock); failing, go on at o3 */ \
   X(AddObject, (Value))              /* register the new object, add it to its group, its id to the integer stack (o1: root) */ \
   X(EndObject, (Value))              /* close the innermost declaration; pop the integer stack unless o1 */ \
   X(JumpIfFloatFalse, (Target))      /* pop a float; jump to o1 when it is 0 or NaN */ \
   X(JumpIfIntFalse, (Target))        /* pop an integer; jump to o1 when it is 0 */ \
   X(JumpIfFloatTrue, (Target))       /* pop a float; jump to o1 when it is neither 0 nor NaN */ \
   X(JumpIfIntTrue, (Target))         /* pop an integer; jump to o1 when it is not 0 */ \
   X(JumpIfIntFalseKeep, (Target))    /* integer top 0: jump to o1 and keep it; else pop it */ \
   X(JumpIfIntTrueKeep, (Target))     /* integer top not 0: jump to o1 and keep it; else pop it */ \
   X(Jump, (Target))                  /* continue at o1 */ \
   X(Return, ())                      /* end the activation; its result is the current text */ \
   X(FloatEqual, ())                  /* pop floats a, b; push integer a == b (1 when either is NaN) */ \
   X(FloatGreater, ())                /* pop floats a, b; push integer a > b */ \
   X(FloatGreaterEqual, ())           /* pop floats a, b; push integer a >= b */ \
   X(FloatLess, ())                   /* pop floats a, b; push integer a < b (1 when either is NaN) */ \
   X(FloatLessEqual, ())              /* pop floats a, b; push integer a <= b (1 when either is NaN) */ \
   X(FloatNotEqual, ())               /* pop floats a, b; push integer a != b (0 when either is NaN) */ \
   X(IntXor, ())                      /* a ^ b */ \
   X(IntModulo, ())                   /* a % b, signed 64-bit; 0 when b is 0 */ \
   X(IntAnd, ())                      /* a & b */ \
   X(IntOr, ())                       /* a | b */ \
   X(IntNot, ())                      /* integer top = (top == 0) */ \
   X(FloatNot, ())                    /* pop a float; push integer 1 when it is 0 or NaN, else 0 */ \
   X(IntComplement, ())               /* integer top = ~top */ \
   X(IntShiftRight, ())               /* a >> (b mod 64), arithmetic */ \
   X(IntShiftLeft, ())                /* a << (b mod 64) */ \
   X(IntLogicalAnd, ())               /* 1 when a and b are both non-zero (never emitted) */ \
   X(IntLogicalOr, ())                /* 1 when a or b is non-zero (never emitted) */ \
   X(FloatAdd, ())                    /* a + b */ \
   X(FloatSubtract, ())               /* a - b */ \
   X(FloatMultiply, ())               /* a * b */ \
   X(FloatDivide, ())                 /* a / b */ \
   X(FloatNegate, ())                 /* float top = -top */ \
   X(SelectVariable, (Name))          /* current variable = variable o1, none when absent */ \
   X(SelectOrCreateVariable, (Name))  /* current variable = variable o1, created when absent */ \
   X(SelectArrayVariable, ())         /* as SelectVariable, named by the current text */ \
   X(SelectOrCreateArrayVariable, ()) /* as SelectOrCreateVariable, named by the current text */ \
   X(LoadVariableInt, ())             /* push the current variable as an integer */ \
   X(LoadVariableFloat, ())           /* push the current variable as a float */ \
   X(LoadVariableString, ())          /* current text = the current variable's text */ \
   X(StoreVariableInt, ())            /* current variable = low 32 bits of the integer top */ \
   X(StoreVariableFloat, ())          /* current variable = the float top in single precision */ \
   X(StoreVariableString, ())         /* current variable = the current text */ \
   X(SelectObject, ())                /* current object = the object the current text names */ \
   X(SelectNewObject, ())             /* current object = the object being declared */ \
   X(SelectField, (Name))             /* current field = o1, with no index */ \
   X(SelectFieldIndex, ())            /* field index = the current text */ \
   X(LoadFieldInt, ())                /* push the current field's text read as an integer */ \
   X(LoadFieldFloat, ())              /* push the current field's text read as a float */ \
   X(LoadFieldString, ())             /* current text = the current field's text */ \
   X(StoreFieldInt, ())               /* current text = "%d" of the integer top; store it in the field */ \
   X(StoreFieldFloat, ())             /* current text = "%g" of the float top; store it in the field */ \
   X(StoreFieldString, ())            /* store the current text in the current field */ \
   X(StringToInt, ())                 /* push the current text read as an integer */ \
   X(StringToFloat, ())               /* push the current text read as a float */ \
   X(DropString, ())                  /* nothing: the current text is not wanted */ \
   X(FloatToInt, ())                  /* pop a float; push it truncated toward zero */ \
   X(FloatToString, ())               /* pop a float; current text = its "%g" text */ \
   X(DropFloat, ())                   /* pop a float */ \
   X(IntToFloat, ())                  /* pop an integer; push it as a float */ \
   X(IntToString, ())                 /* pop an integer; current text = "%d" of its low 32 bits */ \
   X(DropInt, ())                     /* pop an integer */ \
   X(PushIntConstant, (Value))        /* push o1 as an unsigned 32-bit value */ \
   X(PushFloatConstant, (Float))      /* push float constant o1 */ \
   X(PushTaggedString, (Tagged))      /* make constant o1 a tag text (once); then as PushStringConstant */ \
   X(PushStringConstant, (String))    /* current text = string constant o1 */ \
   X(PushIdentifier, (Ident))         /* current text = identifier o1 (empty when none) */ \
   X(CallUnresolved, (Name, Ident, CallKind)) /* call o1 (of namespace o2) as call kind o3 with the call frame's arguments */ \
   X(Call, (Name, Ident, CallKind))   /* the same; a resolved call site (see below) */ \
   X(StringAdvance, ())               /* open a new text after the current one */ \
   X(StringAdvanceWithChar, (Value))  /* end the current text with character o1; open a new text */ \
   X(StringAdvanceWithUnderscore, ()) /* end the current text with "_"; open a new text */ \
   X(StringAdvanceWithNul, ())        /* end the current text; open a new text */ \
   X(StringRewind, ())                /* join the current text to the one before it */ \
   X(StringTerminateRewind, ())       /* empty the current text; back to the one before it */ \
   X(StringCompare, ())               /* push integer 1 when the last two texts are equal, case ignored */ \
   X(PushArgument, ())                /* close one call argument */ \
   X(PushCallFrame, ())               /* open a call frame for arguments */ \
   X(Breakpoint, ())                  /* in memory only: run the instruction the line table saved here */

namespace Op {

enum : U32
{
#define GAME_OPCODE_ENUM(name, operands) name,
   GAME_OPCODE_LIST(GAME_OPCODE_ENUM)
#undef GAME_OPCODE_ENUM
   Count
};
// Compiled files of this version hold these numbers (every opcode but
// Breakpoint), and the line table reports Count for "no instruction".
static_assert(Count == 80, "the compiled-file version fixes the opcode numbers");

// Resolved call sites (in memory only; a compiled file never holds them).
//
// The first run of a kind-0 call (a global or namespace-qualified function)
// that finds its function rewrites the site:
//   opcode  CallUnresolved becomes Call (a breakpoint armed there keeps its
//           word: the operands alone say the site is resolved)
//   o1      the namespace lookup sequence the resolution holds for
//           (Namespace::lookupSequence)
//   o2      the Namespace* the name was looked up from
//   o3      the Namespace::Entry* found, with CallResolved set (entries are
//           8-byte aligned, so the call-kind bits read 0)
// While the sequence is unchanged later runs call the entry directly; once it
// has moved on the site looks the entry's name up again in the same
// namespace.  A lookup that finds nothing puts back o1 the function name, o2
// the namespace name and o3 0 (kind 0, unresolved); the opcode stays Call.
//
// A method call (kind 1) that finds its function keeps it for the namespace
// of the object it was called on:
//   o1      the lookup sequence in the low 32 bits, the hash of the function
//           name (StringTable::hashString) in the upper 32
//   o2      the object's Namespace*
//   o3      the Namespace::Entry* found, with CallResolved and kind 1
// A later run on an object of the same namespace under the same sequence
// calls the entry directly; any other run looks the name up again.  A lookup
// that finds nothing puts back o1 the function name, o2 none and o3 kind 1
// with CallHashed and the name's hash in its upper 32 bits.
//
// A parent call (kind 2) keeps its function the same way, for the parent
// namespace of the running function (o2), with kind 2 in o3.
//
// Method and parent calls before they find a function look it up on every
// run and keep o1 and o2; the first run adds CallHashed to o3 and the hash
// of the function name in o3's upper 32 bits.
enum : CodeWord
{
   CallKindMask = 3,
   CallResolved = 4,
   CallHashed = 8,
};

// Opcode words are read by their low byte; loading and in-memory compiling
// may set bits above it (a compiled file never holds them; a breakpoint
// replaces and puts back the low byte alone, and the instruction it runs in
// its place reads the bits of the word):
//   ResultTextUnread  on a StringToInt or StringToFloat right after a call:
//                     nothing reads the call's result text (the code that
//                     follows replaces the current text before any
//                     instruction reads it or moves the string stack), so a
//                     script function may hand its result back as a number
//                     without writing the text.
//                     On a DropString right after a call or after a
//                     text stored into a marked array element selection
//                     ($a[%i] = %v;), and on a StoreFieldString: the text
//                     the call or the store leaves current is replaced
//                     before anything reads it,
//                     whichever way the code goes on (a call on the way that
//                     fails leaves it current and is followed past), so a
//                     script function called there need not write its
//                     result, nor such a store its text.
//   ResultTextUnreadUnlessReturned
//                     on the same: on some way the text reaches Return
//                     unread, and nothing else reads it: it is unread when
//                     the activation's own result is.
//   element selection on a PushIdentifier that starts the selection of an
//                     array element indexed by a slotted local of a function
//                     body (PushIdentifier, StringAdvance, SelectVariable,
//                     LoadVariableString, StringRewind,
//                     Select[OrCreate]ArrayVariable; no statement start past
//                     the first word): bits 10 to 15 the index local's slot
//                     (0: no such selection), ElementCreated for
//                     SelectOrCreateArrayVariable, and ElementNameUnread
//                     when the element's name, which the selection leaves
//                     current, is replaced before anything reads it on every
//                     way on (or emptied at once by StringTerminateRewind),
//                     so that a selection made by array and index need not
//                     write it.
//   element store     on a PushIntConstant followed by such a selection
//                     that creates the element, then StoreVariableInt and
//                     DropInt, with no statement start past its first word
//                     (%a[%i] = 1;): ConstantToElement.
//   held argument     on a PushArgument that closes an argument of a
//                     NestedCall (see Fused below), bit 32: HeldArgument,
//                     and LastHeldArgument on the one that closes its last;
//                     the outer call's numbers are held in the caller's
//                     record rather than on the string stack while the
//                     arguments run.
//   local slot        on SelectVariable and SelectOrCreateVariable in a
//                     function body, bits 8 to 15: the slot (1 to 63) of the
//                     local it names; 0 for none (globals, array elements,
//                     top-level code, a function with more locals, or one
//                     whose parameters are not distinct locals).  Slots
//                     number a function's parameters by position (1 to n),
//                     then its other locals in order of first use; a
//                     function's slotted locals live in cells of its frame
//                     (console/consoleDictionary.h).
//   sequence form     on the first word of a common sequence of a function
//                     body's slotted locals, bits 16 to 63 (see Fused
//                     below): the interpreter runs the sequence as one step
//                     while its locals hold plain values, and else runs its
//                     instructions one by one.
// The DeclareFunction parameter count operand (o6) holds the function's slot
// count in bits 32 to 39 (0: its locals have no slots).
enum : CodeWord
{
   ResultTextUnread = CodeWord(1) << 8,
   ResultTextUnreadUnlessReturned = CodeWord(1) << 9,
   ElementNameUnread = CodeWord(1) << 8,
   ElementCreated = CodeWord(1) << 9,
   ConstantToElement = CodeWord(1) << 8,
};
/// Above bit 31, so that the word still compares equal to PushArgument
/// read as 32 bits.
enum : CodeWord
{
   HeldArgument = CodeWord(1) << 32,
   LastHeldArgument = CodeWord(1) << 33,
};
enum : U32
{
   LocalSlotShift = 8,
   LocalSlotCountShift = 32,
   ElementIndexShift = 10,
};

// Sequences of float arithmetic and comparisons on slotted locals (loops,
// counters, tests) that loading finds and marks on their first word.  Every
// word of a sequence stays as it was: a jump into its middle, a breakpoint
// on its first word and every reader of the code see the instructions; no
// word of a sequence but the first starts a statement, so no breakpoint
// can be armed inside one.  The forms (L and R are slotted locals, R loaded
// first as the right operand, L as the left; T a slotted local; c a float
// constant; op one of FloatAdd .. FloatDivide, cmp one of FloatEqual ..
// FloatNotEqual; J JumpIfIntFalse or JumpIfIntTrue):
//   ConstantArithmetic   PushFloatConstant c, Select L, LoadVariableFloat,
//                        op, [Select T,] StoreVariableFloat, DropFloat
//                        (without Select T the target is L)
//   LocalArithmetic      Select R, LoadVariableFloat, Select L,
//                        LoadVariableFloat, op, [Select T,]
//                        StoreVariableFloat, DropFloat
//   ConstantCompare      PushFloatConstant c, Select L, LoadVariableFloat,
//                        cmp, J target
//   LocalCompare         Select R, LoadVariableFloat, Select L,
//                        LoadVariableFloat, cmp, J target
//   RemainderCompare     PushFloatConstant c, PushIntConstant k, Select L,
//                        LoadVariableInt, IntModulo, IntToFloat, cmp,
//                        J target (%i % k == c)
//   ConstantCall         PushCallFrame, PushFloatConstant c, Select L,
//                        LoadVariableFloat, op, FloatToString, PushArgument,
//                        Call or CallUnresolved (f(%n - 1): a call of one
//                        argument computed from a local)
//   LocalCall            PushCallFrame, Select R, LoadVariableFloat,
//                        Select L, LoadVariableFloat, op, FloatToString,
//                        PushArgument, Call or CallUnresolved
//   SimpleCall           PushCallFrame, arguments, Call or CallUnresolved
//                        (a call of at most MaxSimpleArguments arguments,
//                        each one of: Select L, LoadVariableString; the
//                        operands of ConstantArithmetic or LocalArithmetic,
//                        op, FloatToString; PushStringConstant of the "%d"
//                        text of a whole number below 1e9 in magnitude;
//                        PushIntConstant k, Select L, LoadVariableInt,
//                        IntModulo, IntToString; each then PushArgument),
//                        where the call forms above do not apply; L's
//                        slot field holds the argument count
//   NestedCall           PushCallFrame, then one to MaxHeldArguments
//                        arguments each a call of simple arguments
//                        (PushCallFrame, the arguments SimpleCall takes,
//                        Call or CallUnresolved) and PushArgument, then Call
//                        or CallUnresolved (f(g(%x - 1), g(%y))); its
//                        PushArguments are marked (HeldArgument above)
//   ReturnLocal          Select L, LoadVariableString, Return (return %x;)
//   ConstantField        PushFloatConstant c, then as LocalField
//   LocalField           Select R, LoadVariableFloat, Select L,
//                        LoadVariableString, SelectObject, SelectField f,
//                        LoadFieldFloat, op, FloatToString, StringAdvance,
//                        Select L, LoadVariableString, SelectObject,
//                        SelectField f, StringTerminateRewind,
//                        StoreFieldString (%obj.f = %obj.f + %r; as a
//                        statement: L names the object, both selections of
//                        it in L's slot, both fields the same)
// ("Select" is SelectVariable or SelectOrCreateVariable.)  Bits of the
// first word:
//   16 to 23  the form and its operator (FusedForm; 0: none); for the
//             comparisons the one the jump is taken on: cmp for
//             JumpIfIntTrue, its negation for JumpIfIntFalse
//   24 to 31  L's slot
//   32 to 39  R's slot (0 for the constant forms)
//   40 to 47  T's slot (L's without Select T; 0 for the comparisons, the call
//             of one argument and field updates); for SimpleCall the kinds of
//             its first four arguments, two bits each from bit 40 on
//             (SimpleArgumentKind)
//   48 to 55  the sequence's length in words
//   56        J is JumpIfIntTrue
//   57        (arithmetic) a comparison of T follows at once (a loop's step
//             and test: %i++ then %i < %n), or a sequence whose first word
//             is PushFloatConstant or PushCallFrame (a loop body's last
//             statement and the step); it runs on without a dispatch of
//             its own
//   58        (constant arithmetic) c is a single-precision value exactly:
//             the operation may be made in single precision (see
//             FUSED_ARITHMETIC in the interpreter)
//   56 to 63  (SimpleCall, in place of 56 to 58) the kinds of arguments 5 to
//             8, two bits each
namespace Fused {
enum : U32
{
   FormShift = 16,
   LeftShift = 24,
   RightShift = 32,
   TargetShift = 40,
   LengthShift = 48,
   JumpWhenTrueShift = 56,
   ThenCompareShift = 57,
   SingleConstantShift = 58,
   ArgumentKindsShift = 40,
   LaterArgumentKindsShift = 56,
};
/// What a SimpleCall argument is: Select L, LoadVariableString; the
/// operands of ConstantArithmetic, op, FloatToString; those of
/// LocalArithmetic, op, FloatToString; or PushStringConstant or the
/// remainder (its first word tells which).
enum SimpleArgumentKind : U32
{
   LocalArgument,
   ConstantArithmeticArgument,
   LocalArithmeticArgument,
   OtherArgument,
};
enum FusedForm : U32
{
   None,
   ConstantAdd, ConstantSubtract, ConstantMultiply, ConstantDivide,
   LocalAdd, LocalSubtract, LocalMultiply, LocalDivide,
   ConstantEqual, ConstantGreater, ConstantGreaterEqual, ConstantLess, ConstantLessEqual,
   ConstantNotEqual,
   LocalEqual, LocalGreater, LocalGreaterEqual, LocalLess, LocalLessEqual, LocalNotEqual,
   RemainderEqual, RemainderGreater, RemainderGreaterEqual, RemainderLess, RemainderLessEqual,
   RemainderNotEqual,
   ConstantCallAdd, ConstantCallSubtract, ConstantCallMultiply, ConstantCallDivide,
   LocalCallAdd, LocalCallSubtract, LocalCallMultiply, LocalCallDivide,
   SimpleCall,
   ReturnLocal,
   ConstantFieldAdd, ConstantFieldSubtract, ConstantFieldMultiply, ConstantFieldDivide,
   LocalFieldAdd, LocalFieldSubtract, LocalFieldMultiply, LocalFieldDivide,
   NestedCall,
   FormCount
};
enum : U32
{
   MaxSimpleArguments = 8,
   /// The numbers a caller's record holds for a NestedCall.
   MaxHeldArguments = 3,
   // The words of each form's sequence (its length bits hold the same):
   // the interpreter steps over a sequence by these constants, so that
   // the next position does not wait for the first word to be read.
   ConstantCompareWords = 8,
   LocalCompareWords = 9,
   RemainderCompareWords = 12,
   /// Arithmetic without Select T; with it, StoreTargetWords more.
   ConstantArithmeticWords = 8,
   LocalArithmeticWords = 9,
   StoreTargetWords = 2,
};
} // namespace Fused

} // namespace Op

/// Bytes a tagged string constant takes at least: the interpreter rewrites it
/// in place as byte 1, the decimal tag id and a terminator.
enum { TaggedStringReserve = 7 };

struct OpcodeInfo
{
   const char* name;
   U8 operandCount;
   OperandKind operands[6];
};

/// Operand layout of every opcode, indexed by opcode (Op::Count entries).
const OpcodeInfo* opcodeInfo();
