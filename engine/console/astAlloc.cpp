// Creation of syntax-tree nodes, list building and the rewriting of switch
// statements into chains of if tests.
#include "console/ast.h"

#include "console/cmdScanner.h"
#include "console/codeBlock.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/tVector.h"

#include <new>

// Script syntax-tree nodes are carved from the compiler's pool, stamped with the current script
// position and filled in by their create functions. A create that takes children also records the
// height of its subtree, so a tree that nests too far is noticed while it grows and flagged in
// gTreeTooDeep. Siblings hang together through next, and finished statements are appended to
// gStatementList, whose tail is cached beside it. A switch starts as a chain of if nodes that
// still hold raw case values; applySwitchTests later turns those values into comparisons.
StmtNode* gStatementList = nullptr;
bool gSyntaxError = false;
bool gTreeTooDeep = false;

namespace {

// Last node of gStatementList. Both pointers have to change together, since appendToParseResult
// links through this one and uses gStatementList only when this is null.
StmtNode* gStatementListLast = nullptr;

// A null child counts as depth 0, so the create functions can pass optional children without
// testing them.
U32 depthOf(const StmtNode* node) { return node ? node->depth : 0; }

// Siblings do not nest in one another, so a list counts as deep as its deepest member: depths 1, 3
// and 2 give 3, not 6. An empty list gives 0.
U32 chainDepth(const StmtNode* first)
{
   U32 depth = 0;
   for (; first; first = first->next)
      if (first->depth > depth)
         depth = first->depth;
   return depth;
}

// Stores one more than the deepest child. The fold expression runs the comparison once for each
// argument, so children of depth 2, 0 and 5 make a node of depth 6.
template <class... Depths>
void setDepth(StmtNode* node, Depths... childDepths)
{
   U32 deepest = 0;
   ((deepest = childDepths > deepest ? childDepths : deepest), ...);
   node->depth = deepest + 1;
   // A depth equal to MaxTreeDepth is still accepted. The flag is only raised here, never lowered,
   // so one node that is too deep marks the whole parse until clearParseResult; the node itself is
   // still built and returned.
   if (node->depth > MaxTreeDepth)
      gTreeTooDeep = true;
}

// Placement new into pool memory: nothing here deletes a node or runs its destructor, so its
// lifetime is that of the pool's memory.
template <class T>
T* allocNode()
{
   T* node = new (Compiler::compilerPool().alloc(sizeof(T))) T();
   // Done before the caller fills in its fields, so a create function that knows a better line
   // number can overwrite this one.
   node->setPosition();
   return node;
}

} // namespace

// Only the pointers are dropped; the nodes stay in the pool. The depth flag is reset as well, so
// that a deep earlier script does not condemn the next one.
void clearParseResult()
{
   gStatementList = nullptr;
   gStatementListLast = nullptr;
   gTreeTooDeep = false;
}

// Takes a single node or a whole chain linked through next. Null is ignored, which lets a rule
// that produced no statement call this too.
void appendToParseResult(StmtNode* items)
{
   if (!items)
      return;
   if (gStatementListLast)
      gStatementListLast->next = items;
   else
      gStatementList = items;
   // The new items may be a chain, so the tail is found by walking them alone; the statements
   // already in the list are not walked again.
   StmtNode* last = items;
   while (last->next)
      last = last->next;
   gStatementListLast = last;
}

StmtNode::StmtNode() = default;

void StmtNode::setPosition()
{
   const ScriptGrammar* grammar = currentGrammar();
   // Without an active grammar there is no position to read, and the node keeps what its
   // constructor left.
   if (!grammar)
      return;
   dbgFileName = grammar->currentFileName();
   dbgLineNumber = grammar->currentLineNumber();
}

// Joins two lists by walking to the end of the first, so the cost grows with that list. The first
// must not be null; the rest may be.
void StmtNode::append(StmtNode* first, StmtNode* rest)
{
   while (first->next)
      first = first->next;
   first->next = rest;
}

BreakStmtNode* BreakStmtNode::create() { return allocNode<BreakStmtNode>(); }

ContinueStmtNode* ContinueStmtNode::create() { return allocNode<ContinueStmtNode>(); }

// The value is null for a plain return, which then gets depth 1.
ReturnStmtNode* ReturnStmtNode::create(ExprNode* value)
{
   ReturnStmtNode* node = allocNode<ReturnStmtNode>();
   node->expr = value;
   setDepth(node, depthOf(value));
   return node;
}

IfStmtNode* IfStmtNode::create(S32 lineNumber, ExprNode* test, StmtNode* ifBlock,
                               StmtNode* elseBlock, bool propagate)
{
   IfStmtNode* node = allocNode<IfStmtNode>();
   // Replaces the line stamped by allocNode, because by the time this node is made the scanner can
   // be past the line where the statement began. The file name stays as stamped.
   node->dbgLineNumber = lineNumber;
   node->testExpr = test;
   node->ifBlock = ifBlock;
   node->elseBlock = elseBlock;
   node->propagate = propagate;
   setDepth(node, depthOf(test), chainDepth(ifBlock), chainDepth(elseBlock));
   return node;
}

LoopStmtNode* LoopStmtNode::create(S32 lineNumber, ExprNode* init, ExprNode* test,
                                   ExprNode* end, StmtNode* loopBlock, bool isDoLoop)
{
   LoopStmtNode* node = allocNode<LoopStmtNode>();
   node->dbgLineNumber = lineNumber;
   // A loop written without a test gets the constant 1, so later passes always find a test
   // expression and the loop runs until something leaves it.
   node->testExpr = test ? test : IntNode::create(1);
   node->initExpr = init;
   node->endLoopExpr = end;
   node->loopBlock = loopBlock;
   node->isDoLoop = isDoLoop;
   // Reads the test back from the node, so the constant supplied for a missing test is counted
   // too.
   setDepth(node, depthOf(node->testExpr), depthOf(init), depthOf(end), chainDepth(loopBlock));
   return node;
}

FunctionDeclStmtNode* FunctionDeclStmtNode::create(StringTableEntry fnName,
                                                   StringTableEntry nameSpace, VarNode* args,
                                                   StmtNode* stmts)
{
   FunctionDeclStmtNode* node = allocNode<FunctionDeclStmtNode>();
   node->fnName = fnName;
   node->args = args;
   node->stmts = stmts;
   node->nameSpace = nameSpace;
   // Stays null for a function outside any package; assignPackage fills it in afterwards.
   node->package = nullptr;
   setDepth(node, chainDepth(args), chainDepth(stmts));
   return node;
}

void FunctionDeclStmtNode::assignPackage(StringTableEntry packageName) { package = packageName; }

ObjectDeclNode* ObjectDeclNode::create(ExprNode* classNameExpr, ExprNode* objectNameExpr,
                                       ExprNode* argList, StringTableEntry parentObject,
                                       SlotAssignNode* slotDecls, ObjectDeclNode* subObjects,
                                       bool structDecl)
{
   ObjectDeclNode* node = allocNode<ObjectDeclNode>();
   node->classNameExpr = classNameExpr;
   node->objectNameExpr = objectNameExpr;
   node->argList = argList;
   node->slotDecls = slotDecls;
   node->subObjects = subObjects;
   node->structDecl = structDecl;
   // A missing parent is stored as an interned empty name, so code generation has a name entry to
   // note and emit rather than a null pointer.
   node->parentObject = parentObject ? parentObject : StringTable->insert("");
   // Arguments, fields and sub-objects are sibling lists, so each adds the depth of its deepest
   // member only.
   setDepth(node, depthOf(classNameExpr), depthOf(objectNameExpr), chainDepth(argList), chainDepth(slotDecls), chainDepth(subObjects));
   return node;
}

// An appendChar of 0 means the texts are joined directly; any other value is placed between them
// by the emitted code.
StrcatExprNode* StrcatExprNode::create(ExprNode* left, ExprNode* right, S32 appendChar)
{
   StrcatExprNode* node = allocNode<StrcatExprNode>();
   node->left = left;
   node->right = right;
   node->appendChar = appendChar;
   setDepth(node, depthOf(left), depthOf(right));
   return node;
}

StreqExprNode* StreqExprNode::create(ExprNode* left, ExprNode* right, bool eq)
{
   StreqExprNode* node = allocNode<StreqExprNode>();
   node->left = left;
   node->right = right;
   node->eq = eq;
   setDepth(node, depthOf(left), depthOf(right));
   return node;
}

IntBinaryExprNode* IntBinaryExprNode::create(S32 op, ExprNode* left, ExprNode* right)
{
   IntBinaryExprNode* node = allocNode<IntBinaryExprNode>();
   node->op = op;
   node->left = left;
   node->right = right;
   setDepth(node, depthOf(left), depthOf(right));
   return node;
}

FloatBinaryExprNode* FloatBinaryExprNode::create(S32 op, ExprNode* left, ExprNode* right)
{
   FloatBinaryExprNode* node = allocNode<FloatBinaryExprNode>();
   node->op = op;
   node->left = left;
   node->right = right;
   setDepth(node, depthOf(left), depthOf(right));
   return node;
}

CommaCatExprNode* CommaCatExprNode::create(ExprNode* left, ExprNode* right)
{
   CommaCatExprNode* node = allocNode<CommaCatExprNode>();
   node->left = left;
   node->right = right;
   setDepth(node, depthOf(left), depthOf(right));
   return node;
}

IntUnaryExprNode* IntUnaryExprNode::create(S32 op, ExprNode* expr)
{
   IntUnaryExprNode* node = allocNode<IntUnaryExprNode>();
   node->op = op;
   node->expr = expr;
   setDepth(node, depthOf(expr));
   return node;
}

FloatUnaryExprNode* FloatUnaryExprNode::create(S32 op, ExprNode* expr)
{
   FloatUnaryExprNode* node = allocNode<FloatUnaryExprNode>();
   node->op = op;
   node->expr = expr;
   setDepth(node, depthOf(expr));
   return node;
}

ConditionalExprNode* ConditionalExprNode::create(ExprNode* testExpr, ExprNode* trueExpr,
                                                 ExprNode* falseExpr)
{
   ConditionalExprNode* node = allocNode<ConditionalExprNode>();
   node->testExpr = testExpr;
   node->trueExpr = trueExpr;
   node->falseExpr = falseExpr;
   // Only a starting value: sizeExpression sets it from the kind of the test before emitExpression
   // reads it.
   node->integer = false;
   setDepth(node, depthOf(testExpr), depthOf(trueExpr), depthOf(falseExpr));
   return node;
}

// A null arrayIndex means a plain variable; otherwise the index text is joined to the name at run
// time.
VarNode* VarNode::create(StringTableEntry varName, ExprNode* arrayIndex)
{
   VarNode* node = allocNode<VarNode>();
   node->varName = varName;
   node->arrayIndex = arrayIndex;
   setDepth(node, depthOf(arrayIndex));
   return node;
}

IntNode* IntNode::create(S32 value)
{
   IntNode* node = allocNode<IntNode>();
   node->value = value;
   return node;
}

FloatNode* FloatNode::create(F64 value)
{
   FloatNode* node = allocNode<FloatNode>();
   node->value = value;
   return node;
}

StrConstNode* StrConstNode::create(const char* str, bool tag)
{
   StrConstNode* node = allocNode<StrConstNode>();
   // The extra one is the terminating NUL, copied along with the text. The node owns a pool copy,
   // so the caller's buffer may be reused once this returns.
   U32 length = U32(strLength(str)) + 1;
   node->str = static_cast<char*>(Compiler::compilerPool().alloc(length));
   memCopy(node->str, str, length);
   node->tag = tag;
   return node;
}

ConstantNode* ConstantNode::create(StringTableEntry value)
{
   ConstantNode* node = allocNode<ConstantNode>();
   node->value = value;
   return node;
}

AssignExprNode* AssignExprNode::create(StringTableEntry varName, ExprNode* arrayIndex,
                                       ExprNode* expr)
{
   AssignExprNode* node = allocNode<AssignExprNode>();
   node->varName = varName;
   node->expr = expr;
   node->arrayIndex = arrayIndex;
   setDepth(node, depthOf(expr), depthOf(arrayIndex));
   return node;
}

// The operator is kept as the parser gave it; getAssignOpTypeOp turns it into an operand kind and
// an opcode during code generation.
AssignOpExprNode* AssignOpExprNode::create(StringTableEntry varName, ExprNode* arrayIndex,
                                           ExprNode* expr, S32 op)
{
   AssignOpExprNode* node = allocNode<AssignOpExprNode>();
   node->varName = varName;
   node->expr = expr;
   node->arrayIndex = arrayIndex;
   node->op = op;
   setDepth(node, depthOf(expr), depthOf(arrayIndex));
   return node;
}

TTagDerefNode* TTagDerefNode::create(ExprNode* expr)
{
   TTagDerefNode* node = allocNode<TTagDerefNode>();
   node->expr = expr;
   setDepth(node, depthOf(expr));
   return node;
}

FuncCallExprNode* FuncCallExprNode::create(StringTableEntry funcName,
                                           StringTableEntry nameSpace, ExprNode* args,
                                           bool dot)
{
   FuncCallExprNode* node = allocNode<FuncCallExprNode>();
   node->funcName = funcName;
   node->nameSpace = nameSpace;
   node->args = args;
   // The dot form is tested first, so a method call stays one whatever its namespace. Without a
   // dot, the namespace Parent in any letter case makes a parent call, and a null namespace is
   // never compared.
   if (dot)
      node->callType = MethodCall;
   else if (nameSpace && strCompareNoCase(nameSpace, "Parent") == 0)
      node->callType = ParentCall;
   else
      node->callType = FunctionCall;
   setDepth(node, chainDepth(args));
   return node;
}

SlotAccessNode* SlotAccessNode::create(ExprNode* objectExpr, ExprNode* arrayExpr,
                                       StringTableEntry slotName)
{
   SlotAccessNode* node = allocNode<SlotAccessNode>();
   node->objectExpr = objectExpr;
   node->arrayExpr = arrayExpr;
   node->slotName = slotName;
   setDepth(node, depthOf(objectExpr), depthOf(arrayExpr));
   return node;
}

// A null objectExpr is allowed and stands for the object being declared; emitExpression then uses
// SelectNewObject.
SlotAssignNode* SlotAssignNode::create(ExprNode* objectExpr, ExprNode* arrayExpr,
                                       StringTableEntry slotName, ExprNode* valueExpr)
{
   SlotAssignNode* node = allocNode<SlotAssignNode>();
   node->objectExpr = objectExpr;
   node->arrayExpr = arrayExpr;
   node->slotName = slotName;
   node->valueExpr = valueExpr;
   setDepth(node, depthOf(objectExpr), depthOf(arrayExpr), depthOf(valueExpr));
   return node;
}

SlotAssignOpNode* SlotAssignOpNode::create(ExprNode* objectExpr, StringTableEntry slotName,
                                           ExprNode* arrayExpr, S32 op, ExprNode* valueExpr)
{
   SlotAssignOpNode* node = allocNode<SlotAssignOpNode>();
   node->objectExpr = objectExpr;
   node->arrayExpr = arrayExpr;
   node->slotName = slotName;
   node->op = op;
   node->valueExpr = valueExpr;
   setDepth(node, depthOf(objectExpr), depthOf(arrayExpr), depthOf(valueExpr));
   return node;
}

// --- switch ---------------------------------------------------------------------

ExprNode* buildCaseTest(ExprNode* switchValue, ExprNode* values, bool isStringSwitch)
{
   // The same switch-value node takes part in every comparison, so the switch
   // expression is evaluated again for each comparison made.  The first
   // comparison is or-ed with the test of the remaining values; built from
   // the last value back so a long list needs no recursion.
   Vector<ExprNode*> list;
   // Case values are chained as siblings through next. Copying the pointers into an array lets the
   // next loop run backward over a list linked only forward.
   for (StmtNode* v = values; v; v = v->next)
      list.push_back(static_cast<ExprNode*>(v));
   ExprNode* test = nullptr;
   // Testing before decrementing lets the unsigned index stop at zero without wrapping. Values 1,
   // 2, 3 become (s == 1) || ((s == 2) || (s == 3)), so they are tried in written order. Each
   // further value adds a level: with comparisons of depth c the result has depth c + 2, which
   // counts toward MaxTreeDepth.
   for (U32 i = list.size(); i-- > 0;)
   {
      ExprNode* compare;
      if (isStringSwitch)
         compare = StreqExprNode::create(switchValue, list[i], true);
      else
         compare = IntBinaryExprNode::create(OperatorEqual, switchValue, list[i]);
      test = test ? IntBinaryExprNode::create(OperatorOr, compare, test) : compare;
   }
   return test;
}

// Walks the chain of clauses in a loop, so a switch with many cases uses no extra stack. It must
// run once per chain, because it replaces the raw values in testExpr with the finished test.
void applySwitchTests(IfStmtNode* clause, ExprNode* switchValue, bool isStringSwitch)
{
   for (;;)
   {
      clause->testExpr = buildCaseTest(switchValue, clause->testExpr, isStringSwitch);
      // The propagate flag marks an else block that is the next case clause. Without it the else
      // block is the default body, which must be left alone.
      if (!clause->propagate || !clause->elseBlock)
         return;
      // The cast relies on propagate having been set only where the else block really is an
      // IfStmtNode.
      clause = static_cast<IfStmtNode*>(clause->elseBlock);
   }
}
