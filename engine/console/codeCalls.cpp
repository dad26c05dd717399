// Function and method calls of the interpreter (CallUnresolved, Call).
//
// A call of a global or namespace-qualified function resolves its entry the
// first time it runs and keeps it in the code words (console/opcodes.h
// gives the resolved layout), together with the namespace sequence it was
// found under: any later change of namespaces, entries or packages moves the
// sequence on, and the site then looks the name up again, so a package
// activated after the first call still takes effect.  A method call keeps
// its function the same way for the namespace of the object it last ran on.
// Parent calls look the name up each time, with its hash worked out once.
//
// Native results that the next instruction converts to a number go straight
// to the value stack, skipping the text round trip.
#include "console/console.h"
#include "console/consoleDictionary.h"
#include "console/consoleNamespace.h"
#include "console/interpreter_local.h"
#include "console/sim.h"
#include "console/simObject.h"
#include "console/textStack.h"
#include "core/stringTable.h"
#include "platform/platform.h"

using namespace Interp;

namespace {

const char* nameOf(const Namespace* ns) { return ns && ns->mName ? ns->mName : ""; }

inline CodeWord pointerWord(const void* pointer) { return CodeWord(reinterpret_cast<uintptr_t>(pointer)); }

/// "  Object %s(%d) %s": the object and its namespace chain.  Out of line,
/// so that its buffer stays out of the stack frame of every call.
[[gnu::noinline]] void describeObject(SimObject* object)
{
   char chain[1024];
   U32 used = 0;
   chain[0] = 0;
   for (Namespace* ns = object->getNamespace(); ns && used < sizeof(chain) - 1; ns = ns->mParent)
   {
      S32 n = strFormat(chain + used, sizeof(chain) - used, "%s%s", used ? " -> " : "", nameOf(ns));
      if (n < 0)
         break;
      used += U32(n);
   }
   chain[sizeof(chain) - 1] = 0;
   Con::warnf("  Object %s(%d) %s", object->getName() ? object->getName() : "",
              S32(object->getId()), chain);
}

/// Looks up a global or namespace-qualified function for a kind-0 site and
/// keeps the result in the code words; null (with the site unresolved) when
/// there is none.
Namespace::Entry* resolveFunction(CodeWord* code, U32 ip, StringTableEntry name, Namespace* ns)
{
   Namespace::Entry* entry = name ? ns->lookup(name) : nullptr;
   if (!entry)
   {
      code[ip + 1] = Compiler::wordFromIdentifier(name);
      code[ip + 2] = Compiler::wordFromIdentifier(ns->mName);
      code[ip + 3] = 0;
      return nullptr;
   }
   // A breakpoint armed on the call keeps its word; the operands alone say
   // the site is resolved.
   if (code[ip] == Op::CallUnresolved)
      code[ip] = Op::Call;
   code[ip + 1] = Namespace::lookupSequence();
   code[ip + 2] = pointerWord(ns);
   code[ip + 3] = pointerWord(entry) | Op::CallResolved;
   return entry;
}

inline U32 nameHash(CodeWord* kindWord, StringTableEntry name)
{
   if (!(*kindWord & Op::CallHashed))
      *kindWord = (*kindWord & Op::CallKindMask) | Op::CallHashed |
                  (CodeWord(StringTable::hashString(name ? name : "")) << 32);
   return U32(*kindWord >> 32);
}

/// The function name of a method or parent call site, resolved or not.
inline StringTableEntry methodName(const CodeWord* code, U32 ip)
{
   if (code[ip + 3] & Op::CallResolved)
      return reinterpret_cast<const Namespace::Entry*>(uintptr_t(code[ip + 3] & ~CodeWord(7)))
          ->mFunctionName;
   return identifier(code[ip + 1]);
}

/// The function a method call site reaches in the namespace of its object
/// (a parent call site: in the parent namespace of the running function),
/// from the site's words while they hold for that namespace, else looked up
/// and kept there.
Namespace::Entry* findMethod(CodeWord* code, U32 ip, StringTableEntry name, Namespace* ns)
{
   CodeWord& kindWord = code[ip + 3];
   const CodeWord kind = kindWord & Op::CallKindMask;
   if (kindWord & Op::CallResolved)
   {
      if (code[ip + 2] == pointerWord(ns) && U32(code[ip + 1]) == Namespace::lookupSequence())
         return reinterpret_cast<Namespace::Entry*>(uintptr_t(kindWord & ~CodeWord(7)));
   }
   else if (!name)
      return nullptr;
   const U32 hash = kindWord & Op::CallResolved ? U32(code[ip + 1] >> 32) : nameHash(&kindWord, name);
   Namespace::Entry* entry = ns ? ns->lookup(name, hash) : nullptr;
   if (!entry)
   {
      code[ip + 1] = Compiler::wordFromIdentifier(name);
      code[ip + 2] = 0;
      kindWord = kind | Op::CallHashed | (CodeWord(hash) << 32);
      return nullptr;
   }
   code[ip + 1] = Namespace::lookupSequence() | (CodeWord(hash) << 32);
   code[ip + 2] = pointerWord(ns);
   kindWord = pointerWord(entry) | Op::CallResolved | kind;
   return entry;
}

/// Leaves a native number result where the next instruction wants it.
/// Gives the position to continue at.
template <class T>
U32 foldNumber(Activation& act, U32 next, T value, bool isFloat)
{
   switch (U32(U8(act.code[next])))
   {
   case Op::StringToInt:
      pushInt(act, next, isFloat ? truncateToInt(F64(value)) : S64(value));
      return next + 1;
   case Op::StringToFloat:
      pushFloat(act, next, F64(value));
      return next + 1;
   case Op::DropString:
      return next + 1;
   default:
      if (isFloat)
         gEvalState.textStack.setFloatValue(F64(value));
      else
         gEvalState.textStack.setIntValue(S32(value));
      return next;
   }
}

/// Calls a native (a callback entry, its argument count and object
/// checked) with the texts of its arguments, and leaves its result where
/// the code after the call at ip wants it; gives the position to go on at.
U32 runNative(Activation& act, U32 ip, const Namespace::Entry& entry, SimObject* object, U32 argc,
              const char** argv, StringTableEntry name)
{
   const U32 next = ip + 4;
   switch (entry.mType)
   {
   case Namespace::Entry::StringCallbackType:
   {
      const char* result = entry.cb.mStringCallbackFunc(object, S32(argc), argv);
      if (result && result == gEvalState.textStack.getText())
         gEvalState.textStack.setTextLength(U32(strLength(result)));
      else
         gEvalState.textStack.setText(result);
      return next;
   }
   case Namespace::Entry::IntCallbackType:
      return foldNumber(act, next, entry.cb.mIntCallbackFunc(object, S32(argc), argv), false);
   case Namespace::Entry::FloatCallbackType:
      return foldNumber(act, next, entry.cb.mFloatCallbackFunc(object, S32(argc), argv), true);
   case Namespace::Entry::BoolCallbackType:
      return foldNumber(act, next,
                        S32(entry.cb.mBoolCallbackFunc(object, S32(argc), argv) ? 1 : 0), false);
   default:
      entry.cb.mVoidCallbackFunc(object, S32(argc), argv);
      if (U32(U8(act.code[next])) != Op::DropString)
         Con::warnf("%s: Call to %s in %s uses result of void function call.",
                    act.unit->getFileLine(ip), name, act.functionName ? act.functionName : "");
      gEvalState.textStack.setText(nullptr);
      return next;
   }
}

} // namespace

U32 Interp::executeCall(Activation& act, U32 ip)
{
   CodeWord* const code = act.code;
   const U32 next = ip + 4;
   const U32 kind = U32(code[ip + 3] & Op::CallKindMask);
   Namespace::Entry* entry = nullptr;
   StringTableEntry name;

   if (kind == 0)
   {
      Namespace* ns;
      if (code[ip + 3] & Op::CallResolved)
      {
         entry = reinterpret_cast<Namespace::Entry*>(uintptr_t(code[ip + 3] & ~CodeWord(7)));
         ns = reinterpret_cast<Namespace*>(uintptr_t(code[ip + 2]));
         name = entry->mFunctionName;
         if (U32(code[ip + 1]) != Namespace::lookupSequence())
            entry = resolveFunction(code, ip, name, ns);
      }
      else
      {
         name = identifier(code[ip + 1]);
         StringTableEntry nsName = identifier(code[ip + 2]);
         ns = nsName ? Namespace::find(nsName) : Namespace::global();
         entry = resolveFunction(code, ip, name, ns);
      }
      if (!entry)
      {
         Con::warnf("%s: Unable to find function %s%s%s", act.unit->getFileLine(ip), nameOf(ns),
                    ns->mName ? "::" : "", name ? name : "");
         U32 argc;
         const char** argv;
         gEvalState.textStack.takeArguments(name, argc, argv);
         return next;
      }
   }
   else
      name = methodName(code, ip);

   U32 argc;
   const char** argv;
   U32 numberMask;
   gEvalState.textStack.takeArguments(name, argc, argv, numberMask);
   return continueCall(act, ip, name, entry, argc, argv, numberMask);
}

U32 Interp::executeResolvedMethodCall(Activation& act, U32 ip)
{
   const Namespace::Entry* const entry =
       reinterpret_cast<Namespace::Entry*>(uintptr_t(act.code[ip + 3] & ~CodeWord(7)));
   U32 argc;
   const char** argv;
   U32 numberMask;
   gEvalState.textStack.takeArguments(entry->mFunctionName, argc, argv, numberMask);
   return callResolvedMethod(act, ip, argc, argv, numberMask);
}

U32 Interp::executeResolvedMethodCallWithNumber(Activation& act, U32 ip, S32 number)
{
   const Namespace::Entry* const entry =
       reinterpret_cast<Namespace::Entry*>(uintptr_t(act.code[ip + 3] & ~CodeWord(7)));
   U32 argc;
   const char** argv;
   U32 numberMask;
   if (!gEvalState.textStack.takeArgumentsWithNumber(entry->mFunctionName, number, argc, argv,
                                                     numberMask))
      return 0;
   return callResolvedMethod(act, ip, argc, argv, numberMask);
}

U32 Interp::callResolvedMethod(Activation& act, U32 ip, U32 argc, const char** argv,
                               U32 numberMask)
{
   // An object named by a number argument, of the namespace the site holds
   // under the same lookup sequence, goes straight to the script function.
   const CodeWord* const code = act.code;
   Namespace::Entry* const entry =
       reinterpret_cast<Namespace::Entry*>(uintptr_t(code[ip + 3] & ~CodeWord(7)));
   TextStack& textStack = gEvalState.textStack;
   SimObject* const object = (numberMask & 2) && textStack.mArgNumbers[1] >= 0
                                 ? Sim::lookUpObjectById(U32(textStack.mArgNumbers[1]))
                                 : nullptr;
   if (!object || code[ip + 2] != pointerWord(object->getNamespace()) ||
       U32(code[ip + 1]) != Namespace::lookupSequence())
      return continueCall(act, ip, entry->mFunctionName, nullptr, argc, argv, numberMask);
   if (entry->mType >= Namespace::Entry::StringCallbackType &&
       entry->mType <= Namespace::Entry::BoolCallbackType)
   {
      // A native method (%obj.delete()) that takes the object and this
      // many arguments is called as continueCall would call it, without
      // the object and the method looked up again.
      // An object of the class taken last, for the same namespace class, is
      // taken without the call (takesObject's own answer for it).
      const AbstractClassRep* const objectClass = object->getClassRep();
      const bool taken = (objectClass && objectClass == entry->mTakenClass && entry->mNamespace &&
                          entry->mNamespace->mClassRep == entry->mTakenFor) ||
                         entry->takesObject(object);
      if (act.noCalls || !entry->argCountOk(S32(argc)) || !taken)
         return continueCall(act, ip, entry->mFunctionName, nullptr, argc, argv, numberMask);
      // The object was found by the number argv[1] holds: its own id text
      // is that number's text (the room is as large as the text's room).
      static_assert(SimObject::IdTextSize == 12 && TextStack::NumberRoom == 12, "an id text fills a room");
      const char* const idText = object->getIdText();
      char* const room = const_cast<char*>(argv[1]);
      U64 head;
      U32 tail;
      __builtin_memcpy(&head, idText, 8);
      __builtin_memcpy(&tail, idText + 8, 4);
      __builtin_memcpy(room, &head, 8);
      __builtin_memcpy(room + 8, &tail, 4);
      if (numberMask & ~2u)
         textStack.writeNumberArguments(argv, numberMask & ~2u);
      // The string stack hands every call the same vector (see continueCall).
      // (The object came from argv[1]: there are two at least.)
      const char* copied[TextStack::MaxArgs];
      copied[0] = argv[0];
      copied[1] = argv[1];
      for (U32 i = 2; i < argc; ++i)
         copied[i] = argv[i];
      SimObject* const savedThis = gEvalState.thisObject;
      gEvalState.thisObject = object;
      const U32 resume = runNative(act, ip, *entry, object, argc, copied, entry->mFunctionName);
      gEvalState.thisObject = savedThis;
      return resume;
   }
   if (entry->mType != Namespace::Entry::ScriptFunctionType || !entry->mFunctionOffset ||
       !entry->mCode)
      return continueCall(act, ip, entry->mFunctionName, nullptr, argc, argv, numberMask);
   SimObject* const savedThis = gEvalState.thisObject;
   gEvalState.thisObject = object;
   const U32 resume = callScriptFunction(act, ip + 4, *entry, argc, argv, numberMask);
   if (resume == CallPending)
   {
      act.pending.restoresThis = true;
      act.pending.savedThis = savedThis;
   }
   else
      gEvalState.thisObject = savedThis;
   return resume;
}

U32 Interp::continueCall(Activation& act, U32 ip, StringTableEntry name, Namespace::Entry* entry,
                         U32 argc, const char** argv, U32 numberMask)
{
   CodeWord* const code = act.code;
   const U32 next = ip + 4;
   const U32 kind = U32(code[ip + 3] & Op::CallKindMask);
   TextStack& textStack = gEvalState.textStack;
   SimObject* const savedThis = gEvalState.thisObject;
   SimObject* object = nullptr;
   if (kind == 1)
   {
      // An object named by a number argument is found by that id, as its
      // text would find it.
      if (argc <= 1)
         object = nullptr;
      else if ((numberMask & 2) && textStack.mArgNumbers[1] >= 0)
         object = Sim::lookUpObjectById(U32(textStack.mArgNumbers[1]));
      else
      {
         textStack.writeNumberArguments(argv, numberMask & 2);
         numberMask &= ~2u;
         object = findObjectByText(argv[1]);
      }
      gEvalState.thisObject = object;
      if (!object)
      {
         // The this object stays none after this warning.
         textStack.writeNumberArguments(argv, numberMask & 2);
         Con::warnf("%s: Unable to find object: '%s' attempting to call function '%s'",
                    act.unit->getFileLine(ip), argc > 1 ? argv[1] : "", name ? name : "");
         return next;
      }
      entry = findMethod(code, ip, name, object->getNamespace());
   }
   else if (kind == 2)
   {
      Namespace* parent = act.thisNamespace ? act.thisNamespace->mParent : nullptr;
      entry = parent ? findMethod(code, ip, name, parent) : nullptr;
   }

   // The string stack hands every call the same vector; a native that calls
   // back into script must still read its own arguments afterwards.  A
   // script function reads them only as it starts, before it can call
   // anything (tracing aside: its lines go to listeners).
   // Only a script function that starts untraced takes numbers for arguments.
   if (numberMask && (!entry || entry->mType != Namespace::Entry::ScriptFunctionType ||
                      gEvalState.traceOn || act.noCalls))
   {
      textStack.writeNumberArguments(argv, numberMask);
      numberMask = 0;
   }
   const char* copied[TextStack::MaxArgs];
   if (entry && (entry->mType != Namespace::Entry::ScriptFunctionType || gEvalState.traceOn))
   {
      for (U32 i = 0; i < argc; ++i)
         copied[i] = argv[i];
      argv = copied;
   }

   U32 resume = next;
   if (!entry)
   {
      if (!act.noCalls)
      {
         Con::warnf("%s: Unknown command %s.", act.unit->getFileLine(ip), name ? name : "");
         if (kind == 1)
            describeObject(object);
      }
      gEvalState.textStack.setText(nullptr);
   }
   else if (act.noCalls)
      gEvalState.textStack.setText(nullptr);
   else if (entry->mType == Namespace::Entry::ScriptFunctionType)
   {
      if (!entry->mFunctionOffset || !entry->mCode)
         gEvalState.textStack.setText(nullptr);
      else
         resume = callScriptFunction(act, next, *entry, argc, argv, numberMask);
   }
   else if (!entry->argCountOk(S32(argc)))
   {
      const char* position = act.unit->getFileLine(ip);
      Con::warnfCategory(Con::Script, "%s: %s::%s - wrong number of arguments.", position,
                         nameOf(entry->mNamespace), name);
      position = act.unit->getFileLine(ip);
      Con::warnfCategory(Con::Script, "%s: usage: %s", position,
                         entry->mUsage ? entry->mUsage : "");
   }
   else if (entry->mType >= Namespace::Entry::StringCallbackType &&
            entry->mType <= Namespace::Entry::BoolCallbackType)
   {
      if (kind != 1)
      {
         // A class method reached as a function acts on the object its
         // first argument names, never on a stale or missing this object.
         object = savedThis;
         if (entry->mNeedsNoObject)
            object = nullptr;
         else if (entry->mNamespace && entry->mNamespace->mName)
         {
            object = argc > 1 ? findObjectByText(argv[1]) : nullptr;
            if (!object)
            {
               Con::warnf("%s: Unable to find object: '%s' attempting to call function '%s'",
                          act.unit->getFileLine(ip), argc > 1 ? argv[1] : "", name);
               return next;
            }
         }
      }
      // The method's body takes the object as its own class: an object of
      // another class named here, or one whose script names link it under
      // another class's namespace, would be misread.
      if (!entry->takesObject(object))
      {
         Con::warnf("%s: Object '%s' is of class %s, not %s, attempting to call function '%s'",
                    act.unit->getFileLine(ip), argv[1], object->getClassName(),
                    entry->mNamespace->mClassRep->getClassName(), name);
         return next;
      }
      resume = runNative(act, ip, *entry, object, argc, argv, name);
   }

   if (kind == 1)
   {
      if (resume == CallPending)
      {
         act.pending.restoresThis = true;
         act.pending.savedThis = savedThis;
      }
      else
         gEvalState.thisObject = savedThis;
   }
   return resume;
}
