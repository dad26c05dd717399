// Loading a compiled script file (after its version word).
//
// Compiled files come from outside, so nothing in them is trusted: every
// count is checked against the bytes that remain before anything is
// allocated, the code is decoded instruction by instruction against the
// operand layout of console/opcodes.h, and every string offset, float index,
// jump target, identifier position and line-entry position is checked against
// the file's own tables.  What the interpreter may then rely on is listed in
// codeBlock.h.  A file that fails any check gets one console error and the
// load fails; every file the compiler writes passes.
#include "console/codeBlock.h"

#include "console/console.h"
#include "console/fileAccessLog.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/tVector.h"

#include <cstring>

namespace {

/// Little-endian reads from a bounded byte range.
class ByteReader
{
public:
   ByteReader(const U8* data, U32 size) : mPos(data), mEnd(data + size) {}

   U32 remaining() const { return U32(mEnd - mPos); }

   bool readU8(U8& value)
   {
      if (remaining() < 1)
         return false;
      value = *mPos++;
      return true;
   }

   bool readU32(U32& value)
   {
      if (remaining() < 4)
         return false;
      value = U32(mPos[0]) | U32(mPos[1]) << 8 | U32(mPos[2]) << 16 | U32(mPos[3]) << 24;
      mPos += 4;
      return true;
   }

   bool readF64(F64& value)
   {
      if (remaining() < 8)
         return false;
      U64 bits = 0;
      for (U32 i = 0; i < 8; ++i)
         bits |= U64(mPos[i]) << (8 * i);
      mPos += 8;
      std::memcpy(&value, &bits, sizeof(value));
      return true;
   }

   bool readBytes(void* out, U32 size)
   {
      if (remaining() < size)
         return false;
      memCopy(out, mPos, size);
      mPos += size;
      return true;
   }

private:
   const U8* mPos;
   const U8* mEnd;
};

/// Reads a string block of a declared size, plus one terminator of our own.
bool readStringBlock(ByteReader& in, char*& block, U32& size)
{
   if (!in.readU32(size) || size > in.remaining())
      return false;
   if (!size)
      return true;
   block = static_cast<char*>(memAlloc(size + 1));
   in.readBytes(block, size);
   block[size] = 0;
   return true;
}

bool readFloatArray(ByteReader& in, F64*& values, U32& count)
{
   if (!in.readU32(count) || count > in.remaining() / 8)
      return false;
   if (!count)
      return true;
   values = static_cast<F64*>(memAlloc(count * sizeof(F64)));
   for (U32 i = 0; i < count; ++i)
      in.readF64(values[i]);
   return true;
}

/// What the decoder learned about each code position.
struct CodeMap
{
   Vector<U32> region;     // 0: not an instruction start; 1: top level; 2+: a function body
   Vector<U8> identifier;  // 0: no identifier; else the operand kind of an identifier slot
};

} // namespace

namespace {

/// Decodes the whole code.  Identifier slots are cleared (the file stores 0
/// there; the fix-up list fills them).  Returns the reason on failure.
const char* decodeCode(CodeBlock& unit, CodeMap& map)
{
   CodeWord* code = unit.code;
   const U32 count = unit.wordCount;
   map.region.setSize(count);
   map.identifier.setSize(count);
   memFill(map.region.address(), 0, count * sizeof(U32));
   memFill(map.identifier.address(), 0, count);

   struct Jump
   {
      U32 instruction;
      U32 operand;
   };
   Vector<Jump> jumps;

   const OpcodeInfo* info = opcodeInfo();
   U32 region = 1;
   U32 nextRegion = 2;
   U32 regionEnd = count;  // end of the function body being decoded
   U32 lastOp = Op::Count;
   U32 ip = 0;
   while (ip < count)
   {
      if (region != 1 && ip == regionEnd)
      {
         if (lastOp != Op::Return)
            return "a function body does not end with Return";
         region = 1;
         regionEnd = count;
      }
      const CodeWord op = code[ip];
      if (op >= Op::Breakpoint)
         return "unknown opcode";
      map.region[ip] = region;

      U32 operands = info[op].operandCount;
      if (op == Op::DeclareFunction)
      {
         if (region != 1)
            return "function declared inside a function";
         if (count - ip < 7 || code[ip + 6] > count - ip - 7)
            return "truncated function declaration";
         operands += U32(code[ip + 6]);
      }
      if (operands >= regionEnd - ip)
         return "truncated instruction";

      const bool inBody = region != 1;
      const U32 stringSize = inBody ? unit.bodyStringsSize : unit.scriptStringsSize;
      const U32 floatCount = inBody ? unit.bodyFloatCount : unit.scriptFloatCount;
      for (U32 i = 0; i < operands; ++i)
      {
         const U32 at = ip + 1 + i;
         const CodeWord value = code[at];
         const OperandKind kind = i < 6 ? info[op].operands[i] : OperandIdentRequired;
         switch (kind)
         {
         case OperandValue:
         case OperandParamCount: break;
         case OperandTarget: jumps.push_back({ip, at}); break;
         case OperandString:
            if (value >= stringSize)
               return "string offset outside its table";
            break;
         case OperandTaggedString:
            if (value + TaggedStringReserve > stringSize)
               return "tagged string outside its table";
            break;
         case OperandFloat:
            if (value >= floatCount)
               return "float index outside its table";
            break;
         case OperandIdent:
         case OperandIdentRequired:
            map.identifier[at] = U8(kind);
            code[at] = 0;
            break;
         case OperandCallKind:
            if (value > 2)
               return "unknown call kind";
            break;
         }
      }

      lastOp = U32(op);
      if (op == Op::DeclareFunction)
      {
         const CodeWord end = code[ip + 5];
         const U32 bodyStart = ip + 1 + operands;
         if (end <= bodyStart || end >= count)
            return "function end outside the code";
         region = nextRegion++;
         regionEnd = U32(end);
      }
      ip += 1 + operands;
   }
   if (region != 1)
      return "a function body runs past the end of the code";
   if (lastOp != Op::Return)
      return "code does not end with Return";

   for (const Jump& j : jumps)
   {
      const CodeWord target = code[j.operand];
      if (target >= count || map.region[U32(target)] != map.region[j.instruction])
         return "jump target is not an instruction of the same code";
   }
   return nullptr;
}

} // namespace

bool CodeBlock::read(const char* name, const U8* data, U32 size)
{
   reportFileAccess(name);
   freeData();
   setFileName(name, true);

   ByteReader in(data, size);
   const char* failure = nullptr;
   CodeMap map;
   do
   {
      if (!readStringBlock(in, scriptStrings, scriptStringsSize) ||
          !readStringBlock(in, bodyStrings, bodyStringsSize) ||
          !readFloatArray(in, scriptFloats, scriptFloatCount) ||
          !readFloatArray(in, bodyFloats, bodyFloatCount))
      {
         failure = "constant tables are cut short";
         break;
      }

      U32 words, entries;
      if (!in.readU32(words) || !in.readU32(entries))
      {
         failure = "header is cut short";
         break;
      }
      // Every word takes at least one byte and every line entry eight.
      if (words == 0 || words > in.remaining() || entries > in.remaining() / 8)
      {
         failure = "code size does not match the file";
         break;
      }
      wordCount = words;
      lineEntryCount = entries;
      code = static_cast<CodeWord*>(
          memAlloc((U64(wordCount) + 2 * U64(lineEntryCount)) * sizeof(CodeWord)));
      lineEntries = code + wordCount;

      for (U32 i = 0; i < wordCount && !failure; ++i)
      {
         U8 b = 0;
         U32 value = 0;
         if (!in.readU8(b) || (b == 0xFF && !in.readU32(value)))
            failure = "code is cut short";
         code[i] = b == 0xFF ? value : b;
      }
      if (failure)
         break;
      for (U32 i = 0; i < lineEntryCount * 2 && !failure; ++i)
      {
         U32 value = 0;
         if (!in.readU32(value))
            failure = "line entries are cut short";
         lineEntries[i] = value;
      }
      if (failure)
         break;

      failure = decodeCode(*this, map);
      if (failure)
         break;

      for (U32 i = 0; i < lineEntryCount; ++i)
      {
         const CodeWord position = lineEntries[i * 2 + 1];
         if (position >= wordCount || !map.region[U32(position)])
         {
            failure = "line entry outside the code";
            break;
         }
      }
      if (failure)
         break;

      U32 identifiers;
      if (!in.readU32(identifiers) || identifiers > in.remaining() / 8)
      {
         failure = "identifier table is cut short";
         break;
      }
      for (U32 i = 0; i < identifiers && !failure; ++i)
      {
         U32 offset, positions;
         if (!in.readU32(offset) || !in.readU32(positions) || positions > in.remaining() / 4)
         {
            failure = "identifier table is cut short";
            break;
         }
         // An offset past the block (a parameter named nowhere else) is the
         // empty identifier.
         StringTableEntry text = StringTable->insert(
             offset < scriptStringsSize ? scriptStrings + offset : "");
         for (U32 p = 0; p < positions; ++p)
         {
            U32 position = 0;
            in.readU32(position);
            if (position >= wordCount || !map.identifier[position])
            {
               failure = "identifier position is not an identifier operand";
               break;
            }
            code[position] = Compiler::wordFromIdentifier(text);
         }
      }
      if (failure)
         break;

      for (U32 i = 0; i < wordCount; ++i)
      {
         if (map.identifier[i] == OperandIdentRequired && !code[i])
         {
            failure = "a name operand has no identifier";
            break;
         }
      }
   } while (false);

   if (failure)
   {
      Con::errorf("CodeBlock::read - %s is not a valid compiled script: %s.",
                  fileName ? fileName : "<input>", failure);
      freeData();
      return false;
   }

   annotateCode();
   if (lineEntryCount)
      prepareLineTable();
   linkIntoList();
   return true;
}

bool CodeBlock::read(const char* name, Stream& stream)
{
   // The rest of the stream, at most its own size, is the unit.
   const U32 size = stream.getStreamSize();
   const U32 position = stream.getPosition();
   const U32 remaining = size > position ? size - position : 0;
   Vector<U8> bytes;
   bytes.setSize(remaining);
   U32 got = 0;
   if (remaining && stream.read(remaining, bytes.address()))
      got = remaining;
   return read(name, bytes.address(), got);
}
