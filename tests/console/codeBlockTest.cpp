// CodeBlock: the compiled file the compiler writes, the loader's checks, the
// list of loaded units and the line table.
#include "compilerTestHelpers.h"

#include "platform/platform.h"
#include "platform/platformFile.h"
#include "platform/platformTestFolders.h"

#include "console/fileAccessLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace compilerTest;

namespace {

void putU32(std::vector<U8>& out, U32 v)
{
   for (int i = 0; i < 4; ++i)
      out.push_back(U8(v >> (8 * i)));
}

U32 getU32(const std::vector<U8>& in, size_t at)
{
   return U32(in[at]) | U32(in[at + 1]) << 8 | U32(in[at + 2]) << 16 | U32(in[at + 3]) << 24;
}

/// A compiled file written field by field, for loader tests.
struct DsoFile
{
   std::string globalStrings;
   std::string functionStrings;
   std::vector<F64> globalFloats;
   std::vector<F64> functionFloats;
   std::vector<U32> words;
   std::vector<std::pair<U32, U32>> lines;
   std::vector<std::pair<U32, std::vector<U32>>> identifiers;

   /// Everything after the version word; *wordCountAt etc. receive where the
   /// counts were written.
   std::vector<U8> bytes(size_t* wordCountAt = nullptr, size_t* identCountAt = nullptr) const
   {
      std::vector<U8> out;
      putU32(out, U32(globalStrings.size()));
      out.insert(out.end(), globalStrings.begin(), globalStrings.end());
      putU32(out, U32(functionStrings.size()));
      out.insert(out.end(), functionStrings.begin(), functionStrings.end());
      for (const std::vector<F64>* floats : {&globalFloats, &functionFloats})
      {
         putU32(out, U32(floats->size()));
         for (F64 f : *floats)
         {
            U64 bits;
            std::memcpy(&bits, &f, 8);
            putU32(out, U32(bits));
            putU32(out, U32(bits >> 32));
         }
      }
      if (wordCountAt)
         *wordCountAt = out.size();
      putU32(out, U32(words.size()));
      putU32(out, U32(lines.size()));
      for (U32 w : words)
      {
         if (w < 0xFF)
            out.push_back(U8(w));
         else
         {
            out.push_back(0xFF);
            putU32(out, w);
         }
      }
      for (auto [line, position] : lines)
      {
         putU32(out, line);
         putU32(out, position);
      }
      if (identCountAt)
         *identCountAt = out.size();
      putU32(out, U32(identifiers.size()));
      for (const auto& [offset, positions] : identifiers)
      {
         putU32(out, offset);
         putU32(out, U32(positions.size()));
         for (U32 p : positions)
            putU32(out, p);
      }
      return out;
   }
};

/// A small well-formed file: a function f(%a) returning "hi", then top-level
/// code using a tagged string, a variable, a float and a jump.
DsoFile sampleFile()
{
   DsoFile f;
   f.globalStrings = std::string("t\0\0\0\0\0\0f\0%a\0$x\0", 15);
   f.functionStrings = std::string("hi\0", 3);
   f.globalFloats = {1.0};
   f.words = {Op::DeclareFunction, 0, 0, 0, 1, 11, 1, 0,  // 0
              Op::PushStringConstant, 0,                   // 8 (body)
              Op::Return,                                  // 10
              Op::PushTaggedString, 0,                     // 11
              Op::SelectOrCreateVariable, 0,               // 13
              Op::StoreVariableString, Op::DropString,     // 15
              Op::PushFloatConstant, 0,                    // 17
              Op::JumpIfFloatFalse, 11,                    // 19
              Op::Return};                                 // 21
   f.lines = {{1, 8}, {2, 11}, {3, 17}};
   f.identifiers = {{7, {1}}, {9, {7}}, {12, {14}}};
   return f;
}

/// Loads bytes (after the version word); the number of console lines printed.
bool load(const std::vector<U8>& bytes, U32* lines = nullptr, const char* name = "load.cs")
{
   ensureCompilerReady();
   ConsoleCapture capture;
   CodeBlock* unit = new CodeBlock;
   bool ok = unit->read(name, bytes.data(), U32(bytes.size()));
   if (lines)
      *lines = U32(capture.texts().size());
   delete unit;
   return ok;
}

std::vector<U8> afterVersion(const std::vector<U8>& file)
{
   return std::vector<U8>(file.begin() + 4, file.end());
}

const char* kRichScript = R"(
// A bit of everything the grammar has.
$global = 1;
function Ns::method(%this, %a, %b)
{
   %sum = %a + %b * 2 - (%a / 3) % 4;
   for (%i = 0; %i < 10; %i++)
   {
      if (%i == 5)
         continue;
      else if (%i $= "7" || !%b)
         break;
      %list[%i, %a] = %this.field[%i] @ "x" SPC 'tag' TAB %sum NL 2.5;
   }
   switch$ (%a) { case "one" or "two": %r = 1; case "three": %r = 2; default: %r = 3; }
   while (%a-- > 0) %this.count += 1.5;
   do { %b <<= 1; } while (%b < 100)
   return %a ? %b : -%sum;
}
package Pkg
{
   function plain(%x) { return Parent::plain(%x) @ ~%x; }
};
%obj = new ScriptObject(Name : Parent, 1, "two") {
   field = "value";
   arr[1, 2] = 3;
   new SimSet(Child) { datablock = Data; };
};
datablock ItemData(Thing : Other) { shape = "a.dts"; mass = 1e3; };
%obj.method(1, 2).result = true;
)";

} // namespace

TEST(CodeBlock, EmptyScriptFile)
{
   const std::vector<U8> expected = {36, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,
                                     0,  0, 0, 0,  1, 0, 0, 0,  0, 0, 0, 0,  Op::Return,
                                     0,  0, 0, 0};
   EXPECT_EQ(compileToBytes(""), expected);
   EXPECT_EQ(compileToBytes("// nothing but a comment"), expected);
}

TEST(CodeBlock, CodeWordEncoding)
{
   // PushIntConstant 254 is one byte; 255 is 0xFF and four bytes.
   std::vector<U8> small = compileToBytes("%x = 254;");
   std::vector<U8> large = compileToBytes("%x = 255;");
   const U8 smallCode[] = {Op::PushIntConstant, 254, Op::SelectOrCreateVariable, 0};
   const U8 largeCode[] = {Op::PushIntConstant, 0xFF, 255, 0, 0, 0, Op::SelectOrCreateVariable, 0};
   EXPECT_NE(std::search(small.begin(), small.end(), smallCode, smallCode + 4), small.end());
   EXPECT_NE(std::search(large.begin(), large.end(), largeCode, largeCode + 8), large.end());
   EXPECT_EQ(large.size(), small.size() + 4);
}

TEST(CodeBlock, TaggedStringsAndIdentifierFixups)
{
   // The tagged constant "ab" takes 7 bytes, so "c" follows at offset 7.
   // Identifiers: the reverse order of first use; per identifier its first
   // use, then the rest from latest to earliest.
   std::vector<U8> file = compileToBytes("$a = 'ab'; $b = \"c\"; $a = 3; $a = 4;");
   ASSERT_FALSE(file.empty());
   U32 stringSize = getU32(file, 4);
   std::string strings(file.begin() + 8, file.begin() + 8 + stringSize);
   EXPECT_EQ(strings, std::string("ab\0\0\0\0\0$a\0c\0$b\0", 15));

   // $a = 'ab' (words 0-5) $b = "c" (6-11) $a = 3 (12-17) $a = 4 (18-23)
   std::vector<U8> tail(file.end() - 44, file.end());
   std::vector<U8> expected;
   putU32(expected, 2);
   putU32(expected, 12);  // $b
   putU32(expected, 1);
   putU32(expected, 9);
   putU32(expected, 7);   // $a
   putU32(expected, 3);
   putU32(expected, 3);
   putU32(expected, 21);
   putU32(expected, 15);
   EXPECT_EQ(std::vector<U8>(tail.end() - 36, tail.end()), expected);
}

TEST(CodeBlock, CompilingIsDeterministicAndLoadsBack)
{
   ConsoleCapture quiet;
   std::vector<U8> first = compileToBytes(kRichScript, "rich.cs");
   std::vector<U8> second = compileToBytes(kRichScript, "rich.cs");
   ASSERT_FALSE(first.empty());
   EXPECT_EQ(first, second);
   EXPECT_EQ(getU32(first, 0), 36u);
   for (const std::string& line : quiet.texts())
      EXPECT_EQ(line.find("size mismatch"), std::string::npos) << line;

   // The loaded file holds what in-memory compilation produces, identifiers
   // resolved (every parameter of this script is used, so none is lost).
   CodeBlock* memory = compileText(kRichScript, "rich.cs");
   ASSERT_TRUE(memory);
   CodeBlock* loaded = new CodeBlock;
   std::vector<U8> body = afterVersion(first);
   ASSERT_TRUE(loaded->read("rich.cs", body.data(), U32(body.size())));
   ASSERT_EQ(loaded->wordCount, memory->wordCount);
   ASSERT_EQ(loaded->lineEntryCount, memory->lineEntryCount);
   EXPECT_EQ(disassemble(*loaded), disassemble(*memory));
   EXPECT_EQ(std::memcmp(loaded->code, memory->code,
                         (loaded->wordCount + 2 * loaded->lineEntryCount) * sizeof(CodeWord)),
             0);
   ASSERT_EQ(loaded->scriptStringsSize, memory->scriptStringsSize);
   EXPECT_EQ(std::memcmp(loaded->scriptStrings, memory->scriptStrings, loaded->scriptStringsSize), 0);
   ASSERT_EQ(loaded->bodyFloatCount, memory->bodyFloatCount);
   delete loaded;
   delete memory;

}

/// A script compiled in memory and the same script loaded from its
/// compiled file, quietly, for the tests of what loading marks: either is
/// null where that way failed.
struct BothWays
{
   std::unique_ptr<CodeBlock> memory;
   std::unique_ptr<CodeBlock> loaded;
};
BothWays compileBothWays(const char* script)
{
   ConsoleCapture quiet;
   BothWays units;
   units.memory.reset(compileText(script));
   std::vector<U8> body = afterVersion(compileToBytes(script));
   units.loaded = std::make_unique<CodeBlock>();
   if (!units.loaded->read("marks.cs", body.data(), U32(body.size())))
      units.loaded.reset();
   return units;
}

TEST(CodeBlock, CallResultsReplacedUnreadAreMarkedOnLoad)
{
   // A conversion after a call is marked when the code that follows straight
   // on replaces the current text before anything reads it or moves the
   // string stack; the unit's end, a jump or another call frame keep the
   // result text.
   struct Case
   {
      const char* script;
      bool marked;
   };
   const Case cases[] = {
       {"%x = f() * 2; %y = \"a\";", true},
       {"%x = f() * 2; %y = %z;", true},
       {"return f() + 1;", true},
       {"%x = f() * 2;", false},
       {"%x = f() * 2; if (%x) %y = 1;", false},
       {"%x = g() + f();", false},
   };
   for (const Case& c : cases)
   {
      const BothWays units = compileBothWays(c.script);
      ASSERT_TRUE(units.memory) << c.script;
      ASSERT_TRUE(units.loaded) << c.script;
      const CodeBlock& memory = *units.memory;
      const CodeBlock& loaded = *units.loaded;
      const std::string code = disassemble(memory);
      EXPECT_EQ(code.find("(result text unread)") != std::string::npos, c.marked)
          << c.script << "\n" << code;
      EXPECT_EQ(disassemble(loaded), code) << c.script;
   }
}

/// Positions of the instructions marked as the start of a sequence that runs as one step.
std::vector<U32> fusedStarts(const CodeBlock& unit)
{
   std::vector<U32> starts;
   const OpcodeInfo* info = opcodeInfo();
   for (U32 ip = 0; ip < unit.wordCount;)
   {
      const U32 op = U32(U8(unit.code[ip]));
      if (U8(unit.code[ip] >> Op::Fused::FormShift))
         starts.push_back(ip);
      ip += 1 + info[op].operandCount + (op == Op::DeclareFunction ? U32(unit.code[ip + 6]) : 0);
   }
   return starts;
}

TEST(CodeBlock, ArithmeticOnSlottedLocalsIsMarkedOnLoad)
{
   // Float arithmetic stored into a local, comparisons jumped on and calls of
   // one argument computed from locals or of simple arguments, on a
   // function's slotted locals, are marked on their first instruction;
   // globals, array elements, top-level locals and longer expressions are not.
   struct Case
   {
      const char* script;
      U32 marked;
   };
   const Case cases[] = {
       {"function f() { %i++; %i -= 2; %i *= %j; %i /= %i; }", 4},
       {"function f() { %x = %i + 1; %x = %i - %j; }", 2},
       {"function f(%n, %m) { if (%n < 2) return 1; while (%n != %m) %n--; }", 4},
       {"function f(%i) { if (%i % 2 == 0) return; if (%i % 2) return; if ($i % 2 == 0) return; }", 1},
       {"function f() { $i++; $s += %i; %s += $i; if ($i < 2) return; }", 0},
       {"function f() { %a[1]++; %a[%i] += %i; }", 0},
       {"%i++; %s += %i; if (%i < 2) %s = 1;", 0},
       {"function f() { %x = %i + 1 + 2; %x = %i | 1; %x = %i @ %j; if (%i < 1 && %j) return; }", 0},
       {"function f(%n) { g(%n - 1); return g(%n * %m) + %o.g(%n - 1); }", 3},
       // Calls whose arguments are all locals, arithmetic on them, remainders
       // of them and whole-number constants, up to eight of them.
       {"function f(%n) { g(%n - 1, 2); g(2, %n - 1); g(%n); g(); g(%n % 3, %n / %m, 7); }", 5},
       {"function f(%n) { g(%n, %n, %n, %n, %n, %n, %n, %n); g(%n, %n, %n, %n, %n, %n, %n, %n, %n); }",
        1},
       {"function f(%n) { g($n - 1); g(%n - 1 - 1); g(%n, \"a\"); g(%n @ 1); g(%n, 1.5); }", 0},
       {"g(%n - 1);", 0},
       // A field of the object a local names updated from itself, its value used or not.
       {"function f(%o, %n) { %o.x = %o.x + %n; %o.x = %o.x * 2; %o.x = %o.y + 1; %o.x = %p.x + 1;"
        " $o.x = $o.x + 1; %o.x[1] = %o.x[1] + 1; %v = (%o.x = %o.x - 1); }",
        3},
   };
   for (const Case& c : cases)
   {
      const BothWays units = compileBothWays(c.script);
      ASSERT_TRUE(units.memory) << c.script;
      ASSERT_TRUE(units.loaded) << c.script;
      const CodeBlock& memory = *units.memory;
      const CodeBlock& loaded = *units.loaded;
      EXPECT_EQ(fusedStarts(memory).size(), c.marked) << c.script << "\n" << disassemble(memory);
      EXPECT_EQ(fusedStarts(loaded), fusedStarts(memory)) << c.script;
   }

   // A statement starting inside such a sequence (only a hand-made file has
   // one) leaves it unmarked: a breakpoint armed there must stop the script.
   DsoFile f;
   f.globalStrings = std::string("f\0%x\0", 6);
   f.functionFloats = {1.0};
   f.words = {Op::DeclareFunction, 0, 0, 0, 1, 24, 0,                 // 0
              Op::PushFloatConstant, 0, Op::SelectOrCreateVariable, 0,  // 7
              Op::LoadVariableFloat, Op::FloatAdd, Op::StoreVariableFloat, Op::DropFloat,
              Op::PushFloatConstant, 0, Op::SelectOrCreateVariable, 0,  // 15
              Op::LoadVariableFloat, Op::FloatAdd, Op::StoreVariableFloat, Op::DropFloat,
              Op::Return,   // 23
              Op::Return};  // 24
   f.identifiers = {{0, {1}}, {2, {10, 18}}};
   for (bool inside : {false, true})
   {
      f.lines = {{1, 7}, {2, 15}};
      if (inside)
         f.lines.push_back({3, 17});
      std::vector<U8> bytes = f.bytes();
      CodeBlock* unit = new CodeBlock;
      ASSERT_TRUE(unit->read("inside.cs", bytes.data(), U32(bytes.size())));
      const std::vector<U32> expected = inside ? std::vector<U32>{7} : std::vector<U32>{7, 15};
      EXPECT_EQ(fusedStarts(*unit), expected);
      delete unit;
   }
}

/// The marks of the arguments a call of calls holds: per marked
/// PushArgument, "h", or "l" for the one that closes the call's last.
std::string heldMarks(const CodeBlock& unit)
{
   std::string marks;
   const OpcodeInfo* info = opcodeInfo();
   for (U32 ip = 0; ip < unit.wordCount;)
   {
      const U32 op = U32(U8(unit.code[ip]));
      if (op == Op::PushArgument && (unit.code[ip] & Op::HeldArgument))
         marks += (unit.code[ip] & Op::LastHeldArgument) ? "l" : "h";
      ip += 1 + info[op].operandCount + (op == Op::DeclareFunction ? U32(unit.code[ip + 6]) : 0);
   }
   return marks;
}

TEST(CodeBlock, CallsOfCallsHoldTheirArgumentsOnLoad)
{
   // A call in a function body whose arguments are one to three calls of
   // simple arguments is marked on its first instruction, and so are the
   // PushArguments closing its arguments, the last one apart; any other
   // argument, a fourth, a call of calls inside, or top-level code is not.
   struct Case
   {
      const char* script;
      U32 marked;  // sequences marked, the calls of simple arguments included
      const char* held;
   };
   const Case cases[] = {
       {"function f(%n) { return g(h(%n - 1, %n), h(%n), h(2)); }", 4, "hhl"},
       {"function f(%n) { g(h(%n)); g(h(), k(%n % 2)); }", 5, "lhl"},
       {"function f(%n) { g(h(%n), h(%n), h(%n), h(%n)); }", 4, ""},
       // (h(k(%n)) is one itself.)
       {"function f(%n) { g(h(%n), %n); g(%n, h(%n)); g(h(k(%n))); g(h(\"a\")); }", 4, "l"},
       {"function f(%n) { g(h(%n) + 1, h(%n)); %o.g(h(%n)); }", 3, ""},
       {"g(h(1), h(2));", 0, ""},
   };
   for (const Case& c : cases)
   {
      const BothWays units = compileBothWays(c.script);
      ASSERT_TRUE(units.memory) << c.script;
      ASSERT_TRUE(units.loaded) << c.script;
      const CodeBlock& memory = *units.memory;
      EXPECT_EQ(fusedStarts(memory).size(), c.marked) << c.script << "\n" << disassemble(memory);
      EXPECT_EQ(heldMarks(memory), c.held) << c.script << "\n" << disassemble(memory);
      EXPECT_EQ(heldMarks(*units.loaded), c.held) << c.script;
   }
}

/// The marks of the array element selections of a unit: per marked one, its
/// index slot and whether its name is left unwritten ("3u": slot 3, unread).
std::string elementMarks(const CodeBlock& unit)
{
   std::string marks;
   const OpcodeInfo* info = opcodeInfo();
   for (U32 ip = 0; ip < unit.wordCount;)
   {
      const U32 op = U32(U8(unit.code[ip]));
      const U32 slot = U32(U16(unit.code[ip])) >> Op::ElementIndexShift;
      if (op == Op::PushIdentifier && slot)
      {
         marks += (marks.empty() ? "" : " ") + std::to_string(slot);
         if (unit.code[ip] & Op::ElementNameUnread)
            marks += "u";
         if (unit.code[ip] & Op::ElementCreated)
            marks += "c";
      }
      ip += 1 + info[op].operandCount + (op == Op::DeclareFunction ? U32(unit.code[ip + 6]) : 0);
   }
   return marks;
}

TEST(CodeBlock, ElementSelectionsAreMarkedOnLoad)
{
   // An element indexed by a slotted local is marked with the local's slot;
   // its name is marked unread where every way on replaces the current text
   // before reading it, or a text store empties it at once.  A way to the
   // function's end (its result) or anything that reads the text keeps it.
   struct Case
   {
      const char* script;
      const char* marks;
   };
   const Case cases[] = {
       {"function f(%i) { %a[%i] = 1; }", "1c"},
       {"function f(%i) { %a[%i] = 1; %s = \"t\"; }", "1uc"},
       {"function f(%i) { $a[%i] = %s; return 1; }", "1uc"},
       {"function f(%i) { if (!%a[%i]) %n++; return %n; }", "1u"},
       {"function f(%i) { if (%a[%i]) %n++; }", "1"},
       {"function f(%i) { %a[%i] = %a[%i] + 1; %s = 1; }", "1u 1c"},
       {"function f(%i) { for (%j = 0; %j < %i; %j++) %a[%j] = 1; return %j; }", "2uc"},
       {"function f(%i) { for (%j = 0; %j < %i; %j++) %a[%j] = 1; }", "2c"},
       {"function f(%i) { echo(%a[%i] = 1); }", "1uc"},
       {"function f(%i) { %a[%i] = 1; echo(\"x\"); }", "1c"},
       {"function f() { %a[$i] = 1; %a[%i + 1] = 2; %a[%i, 1] = 3; %a[1] = 4; }", ""},
       {"%a[%i] = 1; %s = 1;", ""},
   };
   for (const Case& c : cases)
   {
      const BothWays units = compileBothWays(c.script);
      ASSERT_TRUE(units.memory) << c.script;
      ASSERT_TRUE(units.loaded) << c.script;
      const CodeBlock& memory = *units.memory;
      const CodeBlock& loaded = *units.loaded;
      EXPECT_EQ(elementMarks(memory), c.marks) << c.script << "\n" << disassemble(memory);
      EXPECT_EQ(elementMarks(loaded), c.marks) << c.script;
   }
}

TEST(CodeBlock, UnusedParameterLoadsAsTheEmptyName)
{
   // A parameter named nowhere else reaches the identifier table after the
   // string block was written: its offset lies past the block.
   std::vector<U8> file = afterVersion(compileToBytes("function f(%used, %unused) { return %used; }"));
   CodeBlock* unit = new CodeBlock;
   ASSERT_TRUE(unit->read("params.cs", file.data(), U32(file.size())));
   char buffer[256];
   unit->describeParameters(buffer, sizeof(buffer), 1);
   EXPECT_STREQ(buffer, "var used, var JUNK");
   // A buffer too small is cut, never overrun.
   unit->describeParameters(buffer, 12, 1);
   EXPECT_STREQ(buffer, "var used");
   delete unit;
}

TEST(CodeBlock, LoaderAcceptsAWellFormedFile)
{
   U32 lines = 0;
   EXPECT_TRUE(load(sampleFile().bytes(), &lines));
   EXPECT_EQ(lines, 0u);

   CodeBlock* unit = new CodeBlock;
   std::vector<U8> bytes = sampleFile().bytes();
   ASSERT_TRUE(unit->read("sampledir/sample.cs", bytes.data(), U32(bytes.size())));
   EXPECT_STREQ(unit->rootFolder, "sampledir");
   EXPECT_STREQ(Compiler::identifierFromWord(unit->code[1]), "f");
   EXPECT_STREQ(Compiler::identifierFromWord(unit->code[14]), "$x");
   EXPECT_EQ(unit->code[2], 0u);
   EXPECT_STREQ(unit->bodyStrings, "hi");
   EXPECT_EQ(unit->scriptFloats[0], 1.0);
   delete unit;
}

TEST(CodeBlock, LoaderRefusesDamagedFiles)
{
   struct Damage
   {
      const char* what;
      std::function<void(DsoFile&)> apply;
   };
   const Damage damages[] = {
      {"no code", [](DsoFile& f) { f.words.clear(); f.lines.clear(); f.identifiers.clear(); }},
      {"breakpoint opcode", [](DsoFile& f) { f.words[15] = Op::Breakpoint; }},
      {"unknown opcode", [](DsoFile& f) { f.words[15] = 200; }},
      {"function end past the code", [](DsoFile& f) { f.words[5] = 22; }},
      {"instruction across the function end", [](DsoFile& f) { f.words[5] = 9; }},
      {"parameter count past the code", [](DsoFile& f) { f.words[6] = 1000; }},
      {"jump past the code", [](DsoFile& f) { f.words[20] = 22; }},
      {"jump into a function body", [](DsoFile& f) { f.words[20] = 8; }},
      {"jump onto an operand", [](DsoFile& f) { f.words[20] = 12; }},
      {"body string offset", [](DsoFile& f) { f.words[9] = 3; }},
      {"tagged string without room", [](DsoFile& f) { f.words[12] = 9; }},
      {"float index", [](DsoFile& f) { f.words[18] = 1; }},
      {"body without Return", [](DsoFile& f) { f.words[10] = Op::DropString; }},
      {"code without Return", [](DsoFile& f) { f.words[21] = Op::DropString; }},
      {"identifier on an opcode", [](DsoFile& f) { f.identifiers[0].second = {8}; }},
      {"identifier past the code", [](DsoFile& f) { f.identifiers[0].second = {99}; }},
      {"variable without a name", [](DsoFile& f) { f.identifiers.pop_back(); }},
      {"line entry on an operand", [](DsoFile& f) { f.lines[0].second = 9; }},
      {"line entry past the code", [](DsoFile& f) { f.lines[0].second = 50; }},
      {"bad call kind",
       [](DsoFile& f) {
          f.words = {Op::PushCallFrame, Op::CallUnresolved, 0, 0, 3, Op::DropString, Op::Return};
          f.lines.clear();
          f.identifiers = {{7, {2}}};
       }},
      {"nested function",
       [](DsoFile& f) {
          f.words = {Op::DeclareFunction, 0, 0, 0, 1, 16, 0,
                     Op::DeclareFunction, 0, 0, 0, 1, 15, 0, Op::Return, Op::Return, Op::Return};
          f.lines.clear();
          f.identifiers = {{7, {1, 8}}};
       }},
   };
   for (const Damage& d : damages)
   {
      DsoFile f = sampleFile();
      d.apply(f);
      U32 lines = 0;
      EXPECT_FALSE(load(f.bytes(), &lines)) << d.what;
      EXPECT_EQ(lines, 1u) << d.what;
   }

   // Counts that claim more than the file holds.
   size_t wordsAt = 0, identsAt = 0;
   const std::vector<U8> good = sampleFile().bytes(&wordsAt, &identsAt);
   struct Lie
   {
      size_t at;
      U32 value;
   };
   const Lie lies[] = {
      {0, 0x7FFFFFFF},            // global string block size
      {wordsAt, 0xFFFFFFF0},      // word count
      {wordsAt + 4, 0x10000000},  // line entry count
      {identsAt, 0x10000000},     // identifier count
      {identsAt + 8, 0x10000000}, // positions of the first identifier
   };
   for (const Lie& lie : lies)
   {
      std::vector<U8> bytes = good;
      for (int i = 0; i < 4; ++i)
         bytes[lie.at + i] = U8(lie.value >> (8 * i));
      U32 lines = 0;
      EXPECT_FALSE(load(bytes, &lines)) << lie.at;
      EXPECT_EQ(lines, 1u) << lie.at;
   }

   // Every shortened file is refused with one error.
   for (size_t size = 0; size < good.size(); ++size)
   {
      U32 lines = 0;
      EXPECT_FALSE(load(std::vector<U8>(good.begin(), good.begin() + size), &lines)) << size;
      EXPECT_EQ(lines, 1u) << size;
   }
}

TEST(CodeBlock, LoadedListAndLineTable)
{
   ensureCompilerReady();
   std::vector<U8> bytes = sampleFile().bytes();
   CodeBlock* first = new CodeBlock;
   CodeBlock* second = new CodeBlock;
   ASSERT_TRUE(first->read("same.cs", bytes.data(), U32(bytes.size())));
   ASSERT_TRUE(second->read("same.cs", bytes.data(), U32(bytes.size())));
   StringTableEntry name = StringTable->insert("same.cs");
   EXPECT_EQ(CodeBlock::findLoaded(name), second);
   U32 sameName = 0;
   for (CodeBlock* walk = CodeBlock::loadedList(); walk; walk = walk->nextUnit)
      sameName += walk->fileName == name;
   EXPECT_EQ(sameName, 1u);

   // Lines: entries at 8 (line 1), 11 (line 2), 17 (line 3).
   EXPECT_STREQ(second->getFileLine(7), "same.cs (0)");
   EXPECT_STREQ(second->getFileLine(8), "same.cs (1)");
   EXPECT_STREQ(second->getFileLine(12), "same.cs (2)");
   EXPECT_STREQ(second->getFileLine(17), "same.cs (3)");
   EXPECT_STREQ(second->getFileLine(18), "same.cs (0)");
   U32 line, instruction;
   second->lineAtPosition(16, line, instruction);
   EXPECT_EQ(line, 2u);
   EXPECT_EQ(instruction, U32(Op::PushTaggedString));
   second->lineAtPosition(100, line, instruction);
   EXPECT_EQ(line, 0u);
   EXPECT_EQ(instruction, 80u);
   EXPECT_EQ(second->nextBreakableLine(2), 2u);
   EXPECT_EQ(second->nextBreakableLine(4), 0u);

   // Breakpoints patch the instruction and are undone on unlinking.
   EXPECT_TRUE(second->armBreakAtLine(2));
   EXPECT_FALSE(second->armBreakAtLine(9));
   EXPECT_EQ(second->code[11], U32(Op::Breakpoint));
   second->disarmBreakAtLine(2);
   EXPECT_EQ(second->code[11], U32(Op::PushTaggedString));
   second->armAllBreaks();
   EXPECT_EQ(second->code[17], U32(Op::Breakpoint));
   second->unlinkFromList();
   EXPECT_EQ(second->code[17], U32(Op::PushFloatConstant));
   EXPECT_EQ(CodeBlock::findLoaded(name), nullptr);
   delete second;
   delete first;

   CodeBlock* unnamed = compileText("x();", nullptr);
   ASSERT_TRUE(unnamed);
   EXPECT_STREQ(unnamed->getFileLine(0), "<input> (1)");
   EXPECT_STREQ(unnamed->rootFolder, "");
   delete unnamed;
}

TEST(CodeBlock, GrammarForFile)
{
   ensureCompilerReady();
   ScriptGrammar* cs = grammarForFile(nullptr);
   ASSERT_TRUE(cs);
   EXPECT_STREQ(cs->extension, "cs");
   EXPECT_EQ(grammarForFile("a/b.CS"), cs);
   EXPECT_EQ(grammarForFile("noext"), cs);
   EXPECT_EQ(grammarForFile("x.unknown"), cs);
}

/// A fresh main and user folder for each test (the access log goes to the
/// user folder).
class CodeBlockFiles : public PlatformFolders
{
};

std::vector<std::string> gReportedFiles;

TEST_F(CodeBlockFiles, TheLoaderReportsEveryUnitItReadsToTheFileAccessHook)
{
   ensureCompilerReady();
   std::vector<U8> bytes = sampleFile().bytes();
   EXPECT_TRUE(load(bytes, nullptr, "quiet.cs"));
   gReportedFiles.clear();
   setFileAccessHook([](const char* name) { gReportedFiles.push_back(name); });
   EXPECT_TRUE(load(bytes, nullptr, "first.cs"));
   EXPECT_TRUE(load(bytes, nullptr, "second.cs"));
   setFileAccessHook(nullptr);
   EXPECT_TRUE(load(bytes, nullptr, "after.cs"));
   EXPECT_EQ(gReportedFiles, (std::vector<std::string>{"first.cs", "second.cs"}));
}

TEST_F(CodeBlockFiles, CompileWritesTheSameBytesInsideTheUserFolderOnly)
{
   std::vector<U8> first = compileToBytes(kRichScript, "rich.cs");

   CodeBlock writer;
   ASSERT_TRUE(writer.compile("rich.cs.dso", "rich.cs", kRichScript));
   std::string written = readText(userDir + "/rich.cs.dso");
   EXPECT_EQ(std::vector<U8>(written.begin(), written.end()), first);

   // A folder that cannot exist (its parent is a file), a path outside the
   // user folder, and syntax errors: nothing is written.
   EXPECT_FALSE(writer.compile("rich.cs.dso/x.dso", "rich.cs", kRichScript));
   std::string outside = root + "/outside.dso";
   EXPECT_FALSE(writer.compile(outside.c_str(), "rich.cs", kRichScript));
   EXPECT_FALSE(writer.compile("../outside.dso", "rich.cs", kRichScript));
   EXPECT_FALSE(std::filesystem::exists(outside));
   EXPECT_FALSE(writer.compile("bad.cs.dso", "bad.cs", "x(;"));
   EXPECT_FALSE(std::filesystem::exists(userDir + "/bad.cs.dso"));
}

// Size and emission passes that disagree (forced through the test hook, each
// way) are a code generator fault: every path fails with one error and
// writes or runs nothing.  With too few words sized, an unchecked emission
// would run past the code and its line table, which the sanitizer build
// reports.
TEST_F(CodeBlockFiles, PassMismatchFailsTheCompileOnEveryPath)
{
   ensureCompilerReady();
   const char* script = "$mismatchRan = 1;\n$mismatchRan = 2;\n";
   const std::string mismatch = "CodeBlock::compile - precompile size mismatch, a "
                                "precompile/compile function pair is probably mismatched.";
   for (S32 adjustment : {-8, 8})
   {
      SCOPED_TRACE(adjustment);
      ConsoleCapture capture;
      Compiler::setSizePassAdjustment(adjustment);
      CodeBlock writer;
      EXPECT_FALSE(writer.compile("mismatch.cs.dso", "mismatch.cs", script));
      ByteBuffer bytes;
      bytes.writeU32(7);
      EXPECT_FALSE(writer.compileToBuffer("mismatch.cs", script, bytes));
      EXPECT_STREQ(Con::evaluate(script, false, "mismatch.cs"), "");
      Compiler::setSizePassAdjustment(0);

      EXPECT_EQ(capture.texts(), std::vector<std::string>(3, mismatch));
      EXPECT_EQ(bytes.size(), 4u);
      EXPECT_STREQ(Con::getVariable("$mismatchRan"), "");
      for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
         EXPECT_NE(entry.path().extension(), ".dso") << entry.path();
   }
   EXPECT_TRUE(compileText(script, "mismatch.cs"));
}
