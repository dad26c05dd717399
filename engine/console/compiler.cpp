// The compiler's tables: string and float constants, identifier fix-ups, line
// entries and the pool that holds them and the syntax tree.
//
// The tables keep the behaviour of plain insertion-ordered lists searched from
// the front (the first matching entry wins, offsets follow insertion order);
// the hash chains beside them only make the search fast for large scripts.
#include "console/compiler.h"

#include "console/ast.h"
#include "console/codeBlock.h"
#include "console/console.h"
#include "core/resourceDict.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The operand count is taken from the number of kinds passed. Places in the kinds array beyond it
// are zero-initialised, so readers must go by the count.
template <class... Kinds>
constexpr OpcodeInfo makeOpcodeInfo(const char* name, Kinds... kinds)
{
   static_assert(sizeof...(kinds) <= 6, "an opcode has at most six fixed operands");
   return {name, U8(sizeof...(kinds)), {kinds...}};
}

// The operand list in parentheses becomes the argument list of makeOpcodeInfo.
#define GAME_OPCODE_INFO_ARGS(...) __VA_OPT__(, ) __VA_ARGS__
// The operands argument arrives with its own parentheses, so placing it after
// GAME_OPCODE_INFO_ARGS forms a macro call. An empty list yields no comma, and a two-operand list
// yields makeOpcodeInfo("Name", A, B).
#define GAME_OPCODE_INFO(name, operands) makeOpcodeInfo(#name GAME_OPCODE_INFO_ARGS operands),
namespace table {
using namespace OperandKinds;
constexpr OpcodeInfo sOpcodeInfo[] = {GAME_OPCODE_LIST(GAME_OPCODE_INFO)};
// Keeps the table the same length as the opcode enumeration, so each opcode below Op::Count has an
// entry to index.
static_assert(sizeof(sOpcodeInfo) / sizeof(sOpcodeInfo[0]) == Op::Count);
} // namespace table
#undef GAME_OPCODE_INFO
#undef GAME_OPCODE_INFO_ARGS

} // namespace

const OpcodeInfo* opcodeInfo() { return table::sOpcodeInfo; }

namespace {

U32 hashFloat(F64 value)
{
   if (value == 0)  // 0 and -0 compare equal, so they must share a chain
      value = 0;
   U64 bits;
   std::memcpy(&bits, &value, sizeof(bits));
   // Buckets are picked by the low bits, yet doubles such as 1.0 and 2.0 differ only in their top
   // bits. The shifts and the multiplication bring those differences down.
   bits ^= bits >> 29;
   bits *= 0xbf58476d1ce4e5b9ull;
   return U32(bits ^ (bits >> 32));
}

// Value-initialises the object, so plain fields start at zero. The memory goes back with the whole
// pool and no destructor is called, so T must not need one.
template <class T>
T* poolNew()
{
   return new (Compiler::compilerPool().alloc(sizeof(T))) T();
}

// Gives an array of null pointers. An array replaced by a larger one is not released on its own
// but stays in the pool until that is freed.
template <class T>
T** poolArray(U32 count)
{
   T** a = static_cast<T**>(Compiler::compilerPool().alloc(count * sizeof(T*)));
   std::memset(a, 0, count * sizeof(T*));
   return a;
}

} // namespace

namespace Compiler {

namespace {

/// Per-compilation memo from an interned name to a U32, keyed by the name's
/// address (lookups only: nothing observable follows the addresses).  A
/// name's global-string offset never changes once found, since the table
/// only grows at its end, so it can be remembered.
class NameMemo
{
public:
   void reset()
   {
      mSlots = nullptr;
      mSize = 0;
      mCount = 0;
   }

   // Probes linearly from the name's slot. The search ends because insert keeps at least half the
   // slots empty. The name must not be null, since null marks an empty slot. The returned pointer
   // goes stale once a later insert grows the table.
   U32* find(StringTableEntry name)
   {
      if (!mSlots)
         return nullptr;
      for (U32 i = slotOf(name);; i = (i + 1) & (mSize - 1))
      {
         if (mSlots[i].name == name)
            return &mSlots[i].value;
         if (!mSlots[i].name)
            return nullptr;
      }
   }

   void insert(StringTableEntry name, U32 value)
   {
      // Grows before the table is more than half full: 64 slots take 32 names, and the 33rd makes
      // 66 > 64 and doubles the size.
      if (!mSlots || (mCount + 1) * 2 > mSize)
         grow();
      U32 i = slotOf(name);
      while (mSlots[i].name && mSlots[i].name != name)
         i = (i + 1) & (mSize - 1);
      // Storing a name again replaces its value without counting it twice.
      if (!mSlots[i].name)
         ++mCount;
      mSlots[i] = {name, value};
   }

private:
   struct Slot
   {
      StringTableEntry name;
      U32 value;
   };

   U32 slotOf(StringTableEntry name) const
   {
      // Interned addresses lie close together, so the product's upper half supplies the bits. The
      // mask needs a size that is a power of two.
      U64 h = U64(reinterpret_cast<uintptr_t>(name)) * 0x9E3779B97F4A7C15ull;
      return U32(h >> 32) & (mSize - 1);
   }

   void grow()
   {
      Slot* old = mSlots;
      U32 oldSize = mSize;
      mSize = mSize ? mSize * 2 : 64;
      mSlots = static_cast<Slot*>(compilerPool().alloc(mSize * sizeof(Slot)));
      std::memset(mSlots, 0, mSize * sizeof(Slot));
      // The insert calls below count the names again. They cannot grow the table in turn, as the
      // old names fill at most a quarter of the new slots.
      mCount = 0;
      for (U32 i = 0; i < oldSize; ++i)
         if (old[i].name)
            insert(old[i].name, old[i].value);
   }

   Slot* mSlots = nullptr;
   U32 mSize = 0;
   U32 mCount = 0;
};

// The hook, block, line counter and size adjustment are left alone by both resetCompilerTables and
// freeCompilerPool; whoever sets them has to change them back.
struct CompilerState
{
   ChunkAllocator pool{4096};
   ConstantStrings globalStrings;
   ConstantStrings functionStrings;
   ConstantFloats globalFloats;
   ConstantFloats functionFloats;
   IdentifierFixups fixups;
   NameMemo notedIdentifiers;
   NameMemo identifierOffsets;
   bool inFunction = false;
   IdentifierHook hook = identityIdentifier;
   U32 lineEntries = 0;
   CodeBlock* block = nullptr;
   S32 sizeAdjustment = 0;
};

CompilerState sState;

inline CompilerState& state() { return sState; }

} // namespace

ChunkAllocator& compilerPool() { return state().pool; }

// Syntax tree nodes and table entries are gone after this call. Blocks made by the build methods
// come from memAlloc and outlive it.
void freeCompilerPool()
{
   CompilerState& s = state();
   // The tables live in the pool: forget them with it.
   s.globalStrings.reset();
   s.functionStrings.reset();
   s.globalFloats.reset();
   s.functionFloats.reset();
   s.fixups.reset();
   s.notedIdentifiers.reset();
   s.identifierOffsets.reset();
   s.pool.freeBlocks();
}

// --- OrderedHashList -------------------------------------------------------------

template <class Entry>
void OrderedHashList<Entry>::reset()
{
   list = nullptr;
   count = 0;
   mLast = nullptr;
   mHashSize = 0;
   mHash = nullptr;
   mHashTail = nullptr;
}

template <class Entry>
Entry* OrderedHashList<Entry>::chain(U32 hash)
{
   // Holds about two entries per bucket: 32 buckets serve until there are 64 entries, then become
   // 128. The first call also creates the buckets, without which append would have nothing to link
   // into.
   if (!mHash || count >= mHashSize * 2)
   {
      mHashSize = mHash ? mHashSize * 4 : 32;
      mHash = poolArray<Entry>(mHashSize);
      mHashTail = poolArray<Entry>(mHashSize);
      // Relinking from the front of the list keeps each chain in insertion order, so the first
      // match stays the same after growth.
      for (Entry* e = list; e; e = e->next)
         linkToChain(e);
   }
   return mHash[hash & (mHashSize - 1)];
}

template <class Entry>
void OrderedHashList<Entry>::append(Entry* e)
{
   ++count;
   e->next = nullptr;
   if (mLast)
      mLast->next = e;
   else
      list = e;
   mLast = e;
   linkToChain(e);
}

// Adds at the tail rather than the head, because lookups must meet older entries first.
template <class Entry>
void OrderedHashList<Entry>::linkToChain(Entry* e)
{
   U32 bucket = e->hash & (mHashSize - 1);
   e->hashNext = nullptr;
   if (mHashTail[bucket])
      mHashTail[bucket]->hashNext = e;
   else
      mHash[bucket] = e;
   mHashTail[bucket] = e;
}

// --- ConstantStrings ------------------------------------------------------------

void ConstantStrings::reset()
{
   totalSize = 0;
   mEntries.reset();
}

// Returns the offset of the first entry that matches, or appends a new one. With "Foo" stored, a
// case-insensitive add of "foo" gives the offset of "Foo", while a case-sensitive one makes a
// second entry.
U32 ConstantStrings::add(const char* text, bool caseSensitive, bool tagged)
{
   U32 hash = hashPathString(text);
   for (Entry* e = mEntries.chain(hash); e; e = e->hashNext)
   {
      // Tagged and untagged strings never share an entry, even with equal text, since their
      // lengths in the block can differ.
      if (e->tagged != tagged)
         continue;
      if ((caseSensitive ? strCompare(e->text, text) : strCompareNoCase(e->text, text)) == 0)
         return e->offset;
   }

   U32 textLength = U32(strLength(text));
   U32 length = textLength + 1;
   if (tagged && length < TaggedStringReserve)
      length = TaggedStringReserve;
   // The text is copied because the caller's may not last: addIntText and addFloatText pass a
   // local buffer. Zeroing the copy supplies the terminator and the padding.
   char* copy = static_cast<char*>(compilerPool().alloc(length));
   std::memset(copy, 0, length);
   std::memcpy(copy, text, textLength);

   Entry* e = poolNew<Entry>();
   e->text = copy;
   // The offset is the total before this entry is added: untagged "ab" and then "c" get 0 and 3,
   // leaving a total of 5.
   e->offset = totalSize;
   e->length = length;
   e->tagged = tagged;
   e->hash = hash;
   totalSize += length;
   mEntries.append(e);
   return e->offset;
}

U32 ConstantStrings::addIntText(S32 value)
{
   char buffer[256];
   strFormat(buffer, sizeof(buffer), "%d", value);
   return add(buffer, true, false);
}

// %g keeps six significant digits, so 0.1234567 is stored as "0.123457", and values that print
// alike share one entry.
U32 ConstantStrings::addFloatText(F64 value)
{
   char buffer[256];
   strFormat(buffer, sizeof(buffer), "%g", value);
   return add(buffer, true, false);
}

// The caller owns the block. The extra byte makes even an empty table a valid empty string.
char* ConstantStrings::build() const
{
   char* block = static_cast<char*>(memAlloc(totalSize + 1));
   for (const Entry* e = mEntries.list; e; e = e->next)
      std::memcpy(block + e->offset, e->text, e->length);
   block[totalSize] = 0;
   return block;
}

// Offsets are not written: entries follow one another without gaps, so the bytes land at the
// offsets that add returned.
void ConstantStrings::write(ByteBuffer& out) const
{
   out.writeU32(totalSize);
   for (const Entry* e = mEntries.list; e; e = e->next)
      out.writeBytes(e->text, e->length);
}

// --- ConstantFloats -------------------------------------------------------------

void ConstantFloats::reset()
{
   mEntries.reset();
}

// Returns the value's place in insertion order, which is also its index in the array from build.
// As 0 and -0 match, whichever was added first is the one stored for both.
U32 ConstantFloats::add(F64 value)
{
   U32 hash = hashFloat(value);
   // NaN equals nothing and always gets a new entry.
   for (Entry* e = mEntries.chain(hash); e; e = e->hashNext)
      if (e->value == value)
         return e->index;

   Entry* e = poolNew<Entry>();
   e->value = value;
   e->index = mEntries.count;
   e->hash = hash;
   mEntries.append(e);
   return e->index;
}

// Gives null for an empty table; otherwise the caller owns the array.
F64* ConstantFloats::build() const
{
   if (!mEntries.count)
      return nullptr;
   F64* values = static_cast<F64*>(memAlloc(mEntries.count * sizeof(F64)));
   U32 i = 0;
   for (const Entry* e = mEntries.list; e; e = e->next)
      values[i++] = e->value;
   return values;
}

void ConstantFloats::write(ByteBuffer& out) const
{
   out.writeU32(mEntries.count);
   for (const Entry* e = mEntries.list; e; e = e->next)
      out.writeF64(e->value);
}

// --- IdentifierFixups -----------------------------------------------------------

void IdentifierFixups::reset()
{
   list = nullptr;
   mCount = 0;
   mHashSize = 0;
   mHash = nullptr;
}

// Chain order does not matter here, unlike in OrderedHashList, because each offset has just one
// Identifier.
void IdentifierFixups::rehash()
{
   mHashSize = mHash ? mHashSize * 4 : 32;
   mHash = poolArray<Identifier>(mHashSize);
   for (Identifier* id = list; id; id = id->next)
   {
      U32 bucket = id->offset & (mHashSize - 1);
      id->hashNext = mHash[bucket];
      mHash[bucket] = id;
   }
}

// Notes that the word at this position refers to the name, and returns the 0 to be put there
// meanwhile. Names are matched by offset, so spellings that differ only in case share one record.
// A null name gives 0 with no record.
CodeWord IdentifierFixups::record(StringTableEntry name, U32 position)
{
   if (!name)
      return 0;
   U32 offset = identifierOffset(name);
   if (!mHash || mCount >= mHashSize * 2)
      rehash();
   U32 bucket = offset & (mHashSize - 1);
   for (Identifier* id = mHash[bucket]; id; id = id->hashNext)
   {
      if (id->offset != offset)
         continue;
      Position* p = poolNew<Position>();
      p->position = position;
      // Linking right behind the first use avoids walking the list: uses at 10, 20 and 30 are kept
      // as 10, 30, 20.
      p->next = id->first.next;
      id->first.next = p;
      ++id->count;
      return 0;
   }
   Identifier* id = poolNew<Identifier>();
   id->offset = offset;
   id->count = 1;
   id->first.position = position;
   id->first.next = nullptr;
   id->next = list;
   list = id;
   ++mCount;
   id->hashNext = mHash[bucket];
   mHash[bucket] = id;
   return 0;
}

// Each identifier is its offset, its use count and then that many positions. The count has to
// agree with the position list, or a reader would lose its place in everything after it.
void IdentifierFixups::write(ByteBuffer& out) const
{
   out.writeU32(mCount);
   for (const Identifier* id = list; id; id = id->next)
   {
      out.writeU32(id->offset);
      out.writeU32(id->count);
      for (const Position* p = &id->first; p; p = p->next)
         out.writeU32(p->position);
   }
}

// --- current tables and hooks ---------------------------------------------------

ConstantStrings& globalStrings() { return state().globalStrings; }
ConstantStrings& functionStrings() { return state().functionStrings; }
ConstantStrings& currentStrings()
{
   return state().inFunction ? state().functionStrings : state().globalStrings;
}
ConstantFloats& globalFloats() { return state().globalFloats; }
ConstantFloats& functionFloats() { return state().functionFloats; }
ConstantFloats& currentFloats()
{
   return state().inFunction ? state().functionFloats : state().globalFloats;
}
IdentifierFixups& identifierFixups() { return state().fixups; }
// Only switches which tables are current. It clears nothing, so the function tables go on
// collecting constants from one function to the next until a reset.
void setFunctionTables(bool inFunction) { state().inFunction = inFunction; }

void resetCompilerTables()
{
   CompilerState& s = state();
   s.globalStrings.reset();
   s.functionStrings.reset();
   s.globalFloats.reset();
   s.functionFloats.reset();
   s.fixups.reset();
   s.notedIdentifiers.reset();
   s.identifierOffsets.reset();
   s.inFunction = false;
}

// Adds the exact spelling, so "Foo" and "foo" become two entries. The memo serves only as a set
// here, and its 0 is not an offset.
void noteIdentifier(StringTableEntry name)
{
   if (!name)
      return;
   NameMemo& noted = state().notedIdentifiers;
   if (noted.find(name))
      return;
   globalStrings().add(name, true, false);
   noted.insert(name, 0);
}

// Matches without regard to case, so every spelling of a name resolves to the earliest entry and
// compares equal by offset. The name must not be null.
U32 identifierOffset(StringTableEntry name)
{
   NameMemo& offsets = state().identifierOffsets;
   if (U32* known = offsets.find(name))
      return *known;
   U32 offset = globalStrings().add(name, false, false);
   offsets.insert(name, offset);
   return offset;
}

void setIdentifierHook(IdentifierHook hook) { state().hook = hook; }
CodeWord identifierWord(StringTableEntry name, U32 position) { return state().hook(name, position); }
CodeWord identityIdentifier(StringTableEntry name, U32) { return wordFromIdentifier(name); }
CodeWord recordIdentifier(StringTableEntry name, U32 position)
{
   return identifierFixups().record(name, position);
}

// A nonzero number is returned as it is, and "true" counts as 1. Other text gives 0, with a
// warning unless it is "false" or fileName is null; "0" warns too.
F64 constantTextValue(const char* text, StringTableEntry fileName, S32 line)
{
   F64 value = strToFloat(text);
   if (value != 0)
      return value;
   if (strCompareNoCase(text, "true") == 0)
      return 1;
   if (strCompareNoCase(text, "false") != 0 && fileName)
      Con::warnf("%s (%d): string always evaluates to 0.", fileName, line);
   return 0;
}

void resetLineEntries() { state().lineEntries = 0; }
U32 lineEntryCount() { return state().lineEntries; }
void countLineEntry() { ++state().lineEntries; }

// Entry 3 fills words 6 and 7 with its line and code position. The index comes from the counter
// that the size pass also uses, so resetLineEntries must run before emission. The counter advances
// even when nothing is stored.
void recordLineEntry(const StmtNode* node, U32 position)
{
   CompilerState& s = state();
   U32 index = s.lineEntries++;
   CodeBlock* block = s.block;
   if (block && block->lineEntries && index < block->lineEntryCount)
   {
      block->lineEntries[index * 2] = CodeWord(U32(node->dbgLineNumber));
      block->lineEntries[index * 2 + 1] = position;
   }
}

// The block is not owned. While it is null, recordLineEntry only counts.
void setCodeBlockBeingCompiled(CodeBlock* block) { state().block = block; }

void setSizePassAdjustment(S32 words) { state().sizeAdjustment = words; }
S32 sizePassAdjustment() { return state().sizeAdjustment; }

// Rows and columns follow the values of TypeReq, so the two must change together. An integer
// wanted as a float is table[1][2], IntToFloat; a result nobody wants is dropped by its own kind's
// opcode.
U32 conversionOp(TypeReq from, TypeReq to)
{
   static const U32 table[4][4] = {
      // to:  none            integer           float             string
      {0, 0, 0, 0},  // from none: nodes of no own kind load what is asked
      {Op::DropInt, 0, Op::IntToFloat, Op::IntToString},
      {Op::DropFloat, Op::FloatToInt, 0, Op::FloatToString},
      {Op::DropString, Op::StringToInt, Op::StringToFloat, 0},
   };
   return table[from][to];
}

} // namespace Compiler

// --- ByteBuffer -----------------------------------------------------------------

ByteBuffer::~ByteBuffer() { memFree(mData); }

// Doubles from 1024 until the request fits: 3000 bytes into an empty buffer give 4096. The data
// may move, so pointers from data() do not survive a write.
void ByteBuffer::grow(U32 more)
{
   U32 capacity = mCapacity ? mCapacity : 1024;
   while (capacity - mSize < more)
      capacity *= 2;
   U8* grown = static_cast<U8*>(memRealloc(mData, capacity));
   // The write methods return nothing, so a failed allocation could not be reported to their
   // callers.
   if (!grown)
   {
      printToStdout("Fatal: out of memory writing a compiled script\n");
      std::abort();
   }
   mData = grown;
   mCapacity = capacity;
}

void ByteBuffer::writeBytes(const void* data, U32 size)
{
   if (!size)
      return;
   if (mCapacity - mSize < size)
      grow(size);
   std::memcpy(mData + mSize, data, size);
   mSize += size;
}

// Writes the low half first, which with writeU32 gives little-endian bytes on any host: 1.0 ends
// in F0 3F.
void ByteBuffer::writeF64(F64 value)
{
   U64 bits;
   std::memcpy(&bits, &value, sizeof(bits));
   writeU32(U32(bits));
   writeU32(U32(bits >> 32));
}
