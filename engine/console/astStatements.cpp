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

void emitStatementList(StmtNode* first, CodeStream& out, U32 continuePoint, U32 breakPoint)
{
   for (StmtNode* walk = first; walk; walk = walk->next)
      walk->emitStatement(out, continuePoint, breakPoint);
}

// An expression used as a statement drops its value and gets a line entry.
U32 ExprNode::sizeStatement(U32)
{
   countLineEntry();
   return sizeExpression(TypeReqNone);
}

void ExprNode::emitStatement(CodeStream& out, U32, U32)
{
   recordLineEntry(this, out.position());
   emitExpression(out, TypeReqNone);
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

void BreakStmtNode::emitStatement(CodeStream& out, U32, U32 breakPoint)
{
   // A break outside any loop was dropped by the size pass.
   if (breakPoint == 0)
      return;
   recordLineEntry(this, out.position());
   out.emit(Op::Jump);
   out.emit(breakPoint);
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

void ContinueStmtNode::emitStatement(CodeStream& out, U32 continuePoint, U32)
{
   if (continuePoint == 0)
      return;
   recordLineEntry(this, out.position());
   out.emit(Op::Jump);
   out.emit(continuePoint);
}

// --- return ---------------------------------------------------------------------

U32 ReturnStmtNode::sizeStatement(U32)
{
   countLineEntry();
   return (expr ? expr->sizeExpression(TypeReqString) : 0) + 1;
}

void ReturnStmtNode::emitStatement(CodeStream& out, U32, U32)
{
   recordLineEntry(this, out.position());
   if (expr)
      expr->emitExpression(out, TypeReqString);
   out.emit(Op::Return);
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

void IfStmtNode::emitStatement(CodeStream& out, U32 continuePoint, U32 breakPoint)
{
   const U32 start = out.position();
   recordLineEntry(this, out.position());
   testExpr->emitExpression(out, integer ? TypeReqUInt : TypeReqFloat);
   out.emit(integer ? Op::JumpIfIntFalse : Op::JumpIfFloatFalse);
   out.emit(start + elseOffset);
   emitStatementList(ifBlock, out, continuePoint, breakPoint);
   if (elseBlock)
   {
      out.emit(Op::Jump);
      out.emit(start + endifOffset);
      emitStatementList(elseBlock, out, continuePoint, breakPoint);
   }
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

void LoopStmtNode::emitStatement(CodeStream& out, U32, U32)
{
   const U32 start = out.position();
   const TypeReq testType = integer ? TypeReqUInt : TypeReqFloat;
   recordLineEntry(this, out.position());
   if (initExpr)
      initExpr->emitExpression(out, TypeReqNone);
   if (!isDoLoop)
   {
      testExpr->emitExpression(out, testType);
      out.emit(integer ? Op::JumpIfIntFalse : Op::JumpIfFloatFalse);
      out.emit(start + breakOffset);
   }
   emitStatementList(loopBlock, out, start + continueOffset, start + breakOffset);
   if (endLoopExpr)
      endLoopExpr->emitExpression(out, TypeReqNone);
   testExpr->emitExpression(out, testType);
   out.emit(integer ? Op::JumpIfIntTrue : Op::JumpIfFloatTrue);
   out.emit(start + loopBlockStartOffset);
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

void FunctionDeclStmtNode::emitStatement(CodeStream& out, U32, U32)
{
   const U32 start = out.position();
   out.emit(Op::DeclareFunction);
   out.emitIdentifier(fnName);
   out.emitIdentifier(nameSpace);
   out.emitIdentifier(package);
   out.emit(stmts ? 1 : 0);
   out.emit(start + endOffset);
   out.emit(argc);
   // Parameter names reach the identifier table only here, after a compiled
   // file's string block has been written (see the compiled-file format).
   for (StmtNode* walk = args; walk; walk = walk->next)
   {
      out.emitIdentifier(static_cast<VarNode*>(walk)->varName);
   }
   emitStatementList(stmts, out, 0, 0);
   recordLineEntry(this, out.position());
   out.emit(Op::Return);
}
