#pragma once
// Script variables: the dictionaries that hold them (the evaluation state,
// console/evalState.h, owns the global dictionary and the local frames).
//
// Names are interned without regard to case and carry their sigil ("$" for
// globals, "%" for locals), so a lookup compares pointers only.  Buckets are
// chosen by the interned name's address: no order that scripts or files can
// see comes from the bucket layout (export sorts by name, completion picks the
// best candidate whatever the walk order), so the cheap hash is safe here.
//
// A table starts with 15 buckets and grows to 4n - 1 buckets when it holds
// more than twice as many entries as buckets.  A frame made by
// EvalState::pushFrameRef shares the table of an outer frame; only the
// frame that made a table frees it.
//
// Local cells: a function whose locals have slots (the loader numbers them,
// console/opcodes.h) keeps each slotted local in a cell of its frame, an
// entry made in place, so that a call binds its parameters and makes its
// locals without a search, an allocation or a bucket.  While nothing has
// asked the frame for a variable by name, its buckets are empty and its
// cells are its only variables; the first lookup by name (an array element,
// eval on the frame, the console's local-variable functions) links every
// cell made so far into the buckets (linkCells), and from then on the table
// is the one authority, as for any frame: a slot that is empty is looked up
// by name and a new local is made there.  Array elements made while the
// cells are unlinked are loose (addLooseElement): entries in blocks of the
// frame, found through the element index, linked with the cells.

#include "console/textStack.h"
#include "platform/platform.h"
#include "platform/tVector.h"
#include "platform/types.h"

// The lookups of array elements are inlined into the interpreter when
// optimising; a debug build keeps them calls, since every inlined local
// would widen the interpreter's frame, one of which each nested script call
// takes on the native stack.
#ifdef __OPTIMIZE__
#define GAME_ELEMENT_INLINE [[gnu::always_inline]]
#else
#define GAME_ELEMENT_INLINE
#endif

class Dictionary;
class Namespace;
class SimObject;
class CodeBlock;
class Stream;

class Dictionary
{
public:
   struct Entry
   {
      enum
      {
         /// A text variable whose text is "%d" of ival (|ival| below 1e9),
         /// not written yet: a parameter bound to a number argument.  It
         /// acts as the text variable it stands for; the text is written
         /// into the entry when first read as text (sval and textLength mean
         /// nothing until then).
         TypeInternalWhole = -4,
         TypeInternalInt = -3,
         TypeInternalFloat = -2,
         TypeInternalString = -1,
      };

      StringTableEntry name;
      Entry* nextEntry;
      /// -1 text, -2 float, -3 integer, -4 unwritten whole-number text; 0 and
      /// up: console type of a bound native variable.
      S32 type;
      /// strlen(sval).
      U32 textLength;
      /// The shared empty text, shortText, or a heap block.
      char* sval;
      S32 ival;
      F32 fval;
      /// Size of the sval block (multiple of 16); 0 while sval is the shared empty text.
      U32 bufferLen;
      /// A text value of one to nine digits and nothing else (an object id,
      /// most often): ival is the number it spells.  Not kept for
      /// TypeInternalWhole, whose text is digits alone when ival is not
      /// negative (see spellsDigits): binding a number argument, the
      /// commonest store of all, spares the store.
      bool digitsOnly;
      /// One of a function frame's local cells (see HashTableData): it
      /// belongs to the frame, which never frees it on its own.
      bool isCell = false;
      /// A bound variable's native variable; a cell's table.
      void* dataPtr;
      /// Holds texts of up to 15 characters (most values: numbers, ids,
      /// short names), so that setting one allocates nothing.
      char shortText[16];

      explicit Entry(StringTableEntry name);
      ~Entry();
      Entry(const Entry&) = delete;
      Entry& operator=(const Entry&) = delete;

      bool isBound() const { return type >= 0; }

      /// Integer value as the interpreter loads it (a bound variable is read through its type).
      S32 getIntValue() const;
      F32 getFloatValue() const;
      /// The value as text; valid until the next console result.
      const char* getStringValue() const;

      /// Stores text; a bound variable passes it to its console type.
      void setStringValue(const char* value)
      {
         // Short integers (ids, counts, numbers passed as arguments) take
         // the short way: read in the pass that measures them, kept in the
         // entry itself.
         if (value && !isBound() && !ownsHeapText())
         {
            S32 whole;
            U32 length;
            bool unsignedDigits;
            if (readShortInteger(value, whole, length, unsignedDigits))
            {
               type = TypeInternalString;
               ival = whole;
               fval = F32(F64(whole));
               digitsOnly = unsignedDigits;
               textLength = length;
               sval = shortText;
               bufferLen = sizeof(shortText);
               memMoveShort(shortText, value, length + 1);
               return;
            }
         }
         setAnyStringValue(value);
      }
      /// Whether the entry is a text variable holding exactly this text: it
      /// is then in the state setStringValue(value) would leave it in.
      bool holdsText(const char* value) const
      {
         if (type != TypeInternalString)
            return false;
         for (U32 i = 0; i < textLength; ++i)
            if (sval[i] != value[i])
               return false;
         return value[textLength] == 0;
      }
      /// Stores the text "%d" of a whole number below 1e9 in magnitude
      /// without writing it (TypeInternalWhole).
      void setWholeValue(S32 value)
      {
         if (isBound())
         {
            setBoundWholeValue(value);
            return;
         }
         type = TypeInternalWhole;
         setUnboundWholeValue(value);
      }
      /// setWholeValue of an entry that is no bound variable.
      void setUnboundWholeValue(S32 value)
      {
         ival = value;
         fval = F32(F64(value));
      }
      /// digitsOnly of a text variable or of an unwritten whole number's text.
      bool spellsDigits() const { return type == TypeInternalWhole ? ival >= 0 : digitsOnly; }
      /// Whether the entry stands for the text "%d" of a whole number below
      /// 1e9 in magnitude, written or not.  A text variable whose text reads
      /// as the number and is exactly as long as "%d" of it holds that text:
      /// a sign, leading zeros, spaces or anything after the digits would
      /// make it longer.  Only 0 is also what texts without digits read as,
      /// so a text standing for a number of no sign must be digits alone
      /// ("t" reads as 0 and is as long as "0").
      bool holdsWhole(S32 value) const
      {
         if (type == TypeInternalWhole)
            return ival == value;
         return type == TypeInternalString && ival == value &&
                textLength == wholeTextLength(value) && (digitsOnly || value < 0);
      }
      /// Whether the entry's text, as the interpreter makes it, is "%d" of
      /// a whole number, and which (a number below 1e6 for a float, whose
      /// "%g" is its "%d" then).  Bound variables are read through their
      /// type and never count.
      bool holdsWholeText(S32& value) const
      {
         // Most often a number argument bound as one.
         if (type == TypeInternalWhole)
         {
            value = ival;
            return true;
         }
         switch (type)
         {
         case TypeInternalWhole:
         case TypeInternalInt:
            value = ival;
            return true;
         case TypeInternalFloat:
            return TextStack::isShortWholeNumber(F64(fval), value);
         case TypeInternalString:
            // Digits alone, as many as "%d" has: no sign, no leading zero.
            // Negative texts take the way of any other text.
            value = ival;
            return digitsOnly && textLength == TextStack::countDigits(U32(ival));
         default:
            return false;
         }
      }
      /// holdsWholeText with the common index first: a float counter
      /// holding a whole number from 0 below 1e6 is told by its truncation
      /// (ival) alone, converted back to the same bits (which -0 is not).
      GAME_ELEMENT_INLINE bool holdsWholeIndex(S32& value) const
      {
         if (type == TypeInternalFloat)
         {
            const U32 whole = U32(ival);
            if (whole < 1000000u &&
                __builtin_bit_cast(U32, F32(S32(whole))) == __builtin_bit_cast(U32, fval))
            {
               value = S32(whole);
               return true;
            }
         }
         return holdsWholeText(value);
      }
      /// Length of "%d" of a whole number.
      static U32 wholeTextLength(S32 value)
      {
         const U32 magnitude = value < 0 ? 0u - U32(value) : U32(value);
         return (value < 0 ? 1 : 0) + TextStack::countDigits(magnitude);
      }
      /// Makes a TypeInternalWhole entry the text variable it stands for.
      void writeWholeText();
      /// Stores the low 32 bits of an integer; the text is released.
      void setIntValue(U32 value);
      /// Stores a float; the integer value is its unsigned 32-bit truncation.
      void setFloatValue(F32 value);

      /// Frees the text block and returns to the shared empty text.
      void releaseText();
      /// Makes an entry kept by its table that holds no text of its own (a
      /// cell or loose element taken up again) an empty text variable.
      void setEmptyText()
      {
         type = TypeInternalString;
         textLength = 0;
         sval = sEmptyText;
         ival = 0;
         fval = 0.0f;
         bufferLen = 0;
         digitsOnly = false;
      }
      bool ownsHeapText() const { return bufferLen && sval != shortText; }

      /// A text of one to nine digits after an optional sign and nothing
      /// else: its value (what strToInt and strToFloat read), its length, and
      /// whether it has no sign.
      [[gnu::always_inline]] static bool readShortInteger(const char* text, S32& value,
                                                          U32& length, bool& unsignedDigits)
      {
         const char* p = text;
         const bool negative = *p == '-';
         if (negative || *p == '+')
            ++p;
         const char* const digits = p;
         const char* const limit = p + 9;
         S32 whole = 0;
         for (U32 digit; p < limit && (digit = U32(U8(*p)) - '0') < 10; ++p)
            whole = whole * 10 + S32(digit);
         if (*p || p == digits)
            return false;
         value = negative ? -whole : whole;
         length = U32(p - text);
         unsignedDigits = digits == text;
         return true;
      }

   private:
      /// setStringValue for every text and every kind of entry.
      void setAnyStringValue(const char* value);
      void setBoundWholeValue(S32 value);

   };

   enum
   {
      SelectionCacheSize = 16,
   };

   /// Entries of a table found lately by the interpreter, by interned name
   /// (slot: selectionSlot of the name; an empty slot's name is none).  Only
   /// ever a subset of the table: removing an entry clears its slot and
   /// emptying the table clears them all, so a hit needs no further test.
   /// It lives with the table, so a frame that keeps its parameters between
   /// calls (below) keeps their slots too.  The names are cleared with a
   /// few wide stores: a plain clear of this size compiles to a string
   /// instruction whose start-up costs more than the stores.
   struct SelectionCache
   {
      typedef U64 Pair __attribute__((vector_size(16)));
      union
      {
         Pair pairs[SelectionCacheSize / 2];
         StringTableEntry names[SelectionCacheSize];
      };
      Entry* entries[SelectionCacheSize];

      void clear()
      {
         static_assert(SelectionCacheSize == 16, "one store per pair of names");
         const Pair empty = {0, 0};
         pairs[0] = empty;
         pairs[1] = empty;
         pairs[2] = empty;
         pairs[3] = empty;
         pairs[4] = empty;
         pairs[5] = empty;
         pairs[6] = empty;
         pairs[7] = empty;
      }
      /// Drops the entry if it is cached.
      void forget(const Entry* entry)
      {
         const U32 slot = selectionSlot(entry->name);
         if (names[slot] == entry->name)
            names[slot] = nullptr;
      }
   };
   static U32 selectionSlot(StringTableEntry name)
   {
      return U32(reinterpret_cast<std::uintptr_t>(name) >> 3) & (SelectionCacheSize - 1);
   }

   /// Entries of array elements (a name followed by "%d" of a whole number
   /// of 0 and up) found lately in a table, by array name and index: each
   /// is the entry a lookup by the element's name would find.  Each
   /// array's entries lie in a vector by index; a slot counts only while
   /// its generation is its array's, so an array is emptied by a new
   /// generation instead of a clear.  Removing any entry or emptying the
   /// table forgets them all at once (every array a new generation), so a
   /// hit needs no further test.  Each index also keeps the element's interned name for as long
   /// as its array keeps its name, so that an element made again (a local
   /// array filled on every call) needs no search for its name.  The names
   /// lie apart from the slots, which are read on every access: a slot is
   /// then 16 bytes, four to a cache line.
   ///
   /// A slot may hold its element's value instead of an entry: a new
   /// element of a frame's loose array (see addLooseElement) that an
   /// integer constant is stored into, while the frame's cells are
   /// unlinked, is an integer variable in its slot alone (a large local
   /// array of marks or counts is then 16 bytes an element, not an entry
   /// as well).  Whatever else asks for the element gets it as an entry
   /// made from the slot (Dictionary::entryOfHeld), and so does every one
   /// of them when the cells are linked or the slots of its array are
   /// given to another (ElementIndex::arrayFor, restart).
   struct HashTableData;
   struct ElementIndex
   {
      struct Slot
      {
         /// The element's entry; or, with bit 0 set, its value, the
         /// integer variable holding the 32 bits above bit 31 as a
         /// constant store leaves it (see holdsValue).
         std::uintptr_t held;
         U32 generation;
         /// strlen of the index's name when that is spelled exactly as the
         /// array name and the index's digits are (not a case variant);
         /// else 0 (and 0 while the name is not known).
         U32 textLength;

         Entry* entry() const { return reinterpret_cast<Entry*>(held); }
         bool holdsValue() const { return held & 1; }
         U32 value() const { return U32(held >> 32); }
         void holdValue(U32 value) { held = (std::uintptr_t(value) << 32) | 1; }
      };
      static_assert(sizeof(Slot) == 16 && sizeof(std::uintptr_t) == 8,
                    "four slots to a cache line, a value beside the tag");
      struct Array
      {
         StringTableEntry name;  ///< none: unused
         U32 generation;
         U32 size;  ///< slots (a power of two, or 0)
         /// size slots, then size names in the same block: for each index,
         /// what StringTable::insertElement gives for the array's name and
         /// the index, once asked; else none.
         Slot* slots;
         StringTableEntry* names;
      };
      enum
      {
         MaxArrays = 8,
         MaxSize = 1 << 20,
      };
      /// Source of array generations.
      U32 clock = 1;
      Array arrays[MaxArrays] = {};
      /// The table the index belongs to (whose entries values become).
      HashTableData* owner = nullptr;

      ElementIndex() = default;
      ~ElementIndex();
      ElementIndex(const ElementIndex&) = delete;
      ElementIndex& operator=(const ElementIndex&) = delete;

      /// The slot of an element known to an array other than the first
      /// (see arrayFor: the array noted last is the first, most loops
      /// walking one array at a time), and that array; null when none.
      [[gnu::noinline]] Slot* findInOthers(StringTableEntry arrayName, U32 index,
                                           Array*& array);
      /// The slot of an element, its array made the first (null when the
      /// index lies far past the array's slots and is not kept); give it
      /// its entry with fill before anything else asks the index.
      GAME_ELEMENT_INLINE Slot* slotFor(StringTableEntry arrayName, U32 index)
      {
         Array& first = arrays[0];
         if (first.name == arrayName && index < first.size)
            return &first.slots[index];
         return slotAfterGrowth(arrayName, index);
      }
      /// The name kept for the index of the slot slotFor gave.
      StringTableEntry& nameOf(const Slot* slot)
      {
         return arrays[0].names[slot - arrays[0].slots];
      }
      /// Notes entry as the element of the slot slotFor gave.
      void fill(Slot* slot, Entry* entry)
      {
         slot->held = reinterpret_cast<std::uintptr_t>(entry);
         slot->generation = arrays[0].generation;
      }
      void forgetAll()
      {
         for (Array& array : arrays)
            if (array.name)
               array.generation = nextGeneration();
      }

   private:
      Array& arrayFor(StringTableEntry arrayName);
      [[gnu::noinline]] Slot* slotAfterGrowth(StringTableEntry arrayName, U32 index);
      U32 nextGeneration();
      /// After 2^32 generations: every slot cleared, counting from 1 again.
      void restart();
   };

   enum
   {
      InitialBuckets = 15,
      /// Local variables of one function that get a slot (see localSlots).
      MaxLocalSlots = 63,
      LooseBlockSize = 256,
      MaxLooseArrays = 4,
   };

   struct HashTableData
   {
      Dictionary* owner;
      S32 size;
      S32 count;
      Entry** data;
      /// While size is at most 64: a bit per bucket that may hold entries, so
      /// emptying a frame visits only those.
      U64 usedBuckets;
      /// Entries removed since the table was last emptied.
      U32 removals;
      SelectionCache selections;
      /// The running function's locals by slot (1 to its slot count; the
      /// loader numbers a function's locals, console/opcodes.h): each holds
      /// the entry of its name once found or made, or null.  The function
      /// clears its slots as it starts; removing any entry clears them all.
      Entry* localSlots[MaxLocalSlots + 1];
      /// Made on the first element noted; freed with the table.
      ElementIndex* elements;
      /// The running function's local cells, by slot (cells[0] unused), and
      /// its slot count (0: its locals have no cells).
      Entry* cells;
      U32 cellCount;
      U32 cellCapacity;
      /// sizeof the cells.
      U32 cellBytes;
      /// Every cell made is in the buckets (always so without cells).
      bool cellsLinked;
      /// A cell may hold a text of its own on the heap.
      bool heapCells;
      /// Array elements made while the cells are unlinked (loose
      /// elements, see addLooseElement): entries in blocks of
      /// LooseBlockSize, the first looseCount of them in use.
      Entry** looseBlocks;
      U32 looseBlockCount;
      U32 looseCount;
      /// The arrays loose elements belong to, and the generation each
      /// had in the element index when it got its first: while it keeps
      /// that generation there, its slots know every loose element of it.
      StringTableEntry looseArrays[MaxLooseArrays];
      U32 looseGenerations[MaxLooseArrays];
      U32 looseArrayCount;
      /// A slot of the element index may hold a value (see ElementIndex):
      /// only while the cells are unlinked, and only of an array a loose
      /// element was made of first, so that looseCount is not 0.
      bool heldValues;
   };

   Dictionary();
   /// A frame dictionary that shares another frame's table (nullptr: own table).
   explicit Dictionary(HashTableData* shared);
   ~Dictionary();
   Dictionary(const Dictionary&) = delete;
   Dictionary& operator=(const Dictionary&) = delete;

   /// Lookups by name: a frame with local cells must have them linked
   /// first (linkCells).
   Entry* lookup(StringTableEntry name) const
   {
      for (Entry* e = hashTable->data[bucketOf(name, hashTable->size)]; e; e = e->nextEntry)
         if (e->name == name)
            return e;
      return nullptr;
   }
   Entry* add(StringTableEntry name);
   /// The element index's slot of an element (see ElementIndex::slotFor),
   /// or null when it is kept no such way.
   ElementIndex::Slot* elementSlot(StringTableEntry arrayName, S32 index)
   {
      if (index < 0)
         return nullptr;
      if (!hashTable->elements)
      {
         hashTable->elements = new ElementIndex;
         hashTable->elements->owner = hashTable;
      }
      return hashTable->elements->slotFor(arrayName, U32(index));
   }
   void remove(Entry* entry);
   bool removeVariable(StringTableEntry name);

   // --- local cells ----------------------------------------------------------------
   /// Gives the frame cells for a function of slotCount slotted locals, all
   /// empty (its slots cleared); 0: none, every local by name.
   void prepareCells(U32 slotCount)
   {
      HashTableData* const table = hashTable;
      table->cellCount = slotCount;
      if (!slotCount)
      {
         table->cellsLinked = true;
         return;
      }
      if (slotCount >= table->cellCapacity)
         growCells(slotCount);
      clearCellSlots(slotCount);
   }
   /// prepareCells again for the function whose cells the frame has
   /// (cellCount, room for them): every slot cleared, the cells unlinked,
   /// the cells' names kept.
   [[gnu::always_inline]] void clearCellSlots(U32 slotCount)
   {
      HashTableData* const table = hashTable;
      unlinkCells();
      // (Stores one by one: as a block clear they would pay a string
      // instruction's start-up for the few slots a function has.  The
      // first four are cleared whatever the count, without a branch: a
      // slot past the function's count is never read.)
      Entry* volatile* const slots = table->localSlots;
      static_assert(MaxLocalSlots >= 4);
      slots[1] = nullptr;
      slots[2] = nullptr;
      slots[3] = nullptr;
      slots[4] = nullptr;
      for (U32 i = 5; i <= slotCount; ++i)
         slots[i] = nullptr;
   }
   /// clearCellSlots of a function whose every slot is filled next.
   void unlinkCells() { hashTable->cellsLinked = false; }
   /// Makes the cell of a slot a new variable of that name, empty, and
   /// puts it in its slot (the frame's cells unlinked).
   Entry* makeCell(U32 slot, StringTableEntry name)
   {
      Entry* const cell = takeCell(slot, name);
      cell->setEmptyText();
      return cell;
   }
   /// The cell of a slot for a new variable of that name, in its slot, its
   /// value still to be set: by setStringValue or setWholeValue, which set
   /// all of it.  (A cell at rest holds no text of its own on the heap.)
   Entry* takeCell(U32 slot, StringTableEntry name)
   {
      Entry* const cell = &hashTable->cells[slot];
      cell->name = name;
      hashTable->localSlots[slot] = cell;
      return cell;
   }
   bool cellsLinked() const { return hashTable->cellsLinked; }
   /// Whether a local of this name might be one of the loose elements
   /// (the frame's cells unlinked): an element's name ends in a digit.
   bool mayBeLooseElement(StringTableEntry name) const
   {
      return hashTable->looseCount && endsInDigit(name);
   }
   static bool endsInDigit(StringTableEntry name);
   /// A new element of an array for its slot of the element index (the
   /// array the first there), made without a search or a bucket while the
   /// frame's cells are unlinked: a large local array filled on every call
   /// then costs no growth of the buckets and no walk of them as the call
   /// ends.  Null where it cannot be made so, nothing done: the frame is
   /// to be linked and the element made by name.  Linking puts the loose
   /// elements into the buckets like the cells.
   Entry* addLooseElement(StringTableEntry arrayName, StringTableEntry name);
   /// The entry of an array element found by (array name, index) (see
   /// ElementIndex); where the index knows none and the site makes one
   /// (create), addLooseElement's common case, in the same pass over the
   /// index: a new element of the array a loose element was made of first,
   /// whose slot of the element index (the array the first there) holds
   /// its name already (a local array filled again on the next call), with
   /// room in the blocks made.  The new element gets its slot, empty.
   /// textLength: strlen(entry->name) when the name is spelled exactly as
   /// arrayName followed by the index's digits, else 0.  Null where
   /// neither applies, nothing done.
   GAME_ELEMENT_INLINE Entry* findOrAddKnownElement(StringTableEntry arrayName, S32 index,
                                                    U32& textLength, bool create)
   {
      HashTableData* const table = hashTable;
      ElementIndex* const elements = table->elements;
      if (!elements)
         return nullptr;
      ElementIndex::Array& first = elements->arrays[0];
      ElementIndex::Array* array = &first;
      ElementIndex::Slot* slot;
      if (first.name != arrayName)
      {
         slot = index >= 0 ? elements->findInOthers(arrayName, U32(index), array) : nullptr;
         if (!slot)
            return nullptr;
      }
      else
      {
         // (A negative index is past every array's size, at most MaxSize.)
         if (U32(index) >= first.size)
            return nullptr;
         slot = &first.slots[index];
         if (slot->generation != first.generation)
         {
            if (!create || table->cellsLinked || !table->looseArrayCount ||
                table->looseArrays[0] != arrayName ||
                table->looseGenerations[0] != first.generation)
               return nullptr;
            const StringTableEntry name = first.names[index];
            const U32 k = table->looseCount;
            if (!name || k / LooseBlockSize >= table->looseBlockCount)
               return nullptr;
            Entry* const e = &table->looseBlocks[k / LooseBlockSize][k % LooseBlockSize];
            table->looseCount = k + 1;
            e->name = name;
            e->nextEntry = nullptr;
            e->setEmptyText();
            slot->held = reinterpret_cast<std::uintptr_t>(e);
            slot->generation = first.generation;
            textLength = slot->textLength;
            return e;
         }
      }
      textLength = slot->textLength;
      if (slot->holdsValue())
         return entryOfHeld(table, *array, *slot);
      return slot->entry();
   }
   /// The slot of an element of the first array of the element index that
   /// holds its value (see ElementIndex), and the element's name; null when
   /// it is not so.
   GAME_ELEMENT_INLINE const ElementIndex::Slot* heldElement(StringTableEntry arrayName, S32 index,
                                                           StringTableEntry& name) const
   {
      const ElementIndex* const elements = hashTable->elements;
      if (!elements)
         return nullptr;
      const ElementIndex::Array& first = elements->arrays[0];
      if (first.name != arrayName || U32(index) >= first.size)
         return nullptr;
      const ElementIndex::Slot& slot = first.slots[index];
      if (slot.generation != first.generation || !slot.holdsValue())
         return nullptr;
      name = first.names[index];
      return &slot;
   }
   /// Stores an integer constant into an element of the first array of
   /// the element index as a value in its slot: an element that holds its
   /// value already, or a new one findOrAddKnownElement would make.  The
   /// slot is given back, and the element's name; null where it does not
   /// apply, nothing done.
   GAME_ELEMENT_INLINE const ElementIndex::Slot* holdElementValue(StringTableEntry arrayName,
                                                                S32 index, U32 value,
                                                                StringTableEntry& name)
   {
      HashTableData* const table = hashTable;
      ElementIndex* const elements = table->elements;
      if (!elements)
         return nullptr;
      ElementIndex::Array& first = elements->arrays[0];
      if (first.name != arrayName || U32(index) >= first.size)
         return nullptr;
      ElementIndex::Slot& slot = first.slots[index];
      if (slot.generation == first.generation)
      {
         // (Its generation and heldValues are so already.)
         if (!slot.holdsValue())
            return nullptr;
         slot.holdValue(value);
      }
      else
      {
         if (table->cellsLinked || !table->looseArrayCount ||
             table->looseArrays[0] != arrayName ||
             table->looseGenerations[0] != first.generation || !first.names[index])
            return nullptr;
         slot.holdValue(value);
         slot.generation = first.generation;
         table->heldValues = true;
      }
      name = first.names[index];
      return &slot;
   }
   /// Puts every cell made so far into the buckets: the table then answers
   /// for them by name.
   void linkCells()
   {
      if (!hashTable->cellsLinked)
         linkCellsSlowly();
   }
   /// Whether an entry is one of this table's cells.
   bool holdsCell(const Entry* entry) const
   {
      const Entry* const cells = hashTable->cells;
      return entry >= cells && entry < cells + hashTable->cellCapacity;
   }
   /// Texts with no value of their own point here; it is never written or freed.
   static char sEmptyText[1];
   static char* emptyText() { return sEmptyText; }
   /// Frees every entry and returns to 15 buckets.
   void reset();

   /// The value as text (the empty text when absent; warns when asked to).
   const char* getVariable(StringTableEntry name, bool* found = nullptr) const;
   void setVariable(StringTableEntry name, const char* value);
   /// Binds a native variable; a global name gets its "$" here.
   Entry* addVariable(const char* name, S32 type, void* address);

   /// Removes every variable whose name (sigil included) matches the pattern, case ignored.
   void deleteVariables(const char* pattern);

   /// Writes one "name = value;" line per variable matching the pattern
   /// (case ignored), sorted by name: to the stream when given, else to the
   /// file (appended or replaced), else to the console.
   void exportVariables(const char* pattern, const char* fileName, bool append,
                        Stream* stream = nullptr);

   /// Best name for tab completion (see isBetterCompletion), or nullptr.
   StringTableEntry tabComplete(const char* text, U32 baseLen, bool forward) const;

   /// Empties the frame of a function call that ends: its cells give back
   /// their texts, its table (when anything went by name) its entries.
   void clearFrame()
   {
      if (!hashTable->cellsLinked)
         releaseCells();
      else
         reset();
   }

   HashTableData* getTable() const { return hashTable; }
   S32 getBucketCount() const { return hashTable->size; }
   S32 getCount() const { return hashTable->count; }

   /// Fields the interpreter uses for frames.
   HashTableData* hashTable;
   StringTableEntry scopeName = nullptr;
   Namespace* scopeNamespace = nullptr;
   CodeBlock* code = nullptr;
   U32 ip = 0;
   /// The script function whose activation last prepared the frame (see
   /// EvalState::pushPreparedFrame), under the lookup sequence of then;
   /// none once anything else has pushed it.
   const void* preparedFor = nullptr;
   U32 preparedSequence = 0;

private:
   // A dictionary's own table and its first buckets live in the dictionary:
   // a frame, made and emptied with every script call, touches one block.
   HashTableData mOwnTable;
   Entry* mInitialBuckets[InitialBuckets];

   void initOwnTable();
   /// Frees the bucket array unless it is the owner's built-in one.
   void releaseBuckets();

   /// Scales a mixed address into 0..size-1 with a multiply instead of a
   /// division: every script variable access goes through here.
   static U32 bucketOf(StringTableEntry name, S32 size)
   {
      U32 mixed = U32((U64(reinterpret_cast<std::uintptr_t>(name) >> 3) * 0x9E3779B97F4A7C15ull) >> 32);
      return U32((U64(mixed) * U32(size)) >> 32);
   }
   void grow();
   void freeEntries();
   /// Puts an entry not in the table into its bucket (the count included).
   void insertEntry(Entry* entry);
   [[gnu::noinline]] void growCells(U32 slotCount);
   [[gnu::noinline]] void linkCellsSlowly();
   /// Gives back the texts of the cells made (the cells unlinked); a
   /// caller never reads the variables of a call that has ended, so none
   /// stays selected.
   void releaseCells()
   {
      HashTableData* const table = hashTable;
      if (table->looseCount)
         releaseLooseElements(table->heapCells);
      if (table->heapCells)
      {
         table->heapCells = false;
         Entry* const* const slots = table->localSlots;
         for (U32 i = 1, count = table->cellCount; i <= count; ++i)
         {
            Entry* const cell = slots[i];
            if (cell && cell->ownsHeapText())
               cell->releaseText();
         }
      }
      forgetSelectedCell();
   }
   void forgetSelectedCell();
   /// Gives back the loose elements (unlinked or linked): their texts,
   /// their selection and their places in the element index.
   [[gnu::noinline]] void releaseLooseElements(bool heapTexts);
   /// Whether a name is not the array name of a loose element and could
   /// not make the name of one of them with another index.
   bool joinsLooseArrays(StringTableEntry arrayName);
   /// The next entry of the loose blocks, made room for; its name and
   /// value are still to be set.
   static Entry* takeLooseEntry(HashTableData* table);
   /// The element a slot holds the value of, made a loose entry in the
   /// state the constant store would have left one in; the slot then
   /// holds the entry.
   [[gnu::noinline]] static Entry* entryOfHeld(HashTableData* table, ElementIndex::Array& array,
                                               ElementIndex::Slot& slot);
   /// entryOfHeld for every slot of an array that holds a value.
   static void makeHeldEntries(HashTableData* table, ElementIndex::Array& array);
};

/// The completion rule shared by variables, functions and methods: whether
/// candidate beats best for the typed text, whose first baseLen characters
/// are the prefix the user typed.
bool isBetterCompletion(const char* text, const char* best, const char* candidate, U32 baseLen,
                        bool forward);
