// What the interpreter keeps in the code words and on its stacks, which
// script output alone cannot show.
#include "console/codeBlock.h"
#include "console/compiler.h"
#include "console/console.h"
#include "console/consoleNamespace.h"
#include "console/evalState.h"
#include "platform/platform.h"
#include "core/stringTable.h"
#include "consoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// Compiles a text in memory and runs its top level; the functions it
/// declares keep the unit alive.
CodeBlock* runUnit(const char* name, const char* text)
{
   CodeBlock* unit = new CodeBlock;
   EXPECT_TRUE(unit->compileInMemory(name, text));
   unit->addReference();  // held by the test while it looks at the code
   unit->runTopLevel();
   return unit;
}

/// Position of the first call instruction at or after a position.
U32 findCall(const CodeBlock* unit, U32 from)
{
   const OpcodeInfo* info = opcodeInfo();
   for (U32 ip = 0; ip < unit->wordCount;)
   {
      U32 op = U32(U8(unit->code[ip]));
      if (ip >= from && (op == Op::CallUnresolved || op == Op::Call))
         return ip;
      U32 operands = info[op].operandCount;
      if (op == Op::DeclareFunction)
      {
         // Skip into the body: its instructions follow the parameter names.
         ip += operands + 1 + U32(unit->code[ip + 6]);
         continue;
      }
      ip += operands + 1;
   }
   return ~0u;
}

TEST(Interpreter, CallSiteKeepsTheEntryItFound)
{
   CodeBlock* unit = runUnit("sites.cs", "function siteCallee() { return 1; }\n"
                                         "function siteCaller() { return siteCallee(); }\n");
   U32 site = findCall(unit, 0);
   ASSERT_NE(site, ~0u);
   EXPECT_EQ(unit->code[site], CodeWord(Op::CallUnresolved));

   EXPECT_STREQ(Con::executef("siteCaller"), "1");
   Namespace::Entry* entry = Namespace::global()->lookup(StringTable->insert("siteCallee"));
   ASSERT_TRUE(entry);
   EXPECT_EQ(unit->code[site], CodeWord(Op::Call));
   EXPECT_EQ(unit->code[site + 3],
             CodeWord(reinterpret_cast<uintptr_t>(entry)) | Op::CallResolved);
   EXPECT_EQ(U32(unit->code[site + 1]), Namespace::lookupSequence());

   // Unchanged namespaces: the second run takes the same words.
   CodeWord before[4] = {unit->code[site], unit->code[site + 1], unit->code[site + 2],
                         unit->code[site + 3]};
   EXPECT_STREQ(Con::executef("siteCaller"), "1");
   for (U32 i = 0; i < 4; ++i)
      EXPECT_EQ(unit->code[site + i], before[i]);

   // A new definition moves the sequence on; the site follows it.
   Con::evaluate("function siteCallee() { return 2; }");
   EXPECT_STREQ(Con::executef("siteCaller"), "2");
   EXPECT_EQ(U32(unit->code[site + 1]), Namespace::lookupSequence());
   unit->releaseReference();
}

TEST(Interpreter, BreakpointRunsTheInstructionItReplaced)
{
   CodeBlock* unit = runUnit("breaks.cs", "function breakMe(%x)\n"
                                          "{\n"
                                          "   %y = %x + 1;\n"
                                          "   return %y * 2;\n"
                                          "}\n");
   ASSERT_TRUE(unit->armBreakAtLine(3));
   ASSERT_TRUE(unit->armBreakAtLine(4));
   EXPECT_STREQ(Con::executef("breakMe", "4"), "10");
   unit->disarmAllBreaks();
   EXPECT_STREQ(Con::executef("breakMe", "1"), "4");
   unit->releaseReference();
}

TEST(Interpreter, FatalErrorLeavesTheStacksAsTheyWere)
{
   const U32 frames = gEvalState.textStack.getFrameCount();
   const U32 segments = gEvalState.textStack.getSegmentCount();
   ConsoleCapture capture;
   Con::evaluate("function runaway(%n) { return 1 + runaway(%n + 1); }");
   EXPECT_STREQ(Con::executef("runaway", "0"), "");
   EXPECT_EQ(gEvalState.textStack.getFrameCount(), frames);
   EXPECT_EQ(gEvalState.textStack.getSegmentCount(), segments);
   EXPECT_EQ(gEvalState.intTop, 0u);
   EXPECT_EQ(gEvalState.floatTop, 0u);
   EXPECT_EQ(gEvalState.callDepth, 0u);
   EXPECT_FALSE(gEvalState.unwinding);
   ASSERT_FALSE(capture.texts().empty());
   EXPECT_NE(capture.texts()[0].find("script calls nested deeper than 1000"), std::string::npos);

   // Everything works afterwards.
   EXPECT_STREQ(Con::evaluate("return 2 + 3;"), "5");
}

TEST(Interpreter, EvaluateEchoesAfterThePrompt)
{
   ConsoleCapture capture;
   Con::evaluate("$evaluated = 1;", true);
   ASSERT_EQ(capture.texts().size(), 1u);
   EXPECT_EQ(capture.texts()[0], "% $evaluated = 1;");
   EXPECT_STREQ(Con::evaluatef("return %d * %d;", 6, 7), "42");
}

} // namespace

namespace {

/// A unit made directly from code words, as a damaged compiled file could
/// hold them (the loader checks only their form).
CodeBlock* unitFromWords(std::initializer_list<CodeWord> words)
{
   CodeBlock* unit = new CodeBlock;
   unit->wordCount = U32(words.size());
   unit->code = static_cast<CodeWord*>(memAlloc(words.size() * sizeof(CodeWord)));
   U32 i = 0;
   for (CodeWord word : words)
      unit->code[i++] = word;
   unit->lineEntries = unit->code + unit->wordCount;
   return unit;
}

TEST(Interpreter, LoopThatOnlyOpensStringSegmentsStops)
{
   const U32 segments = gEvalState.textStack.getSegmentCount();
   ConsoleCapture capture;
   // 0: StringAdvance  1: Jump 0  3: Return
   CodeBlock* unit = unitFromWords({Op::StringAdvance, Op::Jump, 0, Op::Return});
   unit->runTopLevel();
   EXPECT_EQ(gEvalState.textStack.getSegmentCount(), segments);
   ASSERT_EQ(capture.texts().size(), 1u);
   EXPECT_EQ(capture.texts()[0], "<input> (0): string stack overflow; the script stops here.");
}

TEST(Interpreter, LoopThatOpensLongTextsStopsAtTheOffsetLimit)
{
   // Each pass opens one segment after a 64 KB text: the offset limit is
   // passed long before the segment limit would be.
   const std::string longText(64 << 10, 'x');
   const StringTableEntry name = StringTable->insert(longText.c_str(), true);
   const U32 segments = gEvalState.textStack.getSegmentCount();
   ConsoleCapture capture;
   // 0: PushIdentifier name  2: StringAdvance  3: Jump 0  5: Return
   CodeBlock* unit = unitFromWords({Op::PushIdentifier, Compiler::wordFromIdentifier(name),
                                    Op::StringAdvance, Op::Jump, 0, Op::Return});
   unit->runTopLevel();
   EXPECT_EQ(gEvalState.textStack.getSegmentCount(), segments);
   ASSERT_EQ(capture.texts().size(), 1u);
   EXPECT_EQ(capture.texts()[0], "<input> (0): string stack overflow; the script stops here.");
   // Loops still run once the stack has been that large.
   Con::evaluate("function countUp() { for (%i = 0; %i < 5; %i++) %s = %s @ %i; return %s; }");
   EXPECT_STREQ(Con::executef("countUp"), "01234");
}

TEST(Interpreter, OpcodesPastTheLastActAsReturn)
{
   for (CodeWord past : {CodeWord(Op::Count), CodeWord(255)})
   {
      // 0: PushIntConstant 7  2: IntToString  3: the opcode  4: PushIntConstant 8 ...
      CodeBlock* unit = unitFromWords({Op::PushIntConstant, 7, Op::IntToString, past,
                                       Op::PushIntConstant, 8, Op::IntToString, Op::Return});
      EXPECT_STREQ(unit->runTopLevel(), "7") << past;
   }
}

TEST(Interpreter, ValuesNeverPushedReadAsZero)
{
   // 0: FloatAdd  1: FloatToString  2: IntModulo  3: IntToString  4: Return
   CodeBlock* unit = unitFromWords({Op::FloatAdd, Op::FloatToString, Op::IntModulo,
                                    Op::IntToString, Op::Return});
   EXPECT_STREQ(unit->runTopLevel(), "0");
   EXPECT_EQ(gEvalState.intTop, 0u);
   EXPECT_EQ(gEvalState.floatTop, 0u);
}

} // namespace
