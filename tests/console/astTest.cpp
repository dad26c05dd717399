// Code generation: the words each form compiles to, the constant tables and
// the compiler's warnings.
#include "compilerTestHelpers.h"

#include <gtest/gtest.h>

#include <string>

using namespace compilerTest;

namespace {

// A script that gives no code block yields "(nothing)", so a failed compile shows as a text
// difference and not as a crash. The block belongs to the caller, so it is deleted here once its
// listing has been made; the capture lasts until return and takes the compiler's messages.
std::string compiledText(const char* script)
{
   ConsoleCapture quiet;
   CodeBlock* unit = compileText(script);
   if (!unit)
      return "(nothing)";
   std::string text = disassemble(*unit);
   delete unit;
   return text;
}

// The table is one run of NUL-ended strings. Each NUL becomes a bar, which is why the size is
// passed in: the first NUL would end a plain C string. "1" and "2" come out as "1|2|".
std::string stringBlock(const char* block, U32 size)
{
   std::string text;
   for (U32 i = 0; i < size; ++i)
      text += block[i] ? block[i] : '|';
   return text;
}

} // namespace

// A number before a colon is the word where the instruction starts, and jump operands are such
// numbers too. PushIntConstant 1 at 0 takes two words, so the next instruction is at 2. An
// assignment compiles its value before its target, and the unused result is dropped at the end of
// the statement.
TEST(Ast, EmittedCode)
{
   // Numeric operators push the right operand first: in -2.7 % 3 << 1 the shift count 1 comes
   // first, then 3, then 2.7, which is negated and cut to an int. In %a ? 1 : 2.5 both arms are
   // made ints, so 2.5 becomes 2.
   struct Case
   {
      const char* script;
      // PushStringConstant names its text by byte offset in the string table. For %x[1, 2] = "s"
      // the table holds "s" at 0, "%x" at 2, "1" at 5 and "2" at 7, as each text takes its length
      // plus a NUL.
      const char* code;
   };
   // A while loop has its condition twice: at 0 it can skip the loop by jumping to 24, and at 16
   // it repeats the body from 8. An absent for condition becomes the constant 1. break jumps past
   // the loop, and continue in the do loop jumps to its condition at 2. The Keep jumps leave the
   // tested value in place, so %a && %b has its result at 8 whether or not %b was read.
   const Case cases[] = {
      {"%x = 1;",
       "0: PushIntConstant 1\n2: SelectOrCreateVariable '%x'\n4: StoreVariableInt\n5: DropInt\n"
       "6: Return\n"},
      {"%x[1, 2] = \"s\";",
       "0: PushStringConstant 0\n2: StringAdvance\n3: PushIdentifier '%x'\n5: StringAdvance\n"
       "6: PushStringConstant 5\n8: StringAdvanceWithUnderscore\n9: PushStringConstant 7\n"
       "11: StringRewind\n12: StringRewind\n13: SelectOrCreateArrayVariable\n"
       "14: StringTerminateRewind\n15: StoreVariableString\n16: DropString\n17: Return\n"},
      {"%x = %a && %b;",
       "0: SelectVariable '%a'\n2: LoadVariableInt\n3: JumpIfIntFalseKeep 8\n"
       "5: SelectVariable '%b'\n7: LoadVariableInt\n8: SelectOrCreateVariable '%x'\n"
       "10: StoreVariableInt\n11: DropInt\n12: Return\n"},
      {"if (%a == 1) x(); else y();",
       "0: PushFloatConstant 0\n2: SelectVariable '%a'\n4: LoadVariableFloat\n5: FloatEqual\n"
       "6: JumpIfIntFalse 16\n8: PushCallFrame\n9: CallUnresolved 'x' - 0\n13: DropString\n"
       "14: Jump 22\n16: PushCallFrame\n17: CallUnresolved 'y' - 0\n21: DropString\n22: Return\n"},
      {"while (%i < 3) %i++;",
       "0: PushFloatConstant 0\n2: SelectVariable '%i'\n4: LoadVariableFloat\n5: FloatLess\n"
       "6: JumpIfIntFalse 24\n8: PushFloatConstant 1\n10: SelectOrCreateVariable '%i'\n"
       "12: LoadVariableFloat\n13: FloatAdd\n14: StoreVariableFloat\n15: DropFloat\n"
       "16: PushFloatConstant 0\n18: SelectVariable '%i'\n20: LoadVariableFloat\n21: FloatLess\n"
       "22: JumpIfIntTrue 8\n24: Return\n"},
      {"for (;;) break;",
       "0: PushIntConstant 1\n2: JumpIfIntFalse 10\n4: Jump 10\n6: PushIntConstant 1\n"
       "8: JumpIfIntTrue 4\n10: Return\n"},
      {"do { continue; } while (%s $= \"a\")",
       "0: Jump 2\n2: SelectVariable '%s'\n4: LoadVariableString\n5: StringAdvanceWithNul\n"
       "6: PushStringConstant 3\n8: StringCompare\n9: JumpIfIntTrue 0\n11: Return\n"},
      {"function f(%a, %b) { return %a; }",
       "0: DeclareFunction 'f' - - 1 14 2 '%a' '%b'\n9: SelectVariable '%a'\n"
       "11: LoadVariableString\n12: Return\n13: Return\n14: Return\n"},
      {"package Pk { function Ns::g() {} };",
       "0: DeclareFunction 'g' 'Ns' 'Pk' 0 8 0\n7: Return\n8: Return\n"},
      {"new ObjX(objN, 1) { f = 1; new ObjY(); };",
       "0: PushIntConstant 0\n2: PushCallFrame\n3: PushIdentifier 'ObjX'\n5: PushArgument\n"
       "6: PushIdentifier 'objN'\n8: PushArgument\n9: PushStringConstant 10\n11: PushArgument\n"
       "12: CreateObject '' 0 44\n16: PushStringConstant 10\n18: StringAdvance\n"
       "19: SelectNewObject\n20: SelectField 'f'\n22: StringTerminateRewind\n"
       "23: StoreFieldString\n24: DropString\n25: AddObject 1\n27: PushCallFrame\n"
       "28: PushIdentifier 'ObjY'\n30: PushArgument\n31: PushStringConstant 12\n33: PushArgument\n"
       "34: CreateObject '' 0 42\n38: AddObject 0\n40: EndObject 0\n42: EndObject 1\n"
       "44: DropInt\n45: Return\n"},
      {"datablock DbD(DbN : DbP) { a = 1; };",
       "0: PushIntConstant 0\n2: PushCallFrame\n3: PushIdentifier 'DbD'\n5: PushArgument\n"
       "6: PushIdentifier 'DbN'\n8: PushArgument\n9: CreateObject 'DbP' 1 26\n"
       "13: PushStringConstant 12\n15: StringAdvance\n16: SelectNewObject\n17: SelectField 'a'\n"
       "19: StringTerminateRewind\n20: StoreFieldString\n21: DropString\n22: AddObject 1\n"
       "24: EndObject 1\n26: DropInt\n27: Return\n"},
      {"%o.f[1] += 2;",
       "0: PushFloatConstant 0\n2: PushStringConstant 0\n4: StringAdvance\n"
       "5: SelectVariable '%o'\n7: LoadVariableString\n8: SelectObject\n9: SelectField 'f'\n"
       "11: StringTerminateRewind\n12: SelectFieldIndex\n13: LoadFieldFloat\n14: FloatAdd\n"
       "15: StoreFieldFloat\n16: DropFloat\n17: Return\n"},
      {"%y = %o.f;",
       "0: SelectVariable '%o'\n2: LoadVariableString\n3: SelectObject\n4: SelectField 'f'\n"
       "6: LoadFieldString\n7: SelectOrCreateVariable '%y'\n9: StoreVariableString\n"
       "10: DropString\n11: Return\n"},
      {"%o.f = \"v\";",
       "0: PushStringConstant 0\n2: StringAdvance\n3: SelectVariable '%o'\n"
       "5: LoadVariableString\n6: SelectObject\n7: SelectField 'f'\n9: StringTerminateRewind\n"
       "10: StoreFieldString\n11: DropString\n12: Return\n"},
      // The switch value is evaluated again for each comparison.
      {"switch (f()) { case 1 or 2: x(); default: y(); }",
       "0: PushFloatConstant 0\n2: PushCallFrame\n3: CallUnresolved 'f' - 0\n"
       "7: StringToFloat\n8: FloatEqual\n9: JumpIfIntTrueKeep 20\n11: PushFloatConstant 1\n"
       "13: PushCallFrame\n14: CallUnresolved 'f' - 0\n18: StringToFloat\n19: FloatEqual\n"
       "20: JumpIfIntFalse 30\n22: PushCallFrame\n23: CallUnresolved 'x' - 0\n27: DropString\n"
       "28: Jump 36\n30: PushCallFrame\n31: CallUnresolved 'y' - 0\n35: DropString\n"
       "36: Return\n"},
      {"%b = !%f; %c = ~1; %d = -%e;",
       "0: SelectVariable '%f'\n2: LoadVariableInt\n3: IntNot\n"
       "4: SelectOrCreateVariable '%b'\n6: StoreVariableInt\n7: DropInt\n"
       "8: PushIntConstant 1\n10: IntComplement\n11: SelectOrCreateVariable '%c'\n"
       "13: StoreVariableInt\n14: DropInt\n15: SelectVariable '%e'\n17: LoadVariableFloat\n"
       "18: FloatNegate\n19: SelectOrCreateVariable '%d'\n21: StoreVariableFloat\n"
       "22: DropFloat\n23: Return\n"},
      {"%b = !\"1.5\";",
       "0: PushFloatConstant 0\n2: FloatNot\n3: SelectOrCreateVariable '%b'\n"
       "5: StoreVariableInt\n6: DropInt\n7: Return\n"},
      {"%t = 'tag' NL %u;",
       "0: PushTaggedString 0\n2: StringAdvanceWithChar 10\n4: SelectVariable '%u'\n"
       "6: LoadVariableString\n7: StringRewind\n8: SelectOrCreateVariable '%t'\n"
       "10: StoreVariableString\n11: DropString\n12: Return\n"},
      {"%c = %a ? 1 : 2.5;",
       "0: SelectVariable '%a'\n2: LoadVariableFloat\n3: JumpIfFloatFalse 9\n"
       "5: PushIntConstant 1\n7: Jump 11\n9: PushIntConstant 2\n"
       "11: SelectOrCreateVariable '%c'\n13: StoreVariableInt\n14: DropInt\n15: Return\n"},
      {"%x = -2.7 % 3 << 1;",
       "0: PushIntConstant 1\n2: PushIntConstant 3\n4: PushFloatConstant 0\n6: FloatNegate\n"
       "7: FloatToInt\n8: IntModulo\n9: IntShiftLeft\n10: SelectOrCreateVariable '%x'\n"
       "12: StoreVariableInt\n13: DropInt\n14: Return\n"},
      {"Parent::h(1); %o.m(%a);",
       "0: PushCallFrame\n1: PushStringConstant 0\n3: PushArgument\n4: Call 'h' 'Parent' 2\n"
       "8: DropString\n9: PushCallFrame\n10: SelectVariable '%o'\n12: LoadVariableString\n"
       "13: PushArgument\n14: SelectVariable '%a'\n16: LoadVariableString\n17: PushArgument\n"
       "18: Call 'm' - 1\n22: DropString\n23: Return\n"},
      {"%x = *%y;", "0: SelectOrCreateVariable '%x'\n2: StoreVariableString\n3: DropString\n4: Return\n"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(compiledText(c.script), c.code) << c.script;
}

TEST(Ast, ConstantTables)
{
   ConsoleCapture quiet;
   // Integer texts are stored once per distinct text, floats once per value;
   // top-level and function constants live in separate tables; identifiers
   // always go to the top-level strings.
   CodeBlock* unit = compileText("f(1, 1, 2, \"abc\", 1.5, 1.5);\n"
                                 "%x = 1.5 + 2.5 + 1.5;\n"
                                 "function g() { h(\"abc\", 1); %y = 2.5; }\n"
                                 "%t = 'ab' @ \"c\";");
   ASSERT_TRUE(unit);
   // The names h and %y stand here although they are used inside g. The tagged 'ab' takes seven
   // bytes, two letters and five NULs.
   EXPECT_EQ(stringBlock(unit->scriptStrings, unit->scriptStringsSize),
             "1|2|abc|1.5|f|%x|g|h|%y|ab|||||c|%t|");
   EXPECT_EQ(stringBlock(unit->bodyStrings, unit->bodyStringsSize), "abc|1|");
   // The sum assigned to %x supplies both values, its second 1.5 reusing the first. The 1.5
   // arguments of f are stored as text and add no float.
   ASSERT_EQ(unit->scriptFloatCount, 2u);
   EXPECT_EQ(unit->scriptFloats[0], 1.5);
   EXPECT_EQ(unit->scriptFloats[1], 2.5);
   ASSERT_EQ(unit->bodyFloatCount, 1u);
   EXPECT_EQ(unit->bodyFloats[0], 2.5);
   delete unit;
}

TEST(Ast, LiteralsAsNumbers)
{
   struct Case
   {
      const char* literal;
      const char* code;
      // The warning goes with strings whose number is exactly 0, other than "false". "-3" also
      // compiles to 0 but is not itself zero, so it stays silent.
      bool warns;
   };
   // "TRUE" shows that letter case is ignored. Numbers are fitted to an unsigned 32-bit word: 2.5
   // loses its fraction, -3 becomes 0 and 5e9 becomes 4294967295, the largest value.
   const Case cases[] = {
      {"\"true\"", "PushIntConstant 1", false},
      {"\"TRUE\"", "PushIntConstant 1", false},
      {"\"false\"", "PushIntConstant 0", false},
      {"\"abc\"", "PushIntConstant 0", true},
      {"\"0\"", "PushIntConstant 0", true},
      {"\"2.5\"", "PushIntConstant 2", false},
      {"\"-3\"", "PushIntConstant 0", false},
      {"5e9", "PushIntConstant 4294967295", false},
      {"abc", "PushIntConstant 0", true},
   };
   for (const Case& c : cases)
   {
      ConsoleCapture capture;
      // The ^ operator works on ints, which forces the literal through the conversion.
      std::string script = std::string("%x = ") + c.literal + " ^ 1;";
      CodeBlock* unit = compileText(script.c_str());
      ASSERT_TRUE(unit);
      std::string code = disassemble(*unit);
      // The right operand 1 fills words 0 and 1, so the literal is at 2. The newline in the
      // searched text stops 2 from matching a longer number such as 25.
      EXPECT_NE(code.find(std::string("2: ") + c.code + "\n"), std::string::npos)
          << c.literal << "\n" << code;
      std::vector<std::string> expected;
      if (c.warns)
         expected.push_back("test.cs (1): string always evaluates to 0.");
      EXPECT_EQ(capture.texts(), expected) << c.literal;
      delete unit;
   }
}

TEST(Ast, BreakAndContinueOutsideLoops)
{
   ConsoleCapture capture;
   CodeBlock* unit = compileText("function f() {\n break;\n if (1) continue;\n}\n"
                                 "while (1) { if (%a) break; }");
   ASSERT_TRUE(unit);
   const std::vector<std::string> expected = {
      "test.cs (2): break outside of loop... ignoring.",
      "test.cs (3): continue outside of loop... ignoring.",
   };
   EXPECT_EQ(capture.texts(), expected);
   // The dropped statements leave no words and no line entries: the if and
   // the closing Return of f, then the loop, its if and its break.
   EXPECT_EQ(unit->lineEntryCount, 5u);
   // The if keeps its test though its body is gone: push at 7, jump at 9, Return at 11, so the
   // function ends at 12.
   EXPECT_EQ(disassemble(*unit).substr(0, 60),
             "0: DeclareFunction 'f' - - 1 12 0\n7: PushIntConstant 1\n9: Ju");
   delete unit;
}

TEST(Ast, EmptyAndUnparsedTexts)
{
   ConsoleCapture quiet;
   // A text without statements gives a null pointer, not an empty block.
   EXPECT_EQ(compileText(""), nullptr);
   EXPECT_EQ(compileText("// only a comment\n"), nullptr);
   EXPECT_EQ(compileText("x(;"), nullptr);
   // Statements before a syntax error still compile in memory.
   CodeBlock* unit = compileText("a();\nb();\nc(;");
   // A block here does not mean that the whole text was parsed: c( is lost, and a() and b() supply
   // the two line entries.
   ASSERT_TRUE(unit);
   EXPECT_EQ(unit->lineEntryCount, 2u);
   delete unit;
}
