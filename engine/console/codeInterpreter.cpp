// The interpreter: Interp::execute runs the code words of a unit on the
// integer, float and string stacks (see interpreter_local.h for the value
// stacks, unwinding and results, console/opcodes.h for the code format).
// CodeBlock's entry points (a file's top level, a function call, a text to
// evaluate) start it.
//
// The dispatch loop keeps the common instructions inline: arithmetic,
// comparisons, jumps, constants, variable access and the calls of script
// functions, which run as activations of the same loop.  A function's
// slotted locals are found by slot, in the cells of its frame; other
// variables of the activation's own frame through its table's selection
// cache, keyed by the interned name (see Dictionary::SelectionCache).
// Native calls, object declarations, tagged strings and tracing live out of
// line.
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

void Interp::openHeldFrame(Activation& act, bool carryText)
{
   U32 count = act.heldCount - 1u;
   if (count > Op::Fused::MaxHeldArguments)
      count = Op::Fused::MaxHeldArguments;
   act.heldCount = 0;
   gEvalState.textStack.openCallFrameBefore(act.heldNumbers, count, carryText);
}

void Interp::abortScript(Activation& act, U32 ip, const char* reason)
{
   if (gEvalState.unwinding)
      return;
   Con::errorf("%s: %s; the script stops here.", act.unit->getFileLine(ip), reason);
   gEvalState.unwinding = true;
}

using namespace Interp;

namespace {

/// The value a float variable keeps: single precision, with values beyond
/// its range becoming infinities rather than undefined conversions.
inline F32 toSingle(F64 value)
{
   // One test for the common case: in range (NaN is not).
   if (__builtin_expect(__builtin_fabs(value) <= F64(FLT_MAX), 1))
      return F32(value);
   if (value > F64(FLT_MAX))
      return __builtin_inff();
   if (value < -F64(FLT_MAX))
      return -__builtin_inff();
   return F32(value);
}

inline bool floatIsTrue(F64 value) { return value < 0.0 || value > 0.0; }

/// The last entry of the integer and float stacks.
constexpr U32 StackLimit = EvalState::ValueStackSize - 1;

inline bool textStackRunaway()
{
   const TextStack& textStack = gEvalState.textStack;
   return textStack.mStart > MaxTextOffset || textStack.getSegmentCount() > MaxTextSegments;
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

/// Stores a float into a variable that is no bound one, as
/// StoreVariableFloat does.
inline void storeSingle(Dictionary::Entry* e, F32 value)
{
   e->type = Dictionary::Entry::TypeInternalFloat;
   e->fval = value;
   e->ival = S32(unsignedTruncation(value));
   if (e->bufferLen)
      e->releaseText();
}

struct SelectedElement
{
   Dictionary::Entry* entry;
   StringTableEntry name;
};

/// An element of an array not found by array and index: its name (known to
/// the element index's slot, or made) is left current unless the site's
/// code replaces it unread, and the entry is found, or made where the site
/// creates, by that name and noted as the element.  No entry (an element
/// read that does not exist) is left to the selection by name, which warns.
[[gnu::noinline]] SelectedElement selectElementByName(Dictionary* table, StringTableEntry arrayName,
                                                      S32 index, CodeWord siteWord)
{
   Dictionary::ElementIndex::Slot* const slot = table->elementSlot(arrayName, index);
   StringTableEntry* const slotName = slot ? &table->getTable()->elements->nameOf(slot) : nullptr;
   // textLength as Dictionary::findElement gives it.
   StringTableEntry name;
   U32 textLength;
   if (slotName && *slotName)
   {
      name = *slotName;
      textLength = slot->textLength;
   }
   else
   {
      bool exact;
      name = StringTable->insertElement(arrayName, index, exact);
      textLength = exact ? StringTable::lengthOf(name) : 0;
      if (slot)
      {
         *slotName = name;
         slot->textLength = textLength;
      }
   }
   TextStack& textStack = gEvalState.textStack;
   if (siteWord & Op::ElementNameUnread)
      ;
   else if (textLength)
      textStack.setText(name, textLength);
   else
      textStack.setTextWithInt(arrayName, StringTable::lengthOf(arrayName), index);
   // A frame whose cells are unlinked makes a new element loose; any
   // other table, or an element asked for and missing, goes by name.
   Dictionary::Entry* entry = nullptr;
   if ((siteWord & Op::ElementCreated) && slot && !table->cellsLinked())
      entry = table->addLooseElement(arrayName, name);
   if (!entry)
   {
      table->linkCells();
      entry = siteWord & Op::ElementCreated ? table->add(name) : table->lookup(name);
   }
   if (entry && slot)
      table->getTable()->elements->fill(slot, entry);
   return {entry, name};
}

// Short integers (ids, counts, most field values) are read here, the way
// strToInt and strToFloat read them, without a call.
inline S64 textToInt(const char* text)  // zero-extended
{
   S32 whole;
   U32 length;
   bool unsignedDigits;
   if (Dictionary::Entry::readShortInteger(text, whole, length, unsignedDigits))
      return S64(U32(whole));
   return S64(U32(strToInt(text)));
}

inline F64 textToFloat(const char* text)
{
   S32 whole;
   U32 length;
   bool unsignedDigits;
   if (Dictionary::Entry::readShortInteger(text, whole, length, unsignedDigits))
      return F64(F32(F64(whole)));
   return F64(strToFloat(text));
}

typedef Dictionary::SelectionCache VariableCache;

inline U32 cacheSlot(StringTableEntry name) { return Dictionary::selectionSlot(name); }

/// Binds a function's parameters to the argument texts in its new frame,
/// by name: for a function whose locals have no cells.  Arguments the call
/// holds as numbers (see TextStack) bind as text variables that write their
/// texts when read.  Out of line, so that the dispatch loop's registers do
/// not depend on it.
[[gnu::noinline]] void bindParameters(Dictionary& frame, const CodeWord* params, U32 count,
                                      const char** callArgv, U32 callNumberMask,
                                      const S32* callNumbers)
{
   const char** const argv = callArgv + 1;
   const U32 numberMask = callNumberMask >> 1;
   const S32* const numbers = callNumbers + 1;
   VariableCache& cache = frame.hashTable->selections;
   for (U32 i = 0; i < count; ++i)
   {
      StringTableEntry param = identifier(params[i]);
      if (!param)
         continue;
      Dictionary::Entry* entry;
      if (param[0] == '$')
         entry = gEvalState.globalVars.add(param);
      else
      {
         entry = frame.add(param);
         const U32 index = cacheSlot(param);
         cache.names[index] = param;
         cache.entries[index] = entry;
      }
      if (numberMask & (1u << i))
         entry->setWholeValue(numbers[i]);
      else
         entry->setStringValue(argv[i]);
   }
}

/// Binds a function's parameters into the cells of its new frame, slots 1
/// to count in order: the loader gives cells only to functions whose
/// parameters are distinct locals.
[[gnu::noinline]] void bindCellsSlowly(Dictionary& frame, const CodeWord* params, U32 count,
                                       const char** callArgv, U32 callNumberMask,
                                       const S32* callNumbers)
{
   for (U32 slot = 1; slot <= count; ++slot)
   {
      Dictionary::Entry* const cell = frame.takeCell(slot, identifier(params[slot - 1]));
      if (callNumberMask & (1u << slot))
      {
         cell->type = Dictionary::Entry::TypeInternalWhole;
         cell->setUnboundWholeValue(callNumbers[slot]);
      }
      else
         cell->setStringValue(callArgv[slot]);
   }
}

/// bindCellsSlowly, its commonest case inline: up to four parameters, all
/// bound to numbers, in straight stores.  Named: the cells get their
/// parameters' names (else they have them already: a frame that the
/// function's last activation prepared, see EvalState::pushPreparedFrame).
template <bool Named>
[[gnu::always_inline]] inline void bindCells(Dictionary& frame, const CodeWord* params, U32 count,
                                             const char** callArgv, U32 callNumberMask,
                                             const S32* callNumbers)
{
   const U32 all = (2u << count) - 2;
   if (count > 4 || (callNumberMask & all) != all)
   {
      bindCellsSlowly(frame, params, count, callArgv, callNumberMask, callNumbers);
      return;
   }
   // The table's members are read once: a store into a cell may alias them.
   Dictionary::HashTableData* const table = frame.hashTable;
   Dictionary::Entry* const cells = table->cells;
   Dictionary::Entry** const slots = table->localSlots;
   for (U32 slot = 1; slot <= count; ++slot)
   {
      Dictionary::Entry* const cell = cells + slot;
      if constexpr (Named)
         cell->name = identifier(params[slot - 1]);
      slots[slot] = cell;
      cell->type = Dictionary::Entry::TypeInternalWhole;
      cell->setUnboundWholeValue(callNumbers[slot]);
   }
}

/// Binds count whole numbers into the parameters' cells of a prepared frame,
/// number(i) the value of parameter i + 1: what a call of number arguments
/// binds, however it kept the numbers.
template <class Number>
[[gnu::always_inline]] inline void bindWholeParameters(Dictionary* bound, U32 count,
                                                       Number number)
{
   Dictionary::HashTableData* const table = bound->hashTable;
   Dictionary::Entry* const cells = table->cells;
   Dictionary::Entry** const slots = table->localSlots;
   for (U32 i = 1; i <= count; ++i)
   {
      Dictionary::Entry* const cell = cells + i;
      slots[i] = cell;
      cell->type = Dictionary::Entry::TypeInternalWhole;
      cell->setUnboundWholeValue(number(i - 1));
   }
}

/// The numbers an activation holds for the call of a NestedCall at site
/// (see Activation::heldCount), bound into the cells of the frame the
/// function's last activation prepared, as L_Call binds numbers, where the
/// call is an untraced one of the script function the site holds, under
/// the site's lookup sequence, with no more arguments than parameters;
/// the activation then holds none.  Gives the function, or null with
/// nothing done.  Out of line: the dispatch loop's registers stay as they
/// are without it.
[[gnu::noinline]] Namespace::Entry* bindHeldArguments(Activation& act, const CodeWord* site)
{
   EvalState& state = gEvalState;
   const U32 count = act.heldCount - 1u;
   const CodeWord kindWord = site[3];
   Namespace::Entry* const entry =
       reinterpret_cast<Namespace::Entry*>(uintptr_t(kindWord & ~CodeWord(7)));
   if (U32(U8(site[0])) != Op::Call ||
       (kindWord & (Op::CallKindMask | Op::CallResolved)) != Op::CallResolved ||
       U32(site[1]) != Namespace::lookupSequence() || !entry->mRunsScript || state.traceOn ||
       count > entry->mParamCount)
      return nullptr;
   Dictionary* const bound = state.preparedFrame(entry, U32(site[1]), entry->mSlotCount, count);
   if (!bound)
      return nullptr;
   act.heldCount = 0;
   bindWholeParameters(bound, count, [&act](U32 i) { return act.heldNumbers[i]; });
   return entry;
}

/// Names the cells of the parameters a call left unbound (after the bound
/// ones), so that every parameter's cell has its name when the frame is
/// prepared for the function again; their slots stay empty.
[[gnu::noinline]] void nameParameterCells(Dictionary& frame, const CodeWord* params, U32 bound,
                                          U32 count)
{
   Dictionary::Entry* const cells = frame.getTable()->cells;
   for (U32 slot = bound + 1; slot <= count; ++slot)
      cells[slot].name = identifier(params[slot - 1]);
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

/// The text a whole number stored into a field leaves, written after all
/// (out of line: tracing or a declared field asks for it).
[[gnu::noinline]] void writeWholeText(S32 whole) { gEvalState.textStack.setIntValue(whole); }

/// %obj.f = %obj.f op R; as one step (see Op::Fused): a local naming the
/// object by its id, as its load would select it, a dynamic field holding a
/// whole number and a result that is a short whole number again, stored as
/// wholeToField stores one, with the object and the field found once
/// (reading the field runs no script, so both still live for the store).
/// The sequence starts at seq; the stacks are synced and have the room the
/// instructions take.  Gives the sequence's length when it was done (the
/// store may have stopped the script), else 0, nothing done.
[[gnu::noinline]] U32 updateField(Activation& act, const CodeWord* seq,
                                  Dictionary::Entry* const* localSlots)
{
   const CodeWord fusedWord = seq[0];
   const bool constant =
       U8(fusedWord >> Op::Fused::FormShift) < Op::Fused::LocalFieldAdd;
   const Dictionary::Entry* const r =
       constant ? nullptr : localSlots[U32(U8(fusedWord >> Op::Fused::RightShift))];
   if (!constant && (!r || r->type >= 0))
      return 0;
   const F64 b = constant ? act.floats[seq[1]] : F64(r->fval);
   Dictionary::Entry* const o = localSlots[U32(U8(fusedWord >> Op::Fused::LeftShift))];
   const bool byId = o && (o->type == Dictionary::Entry::TypeInternalWhole ||
                           o->type == Dictionary::Entry::TypeInternalString)
                         ? o->spellsDigits()
                         : o && o->type == Dictionary::Entry::TypeInternalInt && o->ival >= 0;
   if (!byId)
      return 0;
   SimObject* const object = Sim::lookUpObjectById(U32(o->ival));
   const U32 length = U32(U8(fusedWord >> Op::Fused::LengthShift));
   // The second SelectField's name, then StringTerminateRewind and StoreFieldString.
   const StringTableEntry field = identifier(seq[length - 3]);
   S32 whole;
   SimFieldDictionary::Entry* const entry = object ? object->findWholeField(field, whole) : nullptr;
   if (!entry)
      return 0;
   const F64 a = F64(F32(F64(whole)));
   F64 result;
   switch ((U8(fusedWord >> Op::Fused::FormShift) - Op::Fused::ConstantFieldAdd) & 3)
   {
   case 0:
      result = a + b;
      break;
   case 1:
      result = a - b;
      break;
   case 2:
      result = a * b;
      break;
   default:
      result = a / b;
      break;
   }
   S32 stored;
   if (!TextStack::isShortWholeNumber(result, stored))
      return 0;
   EvalState& state = gEvalState;
   const CodeWord storeWord = seq[length - 1];
   const bool textUnread = ((storeWord & Op::ResultTextUnread) ||
                            ((storeWord & Op::ResultTextUnreadUnlessReturned) &&
                             act.finalTextUnread())) &&
                           !state.traceOn;
   if (!textUnread)
      state.textStack.setIntValue(stored);
   state.currentVariable = o;
   act.currentObject = object;
   act.currentField = field;
   act.fieldIndex[0] = 0;
   act.hasFieldIndex = false;
   object->updateWholeField(entry, field, stored);
   if (textUnread && !state.unwinding)
   {
      if (state.traceOn)
         writeWholeText(stored);
      else
         state.textStack.setText(nullptr);
   }
   return length;
}

/// Makes a unit the running one and publishes its file in $Con::File and $Con::Root.
void setRunningUnit(CodeBlock* unit)
{
   if (gEvalState.runningUnit == unit)
      return;
   gEvalState.runningUnit = unit;
   if (unit && unit->fileName)
      Con::publishRunningFile(unit->fileName, unit->rootFolder);
}

} // namespace

// --- entry points ------------------------------------------------------------------

const char* CodeBlock::runTopLevel(bool noCalls, bool resultUnread)
{
   Invocation call;
   call.noCalls = noCalls;
   call.resultWanted = resultUnread ? TextUnread : 0;
   execute(this, call);
   return gEvalState.textStack.getText();
}

const char* CodeBlock::evaluate(const char* fileName, const char* text, bool noCalls,
                                bool resultUnread)
{
   CodeBlock* unit = new CodeBlock;
   if (!unit->compileInMemory(fileName, text))
   {
      delete unit;
      return "";
   }
   Invocation call;
   call.noCalls = noCalls;
   // Text that is no file of its own (a console line, eval) works on the
   // locals of the script that is running.
   call.shareFrame = !fileName;
   call.resultWanted = resultUnread ? TextUnread : 0;
   execute(unit, call);
   return gEvalState.textStack.getText();
}

const char* CodeBlock::callFunction(const Namespace::Entry& function, U32 argc,
                                    const char** argv)
{
   Invocation call;
   call.function = &function;
   call.argc = argc;
   call.argv = argv;
   execute(function.mCode, call);
   return gEvalState.textStack.getText();
}

// --- the dispatch loop -------------------------------------------------------------

namespace {

/// Records of the function activations the dispatch loop runs, by call
/// depth (a depth holds one activation at a time); they never move.
/// Constant-initialised: the array stays untouched zero pages until a call
/// depth first uses its record.
constinit Activation sFunctionRecords[EvalState::MaxCallDepth + 2] = {};

/// The dispatch loop, made twice: for function bodies (FunctionBody, the
/// hot one: calls allowed, a frame of its own, parameters to bind) and for
/// top-level code, so that neither pays the other's tests on every call.
/// The loop for function bodies runs every script function they call as
/// an activation of its own without a native call (enterFunction, back at
/// returnToCaller): only natives that call script start another loop.
/// Top-level code calls its functions through executeFunction.
template <bool FunctionBody>
inline Outcome runActivation(CodeBlock* entryUnit, const Invocation& call)
{
   EvalState& state = gEvalState;
   TextStack& textStack = state.textStack;
   if (state.unwinding)
   {
      // The caller is unwinding: nothing more runs until it is out.
      if (!entryUnit->holders)
         delete entryUnit;
      textStack.setText(nullptr);
      return Outcome();
   }

   // The running activation and the registers of its code: set as it
   // starts, kept in its record while a function it calls runs here, and
   // read back from the record as that returns.
   Activation topLevel;
   Activation* act;
   CodeWord* words;
   U32 ip;
   Dictionary::Entry** localSlots;
   S64* const ints = state.intStack;
   F64* const fls = state.floatStack;
   U32 intTop = state.intTop;
   U32 floatTop = state.floatTop;
   Dictionary& globals = state.globalVars;
   // A function body always may call: no activation that may not calls one.
   const bool noCalls = FunctionBody ? false : call.noCalls;
   // Top-level code without a frame has an empty selection cache of its own and no slots.
   VariableCache noLocals;
   static Dictionary::Entry* noSlots[1] = {nullptr};
   bool pushedFrame = false;

   // A script function the loop is to run (enterFunction): what the call
   // takes, what the caller wants of the result and where it goes on.
   const Namespace::Entry* callEntry;
   U32 callArgc;
   const char** callArgv;
   U32 callNumberMask;
   /// The numbers of the number arguments (by argv index); null where the
   /// call site bound them into the cells of the function's next frame
   /// (EvalState::preparedFrame), which the function then pushes.
   const S32* callNumbers = textStack.mArgNumbers;
   U8 callWanted;
   // The one argument of a call made as one step (FUSED_CALL): a number.
   const char* onlyArgument[2] = {nullptr, ""};
   S32 onlyNumber[2] = {0, 0};
   U32 callResume = 0;
   bool callRestoresThis = false;
   SimObject* callSavedThis = nullptr;
   // A call site at callAt reaching a script function (callScript).
   U32 callAt;
   // The arguments taken have texts (or rooms for them) where argv says.
   bool callArgumentsPlaced = true;

#define SYNC_OUT()                                                                                 \
   do                                                                                              \
   {                                                                                               \
      state.intTop = intTop;                                                                       \
      state.floatTop = floatTop;                                                                   \
   } while (0)
#define SYNC_IN()                                                                                  \
   do                                                                                              \
   {                                                                                               \
      intTop = state.intTop;                                                                       \
      floatTop = state.floatTop;                                                                   \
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
#define POP_INT() (intTop > act->intBase ? ints[intTop--] : S64(0))
#define POP_FLOAT() (floatTop > act->floatBase ? fls[floatTop--] : 0.0)
#define PUSH_INT(value)                                                                            \
   do                                                                                              \
   {                                                                                               \
      if (intTop >= StackLimit)                                                                    \
         goto intOverflow;                                                                         \
      ints[++intTop] = (value);                                                                    \
   } while (0)
#define PUSH_FLOAT(value)                                                                          \
   do                                                                                              \
   {                                                                                               \
      if (floatTop >= StackLimit)                                                                  \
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
         if (floatTop >= StackLimit)                                                               \
            goto floatOverflow;                                                                    \
         loadedFloat = !e ? 0.0 : e->type < 0 ? F64(e->fval) : F64(e->getFloatValue());           \
         goto floatLoaded;                                                                         \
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
   // An assignment used as a statement stores its value and drops it: the
   // drop is done here, sparing a dispatch.
#define DROP_AFTER_STORE(dropOp, top, base)                                                        \
   do                                                                                              \
   {                                                                                               \
      if (U32(words[ip]) == (dropOp))                                                              \
      {                                                                                            \
         ++ip;                                                                                     \
         if (top > base)                                                                           \
            --top;                                                                                 \
      }                                                                                            \
   } while (0)
#define INT_BINARY(expression)                                                                     \
   {                                                                                               \
      S64 a = POP_INT();                                                                           \
      S64 b = POP_INT();                                                                           \
      PUSH_INT(expression);                                                                        \
      NEXT();                                                                                      \
   }
   // A result that the caller turns into a number goes back as one (see
   // Outcome); its text is written (writeText) only when the caller may read
   // it.  Tracing prints the text, so it is made then.  A caller that passes
   // the result on as an argument takes only a whole number whose text is
   // its "%d" (RETURN_WHOLE_IF_WANTED), and never reads the text.
#define RETURN_RESULT_IF_WANTED(intValue, floatValue, writeText, isWhole, whole)                   \
   do                                                                                              \
   {                                                                                               \
      if ((act->resultWanted & WantsNumber) && U32(words[ip]) == Op::Return && !state.traceOn)      \
      {                                                                                            \
         if (!(act->resultWanted & WantsArgument))                                                  \
         {                                                                                         \
            act->outcome.isNumber = true;                                                           \
            act->outcome.asInt = (intValue);                                                        \
            act->outcome.asFloat = (floatValue);                                                    \
            if (act->resultWanted & TextUnread)                                                     \
               textStack.setText(nullptr);                                                         \
            else                                                                                   \
               writeText;                                                                          \
            goto finish;                                                                           \
         }                                                                                         \
         if ((isWhole) && (whole) > -1000000000 && (whole) < 1000000000)                           \
         {                                                                                         \
            act->outcome.isNumber = true;                                                           \
            act->outcome.asInt = U32(whole);                                                        \
            act->outcome.asFloat = F64(whole);                                                      \
            textStack.setText(nullptr);                                                            \
            goto finish;                                                                           \
         }                                                                                         \
      }                                                                                            \
   } while (0)
#define RETURN_NUMBER_IF_WANTED(intValue, floatValue, writeText)                                   \
   RETURN_RESULT_IF_WANTED(intValue, floatValue, writeText, false, 0)
   // A whole number that the result's "%d" text reads back as.
#define RETURN_WHOLE_IF_WANTED(whole, floatValue)                                                  \
   RETURN_RESULT_IF_WANTED(U32(whole), floatValue, textStack.setIntValue(whole), true, whole)
   // A whole number made the current text and closed as a call argument
   // right away is left a number (see TextStack).
#define ADVANCE_WITH_NUMBER_IF_ARGUMENT(value)                                                     \
   do                                                                                              \
   {                                                                                               \
      if (U32(words[ip]) == Op::PushArgument && (value) > -1000000000 && (value) < 1000000000)     \
      {                                                                                            \
         ++ip;                                                                                     \
         if (U32(U8(words[ip])) == Op::Call)                                                       \
         {                                                                                         \
            lastArgument = (value);                                                                \
            goto callWithNumber;                                                                   \
         }                                                                                         \
         textStack.advanceWithNumber(value);                                                       \
         NEXT();                                                                                   \
      }                                                                                            \
   } while (0)
   // A float made the current text: a short whole number (the most common
   // value) is tested once, goes back as a number when wanted (only those
   // read back exactly) and is written as the integer it is; whole names
   // the number for what follows (-1 when it is none).
#define FLOAT_TO_TEXT(value, whole)                                                                \
   S32 whole = -1;                                                                                 \
   do                                                                                              \
   {                                                                                               \
      const F64 floatValue = (value);                                                              \
      if (TextStack::isShortWholeNumber(floatValue, whole))                                        \
      {                                                                                            \
         RETURN_WHOLE_IF_WANTED(whole, F64(whole));            \
         ADVANCE_WITH_NUMBER_IF_ARGUMENT(whole);                                                   \
         if (U32(words[ip]) == Op::StringAdvance)                                                  \
         {                                                                                         \
            storedWhole = whole;                                                                   \
            goto wholeToField;                                                                     \
         }                                                                                         \
         textStack.setIntValue(whole);                                                             \
      }                                                                                            \
      else                                                                                         \
      {                                                                                            \
         whole = -1;                                                                               \
         textStack.setFloatValue(floatValue);                                                      \
      }                                                                                            \
   } while (0)

   // A variable whose text is a plain id, loaded to select an object (as in
   // %obj.field), selects it by that id without making the text: compiled
   // code never reads the current text after SelectObject (the field
   // selection that follows replaces it, or rewinds past it for an index).
#define SELECT_OBJECT_BY_ID(id)                                                                    \
   do                                                                                              \
   {                                                                                               \
      if (U32(words[ip]) == Op::SelectObject)                                                      \
      {                                                                                            \
         ++ip;                                                                                     \
         act->currentObject = Sim::lookUpObjectById(id);                                                \
         NEXT();                                                                                   \
      }                                                                                            \
   } while (0)

   // The selected field's text: the empty text with no object or field.
#define LOAD_FIELD_TEXT(text)                                                                      \
   const char* text = "";                                                                          \
   if (act->currentObject && act->currentField)                                                              \
   {                                                                                               \
      SYNC_OUT();                                                                                  \
      text = act->currentObject->getDataField(act->currentField, act->hasFieldIndex ? act->fieldIndex : nullptr);      \
      if (!text)                                                                                   \
         text = "";                                                                                \
   }

   // Fields that hold whole numbers are read and stored as numbers where
   // the object takes that short way (a dynamic field without index; see
   // SimObject::getDataFieldWhole).
#define FIELD_HOLDS_WHOLE(whole)                                                                   \
   (act->currentObject && act->currentField && !act->hasFieldIndex &&                                             \
    act->currentObject->getDataFieldWhole(act->currentField, whole))
#define STORE_FIELD_WHOLE(whole)                                                                   \
   do                                                                                              \
   {                                                                                               \
      if (act->currentObject && act->currentField && !act->hasFieldIndex)                                         \
      {                                                                                            \
         SYNC_OUT();                                                                               \
         if (act->currentObject->setDataFieldWhole(act->currentField, whole))                                \
         {                                                                                         \
            if (state.unwinding)                                                                   \
               goto unwind;                                                                        \
            NEXT();                                                                                \
         }                                                                                         \
      }                                                                                            \
   } while (0)

   // A comparison is nearly always followed by a conditional jump on its
   // result: that jump is taken here, sparing the stack round trip and a
   // dispatch (the stack limit is checked as the push would).
#define FLOAT_COMPARE(expression)                                                                  \
   {                                                                                               \
      F64 a = POP_FLOAT();                                                                         \
      F64 b = POP_FLOAT();                                                                         \
      FLOAT_COMPARE_RESULT(expression)                                                             \
   }
   // The comparison of a and b, taken from the stack or not.
#define FLOAT_COMPARE_RESULT(expression)                                                           \
   {                                                                                               \
      const bool result = (expression);                                                            \
      if (intTop >= StackLimit)                                                                    \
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
      FLOAT_BINARY_RESULT(expression)                                                              \
   }
#define FLOAT_BINARY_RESULT(expression)                                                            \
   {                                                                                               \
      const F64 result = (expression);                                                             \
      if (floatTop >= StackLimit)                                                                  \
         goto floatOverflow;                                                                       \
      if (U32(words[ip]) == Op::FloatToString)                                                     \
      {                                                                                            \
         ++ip;                                                                                     \
         FLOAT_TO_TEXT(result, whole);                                                             \
         NEXT();                                                                                   \
      }                                                                                            \
      fls[++floatTop] = result;                                                                    \
      if (U32(words[ip]) == Op::StoreVariableFloat)                                                \
      {                                                                                            \
         ++ip;                                                                                     \
         goto L_StoreVariableFloat;                                                                \
      }                                                                                            \
      NEXT();                                                                                      \
   }

   // Each handler ends by jumping straight to the next one (NEXT), so every
   // opcode has its own indirect jump to predict.  Opcodes beyond the last
   // act as Return.  The table has an entry for every value of an opcode
   // word's low byte, so dispatch needs no range test: a unit's instruction
   // words are opcodes below Op::Count (the loader refuses any other, the
   // compiler emits no other), and whatever a word holds, its low byte
   // indexes inside the table.
#define NEXT()                                                                                     \
   do                                                                                              \
   {                                                                                               \
      op = U32(U8(words[ip++]));                                                                   \
      goto* dispatchTable[op];                                                                     \
   } while (0)
   // One label per opcode, made from the opcode list (a missing handler
   // does not compile), then Return for the other byte values.
#define GAME_OPCODE_LABEL(name, operands) &&L_##name,
#define RETURN_LABELS_16                                                                           \
   &&L_Return, &&L_Return, &&L_Return, &&L_Return, &&L_Return, &&L_Return, &&L_Return, &&L_Return, \
       &&L_Return, &&L_Return, &&L_Return, &&L_Return, &&L_Return, &&L_Return, &&L_Return,         \
       &&L_Return,
   static void* const dispatchTable[] = {
       GAME_OPCODE_LIST(GAME_OPCODE_LABEL) RETURN_LABELS_16 RETURN_LABELS_16 RETURN_LABELS_16
           RETURN_LABELS_16 RETURN_LABELS_16 RETURN_LABELS_16 RETURN_LABELS_16 RETURN_LABELS_16
               RETURN_LABELS_16 RETURN_LABELS_16 RETURN_LABELS_16};
#undef RETURN_LABELS_16
#undef GAME_OPCODE_LABEL
   static_assert(Op::Count == 80 && sizeof(dispatchTable) / sizeof(dispatchTable[0]) == 256);

   // The handlers of the sequences of Op::Fused, by form; the two local
   // comparisons named are the ones a loop's test can enter past its step.
#define GAME_FUSED_FORMS(LOCAL_LESS, LOCAL_LESS_EQUAL)                                                     \
   &&L_Return, /* none: never dispatched */                                                              \
       &&fusedConstantAdd, &&fusedConstantSubtract, &&fusedConstantMultiply, &&fusedConstantDivide,       \
       &&fusedLocalAdd, &&fusedLocalSubtract, &&fusedLocalMultiply, &&fusedLocalDivide,                   \
       &&fusedConstantEqual, &&fusedConstantGreater, &&fusedConstantGreaterEqual,                         \
       &&fusedConstantLess, &&fusedConstantLessEqual, &&fusedConstantNotEqual,                            \
       &&fusedLocalEqual, &&fusedLocalGreater, &&fusedLocalGreaterEqual, &&LOCAL_LESS,                     \
       &&LOCAL_LESS_EQUAL, &&fusedLocalNotEqual, &&fusedRemainderEqual, &&fusedRemainderGreater,          \
       &&fusedRemainderGreaterEqual, &&fusedRemainderLess, &&fusedRemainderLessEqual,                     \
       &&fusedRemainderNotEqual, &&fusedConstantCallAdd, &&fusedConstantCallSubtract,                     \
       &&fusedConstantCallMultiply, &&fusedConstantCallDivide, &&fusedLocalCallAdd,                       \
       &&fusedLocalCallSubtract, &&fusedLocalCallMultiply, &&fusedLocalCallDivide,                        \
       &&fusedSimpleCall, &&fusedReturnLocal, &&fusedField, &&fusedField, &&fusedField,                   \
       &&fusedField, &&fusedField, &&fusedField, &&fusedField, &&fusedField, &&fusedNestedCall
   static void* const fusedForms[] = {GAME_FUSED_FORMS(fusedLocalLess, fusedLocalLessEqual)};
   static_assert(sizeof(fusedForms) / sizeof(fusedForms[0]) == Op::Fused::FormCount);
   // The same for a sequence that arithmetic runs on into: a loop's test
   // of locals, %i < %n or %i <= %n, after its step skips what the step has
   // made sure of.  (Only these two have an entry of their own: each more
   // one moved the register use of handlers elsewhere.)
   static void* const steppedForms[] = {GAME_FUSED_FORMS(steppedLocalLess, steppedLocalLessEqual)};
   static_assert(sizeof(steppedForms) / sizeof(steppedForms[0]) == Op::Fused::FormCount);
#undef GAME_FUSED_FORMS

   Dictionary::Entry*& currentVariable = state.currentVariable;
   U32 op;
   StringTableEntry selectedName;
   U32 selectedSlot;
   F64 loadedFloat;
   S32 storedWhole;
   S32 lastArgument;

   if constexpr (FunctionBody)
   {
      // The loop's first activation: no caller runs here.
      act = nullptr;
      callEntry = call.function;
      callArgc = call.argc;
      callArgv = call.argv;
      callNumberMask = call.numberMask;
      callWanted = call.resultWanted;
      goto enterFunction;
   }
   else
   {
      textStack.clearFunctionOffset();
      act = &topLevel;
      CodeBlock* const unit = entryUnit;
      topLevel.savedUnit = state.runningUnit;
      topLevel.holdsUnit = true;
      unit->addReference();
      topLevel.unit = unit;
      topLevel.code = unit->code;
      // Top-level code goes by its file's name in messages.
      topLevel.functionName = unit->fileName;
      topLevel.thisNamespace = nullptr;
      topLevel.packageName = nullptr;
      topLevel.noCalls = call.noCalls;
      topLevel.intBase = state.intTop;
      topLevel.floatBase = state.floatTop;
      topLevel.declarationBase = state.declarationTop;
      topLevel.resultWanted = call.resultWanted;
      topLevel.callsInPlace = true;
      topLevel.nested = false;
      topLevel.textMark = textStack.mark();
      words = unit->code;
      ip = 0;
      if (++state.callDepth > EvalState::MaxCallDepth)
      {
         // Reported where the call was made: the caller's frame holds the position.
         Dictionary* caller = state.innermostFrame();
         const char* position = caller && caller->code ? caller->code->getFileLine(caller->ip)
                                                       : unit->getFileLine(ip);
         Con::errorf("%s: script calls nested deeper than %d; the script stops here.", position,
                     S32(EvalState::MaxCallDepth));
         state.unwinding = true;
         --state.callDepth;
         if (state.callDepth == 0)
            state.unwinding = false;
         unit->releaseReference();
         textStack.restore(topLevel.textMark);
         return Outcome();
      }
      topLevel.strings = unit->scriptStrings;
      topLevel.floats = unit->scriptFloats;
      Dictionary* frame = nullptr;
      if (!call.shareFrame)
      {
         frame = state.pushFrame(nullptr, nullptr);
         pushedFrame = true;
      }
      else if (state.getFrameCount())
      {
         state.pushFrameRef(S32(state.getFrameCount()) - 1);
         frame = state.innermostFrame();
         pushedFrame = true;
      }
      topLevel.frame = frame;
      setRunningUnit(unit);
      // Local variables are found through their table's selection cache
      // first (code without a frame has an empty one of its own).
      if (!frame)
         noLocals.clear();
      topLevel.cache = frame ? &frame->hashTable->selections : &noLocals;
      localSlots = frame ? frame->hashTable->localSlots : noSlots;
      topLevel.currentObject = nullptr;
      topLevel.currentField = nullptr;
      topLevel.hasFieldIndex = false;
      topLevel.fieldIndex[0] = 0;
      NEXT();
   }
   {
      L_DeclareFunction:
      {
         if (!noCalls)
         {
            StringTableEntry name = identifier(words[ip]);
            Namespace::suspendPackages();
            Namespace* ns = Namespace::find(identifier(words[ip + 1]), identifier(words[ip + 2]));
            ns->addScriptFunction(name, act->unit, words[ip + 3] ? ip : 0);
            Namespace::resumePackages();
         }
         ip = U32(words[ip + 4]);
         NEXT();
      }

      L_CreateObject:
         SYNC_OUT();
         ip = createObject(*act, ip - 1);
         SYNC_IN();
         if (state.unwinding)
            goto unwind;
         NEXT();
      L_AddObject:
         SYNC_OUT();
         ip = addObject(*act, ip - 1);
         SYNC_IN();
         if (state.unwinding)
            goto unwind;
         NEXT();
      L_EndObject:
         if (!words[ip])
            (void)POP_INT();
         SYNC_OUT();
         endObject(*act, ip - 1);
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
         S64 top = intTop > act->intBase ? ints[intTop] : 0;
         if (top != 0)
            --intTop;
         JUMP_IF(top == 0);
      }
      L_JumpIfIntTrueKeep:
      {
         S64 top = intTop > act->intBase ? ints[intTop] : 0;
         if (top == 0 && intTop > act->intBase)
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

      // Handlers shared by several opcodes are entered through one label
      // each, so that no handler needs the opcode: it is dead after dispatch
      // and holds no register across the loop.
      // A local with a slot (see console/opcodes.h) that holds its entry
      // is selected by the slot alone; slot 0 is always empty.  Otherwise
      // the name is looked up and the slot noted to be filled.  The first
      // word of a sequence (see Op::Fused) goes to its handler at once,
      // which finds the locals in their slots or runs the selection
      // (selectUnfused).
#define SELECT_LOCAL(selectWord)                                                                   \
   do                                                                                              \
   {                                                                                               \
      const U32 localSlot = U32(U8((selectWord) >> Op::LocalSlotShift));                           \
      if (Dictionary::Entry* const inSlot = localSlots[localSlot])                                 \
      {                                                                                            \
         ++ip;                                                                                     \
         currentVariable = inSlot;                                                                 \
         LOAD_AFTER_SELECT(inSlot);                                                                \
      }                                                                                            \
      selectedSlot = localSlot;                                                                    \
      selectedName = identifier(words[ip++]);                                                      \
   } while (0)
#define SELECT_BY_SLOT()                                                                           \
   do                                                                                              \
   {                                                                                               \
      const CodeWord selectWord = words[ip - 1];                                                   \
      if (selectWord >> Op::Fused::FormShift)                                                      \
      {                                                                                            \
         goto* fusedForms[U8(selectWord >> Op::Fused::FormShift)];                                 \
      }                                                                                            \
      SELECT_LOCAL(selectWord);                                                                    \
   } while (0)
      // A sequence that starts with a selection and cannot run as one step
      // runs the selection.
      selectUnfused:
      {
         const CodeWord selectWord = words[ip - 1];
         SELECT_LOCAL(selectWord);
         static_assert((Op::SelectVariable | 1) == Op::SelectOrCreateVariable);
         if (U32(U8(selectWord)) == Op::SelectVariable)
            goto selectVariable;
         goto selectOrCreateVariable;
      }
      L_SelectVariable:
         SELECT_BY_SLOT();
         goto selectVariable;
      L_SelectArrayVariable:
         selectedSlot = 0;
         selectedName = StringTable->insert(textStack.getText());
      selectVariable:
      {
         const StringTableEntry name = selectedName;
         const U32 slot = cacheSlot(name);
         Dictionary::Entry* selected;
         if (name[0] == '$')
         {
            // Globals are found through the global table's own cache (kept
            // as the frames' caches are: removals clear it).
            VariableCache& globalCache = globals.hashTable->selections;
            if (globalCache.names[slot] == name)
            {
               selected = globalCache.entries[slot];
               currentVariable = selected;
               LOAD_AFTER_SELECT(selected);
            }
            if ((selected = globals.lookup(name)) != nullptr)
            {
               globalCache.names[slot] = name;
               globalCache.entries[slot] = selected;
            }
         }
         // A slotted local whose slot is empty while the frame's cells are
         // its only locals does not exist (nor one that may be a loose
         // element: that is looked up by name, the frame linked).
         else if (selectedSlot && !act->frame->cellsLinked() &&
                  !act->frame->mayBeLooseElement(name))
            selected = nullptr;
         // The frame's cache holds only its locals: a hit needs no further test.
         else if (act->cache->names[slot] == name)
         {
            selected = act->cache->entries[slot];
            if (selectedSlot)
               localSlots[selectedSlot] = selected;
            currentVariable = selected;
            LOAD_AFTER_SELECT(selected);
         }
         else if (!act->frame)
            selected = nullptr;
         else
         {
            act->frame->linkCells();
            selected = act->frame->lookup(name);
            if (selected)
            {
               act->cache->names[slot] = name;
               act->cache->entries[slot] = selected;
               if (selectedSlot)
                  localSlots[selectedSlot] = selected;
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
         SELECT_BY_SLOT();
         goto selectOrCreateVariable;
      L_SelectOrCreateArrayVariable:
         selectedSlot = 0;
         selectedName = StringTable->insert(textStack.getText());
      selectOrCreateVariable:
      {
         const StringTableEntry name = selectedName;
         const U32 slot = cacheSlot(name);
         if (name[0] == '$')
         {
            VariableCache& globalCache = globals.hashTable->selections;
            if (globalCache.names[slot] != name)
            {
               Dictionary::Entry* const added = globals.add(name);
               globalCache.names[slot] = name;
               globalCache.entries[slot] = added;
            }
            currentVariable = globalCache.entries[slot];
            LOAD_AFTER_SELECT(currentVariable);
         }
         // A new slotted local is made in its cell while the frame's cells
         // are its only locals (loose elements aside, as above).
         if (selectedSlot && !act->frame->cellsLinked() && !act->frame->mayBeLooseElement(name))
         {
            currentVariable = act->frame->makeCell(selectedSlot, name);
            LOAD_AFTER_SELECT(currentVariable);
         }
         if (act->cache->names[slot] == name)
         {
            Dictionary::Entry* const cached = act->cache->entries[slot];
            if (selectedSlot)
               localSlots[selectedSlot] = cached;
            currentVariable = cached;
            LOAD_AFTER_SELECT(cached);
         }
         if (!act->frame)
         {
            currentVariable = nullptr;
            Con::warnfCategory(Con::Script, "Accessing local variable in global scope... failed: %s",
                               name);
            NEXT();
         }
         act->frame->linkCells();
         currentVariable = act->frame->add(name);
         act->cache->names[slot] = name;
         act->cache->entries[slot] = currentVariable;
         if (selectedSlot)
            localSlots[selectedSlot] = currentVariable;
         LOAD_AFTER_SELECT(currentVariable);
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
      // A variable just loaded as a float (room for it checked) that is the
      // left operand of the next operation goes into it without the stack
      // round trip.
      floatLoaded:
      {
         const F64 a = loadedFloat;
         switch (U32(words[ip]))
         {
         case Op::FloatEqual:
         {
            ++ip;
            const F64 b = POP_FLOAT();
            FLOAT_COMPARE_RESULT(!(a < b || a > b))
         }
         case Op::FloatGreater:
         {
            ++ip;
            const F64 b = POP_FLOAT();
            FLOAT_COMPARE_RESULT(a > b)
         }
         case Op::FloatGreaterEqual:
         {
            ++ip;
            const F64 b = POP_FLOAT();
            FLOAT_COMPARE_RESULT(a >= b)
         }
         case Op::FloatLess:
         {
            ++ip;
            const F64 b = POP_FLOAT();
            FLOAT_COMPARE_RESULT(!(a >= b))
         }
         case Op::FloatLessEqual:
         {
            ++ip;
            const F64 b = POP_FLOAT();
            FLOAT_COMPARE_RESULT(!(a > b))
         }
         case Op::FloatNotEqual:
         {
            ++ip;
            const F64 b = POP_FLOAT();
            FLOAT_COMPARE_RESULT(a < b || a > b)
         }
         case Op::FloatAdd:
         {
            ++ip;
            const F64 b = POP_FLOAT();
            FLOAT_BINARY_RESULT(a + b)
         }
         case Op::FloatSubtract:
         {
            ++ip;
            const F64 b = POP_FLOAT();
            FLOAT_BINARY_RESULT(a - b)
         }
         case Op::FloatMultiply:
         {
            ++ip;
            const F64 b = POP_FLOAT();
            FLOAT_BINARY_RESULT(a * b)
         }
         case Op::FloatDivide:
         {
            ++ip;
            const F64 b = POP_FLOAT();
            FLOAT_BINARY_RESULT(a / b)
         }
         default:
            break;
         }
         fls[++floatTop] = a;
         NEXT();
      }
      L_LoadVariableString:
      {
         Dictionary::Entry* e = currentVariable;
         if (e && e->type == Dictionary::Entry::TypeInternalWhole)
         {
            // Taken as a number or passed on as one, the text stays
            // unwritten; anything else writes it once, into the entry.
            RETURN_WHOLE_IF_WANTED(e->ival, F64(e->fval));
            ADVANCE_WITH_NUMBER_IF_ARGUMENT(e->ival);
            if (e->ival >= 0)
               SELECT_OBJECT_BY_ID(U32(e->ival));
            e->writeWholeText();
         }
         if (!e)
            textStack.setText(nullptr);
         else if (e->type == Dictionary::Entry::TypeInternalString)
         {
            // A text variable holds what its text reads as, up to 255 characters.
            if (e->textLength < 256)
               RETURN_NUMBER_IF_WANTED(U32(e->ival), F64(e->fval),
                                       textStack.setText(e->sval, e->textLength));
            if (e->digitsOnly)
               SELECT_OBJECT_BY_ID(U32(e->ival));
            textStack.setText(e->sval, e->textLength);
         }
         else if (e->type == Dictionary::Entry::TypeInternalFloat)
         {
            FLOAT_TO_TEXT(F64(e->fval), whole);
            if (whole >= 0)
               SELECT_OBJECT_BY_ID(U32(whole));
         }
         else if (e->type == Dictionary::Entry::TypeInternalInt)
         {
            RETURN_WHOLE_IF_WANTED(e->ival, F64(F32(F64(e->ival))));
            ADVANCE_WITH_NUMBER_IF_ARGUMENT(e->ival);
            if (e->ival >= 0)
               SELECT_OBJECT_BY_ID(U32(e->ival));
            textStack.setIntValue(e->ival);
         }
         else
         {
            SYNC_OUT();
            textStack.setText(e->getStringValue());
         }
         NEXT();
      }
      L_StoreVariableInt:
      {
         Dictionary::Entry* e = currentVariable;
         if (!e)
            NEXT();
         U32 value = U32(intTop > act->intBase ? ints[intTop] : 0);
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
         DROP_AFTER_STORE(Op::DropInt, intTop, act->intBase);
         NEXT();
      }
      L_StoreVariableFloat:
      {
         Dictionary::Entry* e = currentVariable;
         if (!e)
            NEXT();
         F32 value = toSingle(floatTop > act->floatBase ? fls[floatTop] : 0.0);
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
         DROP_AFTER_STORE(Op::DropFloat, floatTop, act->floatBase);
         NEXT();
      }
      L_StoreVariableString:
         if (currentVariable)
         {
            SYNC_OUT();
            currentVariable->setStringValue(textStack.getText());
         }
         NEXT();

      L_SelectObject:
         act->currentObject = findObjectByText(textStack.getText());
         NEXT();
      L_SelectNewObject:
         act->currentObject = currentNewObject(*act);
         NEXT();
      L_SelectField:
         act->currentField = identifier(words[ip++]);
         act->fieldIndex[0] = 0;
         act->hasFieldIndex = false;
         NEXT();
      L_SelectFieldIndex:
         strCopyN(act->fieldIndex, textStack.getText(), sizeof(act->fieldIndex) - 1);
         act->fieldIndex[sizeof(act->fieldIndex) - 1] = 0;
         act->hasFieldIndex = true;
         NEXT();
      L_LoadFieldInt:
      {
         S32 whole;
         if (FIELD_HOLDS_WHOLE(whole))
         {
            PUSH_INT(S64(U32(whole)));
            NEXT();
         }
         LOAD_FIELD_TEXT(text);
         PUSH_INT(textToInt(text));
         NEXT();
      }
      L_LoadFieldFloat:
      {
         S32 whole;
         if (FIELD_HOLDS_WHOLE(whole))
         {
            PUSH_FLOAT(F64(F32(F64(whole))));
            NEXT();
         }
         LOAD_FIELD_TEXT(text);
         PUSH_FLOAT(textToFloat(text));
         NEXT();
      }
      L_LoadFieldString:
      {
         LOAD_FIELD_TEXT(text);
         textStack.setText(text);
         NEXT();
      }
      L_StoreFieldInt:
      {
         // The text stays the current text (a function that ends here
         // gives it back), but the field keeps the number.
         const S32 value = S32(intTop > act->intBase ? ints[intTop] : 0);
         textStack.setIntValue(value);
         if (value > -1000000000 && value < 1000000000)
            STORE_FIELD_WHOLE(value);
         goto storeField;
      }
      L_StoreFieldFloat:
      {
         // The same for a float: a short whole number's "%g" is its "%d".
         const F64 value = floatTop > act->floatBase ? fls[floatTop] : 0.0;
         S32 whole;
         if (TextStack::isShortWholeNumber(value, whole))
         {
            textStack.setIntValue(whole);
            STORE_FIELD_WHOLE(whole);
         }
         else
            textStack.setFloatValue(value);
         goto storeField;
      }
      // A short whole number about to become the current text, assigned
      // to a field of the object a slotted local names by its id, as a
      // statement (%obj.field = %a + 1;): the selections are made as their
      // instructions would make them, and the field stores the number
      // without its text being read back.  The advance and the
      // terminating rewind around the object's selection leave the string
      // stack as it was.  The text the statement leaves current is written
      // unless the store is marked as leaving it unread (see
      // Op::ResultTextUnread) and no trace line will print it.  Any other
      // code after the text runs as it is, the text written.
      wholeToField:
      {
         // $a[%i] = ... (the element selection marked, see Op::ElementIndexShift).
         if (U32(U8(words[ip + 1])) == Op::PushIdentifier && (words[ip + 1] & Op::ElementCreated) &&
             U32(words[ip + 9]) == Op::StringTerminateRewind &&
             U32(words[ip + 10]) == Op::StoreVariableString)
            goto wholeToElement;
         // %obj.field = ... on a local holding an id as a text, a number
         // argument or an integer (each selects by its id when loaded).
         const bool statement =
             U32(U8(words[ip + 1])) == Op::SelectVariable &&
             U32(words[ip + 3]) == Op::LoadVariableString && U32(words[ip + 4]) == Op::SelectObject &&
             U32(words[ip + 5]) == Op::SelectField &&
             U32(words[ip + 7]) == Op::StringTerminateRewind &&
             U32(U8(words[ip + 8])) == Op::StoreFieldString;
         Dictionary::Entry* const e =
             statement ? localSlots[U32(U8(words[ip + 1] >> Op::LocalSlotShift))] : nullptr;
         const bool toField =
             e && (e->type == Dictionary::Entry::TypeInternalWhole ||
                   e->type == Dictionary::Entry::TypeInternalString)
                 ? e->spellsDigits()
                 : e && e->type == Dictionary::Entry::TypeInternalInt && e->ival >= 0;
         // field = ... in the declaration of a new object.
         const bool toNewField =
             !statement && U32(words[ip + 1]) == Op::SelectNewObject &&
             U32(words[ip + 2]) == Op::SelectField &&
             U32(words[ip + 4]) == Op::StringTerminateRewind &&
             U32(U8(words[ip + 5])) == Op::StoreFieldString;
         bool textUnread = false;
         if (toField || toNewField)
         {
            const CodeWord storeWord = words[ip + (toField ? 8 : 5)];
            textUnread = ((storeWord & Op::ResultTextUnread) ||
                          ((storeWord & Op::ResultTextUnreadUnlessReturned) &&
                           act->finalTextUnread())) &&
                         !state.traceOn;
         }
         // The text is made before the store, which may run script.  (One
         // place writes it, so that the string stack's short way stays inline.)
         if (!textUnread)
            textStack.setIntValue(storedWhole);
         if (toField)
         {
            currentVariable = e;
            act->currentObject = Sim::lookUpObjectById(U32(e->ival));
            act->currentField = identifier(words[ip + 6]);
            ip += 9;
         }
         else if (toNewField)
         {
            act->currentObject = currentNewObject(*act);
            act->currentField = identifier(words[ip + 3]);
            ip += 6;
         }
         else
            NEXT();
         act->fieldIndex[0] = 0;
         act->hasFieldIndex = false;
         if (act->currentObject && act->currentField)
         {
            SYNC_OUT();
            if (act->currentObject->setDataFieldWhole(act->currentField, storedWhole))
            {
               if (state.unwinding)
                  goto unwind;
               if (textUnread)
               {
                  if (state.traceOn)
                     writeWholeText(storedWhole);
                  else
                     textStack.setText(nullptr);
               }
               NEXT();
            }
         }
         if (textUnread)
            writeWholeText(storedWhole);
         goto storeField;
      }
      // A short whole number about to become the current text, stored into
      // an array element indexed by a slotted local ($a[%i] = %n;): an
      // element known by array and index, or made as arrayElement makes
      // it, that is no bound variable takes the number as the text "%d" of
      // it, unwritten (TypeInternalWhole), as the store of that text would
      // leave it.  The element's selection and the advance and terminating
      // rewind around it leave the string stack as it was, the number's
      // text current, and the element current; that text is written
      // unless the drop after the store is marked as leaving it unread
      // (Op::ResultTextUnread) and no trace line will print it.  Anything
      // else runs the instructions, the text written.
      wholeToElement:
      {
         const CodeWord siteWord = words[ip + 1];
         const StringTableEntry arrayName = identifier(words[ip + 2]);
         const Dictionary::Entry* const indexEntry =
             localSlots[U32(U16(siteWord)) >> Op::ElementIndexShift];
         // (A function body always has its frame.)
         Dictionary* const table = arrayName[0] == '$' ? &globals : act->frame;
         S32 index;
         U32 textLength;
         Dictionary::Entry* e;
         if (!indexEntry || (!FunctionBody && !table) || !indexEntry->holdsWholeIndex(index) ||
             !(e = table->findOrAddKnownElement(arrayName, index, textLength, true)) ||
             e->isBound())
         {
            textStack.setIntValue(storedWhole);
            NEXT();
         }
         const CodeWord dropWord = words[ip + 11];
         const bool dropped = U32(U8(dropWord)) == Op::DropString;
         if (dropped &&
             ((dropWord & Op::ResultTextUnread) ||
              ((dropWord & Op::ResultTextUnreadUnlessReturned) && act->finalTextUnread())) &&
             !state.traceOn)
            textStack.clearText();
         else
            textStack.setIntValue(storedWhole);
         e->type = Dictionary::Entry::TypeInternalWhole;
         e->setUnboundWholeValue(storedWhole);
         currentVariable = e;
         // Past the advance, the selection's eight words, the rewind, the
         // store and the drop.
         ip += dropped ? 12 : 11;
         NEXT();
      }
      L_StoreFieldString:
         // A text that is exactly "%d" of a short whole number (what a
         // number assigned to a field mostly is) is stored as that number.
         if (act->currentObject && textStack.mLen <= 10)
         {
            S32 whole;
            U32 length;
            bool unsignedDigits;
            if (Dictionary::Entry::readShortInteger(textStack.getText(), whole, length,
                                                    unsignedDigits) &&
                length == Dictionary::Entry::wholeTextLength(whole))
               STORE_FIELD_WHOLE(whole);
         }
      storeField:
         if (act->currentObject && act->currentField)
         {
            SYNC_OUT();
            act->currentObject->setDataField(act->currentField, act->hasFieldIndex ? act->fieldIndex : nullptr,
                                        textStack.getText());
            if (state.unwinding)
               goto unwind;
         }
         NEXT();

      L_StringToInt:
         PUSH_INT(textToInt(textStack.getText()));
         NEXT();
      L_StringToFloat:
         PUSH_FLOAT(textToFloat(textStack.getText()));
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
         FLOAT_TO_TEXT(value, whole);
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
         RETURN_WHOLE_IF_WANTED(value, F64(F32(F64(value))));
         ADVANCE_WITH_NUMBER_IF_ARGUMENT(value);
         if (U32(words[ip]) == Op::StringAdvance && value > -1000000000 && value < 1000000000)
         {
            storedWhole = value;
            goto wholeToField;
         }
         textStack.setIntValue(value);
         NEXT();
      }
      L_DropInt:
         (void)POP_INT();
         NEXT();

      L_PushIntConstant:
         if (words[ip - 1] & Op::ConstantToElement)
            goto constantToElement;
      pushIntConstant:
         PUSH_INT(S64(U32(words[ip])));
         ++ip;
         NEXT();
      // An integer constant stored into an array element indexed by a
      // slotted local, as a statement (see Op::ConstantToElement): an
      // element known by array and index, or made as arrayElement makes it,
      // that is no bound variable takes the constant as StoreVariableInt
      // would, its name left current as the selection leaves it, without
      // the push, the selection's dispatch and the drop.  Anything else
      // runs the instructions.
      constantToElement:
      {
         const CodeWord siteWord = words[ip + 1];
         const StringTableEntry arrayName = identifier(words[ip + 2]);
         const Dictionary::Entry* const indexEntry =
             localSlots[U32(U16(siteWord)) >> Op::ElementIndexShift];
         // (A function body always has its frame.)
         Dictionary* const table = arrayName[0] == '$' ? &globals : act->frame;
         S32 index;
         if (!indexEntry || (!FunctionBody && !table) || !indexEntry->holdsWholeIndex(index) ||
             intTop >= StackLimit)
            goto pushIntConstant;
         // A new element of a frame's loose array, or one that holds its
         // value so, keeps the constant in its slot of the element index
         // (see Dictionary::ElementIndex): no entry is selected.
         StringTableEntry heldName;
         if (const Dictionary::ElementIndex::Slot* const held =
                 table->holdElementValue(arrayName, index, U32(words[ip]), heldName))
         {
            if (siteWord & Op::ElementNameUnread)
               ;
            else if (held->textLength)
               textStack.setText(heldName, held->textLength);
            else
               textStack.setTextWithInt(arrayName, StringTable::lengthOf(arrayName), index);
            currentVariable = nullptr;
            ip += 11;
            NEXT();
         }
         U32 textLength;
         Dictionary::Entry* const e = table->findOrAddKnownElement(arrayName, index, textLength, true);
         if (!e || e->type >= 0)
            goto pushIntConstant;
         if (siteWord & Op::ElementNameUnread)
            ;
         else if (textLength)
            textStack.setText(e->name, textLength);
         else
            textStack.setTextWithInt(arrayName, StringTable::lengthOf(arrayName), index);
         currentVariable = e;
         const U32 value = U32(words[ip]);
         e->type = Dictionary::Entry::TypeInternalInt;
         e->ival = S32(value);
         e->fval = F32(value);
         if (e->bufferLen)
            e->releaseText();
         // Past the constant, the selection's eight words, the store and the drop.
         ip += 11;
         NEXT();
      }
      L_PushFloatConstant:
         if (words[ip - 1] >> Op::Fused::FormShift)
         {
            goto* fusedForms[U8(words[ip - 1] >> Op::Fused::FormShift)];
         }
      pushFloatConstant:
      {
         // A constant that is the right operand of a slotted local's float
         // load (%n < 2, %n - 1, %i++) is pushed and the local loaded in one
         // dispatch; the selection is made as its instruction would make it
         // (with the local in its slot, selecting and selecting or creating
         // are the same).  The code ends with Return, so the words looked at
         // exist.
         static_assert((Op::SelectVariable | 1) == Op::SelectOrCreateVariable);
         const F64 constant = act->floats[words[ip]];
         if ((U32(U8(words[ip + 1])) | 1) == Op::SelectOrCreateVariable &&
             U32(words[ip + 3]) == Op::LoadVariableFloat && floatTop < StackLimit - 1)
         {
            if (Dictionary::Entry* const e =
                    localSlots[U32(U8(words[ip + 1] >> Op::LocalSlotShift))])
            {
               ip += 4;
               currentVariable = e;
               fls[++floatTop] = constant;
               loadedFloat = e->type < 0 ? F64(e->fval) : F64(e->getFloatValue());
               goto floatLoaded;
            }
         }
         PUSH_FLOAT(constant);
         ++ip;
         NEXT();
      }
      // Sequences of float arithmetic and comparisons on slotted locals that
      // run as one step (see Op::Fused): when every local they touch holds
      // a plain value and the stacks have the room the instructions would
      // take, they do what the instructions do (the current variable ends
      // as the last one selected); otherwise the instructions run.  ip is
      // just past the first word.
#define FUSED_LOCAL(shift) localSlots[U32(U8(fusedWord >> Op::Fused::shift))]
#define FUSED_SEQUENCE_END() (ip + U32(U8(fusedWord >> Op::Fused::LengthShift)) - 1)
   // The result of an operation on single-precision values, rounded to
   // single precision, is the same made in single precision as in double
   // (the double rounding is innocuous for + - * /: double has more than
   // twice the bits and two), save where toSingle makes a result past
   // FLT_MAX infinite that single precision would round to FLT_MAX, and
   // which NaN a NaN operand gives: a result of FLT_MAX and up in
   // magnitude, or NaN, is made again in double.  Single precision keeps
   // the conversions out of the chain of a loop's counter.
#define FUSED_RESULT(constant, operation)                                                          \
   ({                                                                                              \
      const bool inSingle = !(constant) || ((fusedWord >> Op::Fused::SingleConstantShift) & 1);    \
      F32 single = 0.0f;                                                                           \
      if (inSingle)                                                                                \
      {                                                                                            \
         const F32 a = l->fval;                                                                    \
         const F32 b = constant ? F32(act->floats[words[ip]]) : r->fval;                           \
         single = (operation);                                                                     \
      }                                                                                            \
      if (!inSingle || (__builtin_bit_cast(U32, single) & 0x7FFFFFFFu) >= 0x7F7FFFFFu)             \
      {                                                                                            \
         const F64 a = F64(l->fval);                                                               \
         const F64 b = constant ? act->floats[words[ip]] : F64(r->fval);                           \
         single = toSingle(operation);                                                             \
      }                                                                                            \
      single;                                                                                      \
   })
#define FUSED_ARITHMETIC(constant, operation)                                                      \
   {                                                                                               \
      const CodeWord fusedWord = words[ip - 1];                                                   \
      Dictionary::Entry* const l = FUSED_LOCAL(LeftShift);                                         \
      Dictionary::Entry* const t = FUSED_LOCAL(TargetShift);                                       \
      Dictionary::Entry* const r = constant ? nullptr : FUSED_LOCAL(RightShift);                   \
      /* Plain values have negative types: one test for all of them. */                         \
      if (!l || !t || (!constant && !r) || (l->type & t->type & (constant ? -1 : r->type)) >= 0 || \
          floatTop >= StackLimit - 1)                                                              \
      {                                                                                            \
         if (constant)                                                                             \
            goto pushFloatConstant;                                                                \
         goto selectUnfused;                                                                       \
      }                                                                                            \
      currentVariable = t;                                                                         \
      storeSingle(t, FUSED_RESULT(constant, operation));                                           \
      /* Two ways on by the form's two lengths, each a constant step (see */                      \
      /* Op::Fused::ConstantCompareWords): a branch, not a value read. */                         \
      constexpr U32 shortWords =                                                                   \
          constant ? Op::Fused::ConstantArithmeticWords : Op::Fused::LocalArithmeticWords;         \
      if (__builtin_expect(U8(fusedWord >> Op::Fused::LengthShift) == shortWords, 1))              \
      {                                                                                            \
         ip += shortWords - 1;                                                                     \
         FUSED_ARITHMETIC_NEXT();                                                                  \
      }                                                                                            \
      ip += shortWords - 1 + Op::Fused::StoreTargetWords;                                          \
      FUSED_ARITHMETIC_NEXT();                                                                     \
   }
#define FUSED_ARITHMETIC_NEXT()                                                                    \
   do                                                                                              \
   {                                                                                               \
      if ((fusedWord >> Op::Fused::ThenCompareShift) & 1)                                          \
      {                                                                                            \
         ++ip;                                                                                     \
         goto* steppedForms[U8(words[ip - 1] >> Op::Fused::FormShift)];                            \
      }                                                                                            \
      NEXT();                                                                                      \
   } while (0)
#define FUSED_COMPARE(constant, expression)                                                        \
   {                                                                                               \
      const CodeWord fusedWord = words[ip - 1];                                                   \
      Dictionary::Entry* const l = FUSED_LOCAL(LeftShift);                                         \
      Dictionary::Entry* const r = constant ? nullptr : FUSED_LOCAL(RightShift);                   \
      /* Plain values have negative types: one test for both. */                                \
      if (!l || (!constant && !r) || (l->type & (constant ? -1 : r->type)) >= 0 ||                 \
          floatTop >= StackLimit - 1 || intTop >= StackLimit)                                      \
      {                                                                                            \
         if (constant)                                                                             \
            goto pushFloatConstant;                                                                \
         goto selectUnfused;                                                                       \
      }                                                                                            \
      const F64 a = F64(l->fval);                                                                  \
      const F64 b = constant ? act->floats[words[ip]] : F64(r->fval);                                   \
      currentVariable = l;                                                                         \
      const bool result = (expression);                                                            \
      /* At the jump's target word. */                                                             \
      ip += (constant ? Op::Fused::ConstantCompareWords : Op::Fused::LocalCompareWords) - 2;       \
      JUMP_IF(result);                                                                             \
   }
   // FUSED_COMPARE of two locals entered from a step (see steppedForms):
   // L is the step's T (the loader marks a comparison of locals after a
   // step only then), which the step stored as a plain float and made the
   // current variable, with the float stack's room made sure of.  R is as
   // the plain comparison finds it; anything else is that comparison.
#define FUSED_STEPPED_COMPARE(plain, expression)                                                   \
   {                                                                                               \
      const CodeWord fusedWord = words[ip - 1];                                                   \
      Dictionary::Entry* const l = FUSED_LOCAL(LeftShift);                                         \
      Dictionary::Entry* const r = FUSED_LOCAL(RightShift);                                        \
      if (!r || r->type >= 0 || intTop >= StackLimit)                                              \
         goto plain;                                                                               \
      const F64 a = F64(l->fval);                                                                  \
      const F64 b = F64(r->fval);                                                                  \
      const bool result = (expression);                                                            \
      ip += Op::Fused::LocalCompareWords - 2;                                                      \
      JUMP_IF(result);                                                                             \
   }
   // The remainder's integer view and the stacks as the instructions take them.
#define FUSED_REMAINDER_COMPARE(expression)                                                        \
   {                                                                                               \
      const CodeWord fusedWord = words[ip - 1];                                                   \
      Dictionary::Entry* const l = FUSED_LOCAL(LeftShift);                                         \
      if (!l || l->type >= 0 || floatTop >= StackLimit - 1 || intTop >= StackLimit - 1)           \
         goto pushFloatConstant;                                                                   \
      const S64 dividend = S64(l->ival);                                                           \
      const S64 divisor = S64(U32(words[ip + 2]));                                                 \
      const F64 a = F64(divisor == 0 || divisor == -1 ? 0 : dividend % divisor);                   \
      const F64 b = act->floats[words[ip]];                                                             \
      currentVariable = l;                                                                         \
      const bool result = (expression);                                                            \
      ip += Op::Fused::RemainderCompareWords - 2;                                                  \
      JUMP_IF(result);                                                                             \
   }
   // A call of one argument computed from locals (f(%n - 1)) whose site
   // calls a script function, as callWithNumber makes it: the argument a
   // whole number left a number, no frame opened on the string stack.
   // Anything else (a value with a longer text, a site not resolved, a
   // traced call) runs the instructions.  The call position is the one the
   // call would note.
#define FUSED_CALL(constant, operation)                                                            \
   {                                                                                               \
      const CodeWord fusedWord = words[ip - 1];                                                   \
      Dictionary::Entry* const l = FUSED_LOCAL(LeftShift);                                         \
      Dictionary::Entry* const r = constant ? nullptr : FUSED_LOCAL(RightShift);                   \
      callAt = FUSED_SEQUENCE_END() - 4;                                                           \
      const CodeWord kindWord = words[callAt + 3];                                                 \
      Namespace::Entry* const entry =                                                              \
          reinterpret_cast<Namespace::Entry*>(uintptr_t(kindWord & ~CodeWord(7)));                 \
      if (!l || l->type >= 0 || (!constant && r->type >= 0) || floatTop >= StackLimit - 1 ||      \
          (kindWord & (Op::CallKindMask | Op::CallResolved)) != Op::CallResolved ||                \
          U32(words[callAt + 1]) != Namespace::lookupSequence() || !entry->mRunsScript ||          \
          noCalls || state.traceOn)                                                                \
         goto pushCallFrame;                                                                       \
      const F64 a = F64(l->fval);                                                                  \
      const F64 b = constant ? act->floats[words[ip + 1]] : F64(r->fval);                          \
      const F64 value = operation;                                                                 \
      S32 whole;                                                                                   \
      if (!TextStack::isShortWholeNumber(value, whole))                                            \
         goto pushCallFrame;                                                                       \
      currentVariable = l;                                                                         \
      if (act->frame)                                                                              \
      {                                                                                            \
         act->frame->code = act->unit;                                                             \
         act->frame->ip = callAt;                                                                  \
      }                                                                                            \
      /* The call frame opened and closed: the current text emptied. */                            \
      textStack.mLen = 0;                                                                          \
      onlyArgument[0] = entry->mFunctionName;                                                      \
      callArgc = 2;                                                                                \
      callArgv = onlyArgument;                                                                     \
      callNumberMask = 2;                                                                          \
      callEntry = entry;                                                                           \
      /* Bound straight into the function's prepared frame, as in */                              \
      /* fusedSimpleCall. */                                                                       \
      Dictionary* const bound =                                                                    \
          FunctionBody && entry->mParamCount                                                       \
              ? state.preparedFrame(entry, Namespace::lookupSequence(), entry->mSlotCount, 1)      \
              : nullptr;                                                                           \
      if (bound)                                                                                   \
      {                                                                                            \
         Dictionary::Entry* const cell = bound->hashTable->cells + 1;                              \
         bound->hashTable->localSlots[1] = cell;                                                   \
         cell->type = Dictionary::Entry::TypeInternalWhole;                                        \
         /* The float view setUnboundWholeValue would make: value is whole. */                    \
         cell->ival = whole;                                                                       \
         cell->fval = F32(value);                                                                  \
         callNumbers = nullptr;                                                                    \
         goto callScript;                                                                          \
      }                                                                                            \
      onlyNumber[1] = whole;                                                                       \
      callNumbers = onlyNumber;                                                                    \
      goto callScript;                                                                             \
   }
      // A call whose arguments are all simple (see Op::Fused::SimpleCall),
      // each a whole number whose text is its "%d", made as numbers
      // without a frame opened on the string stack, as the arguments
      // closed as numbers would leave them, when the site holds a script
      // function, a method or a parent call (see resolvedMethodCall).  Any
      // other value, site or state runs the instructions, nothing done.
      fusedSimpleCall:
      {
         const CodeWord fusedWord = words[ip - 1];
         const U32 count = U32(U8(fusedWord >> Op::Fused::LeftShift));
         callAt = ip - 1 + U32(U8(fusedWord >> Op::Fused::LengthShift)) - 4;
         const CodeWord kindWord = words[callAt + 3];
         Namespace::Entry* const entry =
             reinterpret_cast<Namespace::Entry*>(uintptr_t(kindWord & ~CodeWord(7)));
         const bool direct = (kindWord & (Op::CallKindMask | Op::CallResolved)) == Op::CallResolved &&
                             U32(words[callAt + 1]) == Namespace::lookupSequence() &&
                             entry->mRunsScript;
         if ((!direct && (!FunctionBody || !(kindWord & Op::CallResolved) ||
                          !(kindWord & Op::CallKindMask))) ||
             noCalls || state.traceOn || floatTop >= StackLimit - 1 || intTop >= StackLimit - 1)
            goto pushCallFrame;
         S32* const numbers = textStack.mArgNumbers;
         // A call of the script function the site holds (a method or
         // parent call too: the site's function is the one most often
         // reached) whose last activation prepared its next frame binds the
         // arguments into that frame's cells as they are made, as the
         // function's start would bind them from the numbers; every slot
         // bound, none needs clearing.  The numbers stay for any other way
         // the call takes.  Should an argument turn out not to be such a
         // number, the instructions run and the function's start binds its
         // frame again: nothing reads a frame that is not pushed.
         const U32 sequence = Namespace::lookupSequence();
         Dictionary* const bound =
             FunctionBody && U32(words[callAt + 1]) == sequence && count <= entry->mParamCount
                 ? state.preparedFrame(entry, sequence, entry->mSlotCount, count)
                 : nullptr;
         Dictionary::Entry* const cells = bound ? bound->hashTable->cells : nullptr;
         Dictionary::Entry** const slots = bound ? bound->hashTable->localSlots : nullptr;
         Dictionary::Entry* selected = nullptr;
         U32 at = ip;
         // Two bits an argument (Op::Fused::SimpleArgumentKind), the first lowest.
         U32 kinds = U32(U8(fusedWord >> Op::Fused::ArgumentKindsShift)) |
                     U32(U8(fusedWord >> Op::Fused::LaterArgumentKindsShift)) << 8;
         for (U32 i = 1; i <= count; ++i, kinds >>= 2)
         {
            const U32 kind = kinds & 3;
            S32 whole = 0;
            // The number's float view, as setUnboundWholeValue makes it.
            F32 wholeFloat;
            if (kind == Op::Fused::LocalArgument)
            {
               Dictionary::Entry* const l = localSlots[U32(U8(words[at] >> Op::LocalSlotShift))];
               if (!l)
                  goto pushCallFrame;
               // A whole number stays below 1e9 in magnitude.
               if (l->type == Dictionary::Entry::TypeInternalWhole)
               {
                  whole = l->ival;
                  wholeFloat = l->fval;
               }
               else if (!l->holdsWholeText(whole) || whole <= -1000000000 || whole >= 1000000000)
                  goto pushCallFrame;
               else
                  wholeFloat = F32(F64(whole));
               selected = l;
               at += 4;
            }
            else if (kind != Op::Fused::OtherArgument)
            {
               // Arithmetic on a local and a constant or another local (R first).
               const bool constant = kind == Op::Fused::ConstantArithmeticArgument;
               const U32 leftAt = constant ? at + 2 : at + 3;
               Dictionary::Entry* const l =
                   localSlots[U32(U8(words[leftAt] >> Op::LocalSlotShift))];
               Dictionary::Entry* const r =
                   constant ? nullptr : localSlots[U32(U8(words[at] >> Op::LocalSlotShift))];
               if (!l || l->type >= 0 || (!constant && (!r || r->type >= 0)))
                  goto pushCallFrame;
               const F64 a = F64(l->fval);
               const F64 b = constant ? act->floats[words[at + 1]] : F64(r->fval);
               F64 value;
               switch (U32(U8(words[leftAt + 3])))
               {
               case Op::FloatAdd: value = a + b; break;
               case Op::FloatSubtract: value = a - b; break;
               case Op::FloatMultiply: value = a * b; break;
               default: value = a / b; break;
               }
               if (!TextStack::isShortWholeNumber(value, whole))
                  goto pushCallFrame;
               wholeFloat = F32(value);
               selected = l;
               at = leftAt + 6;
            }
            else if (U32(U8(words[at])) == Op::PushStringConstant)
            {
               // Loading checked that the constant is the "%d" of a short whole number.
               U32 length;
               bool unsignedDigits;
               Dictionary::Entry::readShortInteger(act->strings + words[at + 1], whole, length,
                                                   unsignedDigits);
               wholeFloat = F32(F64(whole));
               at += 3;
            }
            else
            {
               // PushIntConstant k, Select L, LoadVariableInt, IntModulo, IntToString.
               Dictionary::Entry* const l = localSlots[U32(U8(words[at + 2] >> Op::LocalSlotShift))];
               if (!l || l->type >= 0)
                  goto pushCallFrame;
               const S64 dividend = S64(l->ival);
               const S64 divisor = S64(U32(words[at + 1]));
               whole = S32(U32(U64(divisor == 0 || divisor == -1 ? 0 : dividend % divisor)));
               if (whole <= -1000000000 || whole >= 1000000000)
                  goto pushCallFrame;
               wholeFloat = F32(F64(whole));
               selected = l;
               at += 8;
            }
            numbers[i] = whole;
            if (bound)
            {
               Dictionary::Entry* const cell = cells + i;
               slots[i] = cell;
               cell->type = Dictionary::Entry::TypeInternalWhole;
               cell->ival = whole;
               cell->fval = wholeFloat;
            }
         }
         if (selected)
            currentVariable = selected;
         if (act->frame)
         {
            act->frame->code = act->unit;
            act->frame->ip = callAt;
         }
         // The call frame opened and closed: the current text emptied.
         textStack.mLen = 0;
         textStack.mArgV[0] = entry->mFunctionName;
         callArgv = textStack.mArgV;
         if (direct && bound)
         {
            // The function pushes the frame as it is: the count and the
            // numbers are not read.
            callNumbers = nullptr;
            callEntry = entry;
            goto callScript;
         }
         callArgc = count + 1;
         callNumberMask = (2u << count) - 2;
         callNumbers = bound ? nullptr : numbers;
         if (direct)
         {
            callEntry = entry;
            goto callScript;
         }
         // The ordinary way from a method site's arguments reads their texts.
         callArgumentsPlaced = false;
         SYNC_OUT();
         goto resolvedMethodCall;
      }
      // return %x; of a local that stands for a whole number's text, to a
      // caller that takes the result as a number: it goes back as
      // RETURN_WHOLE_IF_WANTED gives it back after the instructions.
      // Anything else runs them.
      fusedReturnLocal:
      {
         const CodeWord fusedWord = words[ip - 1];
         Dictionary::Entry* const l = FUSED_LOCAL(LeftShift);
         const U8 wanted = act->resultWanted;
         if (!l || l->type != Dictionary::Entry::TypeInternalWhole || !(wanted & WantsNumber) ||
             state.traceOn)
            goto selectUnfused;
         currentVariable = l;
         const S32 whole = l->ival;
         act->outcome.isNumber = true;
         act->outcome.asInt = U32(whole);
         if (!(wanted & WantsArgument))
         {
            act->outcome.asFloat = F64(l->fval);
            if (wanted & TextUnread)
               textStack.setText(nullptr);
            else
               textStack.setIntValue(whole);
            goto finish;
         }
         // Such a local's number is below 1e9 in magnitude.  The caller
         // closes it as a number argument at once, which empties the
         // current text where this activation leaves it (see
         // TextStack::advanceWithNumber): nothing reads the text before.
         act->outcome.asFloat = F64(whole);
         goto finish;
      }
      // A call whose arguments are all calls (see Op::Fused::NestedCall):
      // the numbers they give back wait in the record (heldCount) instead
      // of closing arguments of a frame on the string stack, until the call
      // binds them (heldCall).  An argument that comes back another way
      // opens the frame first (openHeldFrame), and the call runs as it is.
      // A call that reaches no script function as its site stands (a
      // native), or a traced one, runs the instructions.
      fusedNestedCall:
      {
         const CodeWord kindWord =
             words[ip - 1 + U32(U8(words[ip - 1] >> Op::Fused::LengthShift)) - 1];
         if (!FunctionBody || (kindWord & (Op::CallKindMask | Op::CallResolved)) != Op::CallResolved ||
             !reinterpret_cast<Namespace::Entry*>(uintptr_t(kindWord & ~CodeWord(7)))->mRunsScript ||
             state.traceOn)
            goto pushCallFrame;
         act->heldCount = 1;
         NEXT();
      }
      fusedConstantCallAdd: FUSED_CALL(true, a + b)
      fusedConstantCallSubtract: FUSED_CALL(true, a - b)
      fusedConstantCallMultiply: FUSED_CALL(true, a * b)
      fusedConstantCallDivide: FUSED_CALL(true, a / b)
      fusedLocalCallAdd: FUSED_CALL(false, a + b)
      fusedLocalCallSubtract: FUSED_CALL(false, a - b)
      fusedLocalCallMultiply: FUSED_CALL(false, a * b)
      fusedLocalCallDivide: FUSED_CALL(false, a / b)
#undef FUSED_CALL
      fusedConstantAdd: FUSED_ARITHMETIC(true, a + b)
      fusedConstantSubtract: FUSED_ARITHMETIC(true, a - b)
      fusedConstantMultiply: FUSED_ARITHMETIC(true, a * b)
      fusedConstantDivide: FUSED_ARITHMETIC(true, a / b)
      fusedLocalAdd: FUSED_ARITHMETIC(false, a + b)
      fusedLocalSubtract: FUSED_ARITHMETIC(false, a - b)
      fusedLocalMultiply: FUSED_ARITHMETIC(false, a * b)
      fusedLocalDivide: FUSED_ARITHMETIC(false, a / b)
      fusedConstantEqual: FUSED_COMPARE(true, !(a < b || a > b))
      fusedConstantGreater: FUSED_COMPARE(true, a > b)
      fusedConstantGreaterEqual: FUSED_COMPARE(true, a >= b)
      fusedConstantLess: FUSED_COMPARE(true, !(a >= b))
      fusedConstantLessEqual: FUSED_COMPARE(true, !(a > b))
      fusedConstantNotEqual: FUSED_COMPARE(true, a < b || a > b)
      fusedLocalEqual: FUSED_COMPARE(false, !(a < b || a > b))
      fusedLocalGreater: FUSED_COMPARE(false, a > b)
      fusedLocalGreaterEqual: FUSED_COMPARE(false, a >= b)
      fusedLocalLess: FUSED_COMPARE(false, !(a >= b))
      fusedLocalLessEqual: FUSED_COMPARE(false, !(a > b))
      fusedLocalNotEqual: FUSED_COMPARE(false, a < b || a > b)
      steppedLocalLess: FUSED_STEPPED_COMPARE(fusedLocalLess, !(a >= b))
      steppedLocalLessEqual: FUSED_STEPPED_COMPARE(fusedLocalLessEqual, !(a > b))
      fusedRemainderEqual: FUSED_REMAINDER_COMPARE(!(a < b || a > b))
      fusedRemainderGreater: FUSED_REMAINDER_COMPARE(a > b)
      fusedRemainderGreaterEqual: FUSED_REMAINDER_COMPARE(a >= b)
      fusedRemainderLess: FUSED_REMAINDER_COMPARE(!(a >= b))
      fusedRemainderLessEqual: FUSED_REMAINDER_COMPARE(!(a > b))
      fusedRemainderNotEqual: FUSED_REMAINDER_COMPARE(a < b || a > b)
      // %obj.f = %obj.f op R; (see Op::Fused and updateField).
      fusedField:
         if (floatTop < StackLimit - 1)
         {
            SYNC_OUT();
            if (const U32 length = updateField(*act, words + ip - 1, localSlots))
            {
               if (state.unwinding)
                  goto unwind;
               ip += length - 1;
               NEXT();
            }
         }
         if (U8(words[ip - 1] >> Op::Fused::FormShift) < Op::Fused::LocalFieldAdd)
            goto pushFloatConstant;
         goto selectUnfused;
#undef FUSED_REMAINDER_COMPARE
#undef FUSED_COMPARE
#undef FUSED_STEPPED_COMPARE
#undef FUSED_ARITHMETIC_NEXT
#undef FUSED_ARITHMETIC
#undef FUSED_RESULT
#undef FUSED_SEQUENCE_END
#undef FUSED_LOCAL

      L_PushTaggedString:
         // A breakpoint armed here keeps its word; the rewrite is idempotent.
         if (words[ip - 1] == Op::PushTaggedString)
            words[ip - 1] = Op::PushStringConstant;
         enterTaggedString(act->strings + words[ip]);
         textStack.setText(act->strings + words[ip]);
         ++ip;
         NEXT();
      L_PushStringConstant:
      {
         // A constant that is "%d" of a short whole number (a count or id
         // written in the script) closed as a call argument at once goes
         // as that number, as a computed one would.
         const char* const constant = act->strings + words[ip];
         ++ip;
         S32 whole;
         U32 length;
         bool unsignedDigits;
         if (U32(words[ip]) == Op::PushArgument &&
             Dictionary::Entry::readShortInteger(constant, whole, length, unsignedDigits) &&
             length == Dictionary::Entry::wholeTextLength(whole))
            ADVANCE_WITH_NUMBER_IF_ARGUMENT(whole);
         // A constant assigned to a field in the declaration of a new
         // object (kind = "potion";): the selections are made as their
         // instructions would make them and the constant is stored as
         // StoreFieldString stores it; its text is made current only when
         // something may read it (see Op::ResultTextUnread).
         if (U32(words[ip]) == Op::StringAdvance && U32(words[ip + 1]) == Op::SelectNewObject &&
             U32(words[ip + 2]) == Op::SelectField &&
             U32(words[ip + 4]) == Op::StringTerminateRewind &&
             U32(U8(words[ip + 5])) == Op::StoreFieldString)
         {
            const CodeWord storeWord = words[ip + 5];
            const bool textUnread = ((storeWord & Op::ResultTextUnread) ||
                                     ((storeWord & Op::ResultTextUnreadUnlessReturned) &&
                                      act->finalTextUnread())) &&
                                    !state.traceOn;
            act->currentObject = currentNewObject(*act);
            act->currentField = identifier(words[ip + 3]);
            act->fieldIndex[0] = 0;
            act->hasFieldIndex = false;
            ip += 6;
            if (!textUnread)
            {
               textStack.setText(constant);
               goto L_StoreFieldString;
            }
            if (act->currentObject && act->currentField)
            {
               SYNC_OUT();
               if (Dictionary::Entry::readShortInteger(constant, whole, length, unsignedDigits) &&
                   length == Dictionary::Entry::wholeTextLength(whole) &&
                   act->currentObject->setDataFieldWhole(act->currentField, whole))
               {
                  if (state.unwinding)
                     goto unwind;
               }
               else
               {
                  act->currentObject->setDataField(act->currentField, nullptr, constant);
                  if (state.unwinding)
                     goto unwind;
               }
               if (state.traceOn)
                  textStack.setText(constant);
               else
                  textStack.setText(nullptr);
            }
            else
               textStack.setText(constant);
            NEXT();
         }
         textStack.setText(constant);
         NEXT();
      }
      L_PushIdentifier:
         if (U16(words[ip - 1]) >> Op::ElementIndexShift)
            goto arrayElement;
         // An interned name knows its length.
         if (const StringTableEntry name = identifier(words[ip]))
            textStack.setText(name, StringTable::lengthOf(name));
         else
            textStack.setText(nullptr);
         ++ip;
         NEXT();
      // An array element indexed by a local, %a[%i], whose text is "%d" of
      // a whole number: the element's name comes from the array name and
      // the number (StringTable::insertElement) without the index text
      // being made and the joined text interned.  The joined text is still
      // left current, as selecting by it would leave it (an activation that
      // ends without a value returns it), unless the code that follows
      // replaces it unread (Op::ElementNameUnread).  The variable is then looked up
      // by name as every other path finds it; a missing one, or an element
      // of a local array outside any function, is left to the selection by
      // name, which warns.  Anything else is the plain identifier.
      // The selection is marked on load (see Op::ElementIndexShift).
      arrayElement:
      {
         const StringTableEntry arrayName = identifier(words[ip]);
         const CodeWord siteWord = words[ip - 1];
         {
            const Dictionary::Entry* const indexEntry =
                localSlots[U32(U16(siteWord)) >> Op::ElementIndexShift];
            S32 index;
            // (A function body always has its frame.)
            Dictionary* const table = arrayName[0] == '$' ? &globals : act->frame;
            if (indexEntry && (FunctionBody || table) && indexEntry->holdsWholeIndex(index))
            {
               ip += 7;
               // A test of an element whose slot holds its value (see
               // Dictionary::ElementIndex): as the test of an entry below,
               // no entry selected.
               StringTableEntry heldName;
               if (U32(words[ip]) == Op::LoadVariableInt && intTop < StackLimit)
               {
                  if (const Dictionary::ElementIndex::Slot* const held =
                          table->heldElement(arrayName, index, heldName))
                  {
                     const bool notted = U32(words[ip + 1]) == Op::IntNot;
                     const U32 jumpOp = U32(words[ip + 1 + notted]);
                     if (jumpOp == Op::JumpIfIntFalse || jumpOp == Op::JumpIfIntTrue)
                     {
                        if (siteWord & Op::ElementNameUnread)
                           ;
                        else if (held->textLength)
                           textStack.setText(heldName, held->textLength);
                        else
                           textStack.setTextWithInt(arrayName, StringTable::lengthOf(arrayName),
                                                    index);
                        currentVariable = nullptr;
                        const bool holds = held->value() != 0;
                        // (Each way steps by a constant, as below.)
                        if (notted)
                        {
                           ip += 3;
                           JUMP_IF(holds != (jumpOp == Op::JumpIfIntTrue));
                        }
                        ip += 2;
                        JUMP_IF(holds == (jumpOp == Op::JumpIfIntTrue));
                     }
                  }
               }
               // The text as the site spells it: the entry's name when that
               // is no case variant of it.
               U32 textLength;
               // A local array made again in the next call makes its
               // elements here, without the search for their names.
               Dictionary::Entry* const known = table->findOrAddKnownElement(
                   arrayName, index, textLength, siteWord & Op::ElementCreated);
               if (known)
               {
                  if (siteWord & Op::ElementNameUnread)
                     ;
                  else if (textLength)
                     textStack.setText(known->name, textLength);
                  else
                     textStack.setTextWithInt(arrayName, StringTable::lengthOf(arrayName), index);
                  currentVariable = known;
                  // A test of the element (if (%a[%i]), if (!%a[%i])) takes
                  // its jump at once, and a store of a number goes straight
                  // to the store.
                  if (U32(words[ip]) == Op::LoadVariableInt && known->type < 0 &&
                      intTop < StackLimit)
                  {
                     // (Two ways, each stepping by a constant: the next
                     // position does not wait for the words to be read.)
                     const bool holds = known->ival != 0;
                     if (U32(words[ip + 1]) == Op::IntNot)
                     {
                        const U32 jumpOp = U32(words[ip + 2]);
                        if (jumpOp == Op::JumpIfIntFalse || jumpOp == Op::JumpIfIntTrue)
                        {
                           ip += 3;
                           JUMP_IF(holds != (jumpOp == Op::JumpIfIntTrue));
                        }
                     }
                     else
                     {
                        const U32 jumpOp = U32(words[ip + 1]);
                        if (jumpOp == Op::JumpIfIntFalse || jumpOp == Op::JumpIfIntTrue)
                        {
                           ip += 2;
                           JUMP_IF(holds == (jumpOp == Op::JumpIfIntTrue));
                        }
                     }
                  }
                  if (U32(words[ip]) == Op::StoreVariableInt)
                  {
                     ++ip;
                     goto L_StoreVariableInt;
                  }
                  LOAD_AFTER_SELECT(known);
               }
               const SelectedElement selected = selectElementByName(table, arrayName, index, siteWord);
               if (selected.entry)
               {
                  currentVariable = selected.entry;
                  LOAD_AFTER_SELECT(selected.entry);
               }
               selectedSlot = 0;
               selectedName = selected.name;
               goto selectVariable;
            }
         }
         textStack.setText(arrayName);
         ++ip;
         NEXT();
      }

      L_CallUnresolved:
      L_Call:
      {
         // The activation's frame is the innermost one whenever its code runs.
         if (act->frame)
         {
            act->frame->code = act->unit;
            act->frame->ip = ip - 1;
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
             entry->mRunsScript && !state.traceOn)
         {
            callAt = ip - 1;
            callEntry = entry;
            if constexpr (FunctionBody)
            {
               // Arguments that all came back as numbers (the results of
               // calls, as in f(g(), h())) go from their segments into the
               // cells of the frame the function's last activation
               // prepared, as fusedSimpleCall binds them; the frame's
               // argument texts are never written.
               U32 count;
               const U64* const items = textStack.numberArguments(count);
               Dictionary* const bound =
                   items && count <= entry->mParamCount
                       ? state.preparedFrame(entry, U32(words[ip]), entry->mSlotCount, count)
                       : nullptr;
               if (bound)
               {
                  bindWholeParameters(bound, count,
                                      [items](U32 i) { return S32(U32(items[i] >> 32)); });
                  textStack.dropCallFrame();
                  textStack.mArgV[0] = entry->mFunctionName;
                  callArgc = count + 1;
                  callArgv = textStack.mArgV;
                  callNumberMask = (2u << count) - 2;
                  callNumbers = nullptr;
                  goto callScript;
               }
            }
            textStack.takeArguments(entry->mFunctionName, callArgc, callArgv, callNumberMask);
            goto callScript;
         }
         if (FunctionBody && (kindWord & Op::CallResolved) && (kindWord & Op::CallKindMask) &&
             !state.traceOn)
         {
            // A method or parent call resolved at this site.
            textStack.takeArguments(entry->mFunctionName, callArgc, callArgv, callNumberMask);
            callAt = ip - 1;
            goto resolvedMethodCall;
         }
         if ((kindWord & (Op::CallKindMask | Op::CallResolved)) == (Op::CallResolved | 1) &&
             !noCalls && !state.traceOn)
            ip = executeResolvedMethodCall(*act, ip - 1);
         else
            ip = executeCall(*act, ip - 1);
         if (ip == CallPending)
            goto enterPendingCall;
         SYNC_IN();
         if (state.unwinding)
            goto unwind;
         NEXT();
      }
      // A method call (kind 1) or parent call (kind 2) whose site holds
      // its function, the arguments taken: a method on an object named by
      // its id, of the namespace the site holds, and a parent call from a
      // function of the parent namespace the site holds, both under the
      // site's lookup sequence, go straight to a script function; anything
      // else takes the ordinary way from the arguments taken.
      resolvedMethodCall: __attribute__((unused));
      {
         const bool placed = callArgumentsPlaced;
         callArgumentsPlaced = true;
         const CodeWord* const site = words + callAt;
         Namespace::Entry* const entry =
             reinterpret_cast<Namespace::Entry*>(uintptr_t(site[3] & ~CodeWord(7)));
         const bool method = (site[3] & Op::CallKindMask) == 1;
         SimObject* object = nullptr;
         const Namespace* holder;
         if (method)
         {
            object = (callNumberMask & 2) && textStack.mArgNumbers[1] >= 0
                         ? Sim::lookUpObjectById(U32(textStack.mArgNumbers[1]))
                         : nullptr;
            holder = object ? object->getNamespace() : nullptr;
         }
         else
            holder = act->thisNamespace ? act->thisNamespace->mParent : nullptr;
         if (holder && site[2] == CodeWord(reinterpret_cast<uintptr_t>(holder)) &&
             U32(site[1]) == Namespace::lookupSequence() && entry->mRunsScript)
         {
            callEntry = entry;
            callResume = callAt + 4;
            callRestoresThis = method;
            if (method)
            {
               callSavedThis = state.thisObject;
               state.thisObject = object;
            }
            goto callNested;
         }
         // The cells bound (if any) are not the function's that runs.
         callNumbers = textStack.mArgNumbers;
         if (!placed)
         {
            // Numbers made without a frame get the rooms their texts are
            // written into.
            textStack.placeNumberArguments(callArgc - 1);
         }
         ip = method ? callResolvedMethod(*act, callAt, callArgc, callArgv, callNumberMask)
                     : continueCall(*act, callAt, entry->mFunctionName, nullptr, callArgc,
                                    callArgv, callNumberMask);
         if (ip == CallPending)
            goto enterPendingCall;
         SYNC_IN();
         if (state.unwinding)
            goto unwind;
         NEXT();
      }
      // A call site at callAt reaching a script function, its arguments
      // taken and the stack tops written back: one copy of the call for
      // every way there.
      callScript:
         if constexpr (FunctionBody)
         {
            callResume = callAt + 4;
            callRestoresThis = false;
            goto callNested;
         }
         else
         {
            SYNC_OUT();
            ip = callScriptFunction(*act, callAt + 4, *callEntry, callArgc, callArgv,
                                    callNumberMask);
            SYNC_IN();
            if (state.unwinding)
               goto unwind;
            NEXT();
         }
      // A call a helper left to the loop (see PendingCall).
      enterPendingCall:
      {
         const PendingCall& pending = act->pending;
         callEntry = pending.function;
         callArgc = pending.argc;
         callArgv = pending.argv;
         callNumberMask = pending.numberMask;
         callResume = pending.next;
         callRestoresThis = pending.restoresThis;
         callSavedThis = pending.savedThis;
         SYNC_IN();
         if (state.unwinding)
            goto unwind;
      }
      // The caller keeps what its code goes on with; the function starts.
      callNested: __attribute__((unused));
         callWanted = resultWantedAfter(*act, words[callResume]);
         goto enterFunction;

      // A number closing the last argument of a call that follows at
      // once: the common call (as L_Call takes it) gets it without the
      // argument's segment being opened and taken again; any other call
      // runs as it is, after the argument is closed.
      callWithNumber:
      {
         const CodeWord kindWord = words[ip + 3];
         Namespace::Entry* const entry =
             reinterpret_cast<Namespace::Entry*>(uintptr_t(kindWord & ~CodeWord(7)));
         if ((kindWord & (Op::CallKindMask | Op::CallResolved)) == Op::CallResolved &&
             U32(words[ip + 1]) == Namespace::lookupSequence() && !noCalls &&
             entry->mRunsScript && !state.traceOn &&
             textStack.takeArgumentsWithNumber(entry->mFunctionName, lastArgument, callArgc,
                                               callArgv, callNumberMask))
         {
            if (act->frame)
            {
               act->frame->code = act->unit;
               act->frame->ip = ip;
            }
            callAt = ip;
            callEntry = entry;
            goto callScript;
         }
         if (FunctionBody && (kindWord & Op::CallResolved) && (kindWord & Op::CallKindMask) &&
             !state.traceOn &&
             textStack.takeArgumentsWithNumber(entry->mFunctionName, lastArgument, callArgc,
                                               callArgv, callNumberMask))
         {
            // A method or parent call resolved at this site.
            act->frame->code = act->unit;
            act->frame->ip = ip;
            SYNC_OUT();
            callAt = ip;
            goto resolvedMethodCall;
         }
         if ((kindWord & (Op::CallKindMask | Op::CallResolved)) == (Op::CallResolved | 1) &&
             !noCalls && !state.traceOn)
         {
            if (act->frame)
            {
               act->frame->code = act->unit;
               act->frame->ip = ip;
            }
            SYNC_OUT();
            if (const U32 resume = executeResolvedMethodCallWithNumber(*act, ip, lastArgument))
            {
               ip = resume;
               if (ip == CallPending)
                  goto enterPendingCall;
               SYNC_IN();
               if (state.unwinding)
                  goto unwind;
               NEXT();
            }
         }
         textStack.advanceWithNumber(lastArgument);
         NEXT();
      }

      // A script function starts (callEntry and the other call registers
      // set, the caller's stack tops current): its record is the next
      // depth's, its frame gets its parameters, and its code runs here.
      enterFunction:
      {
         const S32* const numbers = callNumbers;
         callNumbers = textStack.mArgNumbers;
         textStack.clearFunctionOffset();
         const U32 depth = state.callDepth + 1;
         if (depth > EvalState::MaxCallDepth)
         {
            // Reported where the call was made: the caller's frame holds the position.
            Dictionary* const callerFrame = state.innermostFrame();
            const char* position = callerFrame && callerFrame->code
                                       ? callerFrame->code->getFileLine(callerFrame->ip)
                                       : callEntry->mCode->getFileLine(callEntry->mFunctionOffset);
            Con::errorf("%s: script calls nested deeper than %d; the script stops here.",
                        position, S32(EvalState::MaxCallDepth));
            state.unwinding = state.callDepth != 0;
            if (!act)
               return Outcome();
            if (callRestoresThis)
               state.thisObject = callSavedThis;
            goto unwind;
         }
         state.callDepth = depth;
         Activation* callee = &sFunctionRecords[depth];
         // An opaque value to the compiler: kept in a register (or a
         // spill) rather than worked out again from the depth at every use.
         __asm__("" : "+r"(callee));
         // What depends on the function alone stays in the record from
         // the last activation of the same function at this depth while
         // no function has been defined since (a definition moves the
         // lookup sequence on, and only it gives an entry other code).
         const U32 sequence = Namespace::lookupSequence();
         if (callee->startedEntry != callEntry || callee->startedSequence != sequence)
         {
            CodeBlock* const unit = callEntry->mCode;
            callee->startedEntry = callEntry;
            callee->startedSequence = sequence;
            callee->unit = unit;
            callee->code = unit->code;
            callee->thisNamespace = callEntry->mNamespace;
            callee->packageName = callEntry->mPackage;
            callee->strings = unit->bodyStrings;
            callee->floats = unit->bodyFloats;
            callee->bodyStart = callEntry->mFunctionOffset + callEntry->mParamCount + 6;
         }
         CodeBlock* const calleeUnit = callee->unit;
         words = callee->code;
         Namespace* const ns = callee->thisNamespace;
         callee->nested = act != nullptr;
         callee->resumeAt = callResume;
         callee->restoresThis = callRestoresThis;
         callee->savedThis = callSavedThis;
         callee->functionName = callArgv[0];
         callee->intBase = intTop;
         callee->floatBase = floatTop;
         callee->declarationBase = state.declarationTop;
         callee->resultWanted = callWanted;
         callee->outcome.isNumber = false;
         // Unwinding goes back through every activation of the loop: the
         // first one puts the string stack back as it found it.
         if (!act)
            callee->textMark = textStack.mark();
         // A function of the unit that runs already (a recursion, a call
         // within one file) needs no hold of its own: its caller holds the
         // unit until after this activation ends.
         callee->holdsUnit = state.runningUnit != calleeUnit;
         if (callee->holdsUnit)
         {
            callee->savedUnit = state.runningUnit;
            calleeUnit->addReference();
            setRunningUnit(calleeUnit);
         }
         Dictionary* frame;
         if (!numbers)
         {
            // Bound at the call site, which binds only untraced calls.
            frame = state.pushFramePrepared();
         }
         else
         {
            ip = callEntry->mFunctionOffset;
            const U32 paramCount = callEntry->mParamCount;
            const U32 slotCount = callEntry->mSlotCount;
            U32 boundCount = callArgc - 1;
            if (boundCount > paramCount)
               boundCount = paramCount;
            if (state.traceOn)
               printTraceLine("Entering ", callee->packageName, ns, callee->functionName,
                              boundCount, callArgv + 1, nullptr);
            // A frame the function's last activation prepared keeps its
            // scope names and the names of its parameters' cells.
            if (slotCount && (frame = state.pushPreparedFrame(callEntry, sequence, slotCount)))
               bindCells<false>(*frame, words + ip + 6, boundCount, callArgv, callNumberMask,
                                numbers);
            else
            {
               // The declaration's name word is the interned function name.
               frame = state.pushFrame(identifier(words[ip]), ns, slotCount);
               if (slotCount)
               {
                  bindCells<true>(*frame, words + ip + 6, boundCount, callArgv, callNumberMask,
                                  numbers);
                  if (boundCount < paramCount)
                     nameParameterCells(*frame, words + ip + 6, boundCount, paramCount);
                  frame->preparedFor = callEntry;
                  frame->preparedSequence = sequence;
               }
               else
                  bindParameters(*frame, words + ip + 6, boundCount, callArgv, callNumberMask,
                                 numbers);
            }
         }
         ip = callee->bodyStart;
         callee->frame = frame;
         callee->cache = &frame->hashTable->selections;
         localSlots = frame->hashTable->localSlots;
         callee->localSlots = localSlots;
         callee->currentObject = nullptr;
         callee->currentField = nullptr;
         callee->hasFieldIndex = false;
         act = callee;
         NEXT();
      }

      // A function that ended (see finish) goes back to the activation
      // that called it in this loop, which takes its result.
      returnToCaller: __attribute__((unused));
      {
         const Activation* const callee = act;
         act = sFunctionRecords + (callee - sFunctionRecords) - 1;
         words = act->code;
         localSlots = act->localSlots;
         // finish left the stack tops at the callee's bases.
         intTop = callee->intBase;
         floatTop = callee->floatBase;
         if (callee->restoresThis)
            state.thisObject = callee->savedThis;
         if (state.unwinding)
            goto unwind;
         ip = callee->resumeAt;
         const Outcome& result = callee->outcome;
         if (result.isNumber)
         {
            // Most results go into arithmetic (floating) or close an
            // argument of the next call (f(g(x))): those are tested first.
            const U32 after = U32(U8(words[ip]));
            if (after == Op::StringToFloat)
            {
               ++ip;
               PUSH_FLOAT(result.asFloat);
            }
            else if (after == Op::PushArgument)
            {
               const CodeWord closing = words[ip];
               ++ip;
               const U32 held = act->heldCount;
               if ((closing & Op::HeldArgument) && held - 1 < Op::Fused::MaxHeldArguments)
               {
                  act->heldNumbers[held - 1] = S32(result.asInt);
                  act->heldCount = U8(held + 1);
                  // As closing the argument leaves it.
                  textStack.clearText();
                  if (closing & Op::LastHeldArgument)
                     goto heldCall;
               }
               else
                  textStack.advanceWithNumber(S32(result.asInt));
            }
            else if (after == Op::StringToInt)
            {
               ++ip;
               PUSH_INT(S64(result.asInt));
            }
            else
            {
               act->outcome = result;
               // return f(...): this activation ends with the result.
               if (after == Op::Return)
                  goto finish;
            }
         }
         else if (U32(U8(words[ip])) == Op::Return)
            goto finish;
         NEXT();
      }

      // The call at ip of a NestedCall, its arguments' numbers held (see
      // bindHeldArguments); any other call gets them in a frame on the
      // string stack and runs as it is.
      heldCall: __attribute__((unused));
      {
         if (Namespace::Entry* const entry = bindHeldArguments(*act, words + ip))
         {
            if (act->frame)
            {
               act->frame->code = act->unit;
               act->frame->ip = ip;
            }
            // The function pushes the frame as it is: the count and the
            // numbers are not read.
            textStack.mArgV[0] = entry->mFunctionName;
            callArgv = textStack.mArgV;
            callNumbers = nullptr;
            callEntry = entry;
            callAt = ip;
            goto callScript;
         }
         openHeldFrame(*act, false);
         NEXT();
      }

      L_StringAdvance:
         textStack.advance();
         NEXT();
      L_StringAdvanceWithChar:
         textStack.advanceWithChar(char(words[ip]));
         ++ip;
         NEXT();
      L_StringAdvanceWithUnderscore:
         textStack.advanceWithChar('_');
         NEXT();
      L_PushArgument:
         // An argument of a NestedCall that came back as no number: the
         // frame of the numbers held before it is opened first.
         if (FunctionBody && (words[ip - 1] & Op::HeldArgument) && act->heldCount)
         {
            openHeldFrame(*act, true);
            textStack.advanceWithChar(0);
            NEXT();
         }
      L_StringAdvanceWithNul:
         textStack.advanceWithChar(0);
         NEXT();
      L_StringRewind:
         textStack.rewind();
         NEXT();
      L_StringTerminateRewind:
         textStack.terminateAndRewind();
         NEXT();
      L_StringCompare:
      {
         bool equal = textStack.compareTop();
         PUSH_INT(equal ? 1 : 0);
         NEXT();
      }
      L_PushCallFrame:
         if (words[ip - 1] >> Op::Fused::FormShift)
         {
            goto* fusedForms[U8(words[ip - 1] >> Op::Fused::FormShift)];
         }
      pushCallFrame:
         // Each word is looked at only once the ones before it are known
         // to be instructions of this region (it ends with Return).
         if (U32(words[ip]) == Op::PushIdentifier && U32(words[ip + 2]) == Op::PushArgument &&
             (U32(words[ip + 3]) == Op::PushStringConstant ||
              U32(words[ip + 3]) == Op::PushIdentifier) &&
             U32(words[ip + 5]) == Op::PushArgument && U32(words[ip + 6]) == Op::CreateObject)
            goto newObject;
         textStack.openCallFrame();
         NEXT();
      // new Class(name) { ... } with both names written in the script: the
      // object is made from the names themselves, without their texts going
      // through a call frame, which is left as taking its arguments leaves
      // it (the current text emptied).
      newObject:
      {
         const char* argv[3];
         argv[0] = nullptr;
         const StringTableEntry className = identifier(words[ip + 1]);
         argv[1] = className ? className : "";
         if (U32(words[ip + 3]) == Op::PushStringConstant)
            argv[2] = act->strings + words[ip + 4];
         else
         {
            const StringTableEntry objectName = identifier(words[ip + 4]);
            argv[2] = objectName ? objectName : "";
         }
         textStack.mLen = 0;
         SYNC_OUT();
         ip = createObjectFrom(*act, ip + 6, 3, argv, className != nullptr);
         SYNC_IN();
         if (state.unwinding)
            goto unwind;
         NEXT();
      }

      L_Breakpoint:
      {
         if (Dictionary* frame = state.innermostFrame())
         {
            frame->code = act->unit;
            frame->ip = ip - 1;
         }
         U32 line, instruction;
         act->unit->lineAtPosition(ip - 1, line, instruction);
         if (instruction >= Op::Breakpoint)
            goto finish;
         op = instruction;
         goto* dispatchTable[op];
      }

   }

intOverflow:
   SYNC_OUT();
   abortScript(*act, ip - 1, "integer stack overflow");
   goto unwind;
floatOverflow:
   SYNC_OUT();
   abortScript(*act, ip - 1, "float stack overflow");
   goto unwind;
textOverflow:
   SYNC_OUT();
   abortScript(*act, ip - 1, "string stack overflow");
   goto unwind;

unwind:
   // A NestedCall left open holds nothing any more.
   act->heldCount = 0;
   closeDeclarations(act->declarationBase);
   if (!act->nested)
      textStack.restore(act->textMark);

finish:
#undef SYNC_OUT
#undef SYNC_IN
#undef POP_INT
#undef POP_FLOAT
#undef PUSH_INT
#undef PUSH_FLOAT
#undef INT_BINARY
#undef DROP_AFTER_STORE
#undef FLOAT_COMPARE
#undef FLOAT_COMPARE_RESULT
#undef FLOAT_BINARY
#undef FLOAT_BINARY_RESULT
#undef LOAD_AFTER_SELECT
#undef SELECT_BY_SLOT
#undef SELECT_OBJECT_BY_ID
#undef LOAD_FIELD_TEXT
#undef FIELD_HOLDS_WHOLE
#undef STORE_FIELD_WHOLE
#undef RETURN_NUMBER_IF_WANTED
#undef FLOAT_TO_TEXT
#undef ADVANCE_WITH_NUMBER_IF_ARGUMENT
#undef RETURN_WHOLE_IF_WANTED
#undef RETURN_RESULT_IF_WANTED
#undef JUMP_IF
#undef NEXT
   if (state.declarationTop > act->declarationBase)
      closeDeclarations(act->declarationBase);

   if constexpr (FunctionBody)
   {
      state.popFunctionFrame();
      if (state.traceOn)
         printTraceLine("Leaving ", act->packageName, act->thisNamespace, act->functionName, 0,
                        nullptr, textStack.getText());
   }
   else
   {
      if (pushedFrame)
         state.popFrame();
      memFree(act->unit->scriptStrings);
      memFree(act->unit->scriptFloats);
      act->unit->scriptStrings = nullptr;
      act->unit->scriptFloats = nullptr;
      act->unit->scriptStringsSize = 0;
      act->unit->scriptFloatCount = 0;
   }

   if (--state.callDepth == 0)
      state.unwinding = false;
   if (state.unwinding)
      act->outcome.isNumber = false;
   if (act->holdsUnit)
   {
      setRunningUnit(act->savedUnit);
      act->unit->releaseReference();
   }
   // Whatever this activation left on the value stacks is its own.  A
   // caller in this loop takes the tops back into its registers from the
   // record (returnToCaller); the state's are for whoever started the loop.
   if constexpr (FunctionBody)
      if (act->nested)
         goto returnToCaller;
   state.intTop = act->intBase;
   state.floatTop = act->floatBase;
   return act->outcome;
}

} // namespace

Outcome Interp::execute(CodeBlock* unit, const Invocation& call)
{
   if (call.function)
      return executeFunction(unit, call);
   return runActivation<false>(unit, call);
}

Outcome Interp::executeFunction(CodeBlock* unit, const Invocation& call)
{
   return runActivation<true>(unit, call);
}
