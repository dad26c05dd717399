// Registration records of native functions and methods, and their start-up
// walk.  Records push themselves onto one list as static storage is
// initialised, in an order that depends on the linker; start-up sorts them by
// where they were written (source file, then line) so that namespace entry
// order, group brackets and every order derived from them are the same in
// every build.  A namespace lists its native entries in that order.

#include "console/console.h"

#include "console/consoleNamespace.h"
#include "console/console_local.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/tVector.h"

#include <initializer_list>

ConsoleConstructor* ConsoleConstructor::first = nullptr;

void ConsoleConstructor::init(const char* cls, const char* fn, const char* use, S32 minArgs,
                              S32 maxArgs)
{
   sc = nullptr;
   ic = nullptr;
   fc = nullptr;
   vc = nullptr;
   bc = nullptr;
   group = false;
   overload = false;
   mina = minArgs;
   maxa = maxArgs;
   funcName = fn;
   usage = use;
   className = cls;
   next = first;
   first = this;
}

#define CONSOLE_CONSTRUCTOR(CallbackType, member)                                                 \
   ConsoleConstructor::ConsoleConstructor(const char* cls, const char* fn, CallbackType cb,       \
                                          const char* use, S32 minArgs, S32 maxArgs,             \
                                          const char* file, S32 line, bool noObject)             \
       : sourceFile(file), sourceLine(line)                                                      \
   {                                                                                             \
      init(cls, fn, use, minArgs, maxArgs);                                                      \
      member = cb;                                                                               \
      needsNoObject = noObject;                                                                  \
   }

CONSOLE_CONSTRUCTOR(StringCallback, sc)
CONSOLE_CONSTRUCTOR(IntCallback, ic)
CONSOLE_CONSTRUCTOR(FloatCallback, fc)
CONSOLE_CONSTRUCTOR(VoidCallback, vc)
CONSOLE_CONSTRUCTOR(BoolCallback, bc)

#undef CONSOLE_CONSTRUCTOR

ConsoleConstructor::ConsoleConstructor(const char* cls, const char* groupName, const char* use,
                                       const char* file, S32 line)
    : sourceFile(file), sourceLine(line)
{
   init(cls, groupName, use, -1, -2);
   group = true;
}

namespace {

const char* orEmpty(const char* text) { return text ? text : ""; }

int compareRecords(const void* a, const void* b)
{
   const ConsoleConstructor* x = *static_cast<ConsoleConstructor* const*>(a);
   const ConsoleConstructor* y = *static_cast<ConsoleConstructor* const*>(b);
   // The records of one source file share its name's text.
   if (x->sourceFile != y->sourceFile)
      if (int c = strCompare(orEmpty(x->sourceFile), orEmpty(y->sourceFile)))
         return c;
   if (x->sourceLine != y->sourceLine)
      return x->sourceLine < y->sourceLine ? -1 : 1;
   if (int c = strCompare(orEmpty(x->className), orEmpty(y->className)))
      return c;
   return strCompare(orEmpty(x->funcName), orEmpty(y->funcName));
}

bool sameFunction(const ConsoleConstructor* x, const ConsoleConstructor* y)
{
   return strCompareNoCase(orEmpty(x->className), orEmpty(y->className)) == 0 &&
          strCompareNoCase(orEmpty(x->funcName), orEmpty(y->funcName)) == 0;
}

int compareNames(const void* a, const void* b)
{
   const ConsoleConstructor* x = *static_cast<ConsoleConstructor* const*>(a);
   const ConsoleConstructor* y = *static_cast<ConsoleConstructor* const*>(b);
   if (int c = strCompareNoCase(orEmpty(x->className), orEmpty(y->className)))
      return c;
   return strCompareNoCase(orEmpty(x->funcName), orEmpty(y->funcName));
}

/// The text of class and name with ASCII capitals lowered, as the
/// case-blind compare sees it, hashed (FNV-1a).
U32 hashName(const ConsoleConstructor* r)
{
   U32 hash = 2166136261u;
   for (const char* part : {orEmpty(r->className), "::", orEmpty(r->funcName)})
      for (const char* c = part; *c; ++c)
      {
         const U8 byte = U8(*c);
         hash = (hash ^ (byte >= 'A' && byte <= 'Z' ? byte + 32u : byte)) * 16777619u;
      }
   return hash;
}

/// Whether two records name one function, found without sorting: a table
/// of the names' hashes, with the names compared where hashes meet.
bool anySameFunction(const Vector<ConsoleConstructor*>& records)
{
   U32 size = 16;
   while (size < records.size() * 2)
      size *= 2;
   Vector<const ConsoleConstructor*> table;
   table.setSize(size);
   for (const ConsoleConstructor*& slot : table)
      slot = nullptr;
   Vector<U32> hashes;
   hashes.setSize(size);
   for (const ConsoleConstructor* r : records)
   {
      if (r->group || r->overload)
         continue;
      const U32 hash = hashName(r);
      U32 at = hash & (size - 1);
      for (; table[at]; at = (at + 1) & (size - 1))
         if (hashes[at] == hash && sameFunction(table[at], r))
            return true;
      table[at] = r;
      hashes[at] = hash;
   }
   return false;
}

/// Reports every function or method registered by more than one record.
void reportDuplicates(const Vector<ConsoleConstructor*>& records)
{
   if (!anySameFunction(records))
      return;
   Vector<ConsoleConstructor*> byName;
   for (ConsoleConstructor* r : records)
      if (!r->group && !r->overload)
         byName.push_back(r);
   Con::sortVector(byName, compareNames);
   for (U32 i = 1; i < byName.size(); ++i)
      if (sameFunction(byName[i - 1], byName[i]))
         Con::errorf("Script function %s%s%s is registered twice (%s:%d and %s:%d).",
                     orEmpty(byName[i]->className), byName[i]->className ? "::" : "",
                     byName[i]->funcName, orEmpty(byName[i - 1]->sourceFile),
                     byName[i - 1]->sourceLine, orEmpty(byName[i]->sourceFile),
                     byName[i]->sourceLine);
}

} // namespace

namespace Con {

void registerAllConstructors()
{
   Vector<ConsoleConstructor*> records;
   for (ConsoleConstructor* r = ConsoleConstructor::first; r; r = r->next)
      records.push_back(r);
   Con::sortVector(records, compareRecords);
   reportDuplicates(records);

   // A group record without usage takes the usage of the group record
   // written before it that had one.
   Vector<const char*> groupUsages;
   groupUsages.setSize(records.size());
   const char* lastGroupUsage = nullptr;
   for (U32 i = 0; i < records.size(); ++i)
   {
      if (!records[i]->group)
         continue;
      if (records[i]->usage)
         lastGroupUsage = records[i]->usage;
      groupUsages[i] = lastGroupUsage;
   }

   // Every entry goes to the front of its namespace's list, so the records
   // are added last first: the entries of a namespace then stand in the
   // order their records were written.
   // Records of one class stand together and share its name's text: the
   // namespace found for one serves the next.
   Namespace::beginEntryIndex(records.size());
   const char* lastClassName = nullptr;
   Namespace* lastClass = nullptr;
   for (U32 i = records.size(); i-- > 0;)
   {
      const ConsoleConstructor* r = records[i];
      Namespace* ns = Namespace::global();
      if (r->className)
      {
         if (r->className != lastClassName)
         {
            lastClassName = r->className;
            lastClass = Namespace::find(StringTable->insert(r->className));
         }
         ns = lastClass;
      }
      StringTableEntry name = StringTable->insert(r->funcName);
      Namespace::Entry* entry = nullptr;
      if (r->sc)
         entry = ns->addNativeFunction(name, r->sc, r->usage, r->mina, r->maxa);
      else if (r->ic)
         entry = ns->addNativeFunction(name, r->ic, r->usage, r->mina, r->maxa);
      else if (r->fc)
         entry = ns->addNativeFunction(name, r->fc, r->usage, r->mina, r->maxa);
      else if (r->vc)
         entry = ns->addNativeFunction(name, r->vc, r->usage, r->mina, r->maxa);
      else if (r->bc)
         entry = ns->addNativeFunction(name, r->bc, r->usage, r->mina, r->maxa);
      else if (r->group)
         ns->addGroupTag(r->funcName, groupUsages[i]);
      else if (r->overload)
         ns->addOverloadTag(r->funcName, r->usage);
      if (entry)
         entry->mNeedsNoObject = r->needsNoObject;
   }
   Namespace::endEntryIndex();
}

} // namespace Con
