#pragma once
// The compiled-code format and the compiler's shared state.
//
// Code format
// -----------
// A compiled unit is a flat array of code words.  In memory a word is 64 bits
// wide (CodeWord) so that identifier operands can hold an interned string and
// resolved calls a function entry; in a compiled file every word is an
// unsigned 32-bit value.  Integer constants keep their 32-bit meaning: the
// operand of PushIntConstant is zero-extended.
//
// Each instruction is its opcode word followed by a fixed number of operand
// words, so code decodes linearly from position 0 (DeclareFunction alone has
// a variable tail: its parameter names).  Positions are word indices into the
// unit.  Operand notation: o1 is the first word after the opcode.
//
//   kind       meaning of the operand word
//   value      a plain 32-bit value (integer constant, flag or character)
//   target     a code position to continue at; always the first word of an
//              instruction of the same code region (top level or one body)
//   string     byte offset into the current string table (top-level code uses
//              the unit's script strings, function bodies its body strings)
//   tagged     the same, for a tagged constant: at least 7 bytes are reserved
//              there because the interpreter rewrites it in place
//   float      index into the current float table
//   ident      an identifier: an interned string, or none (0)
//   callkind   0 function, 1 method, 2 parent call
//
//   #  opcode                      operands
//   0  DeclareFunction             o1 ident name, o2 ident namespace, o3 ident
//                                  package, o4 value has-body, o5 target end
//                                  of the function, o6 value parameter count n,
//                                  then n ident parameter names; the body
//                                  starts right after them and ends with Return
//   1  CreateObject                o1 ident parent object, o2 value datablock
//                                  flag, o3 target failure position
//   2  AddObject                   o1 value root flag
//   3  EndObject                   o1 value keep flag
//   4  JumpIfFloatFalse            o1 target
//   5  JumpIfIntFalse              o1 target
//   6  JumpIfFloatTrue             o1 target
//   7  JumpIfIntTrue               o1 target
//   8  JumpIfIntFalseKeep          o1 target
//   9  JumpIfIntTrueKeep           o1 target
//  10  Jump                        o1 target
//  11  Return                      -
//  12  FloatEqual .. 17 FloatNotEqual (12 FloatEqual, 13 FloatGreater,
//      14 FloatGreaterEqual, 15 FloatLess, 16 FloatLessEqual, 17 FloatNotEqual)
//                                  -
//  18  IntXor, 19 IntModulo, 20 IntAnd, 21 IntOr, 22 IntNot, 23 FloatNot,
//      24 IntComplement, 25 IntShiftRight, 26 IntShiftLeft, 27 IntLogicalAnd,
//      28 IntLogicalOr             -
//  29  FloatAdd, 30 FloatSubtract, 31 FloatMultiply, 32 FloatDivide,
//      33 FloatNegate              -
//  34  SelectVariable              o1 ident variable name
//  35  SelectOrCreateVariable      o1 ident variable name
//  36  SelectArrayVariable, 37 SelectOrCreateArrayVariable
//                                  - (the name is the current text)
//  38  LoadVariableInt, 39 LoadVariableFloat, 40 LoadVariableString,
//      41 StoreVariableInt, 42 StoreVariableFloat, 43 StoreVariableString,
//      44 SelectObject, 45 SelectNewObject
//                                  -
//  46  SelectField                 o1 ident field name
//  47  SelectFieldIndex, 48 LoadFieldInt, 49 LoadFieldFloat, 50 LoadFieldString,
//      51 StoreFieldInt, 52 StoreFieldFloat, 53 StoreFieldString
//                                  -
//  54  StringToInt, 55 StringToFloat, 56 DropString, 57 FloatToInt,
//      58 FloatToString, 59 DropFloat, 60 IntToFloat, 61 IntToString,
//      62 DropInt                  -
//  63  PushIntConstant             o1 value
//  64  PushFloatConstant           o1 float
//  65  PushTaggedString            o1 tagged
//  66  PushStringConstant          o1 string
//  67  PushIdentifier              o1 ident
//  68  CallUnresolved              o1 ident function, o2 ident namespace,
//                                  o3 callkind
//  69  Call                        o1 ident function, o2 ident namespace (in
//                                  memory the interpreter may put the resolved
//                                  entry here), o3 callkind
//  70  StringAdvance               -
//  71  StringAdvanceWithChar       o1 value character
//  72  StringAdvanceWithUnderscore, 73 StringAdvanceWithNul, 74 StringRewind,
//      75 StringTerminateRewind, 76 StringCompare, 77 PushArgument,
//      78 PushCallFrame            -
//  79  Breakpoint                  - (only ever patched in memory; a compiled
//                                  file never holds it)
//
// Line entries (after the code): per entry the source line and the position
// of the instruction that starts the statement.
//
// The operand layout above is kept in opcodeInfo() (compiler.cpp); the
// compiled-file loader validates against it and the code generator must emit
// exactly it.  STAY IN STEP: Op, opcodeInfo(), the emitters in ast*.cpp.

#include "core/dataChunker.h"
#include "platform/types.h"

class ByteBuffer;
class CodeBlock;
struct StmtNode;

typedef U64 CodeWord;

namespace Op {
// STAY IN STEP with opcodeInfo().
enum : U32
{
   DeclareFunction = 0,
   CreateObject,
   AddObject,
   EndObject,
   JumpIfFloatFalse,
   JumpIfIntFalse,
   JumpIfFloatTrue,
   JumpIfIntTrue,
   JumpIfIntFalseKeep,
   JumpIfIntTrueKeep,
   Jump,
   Return,
   FloatEqual,
   FloatGreater,
   FloatGreaterEqual,
   FloatLess,
   FloatLessEqual,
   FloatNotEqual,
   IntXor,
   IntModulo,
   IntAnd,
   IntOr,
   IntNot,
   FloatNot,
   IntComplement,
   IntShiftRight,
   IntShiftLeft,
   IntLogicalAnd,
   IntLogicalOr,
   FloatAdd,
   FloatSubtract,
   FloatMultiply,
   FloatDivide,
   FloatNegate,
   SelectVariable,
   SelectOrCreateVariable,
   SelectArrayVariable,
   SelectOrCreateArrayVariable,
   LoadVariableInt,
   LoadVariableFloat,
   LoadVariableString,
   StoreVariableInt,
   StoreVariableFloat,
   StoreVariableString,
   SelectObject,
   SelectNewObject,
   SelectField,
   SelectFieldIndex,
   LoadFieldInt,
   LoadFieldFloat,
   LoadFieldString,
   StoreFieldInt,
   StoreFieldFloat,
   StoreFieldString,
   StringToInt,
   StringToFloat,
   DropString,
   FloatToInt,
   FloatToString,
   DropFloat,
   IntToFloat,
   IntToString,
   DropInt,
   PushIntConstant,
   PushFloatConstant,
   PushTaggedString,
   PushStringConstant,
   PushIdentifier,
   CallUnresolved,
   Call,
   StringAdvance,
   StringAdvanceWithChar,
   StringAdvanceWithUnderscore,
   StringAdvanceWithNul,
   StringRewind,
   StringTerminateRewind,
   StringCompare,
   PushArgument,
   PushCallFrame,
   Breakpoint,
   Count
};
} // namespace Op

enum OperandKind : U8
{
   OperandValue,
   OperandTarget,
   OperandString,
   OperandTaggedString,
   OperandFloat,
   OperandIdent,          ///< may be none
   OperandIdentRequired,  ///< the compiler always fills it
   OperandCallKind,
   OperandParamCount,     ///< DeclareFunction: that many required idents follow
};

struct OpcodeInfo
{
   const char* name;
   U8 operandCount;
   OperandKind operands[6];
};

/// Operand layout of every opcode, indexed by opcode (Op::Count entries).
const OpcodeInfo* opcodeInfo();

/// Bytes a tagged string constant takes at least: the interpreter rewrites it
/// in place as byte 1, the decimal tag id and a terminator.
enum { TaggedStringReserve = 7 };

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

} // namespace Compiler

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
