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
#include <initializer_list>
#include <memory>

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

int compareClassNames(const void* a, const void* b)
{
   return strCompare((*static_cast<AbstractClassRep* const*>(a))->getClassName(),
                     (*static_cast<AbstractClassRep* const*>(b))->getClassName());
}

/// Smallest number of bits that holds every value from 0 to count.
U32 bitsFor(U32 count)
{
   U32 bits = 0;
   while ((U64(1) << bits) <= count)
      bits++;
   return bits;
}

/// Puts the registry in class-name order and drops (and reports) classes
/// registered twice under names that differ at most in letter case, since
/// they would share one namespace.
void sortRegistry(Registry& r)
{
   Vector<AbstractClassRep*> reps;
   for (AbstractClassRep* rep = r.first; rep; rep = rep->nextClass)
      reps.push_back(rep);
   Con::sortVector(reps, compareClassNames);

   // A name that matches one before it without regard to case is a
   // duplicate: the neighbours in case-blind order tell, with the first in
   // class-name order kept.
   Vector<U32> order;
   for (U32 i = 0; i < reps.size(); ++i)
      order.push_back(i);
   std::sort(order.begin(), order.end(), [&reps](U32 a, U32 b) {
      if (S32 c = strCompareNoCase(reps[a]->getClassName(), reps[b]->getClassName()))
         return c < 0;
      return a < b;
   });
   Vector<bool> duplicates;
   duplicates.setSize(reps.size());
   for (U32 i = 0; i < order.size(); ++i)
      duplicates[order[i]] =
          i > 0 && strCompareNoCase(reps[order[i - 1]]->getClassName(),
                                    reps[order[i]]->getClassName()) == 0;

   Vector<AbstractClassRep*> kept;
   for (U32 i = 0; i < reps.size(); ++i)
   {
      AbstractClassRep* rep = reps[i];
      if (duplicates[i])
      {
         Con::errorf("AbstractClassRep::initialize - class %s is registered twice; the second "
                     "registration is ignored.",
                     rep->getClassName());
         continue;
      }
      kept.push_back(rep);
   }

   r.first = nullptr;
   for (U32 i = kept.size(); i-- > 0;)
   {
      kept[i]->nextClass = r.first;
      r.first = kept[i];
   }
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
         // The registry is already in class-name order, which is the id order.
         Con::sortVector(table, compareClassNames);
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
   static constexpr U32 Bits = 12;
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

void AbstractClassRep::registerClassRep(AbstractClassRep* rep)
{
   Registry& r = registry();
   rep->nextClass = r.first;
   r.first = rep;
   r.byName.clear();
}

AbstractClassRep::FieldList& AbstractClassRep::temporaryFieldList()
{
   static FieldList list;
   return list;
}

void AbstractClassRep::initialize()
{
   Registry& r = registry();
   if (r.initialized)
      return;
   sortRegistry(r);
   r.byName.clear();
   for (AbstractClassRep* rep = r.first; rep; rep = rep->nextClass)
      r.byName.push_back(rep);

   for (AbstractClassRep* rep = r.first; rep; rep = rep->nextClass)
   {
      rep->mNamespace = Con::lookupNamespace(StringTable->insert(rep->getClassName()));
      rep->mNamespace->mClassRep = rep;
   }

   FieldList& temp = temporaryFieldList();
   std::unique_ptr<FieldTextCache> fieldTexts(new FieldTextCache);
   gFieldTexts = fieldTexts.get();
   for (AbstractClassRep* rep = r.first; rep; rep = rep->nextClass)
   {
      temp.clear();
      rep->init();
      rep->mFieldList = temp;
      temp.clear();
   }
   gFieldTexts = nullptr;
   temp.compact();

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
   f.groupExpand = false;
   f.type = type;
   f.offset = U32(offset);
   f.elementCount = elementCount;
   f.table = table;
   f.flag = 0;
   f.validator = nullptr;
   f.setDataFn = &defaultProtectedSetFn;
   f.getDataFn = &defaultProtectedGetFn;
   AbstractClassRep::FieldList& list = AbstractClassRep::temporaryFieldList();
   list.push_back(f);
   return &list.last();
}

/// The group name with blanks as underscores, then the suffix, interned.
StringTableEntry groupRecordName(const char* groupName, const char* suffix)
{
   // A plain copy, cut at the buffer's end as a formatted one would be.
   char buffer[1024];
   U32 length = 0;
   for (const char* part : {groupName, suffix})
      for (const char* c = part; *c && length < sizeof(buffer) - 1; ++c)
         buffer[length++] = *c == ' ' ? '_' : *c;
   buffer[length] = 0;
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
   AbstractClassRep::FieldList& list = AbstractClassRep::temporaryFieldList();
   for (U32 i = 0; i < list.size(); ++i)
   {
      if (strCompareNoCase(list[i].pFieldname, fieldName) == 0)
      {
         list.erase(i);
         return true;
      }
   }
   return false;
}
