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

// A conversion is one opcode without operands, or nothing when conversionOp returns 0. This has to
// be asked with the same pair of kinds as emitConversion, or the counted size drifts from the
// code.
U32 conversionSize(TypeReq from, TypeReq to) { return conversionOp(from, to) ? 1 : 0; }

void emitConversion(CodeStream& out, TypeReq from, TypeReq to)
{
   if (U32 op = conversionOp(from, to))
      out.emit(op);
}

/// An integer constant operand from a number: truncated toward zero and
/// clamped to 32 unsigned bits (NaN gives 0).
CodeWord unsignedConstant(F64 value)
{
   // Written as a negated comparison because every comparison with NaN is false, so NaN lands here
   // along with zero and negatives: -3.7 gives 0.
   if (!(value > 0))
      return 0;
   // Clamped before the cast, since converting a double outside the target's range is undefined in
   // C++.
   if (value >= 4294967295.0)
      return 4294967295u;
   return CodeWord(U32(value));
}

// Anything other than the first three operators becomes a division, so callers must pass only the
// four arithmetic ones.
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

// Splits a compound assignment into the kind both operands are computed in and the opcode that
// joins them. Arithmetic works in floats, modulo, bit and shift operators in unsigned integers; so
// x += 1 gives TypeReqFloat and FloatAdd, x <<= 1 gives TypeReqUInt and IntShiftLeft.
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
   // Sizing also registers the constant and remembers its index, which emitExpression writes out.
   // It must therefore run first, and the last request sized must be the one emitted, because each
   // call overwrites index.
   switch (type)
   {
   case TypeReqNone: return 0;
   case TypeReqFloat: index = currentFloats().add(value); break;
   case TypeReqString: index = currentStrings().addIntText(value); break;
   case TypeReqUInt: break;
   }
   // One opcode and one operand, whichever table or immediate value the operand refers to.
   return 2;
}

void IntNode::emitExpression(CodeStream& out, TypeReq type)
{
   switch (type)
   {
   case TypeReqNone: return;
   case TypeReqUInt:
      out.emit(Op::PushIntConstant);
      // Negative literals wrap to their unsigned 32-bit pattern, so -1 is written as 4294967295;
      // FloatNode clamps -1.0 to 0 instead.
      out.emit(CodeWord(U32(value)));  // zero-extended
      break;
   case TypeReqFloat:
      out.emit(Op::PushFloatConstant);
      out.emit(index);
      break;
   case TypeReqString:
      out.emit(Op::PushStringConstant);
      out.emit(index);
      break;
   }
}

TypeReq IntNode::preferredKind() { return TypeReqUInt; }

U32 FloatNode::sizeExpression(TypeReq type)
{
   switch (type)
   {
   case TypeReqNone: return 0;
   case TypeReqFloat: index = currentFloats().add(value); break;
   case TypeReqString: index = currentStrings().addFloatText(value); break;
   // The integer form travels in the code itself and needs no table entry.
   case TypeReqUInt: break;
   }
   return 2;
}

void FloatNode::emitExpression(CodeStream& out, TypeReq type)
{
   switch (type)
   {
   case TypeReqNone: return;
   case TypeReqUInt:
      out.emit(Op::PushIntConstant);
      out.emit(unsignedConstant(value));
      break;
   case TypeReqFloat:
      out.emit(Op::PushFloatConstant);
      out.emit(index);
      break;
   case TypeReqString:
      out.emit(Op::PushStringConstant);
      out.emit(index);
      break;
   }
}

TypeReq FloatNode::preferredKind() { return TypeReqFloat; }

U32 StrConstNode::sizeExpression(TypeReq type)
{
   switch (type)
   {
   case TypeReqNone: return 0;
   case TypeReqString: index = currentStrings().add(str, true, tag); break;
   // The text is turned into a number at compile time. The result is kept in fVal so that emitting
   // does not have to parse it again.
   case TypeReqUInt: fVal = constantTextValue(str, dbgFileName, dbgLineNumber); break;
   case TypeReqFloat:
      fVal = constantTextValue(str, dbgFileName, dbgLineNumber);
      index = currentFloats().add(fVal);
      break;
   }
   return 2;
}

void StrConstNode::emitExpression(CodeStream& out, TypeReq type)
{
   switch (type)
   {
   case TypeReqNone: return;
   case TypeReqString:
      // Tagged and plain strings share the index obtained while sizing; only the opcode tells them
      // apart.
      out.emit(tag ? Op::PushTaggedString : Op::PushStringConstant);
      out.emit(index);
      break;
   case TypeReqUInt:
      out.emit(Op::PushIntConstant);
      out.emit(unsignedConstant(fVal));
      break;
   case TypeReqFloat:
      out.emit(Op::PushFloatConstant);
      out.emit(index);
      break;
   }
}

TypeReq StrConstNode::preferredKind() { return TypeReqString; }

U32 ConstantNode::sizeExpression(TypeReq type)
{
   switch (type)
   {
   case TypeReqNone: return 0;
   // As text the constant is an identifier operand, written by emitIdentifier, so this request
   // uses no index.
   case TypeReqString: noteIdentifier(value); break;
   case TypeReqUInt: fVal = constantTextValue(value, dbgFileName, dbgLineNumber); break;
   case TypeReqFloat:
      fVal = constantTextValue(value, dbgFileName, dbgLineNumber);
      index = currentFloats().add(fVal);
      break;
   }
   return 2;
}

void ConstantNode::emitExpression(CodeStream& out, TypeReq type)
{
   switch (type)
   {
   case TypeReqNone: return;
   case TypeReqString:
      out.emit(Op::PushIdentifier);
      out.emitIdentifier(value);
      break;
   case TypeReqUInt:
      out.emit(Op::PushIntConstant);
      out.emit(unsignedConstant(fVal));
      break;
   case TypeReqFloat:
      out.emit(Op::PushFloatConstant);
      out.emit(index);
      break;
   }
}

TypeReq ConstantNode::preferredKind() { return TypeReqString; }

// --- variables ------------------------------------------------------------------

/// Selecting a variable: by name, or by the name joined with its index text;
/// to create or store into it, made when it is absent.
static U32 sizeVariableSelection(StringTableEntry varName, ExprNode* arrayIndex)
{
   noteIdentifier(varName);
   // Five words surround the index: PushIdentifier and its name, StringAdvance, StringRewind and
   // the select opcode. A plain variable takes only the select opcode and its name.
   return arrayIndex ? arrayIndex->sizeExpression(TypeReqString) + 5 : 2;
}

static void emitVariableSelection(CodeStream& out, StringTableEntry varName, ExprNode* arrayIndex,
                                  bool create)
{
   if (!arrayIndex)
   {
      out.emit(create ? Op::SelectOrCreateVariable : Op::SelectVariable);
      out.emitIdentifier(varName);
      return;
   }
   out.emit(Op::PushIdentifier);
   out.emitIdentifier(varName);
   // Moves past the name so the index text is built after it. StringRewind then makes the two one
   // string, which the array opcode takes as the variable's full name.
   out.emit(Op::StringAdvance);
   arrayIndex->emitExpression(out, TypeReqString);
   out.emit(Op::StringRewind);
   out.emit(create ? Op::SelectOrCreateArrayVariable : Op::SelectArrayVariable);
}

U32 VarNode::sizeExpression(TypeReq type)
{
   // A variable whose value is not wanted produces no code at all, so its index expression is not
   // evaluated either.
   if (type == TypeReqNone)
      return 0;
   return sizeVariableSelection(varName, arrayIndex) + 1;
}

void VarNode::emitExpression(CodeStream& out, TypeReq type)
{
   if (type == TypeReqNone)
      return;
   emitVariableSelection(out, varName, arrayIndex, false);
   switch (type)
   {
   case TypeReqUInt: out.emit(Op::LoadVariableInt); break;
   case TypeReqFloat: out.emit(Op::LoadVariableFloat); break;
   default: out.emit(Op::LoadVariableString); break;
   }
}

// A variable has no kind of its own, so it reports none and the parent chooses. AssignExprNode
// falls back on the request it was given, while ConditionalExprNode tests such a value as a float.
TypeReq VarNode::preferredKind() { return TypeReqNone; }

U32 AssignExprNode::sizeExpression(TypeReq type)
{
   // The value is computed in its natural kind, else in the kind the parent wants, else as a
   // string. Copying one variable to another as a statement has neither of the first two and so is
   // stored as text.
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
   // Assigning a constant string to a variable with a constant index takes 12 words before any
   // conversion: 2 for the value, 2 for the advance and rewind, 2 + 5 for the selection and 1 for
   // the store.
   size += sizeVariableSelection(varName, arrayIndex);
   return size + 1 + conversionSize(subType, type);
}

void AssignExprNode::emitExpression(CodeStream& out, TypeReq type)
{
   expr->emitExpression(out, subType);
   // Numbers need no such step, because the index text is built on the string stack and does not
   // touch them.
   if (arrayIndex && subType == TypeReqString)
      out.emit(Op::StringAdvance);
   emitVariableSelection(out, varName, arrayIndex, true);
   // Undoes the advance made before the selection, so the value is the current string again when
   // it is stored.
   if (arrayIndex && subType == TypeReqString)
      out.emit(Op::StringTerminateRewind);
   switch (subType)
   {
   case TypeReqUInt: out.emit(Op::StoreVariableInt); break;
   case TypeReqFloat: out.emit(Op::StoreVariableFloat); break;
   default: out.emit(Op::StoreVariableString); break;
   }
   // The stored value stays on its stack as the result of the assignment, and is converted only if
   // the parent asked for another kind.
   emitConversion(out, subType, type);
}

TypeReq AssignExprNode::preferredKind() { return expr->preferredKind(); }

U32 AssignOpExprNode::sizeExpression(TypeReq type)
{
   getAssignOpTypeOp(op, subType, operand);
   U32 size = expr->sizeExpression(subType);
   size += sizeVariableSelection(varName, arrayIndex);
   // The three words are the load of the old value, the operator and the store.
   return size + 3 + conversionSize(subType, type);
}

void AssignOpExprNode::emitExpression(CodeStream& out, TypeReq type)
{
   // The right side goes first for two reasons: the old value is then loaded on top of it as the
   // left operand, so x -= 3 computes x - 3, and anything the right side selects is over before
   // this variable is selected.
   expr->emitExpression(out, subType);
   emitVariableSelection(out, varName, arrayIndex, true);
   const bool integer = subType == TypeReqUInt;
   out.emit(integer ? Op::LoadVariableInt : Op::LoadVariableFloat);
   out.emit(operand);
   out.emit(integer ? Op::StoreVariableInt : Op::StoreVariableFloat);
   emitConversion(out, subType, type);
}

TypeReq AssignOpExprNode::preferredKind()
{
   // Worked out again here because a parent can ask for the kind before this node has been sized.
   getAssignOpTypeOp(op, subType, operand);
   return subType;
}

// --- operators ------------------------------------------------------------------

U32 FloatBinaryExprNode::sizeExpression(TypeReq type)
{
   // Right before left, as emitted: in 1.5 + 2.5 the constant 2.5 reaches the float table first.
   U32 size = right->sizeExpression(TypeReqFloat);
   size += left->sizeExpression(TypeReqFloat);
   return size + 1 + conversionSize(TypeReqFloat, type);
}

void FloatBinaryExprNode::emitExpression(CodeStream& out, TypeReq type)
{
   // Right first, so the left operand is on top when the operator runs.
   right->emitExpression(out, TypeReqFloat);
   left->emitExpression(out, TypeReqFloat);
   out.emit(floatOpcode(op));
   emitConversion(out, TypeReqFloat, type);
}

TypeReq FloatBinaryExprNode::preferredKind() { return TypeReqFloat; }

// Sets the kind of the operands, not of the result, which is an integer for every operator here.
// Comparisons take floats so fractions count: 1.5 < 1.7 is true, where integers would compare 1
// with 1.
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
   // Whatever is not listed above is treated as "not equal", so a new operator needs its own case.
   default: subType = TypeReqFloat; operand = Op::FloatNotEqual; break;
   }
}

U32 IntBinaryExprNode::sizeExpression(TypeReq type)
{
   // Fills in subType and operand, which emitExpression reads without computing them again.
   getSubTypeOperand();
   U32 size;
   // The logical operators run left to right with a jump and its target word between the operands;
   // the others push right first and end with a single opcode.
   if (op == OperatorAnd || op == OperatorOr)
      size = left->sizeExpression(subType) + 2 + right->sizeExpression(subType);
   else
   {
      size = right->sizeExpression(subType);
      size += left->sizeExpression(subType) + 1;
   }
   return size + conversionSize(TypeReqUInt, type);
}

void IntBinaryExprNode::emitExpression(CodeStream& out, TypeReq type)
{
   if (op == OperatorAnd || op == OperatorOr)
   {
      // The keep-jumps leave the deciding operand as the result.
      left->emitExpression(out, subType);
      out.emit(operand);
      // The target lies behind the right operand, whose end is not yet known, so a word is
      // reserved and filled in once that operand has been written.
      const U32 jumpSlot = out.emitPlaceholder();
      right->emitExpression(out, subType);
      // The jump lands in front of the conversion below, so the result is converted whether or not
      // the right operand ran.
      out.patch(jumpSlot, out.position());
   }
   else
   {
      right->emitExpression(out, subType);
      left->emitExpression(out, subType);
      out.emit(operand);
   }
   emitConversion(out, TypeReqUInt, type);
}

TypeReq IntBinaryExprNode::preferredKind() { return TypeReqUInt; }

U32 StreqExprNode::sizeExpression(TypeReq type)
{
   U32 size = left->sizeExpression(TypeReqString) + 1;
   size += right->sizeExpression(TypeReqString) + 1;
   // There is no opcode for unequal strings here; the comparison is made as usual and its result
   // inverted, costing one more word.
   if (!eq)
      ++size;
   return size + conversionSize(TypeReqUInt, type);
}

void StreqExprNode::emitExpression(CodeStream& out, TypeReq type)
{
   left->emitExpression(out, TypeReqString);
   // The left text is closed and kept while the right text is built above it, so StringCompare
   // finds two separate strings.
   out.emit(Op::StringAdvanceWithNul);
   right->emitExpression(out, TypeReqString);
   out.emit(Op::StringCompare);
   if (!eq)
      out.emit(Op::IntNot);
   emitConversion(out, TypeReqUInt, type);
}

TypeReq StreqExprNode::preferredKind() { return TypeReqUInt; }

/// Joined text turned into a number: the only conversions a concatenation
/// emits (with no request the text simply stays on the string stack).
static U32 textToNumberSize(TypeReq type)
{
   return type == TypeReqUInt || type == TypeReqFloat ? 1 : 0;
}

static void emitTextToNumber(CodeStream& out, TypeReq type)
{
   if (type == TypeReqUInt)
      out.emit(Op::StringToInt);
   else if (type == TypeReqFloat)
      out.emit(Op::StringToFloat);
}

U32 StrcatExprNode::sizeExpression(TypeReq type)
{
   // The separator character is an operand of the advance opcode, hence the second word. Two
   // string constants joined with a space take 2 + 2 + 2 + 1 = 7 words, or 8 when the result is
   // wanted as a number.
   U32 size = left->sizeExpression(TypeReqString) + (appendChar ? 2 : 1);
   size += right->sizeExpression(TypeReqString) + 1;
   return size + textToNumberSize(type);
}

void StrcatExprNode::emitExpression(CodeStream& out, TypeReq type)
{
   left->emitExpression(out, TypeReqString);
   if (appendChar)
   {
      out.emit(Op::StringAdvanceWithChar);
      out.emit(CodeWord(U32(appendChar)));
   }
   else
      out.emit(Op::StringAdvance);
   right->emitExpression(out, TypeReqString);
   out.emit(Op::StringRewind);
   emitTextToNumber(out, type);
}

TypeReq StrcatExprNode::preferredKind() { return TypeReqString; }

U32 CommaCatExprNode::sizeExpression(TypeReq type)
{
   // The underscore is implied by the opcode and needs no operand, so two string constants take 2
   // + 1 + 2 + 1 = 6 words.
   U32 size = left->sizeExpression(TypeReqString) + 1;
   size += right->sizeExpression(TypeReqString) + 1;
   return size + textToNumberSize(type);
}

void CommaCatExprNode::emitExpression(CodeStream& out, TypeReq type)
{
   left->emitExpression(out, TypeReqString);
   out.emit(Op::StringAdvanceWithUnderscore);
   right->emitExpression(out, TypeReqString);
   out.emit(Op::StringRewind);
   // Warned about while emitting and not while sizing, so each emission reports it once. The file
   // name can be null when no grammar was active at creation, and %s must not be given null.
   if (type == TypeReqUInt || type == TypeReqFloat)
      Con::warnf("%s (%d): converting comma string to a number... probably wrong.",
                 dbgFileName ? dbgFileName : "<input>", dbgLineNumber);
   emitTextToNumber(out, type);
}

TypeReq CommaCatExprNode::preferredKind() { return TypeReqString; }

U32 IntUnaryExprNode::sizeExpression(TypeReq type)
{
   integer = true;
   if (op == '!')
   {
      TypeReq kind = expr->preferredKind();
      // For a logical not, an operand known to be a float or a string is tested as a float, so
      // !0.5 is not cut to !0. An operand without a preference, such as a variable, is read as an
      // integer. The complement operator always works on integers.
      integer = kind != TypeReqFloat && kind != TypeReqString;
   }
   return expr->sizeExpression(integer ? TypeReqUInt : TypeReqFloat) + 1 +
          conversionSize(TypeReqUInt, type);
}

void IntUnaryExprNode::emitExpression(CodeStream& out, TypeReq type)
{
   expr->emitExpression(out, integer ? TypeReqUInt : TypeReqFloat);
   // Has to follow the flag chosen while sizing, since FloatNot and IntNot take their operand from
   // different stacks.
   if (op == '!')
      out.emit(integer ? Op::IntNot : Op::FloatNot);
   else
      out.emit(Op::IntComplement);
   emitConversion(out, TypeReqUInt, type);
}

TypeReq IntUnaryExprNode::preferredKind() { return TypeReqUInt; }

U32 FloatUnaryExprNode::sizeExpression(TypeReq type)
{
   return expr->sizeExpression(TypeReqFloat) + 1 + conversionSize(TypeReqFloat, type);
}

void FloatUnaryExprNode::emitExpression(CodeStream& out, TypeReq type)
{
   expr->emitExpression(out, TypeReqFloat);
   out.emit(Op::FloatNegate);
   emitConversion(out, TypeReqFloat, type);
}

TypeReq FloatUnaryExprNode::preferredKind() { return TypeReqFloat; }

U32 ConditionalExprNode::sizeExpression(TypeReq type)
{
   // Only a test known to be an integer uses the integer jump; strings, floats and values without
   // a preference are tested as floats.
   integer = testExpr->preferredKind() == TypeReqUInt;
   U32 size = testExpr->sizeExpression(integer ? TypeReqUInt : TypeReqFloat) + 2;
   // Each 2 is a jump and its target word. With a constant test and constant branches the total is
   // 2 + 2 + 2 + 2 + 2 = 10.
   size += trueExpr->sizeExpression(type) + 2;
   return size + falseExpr->sizeExpression(type);
}

void ConditionalExprNode::emitExpression(CodeStream& out, TypeReq type)
{
   testExpr->emitExpression(out, integer ? TypeReqUInt : TypeReqFloat);
   out.emit(integer ? Op::JumpIfIntFalse : Op::JumpIfFloatFalse);
   const U32 falseSlot = out.emitPlaceholder();
   // Both branches are asked for the same kind, so the value ends up on the same stack whichever
   // one runs.
   trueExpr->emitExpression(out, type);
   out.emit(Op::Jump);
   const U32 endSlot = out.emitPlaceholder();
   // Patched after the closing jump has been written, so a false test lands on the first word of
   // the false branch and not on that jump.
   out.patch(falseSlot, out.position());
   falseExpr->emitExpression(out, type);
   out.patch(endSlot, out.position());
}

// Only the true branch is consulted. A false branch of another kind is still brought to whatever
// kind the parent then requests.
TypeReq ConditionalExprNode::preferredKind() { return trueExpr->preferredKind(); }

// --- calls and fields -----------------------------------------------------------

U32 FuncCallExprNode::sizeExpression(TypeReq type)
{
   // Starts with the word for PushCallFrame. Arguments are expressions chained through next,
   // always passed as strings, and each is followed by one PushArgument.
   U32 size = 1;
   for (StmtNode* walk = args; walk; walk = walk->next)
      size += static_cast<ExprNode*>(walk)->sizeExpression(TypeReqString) + 1;
   noteIdentifier(funcName);
   noteIdentifier(nameSpace);
   // The four words are the call opcode, function name, namespace and call type; a call with two
   // constant arguments takes 1 + 3 + 3 + 4 = 11 before conversion.
   return size + 4 + conversionSize(TypeReqString, type);
}

void FuncCallExprNode::emitExpression(CodeStream& out, TypeReq type)
{
   out.emit(Op::PushCallFrame);
   for (StmtNode* walk = args; walk; walk = walk->next)
   {
      static_cast<ExprNode*>(walk)->emitExpression(out, TypeReqString);
      out.emit(Op::PushArgument);
   }
   // Only a plain function call starts unresolved. Method and parent calls use Op::Call from the
   // outset and are told apart by the call type word.
   out.emit(callType == FunctionCall ? Op::CallUnresolved : Op::Call);
   out.emitIdentifier(funcName);
   out.emitIdentifier(nameSpace);
   out.emit(callType);
   emitConversion(out, TypeReqString, type);
}

TypeReq FuncCallExprNode::preferredKind() { return TypeReqString; }

/// Selecting a field after its object: "[index as string, StringAdvance],
/// object, SelectObject" comes first; this is the part from SelectField on.
static U32 fieldSelectionSize(StringTableEntry slotName, ExprNode* arrayExpr)
{
   noteIdentifier(slotName);
   // With an index, two more words fetch its text back and apply it to the selected field.
   return 2 + (arrayExpr ? 2 : 0);
}

static void emitFieldSelection(CodeStream& out, StringTableEntry slotName, ExprNode* arrayExpr)
{
   out.emit(Op::SelectField);
   out.emitIdentifier(slotName);
   if (arrayExpr)
   {
      // Pairs with the StringAdvance the caller wrote after the index. The object text has been
      // used by SelectObject by now, so one step back reaches the index.
      out.emit(Op::StringTerminateRewind);
      out.emit(Op::SelectFieldIndex);
   }
}

U32 SlotAccessNode::sizeExpression(TypeReq type)
{
   if (type == TypeReqNone)
      return 0;
   // The index is sized before the object because it is emitted first and waits below it on the
   // string stack. A named object with a constant index takes 2 + 1 + 2 + 1 + 4 + 1 = 11 words.
   U32 size = arrayExpr ? arrayExpr->sizeExpression(TypeReqString) + 1 : 0;
   size += objectExpr->sizeExpression(TypeReqString) + 1;
   size += fieldSelectionSize(slotName, arrayExpr);
   return size + 1;
}

void SlotAccessNode::emitExpression(CodeStream& out, TypeReq type)
{
   if (type == TypeReqNone)
      return;
   if (arrayExpr)
   {
      arrayExpr->emitExpression(out, TypeReqString);
      out.emit(Op::StringAdvance);
   }
   objectExpr->emitExpression(out, TypeReqString);
   out.emit(Op::SelectObject);
   emitFieldSelection(out, slotName, arrayExpr);
   switch (type)
   {
   case TypeReqUInt: out.emit(Op::LoadFieldInt); break;
   case TypeReqFloat: out.emit(Op::LoadFieldFloat); break;
   default: out.emit(Op::LoadFieldString); break;
   }
}

TypeReq SlotAccessNode::preferredKind() { return TypeReqNone; }

U32 SlotAssignNode::sizeExpression(TypeReq type)
{
   // Value, index and object are stacked as strings in that order and used up from the top down,
   // so each but the last needs an advance now and a matching rewind later.
   U32 size = valueExpr->sizeExpression(TypeReqString) + 1;
   if (arrayExpr)
      size += arrayExpr->sizeExpression(TypeReqString) + 1;
   // SelectNewObject takes no text and so costs one word. SlotAccessNode and SlotAssignOpNode have
   // no such form and need a non-null objectExpr.
   size += objectExpr ? objectExpr->sizeExpression(TypeReqString) + 1 : 1;
   size += fieldSelectionSize(slotName, arrayExpr);
   return size + 2 + conversionSize(TypeReqString, type);
}

void SlotAssignNode::emitExpression(CodeStream& out, TypeReq type)
{
   valueExpr->emitExpression(out, TypeReqString);
   out.emit(Op::StringAdvance);
   if (arrayExpr)
   {
      arrayExpr->emitExpression(out, TypeReqString);
      out.emit(Op::StringAdvance);
   }
   if (objectExpr)
   {
      objectExpr->emitExpression(out, TypeReqString);
      out.emit(Op::SelectObject);
   }
   else
      out.emit(Op::SelectNewObject);
   emitFieldSelection(out, slotName, arrayExpr);
   // Steps back to the value below the object and index texts. It stays there after the store as
   // the result of the expression.
   out.emit(Op::StringTerminateRewind);
   out.emit(Op::StoreFieldString);
   emitConversion(out, TypeReqString, type);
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
   // Counts the load, operator and store. Unlike a plain field assignment, the value is a number
   // on its own stack, so no string advance or rewind is needed for it.
   return size + 3 + conversionSize(subType, type);
}

void SlotAssignOpNode::emitExpression(CodeStream& out, TypeReq type)
{
   valueExpr->emitExpression(out, subType);
   if (arrayExpr)
   {
      arrayExpr->emitExpression(out, TypeReqString);
      out.emit(Op::StringAdvance);
   }
   objectExpr->emitExpression(out, TypeReqString);
   out.emit(Op::SelectObject);
   emitFieldSelection(out, slotName, arrayExpr);
   const bool integer = subType == TypeReqUInt;
   // The old field value is loaded above the right side and so becomes the left operand, as in
   // AssignOpExprNode.
   out.emit(integer ? Op::LoadFieldInt : Op::LoadFieldFloat);
   out.emit(operand);
   out.emit(integer ? Op::StoreFieldInt : Op::StoreFieldFloat);
   emitConversion(out, subType, type);
}

TypeReq SlotAssignOpNode::preferredKind()
{
   getAssignOpTypeOp(op, subType, operand);
   return subType;
}

// --- object declarations --------------------------------------------------------

U32 ObjectDeclNode::precompileSubObject(bool)
{
   // Counts the words compileSubObject will write for this object and everything nested in it. The
   // class and object name expressions must not be null here.
   U32 size = 1;
   size += classNameExpr->sizeExpression(TypeReqString) + 1;
   size += objectNameExpr->sizeExpression(TypeReqString) + 1;
   for (StmtNode* walk = argList; walk; walk = walk->next)
      size += static_cast<ExprNode*>(walk)->sizeExpression(TypeReqString) + 1;
   noteIdentifier(parentObject);
   // CreateObject is followed by the parent name, the struct flag and the failure target.
   size += 4;
   // Field assignments have no line entries of their own.
   for (StmtNode* walk = slotDecls; walk; walk = walk->next)
      size += static_cast<ExprNode*>(walk)->sizeExpression(TypeReqNone);
   size += 2;
   for (StmtNode* walk = subObjects; walk; walk = walk->next)
      size += static_cast<ObjectDeclNode*>(walk)->precompileSubObject(false);
   size += 2;
   // Kept relative to the object's own start, because its final place in the code is unknown while
   // sizing. With constant names and no arguments, fields or sub-objects it is 1 + 3 + 3 + 4 + 2 +
   // 2 = 15.
   failOffset = size;
   return size;
}

// Writes one object and, recursively, its sub-objects, each nested between the AddObject and
// EndObject of its owner. It relies on precompileSubObject having set failOffset.
void ObjectDeclNode::compileSubObject(CodeStream& out, bool root)
{
   const U32 start = out.position();
   out.emit(Op::PushCallFrame);
   classNameExpr->emitExpression(out, TypeReqString);
   out.emit(Op::PushArgument);
   objectNameExpr->emitExpression(out, TypeReqString);
   out.emit(Op::PushArgument);
   for (StmtNode* walk = argList; walk; walk = walk->next)
   {
      static_cast<ExprNode*>(walk)->emitExpression(out, TypeReqString);
      out.emit(Op::PushArgument);
   }
   out.emit(Op::CreateObject);
   out.emitIdentifier(parentObject);
   out.emit(structDecl ? 1 : 0);
   // The absolute position just past this object's EndObject: an object of 15 words starting at
   // 100 gets 115. Its fields and all of its sub-objects lie before that point and are skipped
   // together.
   out.emit(start + failOffset);
   for (StmtNode* walk = slotDecls; walk; walk = walk->next)
      static_cast<ExprNode*>(walk)->emitExpression(out, TypeReqNone);
   out.emit(Op::AddObject);
   out.emit(root ? 1 : 0);
   for (StmtNode* walk = subObjects; walk; walk = walk->next)
      static_cast<ObjectDeclNode*>(walk)->compileSubObject(out, false);
   out.emit(Op::EndObject);
   // A nested struct gets the same flag as the root object here, whereas the flag after AddObject
   // depends on root alone.
   out.emit(root || structDecl ? 1 : 0);
}

U32 ObjectDeclNode::sizeExpression(TypeReq type)
{
   // The 2 covers the zero pushed ahead of the root. It stays outside failOffset, because
   // compileSubObject takes its start after those words.
   return 2 + precompileSubObject(true) + conversionSize(TypeReqUInt, type);
}

void ObjectDeclNode::emitExpression(CodeStream& out, TypeReq type)
{
   // Pushed once for the whole declaration; nested objects go straight through compileSubObject
   // and push no zero of their own.
   out.emit(Op::PushIntConstant);
   out.emit(0);
   compileSubObject(out, true);
   emitConversion(out, TypeReqUInt, type);
}

TypeReq ObjectDeclNode::preferredKind() { return TypeReqUInt; }

// --- the tag operator emits nothing ---------------------------------------------

U32 TTagDerefNode::sizeExpression(TypeReq) { return 0; }
void TTagDerefNode::emitExpression(CodeStream&, TypeReq) {}
TypeReq TTagDerefNode::preferredKind() { return TypeReqNone; }
