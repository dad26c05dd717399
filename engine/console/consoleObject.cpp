#include "console/consoleObject.h"

#include "console/consoleNamespace.h"
#include "console/typeValidators.h"
#include "console/console_local.h"
#include "core/crc.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Registry
{
   /// Registration order until initialize, sorted by class name after it.
   AbstractClassRep* first = nullptr;
   bool initialized = false;
   /// The list in its sorted order, for finding a class by name without a
   /// walk (scripts name one on every `new`); empty while the list is not
   /// sorted (before initialize, or after a class registered late).
   Vector<AbstractClassRep*> byName;
   Vector<AbstractClassRep*> netClassTable[AbstractClassRep::NetClassGroupsCount]
                                          [AbstractClassRep::NetClassTypesCount];
   U32 classCRC[AbstractClassRep::NetClassGroupsCount] = {};
};

// Read for every class id a packet carries: plain arrays, zero before the
// registry is initialised (constant initialisation, so in place before any
// class registers), with no look for the registry first.
U32 gNetClassCount[AbstractClassRep::NetClassGroupsCount][AbstractClassRep::NetClassTypesCount] = {};
U32 gNetClassBitSize[AbstractClassRep::NetClassGroupsCount][AbstractClassRep::NetClassTypesCount] = {};
/// Each table's classes in id order (gNetClassCount of them), for every
/// event and object a packet makes.
AbstractClassRep* const* gNetClassReps[AbstractClassRep::NetClassGroupsCount]
                                      [AbstractClassRep::NetClassTypesCount] = {};

Registry& registry()
{
   static Registry r;
   return r;
}

/// Smallest number of bits that holds every value from 0 to count.
U32 bitsFor(U32 count)
{
   U32 bits = 0;
   while ((U64(1) << bits) <= count)
      bits++;
   return bits;
}

/// Puts the registry in class-name order, gives every class its namespace,
/// and drops (and reports) classes registered twice under names that differ
/// at most in letter case, since they would share one namespace: the first
/// in class-name order keeps it.  Interning is blind to case as that test is,
/// so a class whose namespace already has a class is the duplicate.  The
/// sorted list is also kept for finding classes by name.
void sortRegistry(Registry& r)
{
   // Sorted as strCompare orders the names, classes of one name in list
   // order (a stable sort): the first eight bytes, read as one big-endian
   // number, decide most comparisons.
   struct NamedRep
   {
      U64 head;
      AbstractClassRep* rep;
   };
   std::vector<NamedRep> named;
   for (AbstractClassRep* rep = r.first; rep; rep = rep->nextClass)
   {
      const char* name = rep->getClassName();
      U64 head = 0;
      for (U32 i = 0; i < 8; ++i)
      {
         head = head << 8 | U8(*name);
         if (*name)
            ++name;
      }
      named.push_back({head, rep});
   }
   std::stable_sort(named.begin(), named.end(), [](const NamedRep& a, const NamedRep& b) {
      if (a.head != b.head)
         return a.head < b.head;
      // Equal heads with a terminator in them are equal names.
      if (!(a.head & 0xFF))
         return false;
      return strCompare(a.rep->getClassName() + 8, b.rep->getClassName() + 8) < 0;
   });
   const U32 count = U32(named.size());
   Vector<AbstractClassRep*> reps(count);
   for (const NamedRep& n : named)
      reps.push_back(n.rep);

   Vector<AbstractClassRep*> kept(count);
   for (AbstractClassRep* rep : reps)
   {
      Namespace* ns = Namespace::find(StringTable->insert(rep->getClassName()));
      if (ns->mClassRep)
      {
         Con::errorf("AbstractClassRep::initialize - class %s is registered twice; the second "
                     "registration is ignored.",
                     rep->getClassName());
         continue;
      }
      rep->mNamespace = ns;
      ns->mClassRep = rep;
      kept.push_back(rep);
   }

   r.first = nullptr;
   for (U32 i = kept.size(); i-- > 0;)
   {
      kept[i]->nextClass = r.first;
      r.first = kept[i];
   }
   r.byName = std::move(kept);
}

void numberNetClasses(Registry& r)
{
   for (U32 group = 0; group < AbstractClassRep::NetClassGroupsCount; ++group)
   {
      U32 crc = 0xFFFFFFFFu;
      for (U32 type = 0; type < AbstractClassRep::NetClassTypesCount; ++type)
      {
         Vector<AbstractClassRep*>& table = r.netClassTable[group][type];
         table.clear();
         for (AbstractClassRep* rep = r.first; rep; rep = rep->nextClass)
            if (rep->mClassType == S32(type) && (rep->mClassGroupMask & (1u << group)))
               table.push_back(rep);
         gNetClassCount[group][type] = table.size();
         gNetClassBitSize[group][type] = 0;
         if (table.empty())
            continue;
         // Taken from the registry in its class-name order, which is the id order.
         for (U32 i = 0; i < table.size(); ++i)
         {
            table[i]->mClassId[group] = S32(i);
            // Each name with its terminator, so that names cannot run together.
            const char* name = table[i]->getClassName();
            crc = calculateCRC(name, S32(strLength(name) + 1), crc);
         }
         gNetClassBitSize[group][type] = bitsFor(table.size());
         gNetClassReps[group][type] = table.address();
      }
      r.classCRC[group] = ~crc;
   }
}

/// While initialize builds the field lists, every class brings its parents'
/// fields again, with the same name and doc texts at the same addresses: the
/// interned entry of a text address is kept, and taken when the text there
/// is still the entry's exactly.  That is the entry insert would give: the
/// table holds no entry before it that matches the text without regard to
/// case, as it held none when insert gave it, since entries are never taken
/// out and new ones go after the old.  Direct-mapped: a clash only costs an
/// insert.
struct FieldTextCache
{
   static constexpr U32 Bits = 10;
   const char* text[1u << Bits] = {};
   StringTableEntry entry[1u << Bits] = {};
   /// Groups by the group name's address: its interned name (kept only when
   /// that is the text exactly, which shows the text is unchanged) and its
   /// two record names, made from that text.
   static constexpr U32 GroupBits = 8;
   struct Group
   {
      const char* text = nullptr;
      StringTableEntry name = nullptr;
      StringTableEntry begin = nullptr;
      StringTableEntry end = nullptr;
   };
   Group groups[1u << GroupBits] = {};
};

U32 addressSlot(const void* address, U32 bits)
{
   return U32((U64(reinterpret_cast<std::uintptr_t>(address)) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

FieldTextCache* gFieldTexts = nullptr;

/// Where every field list's records and runs live, for the program's life:
/// blocks that are only appended to, so that a record never moves.  A list's
/// own records go in one stretch, and records made in turn lie one after
/// another, so a list whose parent's records were made just before its own
/// is one run.
template <class T, U32 BlockSize>
class AppendOnlyStore
{
public:
   /// Room for count consecutive items, right after the last ones taken when
   /// the block has it.
   T* take(U32 count)
   {
      if (count > mRoom)
      {
         const U32 size = count > BlockSize ? count : BlockSize;
         mBlocks.emplace_back(new T[size]);
         mNext = mBlocks.back().get();
         mRoom = size;
      }
      T* at = mNext;
      mNext += count;
      mRoom -= count;
      return at;
   }

private:
   std::vector<std::unique_ptr<T[]>> mBlocks;
   T* mNext = nullptr;
   U32 mRoom = 0;
};

typedef AbstractClassRep::Field Field;
typedef AbstractClassRep::FieldList FieldList;

struct FieldStore
{
   AppendOnlyStore<Field, 512> records;
   AppendOnlyStore<FieldList::Run, 256> runs;
};

FieldStore& fieldStore()
{
   // Never destroyed: the lists are read to the program's end, by static
   // destructors too.
   static FieldStore* const store = new FieldStore;
   return *store;
}

/// While initialize runs: the records each initPersistFields declared, kept by
/// the function's address, so that the classes below a class show its records
/// instead of declaring them again.  Keyed by the function, not the class: a
/// class that declares no fields of its own has its parent's function, and a
/// parent with no representation of its own still has one.
///
/// Showing the records is what declaring again would give.  The function
/// appends the same records, since it reads only constant tables; every text
/// in them is interned already, and interning it again gives the same entry;
/// a record with a validator sets the validator's field index to the record's
/// place, which showing it does too, in the same order.  That holds only when
/// the function appends and never removes: a removal leaves the indexes set
/// before it where they were, so a function during which a record was removed
/// (its own removal or one below it) is not kept and is declared again each
/// time.
struct FieldListsMade
{
   static constexpr U32 Bits = 9;
   /// At most half full; functions past that are declared again each time.
   static constexpr U32 MaxLists = 1u << (Bits - 1);
   struct Slot
   {
      void (*initFields)() = nullptr;
      FieldList records;
      /// Whether a record has a validator, whose index showing it sets.
      bool validated = false;
   };
   Slot slots[1u << Bits] = {};
   U32 count = 0;
   /// Records removed so far.
   U32 removals = 0;

   /// The stretches of the running list that show kept records, in list
   /// order (the rest the running functions declared themselves): they are
   /// stored once, where they were made, and every list shows them there.
   struct Shown
   {
      U32 start;
      FieldList::Run run;
   };
   Vector<Shown> shown;

   /// The function's slot, or the empty slot it would take.
   Slot& slotOf(void (*initFields)())
   {
      const U32 mask = (1u << Bits) - 1;
      U32 at = U32((U64(reinterpret_cast<std::uintptr_t>(initFields)) * 0x9E3779B97F4A7C15ull) >>
                   (64 - Bits));
      while (slots[at].initFields && slots[at].initFields != initFields)
         at = (at + 1) & mask;
      return slots[at];
   }
};

FieldListsMade* gFieldListsMade = nullptr;

/// Sets the validators' field indexes as declaring the records at start
/// would have, in the same order.
void pointValidators(const FieldListsMade::Slot& slot, U32 start)
{
   if (!slot.validated)
      return;
   U32 index = start;
   for (const Field& f : slot.records)
   {
      if (f.validator)
         f.validator->fieldIndex = S32(index);
      index++;
   }
}

/// Appends a copy of records made before, noting where they are shown from.
void appendMadeFields(AbstractClassRep::FieldVector& list, FieldListsMade& made,
                      const FieldListsMade::Slot& slot)
{
   const FieldList& records = slot.records;
   const U32 start = list.size();
   if (records.empty())
      return;
   list.increment(records.size());
   U32 at = start;
   for (U32 i = 0; i < records.runCount(); ++i)
   {
      const FieldList::Run& run = records.runs()[i];
      memCopy(&list[at], run.records, run.count * sizeof(Field));
      made.shown.push_back({at, run});
      at += run.count;
   }
   pointValidators(slot, start);
}

/// Gives the running list from start on a place for good, as a list: the
/// stretches it shows from kept records stay where they are, the records the
/// running functions declared are stored once.  made is null when nothing
/// is shown (outside initialize); otherwise its stretches from start on are
/// replaced by the stored list's runs, so that a function that inherits the
/// list shows it rather than storing its records again.
FieldList storeFields(const AbstractClassRep::FieldVector& list, U32 start,
                      FieldListsMade* made)
{
   const U32 count = list.size() - start;
   if (count == 0)
      return FieldList();
   // Stretches that begin before start were appended before the running
   // function began, and so end before start.
   U32 firstShown = made ? made->shown.size() : 0;
   while (firstShown > 0 && made->shown[firstShown - 1].start >= start)
      firstShown--;

   FieldStore& store = fieldStore();
   // At most one run for each shown stretch and one before each and at the end.
   const U32 shownCount = made ? made->shown.size() - firstShown : 0;
   Vector<FieldList::Run> runs(2 * shownCount + 1);
   auto addRun = [&runs](const Field* records, U32 n) {
      if (!runs.empty() && runs.last().records + runs.last().count == records)
         runs.last().count += n;
      else
         runs.push_back({records, n});
   };
   auto storeDeclared = [&](U32 from, U32 to) {
      if (from == to)
         return;
      Field* records = store.records.take(to - from);
      memCopy(records, &list[from], (to - from) * sizeof(Field));
      addRun(records, to - from);
   };
   U32 at = start;
   for (U32 i = firstShown; i < firstShown + shownCount; ++i)
   {
      const FieldListsMade::Shown& shown = made->shown[i];
      storeDeclared(at, shown.start);
      addRun(shown.run.records, shown.run.count);
      at = shown.start + shown.run.count;
   }
   storeDeclared(at, list.size());

   FieldList::Run* kept = store.runs.take(runs.size());
   memCopy(kept, runs.address(), runs.size() * sizeof(FieldList::Run));
   const FieldList stored(kept, runs.size(), count);
   if (made)
   {
      made->shown.setSize(firstShown);
      U32 position = start;
      for (const FieldList::Run& run : runs)
      {
         made->shown.push_back({position, run});
         position += run.count;
      }
   }
   return stored;
}

} // namespace

AbstractClassRep::AbstractClassRep(const char* className, U32 groupMask, S32 classType,
                                   S32 netEventDir, AbstractClassRep* parent)
    : mClassGroupMask(groupMask), mClassType(classType), mNetEventDir(netEventDir),
      mClassName(className), parentClass(parent)
{
   for (S32& id : mClassId)
      id = -1;
}

bool AbstractClassRep::isClass(const AbstractClassRep* other) const
{
   for (const AbstractClassRep* rep = this; rep; rep = rep->parentClass)
      if (rep == other)
         return true;
   return false;
}

const AbstractClassRep::Field* AbstractClassRep::findField(StringTableEntry name) const
{
   for (const Field& f : mFieldList)
      if (f.pFieldname == name)
         return &f;
   return nullptr;
}

void AbstractClassRep::learnFieldNamesOnce() const
{
   U64 bits = 0;
   for (const Field& f : mFieldList)
      bits |= fieldNameBit(f.pFieldname);
   mFieldNameBits = bits;
   mFieldNamesLearned = true;
}

void AbstractClassRep::registerClassRep(AbstractClassRep* rep)
{
   Registry& r = registry();
   rep->nextClass = r.first;
   r.first = rep;
   r.byName.clear();
}

AbstractClassRep::FieldVector& AbstractClassRep::temporaryFieldList()
{
   static FieldVector list;
   return list;
}

void AbstractClassRep::addFieldsOf(void (*initFields)())
{
   FieldListsMade* made = gFieldListsMade;
   if (!made)
   {
      initFields();
      return;
   }
   FieldVector& list = temporaryFieldList();
   if (const FieldListsMade::Slot& slot = made->slotOf(initFields); slot.initFields)
   {
      appendMadeFields(list, *made, slot);
      return;
   }
   const U32 start = list.size();
   const U32 removals = made->removals;
   initFields();
   if (made->removals != removals || made->count >= FieldListsMade::MaxLists)
      return;
   // Found again: the functions it called have taken slots since.
   FieldListsMade::Slot& slot = made->slotOf(initFields);
   slot.initFields = initFields;
   slot.records = storeFields(list, start, made);
   for (const Field& f : slot.records)
      slot.validated = slot.validated || f.validator;
   made->count++;
}

void AbstractClassRep::buildFieldList(void (*initFields)())
{
   FieldVector& list = temporaryFieldList();
   list.clear();
   FieldListsMade* made = gFieldListsMade;
   if (made)
      made->shown.clear();
   if (!made || !made->slotOf(initFields).initFields)
      addFieldsOf(initFields);
   const FieldListsMade::Slot* slot = made ? &made->slotOf(initFields) : nullptr;
   if (slot && slot->initFields)
   {
      // A class with the records of a function kept shows them.
      mFieldList = slot->records;
      pointValidators(*slot, 0);
   }
   else
      mFieldList = storeFields(list, 0, made);
   mFieldNameBits = ~U64(0);
   mFieldNamesLearned = false;
   list.clear();
   if (made)
      made->shown.clear();
}

void AbstractClassRep::initialize()
{
   Registry& r = registry();
   if (r.initialized)
      return;
   sortRegistry(r);

   std::unique_ptr<FieldTextCache> fieldTexts(new FieldTextCache);
   std::unique_ptr<FieldListsMade> listsMade(new FieldListsMade);
   gFieldTexts = fieldTexts.get();
   gFieldListsMade = listsMade.get();
   for (AbstractClassRep* rep = r.first; rep; rep = rep->nextClass)
      rep->init();
   gFieldTexts = nullptr;
   gFieldListsMade = nullptr;
   temporaryFieldList().compact();

   numberNetClasses(r);
   r.initialized = true;
}

bool AbstractClassRep::isInitialized() { return registry().initialized; }

AbstractClassRep* AbstractClassRep::getClassList() { return registry().first; }

AbstractClassRep* AbstractClassRep::findClassRep(const char* className)
{
   const Registry& r = registry();
   if (!r.byName.empty())
   {
      // Scripts make objects of a few classes over and over: the class found
      // last is tried first.  Classes never leave the registry, so a match of
      // the name is the class the search would find.  Main thread only, as
      // every object creation.
      static AbstractClassRep* lastFound = nullptr;
      if (lastFound && strCompare(lastFound->getClassName(), className) == 0)
         return lastFound;
      // Sorted by strCompare with no name twice: the one match, if any, is
      // where the walk would have found it.
      U32 low = 0;
      U32 high = r.byName.size();
      while (low < high)
      {
         const U32 middle = low + (high - low) / 2;
         const S32 order = strCompare(r.byName[middle]->getClassName(), className);
         if (order == 0)
            return lastFound = r.byName[middle];
         if (order < 0)
            low = middle + 1;
         else
            high = middle;
      }
      return nullptr;
   }
   for (AbstractClassRep* rep = r.first; rep; rep = rep->nextClass)
      if (strCompare(rep->getClassName(), className) == 0)
         return rep;
   return nullptr;
}

ConsoleObject* AbstractClassRep::createByClassId(U32 group, U32 type, U32 id)
{
   if (group >= NetClassGroupsCount || type >= NetClassTypesCount)
      return nullptr;
   return id < gNetClassCount[group][type] ? gNetClassReps[group][type][id]->create() : nullptr;
}

U32 AbstractClassRep::getNetClassCount(U32 group, U32 type)
{
   if (group >= NetClassGroupsCount || type >= NetClassTypesCount)
      return 0;
   return gNetClassCount[group][type];
}

U32 AbstractClassRep::getNetClassBitSize(U32 group, U32 type)
{
   if (group >= NetClassGroupsCount || type >= NetClassTypesCount)
      return 0;
   return gNetClassBitSize[group][type];
}

U32 AbstractClassRep::getClassCRC(U32 group)
{
   return group < NetClassGroupsCount ? registry().classCRC[group] : 0;
}

void AbstractClassRep::writeClassId(BitStream* stream, U32 classId, U32 classType, U32 classGroup)
{
   if (classGroup >= NetClassGroupsCount || classType >= NetClassTypesCount)
      return;
   stream->writeInt(S32(classId), S32(gNetClassBitSize[classGroup][classType]));
}

S32 AbstractClassRep::readClassId(BitStream* stream, U32 classType, U32 classGroup)
{
   if (classGroup >= NetClassGroupsCount || classType >= NetClassTypesCount)
      return -1;
   const U32 id = U32(stream->readInt(S32(gNetClassBitSize[classGroup][classType])));
   if (id >= gNetClassCount[classGroup][classType])
      return -1;
   return S32(id);
}

bool defaultProtectedSetFn(void*, const char*) { return true; }

bool defaultProtectedNOSetFn(void*, const char*) { return false; }

const char* defaultProtectedGetFn(void*, const char* data) { return data; }

// --- ConsoleObject ---------------------------------------------------------------------

ConsoleObject* ConsoleObject::create(const char* className)
{
   AbstractClassRep* rep = className ? AbstractClassRep::findClassRep(className) : nullptr;
   return rep ? rep->create() : nullptr;
}

const char* ConsoleObject::getClassName() const
{
   AbstractClassRep* rep = getClassRep();
   return rep ? rep->getClassName() : "";
}

namespace {

StringTableEntry internFieldText(const char* text)
{
   if (!gFieldTexts)
      return StringTable->insert(text);
   const U32 slot = addressSlot(text, FieldTextCache::Bits);
   if (gFieldTexts->text[slot] == text && strCompare(gFieldTexts->entry[slot], text) == 0)
      return gFieldTexts->entry[slot];
   StringTableEntry entry = StringTable->insert(text);
   gFieldTexts->text[slot] = text;
   gFieldTexts->entry[slot] = entry;
   return entry;
}

AbstractClassRep::Field* appendField(const char* fieldName, S32 type, std::size_t offset,
                                     S32 elementCount, const EnumTable* table, const char* docs)
{
   AbstractClassRep::Field f;
   f.pFieldname = internFieldText(fieldName);
   f.pGroupname = nullptr;
   f.pFieldDocs = docs ? internFieldText(docs) : nullptr;
   f.type = type;
   f.offset = U32(offset);
   f.elementCount = elementCount;
   f.table = table;
   f.flag = 0;
   f.validator = nullptr;
   f.setDataFn = &defaultProtectedSetFn;
   f.getDataFn = &defaultProtectedGetFn;
   AbstractClassRep::FieldVector& list = AbstractClassRep::temporaryFieldList();
   list.push_back(f);
   return &list.last();
}

/// The group name with blanks as underscores, then the suffix, interned.
StringTableEntry groupRecordName(const char* groupName, const char* suffix)
{
   // A plain copy, cut at the buffer's end as a formatted one would be.
   char buffer[1024];
   const std::size_t nameLength = strnlen(groupName, sizeof(buffer) - 1);
   memCopy(buffer, groupName, nameLength);
   std::replace(buffer, buffer + nameLength, ' ', '_');
   const std::size_t suffixLength = strnlen(suffix, sizeof(buffer) - 1 - nameLength);
   memCopy(buffer + nameLength, suffix, suffixLength);
   buffer[nameLength + suffixLength] = 0;
   return StringTable->insert(buffer);
}

/// Fills in a group record: its name from the group name, with "_begingroup"
/// or "_endgroup", and the group name.  Every class's fields bring their
/// parents' groups again, so while initialize runs the three entries are
/// kept by the group name's address, as field texts are.
void nameGroupRecord(AbstractClassRep::Field* f, const char* groupName, bool begin)
{
   const char* const suffix = begin ? "_begingroup" : "_endgroup";
   if (!gFieldTexts)
   {
      f->pFieldname = groupRecordName(groupName, suffix);
      f->pGroupname = StringTable->insert(groupName);
      return;
   }
   FieldTextCache::Group& g =
       gFieldTexts->groups[addressSlot(groupName, FieldTextCache::GroupBits)];
   if (g.text != groupName || strCompare(g.name, groupName) != 0)
   {
      g = FieldTextCache::Group{};
      const StringTableEntry name = StringTable->insert(groupName);
      if (strCompare(name, groupName) != 0)
      {
         f->pFieldname = groupRecordName(groupName, suffix);
         f->pGroupname = name;
         return;
      }
      g.text = groupName;
      g.name = name;
   }
   StringTableEntry& record = begin ? g.begin : g.end;
   if (!record)
      record = groupRecordName(groupName, suffix);
   f->pFieldname = record;
   f->pGroupname = g.name;
}

} // namespace

void ConsoleObject::addGroup(const char* groupName, const char* docs)
{
   AbstractClassRep::Field* f =
       appendField("", AbstractClassRep::StartGroupFieldType, 0, 0, nullptr, docs);
   nameGroupRecord(f, groupName, true);
}

AbstractClassRep::Field* ConsoleObject::endGroup(const char* groupName)
{
   AbstractClassRep::Field* f =
       appendField("", AbstractClassRep::EndGroupFieldType, 0, 0, nullptr, nullptr);
   nameGroupRecord(f, groupName, false);
   return f;
}

void ConsoleObject::addField(const char* fieldName, S32 type, std::size_t offset, const char* docs)
{
   appendField(fieldName, type, offset, 1, nullptr, docs);
}

AbstractClassRep::Field* ConsoleObject::addField(const char* fieldName, S32 type,
                                                 std::size_t offset, S32 elementCount,
                                                 const EnumTable* table, const char* docs)
{
   return appendField(fieldName, type, offset, elementCount, table, docs);
}

void ConsoleObject::addProtectedField(const char* fieldName, S32 type, std::size_t offset,
                                      AbstractClassRep::SetDataNotify setDataFn,
                                      AbstractClassRep::GetDataNotify getDataFn, const char* docs)
{
   addProtectedField(fieldName, type, offset, setDataFn, getDataFn, 1, nullptr, docs);
}

AbstractClassRep::Field* ConsoleObject::addProtectedField(
    const char* fieldName, S32 type, std::size_t offset, AbstractClassRep::SetDataNotify setDataFn,
    AbstractClassRep::GetDataNotify getDataFn, S32 elementCount, const EnumTable* table,
    const char* docs)
{
   AbstractClassRep::Field* f = appendField(fieldName, type, offset, elementCount, table, docs);
   f->setDataFn = setDataFn ? setDataFn : &defaultProtectedSetFn;
   f->getDataFn = getDataFn ? getDataFn : &defaultProtectedGetFn;
   return f;
}

AbstractClassRep::Field* ConsoleObject::addValidatedField(const char* fieldName, S32 type,
                                                          std::size_t offset,
                                                          TypeValidator* validator,
                                                          const char* docs)
{
   AbstractClassRep::Field* f = appendField(fieldName, type, offset, 1, nullptr, docs);
   f->validator = validator;
   if (validator)
      validator->fieldIndex = S32(AbstractClassRep::temporaryFieldList().size() - 1);
   return f;
}

void ConsoleObject::addDeprecatedField(const char* fieldName)
{
   appendField(fieldName, AbstractClassRep::DeprecatedFieldType, 0, 0, nullptr, nullptr);
}

bool ConsoleObject::removeField(const char* fieldName)
{
   AbstractClassRep::FieldVector& list = AbstractClassRep::temporaryFieldList();
   for (U32 i = 0; i < list.size(); ++i)
   {
      if (strCompareNoCase(list[i].pFieldname, fieldName) == 0)
      {
         list.erase(i);
         if (FieldListsMade* made = gFieldListsMade)
         {
            made->removals++;
            // The stretch that held the record now differs from the records
            // it showed, so the running list declares what is left of it;
            // the stretches after it move up.
            for (U32 k = 0; k < made->shown.size();)
            {
               FieldListsMade::Shown& shown = made->shown[k];
               if (shown.start > i)
                  shown.start--;
               else if (i < shown.start + shown.run.count)
               {
                  made->shown.erase(k);
                  continue;
               }
               ++k;
            }
         }
         return true;
      }
   }
   return false;
}
