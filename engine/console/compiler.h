#pragma once
// The compiler's shared state: constant tables, identifier fix-ups, line
// entries and the pool that holds them and the syntax tree.  The code format
// the compiler writes is in console/opcodes.h.

#include "console/opcodes.h"
#include "core/dataChunker.h"
#include "platform/types.h"

class ByteBuffer;
class CodeBlock;
struct StmtNode;

/// Result kinds a parent requests of an expression.
enum TypeReq
{
   TypeReqNone = 0,
   TypeReqUInt = 1,
   TypeReqFloat = 2,
   TypeReqString = 3,
};

/// Code generation state.  One compilation at a time, main thread only.
namespace Compiler {

/// Everything a compilation allocates (syntax tree, constant tables) comes from
/// here and is freed as a whole before and after each compilation.
ChunkAllocator& compilerPool();
void freeCompilerPool();

/// The entries of a constant table in insertion order, with bucket chains
/// that keep that order too, so the first match in a chain is the first match
/// in the list.  Entry has `hash`, `next` and `hashNext`; memory comes from the
/// compiler pool.
template <class Entry>
class OrderedHashList
{
public:
   Entry* list = nullptr;
   U32 count = 0;

   void reset();
   /// The chain entries of this hash are on.  Grows the buckets when full, so
   /// call it before each append.
   Entry* chain(U32 hash);
   /// Appends the entry (hash set) to the list and to its chain.
   void append(Entry* e);

private:
   void linkToChain(Entry* e);

   Entry* mLast = nullptr;
   U32 mHashSize = 0;
   Entry** mHash = nullptr;
   Entry** mHashTail = nullptr;
};

/// String constants of one table, in insertion order, at byte offsets.
class ConstantStrings
{
public:
   struct Entry
   {
      const char* text;
      U32 offset;
      U32 length;  ///< bytes taken in the block: text, terminator, padding
      bool tagged;
      U32 hash;    ///< case-insensitive, so case variants share a chain
      Entry* next;
      Entry* hashNext;
   };

   U32 totalSize = 0;

   void reset();
   U32 add(const char* text, bool caseSensitive = true, bool tagged = false);
   U32 addIntText(S32 value);
   U32 addFloatText(F64 value);
   /// A block of totalSize bytes plus one trailing terminator (memAlloc).
   char* build() const;
   /// Appends the table as it is stored in a compiled file.
   void write(ByteBuffer& out) const;

private:
   OrderedHashList<Entry> mEntries;
};

class ConstantFloats
{
public:
   struct Entry
   {
      F64 value;
      U32 index;
      U32 hash;  ///< 0 and -0 share one
      Entry* next;
      Entry* hashNext;
   };

   void reset();
   U32 add(F64 value);
   U32 count() const { return mEntries.count; }
   F64* build() const;
   void write(ByteBuffer& out) const;

private:
   OrderedHashList<Entry> mEntries;
};

/// Where each identifier is used, for the loader to fill in.
class IdentifierFixups
{
public:
   struct Position
   {
      U32 position;
      Position* next;
   };
   struct Identifier
   {
      U32 offset;
      U32 count;
      Position first;  ///< first use; first.next continues latest to earliest
      Identifier* next;
      Identifier* hashNext;
   };

   Identifier* list = nullptr;

   void reset();
   CodeWord record(StringTableEntry name, U32 position);
   void write(ByteBuffer& out) const;

private:
   void rehash();

   U32 mCount = 0;
   U32 mHashSize = 0;
   Identifier** mHash = nullptr;
};

ConstantStrings& globalStrings();
ConstantStrings& functionStrings();
ConstantStrings& currentStrings();
ConstantFloats& globalFloats();
ConstantFloats& functionFloats();
ConstantFloats& currentFloats();
IdentifierFixups& identifierFixups();
/// Makes the function tables current while a function body is sized.
void setFunctionTables(bool inFunction);

void resetCompilerTables();
/// Adds an identifier to the global strings, whichever table is current.
void noteIdentifier(StringTableEntry name);
/// Offset of an identifier's text in the global strings (added when absent).
U32 identifierOffset(StringTableEntry name);

/// Turns an identifier into its code word: the interned string itself for
/// in-memory code, 0 plus a fix-up record for a compiled file.
typedef CodeWord (*IdentifierHook)(StringTableEntry name, U32 position);
void setIdentifierHook(IdentifierHook hook);
CodeWord identifierWord(StringTableEntry name, U32 position);
CodeWord identityIdentifier(StringTableEntry name, U32 position);
CodeWord recordIdentifier(StringTableEntry name, U32 position);

inline CodeWord wordFromIdentifier(StringTableEntry name)
{
   return CodeWord(reinterpret_cast<uintptr_t>(name));
}
inline StringTableEntry identifierFromWord(CodeWord word)
{
   return reinterpret_cast<StringTableEntry>(uintptr_t(word));
}

/// A literal's value where a number is wanted; warns about literals that can
/// only be 0.
F64 constantTextValue(const char* text, StringTableEntry fileName, S32 line);

// Line entries: counted in the size pass, stored during emission.
void resetLineEntries();
U32 lineEntryCount();
void countLineEntry();
void recordLineEntry(const StmtNode* node, U32 position);
void setCodeBlockBeingCompiled(CodeBlock* block);

/// Conversion word from one result kind to another (0 words when equal).
U32 conversionOp(TypeReq from, TypeReq to);

/// Test hook: words added to (negative: taken from) every size-pass result,
/// so that a test can make the two passes disagree.  0 otherwise.
void setSizePassAdjustment(S32 words);
S32 sizePassAdjustment();

} // namespace Compiler

/// Where the emission pass writes: the code words the size pass made room
/// for.  A write beyond them is refused (the position still advances), so an
/// emission pass that writes more than its size pass counted cannot overrun
/// the buffer; the compiler compares the end position with the size and
/// fails the compile when they differ.
class CodeStream
{
public:
   CodeStream(CodeWord* words, U32 size) : mWords(words), mSize(size) {}

   /// Position of the next word.
   U32 position() const { return mPosition; }
   void emit(CodeWord word)
   {
      if (mPosition < mSize)
         mWords[mPosition] = word;
      ++mPosition;
   }
   /// An identifier operand (the word depends on its position, see identifierWord).
   void emitIdentifier(StringTableEntry name)
   {
      emit(Compiler::identifierWord(name, mPosition));
   }
   /// A word filled in later (a forward jump target); gives its position.
   U32 emitPlaceholder()
   {
      const U32 at = mPosition;
      emit(0);
      return at;
   }
   void patch(U32 at, CodeWord word)
   {
      if (at < mSize)
         mWords[at] = word;
   }

private:
   CodeWord* mWords;
   U32 mSize;
   U32 mPosition = 0;
};

/// Growable byte buffer for writing the compiled file format (little-endian).
class ByteBuffer
{
public:
   ByteBuffer() = default;
   ~ByteBuffer();
   ByteBuffer(const ByteBuffer&) = delete;
   ByteBuffer& operator=(const ByteBuffer&) = delete;

   /// Makes room for `more` further bytes ahead of the writes.
   void reserve(U32 more)
   {
      if (mCapacity - mSize < more)
         grow(more);
   }
   void writeBytes(const void* data, U32 size);
   void writeU8(U8 value)
   {
      if (mSize == mCapacity)
         grow(1);
      mData[mSize++] = value;
   }
   void writeU32(U32 value)
   {
      if (mCapacity - mSize < 4)
         grow(4);
      U8* p = mData + mSize;
      p[0] = U8(value);
      p[1] = U8(value >> 8);
      p[2] = U8(value >> 16);
      p[3] = U8(value >> 24);
      mSize += 4;
   }
   void writeF64(F64 value);
   /// Keeps only the first `size` bytes (a failed compile takes back what it wrote).
   void truncate(U32 size)
   {
      if (size < mSize)
         mSize = size;
   }
   /// A code word as the compiled file stores it: one byte up to 254, else
   /// 0xFF and the 32-bit value.
   void writeCodeWord(U32 value)
   {
      if (value < 0xFF)
      {
         writeU8(U8(value));
         return;
      }
      writeU8(0xFF);
      writeU32(value);
   }

   const U8* data() const { return mData; }
   U32 size() const { return mSize; }

private:
   /// Makes room for at least `more` further bytes.
   void grow(U32 more);

   U8* mData = nullptr;
   U32 mSize = 0;
   U32 mCapacity = 0;
};
