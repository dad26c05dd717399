#pragma once
// The syntax tree both script grammars build and code generation walks.
//
// Nodes come from the compiler pool (Compiler::compilerPool) and are released
// with it as a whole after each compilation: they have no destructors and own
// nothing.  Text fields point at interned strings or at copies in the pool.
// Statements, arguments and parameters are chained through `next`.
//
// Code generation is two passes of virtual operations: the size pass
// (sizeStatement / sizeExpression) returns exactly the number of words the
// emission pass (emitStatement / emitExpression) writes for the same request,
// and adds every constant and identifier to the compiler's tables so that
// emission only reads the indices stored in the nodes.  Emission writes
// through a CodeStream of the counted size: a disagreement between the passes
// can never write past the code, and it fails the compile.

#include "console/compiler.h"
#include "platform/types.h"

/// Operator values stored in nodes: one-character operators are their
/// character code, the others the token kinds of the grammars, which both
/// grammars check against their %token numbers.
enum NodeOperator : S32
{
   OperatorShiftLeft = 295,
   OperatorShiftRight = 296,
   OperatorEqual = 308,
   OperatorNotEqual = 309,
   OperatorGreaterEqual = 310,
   OperatorLessEqual = 311,
   OperatorAnd = 312,
   OperatorOr = 313,
};

/// Deepest syntax tree the compiler accepts.  Code generation recurses once
/// per level, and left-associative chains (a + b + c ..., a.b.c ...) grow
/// without bound in a long line; past this depth a parse stops with
/// "parser stack overflow", as for nesting that fills the parser's stacks.
enum { MaxTreeDepth = 4000 };

struct StmtNode
{
   StmtNode* next = nullptr;
   StringTableEntry dbgFileName = nullptr;
   S32 dbgLineNumber = 0;
   U32 depth = 1;  ///< levels of the tree below and including this node

   StmtNode();
   /// Records the grammar's current file and line.
   void setPosition();

   virtual U32 sizeStatement(U32 loopDepth) = 0;
   virtual void emitStatement(CodeStream& out, U32 continuePoint, U32 breakPoint) = 0;
   virtual void assignPackage(StringTableEntry packageName) {}

   /// Links rest after the last node of the chain that starts at first.
   static void append(StmtNode* first, StmtNode* rest);
};

struct BreakStmtNode : StmtNode
{
   static BreakStmtNode* create();
   U32 sizeStatement(U32 loopDepth) override;
   void emitStatement(CodeStream& out, U32 continuePoint, U32 breakPoint) override;
};

struct ContinueStmtNode : StmtNode
{
   static ContinueStmtNode* create();
   U32 sizeStatement(U32 loopDepth) override;
   void emitStatement(CodeStream& out, U32 continuePoint, U32 breakPoint) override;
};

struct ExprNode : StmtNode
{
   U32 sizeStatement(U32 loopDepth) override;
   void emitStatement(CodeStream& out, U32 continuePoint, U32 breakPoint) override;

   virtual U32 sizeExpression(TypeReq type) = 0;
   virtual void emitExpression(CodeStream& out, TypeReq type) = 0;
   virtual TypeReq preferredKind() = 0;
};

struct ReturnStmtNode : StmtNode
{
   ExprNode* expr = nullptr;

   static ReturnStmtNode* create(ExprNode* value);
   U32 sizeStatement(U32 loopDepth) override;
   void emitStatement(CodeStream& out, U32 continuePoint, U32 breakPoint) override;
};

struct IfStmtNode : StmtNode
{
   ExprNode* testExpr = nullptr;
   StmtNode* ifBlock = nullptr;
   StmtNode* elseBlock = nullptr;
   U32 endifOffset = 0;
   U32 elseOffset = 0;
   bool integer = false;
   bool propagate = false;  ///< in a switch: the else part holds the next case clause

   static IfStmtNode* create(S32 lineNumber, ExprNode* test, StmtNode* ifBlock,
                             StmtNode* elseBlock, bool propagate);
   U32 sizeStatement(U32 loopDepth) override;
   void emitStatement(CodeStream& out, U32 continuePoint, U32 breakPoint) override;
};

struct LoopStmtNode : StmtNode
{
   ExprNode* testExpr = nullptr;
   ExprNode* initExpr = nullptr;
   ExprNode* endLoopExpr = nullptr;
   StmtNode* loopBlock = nullptr;
   bool isDoLoop = false;
   U32 breakOffset = 0;
   U32 continueOffset = 0;
   U32 loopBlockStartOffset = 0;
   bool integer = false;

   static LoopStmtNode* create(S32 lineNumber, ExprNode* init, ExprNode* test, ExprNode* end,
                               StmtNode* loopBlock, bool isDoLoop);
   U32 sizeStatement(U32 loopDepth) override;
   void emitStatement(CodeStream& out, U32 continuePoint, U32 breakPoint) override;
};

struct VarNode;

struct FunctionDeclStmtNode : StmtNode
{
   StringTableEntry fnName = nullptr;
   VarNode* args = nullptr;
   StmtNode* stmts = nullptr;
   StringTableEntry nameSpace = nullptr;
   StringTableEntry package = nullptr;
   U32 endOffset = 0;
   U32 argc = 0;

   static FunctionDeclStmtNode* create(StringTableEntry fnName, StringTableEntry nameSpace,
                                       VarNode* args, StmtNode* stmts);
   U32 sizeStatement(U32 loopDepth) override;
   void emitStatement(CodeStream& out, U32 continuePoint, U32 breakPoint) override;
   void assignPackage(StringTableEntry packageName) override;
};

struct BinaryExprNode : ExprNode
{
   S32 op = 0;
   ExprNode* left = nullptr;
   ExprNode* right = nullptr;
};

struct FloatBinaryExprNode : BinaryExprNode
{
   static FloatBinaryExprNode* create(S32 op, ExprNode* left, ExprNode* right);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

struct IntBinaryExprNode : BinaryExprNode
{
   TypeReq subType = TypeReqNone;
   U32 operand = 0;

   static IntBinaryExprNode* create(S32 op, ExprNode* left, ExprNode* right);
   void getSubTypeOperand();
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

struct StreqExprNode : BinaryExprNode
{
   bool eq = false;

   static StreqExprNode* create(ExprNode* left, ExprNode* right, bool eq);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

struct StrcatExprNode : BinaryExprNode
{
   S32 appendChar = 0;

   static StrcatExprNode* create(ExprNode* left, ExprNode* right, S32 appendChar);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

struct CommaCatExprNode : BinaryExprNode
{
   static CommaCatExprNode* create(ExprNode* left, ExprNode* right);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

struct ConditionalExprNode : ExprNode
{
   ExprNode* testExpr = nullptr;
   ExprNode* trueExpr = nullptr;
   ExprNode* falseExpr = nullptr;
   bool integer = false;

   static ConditionalExprNode* create(ExprNode* testExpr, ExprNode* trueExpr,
                                      ExprNode* falseExpr);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

struct IntUnaryExprNode : ExprNode
{
   S32 op = 0;
   ExprNode* expr = nullptr;
   bool integer = false;

   static IntUnaryExprNode* create(S32 op, ExprNode* expr);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

struct FloatUnaryExprNode : ExprNode
{
   S32 op = 0;
   ExprNode* expr = nullptr;

   static FloatUnaryExprNode* create(S32 op, ExprNode* expr);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

struct VarNode : ExprNode
{
   StringTableEntry varName = nullptr;
   ExprNode* arrayIndex = nullptr;

   static VarNode* create(StringTableEntry varName, ExprNode* arrayIndex);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

struct IntNode : ExprNode
{
   S32 value = 0;
   U32 index = 0;  ///< float-table index or string offset, by request

   static IntNode* create(S32 value);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

struct FloatNode : ExprNode
{
   F64 value = 0;
   U32 index = 0;

   static FloatNode* create(F64 value);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

struct StrConstNode : ExprNode
{
   char* str = nullptr;
   F64 fVal = 0;
   U32 index = 0;
   bool tag = false;

   static StrConstNode* create(const char* str, bool tag);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

struct ConstantNode : ExprNode
{
   StringTableEntry value = nullptr;
   F64 fVal = 0;
   U32 index = 0;

   static ConstantNode* create(StringTableEntry value);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

struct AssignExprNode : ExprNode
{
   StringTableEntry varName = nullptr;
   ExprNode* expr = nullptr;
   ExprNode* arrayIndex = nullptr;
   TypeReq subType = TypeReqNone;

   static AssignExprNode* create(StringTableEntry varName, ExprNode* arrayIndex, ExprNode* expr);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

/// Opcode and operand kind of a compound assignment's operator.
void getAssignOpTypeOp(S32 op, TypeReq& type, U32& operand);

struct AssignOpExprNode : ExprNode
{
   StringTableEntry varName = nullptr;
   ExprNode* expr = nullptr;
   ExprNode* arrayIndex = nullptr;
   S32 op = 0;
   U32 operand = 0;
   TypeReq subType = TypeReqNone;

   static AssignOpExprNode* create(StringTableEntry varName, ExprNode* arrayIndex,
                                   ExprNode* expr, S32 op);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

/// The prefix "*" operator: parsed, emits nothing.
struct TTagDerefNode : ExprNode
{
   ExprNode* expr = nullptr;

   static TTagDerefNode* create(ExprNode* expr);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

struct FuncCallExprNode : ExprNode
{
   enum CallType : U32
   {
      FunctionCall = 0,
      MethodCall = 1,
      ParentCall = 2,
   };

   StringTableEntry funcName = nullptr;
   StringTableEntry nameSpace = nullptr;
   ExprNode* args = nullptr;
   U32 callType = FunctionCall;

   static FuncCallExprNode* create(StringTableEntry funcName, StringTableEntry nameSpace,
                                   ExprNode* args, bool dot);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

struct SlotAccessNode : ExprNode
{
   ExprNode* objectExpr = nullptr;
   ExprNode* arrayExpr = nullptr;
   StringTableEntry slotName = nullptr;

   static SlotAccessNode* create(ExprNode* objectExpr, ExprNode* arrayExpr,
                                 StringTableEntry slotName);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

struct SlotAssignNode : ExprNode
{
   ExprNode* objectExpr = nullptr;  ///< none: a field of the object being declared
   ExprNode* arrayExpr = nullptr;
   StringTableEntry slotName = nullptr;
   ExprNode* valueExpr = nullptr;

   static SlotAssignNode* create(ExprNode* objectExpr, ExprNode* arrayExpr,
                                 StringTableEntry slotName, ExprNode* valueExpr);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

struct SlotAssignOpNode : ExprNode
{
   ExprNode* objectExpr = nullptr;
   ExprNode* arrayExpr = nullptr;
   StringTableEntry slotName = nullptr;
   S32 op = 0;
   ExprNode* valueExpr = nullptr;
   U32 operand = 0;
   TypeReq subType = TypeReqNone;

   static SlotAssignOpNode* create(ExprNode* objectExpr, StringTableEntry slotName,
                                   ExprNode* arrayExpr, S32 op, ExprNode* valueExpr);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

struct ObjectDeclNode : ExprNode
{
   ExprNode* classNameExpr = nullptr;
   StringTableEntry parentObject = nullptr;  ///< the empty string when none
   ExprNode* objectNameExpr = nullptr;
   ExprNode* argList = nullptr;
   SlotAssignNode* slotDecls = nullptr;
   ObjectDeclNode* subObjects = nullptr;
   bool structDecl = false;  ///< a datablock
   U32 failOffset = 0;       ///< size of the object body

   static ObjectDeclNode* create(ExprNode* classNameExpr, ExprNode* objectNameExpr,
                                 ExprNode* argList, StringTableEntry parentObject,
                                 SlotAssignNode* slotDecls, ObjectDeclNode* subObjects,
                                 bool structDecl);
   U32 precompileSubObject(bool root);
   void compileSubObject(CodeStream& out, bool root);
   U32 sizeExpression(TypeReq type) override;
   void emitExpression(CodeStream& out, TypeReq type) override;
   TypeReq preferredKind() override;
};

/// Turns each case clause's list of values into its comparison with the
/// switch value (string comparisons for "switch$").
void applySwitchTests(IfStmtNode* firstClause, ExprNode* switchValue, bool isStringSwitch);
ExprNode* buildCaseTest(ExprNode* switchValue, ExprNode* values, bool isStringSwitch);

U32 sizeStatementList(StmtNode* first, U32 loopDepth);
void emitStatementList(StmtNode* first, CodeStream& out, U32 continuePoint, U32 breakPoint);

/// The parse result: the top-level items of the last parse, in source order.
/// Both grammars append to it; the compiler clears it before each parse.
extern StmtNode* gStatementList;
void clearParseResult();
void appendToParseResult(StmtNode* items);

/// Set by every syntax-error report of either grammar; the compiler clears it
/// before a parse and refuses to write a file when it is set afterwards.
extern bool gSyntaxError;

/// Set when a node deeper than MaxTreeDepth was built; the grammar then ends
/// the parse without appending the item that holds it.  Cleared with the
/// parse result.
extern bool gTreeTooDeep;
