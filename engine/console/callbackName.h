#pragma once
// Callback names: a name the engine calls script by again and again (a
// class's "onDamage", the combat queue's "AttackDequeued") kept at its call
// site with what the last lookup found for it.  The call then neither
// compares nor hashes the name's text: the namespace it was found in last,
// while no namespace, entry or package has changed since, gives the entry
// (or its absence) at once, and another namespace is asked by the interned
// name's pointer.  The calls give what Con::executefObject and Con::executef
// give by the same text.
//
//    static Con::CallbackName sOnDamage{"onDamage"};
//    Con::executefObject(data, sOnDamage, id, loss);
//
// Main thread only, as every lookup (Con::executef by such a name from
// another thread is handed over by its text, as any other).
#include "console/console.h"
#include "console/consoleNamespace.h"
#include "core/stringTable.h"

namespace Con {

class CallbackName
{
public:
   constexpr explicit CallbackName(const char* text) : mText(text) {}
   CallbackName(const CallbackName&) = delete;
   CallbackName& operator=(const CallbackName&) = delete;

   /// The name as the call site wrote it.
   const char* text() const { return mText; }

   /// The entry of the name visible from the namespace, or nullptr.
   Namespace::Entry* find(Namespace* ns)
   {
      if (ns == mNamespace && mSequence == Namespace::lookupSequence() &&
          mGeneration == StringTable::generation())
         return mEntry;
      return findAgain(ns);
   }

private:
   Namespace::Entry* findAgain(Namespace* ns);

   const char* mText;
   StringTableEntry mInterned = nullptr;
   /// The string table generation mInterned and the kept answer belong to
   /// (0 before the first lookup: generations start at 1).
   U32 mGeneration = 0;
   Namespace* mNamespace = nullptr;
   U32 mSequence = 0;
   Namespace::Entry* mEntry = nullptr;
};

/// Con::execute by a callback name: argv[0] is the name's text, argv[1]
/// receives the object's id text.
const char* execute(SimObject* object, CallbackName& method, S32 argc, const char** argv);
/// Con::executeGlobal by a callback name: argv[0] is the name's text.
const char* executeGlobal(CallbackName& function, S32 argc, const char** argv);
/// Whether a call of the method on the object would run anything or say
/// something: false only where the object's namespace has no such method,
/// so that a caller may leave the arguments of a call that does nothing
/// unmade (it calls noCallMade() then, as the call would have).
bool mayCall(SimObject* object, CallbackName& method);
/// What a call of a method found nowhere leaves behind: the scratch texts
/// made for its arguments are released.
void noCallMade();

template <class... Args>
inline const char* executefObject(SimObject* object, CallbackName& method, const Args&... args)
{
   static_assert(detail::allTexts<Args...>, "script call arguments are texts");
   static_assert(sizeof...(Args) + 2 <= MaxExecuteArgs, "too many script call arguments");
   const char* argv[] = {method.text(), nullptr, static_cast<const char*>(args)...};
   return execute(object, method, S32(sizeof...(Args) + 2), argv);
}

template <class... Args>
inline const char* executef(CallbackName& function, const Args&... args)
{
   static_assert(detail::allTexts<Args...>, "script call arguments are texts");
   static_assert(sizeof...(Args) + 1 <= MaxExecuteArgs, "too many script call arguments");
   const char* argv[] = {function.text(), static_cast<const char*>(args)...};
   return executeGlobal(function, S32(sizeof...(Args) + 1), argv);
}

} // namespace Con
