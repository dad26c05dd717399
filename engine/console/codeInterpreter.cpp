// The interpreter: CodeBlock::exec runs the code words of a unit on the
// integer, float and string stacks (see interpreter_local.h for the value
// stacks and unwinding, console/opcodes.h for the code format).
//
// The dispatch loop keeps the common instructions inline: arithmetic,
// comparisons, jumps, constants and variable access.  Variables of the
// activation's own frame are found through a small cache keyed by the
// interned name: a frame never loses an entry while the activation that
// owns it runs, so a cached entry stays valid until the activation ends.
// Calls, object declarations, tagged strings and tracing live out of line.
#include "console/codeBlock.h"

#include "console/console.h"
#include "console/consoleDictionary.h"
#include "console/consoleNamespace.h"
#include "console/console_local.h"
#include "console/interpreter_local.h"
#include "console/sim.h"
#include "console/simObject.h"
#include "console/textStack.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <cfloat>

namespace Interp {

ValueStacks gStacks;
U32 gCallDepth = 0;
bool gUnwinding = false;
NumericResult gNumericResult;

void abortScript(Activation& act, U32 ip, const char* reason)
{
   if (gUnwinding)
      return;
   Con::errorf("%s: %s; the script stops here.", act.unit->getFileLine(ip), reason);
   gUnwinding = true;
}

} // namespace Interp

using namespace Interp;

namespace {

/// The value a float variable keeps: single precision, with values beyond
/// its range becoming infinities rather than undefined conversions.
inline F32 toSingle(F64 value)
{
   if (value > F64(FLT_MAX))
      return __builtin_inff();
   if (value < -F64(FLT_MAX))
      return -__builtin_inff();
   return F32(value);
}

inline bool floatIsTrue(F64 value) { return value < 0.0 || value > 0.0; }

inline bool textStackRunaway()
{
   return gTextStack.mStart > MaxTextOffset || gTextStack.getSegmentCount() > MaxTextSegments;
}

/// The unsigned 32-bit integer a float variable also holds.
inline U32 unsignedTruncation(F32 value)
{
   if (!(value > 0.0f))
      return 0;
   if (value >= 4294967296.0f)
      return 0xFFFFFFFFu;
   return U32(value);
}

inline S64 textToInt(const char* text) { return S64(U32(strToInt(text))); }  // zero-extended

inline F64 textToFloat(const char* text) { return F64(strToFloat(text)); }

struct CachedVariable
{
   StringTableEntry name;
   Dictionary::Entry* entry;
};

enum
{
   VariableCacheSize = 16,
};

inline U32 cacheSlot(StringTableEntry name)
{
   return U32(reinterpret_cast<uintptr_t>(name) >> 3) & (VariableCacheSize - 1);
}

/// Rewrites a tagged string constant as its tag text the first time it runs.
void enterTaggedString(char* constant)
{
   if (constant[0] == 1)
      return;
   // The compiler reserves at least 7 bytes for a tagged constant; a longer
   // text has its own length as room.
   U32 room = U32(strLength(constant)) + 1;
   if (room < TaggedStringReserve)
      room = TaggedStringReserve;
   U32 id = Con::addTaggedString(constant);
   if (id == 0)
      return;
   // The tag text: the byte 1 and the decimal id.
   char tag[12];
   tag[0] = 1;
   strFormat(tag + 1, sizeof(tag) - 1, "%u", id);
   U32 length = U32(strLength(tag));
   if (length + 1 > room)
   {
      // More tags than the constant has digits for: it stays a plain text.
      Con::errorf("Tagged string id %u does not fit its constant \"%s\"; it stays untagged.", id,
                  constant);
      return;
   }
   memCopy(constant, tag, length + 1);
}

// Kept out of line: its line buffer would otherwise sit in the interpreter's
// stack frame, which every nested script call pays for.
[[gnu::noinline]] void printTraceLine(const char* prefix, StringTableEntry packageName,
                                     Namespace* ns, const char* functionName, U32 argc,
                                     const char** argv, const char* result)
{
   char line[1024];
   U32 used = 0;
   auto append = [&](const char* text) {
      while (*text && used < sizeof(line) - 1)
         line[used++] = *text++;
   };
   append(prefix);
   if (packageName)
   {
      append("[");
      append(packageName);
      append("]");
   }
   if (ns && ns->mName)
   {
      append(ns->mName);
      append("::");
   }
   append(functionName ? functionName : "");
   append("(");
   if (result)
   {
      append(") - return ");
      append(result);
   }
   else
   {
      for (U32 i = 0; i < argc; ++i)
      {
         if (i)
            append(", ");
         append(argv[i] ? argv[i] : "");
      }
      append(")");
   }
   line[used] = 0;
   Con::printf("%s", line);
}

/// Makes a unit the running one and publishes its file in $Con::File and $Con::Root.
void setRunningUnit(CodeBlock* unit)
{
   if (CodeBlock::smCurrentCodeBlock == unit)
      return;
   CodeBlock::smCurrentCodeBlock = unit;
   if (unit && unit->fileName)
   {
      Con::setVariable("$Con::File", unit->fileName);
      Con::setVariable("$Con::Root", unit->rootFolder);
   }
}

} // namespace

const char* CodeBlock::compileExec(const char* name, const char* script, bool noCalls,
                                   S32 setFrame)
{
   if (!compileInMemory(name, script))
   {
      delete this;
      return "";
   }
   return exec(0, name, nullptr, 0, nullptr, noCalls, nullptr, setFrame);
}

const char* CodeBlock::exec(U32 ip, const char* functionName, Namespace* thisNamespace, U32 argc,
                            const char** argv, bool noCalls, StringTableEntry packageName,
                            S32 setFrame)
{
   gTextStack.clearFunctionOffset();
   Activation act;
   act.numberWanted = gNumericResult.wanted && argv != nullptr;
   act.numberReturned = false;
   gNumericResult.wanted = false;
   if (gUnwinding)
   {
      // The caller is unwinding: nothing more runs until it is out.
      if (!holders)
         delete this;
      gTextStack.setText(nullptr);
      return gTextStack.getText();
   }
   addReference();

   act.unit = this;
   act.code = code;
   act.functionName = functionName;
   act.thisNamespace = thisNamespace;
   act.packageName = packageName;
   act.noCalls = noCalls;
   act.intBase = gStacks.intTop;
   act.floatBase = gStacks.floatTop;
   act.declarationBase = gDeclarationTop;
   const TextStack::Mark textMark = gTextStack.mark();

   // Local variables of this activation's frame.  Slots are valid only once
   // their bit is set, so nothing needs clearing.
   CachedVariable cache[VariableCacheSize];
   U32 cacheValid = 0;

   const bool functionCall = argv != nullptr;
   bool pushedFrame = false;
   const char* strings;
   const F64* floats;
   U32 traceArgc = 0;

   if (++gCallDepth > MaxCallDepth)
   {
      // Reported where the call was made: the caller's frame holds the position.
      Dictionary* caller = gEvalState.innermostFrame();
      const char* position = caller && caller->code ? caller->code->getFileLine(caller->ip)
                                                    : getFileLine(ip);
      Con::errorf("%s: script calls nested deeper than %d; the script stops here.", position,
                  S32(MaxCallDepth));
      gUnwinding = true;
      --gCallDepth;
      if (gCallDepth == 0)
         gUnwinding = false;
      releaseReference();
      gTextStack.restore(textMark);
      return gTextStack.getText();
   }

   if (functionCall)
   {
      const U32 paramCount = ip + 5 < wordCount ? U32(code[ip + 5]) : 0;
      traceArgc = argc > 0 ? argc - 1 : 0;
      if (traceArgc > paramCount)
         traceArgc = paramCount;
      if (gEvalState.traceOn)
         printTraceLine("Entering ", packageName, thisNamespace, functionName, traceArgc, argv + 1,
                        nullptr);
      // The declaration's name word is the interned function name.
      Dictionary* frame = gEvalState.pushFrame(identifier(code[ip]), thisNamespace);
      pushedFrame = true;
      for (U32 i = 0; i < traceArgc; ++i)
      {
         StringTableEntry param = identifier(code[ip + 6 + i]);
         if (!param)
            continue;
         if (param[0] == '$')
         {
            gEvalState.globalVars.add(param)->setStringValue(argv[i + 1]);
            continue;
         }
         Dictionary::Entry* entry = frame->add(param);
         entry->setStringValue(argv[i + 1]);
         const U32 index = cacheSlot(param);
         cache[index] = {param, entry};
         cacheValid |= 1u << index;
      }
      ip += paramCount + 6;
      strings = bodyStrings;
      floats = bodyFloats;
   }
   else
   {
      strings = scriptStrings;
      floats = scriptFloats;
      if (setFrame < 0)
      {
         gEvalState.pushFrame(nullptr, nullptr);
         pushedFrame = true;
      }
      else if (gEvalState.getFrameCount())
      {
         gEvalState.pushFrameRef(S32(gEvalState.getFrameCount()) - setFrame - 1);
         pushedFrame = true;
      }
   }

   CodeBlock* const savedUnit = smCurrentCodeBlock;
   setRunningUnit(this);

   // Strings are rewritten in place by tagged constants, so the block is writable.
   char* const stringBlock = const_cast<char*>(strings);
   CodeWord* const words = code;
   Dictionary* const locals = gEvalState.innermostFrame();
   Dictionary& globals = gEvalState.globalVars;

   S64* const ints = gStacks.ints;
   F64* const fls = gStacks.floats;
   U32 intTop = gStacks.intTop;
   U32 floatTop = gStacks.floatTop;
   const U32 intBase = act.intBase;
   const U32 floatBase = act.floatBase;

   SimObject* currentObject = nullptr;
   StringTableEntry currentField = nullptr;
   char fieldIndex[FieldIndexSize];
   bool hasFieldIndex = false;
   fieldIndex[0] = 0;

#define SYNC_OUT()                                                                                 \
   do                                                                                              \
   {                                                                                               \
      gStacks.intTop = intTop;                                                                     \
      gStacks.floatTop = floatTop;                                                                 \
   } while (0)
#define SYNC_IN()                                                                                  \
   do                                                                                              \
   {                                                                                               \
      intTop = gStacks.intTop;                                                                     \
      floatTop = gStacks.floatTop;                                                                 \
   } while (0)
   // A loop that only ever opens string segments (possible in damaged
   // compiled code, never in compiled source) would grow the string stack
   // without end: every backward jump checks it.
#define JUMP_IF(condition)                                                                         \
   do                                                                                              \
   {                                                                                               \
      if (!(condition))                                                                            \
      {                                                                                            \
         ++ip;                                                                                     \
         NEXT();                                                                                   \
      }                                                                                            \
      const U32 target = U32(words[ip]);                                                           \
      if (target < ip && textStackRunaway())                                                       \
         goto textOverflow;                                                                        \
      ip = target;                                                                                 \
      NEXT();                                                                                      \
   } while (0)
#define POP_INT() (intTop > intBase ? ints[intTop--] : S64(0))
#define POP_FLOAT() (floatTop > floatBase ? fls[floatTop--] : 0.0)
#define PUSH_INT(value)                                                                            \
   do                                                                                              \
   {                                                                                               \
      if (intTop >= ValueStackSize - 1)                                                            \
         goto intOverflow;                                                                         \
      ints[++intTop] = (value);                                                                    \
   } while (0)
#define PUSH_FLOAT(value)                                                                          \
   do                                                                                              \
   {                                                                                               \
      if (floatTop >= ValueStackSize - 1)                                                          \
         goto floatOverflow;                                                                       \
      fls[++floatTop] = (value);                                                                   \
   } while (0)
   // Most selections are followed by a load of the variable: it is done
   // here with the entry at hand, sparing a dispatch and a reload.
#define LOAD_AFTER_SELECT(entry)                                                                   \
   do                                                                                              \
   {                                                                                               \
      Dictionary::Entry* const e = (entry);                                                        \
      const U32 nextOp = U32(words[ip]);                                                           \
      if (nextOp == Op::LoadVariableFloat)                                                         \
      {                                                                                            \
         ++ip;                                                                                     \
         PUSH_FLOAT(!e ? 0.0 : e->type < 0 ? F64(e->fval) : F64(e->getFloatValue()));              \
         NEXT();                                                                                   \
      }                                                                                            \
      if (nextOp == Op::LoadVariableInt)                                                           \
      {                                                                                            \
         ++ip;                                                                                     \
         PUSH_INT(!e ? 0 : e->type < 0 ? S64(e->ival) : S64(e->getIntValue()));                    \
         NEXT();                                                                                   \
      }                                                                                            \
      if (nextOp == Op::LoadVariableString)                                                        \
      {                                                                                            \
         ++ip;                                                                                     \
         goto L_LoadVariableString;                                                                \
      }                                                                                            \
      NEXT();                                                                                      \
   } while (0)
#define INT_BINARY(expression)                                                                     \
   {                                                                                               \
      S64 a = POP_INT();                                                                           \
      S64 b = POP_INT();                                                                           \
      PUSH_INT(expression);                                                                        \
      NEXT();                                                                                      \
   }
   // A result that the caller turns into a number goes back as one (see
   // NumericResult); the text is left empty.  Tracing prints the text, so
   // it is made then.
#define RETURN_NUMBER_IF_WANTED(intValue, floatValue)                                              \
   do                                                                                              \
   {                                                                                               \
      if (act.numberWanted && U32(words[ip]) == Op::Return && !gEvalState.traceOn)                 \
      {                                                                                            \
         gNumericResult.asInt = (intValue);                                                        \
         gNumericResult.asFloat = (floatValue);                                                    \
         act.numberReturned = true;                                                                \
         gTextStack.setText(nullptr);                                                              \
         goto finish;                                                                              \
      }                                                                                            \
   } while (0)
   // The same for a float result: only short whole numbers read back exactly.
#define RETURN_FLOAT_IF_WANTED(value)                                                              \
   do                                                                                              \
   {                                                                                               \
      S32 whole;                                                                                   \
      if (act.numberWanted && TextStack::isShortWholeNumber(value, whole))                         \
         RETURN_NUMBER_IF_WANTED(S64(U32(whole)), F64(whole));                                     \
   } while (0)

   // A variable whose text is a plain id, loaded to select an object (as in
   // %obj.field), selects it by that id without reading the text again.
#define SELECT_OBJECT_BY_ID(id)                                                                    \
   do                                                                                              \
   {                                                                                               \
      if (U32(words[ip]) == Op::SelectObject)                                                      \
      {                                                                                            \
         ++ip;                                                                                     \
         currentObject = Sim::findObjectById(id);                                                  \
         NEXT();                                                                                   \
      }                                                                                            \
   } while (0)

   // A comparison is nearly always followed by a conditional jump on its
   // result: that jump is taken here, sparing the stack round trip and a
   // dispatch (the stack limit is checked as the push would).
#define FLOAT_COMPARE(expression)                                                                  \
   {                                                                                               \
      F64 a = POP_FLOAT();                                                                         \
      F64 b = POP_FLOAT();                                                                         \
      const bool result = (expression);                                                            \
      if (intTop >= ValueStackSize - 1)                                                            \
         goto intOverflow;                                                                         \
      if (U32(words[ip]) == Op::JumpIfIntFalse)                                                    \
      {                                                                                            \
         ++ip;                                                                                     \
         JUMP_IF(!result);                                                                         \
      }                                                                                            \
      if (U32(words[ip]) == Op::JumpIfIntTrue)                                                     \
      {                                                                                            \
         ++ip;                                                                                     \
         JUMP_IF(result);                                                                          \
      }                                                                                            \
      ints[++intTop] = result ? 1 : 0;                                                             \
      NEXT();                                                                                      \
   }
   // A result that is turned into text right away (an argument, a return
   // value, a field) goes there without the stack round trip.
#define FLOAT_BINARY(expression)                                                                   \
   {                                                                                               \
      F64 a = POP_FLOAT();                                                                         \
      F64 b = POP_FLOAT();                                                                         \
      const F64 result = (expression);                                                             \
      if (floatTop >= ValueStackSize - 1)                                                          \
         goto floatOverflow;                                                                       \
      if (U32(words[ip]) == Op::FloatToString)                                                     \
      {                                                                                            \
         ++ip;                                                                                     \
         RETURN_FLOAT_IF_WANTED(result);                                                           \
         gTextStack.setFloatValue(result);                                                         \
         NEXT();                                                                                   \
      }                                                                                            \
      fls[++floatTop] = result;                                                                    \
      NEXT();                                                                                      \
   }

   // Each handler ends by jumping straight to the next one (NEXT), so every
   // opcode has its own indirect jump to predict.  Opcodes beyond the last
   // act as Return.
#define NEXT()                                                                                     \
   do                                                                                              \
   {                                                                                               \
      op = U32(words[ip++]);                                                                       \
      if (op >= Op::Count)                                                                         \
         goto finish;                                                                              \
      goto* dispatchTable[op];                                                                     \
   } while (0)
   // One label per opcode, made from the opcode list (a missing handler
   // does not compile).
#define GAME_OPCODE_LABEL(name, operands) &&L_##name,
   static void* const dispatchTable[] = {GAME_OPCODE_LIST(GAME_OPCODE_LABEL)};
#undef GAME_OPCODE_LABEL
   static_assert(sizeof(dispatchTable) / sizeof(dispatchTable[0]) == Op::Count);

   Dictionary::Entry*& currentVariable = gEvalState.currentVariable;
   U32 op;
   NEXT();
   {
      L_DeclareFunction:
      {
         if (!noCalls)
         {
            StringTableEntry name = identifier(words[ip]);
            Namespace::suspendPackages();
            Namespace* ns = Namespace::find(identifier(words[ip + 1]), identifier(words[ip + 2]));
            ns->addScriptFunction(name, this, words[ip + 3] ? ip : 0);
            Namespace::resumePackages();
         }
         ip = U32(words[ip + 4]);
         NEXT();
      }

      L_CreateObject:
         SYNC_OUT();
         ip = createObject(act, ip - 1);
         SYNC_IN();
         if (gUnwinding)
            goto unwind;
         NEXT();
      L_AddObject:
         SYNC_OUT();
         ip = addObject(act, ip - 1);
         SYNC_IN();
         if (gUnwinding)
            goto unwind;
         NEXT();
      L_EndObject:
         if (!words[ip])
            (void)POP_INT();
         SYNC_OUT();
         endObject(act, ip - 1);
         ip += 1;
         NEXT();

      L_JumpIfFloatFalse:
         JUMP_IF(!floatIsTrue(POP_FLOAT()));
      L_JumpIfIntFalse:
         JUMP_IF(!POP_INT());
      L_JumpIfFloatTrue:
         JUMP_IF(floatIsTrue(POP_FLOAT()));
      L_JumpIfIntTrue:
         JUMP_IF(POP_INT() != 0);
      L_JumpIfIntFalseKeep:
      {
         S64 top = intTop > intBase ? ints[intTop] : 0;
         if (top != 0)
            --intTop;
         JUMP_IF(top == 0);
      }
      L_JumpIfIntTrueKeep:
      {
         S64 top = intTop > intBase ? ints[intTop] : 0;
         if (top == 0 && intTop > intBase)
            --intTop;
         JUMP_IF(top != 0);
      }
      L_Jump:
         JUMP_IF(true);
      L_Return:
         goto finish;

      // With NaN on either side, equal, less and less-or-equal hold and
      // not-equal does not; scripts see comparisons this way.
      L_FloatEqual:
         FLOAT_COMPARE(!(a < b || a > b))
      L_FloatGreater:
         FLOAT_COMPARE(a > b)
      L_FloatGreaterEqual:
         FLOAT_COMPARE(a >= b)
      L_FloatLess:
         FLOAT_COMPARE(!(a >= b))
      L_FloatLessEqual:
         FLOAT_COMPARE(!(a > b))
      L_FloatNotEqual:
         FLOAT_COMPARE(a < b || a > b)

      L_IntXor:
         INT_BINARY(a ^ b)
      L_IntModulo:
         // b = -1 would trap on the smallest value; the remainder is 0 anyway.
         INT_BINARY(b == 0 || b == -1 ? 0 : a % b)
      L_IntAnd:
         INT_BINARY(a & b)
      L_IntOr:
         INT_BINARY(a | b)
      L_IntNot:
      {
         S64 a = POP_INT();
         PUSH_INT(a == 0);
         NEXT();
      }
      L_FloatNot:
      {
         F64 a = POP_FLOAT();
         PUSH_INT(floatIsTrue(a) ? 0 : 1);
         NEXT();
      }
      L_IntComplement:
      {
         S64 a = POP_INT();
         PUSH_INT(~a);
         NEXT();
      }
      L_IntShiftRight:
         INT_BINARY(a >> (U64(b) & 63))
      L_IntShiftLeft:
         INT_BINARY(S64(U64(a) << (U64(b) & 63)))
      L_IntLogicalAnd:
         INT_BINARY(a && b)
      L_IntLogicalOr:
         INT_BINARY(a || b)

      L_FloatAdd:
         FLOAT_BINARY(a + b)
      L_FloatSubtract:
         FLOAT_BINARY(a - b)
      L_FloatMultiply:
         FLOAT_BINARY(a * b)
      L_FloatDivide:
         FLOAT_BINARY(a / b)
      L_FloatNegate:
      {
         F64 a = POP_FLOAT();
         PUSH_FLOAT(-a);
         NEXT();
      }

      L_SelectVariable:
      L_SelectArrayVariable:
      {
         StringTableEntry name;
         if (op == Op::SelectVariable)
            name = identifier(words[ip++]);
         else
            name = StringTable->insert(gTextStack.getText());
         Dictionary::Entry* selected;
         if (name[0] == '$')
            selected = globals.lookup(name);
         else if (!locals)
            selected = nullptr;
         else
         {
            const U32 index = cacheSlot(name);
            if ((cacheValid >> index & 1) && cache[index].name == name)
               selected = cache[index].entry;
            else
            {
               selected = locals->lookup(name);
               if (selected)
               {
                  cache[index] = {name, selected};
                  cacheValid |= 1u << index;
               }
            }
         }
         currentVariable = selected;
         if (!selected && Con::gWarnUndefinedVariables)
         {
            Con::warnfCategory(Con::Script, "Variable referenced before assignment: %s", name);
            NEXT();
         }
         LOAD_AFTER_SELECT(selected);
      }
      L_SelectOrCreateVariable:
      L_SelectOrCreateArrayVariable:
      {
         StringTableEntry name;
         if (op == Op::SelectOrCreateVariable)
            name = identifier(words[ip++]);
         else
            name = StringTable->insert(gTextStack.getText());
         if (name[0] == '$')
            currentVariable = globals.add(name);
         else if (!locals)
         {
            currentVariable = nullptr;
            Con::warnfCategory(Con::Script, "Accessing local variable in global scope... failed: %s",
                               name);
         }
         else
         {
            const U32 index = cacheSlot(name);
            if ((cacheValid >> index & 1) && cache[index].name == name)
               currentVariable = cache[index].entry;
            else
            {
               currentVariable = locals->add(name);
               cache[index] = {name, currentVariable};
               cacheValid |= 1u << index;
            }
            LOAD_AFTER_SELECT(currentVariable);
         }
         NEXT();
      }

      L_LoadVariableInt:
      {
         Dictionary::Entry* e = currentVariable;
         S64 value = !e ? 0 : e->type < 0 ? S64(e->ival) : S64(e->getIntValue());
         PUSH_INT(value);
         NEXT();
      }
      L_LoadVariableFloat:
      {
         Dictionary::Entry* e = currentVariable;
         F64 value = !e ? 0.0 : e->type < 0 ? F64(e->fval) : F64(e->getFloatValue());
         PUSH_FLOAT(value);
         NEXT();
      }
      L_LoadVariableString:
      {
         Dictionary::Entry* e = currentVariable;
         if (!e)
            gTextStack.setText(nullptr);
         else if (e->type == Dictionary::Entry::TypeInternalString)
         {
            // A text variable holds what its text reads as, up to 255 characters.
            if (e->textLength < 256)
               RETURN_NUMBER_IF_WANTED(S64(U32(e->ival)), F64(e->fval));
            gTextStack.setText(e->sval, e->textLength);
            if (e->digitsOnly)
               SELECT_OBJECT_BY_ID(U32(e->ival));
         }
         else if (e->type == Dictionary::Entry::TypeInternalFloat)
         {
            RETURN_FLOAT_IF_WANTED(F64(e->fval));
            gTextStack.setFloatValue(F64(e->fval));
            S32 whole;
            if (TextStack::isShortWholeNumber(F64(e->fval), whole) && whole >= 0)
               SELECT_OBJECT_BY_ID(U32(whole));
         }
         else if (e->type == Dictionary::Entry::TypeInternalInt)
         {
            RETURN_NUMBER_IF_WANTED(S64(U32(e->ival)), F64(F32(F64(e->ival))));
            gTextStack.setIntValue(e->ival);
            if (e->ival >= 0)
               SELECT_OBJECT_BY_ID(U32(e->ival));
         }
         else
         {
            SYNC_OUT();
            gTextStack.setText(e->getStringValue());
         }
         NEXT();
      }
      L_StoreVariableInt:
      {
         Dictionary::Entry* e = currentVariable;
         if (!e)
            NEXT();
         U32 value = U32(intTop > intBase ? ints[intTop] : 0);
         if (e->type < 0)
         {
            e->type = Dictionary::Entry::TypeInternalInt;
            e->ival = S32(value);
            e->fval = F32(value);
            if (e->bufferLen)
               e->releaseText();
         }
         else
         {
            SYNC_OUT();
            e->setIntValue(value);
         }
         NEXT();
      }
      L_StoreVariableFloat:
      {
         Dictionary::Entry* e = currentVariable;
         if (!e)
            NEXT();
         F32 value = toSingle(floatTop > floatBase ? fls[floatTop] : 0.0);
         if (e->type < 0)
         {
            e->type = Dictionary::Entry::TypeInternalFloat;
            e->fval = value;
            e->ival = S32(unsignedTruncation(value));
            if (e->bufferLen)
               e->releaseText();
         }
         else
         {
            SYNC_OUT();
            e->setFloatValue(value);
         }
         NEXT();
      }
      L_StoreVariableString:
         if (currentVariable)
         {
            SYNC_OUT();
            currentVariable->setStringValue(gTextStack.getText());
         }
         NEXT();

      L_SelectObject:
         currentObject = findObjectByText(gTextStack.getText());
         NEXT();
      L_SelectNewObject:
         currentObject = currentNewObject(act);
         NEXT();
      L_SelectField:
         currentField = identifier(words[ip++]);
         fieldIndex[0] = 0;
         hasFieldIndex = false;
         NEXT();
      L_SelectFieldIndex:
         strCopyN(fieldIndex, gTextStack.getText(), sizeof(fieldIndex) - 1);
         fieldIndex[sizeof(fieldIndex) - 1] = 0;
         hasFieldIndex = true;
         NEXT();
      L_LoadFieldInt:
      L_LoadFieldFloat:
      L_LoadFieldString:
      {
         const char* text = "";
         if (currentObject && currentField)
         {
            SYNC_OUT();
            text = currentObject->getDataField(currentField, hasFieldIndex ? fieldIndex : nullptr);
            if (!text)
               text = "";
         }
         if (op == Op::LoadFieldInt)
            PUSH_INT(textToInt(text));
         else if (op == Op::LoadFieldFloat)
            PUSH_FLOAT(textToFloat(text));
         else
            gTextStack.setText(text);
         NEXT();
      }
      L_StoreFieldInt:
      L_StoreFieldFloat:
      L_StoreFieldString:
         if (op == Op::StoreFieldInt)
            gTextStack.setIntValue(S32(intTop > intBase ? ints[intTop] : 0));
         else if (op == Op::StoreFieldFloat)
            gTextStack.setFloatValue(floatTop > floatBase ? fls[floatTop] : 0.0);
         if (currentObject && currentField)
         {
            SYNC_OUT();
            currentObject->setDataField(currentField, hasFieldIndex ? fieldIndex : nullptr,
                                        gTextStack.getText());
            if (gUnwinding)
               goto unwind;
         }
         NEXT();

      L_StringToInt:
         PUSH_INT(textToInt(gTextStack.getText()));
         NEXT();
      L_StringToFloat:
         PUSH_FLOAT(textToFloat(gTextStack.getText()));
         NEXT();
      L_DropString:
         NEXT();
      L_FloatToInt:
      {
         F64 a = POP_FLOAT();
         PUSH_INT(truncateToInt(a));
         NEXT();
      }
      L_FloatToString:
      {
         const F64 value = POP_FLOAT();
         RETURN_FLOAT_IF_WANTED(value);
         gTextStack.setFloatValue(value);
         NEXT();
      }
      L_DropFloat:
         (void)POP_FLOAT();
         NEXT();
      L_IntToFloat:
      {
         S64 a = POP_INT();
         PUSH_FLOAT(F64(a));
         NEXT();
      }
      L_IntToString:
      {
         const S32 value = S32(U32(U64(POP_INT())));
         RETURN_NUMBER_IF_WANTED(S64(U32(value)), F64(F32(F64(value))));
         gTextStack.setIntValue(value);
         NEXT();
      }
      L_DropInt:
         (void)POP_INT();
         NEXT();

      L_PushIntConstant:
         PUSH_INT(S64(U32(words[ip])));
         ++ip;
         NEXT();
      L_PushFloatConstant:
         PUSH_FLOAT(floats[words[ip]]);
         ++ip;
         NEXT();
      L_PushTaggedString:
         // A breakpoint armed here keeps its word; the rewrite is idempotent.
         if (words[ip - 1] == Op::PushTaggedString)
            words[ip - 1] = Op::PushStringConstant;
         enterTaggedString(stringBlock + words[ip]);
         gTextStack.setText(stringBlock + words[ip]);
         ++ip;
         NEXT();
      L_PushStringConstant:
         gTextStack.setText(strings + words[ip]);
         ++ip;
         NEXT();
      L_PushIdentifier:
         gTextStack.setText(identifier(words[ip]));
         ++ip;
         NEXT();

      L_CallUnresolved:
      L_Call:
      {
         if (Dictionary* frame = gEvalState.innermostFrame())
         {
            frame->code = this;
            frame->ip = ip - 1;
         }
         SYNC_OUT();
         // The common call, a function call resolved at this site that
         // reaches a script function, goes straight there; executeCall
         // handles the rest (and every warning).
         const CodeWord kindWord = words[ip + 2];
         Namespace::Entry* const entry =
             reinterpret_cast<Namespace::Entry*>(uintptr_t(kindWord & ~CodeWord(7)));
         if ((kindWord & (Op::CallKindMask | Op::CallResolved)) == Op::CallResolved &&
             U32(words[ip]) == Namespace::lookupSequence() && !noCalls &&
             entry->mType == Namespace::Entry::ScriptFunctionType && entry->mFunctionOffset &&
             entry->mCode && !gEvalState.traceOn)
         {
            U32 argc;
            const char** argv;
            gTextStack.takeArguments(entry->mFunctionName, argc, argv);
            ip = callScriptFunction(act, ip + 3, entry, entry->mFunctionName, argc, argv);
         }
         else
            ip = executeCall(act, ip - 1);
         SYNC_IN();
         if (gUnwinding)
            goto unwind;
         NEXT();
      }

      L_StringAdvance:
         gTextStack.advance();
         NEXT();
      L_StringAdvanceWithChar:
         gTextStack.advanceWithChar(char(words[ip]));
         ++ip;
         NEXT();
      L_StringAdvanceWithUnderscore:
         gTextStack.advanceWithChar('_');
         NEXT();
      L_StringAdvanceWithNul:
      L_PushArgument:
         gTextStack.advanceWithChar(0);
         NEXT();
      L_StringRewind:
         gTextStack.rewind();
         NEXT();
      L_StringTerminateRewind:
         gTextStack.terminateAndRewind();
         NEXT();
      L_StringCompare:
      {
         bool equal = gTextStack.compareTop();
         PUSH_INT(equal ? 1 : 0);
         NEXT();
      }
      L_PushCallFrame:
         gTextStack.openCallFrame();
         NEXT();

      L_Breakpoint:
      {
         if (Dictionary* frame = gEvalState.innermostFrame())
         {
            frame->code = this;
            frame->ip = ip - 1;
         }
         U32 line, instruction;
         lineAtPosition(ip - 1, line, instruction);
         if (instruction >= Op::Breakpoint)
            goto finish;
         op = instruction;
         goto* dispatchTable[op];
      }

   }

intOverflow:
   SYNC_OUT();
   abortScript(act, ip - 1, "integer stack overflow");
   goto unwind;
floatOverflow:
   SYNC_OUT();
   abortScript(act, ip - 1, "float stack overflow");
   goto unwind;
textOverflow:
   SYNC_OUT();
   abortScript(act, ip - 1, "string stack overflow");
   goto unwind;

unwind:
   closeDeclarations(act.declarationBase);
   gTextStack.restore(textMark);

finish:
#undef SYNC_OUT
#undef SYNC_IN
#undef POP_INT
#undef POP_FLOAT
#undef PUSH_INT
#undef PUSH_FLOAT
#undef INT_BINARY
#undef FLOAT_COMPARE
#undef FLOAT_BINARY
#undef LOAD_AFTER_SELECT
#undef SELECT_OBJECT_BY_ID
#undef RETURN_NUMBER_IF_WANTED
#undef RETURN_FLOAT_IF_WANTED
#undef JUMP_IF
#undef NEXT
   // Whatever this activation left on the value stacks is its own.
   gStacks.intTop = act.intBase;
   gStacks.floatTop = act.floatBase;
   if (gDeclarationTop > act.declarationBase)
      closeDeclarations(act.declarationBase);

   if (pushedFrame)
      gEvalState.popFrame();
   if (!functionCall)
   {
      memFree(scriptStrings);
      memFree(scriptFloats);
      scriptStrings = nullptr;
      scriptFloats = nullptr;
      scriptStringsSize = 0;
      scriptFloatCount = 0;
   }
   else if (gEvalState.traceOn)
      printTraceLine("Leaving ", packageName, thisNamespace, functionName, 0, nullptr,
                     gTextStack.getText());

   setRunningUnit(savedUnit);
   if (--gCallDepth == 0)
      gUnwinding = false;
   gNumericResult.ready = act.numberReturned && !gUnwinding;
   releaseReference();
   return gTextStack.getText();
}
