#include "console/consoleDictionary.h"
#include "console/evalState.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/console_local.h"
#include "console/escapeSequences.h"
#include "console/textStack.h"
#include "core/fileStream.h"
#include "core/resourceFacade.h"
#include "core/stringTable.h"
#include "core/wildcardMatch.h"
#include "platform/platform.h"

#include <new>

namespace {

// Entries are created and destroyed with every script call's locals, so freed
// entries are kept for reuse instead of going back to the heap.  The pool is
// defined ahead of the evaluation state so that it is destroyed after it:
// the state's frames give their entries back on the way out.
struct EntryPool
{
   void* freeList = nullptr;
   ~EntryPool()
   {
      while (freeList)
      {
         void* next = *static_cast<void**>(freeList);
         memFree(freeList);
         freeList = next;
      }
   }
   void* take()
   {
      if (!freeList)
         return memAlloc(sizeof(Dictionary::Entry));
      void* block = freeList;
      freeList = *static_cast<void**>(block);
      return block;
   }
   void give(void* block)
   {
      *static_cast<void**>(block) = freeList;
      freeList = block;
   }
};

EntryPool sEntryPool;

Dictionary::Entry* newEntry(StringTableEntry name)
{
   return new (sEntryPool.take()) Dictionary::Entry(name);
}

void deleteEntry(Dictionary::Entry* entry)
{
   entry->~Entry();
   sEntryPool.give(entry);
}

} // namespace

EvalState gEvalState;

namespace {

void markBucketUsed(Dictionary::HashTableData* table, U32 bucket)
{
   if (bucket < 64)
      table->usedBuckets |= U64(1) << bucket;
}

U32 unsignedTruncation(F32 value)
{
   if (!(value > 0.0f))
      return 0;  // negative and NaN
   if (value >= 4294967296.0f)
      return 0xFFFFFFFFu;
   return U32(value);
}

} // namespace

// --- entries ------------------------------------------------------------------

Dictionary::Entry::Entry(StringTableEntry entryName)
    : name(entryName), nextEntry(nullptr), type(TypeInternalString), textLength(0),
      sval(sEmptyText), ival(0), fval(0.0f), bufferLen(0), digitsOnly(false), dataPtr(nullptr)
{
}

Dictionary::Entry::~Entry() { releaseText(); }

void Dictionary::Entry::releaseText()
{
   if (ownsHeapText())
      memFree(sval);
   sval = sEmptyText;
   textLength = 0;
   digitsOnly = false;
   bufferLen = 0;
}

S32 Dictionary::Entry::getIntValue() const
{
   if (isBound())
      return strToInt(Con::getData(type, dataPtr, 0));
   return ival;
}

F32 Dictionary::Entry::getFloatValue() const
{
   if (isBound())
      return strToFloat(Con::getData(type, dataPtr, 0));
   return fval;
}

void Dictionary::Entry::writeWholeText()
{
   // ival and fval hold already what setStringValue would read from the
   // text; the text goes where it would put it.
   char text[TextStack::NumberRoom];
   const U32 length = TextStack::formatInt(text, ival);
   digitsOnly = ival >= 0;
   if (!ownsHeapText())
   {
      sval = shortText;
      bufferLen = sizeof(shortText);
   }
   memMoveShort(sval, text, length + 1);
   textLength = length;
   type = TypeInternalString;
}

void Dictionary::Entry::setBoundWholeValue(S32 value)
{
   char text[TextStack::NumberRoom];
   TextStack::formatInt(text, value);
   setStringValue(text);
}

const char* Dictionary::Entry::getStringValue() const
{
   switch (type)
   {
   case TypeInternalString:
      return sval;
   case TypeInternalWhole:
      // Reading the text writes it: the entry's own text, valid as long as
      // any text variable's.
      const_cast<Entry*>(this)->writeWholeText();
      return sval;
   case TypeInternalFloat:
   {
      F32 value = fval;
      return Con::getData(TypeF32, &value, 0);
   }
   case TypeInternalInt:
   {
      S32 value = ival;
      return Con::getData(TypeS32, &value, 0);
   }
   default:
      return Con::getData(type, dataPtr, 0);
   }
}

void Dictionary::Entry::setAnyStringValue(const char* value)
{
   if (!value)
      value = "";
   if (isBound())
   {
      const char* argv[1] = {value};
      Con::setData(type, dataPtr, 0, 1, argv);
      return;
   }

   S32 whole;
   U32 len;
   bool unsignedDigits;
   if (readShortInteger(value, whole, len, unsignedDigits))
   {
      ival = whole;
      fval = F32(F64(whole));
      digitsOnly = unsignedDigits;
   }
   else
   {
      digitsOnly = false;
      len = U32(strLength(value));
      if (len < 256)
      {
         fval = strToFloat(value);
         ival = strToInt(value);
      }
      else
      {
         fval = 0.0f;
         ival = 0;
      }
   }
   type = TypeInternalString;
   textLength = len;

   // A heap block, once the entry has one, is kept and reused; before that
   // short texts live in the entry itself.  Blocks are padded to 16 bytes
   // (room for the terminator included) so that small changes of a value
   // rarely reallocate.  The text may be this entry's own value (a variable
   // set from itself): such a text already fits, so it is never reallocated.
   U32 needed = (len + 16) & ~15u;
   if (ownsHeapText())
   {
      if (bufferLen < needed)
      {
         sval = static_cast<char*>(memRealloc(sval, needed));
         bufferLen = needed;
      }
   }
   else if (needed <= sizeof(shortText))
   {
      sval = shortText;
      bufferLen = sizeof(shortText);
      memMoveShort(shortText, value, len + 1);
      return;
   }
   else
   {
      char* block = static_cast<char*>(memAlloc(needed));
      memMove(block, value, len + 1);
      sval = block;
      bufferLen = needed;
      if (isCell)
         static_cast<HashTableData*>(dataPtr)->heapCells = true;
      return;
   }
   memMove(sval, value, len + 1);
}

void Dictionary::Entry::setIntValue(U32 value)
{
   if (isBound())
   {
      S32 v = S32(value);
      const char* argv[1] = {Con::getData(TypeS32, &v, 0)};
      Con::setData(type, dataPtr, 0, 1, argv);
      return;
   }
   type = TypeInternalInt;
   ival = S32(value);
   fval = F32(value);
   releaseText();
}

void Dictionary::Entry::setFloatValue(F32 value)
{
   if (isBound())
   {
      const char* argv[1] = {Con::getData(TypeF32, &value, 0)};
      Con::setData(type, dataPtr, 0, 1, argv);
      return;
   }
   type = TypeInternalFloat;
   fval = value;
   ival = S32(unsignedTruncation(value));
   releaseText();
}

// --- dictionaries ---------------------------------------------------------------

Dictionary::Dictionary() : hashTable(&mOwnTable) { initOwnTable(); }

Dictionary::Dictionary(HashTableData* shared) : hashTable(shared ? shared : &mOwnTable)
{
   initOwnTable();
}

void Dictionary::initOwnTable()
{
   mOwnTable.owner = this;
   mOwnTable.size = InitialBuckets;
   mOwnTable.count = 0;
   mOwnTable.usedBuckets = 0;
   mOwnTable.removals = 0;
   mOwnTable.selections.clear();
   mOwnTable.elements = nullptr;
   for (Entry*& slot : mOwnTable.localSlots)
      slot = nullptr;
   mOwnTable.cells = nullptr;
   mOwnTable.cellCount = 0;
   mOwnTable.cellCapacity = 0;
   mOwnTable.cellBytes = 0;
   mOwnTable.cellsLinked = true;
   mOwnTable.heapCells = false;
   mOwnTable.looseBlocks = nullptr;
   mOwnTable.looseBlockCount = 0;
   mOwnTable.looseCount = 0;
   mOwnTable.looseArrayCount = 0;
   mOwnTable.heldValues = false;
   mOwnTable.data = mInitialBuckets;
   for (Entry*& bucket : mInitialBuckets)
      bucket = nullptr;
}

void Dictionary::releaseBuckets()
{
   if (hashTable->data != hashTable->owner->mInitialBuckets)
      memFree(hashTable->data);
}

Dictionary::~Dictionary()
{
   if (hashTable->owner != this)
      return;
   if (!hashTable->cellsLinked)
      releaseCells();
   freeEntries();
   releaseBuckets();
   delete hashTable->elements;
   memFree(hashTable->cells);
   for (U32 i = 0; i < hashTable->looseBlockCount; ++i)
      memFree(hashTable->looseBlocks[i]);
   memFree(hashTable->looseBlocks);
}

char Dictionary::sEmptyText[1] = {0};

void Dictionary::freeEntries()
{
   Entry** data = hashTable->data;
   auto freeBucket = [data](S32 i) {
      // The interpreter's selected variable must not outlive its entry.
      Entry*& selected = gEvalState.currentVariable;
      Entry* e = data[i];
      data[i] = nullptr;
      while (e)
      {
         Entry* next = e->nextEntry;
         if (e == selected)
            selected = nullptr;
         if (e->isCell)
            e->releaseText();
         else
            deleteEntry(e);
         e = next;
      }
   };
   // Local frames hold a few entries in a small table: only the buckets
   // marked used are visited.
   if (hashTable->size <= 64)
   {
      for (U64 used = hashTable->usedBuckets; used; used &= used - 1)
         freeBucket(S32(__builtin_ctzll(used)));
   }
   else
   {
      for (S32 i = 0; i < hashTable->size; ++i)
         freeBucket(i);
   }
   hashTable->selections.clear();
   if (ElementIndex* const elements = hashTable->elements)
      elements->forgetAll();
   hashTable->usedBuckets = 0;
   hashTable->count = 0;
   hashTable->removals = 0;
   // Loose elements linked were in the buckets: their texts are given back.
   hashTable->looseCount = 0;
   hashTable->looseArrayCount = 0;
   hashTable->heldValues = false;
   // The cells linked are out of the buckets now: the frame holds no local.
   hashTable->heapCells = false;
   if (const U32 cellCount = hashTable->cellCount)
   {
      for (U32 i = 1; i <= cellCount; ++i)
         hashTable->localSlots[i] = nullptr;
      hashTable->cellsLinked = false;
   }
}

void Dictionary::growCells(U32 slotCount)
{
   U32 capacity = hashTable->cellCapacity ? hashTable->cellCapacity * 2 : 8;
   while (capacity <= slotCount)
      capacity *= 2;
   // Only a frame that holds no local grows its cells: none is in use.
   memFree(hashTable->cells);
   Entry* const cells = static_cast<Entry*>(memAlloc(capacity * sizeof(Entry)));
   for (U32 i = 0; i < capacity; ++i)
      new (&cells[i]) Entry(nullptr);
   for (U32 i = 0; i < capacity; ++i)
   {
      cells[i].isCell = true;
      cells[i].dataPtr = hashTable;
   }
   hashTable->cells = cells;
   hashTable->cellCapacity = capacity;
   hashTable->cellBytes = capacity * U32(sizeof(Entry));
}

void Dictionary::linkCellsSlowly()
{
   HashTableData* const table = hashTable;
   // Elements that are values in the index become entries to be linked.
   if (table->heldValues)
   {
      for (ElementIndex::Array& array : table->elements->arrays)
         makeHeldEntries(table, array);
      table->heldValues = false;
   }
   for (U32 i = 1; i <= table->cellCount; ++i)
      if (table->localSlots[i] == &table->cells[i])
         insertEntry(&table->cells[i]);
   for (U32 k = 0; k < table->looseCount; ++k)
      insertEntry(&table->looseBlocks[k / LooseBlockSize][k % LooseBlockSize]);
   table->cellsLinked = true;
}

// --- loose elements -------------------------------------------------------------

bool Dictionary::endsInDigit(StringTableEntry name)
{
   const U32 length = StringTable::lengthOf(name);
   return length && U32(U8(name[length - 1])) - '0' < 10;
}

namespace {

/// Whether an element of one array could have the name of an element of
/// the other: the longer name is the shorter one followed by digits alone.
bool arrayNamesMayMeet(StringTableEntry a, StringTableEntry b)
{
   U32 lengthA = StringTable::lengthOf(a);
   U32 lengthB = StringTable::lengthOf(b);
   if (lengthA > lengthB)
   {
      const StringTableEntry swapped = a;
      a = b;
      b = swapped;
      const U32 swappedLength = lengthA;
      lengthA = lengthB;
      lengthB = swappedLength;
   }
   if (lengthA == lengthB)
      return false;  // different names of one length: no index makes them one
   if (strCompareNoCaseN(a, b, lengthA) != 0)
      return false;
   for (U32 i = lengthA; i < lengthB; ++i)
      if (U32(U8(b[i])) - '0' >= 10)
         return false;
   return true;
}

} // namespace

bool Dictionary::joinsLooseArrays(StringTableEntry arrayName)
{
   HashTableData* const table = hashTable;
   // The caller has just asked the index for a slot of this array: it is the first there.
   const U32 generation = table->elements->arrays[0].generation;
   for (U32 i = 0; i < table->looseArrayCount; ++i)
      if (table->looseArrays[i] == arrayName)
         return table->looseGenerations[i] == generation;
   if (table->looseArrayCount == MaxLooseArrays)
      return false;
   for (U32 i = 0; i < table->looseArrayCount; ++i)
      if (arrayNamesMayMeet(table->looseArrays[i], arrayName))
         return false;
   // A local made so far whose name an element could have would be that
   // element.  Locals made later have no such name: while loose elements
   // exist, a new local whose name ends in a digit is made by name.
   for (U32 i = 1; i <= table->cellCount; ++i)
      if (table->localSlots[i] && arrayNamesMayMeet(table->localSlots[i]->name, arrayName))
         return false;
   table->looseArrays[table->looseArrayCount] = arrayName;
   table->looseGenerations[table->looseArrayCount] = generation;
   ++table->looseArrayCount;
   return true;
}

Dictionary::Entry* Dictionary::addLooseElement(StringTableEntry arrayName, StringTableEntry name)
{
   HashTableData* const table = hashTable;
   if (table->cellsLinked)
      return nullptr;
   // Most often the array of the last element made (joinsLooseArrays's first test).
   const bool sameArray = table->looseArrayCount && table->looseArrays[0] == arrayName &&
                          table->looseGenerations[0] == table->elements->arrays[0].generation;
   if (!sameArray && !joinsLooseArrays(arrayName))
      return nullptr;
   Entry* const e = takeLooseEntry(table);
   e->name = name;
   e->nextEntry = nullptr;
   e->setEmptyText();
   return e;
}

Dictionary::Entry* Dictionary::takeLooseEntry(HashTableData* table)
{
   const U32 k = table->looseCount;
   const U32 block = k / LooseBlockSize;
   if (block == table->looseBlockCount)
   {
      Entry** const blocks =
          static_cast<Entry**>(memAlloc((block + 1) * U32(sizeof(Entry*))));
      if (block)
         memCopy(blocks, table->looseBlocks, block * U32(sizeof(Entry*)));
      memFree(table->looseBlocks);
      table->looseBlocks = blocks;
      Entry* const entries = static_cast<Entry*>(memAlloc(LooseBlockSize * U32(sizeof(Entry))));
      for (U32 i = 0; i < LooseBlockSize; ++i)
      {
         new (&entries[i]) Entry(nullptr);
         // Kept by the table, never freed on their own, as cells are.
         entries[i].isCell = true;
         entries[i].dataPtr = table;
      }
      blocks[block] = entries;
      table->looseBlockCount = block + 1;
   }
   table->looseCount = k + 1;
   return &table->looseBlocks[block][k % LooseBlockSize];
}

Dictionary::Entry* Dictionary::entryOfHeld(HashTableData* table, ElementIndex::Array& array,
                                           ElementIndex::Slot& slot)
{
   Entry* const e = takeLooseEntry(table);
   e->name = array.names[&slot - array.slots];
   e->nextEntry = nullptr;
   e->setEmptyText();
   const U32 value = slot.value();
   e->type = Entry::TypeInternalInt;
   e->ival = S32(value);
   e->fval = F32(value);
   slot.held = reinterpret_cast<std::uintptr_t>(e);
   return e;
}

void Dictionary::makeHeldEntries(HashTableData* table, ElementIndex::Array& array)
{
   if (!table || !table->heldValues || !array.name)
      return;
   for (U32 i = 0; i < array.size; ++i)
   {
      ElementIndex::Slot& slot = array.slots[i];
      if (slot.generation == array.generation && slot.holdsValue())
         entryOfHeld(table, array, slot);
   }
}

void Dictionary::releaseLooseElements(bool heapTexts)
{
   HashTableData* const table = hashTable;
   if (heapTexts)
   {
      for (U32 k = 0; k < table->looseCount; ++k)
      {
         Entry* const e = &table->looseBlocks[k / LooseBlockSize][k % LooseBlockSize];
         if (e->ownsHeapText())
            e->releaseText();
      }
   }
   // Cells and loose elements are the entries kept by their table.
   Entry*& selected = gEvalState.currentVariable;
   if (selected && selected->isCell && selected->dataPtr == table)
      selected = nullptr;
   table->looseCount = 0;
   table->looseArrayCount = 0;
   table->heldValues = false;
   if (ElementIndex* const elements = table->elements)
      elements->forgetAll();
}

void Dictionary::grow()
{
   // Gather every entry (buckets in order, chains in order), then push each
   // onto the front of its new bucket.
   Entry* all = nullptr;
   Entry** tail = &all;
   for (S32 i = 0; i < hashTable->size; ++i)
   {
      for (Entry* e = hashTable->data[i]; e; e = e->nextEntry)
      {
         *tail = e;
         tail = &e->nextEntry;
      }
   }
   *tail = nullptr;

   S32 newSize = hashTable->size * 4 - 1;
   releaseBuckets();
   hashTable->data = static_cast<Entry**>(memAlloc(U32(newSize) * sizeof(Entry*)));
   memFill(hashTable->data, 0, U32(newSize) * sizeof(Entry*));
   hashTable->size = newSize;

   hashTable->usedBuckets = 0;
   while (all)
   {
      Entry* next = all->nextEntry;
      U32 b = bucketOf(all->name, newSize);
      all->nextEntry = hashTable->data[b];
      hashTable->data[b] = all;
      markBucketUsed(hashTable, b);
      all = next;
   }
}

Dictionary::Entry* Dictionary::add(StringTableEntry name)
{
   U32 b = bucketOf(name, hashTable->size);
   for (Entry* e = hashTable->data[b]; e; e = e->nextEntry)
      if (e->name == name)
         return e;

   hashTable->count++;
   if (hashTable->count > hashTable->size * 2)
   {
      grow();
      b = bucketOf(name, hashTable->size);
   }

   Entry* e = newEntry(name);
   e->nextEntry = hashTable->data[b];
   hashTable->data[b] = e;
   markBucketUsed(hashTable, b);
   return e;
}

void Dictionary::insertEntry(Entry* entry)
{
   hashTable->count++;
   if (hashTable->count > hashTable->size * 2)
      grow();
   const U32 b = bucketOf(entry->name, hashTable->size);
   entry->nextEntry = hashTable->data[b];
   hashTable->data[b] = entry;
   markBucketUsed(hashTable, b);
}

void Dictionary::remove(Entry* entry)
{
   Entry** link = &hashTable->data[bucketOf(entry->name, hashTable->size)];
   while (*link && *link != entry)
      link = &(*link)->nextEntry;
   if (!*link)
      return;
   *link = entry->nextEntry;
   hashTable->selections.forget(entry);
   if (ElementIndex* const elements = hashTable->elements)
      elements->forgetAll();
   for (Entry*& slot : hashTable->localSlots)
      slot = nullptr;
   if (gEvalState.currentVariable == entry)
      gEvalState.currentVariable = nullptr;
   if (entry->isCell)
      entry->releaseText();
   else
      deleteEntry(entry);
   hashTable->count--;
   hashTable->removals++;
}

// --- array elements --------------------------------------------------------------

Dictionary::ElementIndex::~ElementIndex()
{
   for (Array& array : arrays)
      memFree(array.slots);
}

U32 Dictionary::ElementIndex::nextGeneration()
{
   if (++clock == 0)
      restart();
   return clock;
}

void Dictionary::ElementIndex::restart()
{
   // No slot keeps a generation that could come round again.
   for (Array& array : arrays)
   {
      Dictionary::makeHeldEntries(owner, array);
      if (array.slots)
         memFill(array.slots, 0, array.size * (sizeof(Slot) + sizeof(StringTableEntry)));
      array.generation = 1;
   }
   clock = 1;
}

Dictionary::ElementIndex::Slot* Dictionary::ElementIndex::findInOthers(StringTableEntry arrayName,
                                                                      U32 index, Array*& array)
{
   for (U32 i = 1; i < MaxArrays; ++i)
   {
      if (arrays[i].name != arrayName)
         continue;
      if (index >= arrays[i].size)
         return nullptr;
      Slot& slot = arrays[i].slots[index];
      if (slot.generation != arrays[i].generation)
         return nullptr;
      array = &arrays[i];
      return &slot;
   }
   return nullptr;
}

Dictionary::ElementIndex::Array& Dictionary::ElementIndex::arrayFor(StringTableEntry arrayName)
{
   // The array chosen moves to the front, where find looks first; the
   // others keep their order.
   if (arrays[0].name == arrayName)
      return arrays[0];
   U32 at = 0;
   while (at < MaxArrays && arrays[at].name != arrayName)
      ++at;
   if (at == MaxArrays)
   {
      at = 0;
      while (at < MaxArrays && arrays[at].name)
         ++at;
      if (at == MaxArrays)
      {
         // All in use: the one used least lately (the last) is replaced.
         at = MaxArrays - 1;
      }
      // The slots' names are another array's.
      Dictionary::makeHeldEntries(owner, arrays[at]);
      if (arrays[at].slots)
         memFill(arrays[at].slots, 0,
                 arrays[at].size * (sizeof(Slot) + sizeof(StringTableEntry)));
      arrays[at].name = arrayName;
      arrays[at].generation = nextGeneration();
   }
   const Array chosen = arrays[at];
   for (; at > 0; --at)
      arrays[at] = arrays[at - 1];
   arrays[0] = chosen;
   return arrays[0];
}

Dictionary::ElementIndex::Slot* Dictionary::ElementIndex::slotAfterGrowth(StringTableEntry arrayName,
                                                                          U32 index)
{
   if (index >= MaxSize)
      return nullptr;
   Array& array = arrayFor(arrayName);
   if (index >= array.size)
   {
      // Arrays filled from 0 up grow by doubling; an index far past the
      // slots (a sparse array) is not kept.
      if (index >= 2 * array.size + 64)
         return nullptr;
      U32 size = array.size ? array.size : 16;
      while (size <= index)
         size *= 2;
      Slot* const slots =
          static_cast<Slot*>(memAlloc(size * (sizeof(Slot) + sizeof(StringTableEntry))));
      StringTableEntry* const names = reinterpret_cast<StringTableEntry*>(slots + size);
      if (array.size)
      {
         memCopy(slots, array.slots, array.size * sizeof(Slot));
         memCopy(names, array.names, array.size * sizeof(StringTableEntry));
      }
      memFill(slots + array.size, 0, (size - array.size) * sizeof(Slot));
      memFill(names + array.size, 0, (size - array.size) * sizeof(StringTableEntry));
      memFree(array.slots);
      array.slots = slots;
      array.names = names;
      array.size = size;
   }
   return &array.slots[index];
}

bool Dictionary::removeVariable(StringTableEntry name)
{
   Entry* e = name ? lookup(name) : nullptr;
   if (!e)
      return false;
   remove(e);
   return true;
}

void Dictionary::reset()
{
   freeEntries();
   // The bucket array keeps its size; only its first 15 slots are used again.
   hashTable->size = InitialBuckets;
}

const char* Dictionary::getVariable(StringTableEntry name, bool* found) const
{
   if (Entry* e = lookup(name))
   {
      if (found)
         *found = true;
      return e->getStringValue();
   }
   if (found)
      *found = false;
   if (Con::gWarnUndefinedVariables)
      Con::warnf(" *** Accessed undefined variable '%s'", name);
   return "";
}

void Dictionary::setVariable(StringTableEntry name, const char* value)
{
   add(name)->setStringValue(value ? value : "");
}

Dictionary::Entry* Dictionary::addVariable(const char* name, S32 type, void* address)
{
   Entry* e = add(Con::internVariableName(name, '$'));
   e->type = type;
   e->releaseText();
   e->dataPtr = address;
   return e;
}

void Dictionary::deleteVariables(const char* pattern)
{
   for (S32 i = 0; i < hashTable->size; ++i)
   {
      Entry* e = hashTable->data[i];
      while (e)
      {
         Entry* next = e->nextEntry;
         if (isWildcardMatch(pattern, e->name, false))
            remove(e);
         e = next;
      }
   }
}

namespace {

int compareEntryNames(const void* a, const void* b)
{
   return strCompareNoCase((*static_cast<Dictionary::Entry* const*>(a))->name,
                           (*static_cast<Dictionary::Entry* const*>(b))->name);
}

/// One export line into a 1024-byte buffer; the value is written with
/// escape sequences and cut to 1023 characters.
void formatExportLine(char* line, const Dictionary::Entry* e, const char* ending)
{
   if (e->type == Dictionary::Entry::TypeInternalInt)
   {
      strFormat(line, 1024, "%s = %d;%s", e->name, e->ival, ending);
      return;
   }
   if (e->type == Dictionary::Entry::TypeInternalFloat)
   {
      strFormat(line, 1024, "%s = %g;%s", e->name, double(e->fval), ending);
      return;
   }
   const char* value = e->getStringValue();
   U32 length = U32(strLength(value));
   char* expanded = static_cast<char*>(memAlloc(length * 4 + 1));
   expandEscapeSequences(expanded, value);
   if (strLength(expanded) > 1023)
      expanded[1023] = 0;
   strFormat(line, 1024, "%s = \"%s\";%s", e->name, expanded, ending);
   memFree(expanded);
}

} // namespace

void Dictionary::exportVariables(const char* pattern, const char* fileName, bool append,
                                 Stream* stream)
{
   Vector<Entry*> matches;
   for (S32 i = 0; i < hashTable->size; ++i)
      for (Entry* e = hashTable->data[i]; e; e = e->nextEntry)
         if (isWildcardMatch(pattern, e->name, false))
            matches.push_back(e);
   if (matches.empty())
      return;
   Con::sortVector(matches, compareEntryNames);

   FileStream file;
   Stream* out = stream;
   if (!out && fileName)
   {
      // Appending to a file that does not exist yet makes it.
      bool opened = append ? ResourceFacade::openFileForWrite(file, fileName,
                                                              FileStream::ModeReadWrite) ||
                                 ResourceFacade::openFileForWrite(file, fileName,
                                                                  FileStream::ModeAppend)
                           : ResourceFacade::openFileForWrite(file, fileName,
                                                              FileStream::ModeWrite);
      if (!opened)
      {
         Con::errorf("Unable to open file '%s for writing.", fileName);
         return;
      }
      out = &file;
   }
   if (out && append)
      out->setPosition(out->getStreamSize());

   char line[1024];
   for (Entry* e : matches)
   {
      formatExportLine(line, e, out ? "\r\n" : "");
      if (out)
         out->write(U32(strLength(line)), line);
      else
         Con::printf("%s", line);
   }
   file.close();
}

StringTableEntry Dictionary::tabComplete(const char* text, U32 baseLen, bool forward) const
{
   StringTableEntry best = nullptr;
   for (S32 i = 0; i < hashTable->size; ++i)
      for (Entry* e = hashTable->data[i]; e; e = e->nextEntry)
         if (isBetterCompletion(text, best, e->name, baseLen, forward))
            best = e->name;
   return best;
}

bool isBetterCompletion(const char* text, const char* best, const char* candidate, U32 baseLen,
                        bool forward)
{
   if (strCompareNoCaseN(text, candidate, baseLen) != 0)
      return false;
   if (forward)
   {
      if (!best)
         return strCompareNoCase(candidate, text) > 0;
      return strCompareNoCase(candidate, text) > 0 && strCompareNoCase(candidate, best) < 0;
   }
   if (strLength(text) == baseLen)
   {
      // Nothing completed yet: walking back starts at the last name of the prefix.
      if (!best)
         return strCompareNoCase(candidate, text) > 0;
      return strCompareNoCase(candidate, best) > 0;
   }
   if (!best)
      return strCompareNoCase(candidate, text) < 0;
   return strCompareNoCase(candidate, text) < 0 && strCompareNoCase(candidate, best) > 0;
}

// --- evaluation state -------------------------------------------------------------

EvalState::~EvalState()
{
   while (frameCount)
      popFrame();
   for (Dictionary* frame : frames)
      delete frame;
}

void EvalState::pushFrameRef(S32 stackIndex)
{
   Dictionary::HashTableData* shared = nullptr;
   if (stackIndex >= 0 && U32(stackIndex) < frameCount)
   {
      // Code sharing a function's frame reaches its locals by name.
      frames[U32(stackIndex)]->linkCells();
      shared = frames[U32(stackIndex)]->hashTable;
   }
   Dictionary* frame = new Dictionary(shared);
   // A kept frame at this depth moves to the end.
   if (frameCount < frames.size())
   {
      frames.push_back(frames[frameCount]);
      frames[frameCount] = frame;
   }
   else
      frames.push_back(frame);
   ++frameCount;
}

void EvalState::dropSharingFrame()
{
   delete frames[frameCount];
   frames[frameCount] = frames.last();
   frames.pop_back();
}

