// CodeBlock lifetime, the list of loaded units, the grammar registry, the
// line table, breakpoints and the in-memory hints of loaded code.
#include "console/codeBlock.h"

#include "console/cmdScanner.h"
#include "console/console.h"
#include "console/evalState.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <cfloat>
#include <new>

namespace {

/// Replaces an instruction's opcode byte; the hints above it stay (the
/// instruction a breakpoint runs in its place still reads them).
void setOpcode(CodeWord& word, U32 op) { word = (word & ~CodeWord(0xFF)) | op; }

CodeBlock* sLoadedUnits = nullptr;

ScriptGrammar* sGrammars = nullptr;
ScriptGrammar* sDefaultGrammar = nullptr;

} // namespace

// --- grammar registry -----------------------------------------------------------

bool registerGrammar(const char* extension, StringTableEntry (*currentFileName)(),
                     S32 (*currentLineNumber)(), S32 (*parseScript)(),
                     void (*resetScanner)(void*), void (*setSource)(const char*, const char*),
                     bool isDefault)
{
   ScriptGrammar* grammar = new ScriptGrammar{sGrammars,       extension,    currentFileName,
                                              currentLineNumber, parseScript, resetScanner,
                                              setSource};
   sGrammars = grammar;
   if (isDefault)
      sDefaultGrammar = grammar;
   return true;
}

ScriptGrammar* grammarForFile(const char* fileName)
{
   if (!fileName)
      return sDefaultGrammar;
   const char* dot = strFindLastCharConst(fileName, '.');
   if (!dot)
      return sDefaultGrammar;
   for (ScriptGrammar* g = sGrammars; g; g = g->next)
      if (strCompareNoCase(g->extension, dot + 1) == 0)
         return g;
   return sDefaultGrammar;
}

void registerDefaultScriptGrammar()
{
   static bool registered = false;
   if (registered)
      return;
   registered = true;
   registerGrammar("cs", CMD::currentFileName, CMD::currentLineNumber, CMD::parseScript,
                   CMD::resetScanner, CMD::setSource, true);
}

// --- lifetime -------------------------------------------------------------------

CodeBlock::CodeBlock() : rootFolder(StringTable->insert("")) {}

CodeBlock::~CodeBlock()
{
   if (fileName)
      unlinkFromList();
   freeData();
}

void CodeBlock::freeData()
{
   memFree(scriptStrings);
   memFree(bodyStrings);
   memFree(scriptFloats);
   memFree(bodyFloats);
   memFree(code);
   scriptStrings = bodyStrings = nullptr;
   scriptFloats = bodyFloats = nullptr;
   scriptStringsSize = bodyStringsSize = 0;
   scriptFloatCount = bodyFloatCount = 0;
   code = lineEntries = nullptr;
   wordCount = 0;
   lineEntryCount = 0;
   lineTablePrepared = false;
}

void CodeBlock::setFileName(const char* name, bool withRootFolder)
{
   fileName = name ? StringTable->insert(name) : nullptr;
   rootFolder = StringTable->insert("");
   if (!withRootFolder || !fileName)
      return;
   if (const char* slash = strFindCharConst(fileName, '/'))
      rootFolder = StringTable->insertn(fileName, S32(slash - fileName));
}

// --- list of loaded units -------------------------------------------------------

void CodeBlock::linkIntoList()
{
   // At most one unit per name: a newer unit replaces the older one, which
   // stays alive while its functions hold it.
   for (CodeBlock* walk = sLoadedUnits; walk; walk = walk->nextUnit)
   {
      if (walk != this && walk->fileName == fileName)
      {
         walk->unlinkFromList();
         break;
      }
   }
   removeFromList();
   nextUnit = sLoadedUnits;
   sLoadedUnits = this;
}

void CodeBlock::removeFromList()
{
   for (CodeBlock** link = &sLoadedUnits; *link; link = &(*link)->nextUnit)
   {
      if (*link != this)
         continue;
      *link = nextUnit;
      nextUnit = nullptr;
      return;
   }
}

void CodeBlock::unlinkFromList()
{
   removeFromList();
   // Undo breakpoints: put back the instruction saved in each line word.
   if (lineTablePrepared)
      for (U32 i = 0; i < lineEntryCount; ++i)
         setOpcode(code[lineEntries[i * 2 + 1]], U32(lineEntries[i * 2] & 0xFF));
}

CodeBlock* CodeBlock::findLoaded(StringTableEntry name)
{
   for (CodeBlock* walk = sLoadedUnits; walk; walk = walk->nextUnit)
      if (walk->fileName == name)
         return walk;
   return nullptr;
}

CodeBlock* CodeBlock::loadedList() { return sLoadedUnits; }

StringTableEntry CodeBlock::runningFileName()
{
   const CodeBlock* running = gEvalState.runningUnit;
   return running ? running->fileName : nullptr;
}

// --- call results ---------------------------------------------------------------

namespace {

/// Instructions that neither read the current text nor move the string stack.
bool keepsCurrentText(U32 op)
{
   if (op >= Op::FloatEqual && op <= Op::FloatNegate)
      return true;
   switch (op)
   {
   case Op::SelectVariable:
   case Op::SelectOrCreateVariable:
   case Op::LoadVariableInt:
   case Op::LoadVariableFloat:
   case Op::StoreVariableInt:
   case Op::StoreVariableFloat:
   case Op::DropString:
   case Op::FloatToInt:
   case Op::DropFloat:
   case Op::IntToFloat:
   case Op::DropInt:
   case Op::PushIntConstant:
   case Op::PushFloatConstant: return true;
   default: return false;
   }
}

/// Instructions that replace the current text, in place, without reading it.
bool replacesCurrentText(U32 op)
{
   switch (op)
   {
   case Op::PushStringConstant:
   case Op::PushTaggedString:
   case Op::PushIdentifier:
   case Op::FloatToString:
   case Op::IntToString:
   case Op::LoadVariableString:
   case Op::LoadFieldString:
   case Op::StoreFieldInt:
   case Op::StoreFieldFloat: return true;
   default: return false;
   }
}

/// What becomes of the current text further on (CodeBlock::currentTextFate).
enum TextFate : U32
{
   TextReplaced,  ///< every way on replaces it before anything reads it
   TextReturned,  ///< some way leaves it, unread, as the activation's result
   TextRead,      ///< something may read it (or the ways are too many to follow)
};

bool isConditionalJump(U32 op) { return op >= Op::JumpIfFloatFalse && op <= Op::JumpIfIntTrueKeep; }

} // namespace

// A call frame keeps the text current before it in place beneath its
// arguments: a call that finds its function replaces the text with its
// result, one that fails leaves it current.  A frame whose arguments are
// plain (no call of their own) runs no script when its call fails, so the
// text is followed past the call as if it had failed; any other frame
// (nested calls, an object declaration) counts as reading it.  Gives the
// position after the call, or 0.
U32 CodeBlock::plainCallEnd(U32 frameAt) const
{
   U32 at = frameAt + instructionLength(frameAt);
   for (U32 steps = 0; at < wordCount && steps < 64; ++steps)
   {
      const U32 op = U32(U8(code[at]));
      if (op == Op::Call || op == Op::CallUnresolved)
         return at + instructionLength(at);
      if (op == Op::PushCallFrame || op == Op::CreateObject || op == Op::Return ||
          op == Op::DeclareFunction || op >= Op::Count)
         return 0;
      at += instructionLength(at);
   }
   return 0;
}

U32 CodeBlock::currentTextFate(U32 from) const
{
   // Every way from `from` is followed to the instruction that settles it;
   // positions seen once are not followed again (a loop that neither reads
   // nor replaces the text leaves the decision to its exits).
   enum { MaxPositions = 96, MaxSteps = 256 };
   U32 seen[MaxPositions];
   U32 seenCount = 0;
   U32 ways[MaxPositions];
   U32 wayCount = 0;
   ways[wayCount++] = from;
   U32 fate = TextReplaced;
   U32 steps = 0;
   while (wayCount)
   {
      U32 at = ways[--wayCount];
      for (;;)
      {
         if (at >= wordCount || ++steps > MaxSteps)
            return TextRead;
         bool followed = false;
         for (U32 i = 0; i < seenCount && !followed; ++i)
            followed = seen[i] == at;
         if (followed)
            break;
         if (seenCount == MaxPositions)
            return TextRead;
         seen[seenCount++] = at;
         const U32 op = U32(U8(code[at]));
         if (op >= Op::Count)
            return TextRead;
         if (replacesCurrentText(op))
            break;
         if (op == Op::Return)
         {
            fate = TextReturned;
            break;
         }
         if (keepsCurrentText(op))
         {
            at += instructionLength(at);
            continue;
         }
         if (op == Op::Jump)
         {
            at = U32(code[at + 1]);
            continue;
         }
         if (isConditionalJump(op))
         {
            if (wayCount == MaxPositions)
               return TextRead;
            ways[wayCount++] = U32(code[at + 1]);
            at += instructionLength(at);
            continue;
         }
         if (op == Op::DeclareFunction)
         {
            at = U32(code[at + 5]);
            continue;
         }
         if (op == Op::PushCallFrame)
         {
            at = plainCallEnd(at);
            if (!at)
               return TextRead;
            continue;
         }
         return TextRead;
      }
   }
   return fate;
}

U32 CodeBlock::instructionLength(U32 at) const
{
   const U32 op = U32(U8(code[at]));
   U32 length = 1 + opcodeInfo()[op].operandCount;
   if (op == Op::DeclareFunction)
      length += U32(code[at + 6]);  // the parameter names; the body follows
   return length;
}

void CodeBlock::annotateCode()
{
   markUnreadCallResults();
   numberLocalSlots();
   markElementSelections();
   markFusedSequences();
}

// A call's result stays the current text after the conversion that reads it
// as a number: an activation that ends without a value of its own returns
// it, and a failed call later leaves it current again.  Only where the code
// that follows (straight on, no jump) replaces the current text before
// anything else can see it, may the result come back as a number alone.
//
// A call whose result is dropped (DropString) and a field store leave their
// text current for whatever follows; where nothing reads it, or only the
// activation's result does (see currentTextFate), the DropString or the
// store is marked, and a function called there or a store of a number made
// there may leave the text unwritten.
void CodeBlock::markUnreadCallResults()
{
   for (U32 ip = 0; ip < wordCount; ip += instructionLength(ip))
   {
      const U32 op = U32(U8(code[ip]));
      U32 textUser = 0;
      if (op == Op::StoreFieldString)
         textUser = ip;
      else if ((op == Op::Call || op == Op::CallUnresolved) && ip + 4 < wordCount &&
               U32(U8(code[ip + 4])) == Op::DropString)
         textUser = ip + 4;
      if (textUser)
      {
         const U32 fate = currentTextFate(textUser + 1);
         if (fate == TextReplaced)
            code[textUser] |= Op::ResultTextUnread;
         else if (fate == TextReturned)
            code[textUser] |= Op::ResultTextUnreadUnlessReturned;
      }
      const U32 conversion = ip + 4;
      if ((op != Op::Call && op != Op::CallUnresolved) || conversion >= wordCount)
         continue;
      const U32 converted = U32(U8(code[conversion]));
      if (converted != Op::StringToInt && converted != Op::StringToFloat)
         continue;
      for (U32 at = conversion + 1; at < wordCount; at += instructionLength(at))
      {
         const U32 next = U32(U8(code[at]));
         if (replacesCurrentText(next))
         {
            code[conversion] |= Op::ResultTextUnread;
            break;
         }
         if (!keepsCurrentText(next))
            break;
      }
   }
}

// Each function numbers its locals: parameters by position, then the other
// locals its selections name, in order of first use.  A function with more
// parameters than slots, or with a parameter that is global, unnamed or
// named twice, gets none; locals beyond the slots keep their names alone.
// Globals and array elements (named at run time) have no slot.
void CodeBlock::numberLocalSlots()
{
   for (U32 ip = 0; ip < wordCount; ip += instructionLength(ip))
   {
      if (U32(U8(code[ip])) != Op::DeclareFunction)
         continue;
      const U32 parameters = U32(code[ip + 6]);
      if (parameters > Dictionary::MaxLocalSlots)
         continue;
      // The parameters bind into cells by position, so they must be
      // distinct locals; a function with a global or unnamed parameter, or
      // one named twice, keeps its locals by name.
      StringTableEntry names[Dictionary::MaxLocalSlots + 1];
      U32 count = parameters;
      bool distinctLocals = true;
      for (U32 i = 0; i < parameters && distinctLocals; ++i)
      {
         const StringTableEntry name = Compiler::identifierFromWord(code[ip + 7 + i]);
         distinctLocals = name && name[0] != '$';
         for (U32 j = 1; j <= i && distinctLocals; ++j)
            distinctLocals = names[j] != name;
         names[i + 1] = name;
      }
      if (!distinctLocals)
         continue;
      const U32 end = U32(code[ip + 5]);
      for (U32 at = ip + 7 + parameters; at < end; at += instructionLength(at))
      {
         const U32 op = U32(U8(code[at]));
         if (op != Op::SelectVariable && op != Op::SelectOrCreateVariable)
            continue;
         const StringTableEntry name = Compiler::identifierFromWord(code[at + 1]);
         if (!name || name[0] == '$')
            continue;
         U32 slot = 1;
         while (slot <= count && names[slot] != name)
            ++slot;
         if (slot > count)
         {
            if (count == Dictionary::MaxLocalSlots)
               continue;
            names[++count] = name;
         }
         code[at] = op | CodeWord(slot) << Op::LocalSlotShift;
      }
      code[ip + 6] |= CodeWord(count) << Op::LocalSlotCountShift;
   }
}

Vector<U32> CodeBlock::statementStarts() const
{
   Vector<U32> starts;
   starts.setSize((wordCount + 31) / 32);
   for (U32 i = 0; i < starts.size(); ++i)
      starts[i] = 0;
   for (U32 i = 0; i < lineEntryCount; ++i)
   {
      const U32 at = U32(lineEntries[i * 2 + 1]);
      if (at < wordCount)
         starts[at / 32] |= 1u << (at % 32);
   }
   return starts;
}

// An element of an array indexed by a slotted local (%a[%i]) is selected
// by six instructions; their first word is marked with the local's slot
// (see Op::ElementIndexShift), so the interpreter need not match the rest
// each time.  Selections with a statement start past their first word are
// left alone, as fused sequences are.  The selection leaves the element's
// name as the current text, as every selection by a made name does; where
// the code that follows replaces it before anything reads it, or empties it
// at once (an element stored into by a text value, $a[%i] = %v), the mark
// says the name need not be written.  An integer constant stored into such
// an element as a statement (%a[%i] = true;) is marked on its push: the
// store is made without the constant going through the integer stack.  A
// text stored into such an element as a statement ($a[%i] = %v;) stays the
// current text past the drop that ends the statement: the drop is marked
// as a call's is (see markUnreadCallResults), so that a number stored there
// need not have its text written.
void CodeBlock::markElementSelections()
{
   const Vector<U32> starts = statementStarts();
   auto startsStatement = [&](U32 at) { return (starts[at / 32] >> (at % 32)) & 1; };
   U32 previous = wordCount;
   for (U32 ip = 0; ip + 8 < wordCount; previous = ip, ip += instructionLength(ip))
   {
      const U32 index = U32(U8(code[ip + 3] >> Op::LocalSlotShift));
      if (U32(U8(code[ip])) != Op::PushIdentifier || !Compiler::identifierFromWord(code[ip + 1]) ||
          U32(U8(code[ip + 2])) != Op::StringAdvance ||
          U32(U8(code[ip + 3])) != Op::SelectVariable || !index ||
          U32(U8(code[ip + 5])) != Op::LoadVariableString ||
          U32(U8(code[ip + 6])) != Op::StringRewind ||
          (U32(U8(code[ip + 7])) | 1) != Op::SelectOrCreateArrayVariable)
         continue;
      bool inside = false;
      for (U32 at = ip + 1; at < ip + 8 && !inside; ++at)
         inside = startsStatement(at);
      if (inside)
         continue;
      static_assert(Dictionary::MaxLocalSlots < (1 << (16 - Op::ElementIndexShift)),
                    "a slot fits below the opcode word's fused-form bits");
      CodeWord mark = CodeWord(index) << Op::ElementIndexShift;
      if (U32(U8(code[ip + 7])) == Op::SelectOrCreateArrayVariable)
         mark |= Op::ElementCreated;
      const U32 after = ip + 8;
      if (U32(U8(code[after])) == Op::StringTerminateRewind ||
          currentTextFate(after) == TextReplaced)
         mark |= Op::ElementNameUnread;
      code[ip] |= mark;
      if ((mark & Op::ElementCreated) && after + 2 < wordCount &&
          U32(U8(code[after])) == Op::StringTerminateRewind &&
          U32(U8(code[after + 1])) == Op::StoreVariableString &&
          U32(U8(code[after + 2])) == Op::DropString)
      {
         const U32 fate = currentTextFate(after + 3);
         if (fate == TextReplaced)
            code[after + 2] |= Op::ResultTextUnread;
         else if (fate == TextReturned)
            code[after + 2] |= Op::ResultTextUnreadUnlessReturned;
      }
      if (previous + 2 == ip && U32(U8(code[previous])) == Op::PushIntConstant &&
          (mark & Op::ElementCreated) && ip + 9 < wordCount &&
          U32(U8(code[after])) == Op::StoreVariableInt &&
          U32(U8(code[after + 1])) == Op::DropInt && !startsStatement(ip) &&
          !startsStatement(after) && !startsStatement(after + 1))
         code[previous] |= Op::ConstantToElement;
   }
}

namespace {

/// The slot of a selection of a slotted local at a position, else 0.
U32 selectedSlot(const CodeWord* code, U32 at)
{
   const U32 op = U32(U8(code[at]));
   if (op != Op::SelectVariable && op != Op::SelectOrCreateVariable)
      return 0;
   return U32(U8(code[at] >> Op::LocalSlotShift));
}

bool isFloatArithmetic(U32 op) { return op >= Op::FloatAdd && op <= Op::FloatDivide; }
/// Whether a value is one of single precision exactly (not NaN).
bool isSingle(F64 value)
{
   return __builtin_fabs(value) <= F64(FLT_MAX) && F64(F32(value)) == value;
}
bool isFloatComparison(U32 op) { return op >= Op::FloatEqual && op <= Op::FloatNotEqual; }

} // namespace

// Finds the sequences of console/opcodes.h (Op::Fused) in function bodies
// and marks their first words.  Each instruction of a sequence is matched
// at the position the one before it ends, so a match is a run of whole
// instructions of one body (the body ends with Return, which no form
// holds).  A sequence with a statement start past its first word is left
// alone: a breakpoint armed there must stop the script.
void CodeBlock::markFusedSequences()
{
   using namespace Op::Fused;
   const Vector<U32> starts = statementStarts();
   auto startsStatement = [&](U32 at) { return (starts[at / 32] >> (at % 32)) & 1; };
   auto opAt = [&](U32 at) { return at < wordCount ? U32(U8(code[at])) : U32(Op::Count); };
   auto isConditionalJumpOnInt = [](U32 op) {
      return op == Op::JumpIfIntFalse || op == Op::JumpIfIntTrue;
   };
   // The right operand of an operation at a position: a slotted local's
   // load (its slot in right) or a constant (right 0).  Gives the position
   // after it, or 0 when it is not there.
   auto matchRight = [&](U32 at, U32& right) -> U32 {
      right = 0;
      if (opAt(at) == Op::PushFloatConstant)
         return at + 2;
      if ((right = selectedSlot(code, at)) != 0 && opAt(at + 2) == Op::LoadVariableFloat)
         return at + 3;
      return 0;
   };
   // The operands of an operation at a position: R loaded first (or the
   // constant, leaving R 0), then L.  Gives the position after L's load, or
   // 0 when they are not there.
   auto matchOperands = [&](U32 at, U32& right, U32& left) -> U32 {
      if ((at = matchRight(at, right)) == 0)
         return 0;
      left = selectedSlot(code, at);
      return left && opAt(at + 2) == Op::LoadVariableFloat ? at + 3 : 0;
   };

   // One argument of SimpleCall, closed by its PushArgument: gives the
   // position after it (its SimpleArgumentKind in kind), or 0.
   auto matchSimpleArgument = [&](U32 at, U32& kind) -> U32 {
      U32 r = 0, l = 0;
      const U32 afterOperands = matchOperands(at, r, l);
      if (afterOperands && isFloatArithmetic(opAt(afterOperands)) &&
          opAt(afterOperands + 1) == Op::FloatToString && opAt(afterOperands + 2) == Op::PushArgument)
      {
         kind = r == 0 ? ConstantArithmeticArgument : LocalArithmeticArgument;
         return afterOperands + 3;
      }
      if (selectedSlot(code, at) && opAt(at + 2) == Op::LoadVariableString &&
          opAt(at + 3) == Op::PushArgument)
      {
         kind = LocalArgument;
         return at + 4;
      }
      kind = OtherArgument;
      if (opAt(at) == Op::PushStringConstant && opAt(at + 2) == Op::PushArgument)
      {
         const U32 offset = U32(code[at + 1]);
         S32 whole;
         U32 length;
         bool unsignedDigits;
         if (offset < bodyStringsSize &&
             Dictionary::Entry::readShortInteger(bodyStrings + offset, whole, length,
                                                 unsignedDigits) &&
             length == Dictionary::Entry::wholeTextLength(whole))
            return at + 3;
         return 0;
      }
      if (opAt(at) == Op::PushIntConstant && selectedSlot(code, at + 2) &&
          opAt(at + 4) == Op::LoadVariableInt && opAt(at + 5) == Op::IntModulo &&
          opAt(at + 6) == Op::IntToString && opAt(at + 7) == Op::PushArgument)
         return at + 8;
      return 0;
   };

   // A call of simple arguments (SimpleCall's sequence) at a position:
   // gives the position after its Call, or 0.
   auto matchSimpleCall = [&](U32 at) -> U32 {
      if (opAt(at) != Op::PushCallFrame)
         return 0;
      ++at;
      U32 count = 0;
      for (U32 next, kind; count <= MaxSimpleArguments && (next = matchSimpleArgument(at, kind));
           ++count)
         at = next;
      if (count > MaxSimpleArguments || (opAt(at) != Op::Call && opAt(at) != Op::CallUnresolved))
         return 0;
      return at + instructionLength(at);
   };

   // A comparison's form names the comparison the jump is taken on: the
   // one compiled for JumpIfIntTrue, its negation for JumpIfIntFalse.  With
   // NaN on either side equal, less and less-or-equal hold and the others
   // do not, so each one's negation is another of the six (as an offset
   // from FloatEqual).
   auto jumpCondition = [](U32 compare, bool jumpWhenTrue) -> U32 {
      static_assert(Op::FloatGreater == Op::FloatEqual + 1 &&
                    Op::FloatGreaterEqual == Op::FloatEqual + 2 &&
                    Op::FloatLess == Op::FloatEqual + 3 &&
                    Op::FloatLessEqual == Op::FloatEqual + 4 &&
                    Op::FloatNotEqual == Op::FloatEqual + 5);
      static const U8 negation[] = {5, 4, 3, 2, 1, 0};
      const U32 offset = compare - Op::FloatEqual;
      return jumpWhenTrue ? offset : negation[offset];
   };
   // The interpreter steps over the comparisons and the arithmetic by the
   // lengths their forms fix (Op::Fused::ConstantCompareWords...).
   auto hasStepLength = [](U32 form, U32 length) {
      if (form >= ConstantAdd && form <= ConstantDivide)
         return length == ConstantArithmeticWords ||
                length == ConstantArithmeticWords + StoreTargetWords;
      if (form >= LocalAdd && form <= LocalDivide)
         return length == LocalArithmeticWords || length == LocalArithmeticWords + StoreTargetWords;
      if (form >= ConstantEqual && form <= ConstantNotEqual)
         return length == ConstantCompareWords;
      if (form >= LocalEqual && form <= LocalNotEqual)
         return length == LocalCompareWords;
      if (form >= RemainderEqual && form <= RemainderNotEqual)
         return length == RemainderCompareWords;
      return true;
   };

   // %obj.f = %obj.f op R; as a statement (R a slotted local or a
   // constant, leaving R 0): the object's slot in object, the operation in
   // op; gives the position past the store, or 0.
   auto matchFieldUpdate = [&](U32 at, U32& right, U32& object, U32& op) -> U32 {
      if ((at = matchRight(at, right)) == 0)
         return 0;
      object = selectedSlot(code, at);
      if (!object || opAt(at + 2) != Op::LoadVariableString || opAt(at + 3) != Op::SelectObject ||
          opAt(at + 4) != Op::SelectField || opAt(at + 6) != Op::LoadFieldFloat)
         return 0;
      const CodeWord field = code[at + 5];
      at += 7;
      op = opAt(at);
      if (!isFloatArithmetic(op) || opAt(at + 1) != Op::FloatToString ||
          opAt(at + 2) != Op::StringAdvance || selectedSlot(code, at + 3) != object ||
          opAt(at + 5) != Op::LoadVariableString || opAt(at + 6) != Op::SelectObject ||
          opAt(at + 7) != Op::SelectField || code[at + 8] != field ||
          opAt(at + 9) != Op::StringTerminateRewind || opAt(at + 10) != Op::StoreFieldString)
         return 0;
      return at + 11;
   };

   bool inBody = false;
   U32 bodyEnd = 0;
   for (U32 ip = 0; ip < wordCount; ip += instructionLength(ip))
   {
      if (inBody && ip >= bodyEnd)
         inBody = false;
      if (opAt(ip) == Op::DeclareFunction)
      {
         inBody = true;
         bodyEnd = U32(code[ip + 5]);
         continue;
      }
      if (!inBody)
         continue;

      U32 form = None;
      U32 left = 0;
      U32 right = 0;
      U32 target = 0;
      bool jumpWhenTrue = false;
      CodeWord argumentKinds = 0;
      // A NestedCall's PushArguments, marked with the form.
      U32 heldArguments[MaxHeldArguments];
      U32 heldCount = 0;
      U32 at = ip;
      if (opAt(at) == Op::PushCallFrame)
      {
         // A call of one argument computed from locals: the operands, the
         // operation, the argument closed and the call.
         at = matchOperands(at + 1, right, left);
         const U32 op = opAt(at);
         if (at && isFloatArithmetic(op) && opAt(at + 1) == Op::FloatToString &&
             opAt(at + 2) == Op::PushArgument &&
             (opAt(at + 3) == Op::Call || opAt(at + 3) == Op::CallUnresolved))
         {
            form = (right == 0 ? ConstantCallAdd : LocalCallAdd) + (op - Op::FloatAdd);
            at += 3 + instructionLength(at + 3);
         }
         else
         {
            // A call of simple arguments, the count in L's field.
            at = ip + 1;
            right = left = 0;
            U32 count = 0;
            U32 kinds = 0;
            for (U32 next, kind;
                 count <= MaxSimpleArguments && (next = matchSimpleArgument(at, kind)); ++count)
            {
               at = next;
               kinds |= kind << (2 * count);
            }
            if (count == 0 && opAt(at) == Op::PushCallFrame)
            {
               // A call whose arguments are all calls of simple arguments.
               for (U32 next; (next = matchSimpleCall(at)) != 0 && opAt(next) == Op::PushArgument;
                    at = next + 1)
               {
                  if (heldCount == MaxHeldArguments)
                  {
                     heldCount = 0;
                     break;
                  }
                  heldArguments[heldCount++] = next;
               }
               if (!heldCount || (opAt(at) != Op::Call && opAt(at) != Op::CallUnresolved))
                  continue;
               form = NestedCall;
               at += instructionLength(at);
            }
            else if (count > MaxSimpleArguments ||
                     (opAt(at) != Op::Call && opAt(at) != Op::CallUnresolved))
               continue;
            else
            {
               form = SimpleCall;
               left = count;
               argumentKinds = CodeWord(kinds & 0xFF) << ArgumentKindsShift |
                               CodeWord(kinds >> 8) << LaterArgumentKindsShift;
               at += instructionLength(at);
            }
         }
      }
      else if (opAt(at) == Op::PushFloatConstant && opAt(at + 2) == Op::PushIntConstant)
      {
         // A remainder compared with a constant.
         left = selectedSlot(code, at + 4);
         const U32 compare = opAt(at + 9);
         if (!left || opAt(at + 6) != Op::LoadVariableInt || opAt(at + 7) != Op::IntModulo ||
             opAt(at + 8) != Op::IntToFloat || !isFloatComparison(compare) ||
             !isConditionalJumpOnInt(opAt(at + 10)))
            continue;
         jumpWhenTrue = opAt(at + 10) == Op::JumpIfIntTrue;
         form = RemainderEqual + jumpCondition(compare, jumpWhenTrue);
         at += 12;
      }
      else if ((left = selectedSlot(code, at)) != 0 && opAt(at + 2) == Op::LoadVariableString &&
               opAt(at + 3) == Op::Return)
      {
         // A local returned.
         form = ReturnLocal;
         at += 4;
      }
      else if (U32 fieldOp = 0; (at = matchFieldUpdate(ip, right, left, fieldOp)) != 0)
         form = (right == 0 ? ConstantFieldAdd : LocalFieldAdd) + (fieldOp - Op::FloatAdd);
      else
      {
         at = ip;
         right = 0;
         left = 0;
         at = matchOperands(at, right, left);
         if (!at)
            continue;
         const U32 op = opAt(at);
         const bool constant = right == 0;
         if (isFloatArithmetic(op))
         {
            at += 1;
            target = left;
            if (const U32 store = selectedSlot(code, at))
            {
               target = store;
               at += 2;
            }
            if (opAt(at) != Op::StoreVariableFloat || opAt(at + 1) != Op::DropFloat)
               continue;
            at += 2;
            form = (constant ? ConstantAdd : LocalAdd) + (op - Op::FloatAdd);
         }
         else if (isFloatComparison(op) && isConditionalJumpOnInt(opAt(at + 1)))
         {
            jumpWhenTrue = opAt(at + 1) == Op::JumpIfIntTrue;
            at += 3;
            form = (constant ? ConstantEqual : LocalEqual) + jumpCondition(op, jumpWhenTrue);
         }
         else
            continue;
      }
      if (at > bodyEnd || at - ip > 255 || !hasStepLength(form, at - ip))
         continue;
      bool interrupted = false;
      for (U32 inner = ip + 1; inner < at && !interrupted; ++inner)
         interrupted = startsStatement(inner);
      if (interrupted)
         continue;
      // (The constant's index was checked as the code was loaded.)
      const bool singleConstant =
          form >= ConstantAdd && form <= ConstantDivide && isSingle(bodyFloats[U32(code[ip + 1])]);
      code[ip] |= CodeWord(form) << FormShift | CodeWord(left) << LeftShift |
                  CodeWord(right) << RightShift | CodeWord(target) << TargetShift |
                  CodeWord(at - ip) << LengthShift | CodeWord(jumpWhenTrue) << JumpWhenTrueShift |
                  CodeWord(singleConstant) << SingleConstantShift | argumentKinds;
      for (U32 i = 0; i < heldCount; ++i)
         code[heldArguments[i]] |=
             Op::HeldArgument | (i + 1 == heldCount ? CodeWord(Op::LastHeldArgument) : CodeWord(0));
   }

   // Arithmetic followed at once (no statement starting there) by a loop's
   // test of the local it stored, or by any sequence that starts with a
   // constant or a call frame, which needs no selection of its own first:
   // a loop's step and test, a loop body's last statement and the step.
   auto formAt = [&](U32 at) { return U32(U8(code[at] >> FormShift)); };
   for (U32 ip = 0; ip < wordCount; ip += instructionLength(ip))
   {
      const U32 form = formAt(ip);
      if (form < ConstantAdd || form > LocalDivide)
         continue;
      const U32 next = ip + U32(U8(code[ip] >> LengthShift));
      if (next >= wordCount || startsStatement(next))
         continue;
      const U32 following = formAt(next);
      const U32 nextOp = opAt(next);
      if ((following >= ConstantEqual && following <= LocalNotEqual &&
           U8(code[next] >> LeftShift) == U8(code[ip] >> TargetShift)) ||
          (following != None && (nextOp == Op::PushFloatConstant || nextOp == Op::PushCallFrame)))
         code[ip] |= CodeWord(1) << ThenCompareShift;
   }
}

// --- line table -----------------------------------------------------------------

void CodeBlock::prepareLineTable()
{
   for (U32 i = 0; i < lineEntryCount; ++i)
   {
      CodeWord& lineWord = lineEntries[i * 2];
      lineWord = (lineWord << 8) | (code[lineEntries[i * 2 + 1]] & 0xFF);
   }
   lineTablePrepared = true;
}

void CodeBlock::lineAtPosition(U32 ip, U32& line, U32& instruction) const
{
   line = 0;
   instruction = Op::Count;  // no instruction: acts as Return
   if (!lineEntryCount)
      return;
   const U32 last = lineEntryCount - 1;
   auto positionOf = [this](U32 entry) { return U32(lineEntries[entry * 2 + 1]); };
   if (ip < positionOf(0) || ip > positionOf(last))
      return;

   U32 entry;
   if (ip == positionOf(0))
      entry = 0;
   else if (ip == positionOf(last))
      entry = last;
   else
   {
      U32 min = 0;
      U32 max = last;
      for (;;)
      {
         if (min == max - 1)
         {
            entry = min;
            break;
         }
         U32 mid = (min + max) / 2;
         U32 p = positionOf(mid);
         if (p == ip)
         {
            entry = mid;
            break;
         }
         if (p > ip)
            max = mid;
         else
            min = mid;
      }
   }
   line = U32(lineEntries[entry * 2] >> 8);
   instruction = U32(lineEntries[entry * 2] & 0xFF);
}

const char* CodeBlock::getFileLine(U32 ip)
{
   static char buffer[256];
   U32 line, instruction;
   lineAtPosition(ip, line, instruction);
   strFormat(buffer, sizeof(buffer), "%s (%d)", fileName ? fileName : "<input>", S32(line));
   return buffer;
}

void CodeBlock::describeParameters(char* buffer, U32 bufferSize, U32 ip) const
{
   if (!bufferSize)
      return;
   buffer[0] = 0;
   if (!code || ip + 5 >= wordCount)
      return;
   const U32 count = U32(code[ip + 5]);
   U32 used = 0;
   for (U32 i = 0; i < count && ip + 6 + i < wordCount; ++i)
   {
      StringTableEntry name = Compiler::identifierFromWord(code[ip + 6 + i]);
      const char* shown = name && name[0] ? name + 1 : "JUNK";
      int n = strFormat(buffer + used, bufferSize - used, "%svar %s", i ? ", " : "", shown);
      if (n < 0 || used + U32(n) >= bufferSize)
      {
         buffer[used] = 0;  // only whole parameters
         break;
      }
      used += U32(n);
   }
}

// --- breakpoints ----------------------------------------------------------------


bool CodeBlock::armBreakAtLine(U32 line)
{
   for (U32 i = 0; i < lineEntryCount; ++i)
   {
      if ((lineEntries[i * 2] >> 8) != line)
         continue;
      setOpcode(code[lineEntries[i * 2 + 1]], Op::Breakpoint);
      return true;
   }
   return false;
}

void CodeBlock::disarmBreakAtLine(U32 line)
{
   for (U32 i = 0; i < lineEntryCount; ++i)
   {
      if ((lineEntries[i * 2] >> 8) != line)
         continue;
      setOpcode(code[lineEntries[i * 2 + 1]], U32(lineEntries[i * 2] & 0xFF));
      return;
   }
}

void CodeBlock::armAllBreaks()
{
   for (U32 i = 0; i < lineEntryCount; ++i)
      setOpcode(code[lineEntries[i * 2 + 1]], Op::Breakpoint);
}

void CodeBlock::disarmAllBreaks()
{
   for (U32 i = 0; i < lineEntryCount; ++i)
      setOpcode(code[lineEntries[i * 2 + 1]], U32(lineEntries[i * 2] & 0xFF));
}

U32 CodeBlock::nextBreakableLine(U32 line) const
{
   for (U32 i = 0; i < lineEntryCount; ++i)
   {
      U32 entryLine = U32(lineEntries[i * 2] >> 8);
      if (entryLine >= line)
         return entryLine;
   }
   return 0;
}
