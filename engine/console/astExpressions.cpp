// Code generation for expressions.  The kind a parent requests decides which
// conversion words follow a value, so values travel on the interpreter's
// integer, float or string stack without run-time type tests.  Each size
// function must count exactly the words its emit function writes for the same
// request, and sizes children in the order they are emitted (that order is
// the order constants reach the tables).
#include "console/ast.h"

#include "console/console.h"

#include <cmath>

using namespace Compiler;

namespace {

U32 conversionSize(TypeReq from, TypeReq to) { return conversionOp(from, to) ? 1 : 0; }

U32 emitConversion(CodeWord* code, U32 ip, TypeReq from, TypeReq to)
{
   if (U32 op = conversionOp(from, to))
      code[ip++] = op;
   return ip;
}

/// An integer constant operand from a number: truncated toward zero and
/// clamped to 32 unsigned bits (NaN gives 0).
CodeWord unsignedConstant(F64 value)
{
   if (!(value > 0))
      return 0;
   if (value >= 4294967295.0)
      return 4294967295u;
   return CodeWord(U32(value));
}

U32 emitIdentifier(CodeWord* code, U32 ip, StringTableEntry name)
{
   code[ip] = identifierWord(name, ip);
   return ip + 1;
}

U32 floatOpcode(S32 op)
{
   switch (op)
   {
   case '+': return Op::FloatAdd;
   case '-': return Op::FloatSubtract;
   case '*': return Op::FloatMultiply;
   default: return Op::FloatDivide;
   }
}

} // namespace

void getAssignOpTypeOp(S32 op, TypeReq& type, U32& operand)
{
   switch (op)
   {
   case '+':
   case '-':
   case '*':
   case '/':
      type = TypeReqFloat;
      operand = floatOpcode(op);
      return;
   case '%': type = TypeReqUInt; operand = Op::IntModulo; return;
   case '&': type = TypeReqUInt; operand = Op::IntAnd; return;
   case '^': type = TypeReqUInt; operand = Op::IntXor; return;
   case '|': type = TypeReqUInt; operand = Op::IntOr; return;
   case OperatorShiftLeft: type = TypeReqUInt; operand = Op::IntShiftLeft; return;
   case OperatorShiftRight: type = TypeReqUInt; operand = Op::IntShiftRight; return;
   default: type = TypeReqFloat; operand = Op::FloatAdd; return;
   }
}

// --- constants ------------------------------------------------------------------

U32 IntNode::sizeExpression(TypeReq type)
{
   switch (type)
   {
   case TypeReqNone: return 0;
   case TypeReqFloat: index = currentFloats().add(value); break;
   case TypeReqString: index = currentStrings().addIntText(value); break;
   case TypeReqUInt: break;
   }
   return 2;
}

U32 IntNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   switch (type)
   {
   case TypeReqNone: return ip;
   case TypeReqUInt:
      code[ip++] = Op::PushIntConstant;
      code[ip++] = CodeWord(U32(value));  // zero-extended
      break;
   case TypeReqFloat:
      code[ip++] = Op::PushFloatConstant;
      code[ip++] = index;
      break;
   case TypeReqString:
      code[ip++] = Op::PushStringConstant;
      code[ip++] = index;
      break;
   }
   return ip;
}

TypeReq IntNode::preferredKind() { return TypeReqUInt; }

U32 FloatNode::sizeExpression(TypeReq type)
{
   switch (type)
   {
   case TypeReqNone: return 0;
   case TypeReqFloat: index = currentFloats().add(value); break;
   case TypeReqString: index = currentStrings().addFloatText(value); break;
   case TypeReqUInt: break;
   }
   return 2;
}

U32 FloatNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   switch (type)
   {
   case TypeReqNone: return ip;
   case TypeReqUInt:
      code[ip++] = Op::PushIntConstant;
      code[ip++] = unsignedConstant(value);
      break;
   case TypeReqFloat:
      code[ip++] = Op::PushFloatConstant;
      code[ip++] = index;
      break;
   case TypeReqString:
      code[ip++] = Op::PushStringConstant;
      code[ip++] = index;
      break;
   }
   return ip;
}

TypeReq FloatNode::preferredKind() { return TypeReqFloat; }

U32 StrConstNode::sizeExpression(TypeReq type)
{
   switch (type)
   {
   case TypeReqNone: return 0;
   case TypeReqString: index = currentStrings().add(str, true, tag); break;
   case TypeReqUInt: fVal = constantTextValue(str, dbgFileName, dbgLineNumber); break;
   case TypeReqFloat:
      fVal = constantTextValue(str, dbgFileName, dbgLineNumber);
      index = currentFloats().add(fVal);
      break;
   }
   return 2;
}

U32 StrConstNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   switch (type)
   {
   case TypeReqNone: return ip;
   case TypeReqString:
      code[ip++] = tag ? Op::PushTaggedString : Op::PushStringConstant;
      code[ip++] = index;
      break;
   case TypeReqUInt:
      code[ip++] = Op::PushIntConstant;
      code[ip++] = unsignedConstant(fVal);
      break;
   case TypeReqFloat:
      code[ip++] = Op::PushFloatConstant;
      code[ip++] = index;
      break;
   }
   return ip;
}

TypeReq StrConstNode::preferredKind() { return TypeReqString; }

U32 ConstantNode::sizeExpression(TypeReq type)
{
   switch (type)
   {
   case TypeReqNone: return 0;
   case TypeReqString: noteIdentifier(value); break;
   case TypeReqUInt: fVal = constantTextValue(value, dbgFileName, dbgLineNumber); break;
   case TypeReqFloat:
      fVal = constantTextValue(value, dbgFileName, dbgLineNumber);
      index = currentFloats().add(fVal);
      break;
   }
   return 2;
}

U32 ConstantNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   switch (type)
   {
   case TypeReqNone: return ip;
   case TypeReqString:
      code[ip++] = Op::PushIdentifier;
      ip = emitIdentifier(code, ip, value);
      break;
   case TypeReqUInt:
      code[ip++] = Op::PushIntConstant;
      code[ip++] = unsignedConstant(fVal);
      break;
   case TypeReqFloat:
      code[ip++] = Op::PushFloatConstant;
      code[ip++] = index;
      break;
   }
   return ip;
}

TypeReq ConstantNode::preferredKind() { return TypeReqString; }

// --- variables ------------------------------------------------------------------

U32 VarNode::sizeExpression(TypeReq type)
{
   if (type == TypeReqNone)
      return 0;
   noteIdentifier(varName);
   if (arrayIndex)
      return arrayIndex->sizeExpression(TypeReqString) + 6;
   return 3;
}

U32 VarNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   if (type == TypeReqNone)
      return ip;
   if (arrayIndex)
   {
      code[ip++] = Op::PushIdentifier;
      ip = emitIdentifier(code, ip, varName);
      code[ip++] = Op::StringAdvance;
      ip = arrayIndex->emitExpression(code, ip, TypeReqString);
      code[ip++] = Op::StringRewind;
      code[ip++] = Op::SelectArrayVariable;
   }
   else
   {
      code[ip++] = Op::SelectVariable;
      ip = emitIdentifier(code, ip, varName);
   }
   switch (type)
   {
   case TypeReqUInt: code[ip++] = Op::LoadVariableInt; break;
   case TypeReqFloat: code[ip++] = Op::LoadVariableFloat; break;
   default: code[ip++] = Op::LoadVariableString; break;
   }
   return ip;
}

TypeReq VarNode::preferredKind() { return TypeReqNone; }

/// Selecting a variable to create or store into: by name, or by the name
/// joined with its index text.
static U32 sizeVariableSelection(StringTableEntry varName, ExprNode* arrayIndex)
{
   noteIdentifier(varName);
   return arrayIndex ? arrayIndex->sizeExpression(TypeReqString) + 5 : 2;
}

static U32 emitVariableSelection(CodeWord* code, U32 ip, StringTableEntry varName,
                                 ExprNode* arrayIndex)
{
   if (!arrayIndex)
   {
      code[ip++] = Op::SelectOrCreateVariable;
      return emitIdentifier(code, ip, varName);
   }
   code[ip++] = Op::PushIdentifier;
   ip = emitIdentifier(code, ip, varName);
   code[ip++] = Op::StringAdvance;
   ip = arrayIndex->emitExpression(code, ip, TypeReqString);
   code[ip++] = Op::StringRewind;
   code[ip++] = Op::SelectOrCreateArrayVariable;
   return ip;
}

U32 AssignExprNode::sizeExpression(TypeReq type)
{
   subType = expr->preferredKind();
   if (subType == TypeReqNone)
      subType = type;
   if (subType == TypeReqNone)
      subType = TypeReqString;
   U32 size = expr->sizeExpression(subType);
   // A string value stays on the string stack while the indexed name is
   // built above it.
   if (arrayIndex && subType == TypeReqString)
      size += 2;
   size += sizeVariableSelection(varName, arrayIndex);
   return size + 1 + conversionSize(subType, type);
}

U32 AssignExprNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   ip = expr->emitExpression(code, ip, subType);
   if (arrayIndex && subType == TypeReqString)
      code[ip++] = Op::StringAdvance;
   ip = emitVariableSelection(code, ip, varName, arrayIndex);
   if (arrayIndex && subType == TypeReqString)
      code[ip++] = Op::StringTerminateRewind;
   switch (subType)
   {
   case TypeReqUInt: code[ip++] = Op::StoreVariableInt; break;
   case TypeReqFloat: code[ip++] = Op::StoreVariableFloat; break;
   default: code[ip++] = Op::StoreVariableString; break;
   }
   return emitConversion(code, ip, subType, type);
}

TypeReq AssignExprNode::preferredKind() { return expr->preferredKind(); }

U32 AssignOpExprNode::sizeExpression(TypeReq type)
{
   getAssignOpTypeOp(op, subType, operand);
   U32 size = expr->sizeExpression(subType);
   size += sizeVariableSelection(varName, arrayIndex);
   return size + 3 + conversionSize(subType, type);
}

U32 AssignOpExprNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   ip = expr->emitExpression(code, ip, subType);
   ip = emitVariableSelection(code, ip, varName, arrayIndex);
   const bool integer = subType == TypeReqUInt;
   code[ip++] = integer ? Op::LoadVariableInt : Op::LoadVariableFloat;
   code[ip++] = operand;
   code[ip++] = integer ? Op::StoreVariableInt : Op::StoreVariableFloat;
   return emitConversion(code, ip, subType, type);
}

TypeReq AssignOpExprNode::preferredKind()
{
   getAssignOpTypeOp(op, subType, operand);
   return subType;
}

// --- operators ------------------------------------------------------------------

U32 FloatBinaryExprNode::sizeExpression(TypeReq type)
{
   U32 size = right->sizeExpression(TypeReqFloat);
   size += left->sizeExpression(TypeReqFloat);
   return size + 1 + conversionSize(TypeReqFloat, type);
}

U32 FloatBinaryExprNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   // Right first, so the left operand is on top when the operator runs.
   ip = right->emitExpression(code, ip, TypeReqFloat);
   ip = left->emitExpression(code, ip, TypeReqFloat);
   code[ip++] = floatOpcode(op);
   return emitConversion(code, ip, TypeReqFloat, type);
}

TypeReq FloatBinaryExprNode::preferredKind() { return TypeReqFloat; }

void IntBinaryExprNode::getSubTypeOperand()
{
   subType = TypeReqUInt;
   switch (op)
   {
   case '^': operand = Op::IntXor; break;
   case '%': operand = Op::IntModulo; break;
   case '&': operand = Op::IntAnd; break;
   case '|': operand = Op::IntOr; break;
   case OperatorShiftLeft: operand = Op::IntShiftLeft; break;
   case OperatorShiftRight: operand = Op::IntShiftRight; break;
   case OperatorAnd: operand = Op::JumpIfIntFalseKeep; break;
   case OperatorOr: operand = Op::JumpIfIntTrueKeep; break;
   case '<': subType = TypeReqFloat; operand = Op::FloatLess; break;
   case '>': subType = TypeReqFloat; operand = Op::FloatGreater; break;
   case OperatorGreaterEqual: subType = TypeReqFloat; operand = Op::FloatGreaterEqual; break;
   case OperatorLessEqual: subType = TypeReqFloat; operand = Op::FloatLessEqual; break;
   case OperatorEqual: subType = TypeReqFloat; operand = Op::FloatEqual; break;
   default: subType = TypeReqFloat; operand = Op::FloatNotEqual; break;
   }
}

U32 IntBinaryExprNode::sizeExpression(TypeReq type)
{
   getSubTypeOperand();
   U32 size;
   if (op == OperatorAnd || op == OperatorOr)
      size = left->sizeExpression(subType) + 2 + right->sizeExpression(subType);
   else
   {
      size = right->sizeExpression(subType);
      size += left->sizeExpression(subType) + 1;
   }
   return size + conversionSize(TypeReqUInt, type);
}

U32 IntBinaryExprNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   if (op == OperatorAnd || op == OperatorOr)
   {
      // The keep-jumps leave the deciding operand as the result.
      ip = left->emitExpression(code, ip, subType);
      code[ip++] = operand;
      const U32 jumpSlot = ip++;
      ip = right->emitExpression(code, ip, subType);
      code[jumpSlot] = ip;
   }
   else
   {
      ip = right->emitExpression(code, ip, subType);
      ip = left->emitExpression(code, ip, subType);
      code[ip++] = operand;
   }
   return emitConversion(code, ip, TypeReqUInt, type);
}

TypeReq IntBinaryExprNode::preferredKind() { return TypeReqUInt; }

U32 StreqExprNode::sizeExpression(TypeReq type)
{
   U32 size = left->sizeExpression(TypeReqString) + 1;
   size += right->sizeExpression(TypeReqString) + 1;
   if (!eq)
      ++size;
   return size + conversionSize(TypeReqUInt, type);
}

U32 StreqExprNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   ip = left->emitExpression(code, ip, TypeReqString);
   code[ip++] = Op::StringAdvanceWithNul;
   ip = right->emitExpression(code, ip, TypeReqString);
   code[ip++] = Op::StringCompare;
   if (!eq)
      code[ip++] = Op::IntNot;
   return emitConversion(code, ip, TypeReqUInt, type);
}

TypeReq StreqExprNode::preferredKind() { return TypeReqUInt; }

/// Joined text turned into a number: the only conversions a concatenation
/// emits (with no request the text simply stays on the string stack).
static U32 textToNumberSize(TypeReq type)
{
   return type == TypeReqUInt || type == TypeReqFloat ? 1 : 0;
}

static U32 emitTextToNumber(CodeWord* code, U32 ip, TypeReq type)
{
   if (type == TypeReqUInt)
      code[ip++] = Op::StringToInt;
   else if (type == TypeReqFloat)
      code[ip++] = Op::StringToFloat;
   return ip;
}

U32 StrcatExprNode::sizeExpression(TypeReq type)
{
   U32 size = left->sizeExpression(TypeReqString) + (appendChar ? 2 : 1);
   size += right->sizeExpression(TypeReqString) + 1;
   return size + textToNumberSize(type);
}

U32 StrcatExprNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   ip = left->emitExpression(code, ip, TypeReqString);
   if (appendChar)
   {
      code[ip++] = Op::StringAdvanceWithChar;
      code[ip++] = CodeWord(U32(appendChar));
   }
   else
      code[ip++] = Op::StringAdvance;
   ip = right->emitExpression(code, ip, TypeReqString);
   code[ip++] = Op::StringRewind;
   return emitTextToNumber(code, ip, type);
}

TypeReq StrcatExprNode::preferredKind() { return TypeReqString; }

U32 CommaCatExprNode::sizeExpression(TypeReq type)
{
   U32 size = left->sizeExpression(TypeReqString) + 1;
   size += right->sizeExpression(TypeReqString) + 1;
   return size + textToNumberSize(type);
}

U32 CommaCatExprNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   ip = left->emitExpression(code, ip, TypeReqString);
   code[ip++] = Op::StringAdvanceWithUnderscore;
   ip = right->emitExpression(code, ip, TypeReqString);
   code[ip++] = Op::StringRewind;
   if (type == TypeReqUInt || type == TypeReqFloat)
      Con::warnf("%s (%d): converting comma string to a number... probably wrong.",
                 dbgFileName ? dbgFileName : "<input>", dbgLineNumber);
   return emitTextToNumber(code, ip, type);
}

TypeReq CommaCatExprNode::preferredKind() { return TypeReqString; }

U32 IntUnaryExprNode::sizeExpression(TypeReq type)
{
   integer = true;
   if (op == '!')
   {
      TypeReq kind = expr->preferredKind();
      integer = kind != TypeReqFloat && kind != TypeReqString;
   }
   return expr->sizeExpression(integer ? TypeReqUInt : TypeReqFloat) + 1 +
          conversionSize(TypeReqUInt, type);
}

U32 IntUnaryExprNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   ip = expr->emitExpression(code, ip, integer ? TypeReqUInt : TypeReqFloat);
   if (op == '!')
      code[ip++] = integer ? Op::IntNot : Op::FloatNot;
   else
      code[ip++] = Op::IntComplement;
   return emitConversion(code, ip, TypeReqUInt, type);
}

TypeReq IntUnaryExprNode::preferredKind() { return TypeReqUInt; }

U32 FloatUnaryExprNode::sizeExpression(TypeReq type)
{
   return expr->sizeExpression(TypeReqFloat) + 1 + conversionSize(TypeReqFloat, type);
}

U32 FloatUnaryExprNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   ip = expr->emitExpression(code, ip, TypeReqFloat);
   code[ip++] = Op::FloatNegate;
   return emitConversion(code, ip, TypeReqFloat, type);
}

TypeReq FloatUnaryExprNode::preferredKind() { return TypeReqFloat; }

U32 ConditionalExprNode::sizeExpression(TypeReq type)
{
   integer = testExpr->preferredKind() == TypeReqUInt;
   U32 size = testExpr->sizeExpression(integer ? TypeReqUInt : TypeReqFloat) + 2;
   size += trueExpr->sizeExpression(type) + 2;
   return size + falseExpr->sizeExpression(type);
}

U32 ConditionalExprNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   ip = testExpr->emitExpression(code, ip, integer ? TypeReqUInt : TypeReqFloat);
   code[ip++] = integer ? Op::JumpIfIntFalse : Op::JumpIfFloatFalse;
   const U32 falseSlot = ip++;
   ip = trueExpr->emitExpression(code, ip, type);
   code[ip++] = Op::Jump;
   const U32 endSlot = ip++;
   code[falseSlot] = ip;
   ip = falseExpr->emitExpression(code, ip, type);
   code[endSlot] = ip;
   return ip;
}

TypeReq ConditionalExprNode::preferredKind() { return trueExpr->preferredKind(); }

// --- calls and fields -----------------------------------------------------------

U32 FuncCallExprNode::sizeExpression(TypeReq type)
{
   U32 size = 1;
   for (StmtNode* walk = args; walk; walk = walk->next)
      size += static_cast<ExprNode*>(walk)->sizeExpression(TypeReqString) + 1;
   noteIdentifier(funcName);
   noteIdentifier(nameSpace);
   return size + 4 + conversionSize(TypeReqString, type);
}

U32 FuncCallExprNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   code[ip++] = Op::PushCallFrame;
   for (StmtNode* walk = args; walk; walk = walk->next)
   {
      ip = static_cast<ExprNode*>(walk)->emitExpression(code, ip, TypeReqString);
      code[ip++] = Op::PushArgument;
   }
   code[ip++] = callType == FunctionCall ? Op::CallUnresolved : Op::Call;
   ip = emitIdentifier(code, ip, funcName);
   ip = emitIdentifier(code, ip, nameSpace);
   code[ip++] = callType;
   return emitConversion(code, ip, TypeReqString, type);
}

TypeReq FuncCallExprNode::preferredKind() { return TypeReqString; }

/// Selecting a field after its object: "[index as string, StringAdvance],
/// object, SelectObject" comes first; this is the part from SelectField on.
static U32 fieldSelectionSize(StringTableEntry slotName, ExprNode* arrayExpr)
{
   noteIdentifier(slotName);
   return 2 + (arrayExpr ? 2 : 0);
}

static U32 emitFieldSelection(CodeWord* code, U32 ip, StringTableEntry slotName,
                              ExprNode* arrayExpr)
{
   code[ip++] = Op::SelectField;
   ip = emitIdentifier(code, ip, slotName);
   if (arrayExpr)
   {
      code[ip++] = Op::StringTerminateRewind;
      code[ip++] = Op::SelectFieldIndex;
   }
   return ip;
}

U32 SlotAccessNode::sizeExpression(TypeReq type)
{
   if (type == TypeReqNone)
      return 0;
   U32 size = arrayExpr ? arrayExpr->sizeExpression(TypeReqString) + 1 : 0;
   size += objectExpr->sizeExpression(TypeReqString) + 1;
   size += fieldSelectionSize(slotName, arrayExpr);
   return size + 1;
}

U32 SlotAccessNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   if (type == TypeReqNone)
      return ip;
   if (arrayExpr)
   {
      ip = arrayExpr->emitExpression(code, ip, TypeReqString);
      code[ip++] = Op::StringAdvance;
   }
   ip = objectExpr->emitExpression(code, ip, TypeReqString);
   code[ip++] = Op::SelectObject;
   ip = emitFieldSelection(code, ip, slotName, arrayExpr);
   switch (type)
   {
   case TypeReqUInt: code[ip++] = Op::LoadFieldInt; break;
   case TypeReqFloat: code[ip++] = Op::LoadFieldFloat; break;
   default: code[ip++] = Op::LoadFieldString; break;
   }
   return ip;
}

TypeReq SlotAccessNode::preferredKind() { return TypeReqNone; }

U32 SlotAssignNode::sizeExpression(TypeReq type)
{
   U32 size = valueExpr->sizeExpression(TypeReqString) + 1;
   if (arrayExpr)
      size += arrayExpr->sizeExpression(TypeReqString) + 1;
   size += objectExpr ? objectExpr->sizeExpression(TypeReqString) + 1 : 1;
   size += fieldSelectionSize(slotName, arrayExpr);
   return size + 2 + conversionSize(TypeReqString, type);
}

U32 SlotAssignNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   ip = valueExpr->emitExpression(code, ip, TypeReqString);
   code[ip++] = Op::StringAdvance;
   if (arrayExpr)
   {
      ip = arrayExpr->emitExpression(code, ip, TypeReqString);
      code[ip++] = Op::StringAdvance;
   }
   if (objectExpr)
   {
      ip = objectExpr->emitExpression(code, ip, TypeReqString);
      code[ip++] = Op::SelectObject;
   }
   else
      code[ip++] = Op::SelectNewObject;
   ip = emitFieldSelection(code, ip, slotName, arrayExpr);
   code[ip++] = Op::StringTerminateRewind;
   code[ip++] = Op::StoreFieldString;
   return emitConversion(code, ip, TypeReqString, type);
}

TypeReq SlotAssignNode::preferredKind() { return TypeReqString; }

U32 SlotAssignOpNode::sizeExpression(TypeReq type)
{
   getAssignOpTypeOp(op, subType, operand);
   U32 size = valueExpr->sizeExpression(subType);
   if (arrayExpr)
      size += arrayExpr->sizeExpression(TypeReqString) + 1;
   size += objectExpr->sizeExpression(TypeReqString) + 1;
   size += fieldSelectionSize(slotName, arrayExpr);
   return size + 3 + conversionSize(subType, type);
}

U32 SlotAssignOpNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   ip = valueExpr->emitExpression(code, ip, subType);
   if (arrayExpr)
   {
      ip = arrayExpr->emitExpression(code, ip, TypeReqString);
      code[ip++] = Op::StringAdvance;
   }
   ip = objectExpr->emitExpression(code, ip, TypeReqString);
   code[ip++] = Op::SelectObject;
   ip = emitFieldSelection(code, ip, slotName, arrayExpr);
   const bool integer = subType == TypeReqUInt;
   code[ip++] = integer ? Op::LoadFieldInt : Op::LoadFieldFloat;
   code[ip++] = operand;
   code[ip++] = integer ? Op::StoreFieldInt : Op::StoreFieldFloat;
   return emitConversion(code, ip, subType, type);
}

TypeReq SlotAssignOpNode::preferredKind()
{
   getAssignOpTypeOp(op, subType, operand);
   return subType;
}

// --- object declarations --------------------------------------------------------

U32 ObjectDeclNode::precompileSubObject(bool)
{
   U32 size = 1;
   size += classNameExpr->sizeExpression(TypeReqString) + 1;
   size += objectNameExpr->sizeExpression(TypeReqString) + 1;
   for (StmtNode* walk = argList; walk; walk = walk->next)
      size += static_cast<ExprNode*>(walk)->sizeExpression(TypeReqString) + 1;
   noteIdentifier(parentObject);
   size += 4;
   // Field assignments have no line entries of their own.
   for (StmtNode* walk = slotDecls; walk; walk = walk->next)
      size += static_cast<ExprNode*>(walk)->sizeExpression(TypeReqNone);
   size += 2;
   for (StmtNode* walk = subObjects; walk; walk = walk->next)
      size += static_cast<ObjectDeclNode*>(walk)->precompileSubObject(false);
   size += 2;
   failOffset = size;
   return size;
}

U32 ObjectDeclNode::compileSubObject(CodeWord* code, U32 ip, bool root)
{
   const U32 start = ip;
   code[ip++] = Op::PushCallFrame;
   ip = classNameExpr->emitExpression(code, ip, TypeReqString);
   code[ip++] = Op::PushArgument;
   ip = objectNameExpr->emitExpression(code, ip, TypeReqString);
   code[ip++] = Op::PushArgument;
   for (StmtNode* walk = argList; walk; walk = walk->next)
   {
      ip = static_cast<ExprNode*>(walk)->emitExpression(code, ip, TypeReqString);
      code[ip++] = Op::PushArgument;
   }
   code[ip++] = Op::CreateObject;
   ip = emitIdentifier(code, ip, parentObject);
   code[ip++] = structDecl ? 1 : 0;
   code[ip++] = start + failOffset;
   for (StmtNode* walk = slotDecls; walk; walk = walk->next)
      ip = static_cast<ExprNode*>(walk)->emitExpression(code, ip, TypeReqNone);
   code[ip++] = Op::AddObject;
   code[ip++] = root ? 1 : 0;
   for (StmtNode* walk = subObjects; walk; walk = walk->next)
      ip = static_cast<ObjectDeclNode*>(walk)->compileSubObject(code, ip, false);
   code[ip++] = Op::EndObject;
   code[ip++] = root || structDecl ? 1 : 0;
   return ip;
}

U32 ObjectDeclNode::sizeExpression(TypeReq type)
{
   return 2 + precompileSubObject(true) + conversionSize(TypeReqUInt, type);
}

U32 ObjectDeclNode::emitExpression(CodeWord* code, U32 ip, TypeReq type)
{
   code[ip++] = Op::PushIntConstant;
   code[ip++] = 0;
   ip = compileSubObject(code, ip, true);
   return emitConversion(code, ip, TypeReqUInt, type);
}

TypeReq ObjectDeclNode::preferredKind() { return TypeReqUInt; }

// --- placeholders: the tag operators emit nothing --------------------------------

U32 TTagDerefNode::sizeExpression(TypeReq) { return 0; }
U32 TTagDerefNode::emitExpression(CodeWord*, U32 ip, TypeReq) { return ip; }
TypeReq TTagDerefNode::preferredKind() { return TypeReqNone; }

U32 TTagExprNode::sizeExpression(TypeReq) { return 0; }
U32 TTagExprNode::emitExpression(CodeWord*, U32 ip, TypeReq) { return ip; }
TypeReq TTagExprNode::preferredKind() { return TypeReqNone; }
