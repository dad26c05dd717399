/*
 * Holds the functions that scripts can call and resolves a name to its entry. Each namespace has
 * its own entry list and a parent link, and a hash table built on demand flattens that chain so
 * that the nearest definition wins. A change to entries or links advances one sequence number,
 * which puts all tables and cached lookups out of date together. Packages override functions by
 * trading entry lists with a base namespace and joining its parent chain, so they come off in
 * reverse order of activation. Calls go through Entry::execute, which runs script code or a native
 * callback.
 */
#include "console/consoleNamespace.h"

#include "console/callbackName.h"
#include "console/codeBlock.h"
#include "console/consoleDictionary.h"
#include "console/console_local.h"
#include "console/evalState.h"
#include "console/simObject.h"
#include "core/addressPairTable.h"
#include "core/dataChunker.h"
#include "core/stringTable.h"
#include "platform/formatNumber.h"
#include "platform/platform.h"

#include <cstdint>
#include <new>
#include <vector>

namespace {

/// Entries by (namespace, name), both interned: what the walk of the
/// namespace's list would find, for as long as every entry made goes in and
/// no entry changes list.
struct EntryKey
{
   AddressPair operator()(const Namespace::Entry* e) const { return {e->mNamespace, e->mFunctionName}; }
};
using EntryIndex = AddressPairTable<Namespace::Entry*, EntryKey>;

/// Namespaces by (name, package), both interned: namespaces are never
/// removed and never renamed, so the table only grows.  Every order comes
/// from the list.
struct NamespaceKey
{
   AddressPair operator()(const Namespace* ns) const { return {ns->mName, ns->mPackage}; }
};
using NamespaceIndex = AddressPairTable<Namespace*, NamespaceKey>;

struct NamespaceState
{
   /// Every namespace, newest first.
   Namespace* first = nullptr;
   /// Namespaces and entries: never freed while the program runs.
   ChunkAllocator allocator{ChunkAllocator::MaxChunkSize};
   /// Lookup tables: freed whole whenever the sequence advances.
   ChunkAllocator tableAllocator{ChunkAllocator::MaxChunkSize};
   // In activation order. Names past activePackageCount are left in place when packages come off,
   // and resumePackages reads them from there.
   StringTableEntry activePackages[Namespace::MaxActivePackages] = {};
   U32 activePackageCount = 0;
   U32 suspendedPackageCount = 0;
   S32 groupTagCount = 0;
   S32 overloadTagCount = 0;
   /// Every namespace of the list, for find.
   NamespaceIndex byName{256};
   /// Set between beginEntryIndex and endEntryIndex.
   EntryIndex* entryIndex = nullptr;
   /// Between the two, room for the entries the pass said it would make,
   /// taken from allocator in one piece: one search of its chunks instead
   /// of one per entry.
   Namespace::Entry* entryRoom = nullptr;
   U32 entryRoomLeft = 0;
};

// Built at the first call, so code that runs during static initialization can already use it.
NamespaceState& state()
{
   static NamespaceState s;
   return s;
}

const char* nameOf(const Namespace* ns) { return ns && ns->mName ? ns->mName : ""; }

// Gives about one and a half slots per entry, rounded up to an odd number: 4 entries give 4 + 2 +
// 1 = 7, and 5 give 8, made 9. The result is at least count + 1, so an empty slot always remains
// to end a probe, and it is never zero, which lookup divides by.
U32 tableSizeFor(U32 count)
{
   U32 size = count + count / 2 + 1;
   return (size & 1) ? size : size + 1;
}

/// Places an entry by probing from its hash; a slot holding the same name
/// ends the probe, so the definition met first (nearest) wins.  Gives true
/// when the entry took a slot.
bool placeEntry(Namespace::Entry** table, U32 size, Namespace::Entry* entry)
{
   // Zero stands for "not hashed yet". A name that really hashes to zero is merely hashed again at
   // each placement.
   if (!entry->mHash)
      entry->mHash = StringTable::hashString(entry->mFunctionName);
   U32 i = entry->mHash % size;
   while (table[i])
   {
      if (table[i]->mFunctionName == entry->mFunctionName)
         return false;
      if (++i == size)
         i = 0;
   }
   table[i] = entry;
   return true;
}

// The table belongs to tableAllocator and lives until the next invalidateLookupTables. It has to
// start zeroed, because a null slot is what marks the end of a probe.
Namespace::Entry** newTable(U32 size)
{
   auto** table = static_cast<Namespace::Entry**>(
       state().tableAllocator.alloc(size * sizeof(Namespace::Entry*)));
   memFill(table, 0, size * sizeof(Namespace::Entry*));
   return table;
}

} // namespace

// --- entries --------------------------------------------------------------------

void Namespace::Entry::clear()
{
   // Gives back the reference that addScriptFunction took. The entry itself stays in its list with
   // its type and offset, and execute answers a script entry without code with an empty text.
   if (mCode)
      mCode->releaseReference();
   mCode = nullptr;
   mRunsScript = false;
}

// Guards native callbacks against an object of the wrong class. The check is passed without
// looking at classes when there is no object, the entry is not a native callback, it is marked
// mNeedsNoObject, or its namespace has no class. Otherwise isClass decides, and the last accepted
// pair of classes is kept so that repeated calls on the same class skip it.
bool Namespace::Entry::takesObject(const SimObject* object) const
{
   if (!object || mType < StringCallbackType || mType > BoolCallbackType || mNeedsNoObject ||
       !mNamespace || !mNamespace->mClassRep)
      return true;
   const AbstractClassRep* const objectClass = object->getClassRep();
   if (objectClass == mTakenClass && mNamespace->mClassRep == mTakenFor)
      return true;
   if (!objectClass->isClass(mNamespace->mClassRep))
      return false;
   // Both classes are stored because the namespace's class is part of the answer. A refusal is not
   // kept, so it is worked out again at each call.
   mTakenClass = objectClass;
   mTakenFor = mNamespace->mClassRep;
   return true;
}

const char* Namespace::Entry::execute(S32 argc, const char** argv, EvalState* evalState)
{
   if (mType == ScriptFunctionType)
   {
      // Without an offset or a code block there is no body to run, which is also the state an
      // entry is in after clear.
      if (!mFunctionOffset || !mCode)
         return "";
      return CodeBlock::callFunction(*this, U32(argc), argv);
   }

   // This range test needs the native callback types to stand together in the enum, from
   // StringCallbackType to BoolCallbackType. The switch below relies on it too: its default case
   // is taken to be the bool callback.
   if (mType < StringCallbackType || mType > BoolCallbackType)
      return "";
   if (!argCountOk(argc))
   {
      Con::warnfCategory(Con::Script, "%s::%s - wrong number of arguments.", nameOf(mNamespace),
                         mFunctionName);
      Con::warnfCategory(Con::Script, "usage: %s", mUsage ? mUsage : "");
      return "";
   }

   // Number results share one buffer that the next such call overwrites.
   static char returnBuffer[32];
   SimObject* object = evalState ? evalState->thisObject : nullptr;
   // A refusal implies that object, mNamespace and its mClassRep are all set, since takesObject
   // accepts when one of them is null; the warning can therefore use them unchecked.
   if (!takesObject(object))
   {
      Con::warnfCategory(Con::Script,
                         "Object '%s' is of class %s, not %s, attempting to call function '%s'",
                         object->getIdText(), object->getClassName(),
                         mNamespace->mClassRep->getClassName(), mFunctionName);
      return "";
   }
   switch (mType)
   {
   case StringCallbackType:
      return cb.mStringCallbackFunc(object, argc, argv);
   case IntCallbackType:
      formatInteger(returnBuffer, sizeof(returnBuffer), cb.mIntCallbackFunc(object, argc, argv));
      return returnBuffer;
   case FloatCallbackType:
      strFormat(returnBuffer, sizeof(returnBuffer), "%g",
                double(cb.mFloatCallbackFunc(object, argc, argv)));
      return returnBuffer;
   case VoidCallbackType:
      cb.mVoidCallbackFunc(object, argc, argv);
      return "";
   default:
      formatInteger(returnBuffer, sizeof(returnBuffer), cb.mBoolCallbackFunc(object, argc, argv) ? 1 : 0);
      return returnBuffer;
   }
}

// --- namespaces -------------------------------------------------------------------

Namespace* Namespace::smGlobal = nullptr;

// The global namespace is the one whose name and package are both null. Calling this again changes
// nothing.
void Namespace::createGlobal()
{
   if (!smGlobal)
      smGlobal = find(nullptr, nullptr);
}

Namespace* Namespace::makeGlobal()
{
   createGlobal();
   return smGlobal;
}

Namespace* Namespace::getFirst() { return state().first; }

// Finds or creates, so the result is never null and asking for an unknown name leaves a lasting
// namespace behind. Both arguments must be interned, because the table compares addresses. The
// list and byName are updated together and must stay in step.
Namespace* Namespace::find(StringTableEntry name, StringTableEntry package)
{
   NamespaceState& s = state();
   if (Namespace* known = s.byName.find(name, package))
      return known;
   Namespace* ns = new (s.allocator.alloc(sizeof(Namespace))) Namespace();
   ns->mName = name;
   ns->mPackage = package;
   ns->mNext = s.first;
   s.first = ns;
   s.byName.add(ns);
   return ns;
}

// Adds an entry without looking for an existing one of that name; makeLocalEntry does that first.
// The entry remembers the package of the namespace it was made in, and swapEntries leaves that
// field alone.
Namespace::Entry* Namespace::newEntry(StringTableEntry name)
{
   NamespaceState& s = state();
   Entry* e;
   if (s.entryRoomLeft)
   {
      e = s.entryRoom++;
      s.entryRoomLeft--;
   }
   else
      e = static_cast<Entry*>(s.allocator.alloc(sizeof(Entry)));
   // No constructor runs on this memory, so the fill provides the starting values that other code
   // tests for, such as a zero mHash and a null mCode. It must come before the fields are set.
   memFill(e, 0, sizeof(Entry));
   e->mNamespace = this;
   e->mFunctionName = name;
   e->mType = Entry::InvalidFunctionType;
   e->mPackage = mPackage;
   e->mNext = mEntryList;
   mEntryList = e;
   return e;
}

// Opens a pass that defines many functions, during which makeLocalEntry finds names through a
// table and not by walking a list. The index is sized for the entries that exist plus the expected
// ones: 1000 present and 200 expected give 1200. If more are made than expected, newEntry goes
// back to allocating them singly. A pass still open is ended first.
void Namespace::beginEntryIndex(U32 expectedEntries)
{
   NamespaceState& s = state();
   endEntryIndex();
   U32 count = expectedEntries;
   for (Namespace* ns = s.first; ns; ns = ns->mNext)
      for (Entry* e = ns->mEntryList; e; e = e->mNext)
         count++;
   s.entryIndex = new EntryIndex(count);
   if (expectedEntries)
   {
      s.entryRoom = static_cast<Entry*>(s.allocator.alloc(expectedEntries * U32(sizeof(Entry))));
      s.entryRoomLeft = expectedEntries;
   }
   // The first of a name in a list is the one the walk finds.
   for (Namespace* ns = s.first; ns; ns = ns->mNext)
      for (Entry* e = ns->mEntryList; e; e = e->mNext)
         s.entryIndex->insert(e);
}

// Harmless when no pass is open. Reserved room that was not used stays in the allocator and is not
// handed out again.
void Namespace::endEntryIndex()
{
   NamespaceState& s = state();
   delete s.entryIndex;
   s.entryIndex = nullptr;
   s.entryRoom = nullptr;
   s.entryRoomLeft = 0;
}

// Gives this namespace's own entry for the name and does not search the parents, so defining an
// inherited function here shadows it. An existing entry is emptied of code and reused at the same
// address; its type and other fields keep their old values until the caller sets them.
Namespace::Entry* Namespace::makeLocalEntry(StringTableEntry name)
{
   if (EntryIndex* index = state().entryIndex)
   {
      if (Entry* e = index->find(this, name))
      {
         e->clear();
         return e;
      }
      Entry* e = newEntry(name);
      index->add(e);
      return e;
   }
   for (Entry* e = mEntryList; e; e = e->mNext)
   {
      if (e->mFunctionName == name)
      {
         e->clear();
         return e;
      }
   }
   return newEntry(name);
}

void Namespace::addScriptFunction(StringTableEntry name, CodeBlock* code, U32 functionOffset)
{
   Entry* e = makeLocalEntry(name);
   invalidateLookupTables();
   e->mUsage = nullptr;
   e->mCode = code;
   // The entry holds its own reference to the block for as long as it may run it; clear returns it
   // when the function is redefined or the code is released.
   if (code)
      code->addReference();
   e->mFunctionOffset = functionOffset;
   // The offset is the declaration's first operand: its parameter count
   // (with the slot count above it) is the sixth.
   const CodeWord countWord =
       code && functionOffset && functionOffset + 5 < code->wordCount ? code->code[functionOffset + 5] : 0;
   // With an offset of 10 the word read is number 15, so the block needs at least 16 words. If it
   // is shorter, or there is no body, the word is taken as zero and so are both counts. The slot
   // count is only the eight bits at LocalSlotCountShift.
   e->mParamCount = U32(countWord);
   e->mSlotCount = U32(U8(countWord >> Op::LocalSlotCountShift));
   e->mType = Entry::ScriptFunctionType;
   e->mRunsScript = code && functionOffset;
}

// Defines one overload per callback type. The kind and the member must belong together, since
// execute chooses the cb member by mType alone. The usage text is kept as a pointer and has to
// outlive the entry. mNeedsNoObject is reset because a reused entry may still carry it from its
// earlier definition.
#define NAMESPACE_ADD_NATIVE(CallbackType, kind, member)                                          \
   Namespace::Entry* Namespace::addNativeFunction(StringTableEntry name, CallbackType callback, \
                                                  const char* usage, S32 minArgs, S32 maxArgs)  \
   {                                                                                           \
      Entry* e = makeLocalEntry(name);                                                         \
      invalidateLookupTables();                                                                \
      e->mUsage = usage;                                                                       \
      e->mMinArgs = minArgs;                                                                   \
      e->mMaxArgs = maxArgs;                                                                   \
      e->mType = Entry::kind;                                                                  \
      e->cb.member = callback;                                                                 \
      e->mNeedsNoObject = false;                                                               \
      return e;                                                                                \
   }

NAMESPACE_ADD_NATIVE(StringCallback, StringCallbackType, mStringCallbackFunc)
NAMESPACE_ADD_NATIVE(IntCallback, IntCallbackType, mIntCallbackFunc)
NAMESPACE_ADD_NATIVE(FloatCallback, FloatCallbackType, mFloatCallbackFunc)
NAMESPACE_ADD_NATIVE(VoidCallback, VoidCallbackType, mVoidCallbackFunc)
NAMESPACE_ADD_NATIVE(BoolCallback, BoolCallbackType, mBoolCallbackFunc)

#undef NAMESPACE_ADD_NATIVE

void Namespace::addGroupTag(const char* name, const char* usage)
{
   // The running number gives each marker a name of its own: the first two tags of a group "Math"
   // become "Math_0" and "Math_1". Without it makeLocalEntry would find the opening marker and
   // overwrite it with the closing one. The plain name is kept in cb.mGroupName.
   char buffer[1024];
   strFormat(buffer, sizeof(buffer), "%s_%d", name, state().groupTagCount++);
   Entry* e = makeLocalEntry(StringTable->insert(buffer));
   invalidateLookupTables();
   if (usage)
      lastUsage = usage;
   // A call without usage text, as endFunctionGroup makes, repeats the text last stored in
   // lastUsage.
   e->mUsage = usage ? usage : lastUsage;
   e->mMinArgs = -1;
   e->mMaxArgs = -2;
   e->mType = Entry::GroupMarker;
   e->cb.mGroupName = StringTable->insert(name);
}

void Namespace::addOverloadTag(const char* name, const char* altUsage)
{
   // Numbered like the group tags but from a separate counter, so several notes for one function
   // each keep their own usage text, and none of them replaces the function's real entry.
   char buffer[1024];
   strFormat(buffer, sizeof(buffer), "%s_%d", name, state().overloadTagCount++);
   Entry* e = makeLocalEntry(StringTable->insert(buffer));
   invalidateLookupTables();
   e->mUsage = altUsage;
   e->mMinArgs = -1;
   e->mMaxArgs = -2;
   e->mType = Entry::OverloadMarker;
   e->cb.mGroupName = StringTable->insert(name);
}

// --- lookup tables ------------------------------------------------------------------

U32 Namespace::smLookupSequence = 1;

// Frees the memory of all tables at once, which leaves every mHashTable pointing at released
// memory. Code that reads a table must therefore compare mHashSequence with smLookupSequence first
// and rebuild on a difference. TextLookup and CallbackName store the same number to date their
// answers.
void Namespace::invalidateLookupTables()
{
   NamespaceState& s = state();
   smLookupSequence++;
   s.tableAllocator.freeBlocks();
}

void Namespace::rebuildLookupTable()
{
   // A namespace without entries of its own would build an exact copy of its parent's table, so it
   // shares that one. The parent is brought up to date first. Sharing cannot leave one of them
   // with a freed table, as all tables go at the same invalidation.
   if (!mEntryList && mParent)
   {
      if (mParent->mHashSequence != smLookupSequence)
         mParent->rebuildLookupTable();
      mHashTable = mParent->mHashTable;
      mHashSize = mParent->mHashSize;
      mHashSequence = smLookupSequence;
      return;
   }

   // First pass into a table sized for every entry on the chain counts the
   // distinct names; the second fills the table of the final size.
   U32 total = 0;
   for (Namespace* ns = this; ns; ns = ns->mParent)
      for (Entry* e = ns->mEntryList; e; e = e->mNext)
         total++;
   U32 size = tableSizeFor(total);
   Entry** table = newTable(size);
   U32 distinct = 0;
   for (Namespace* ns = this; ns; ns = ns->mParent)
      for (Entry* e = ns->mEntryList; e; e = e->mNext)
         if (placeEntry(table, size, e))
            distinct++;

   // A chain of 40 entries with 10 distinct names starts at 61 slots and ends at 17. The first
   // table is not freed here; it stays in the allocator until the next invalidation. The second
   // pass walks the chain in the same order, so the same definitions win.
   if (tableSizeFor(distinct) != size)
   {
      size = tableSizeFor(distinct);
      table = newTable(size);
      for (Namespace* ns = this; ns; ns = ns->mParent)
         for (Entry* e = ns->mEntryList; e; e = e->mNext)
            placeEntry(table, size, e);
   }
   mHashTable = table;
   mHashSize = size;
   mHashSequence = smLookupSequence;
}

namespace {

/// The entries lookupText found lately, by namespace and name text.  Main
/// thread only, as every lookup.
struct TextLookup
{
   enum
   {
      Count = 32,
      /// Names up to this length (and the terminator) are kept.
      NameSize = 32,
   };
   U32 sequence = 0;  ///< 0: empty (the lookup sequence starts at 1)
   Namespace* ns = nullptr;
   Namespace::Entry* entry = nullptr;
   /// The name interned: a caller passing that very pointer passes this text.
   StringTableEntry interned = nullptr;
   char name[NameSize];
};
TextLookup sTextLookups[TextLookup::Count];

} // namespace

Namespace::Entry* Namespace::lookupText(const char* name)
{
   // An empty name is sent straight to the table, because the slot computation below reads
   // name[1], which would lie past the terminator.
   if (!name[0])
      return lookup(StringTable->insert(name));
   // The first three characters (case folded alike) and the namespace pick
   // the slot: most callbacks begin with "on", so two would put a class's
   // onAdd and onRemove in one slot.
   const U32 third = name[1] ? U32(U8(name[2]) | 0x20) : 0;
   // The slot only says where to look. The test that follows compares sequence, namespace and
   // text, so two names that share a slot replace each other but are never confused. Setting bit
   // 0x20 brings "onAdd" and "OnAdd" to the same slot.
   const U32 slot = ((U32(U8(name[0]) | 0x20) * 31 + U32(U8(name[1]) | 0x20)) * 7 + third +
                     U32(reinterpret_cast<std::uintptr_t>(this) >> 4)) %
                    TextLookup::Count;
   TextLookup& cached = sTextLookups[slot];
   // The pointer comparison comes first and saves comparing the text when the caller passes the
   // interned name.
   if (cached.sequence == smLookupSequence && cached.ns == this &&
       (name == cached.interned || strCompareNoCase(cached.name, name) == 0))
      return cached.entry;
   const StringTableEntry interned = StringTable->insert(name);
   Entry* entry = lookup(interned);
   const U32 length = U32(strLength(name));
   // Names found nowhere are kept too: the engine raises callbacks (onAdd,
   // onRemove) that most classes never define, and the answer holds until
   // the lookup sequence moves, as the tables lookup reads do.
   if (length < TextLookup::NameSize)
   {
      // A name of 31 characters and its terminator just fill the buffer; longer ones are interned
      // and looked up at every call. Whatever the slot held before is overwritten.
      cached.sequence = smLookupSequence;
      cached.ns = this;
      cached.entry = entry;
      cached.interned = interned;
      memCopy(cached.name, name, length + 1);
   }
   return entry;
}

// Looks the callback up afresh and records the namespace and sequence it was found under, so a
// later use can tell whether the answer still holds. The name is interned again only when the
// string table's generation has changed, since a pointer from an earlier generation no longer
// identifies it. A null result is recorded like any other.
Namespace::Entry* Con::CallbackName::findAgain(Namespace* ns)
{
   if (!mInterned || mGeneration != StringTable::generation())
   {
      mInterned = StringTable->insert(mText);
      mGeneration = StringTable::generation();
   }
   mEntry = ns->lookupText(mInterned);
   mNamespace = ns;
   mSequence = Namespace::lookupSequence();
   return mEntry;
}

// The hash must be what StringTable::hashString gives for the name, as placeEntry uses that value;
// with another one the probe starts in the wrong place and can miss the entry. Names are compared
// by address, so the name must be interned. Reaching an empty slot proves that the name is nowhere
// on the chain.
Namespace::Entry* Namespace::lookup(StringTableEntry name, U32 hash)
{
   if (mHashSequence != smLookupSequence)
      rebuildLookupTable();
   U32 i = hash % mHashSize;
   while (Entry* e = mHashTable[i])
   {
      if (e->mFunctionName == name)
         return e;
      if (++i == mHashSize)
         i = 0;
   }
   return nullptr;
}

// Gives the nearest definition as lookup does, but reads the lists directly, so it neither needs
// nor builds a table.
Namespace::Entry* Namespace::lookupLinear(StringTableEntry name)
{
   for (Namespace* ns = this; ns; ns = ns->mParent)
      for (Entry* e = ns->mEntryList; e; e = e->mNext)
         if (e->mFunctionName == name)
            return e;
   return nullptr;
}

// Reading the table and not the lists yields each name once, with its nearest definition,
// inherited ones included. Group and overload markers are entries too and come along. The entries
// are appended, and the sort then covers the whole vector, including what it held before.
void Namespace::getSortedEntries(Vector<Entry*>& entries)
{
   if (mHashSequence != smLookupSequence)
      rebuildLookupTable();
   for (U32 i = 0; i < mHashSize; ++i)
      if (mHashTable[i])
         entries.push_back(mHashTable[i]);
   Con::sortVector(entries, [](const void* a, const void* b) {
      return strCompareNoCase((*static_cast<Entry* const*>(a))->mFunctionName,
                              (*static_cast<Entry* const*>(b))->mFunctionName);
   });
}

// Offers inherited names as well, since it scans the flattened table. Each name is weighed against
// the best so far, starting from null, and null comes back when none is accepted.
StringTableEntry Namespace::tabComplete(const char* text, U32 baseLen, bool forward)
{
   if (mHashSequence != smLookupSequence)
      rebuildLookupTable();
   StringTableEntry best = nullptr;
   for (U32 i = 0; i < mHashSize; ++i)
      if (mHashTable[i] &&
          isBetterCompletion(text, best, mHashTable[i]->mFunctionName, baseLen, forward))
         best = mHashTable[i]->mFunctionName;
   return best;
}

// --- parent links -------------------------------------------------------------------

bool Namespace::classLinkTo(Namespace* parent)
{
   // Skip this namespace's own package layers to reach the real parent link.
   Namespace* walk = this;
   // With a package active the chain may read Player, Player (package layer), Item; the walk stops
   // at the layer, whose parent Item is the real link.
   while (walk->mParent && walk->mParent->mName == mName)
      walk = walk->mParent;

   // Linking again to the parent already set is allowed and only raises the count below.
   if (walk->mParent && walk->mParent != parent)
   {
      Con::errorfCategory(Con::General,
                          "Error: cannot change namespace parent linkage for %s from %s to %s.",
                          nameOf(walk), nameOf(walk->mParent), nameOf(parent));
      return false;
   }
   // A parent chain that leads back here would make every lookup loop forever.
   for (Namespace* up = parent; up; up = up->mParent)
   {
      // Linking a namespace to itself is refused here too, at the first step.
      if (up == this)
      {
         Con::errorfCategory(Con::General,
                             "Error: cannot link namespace %s under %s: it is one of its parents.",
                             nameOf(this), nameOf(parent));
         return false;
      }
   }
   // Every successful link must be matched by an unlinkClass. The count is kept on this namespace,
   // while the pointer is set on the last package layer.
   mRefCountToParent++;
   walk->mParent = parent;
   invalidateLookupTables();
   return true;
}

bool Namespace::unlinkClass(Namespace* parent)
{
   Namespace* walk = this;
   while (walk->mParent && walk->mParent->mName == mName)
      walk = walk->mParent;

   if (walk->mParent != parent)
   {
      // Nothing linked at all is refused too, so the link count never goes below zero.
      if (walk->mParent)
         Con::errorfCategory(Con::General,
                             "Error, cannot unlink namespace parent linkage for %s for %s.",
                             nameOf(walk), nameOf(walk->mParent));
      return false;
   }
   // After two links the first unlink only lowers the count to 1; the second cuts the parent link.
   // The tables stay valid until then.
   if (--mRefCountToParent == 0)
   {
      walk->mParent = nullptr;
      invalidateLookupTables();
   }
   return true;
}

// --- packages -----------------------------------------------------------------------

void Namespace::swapEntries(Namespace* other)
{
   // An open index finds entries by their namespace, which the swap changes, so it cannot be used
   // any further.
   endEntryIndex();
   Entry* mine = mEntryList;
   mEntryList = other->mEntryList;
   other->mEntryList = mine;
   // The back pointers must follow the lists, since execute takes the class check and the names in
   // its warnings from mNamespace. Swapping the same pair again restores both sides.
   for (Entry* e = mEntryList; e; e = e->mNext)
      e->mNamespace = this;
   for (Entry* e = other->mEntryList; e; e = e->mNext)
      e->mNamespace = other;
}

void Namespace::activatePackage(StringTableEntry name)
{
   NamespaceState& s = state();
   if (s.activePackageCount == MaxActivePackages)
   {
      Con::printf("ActivatePackage(%s) failed - Max package limit reached: %d", name ? name : "",
                  S32(MaxActivePackages));
      return;
   }
   if (!name)
      return;
   // Linking an active package again would swap its entries back out and spoil the parent chain.
   for (U32 i = 0; i < s.activePackageCount; ++i)
      if (s.activePackages[i] == name)
         return;

   invalidateLookupTables();
   // Here find may create a base namespace during the walk. It goes to the front of the list,
   // behind the current position, so the walk is not disturbed.
   for (Namespace* pkg = s.first; pkg; pkg = pkg->mNext)
   {
      if (pkg->mPackage != name)
         continue;
      Namespace* base = find(pkg->mName);
      // Player with parent Item becomes Player, package layer, Item. After the swap Player holds
      // the package's functions and the layer holds the originals, so pointers to Player now find
      // the override first and the original one step up.
      pkg->mParent = base->mParent;
      base->mParent = pkg;
      base->swapEntries(pkg);
   }
   s.activePackages[s.activePackageCount++] = name;
}

// Undoes activatePackage for one package. The layer must be its base's direct parent, which holds
// only while later packages on the same base have already been unlinked; the caller has to go
// newest first.
void Namespace::unlinkPackage(StringTableEntry name)
{
   for (Namespace* pkg = state().first; pkg; pkg = pkg->mNext)
   {
      if (pkg->mPackage != name)
         continue;
      Namespace* base = find(pkg->mName);
      base->mParent = pkg->mParent;
      pkg->mParent = nullptr;
      base->swapEntries(pkg);
   }
}

// Takes off the named package and every one activated after it, and returns how many remain. With
// A, B and C active, deactivating B unlinks C, then B, and returns 1. A name that is not active
// changes nothing.
U32 Namespace::deactivatePackage(StringTableEntry name)
{
   NamespaceState& s = state();
   U32 position = 0;
   while (position < s.activePackageCount && s.activePackages[position] != name)
      position++;
   if (position == s.activePackageCount)
      return s.activePackageCount;

   invalidateLookupTables();
   // The index is lowered after the comparison, so the unsigned counter runs down to position
   // itself, even zero, without wrapping.
   for (U32 i = s.activePackageCount; i-- > position;)
      unlinkPackage(s.activePackages[i]);
   s.activePackageCount = position;
   return position;
}

// Deactivating the first package removes all of them, while their names stay in the array for
// resumePackages. Activating another package in between would overwrite those names. The pair does
// not nest: a second suspend finds nothing active and saves a count of zero.
void Namespace::suspendPackages()
{
   NamespaceState& s = state();
   s.suspendedPackageCount = s.activePackageCount;
   if (s.activePackageCount)
      deactivatePackage(s.activePackages[0]);
}

void Namespace::resumePackages()
{
   NamespaceState& s = state();
   U32 count = s.suspendedPackageCount;
   s.suspendedPackageCount = 0;
   // Activation starts again from slot 0, so each call writes the name it was given back into the
   // slot it was read from, and the original order returns.
   for (U32 i = 0; i < count; ++i)
      activatePackage(s.activePackages[i]);
}

// True once some namespace was made for the package, whether or not it is active.
bool Namespace::isPackage(StringTableEntry name)
{
   if (!name)
      return false;
   for (Namespace* ns = state().first; ns; ns = ns->mNext)
      if (ns->mPackage == name)
         return true;
   return false;
}

U32 Namespace::getActivePackageCount() { return state().activePackageCount; }

StringTableEntry Namespace::getActivePackage(U32 index)
{
   // The check against the count also hides names of deactivated packages that are still in the
   // array.
   return index < state().activePackageCount ? state().activePackages[index] : nullptr;
}

// --- compiled code ------------------------------------------------------------------

void Namespace::releaseCode()
{
   // The entries stay in their lists and tables, so no invalidation is needed; calling one of
   // these script functions gives an empty text until it is defined again.
   for (Entry* e = mEntryList; e; e = e->mNext)
      e->clear();
}

void Namespace::releaseAllCode()
{
   for (Namespace* ns = state().first; ns; ns = ns->mNext)
      ns->releaseCode();
}

// --- console front-ends ---------------------------------------------------------------

namespace Con {

// A null name means the global namespace. Another name is created if it is unknown, so the
// front-ends below can add to or link namespaces in any order.
Namespace* lookupNamespace(const char* name)
{
   if (!name)
      return Namespace::global();
   return Namespace::find(StringTable->insert(name));
}

bool isFunction(const char* name)
{
   if (!StringTable || !name)
      return false;
   // Uses lookup and not insert: a name that was never interned cannot belong to an entry, and
   // asking should not add it to the string table.
   StringTableEntry interned = StringTable->lookup(name);
   return interned && Namespace::global()->lookup(interned);
}

bool classLinkNamespaces(Namespace* parent, Namespace* child)
{
   if (!parent || !child)
      return false;
   return child->classLinkTo(parent);
}

bool linkNamespaces(const char* parent, const char* child)
{
   return lookupNamespace(child)->classLinkTo(lookupNamespace(parent));
}

bool unlinkNamespaces(const char* parent, const char* child)
{
   return lookupNamespace(child)->unlinkClass(lookupNamespace(parent));
}

#define CON_ADD_NATIVE(CallbackType)                                                                \
   void addNativeFunction(const char* nsName, const char* name, CallbackType cb,                  \
                          const char* usage, S32 minArgs, S32 maxArgs)                            \
   {                                                                                             \
      lookupNamespace(nsName)->addNativeFunction(StringTable->insert(name), cb, usage, minArgs,   \
                                                 maxArgs);                                       \
   }

CON_ADD_NATIVE(StringCallback)
CON_ADD_NATIVE(IntCallback)
CON_ADD_NATIVE(FloatCallback)
CON_ADD_NATIVE(VoidCallback)
CON_ADD_NATIVE(BoolCallback)

#undef CON_ADD_NATIVE

void beginFunctionGroup(const char* nsName, const char* groupName, const char* usage)
{
   lookupNamespace(nsName)->addGroupTag(groupName, usage);
}

void endFunctionGroup(const char* nsName, const char* groupName)
{
   // The closing marker is a group tag without usage text of its own.
   lookupNamespace(nsName)->addGroupTag(groupName, nullptr);
}

void addOverloadNote(const char* nsName, const char* name, const char* altUsage)
{
   lookupNamespace(nsName)->addOverloadTag(name, altUsage);
}

} // namespace Con

// --- script interface -----------------------------------------------------------------

ConsoleFunction(backtrace, void, 1, 1, "")
{
   // Runs over the frames twice, first to size the buffer and then to fill it, so both loops must
   // count the same parts. A frame onAdd in Player takes 2 + 5 + 6 + 2 = 15 characters, as
   // "->Player::onAdd"; the initial 1 is for the terminator.
   const U32 frameCount = gEvalState.getFrameCount();
   U32 size = 1;
   for (U32 i = 0; i < frameCount; ++i)
   {
      const Dictionary* frame = gEvalState.frameAt(i);
      size += 2 + U32(strLength(frame->scopeName ? frame->scopeName : ""));
      if (frame->scopeNamespace && frame->scopeNamespace->mName)
         size += U32(strLength(frame->scopeNamespace->mName)) + 2;
   }
   char* text = Con::getReturnBuffer(size);
   text[0] = 0;
   for (U32 i = 0; i < frameCount; ++i)
   {
      const Dictionary* frame = gEvalState.frameAt(i);
      strAppend(text, "->");
      if (frame->scopeNamespace && frame->scopeNamespace->mName)
      {
         strAppend(text, frame->scopeNamespace->mName);
         strAppend(text, "::");
      }
      strAppend(text, frame->scopeName ? frame->scopeName : "");
   }
   Con::printf("BackTrace: %s", text);
}

ConsoleFunction(isPackage, bool, 2, 2, "")
{
   // The name is interned because packages are compared by address.
   return Namespace::isPackage(StringTable->insert(argv[1]));
}

ConsoleFunction(activatePackage, void, 2, 2, "")
{
   Namespace::activatePackage(StringTable->insert(argv[1]));
}

ConsoleFunction(deactivatePackage, void, 2, 2, "")
{
   Namespace::deactivatePackage(StringTable->insert(argv[1]));
}

ConsoleFunction(consoleLinkNamespaces, bool, 3, 3, "")
{
   // The parent comes first and the child second, here and in consoleUnlinkNamespaces.
   return Con::linkNamespaces(argv[1], argv[2]);
}

ConsoleFunction(consoleUnlinkNamespaces, bool, 3, 3, "")
{
   return Con::unlinkNamespaces(argv[1], argv[2]);
}
