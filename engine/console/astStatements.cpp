// Code generation for statements: the size pass and the emission pass of
// every statement node, and of expressions used as statements.
//
// Jump targets inside a statement are kept as offsets from the statement's
// first word, worked out in the size pass; emission adds its start position.
#include "console/ast.h"

#include "console/console.h"

using namespace Compiler;

namespace {

const char* nameForMessages(StringTableEntry fileName) { return fileName ? fileName : "<input>"; }

} // namespace

U32 sizeStatementList(StmtNode* first, U32 loopDepth)
{
   U32 size = 0;
   for (StmtNode* walk = first; walk; walk = walk->next)
      size += walk->sizeStatement(loopDepth);
   return size;
}

U32 emitStatementList(StmtNode* first, CodeWord* code, U32 ip, U32 continuePoint,
                      U32 breakPoint)
{
   for (StmtNode* walk = first; walk; walk = walk->next)
      ip = walk->emitStatement(code, ip, continuePoint, breakPoint);
   return ip;
}

// An expression used as a statement drops its value and gets a line entry.
U32 ExprNode::sizeStatement(U32)
{
   countLineEntry();
   return sizeExpression(TypeReqNone);
}

U32 ExprNode::emitStatement(CodeWord* code, U32 ip, U32, U32)
{
   recordLineEntry(this, ip);
   return emitExpression(code, ip, TypeReqNone);
}

// --- break / continue -----------------------------------------------------------

U32 BreakStmtNode::sizeStatement(U32 loopDepth)
{
   if (loopDepth == 0)
   {
      Con::warnf("%s (%d): break outside of loop... ignoring.", nameForMessages(dbgFileName),
                 dbgLineNumber);
      return 0;
   }
   countLineEntry();
   return 2;
}

U32 BreakStmtNode::emitStatement(CodeWord* code, U32 ip, U32, U32 breakPoint)
{
   // A break outside any loop was dropped by the size pass.
   if (breakPoint == 0)
      return ip;
   recordLineEntry(this, ip);
   code[ip++] = Op::Jump;
   code[ip++] = breakPoint;
   return ip;
}

U32 ContinueStmtNode::sizeStatement(U32 loopDepth)
{
   if (loopDepth == 0)
   {
      Con::warnf("%s (%d): continue outside of loop... ignoring.", nameForMessages(dbgFileName),
                 dbgLineNumber);
      return 0;
   }
   countLineEntry();
   return 2;
}

U32 ContinueStmtNode::emitStatement(CodeWord* code, U32 ip, U32 continuePoint, U32)
{
   if (continuePoint == 0)
      return ip;
   recordLineEntry(this, ip);
   code[ip++] = Op::Jump;
   code[ip++] = continuePoint;
   return ip;
}

// --- return ---------------------------------------------------------------------

U32 ReturnStmtNode::sizeStatement(U32)
{
   countLineEntry();
   return (expr ? expr->sizeExpression(TypeReqString) : 0) + 1;
}

U32 ReturnStmtNode::emitStatement(CodeWord* code, U32 ip, U32, U32)
{
   recordLineEntry(this, ip);
   if (expr)
      ip = expr->emitExpression(code, ip, TypeReqString);
   code[ip++] = Op::Return;
   return ip;
}

// --- if -------------------------------------------------------------------------

U32 IfStmtNode::sizeStatement(U32 loopDepth)
{
   countLineEntry();
   integer = testExpr->preferredKind() == TypeReqUInt;
   U32 size = testExpr->sizeExpression(integer ? TypeReqUInt : TypeReqFloat) + 2;
   size += sizeStatementList(ifBlock, loopDepth);
   if (elseBlock)
   {
      size += 2;
      elseOffset = size;
      size += sizeStatementList(elseBlock, loopDepth);
   }
   else
      elseOffset = size;
   endifOffset = size;
   return size;
}

U32 IfStmtNode::emitStatement(CodeWord* code, U32 ip, U32 continuePoint, U32 breakPoint)
{
   const U32 start = ip;
   recordLineEntry(this, ip);
   ip = testExpr->emitExpression(code, ip, integer ? TypeReqUInt : TypeReqFloat);
   code[ip++] = integer ? Op::JumpIfIntFalse : Op::JumpIfFloatFalse;
   code[ip++] = start + elseOffset;
   ip = emitStatementList(ifBlock, code, ip, continuePoint, breakPoint);
   if (elseBlock)
   {
      code[ip++] = Op::Jump;
      code[ip++] = start + endifOffset;
      ip = emitStatementList(elseBlock, code, ip, continuePoint, breakPoint);
   }
   return ip;
}

// --- loops ----------------------------------------------------------------------

U32 LoopStmtNode::sizeStatement(U32 loopDepth)
{
   countLineEntry();
   integer = testExpr->preferredKind() == TypeReqUInt;
   const TypeReq testType = integer ? TypeReqUInt : TypeReqFloat;

   U32 size = initExpr ? initExpr->sizeExpression(TypeReqNone) : 0;
   if (!isDoLoop)
      size += testExpr->sizeExpression(testType) + 2;
   loopBlockStartOffset = size;
   size += sizeStatementList(loopBlock, loopDepth + 1);
   continueOffset = size;
   if (endLoopExpr)
      size += endLoopExpr->sizeExpression(TypeReqNone);
   size += testExpr->sizeExpression(testType) + 2;
   breakOffset = size;
   return size;
}

U32 LoopStmtNode::emitStatement(CodeWord* code, U32 ip, U32, U32)
{
   const U32 start = ip;
   const TypeReq testType = integer ? TypeReqUInt : TypeReqFloat;
   recordLineEntry(this, ip);
   if (initExpr)
      ip = initExpr->emitExpression(code, ip, TypeReqNone);
   if (!isDoLoop)
   {
      ip = testExpr->emitExpression(code, ip, testType);
      code[ip++] = integer ? Op::JumpIfIntFalse : Op::JumpIfFloatFalse;
      code[ip++] = start + breakOffset;
   }
   ip = emitStatementList(loopBlock, code, ip, start + continueOffset, start + breakOffset);
   if (endLoopExpr)
      ip = endLoopExpr->emitExpression(code, ip, TypeReqNone);
   ip = testExpr->emitExpression(code, ip, testType);
   code[ip++] = integer ? Op::JumpIfIntTrue : Op::JumpIfFloatTrue;
   code[ip++] = start + loopBlockStartOffset;
   return ip;
}

// --- function declarations ------------------------------------------------------

U32 FunctionDeclStmtNode::sizeStatement(U32)
{
   // Function bodies keep their constants in tables of their own: the
   // top-level tables are freed once the top-level code has run.
   setFunctionTables(true);
   noteIdentifier(fnName);
   noteIdentifier(nameSpace);
   noteIdentifier(package);
   argc = 0;
   for (StmtNode* walk = args; walk; walk = walk->next)
      ++argc;
   U32 size = sizeStatementList(stmts, 0) + argc + 8;
   countLineEntry();
   setFunctionTables(false);
   endOffset = size;
   return size;
}

U32 FunctionDeclStmtNode::emitStatement(CodeWord* code, U32 ip, U32, U32)
{
   const U32 start = ip;
   code[ip++] = Op::DeclareFunction;
   code[ip] = identifierWord(fnName, ip);
   ++ip;
   code[ip] = identifierWord(nameSpace, ip);
   ++ip;
   code[ip] = identifierWord(package, ip);
   ++ip;
   code[ip++] = stmts ? 1 : 0;
   code[ip++] = start + endOffset;
   code[ip++] = argc;
   // Parameter names reach the identifier table only here, after a compiled
   // file's string block has been written (see the compiled-file format).
   for (StmtNode* walk = args; walk; walk = walk->next)
   {
      code[ip] = identifierWord(static_cast<VarNode*>(walk)->varName, ip);
      ++ip;
   }
   ip = emitStatementList(stmts, code, ip, 0, 0);
   recordLineEntry(this, ip);
   code[ip++] = Op::Return;
   return ip;
}

// --- placeholders ---------------------------------------------------------------

U32 TTagSetStmtNode::sizeStatement(U32) { return 0; }
U32 TTagSetStmtNode::emitStatement(CodeWord*, U32 ip, U32, U32) { return ip; }
