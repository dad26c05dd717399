#pragma once
// Shared helpers of the compiler tests: start-up, a disassembler for
// compiled code and compiled-file bytes (console capture comes with them).

#include "console/ast.h"
#include "console/codeBlock.h"
#include "console/console.h"
#include "core/stringTable.h"
#include "consoleCapture.h"

#include <string>
#include <vector>

namespace compilerTest {

/// The string table and the "cs" grammar, once per process.
inline void ensureCompilerReady()
{
   if (!StringTable)
      StringTable::create();
   registerDefaultScriptGrammar();
}

/// Code words as text: one instruction per line, "name operand operand".
/// Identifier operands print as their text in quotes (or "-" for none).
inline std::string disassemble(const CodeBlock& unit)
{
   std::string out;
   const OpcodeInfo* info = opcodeInfo();
   U32 ip = 0;
   while (ip < unit.wordCount)
   {
      // Opcodes are the low byte; the bits above are hints set in memory
      // (only the unread result is shown; local slots are not).
      U32 op = U32(U8(unit.code[ip]));
      if (op >= Op::Count)
         return out + "?" + std::to_string(unit.code[ip]) + "\n";
      out += std::to_string(ip) + ": " + info[op].name;
      if ((op == Op::StringToInt || op == Op::StringToFloat) &&
          (unit.code[ip] & Op::ResultTextUnread))
         out += " (result text unread)";
      U32 operands = info[op].operandCount;
      if (op == Op::DeclareFunction)
         operands += U32(unit.code[ip + 6]);
      for (U32 i = 0; i < operands; ++i)
      {
         CodeWord w = unit.code[ip + 1 + i];
         OperandKind kind = i < 6 ? info[op].operands[i] : OperandIdentRequired;
         if (kind == OperandIdent || kind == OperandIdentRequired)
         {
            const char* name = Compiler::identifierFromWord(w);
            out += name ? std::string(" '") + name + "'" : std::string(" -");
         }
         else if (kind == OperandParamCount)
            out += " " + std::to_string(U32(w));  // the slot count is above
         else
            out += " " + std::to_string(w);
      }
      out += "\n";
      ip += 1 + operands;
   }
   return out;
}

/// Compiles a text in memory; the unit (or nullptr when nothing parsed).
inline CodeBlock* compileText(const char* text, const char* fileName = "test.cs")
{
   ensureCompilerReady();
   CodeBlock* unit = new CodeBlock;
   if (!unit->compileInMemory(fileName, text))
   {
      delete unit;
      return nullptr;
   }
   return unit;
}

/// The compiled file of a text (version word first); empty on syntax errors.
inline std::vector<U8> compileToBytes(const char* text, const char* fileName = "test.cs")
{
   ensureCompilerReady();
   CodeBlock unit;
   ByteBuffer bytes;
   if (!unit.compileToBuffer(fileName, text, bytes))
      return {};
   return std::vector<U8>(bytes.data(), bytes.data() + bytes.size());
}

} // namespace compilerTest
