// The "cs" grammar: which texts are accepted, and the trees the forms build.
#include "compilerTestHelpers.h"

#include "console/cmdScanner.h"

#include <gtest/gtest.h>

#include <string>

using namespace compilerTest;

namespace {

/// Parses a text and leaves the tree in place (until the next parse).
StmtNode* parseText(const char* text)
{
   // The flag is cleared here because accepts and the tests read it after the parse, and an error
   // left by an earlier text would count against this one.
   ensureCompilerReady();
   gSyntaxError = false;
   // Releases the memory of the previous parse, so nodes from an earlier parseText must not be
   // used after this call. The parse result is cleared along with it, before the new source is
   // set, so gStatementList cannot go on pointing at the old tree.
   Compiler::freeCompilerPool();
   clearParseResult();
   CMD::setSource(text, "grammar.cs");
   CMD::resetScanner(nullptr);
   CMD::parseScript();
   return gStatementList;
}

// Judges a text by gSyntaxError and not by the returned tree, since statements ahead of an error
// stay in the tree. The capture keeps the expected error reports off the console.
bool accepts(const char* text)
{
   ConsoleCapture quiet;
   parseText(text);
   return !gSyntaxError;
}

// Checked downcast for tree nodes. A wrong type and a null node both record a failure and give
// null, but the test carries on, so follow the call with ASSERT_TRUE before using the result.
template <class T>
T* as(StmtNode* node)
{
   T* typed = dynamic_cast<T*>(node);
   EXPECT_NE(typed, nullptr);
   return typed;
}

// Counts the nodes linked through next, starting with the given one; null gives 0. Children are
// not visited, so an if statement with a long body still counts as one.
U32 chainLength(StmtNode* node)
{
   U32 n = 0;
   for (; node; node = node->next)
      ++n;
   return n;
}

} // namespace

// Runs the parser alone, without code generation, so accepted means grammatical and nothing more:
// "return break;" passes here.
TEST(CmdGrammar, AcceptsAndRefuses)
{
   struct Case
   {
      const char* text;
      bool accepted;
   };
   // Many rows come in pairs that differ in one detail. A do loop ends at its closing parenthesis,
   // so a semicolon after it is a stray one, refused like ";" alone. A package or datablock needs
   // its final semicolon and a non-empty body. In an object body the fields come before the
   // sub-objects, and in a switch the default comes last, after at least one case.
   const Case cases[] = {
      {"", true},
      {";", false},
      {"foo();", true},
      {"foo;", false},
      {"5;", false},
      {"%a + 1;", false},
      {"%a = 1;", true},
      {"x[1] = 2;", false},
      {"do { x(); } while (%i)", true},
      {"do { x(); } while (%i);", false},
      {"for (;;) {}", true},
      {"for (%i = 0;;) x();", true},
      {"for (; %i < 3;) x();", true},
      {"for (;; %i++) x();", true},
      {"for (%i = 0; %i < 3; %i++) { x(); }", true},
      {"while (1) break;", true},
      {"switch (%x) { default: y(); }", false},
      {"switch$ (%x) { case \"a\": y(); default: z(); }", true},
      {"switch (%x) { case 1: a(); default: b(); case 2: c(); }", false},
      {"new X(a : b, c, d) { f = 1; new Y(); };", true},
      {"new X() { new Y(); f = 1; };", false},
      {"new (%cls)(%name) { datablock = D; f[1, 2] = 3; };", true},
      {"datablock D(X) { };", false},
      {"datablock D(X : P) { a = 1; };", true},
      {"datablock D(X) { a = 1; }", false},
      {"%a = datablock A(B) { x = 1; };", false},
      {"a.b = {1, 2};", true},
      {"%x = {1, 2};", false},
      {"%x[1, 2] = 3;", true},
      {"Parent::onAdd(%this);", true},
      {"function f(a) {}", false},
      {"function f(%a) {}", true},
      {"function A::f(%this, $g) { return; }", true},
      {"function f() { function g() {} }", false},
      {"if (1) { function g() {} }", false},
      {"++%x;", false},
      {"%x++;", true},
      {"%o.f[1]--;", true},
      {"%x <<= 2; %x >>= 1; %x |= 1; %x ^= 1; %x &= 1; %x %= 2;", true},
      {"package P { };", false},
      {"package P { function f() {} }", false},
      {"package P { function f() {} function g() {} };", true},
      {"return %a or %b;", false},
      {"switch (%a) { case 1 or 2: x(); }", true},
      {"return break;", true},
      {"return continue;", false},
      {"namespace X;", false},
      {"$1x = 2;", false},
      {"%y = 1 + %x = 2;", true},
      {"%y = *%x;", true},
      {"%y = 'tagged' @ \"s\" NL 1 TAB 2.5 SPC true;", true},
      {"%y = new X().f;", true},
      {"%o.f(1, 2).g = 3;", true},
   };
   // EXPECT and not ASSERT, so one wrong row does not hide the rows after it; the script text is
   // printed to identify it.
   for (const Case& c : cases)
      EXPECT_EQ(accepts(c.text), c.accepted) << c.text;
}

TEST(CmdGrammar, DanglingElseAndLoops)
{
   // The else belongs to the nearest if: the outer node has no else block, and y() hangs on the
   // inner one.
   IfStmtNode* outer = as<IfStmtNode>(parseText("if (%a) if (%b) x(); else y();"));
   ASSERT_TRUE(outer);
   EXPECT_EQ(outer->elseBlock, nullptr);
   IfStmtNode* inner = as<IfStmtNode>(outer->ifBlock);
   ASSERT_TRUE(inner);
   EXPECT_NE(inner->elseBlock, nullptr);

   LoopStmtNode* loop = as<LoopStmtNode>(parseText("\n\nfor (;;) {}"));
   ASSERT_TRUE(loop);
   IntNode* test = as<IntNode>(loop->testExpr);
   ASSERT_TRUE(test);
   EXPECT_EQ(test->value, 1);
   EXPECT_EQ(loop->initExpr, nullptr);
   EXPECT_EQ(loop->endLoopExpr, nullptr);
   EXPECT_EQ(loop->dbgLineNumber, 3);

   LoopStmtNode* doLoop = as<LoopStmtNode>(parseText("do {\n x();\n}\n while (%i)"));
   ASSERT_TRUE(doLoop);
   EXPECT_TRUE(doLoop->isDoLoop);
   EXPECT_EQ(doLoop->dbgLineNumber, 4);

   // A multi-line condition records the line of its keyword.
   IfStmtNode* multi = as<IfStmtNode>(parseText("x();\nif (%a &&\n%b\n)\n y();")->next);
   ASSERT_TRUE(multi);
   EXPECT_EQ(multi->dbgLineNumber, 2);
}

TEST(CmdGrammar, SwitchBecomesChainedIfs)
{
   // Each case becomes an if whose else block holds the next case, and the default body ends up as
   // the else of the last one.
   StmtNode* tree =
       parseText("switch (%x) { case 1 or 2: a(); case 3: b(); default: c(); }");
   IfStmtNode* first = as<IfStmtNode>(tree);
   ASSERT_TRUE(first);
   // Set on this link because its else block is another case; the second link, whose else block is
   // the default body, has it clear.
   EXPECT_TRUE(first->propagate);
   // case 1 or 2: (%x == 1) || (%x == 2), both comparisons with the same node.
   IntBinaryExprNode* orTest = as<IntBinaryExprNode>(first->testExpr);
   ASSERT_TRUE(orTest);
   EXPECT_EQ(orTest->op, OperatorOr);
   IntBinaryExprNode* left = as<IntBinaryExprNode>(orTest->left);
   IntBinaryExprNode* right = as<IntBinaryExprNode>(orTest->right);
   ASSERT_TRUE(left && right);
   EXPECT_EQ(left->op, OperatorEqual);
   // Compares pointers: the switched expression is one node reached from both comparisons, not a
   // copy for each.
   EXPECT_EQ(left->left, right->left);

   IfStmtNode* second = as<IfStmtNode>(first->elseBlock);
   ASSERT_TRUE(second);
   EXPECT_FALSE(second->propagate);
   FuncCallExprNode* deflt = as<FuncCallExprNode>(second->elseBlock);
   ASSERT_TRUE(deflt);
   EXPECT_STREQ(deflt->funcName, "c");

   // The switch$ form builds string comparisons, with eq set for equality, in place of the integer
   // comparisons above.
   IfStmtNode* stringSwitch = as<IfStmtNode>(parseText("switch$ (%x) { case \"a\": y(); }"));
   ASSERT_TRUE(stringSwitch);
   StreqExprNode* compare = as<StreqExprNode>(stringSwitch->testExpr);
   ASSERT_TRUE(compare);
   EXPECT_TRUE(compare->eq);
}

TEST(CmdGrammar, ObjectDeclarations)
{
   // In the parentheses, a is the name, b after the colon the parent, and c and d the two
   // arguments. In the body, the field and the nested object go to separate chains of one node
   // each.
   ObjectDeclNode* decl = as<ObjectDeclNode>(parseText("new X(a : b, c, d) { f = 1; new Y(); };"));
   ASSERT_TRUE(decl);
   ConstantNode* name = as<ConstantNode>(decl->objectNameExpr);
   ASSERT_TRUE(name);
   EXPECT_STREQ(name->value, "a");
   EXPECT_STREQ(decl->parentObject, "b");
   EXPECT_EQ(chainLength(decl->argList), 2u);
   EXPECT_EQ(chainLength(decl->slotDecls), 1u);
   EXPECT_EQ(chainLength(decl->subObjects), 1u);
   EXPECT_FALSE(decl->structDecl);
   // No parent: the empty text, never none.
   ASSERT_TRUE(decl->subObjects);
   EXPECT_STREQ(decl->subObjects->parentObject, "");
   // A missing name is an empty string constant, a different node type from the ConstantNode a
   // bare word gives. Code that reads names has to handle both.
   StrConstNode* unnamed = as<StrConstNode>(decl->subObjects->objectNameExpr);
   ASSERT_TRUE(unnamed);
   EXPECT_STREQ(unnamed->str, "");

   // A datablock shares the node type of new; structDecl is what tells them apart.
   ObjectDeclNode* block =
       as<ObjectDeclNode>(parseText("datablock DbClass(DbName : DbParent) { a = 1; };"));
   ASSERT_TRUE(block);
   EXPECT_TRUE(block->structDecl);
   EXPECT_STREQ(as<ConstantNode>(block->classNameExpr)->value, "DbClass");
   EXPECT_STREQ(as<ConstantNode>(block->objectNameExpr)->value, "DbName");
   EXPECT_STREQ(block->parentObject, "DbParent");

   // The head of the result assigns the first value of the braces.
   SlotAssignNode* list = as<SlotAssignNode>(parseText("a.b = {1, 2};"));
   ASSERT_TRUE(list);
   EXPECT_EQ(as<IntNode>(list->valueExpr)->value, 1);
}

TEST(CmdGrammar, CallsAndOperators)
{
   struct CallCase
   {
      const char* text;
      U32 kind;
      U32 args;
   };
   // The object of a method call is passed as the first argument, so %o.f(1, 2) counts 3. The
   // parent call is recognised in each of the three spellings listed, while another namespace such
   // as Base gives a plain function call.
   const CallCase calls[] = {
      {"Parent::onAdd(%this);", FuncCallExprNode::ParentCall, 1},
      {"PARENT::onAdd(%this);", FuncCallExprNode::ParentCall, 1},
      {"parent::onAdd(%this);", FuncCallExprNode::ParentCall, 1},
      {"Base::onAdd(%this);", FuncCallExprNode::FunctionCall, 1},
      {"%o.f(1, 2);", FuncCallExprNode::MethodCall, 3},
      {"f();", FuncCallExprNode::FunctionCall, 0},
   };
   for (const CallCase& c : calls)
   {
      FuncCallExprNode* call = as<FuncCallExprNode>(parseText(c.text));
      ASSERT_TRUE(call) << c.text;
      EXPECT_EQ(call->callType, c.kind) << c.text;
      EXPECT_EQ(chainLength(call->args), c.args) << c.text;
   }

   // 1 + %x = 2 is 1 + (%x = 2).
   AssignExprNode* assign = as<AssignExprNode>(parseText("%y = 1 + %x = 2;"));
   ASSERT_TRUE(assign);
   FloatBinaryExprNode* sum = as<FloatBinaryExprNode>(assign->expr);
   ASSERT_TRUE(sum);
   EXPECT_NE(dynamic_cast<AssignExprNode*>(sum->right), nullptr);

   // %a @ %b $= %c joins first; -%a.b negates the field; conditionals nest
   // in the false part; assignments go right to left.
   assign = as<AssignExprNode>(parseText("%y = %a @ %b $= %c;"));
   StreqExprNode* streq = as<StreqExprNode>(assign->expr);
   ASSERT_TRUE(streq);
   EXPECT_NE(dynamic_cast<StrcatExprNode*>(streq->left), nullptr);

   assign = as<AssignExprNode>(parseText("%y = -%a.b;"));
   FloatUnaryExprNode* negate = as<FloatUnaryExprNode>(assign->expr);
   ASSERT_TRUE(negate);
   EXPECT_NE(dynamic_cast<SlotAccessNode*>(negate->expr), nullptr);

   assign = as<AssignExprNode>(parseText("%y = %a ? %b : %c ? %d : %e;"));
   ConditionalExprNode* cond = as<ConditionalExprNode>(assign->expr);
   ASSERT_TRUE(cond);
   EXPECT_NE(dynamic_cast<ConditionalExprNode*>(cond->falseExpr), nullptr);

   assign = as<AssignExprNode>(parseText("%x = %y = 1;"));
   // The name keeps its % sign.
   EXPECT_STREQ(assign->varName, "%x");
   EXPECT_NE(dynamic_cast<AssignExprNode*>(assign->expr), nullptr);

   // The field access applies to the finished object expression, so the declaration is the object
   // of the access.
   assign = as<AssignExprNode>(parseText("%y = new X().f;"));
   SlotAccessNode* field = as<SlotAccessNode>(assign->expr);
   ASSERT_TRUE(field);
   EXPECT_NE(dynamic_cast<ObjectDeclNode*>(field->objectExpr), nullptr);

   // The index list joins with "_" at run time.
   assign = as<AssignExprNode>(parseText("%x[1, 2] = 3;"));
   EXPECT_NE(dynamic_cast<CommaCatExprNode*>(assign->arrayIndex), nullptr);

   // ++ is + with the float 1; break as a value is the text "break".
   AssignOpExprNode* increment = as<AssignOpExprNode>(parseText("%x++;"));
   ASSERT_TRUE(increment);
   EXPECT_EQ(increment->op, '+');
   EXPECT_EQ(as<FloatNode>(increment->expr)->value, 1.0);
   ReturnStmtNode* ret = as<ReturnStmtNode>(parseText("return break;"));
   EXPECT_STREQ(as<ConstantNode>(ret->expr)->value, "break");
}

TEST(CmdGrammar, ItemsBeforeASyntaxErrorSurvive)
{
   ConsoleCapture quiet;
   // The error is in the third statement, so a() and b() remain and d(), though well formed, is
   // not in the tree: length 2.
   StmtNode* tree = parseText("a();\nb();\nc(;\nd();");
   EXPECT_TRUE(gSyntaxError);
   EXPECT_EQ(chainLength(tree), 2u);

   // A package leaves no node of its own at the head: its function is there directly, with the
   // package name recorded on it.
   FunctionDeclStmtNode* fn = as<FunctionDeclStmtNode>(parseText("package P { function f() {} };"));
   ASSERT_TRUE(fn);
   EXPECT_STREQ(fn->package, "P");
}

TEST(CmdGrammar, DeepNestingIsAnErrorNotACrash)
{
   // accepts opens a second capture inside this one, and the check below reads the outer one, so
   // the message has to reach both.
   ConsoleCapture capture;
   // Nesting that fills the parser's stacks.
   std::string parens = "%x = " + std::string(10000, '(') + "1" + std::string(10000, ')') + ";";
   EXPECT_FALSE(accepts(parens.c_str()));
   EXPECT_EQ(capture.texts().at(0), "grammar.cs Line: 1 - parser stack overflow");

   // Only the refusal is checked here, not the message.
   std::string blocks = std::string(10000, '{');
   EXPECT_FALSE(accepts(blocks.c_str()));

   // Chains the parser reduces as it goes still build a deep tree: the parse
   // stops there too, and nothing of the item reaches the parse result.
   for (const char* link : {"+1", ".f", " or 1", ",1"})
   {
      // Each link needs its own opening to be grammatical: a case list for " or 1", an index list
      // for ",1", and an expression after a complete ok() statement for the other two.
      std::string chain;
      if (std::string(link) == " or 1")
         chain = "switch (%x) { case 1";
      else if (std::string(link) == ",1")
         chain = "%x[1";
      else
         chain = "ok(); %y = %x";
      for (U32 i = 0; i < 20000; ++i)
         chain += link;
      chain += std::string(link) == " or 1" ? ": y(); }" : std::string(link) == ",1" ? "] = 1;" : ";";
      // Without this, at(0) would still be the message of the previous link.
      capture.clear();
      StmtNode* tree = parseText(chain.c_str());
      EXPECT_TRUE(gSyntaxError) << link;
      EXPECT_EQ(capture.texts().at(0), "grammar.cs Line: 1 - parser stack overflow") << link;
      // At most the leading ok() may remain. The switch and index texts have no statement ahead of
      // the deep one, so 0 is right for them.
      EXPECT_LE(chainLength(tree), 1u) << link;
   }

   // Nesting well inside the limits compiles.
   std::string fine = "%x = " + std::string(500, '(') + "1" + std::string(500, ')') + ";";
   EXPECT_TRUE(accepts(fine.c_str()));
}

TEST(CmdGrammar, TreesJustInsideTheDepthLimitCompile)
{
   // Code generation recurses once per tree level: the deepest trees the
   // parser lets through must compile without exhausting the stack.
   const U32 depth = MaxTreeDepth - 10;
   std::vector<std::string> scripts;
   std::string negations = "%x = ";
   for (U32 i = 0; i < depth; ++i)
      negations += "- ";  // "--" would be the decrement operator
   scripts.push_back(negations + "1;");
   scripts.push_back("%x = " + std::string(depth, '!') + "1;");
   std::string chain = "%x = %y";
   for (U32 i = 0; i < depth; ++i)
      chain += ".f";
   scripts.push_back(chain + ";");
   std::string sum = "%x = 1";
   for (U32 i = 0; i < depth; ++i)
      sum += "+1";
   scripts.push_back(sum + ";");
   std::string ifs;
   // This count is fixed and does not follow MaxTreeDepth. Each if sits in the body of the one
   // before, so a limit lowered below 1900 levels would make this script fail.
   for (U32 i = 0; i < 1900; ++i)
      ifs += "if (%a) ";
   scripts.push_back(ifs + "x();");
   for (const std::string& script : scripts)
   {
      // Each script takes both routes, compiling to a unit in memory, which the test owns and
      // deletes, and to the bytes of a compiled file.
      ConsoleCapture quiet;
      CodeBlock* unit = compileText(script.c_str());
      EXPECT_NE(unit, nullptr) << script.substr(0, 20);
      delete unit;
      EXPECT_FALSE(compileToBytes(script.c_str()).empty()) << script.substr(0, 20);
   }
}

TEST(CmdGrammar, OneMegabyteOnOneLine)
{
   ConsoleCapture quiet;
   std::string statements;
   while (statements.size() < (1u << 20))
      statements += "%a = f(%b, \"s\", 1.5); ";
   EXPECT_FALSE(compileToBytes(statements.c_str()).empty());

   // One token of a megabyte, where the text above had many short ones.
   std::string literal = "%a = \"" + std::string(1u << 20, 'q') + "\";";
   EXPECT_FALSE(compileToBytes(literal.c_str()).empty());

   // The scanner has no token for #, so this is a megabyte of illegal characters; the compile must
   // come back with no bytes.
   std::string garbage(1u << 20, '#');
   EXPECT_TRUE(compileToBytes(garbage.c_str()).empty());
}
