%{
// Grammar of the default script syntax ("cs").  The parser builds the syntax
// tree bottom-up and appends each finished top-level item to the parse result
// at once, so the items before a syntax error survive it.  There is no error
// recovery: the first syntax error ends the parse.
#include "console/ast.h"
#include "console/cmdScanner.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <new>

// Parser stacks start with room for 200 entries and double up to 10000.
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

int cmdlex();
static void cmderror(const char* message);

%}

%code requires {
#include "console/cmdScanner.h"
struct StmtNode;
struct ExprNode;
struct VarNode;
struct SlotAssignNode;
struct ObjectDeclNode;
struct IfStmtNode;

/// A field reference being parsed: object, field name and optional index.
struct SlotDecl
{
   ExprNode* object;
   StringTableEntry slotName;
   ExprNode* array;
};
/// The body of an object declaration: field assignments, then child objects.
struct ObjectBlockDecl
{
   SlotAssignNode* slots;
   ObjectDeclNode* decls;
};
/// An assignment operator and its value.
struct AssignDecl
{
   S32 token;
   ExprNode* expr;
};
struct StmtList
{
   StmtNode* first;
   StmtNode* last;
};
}

%define api.prefix {cmd}

%code {
// Nodes keep these tokens' kinds as their operators (NodeOperator), and
// code generation reads them as such.
static_assert(int(opSHL) == OperatorShiftLeft && int(opSHR) == OperatorShiftRight);
static_assert(int(opEQ) == OperatorEqual && int(opNE) == OperatorNotEqual);
static_assert(int(opGE) == OperatorGreaterEqual && int(opLE) == OperatorLessEqual);
static_assert(int(opAND) == OperatorAnd && int(opOR) == OperatorOr);

namespace {

// The parser's value stack holds one pointer-sized value per entry (it is
// copied at every reduction); records with several fields live in the
// compiler pool and travel by pointer.
template <class T>
T* poolRecord()
{
   return new (Compiler::compilerPool().alloc(sizeof(T))) T();
}

/// Appends to a list kept with its last node, so long lists grow in linear time.
StmtList* appendList(StmtList* list, StmtNode* items)
{
   if (!list)
      list = poolRecord<StmtList>();
   if (!items)
      return list;
   if (list->last)
      list->last->next = items;
   else
      list->first = items;
   StmtNode* last = items;
   while (last->next)
      last = last->next;
   list->last = last;
   return list;
}

template <class T = StmtNode>
T* first(const StmtList* list)
{
   return list ? static_cast<T*>(list->first) : nullptr;
}

SlotDecl* slotDecl(ExprNode* object, StringTableEntry slotName, ExprNode* array)
{
   SlotDecl* slot = poolRecord<SlotDecl>();
   slot->object = object;
   slot->slotName = slotName;
   slot->array = array;
   return slot;
}

AssignDecl* assignDecl(S32 token, ExprNode* expr)
{
   AssignDecl* assign = poolRecord<AssignDecl>();
   assign->token = token;
   assign->expr = expr;
   return assign;
}

ObjectBlockDecl* objectBlock(const StmtList* slots, const StmtList* decls)
{
   ObjectBlockDecl* block = poolRecord<ObjectBlockDecl>();
   block->slots = first<SlotAssignNode>(slots);
   block->decls = first<ObjectDeclNode>(decls);
   return block;
}

} // namespace
}

%union {
   TokenValue tok;
   StmtNode* stmt;
   ExprNode* expr;
   VarNode* var;
   SlotAssignNode* slist;
   ObjectDeclNode* od;
   IfStmtNode* ifnode;
   SlotDecl* slot;
   ObjectBlockDecl* odcl;
   AssignDecl* asn;
   StmtList* list;
}

%token <tok> rwDEFINE 258 rwDECLARE 260 rwBREAK 261 rwELSE 262 rwCONTINUE 263
%token <tok> rwIF 265 rwRETURN 267 rwWHILE 268 rwDO 269 rwDEFAULT 273 rwFOR 274
%token <tok> rwDATABLOCK 275 rwSWITCH 276 rwCASE 277 rwSWITCHSTR 278 rwCASEOR 279
%token <tok> rwPACKAGE 280 rwNAMESPACE 281
%token ILLEGAL_TOKEN 283
%token <tok> INTCONST 285 VAR 287 IDENT 288 STRATOM 289 TAGATOM 290 FLTCONST 291
%token <tok> opMINUSMINUS 292 opPLUSPLUS 293 opSHL 295 opSHR 296
%token <tok> opPLASN 297 opMIASN 298 opMLASN 299 opDVASN 300 opMODASN 301
%token <tok> opANDASN 302 opXORASN 303 opORASN 304 opSLASN 305 opSRASN 306
%token <tok> opEQ 308 opNE 309 opGE 310 opLE 311 opAND 312 opOR 313 opSTREQ 314
%token <tok> opCOLONCOLON 315 opSTRNE 319

/* Loosest first.  IFX/rwELSE give a dangling else to the nearest if.
   Assignments need no precedence against the operators: only a variable or
   a field reference can take one, so 1 + %x = 2 is 1 + (%x = 2). */
%precedence IFX
%precedence rwELSE
%precedence '=' opPLASN opMIASN opMLASN opDVASN opMODASN opANDASN opXORASN opORASN opSLASN opSRASN
%right '?' ':'
%left opOR
%left opAND
%left '|'
%left '^'
%left '&'
%left opEQ opNE
%left '<' opLE '>' opGE
%left '@' opSTREQ opSTRNE
%left opSHL opSHR
%left '+' '-'
%left '*' '/' '%'
%precedence '!' '~' UNARY
%precedence '.'

%type <stmt> decl fn_decl_stmt package_decl stmt stmt_block
%type <stmt> if_stmt while_stmt for_stmt switch_stmt datablock_decl
%type <list> statement_list fn_decl_list var_list expr_list case_expr
%type <list> slot_assign_list object_decl_list
%type <ifnode> case_block
%type <expr> expr stmt_expr funcall_expr expr_list_decl aidx_expr
%type <expr> class_name_expr object_name object_args opt_expr
%type <var> var_list_decl
%type <slist> slot_assign
%type <od> object_decl
%type <odcl> object_declare_block
%type <slot> slot_acc
%type <asn> assign_op_struct
%type <tok> parent_block

%%

start
   : decl_list
   ;

decl_list
   : %empty
   | decl_list decl
      {
         // An item holding a tree too deep to compile is dropped and ends the
         // parse.
         if (gTreeTooDeep)
         {
            CMD::reportTreeTooDeep();
            YYABORT;
         }
         appendToParseResult($2);
      }
   ;

decl
   : stmt
   | fn_decl_stmt
   | package_decl
   ;

package_decl
   : rwPACKAGE IDENT '{' fn_decl_list '}' ';'
      {
         $$ = first($4);
         for (StmtNode* walk = $$; walk; walk = walk->next)
            walk->assignPackage($2.s);
      }
   ;

fn_decl_list
   : fn_decl_stmt { $$ = appendList(nullptr, $1); }
   | fn_decl_list fn_decl_stmt { $$ = appendList($1, $2); }
   ;

fn_decl_stmt
   : rwDEFINE IDENT '(' var_list_decl ')' '{' statement_list '}'
      { $$ = FunctionDeclStmtNode::create($2.s, nullptr, $4, first($7)); }
   | rwDEFINE IDENT opCOLONCOLON IDENT '(' var_list_decl ')' '{' statement_list '}'
      { $$ = FunctionDeclStmtNode::create($4.s, $2.s, $6, first($9)); }
   ;

var_list_decl
   : %empty { $$ = nullptr; }
   | var_list { $$ = first<VarNode>($1); }
   ;

var_list
   : VAR { $$ = appendList(nullptr, VarNode::create($1.s, nullptr)); }
   | var_list ',' VAR { $$ = appendList($1, VarNode::create($3.s, nullptr)); }
   ;

statement_list
   : %empty { $$ = nullptr; }
   | statement_list stmt { $$ = appendList($1, $2); }
   ;

stmt
   : if_stmt
   | while_stmt
   | for_stmt
   | datablock_decl
   | switch_stmt
   | rwBREAK ';' { $$ = BreakStmtNode::create(); }
   | rwCONTINUE ';' { $$ = ContinueStmtNode::create(); }
   | rwRETURN ';' { $$ = ReturnStmtNode::create(nullptr); }
   | rwRETURN expr ';' { $$ = ReturnStmtNode::create($2); }
   | stmt_expr ';' { $$ = $1; }
   ;

stmt_block
   : '{' statement_list '}' { $$ = first($2); }
   | stmt { $$ = $1; }
   ;

if_stmt
   : rwIF '(' expr ')' stmt_block %prec IFX
      { $$ = IfStmtNode::create($1.line, $3, $5, nullptr, false); }
   | rwIF '(' expr ')' stmt_block rwELSE stmt_block
      { $$ = IfStmtNode::create($1.line, $3, $5, $7, false); }
   ;

while_stmt
   : rwWHILE '(' expr ')' stmt_block
      { $$ = LoopStmtNode::create($1.line, nullptr, $3, nullptr, $5, false); }
   | rwDO stmt_block rwWHILE '(' expr ')'
      { $$ = LoopStmtNode::create($3.line, nullptr, $5, nullptr, $2, true); }
   ;

for_stmt
   : rwFOR '(' opt_expr ';' opt_expr ';' opt_expr ')' stmt_block
      { $$ = LoopStmtNode::create($1.line, $3, $5, $7, $9, false); }
   ;

opt_expr
   : %empty { $$ = nullptr; }
   | expr { $$ = $1; }
   ;

switch_stmt
   : rwSWITCH '(' expr ')' '{' case_block '}'
      { applySwitchTests($6, $3, false); $$ = $6; }
   | rwSWITCHSTR '(' expr ')' '{' case_block '}'
      { applySwitchTests($6, $3, true); $$ = $6; }
   ;

case_block
   : rwCASE case_expr ':' statement_list
      { $$ = IfStmtNode::create($1.line, first<ExprNode>($2), first($4), nullptr, false); }
   | rwCASE case_expr ':' statement_list rwDEFAULT ':' statement_list
      { $$ = IfStmtNode::create($1.line, first<ExprNode>($2), first($4), first($7), false); }
   | rwCASE case_expr ':' statement_list case_block
      { $$ = IfStmtNode::create($1.line, first<ExprNode>($2), first($4), $5, true); }
   ;

case_expr
   : expr { $$ = appendList(nullptr, $1); }
   | case_expr rwCASEOR expr { $$ = appendList($1, $3); }
   ;

datablock_decl
   : rwDATABLOCK IDENT '(' IDENT parent_block ')' '{' slot_assign_list '}' ';'
      {
         $$ = ObjectDeclNode::create(ConstantNode::create($2.s), ConstantNode::create($4.s),
                                     nullptr, $5.s, first<SlotAssignNode>($8),
                                     nullptr, true);
      }
   ;

parent_block
   : %empty { $$.s = nullptr; }
   | ':' IDENT { $$.s = $2.s; }
   ;

object_decl
   : rwDECLARE class_name_expr '(' object_name parent_block object_args ')' '{' object_declare_block '}'
      { $$ = ObjectDeclNode::create($2, $4, $6, $5.s, $9->slots, $9->decls, false); }
   | rwDECLARE class_name_expr '(' object_name parent_block object_args ')'
      { $$ = ObjectDeclNode::create($2, $4, $6, $5.s, nullptr, nullptr, false); }
   ;

class_name_expr
   : IDENT { $$ = ConstantNode::create($1.s); }
   | '(' expr ')' { $$ = $2; }
   ;

object_name
   : %empty { $$ = StrConstNode::create("", false); }
   | expr { $$ = $1; }
   ;

object_args
   : %empty { $$ = nullptr; }
   | ',' expr_list { $$ = first<ExprNode>($2); }
   ;

object_declare_block
   : %empty { $$ = objectBlock(nullptr, nullptr); }
   | slot_assign_list { $$ = objectBlock($1, nullptr); }
   | object_decl_list { $$ = objectBlock(nullptr, $1); }
   | slot_assign_list object_decl_list { $$ = objectBlock($1, $2); }
   ;

object_decl_list
   : object_decl ';' { $$ = appendList(nullptr, $1); }
   | object_decl_list object_decl ';' { $$ = appendList($1, $2); }
   ;

slot_assign_list
   : slot_assign { $$ = appendList(nullptr, $1); }
   | slot_assign_list slot_assign { $$ = appendList($1, $2); }
   ;

slot_assign
   : IDENT '=' expr ';'
      { $$ = SlotAssignNode::create(nullptr, nullptr, $1.s, $3); }
   | rwDATABLOCK '=' expr ';'
      { $$ = SlotAssignNode::create(nullptr, nullptr, StringTable->insert("datablock"), $3); }
   | IDENT '[' aidx_expr ']' '=' expr ';'
      { $$ = SlotAssignNode::create(nullptr, $3, $1.s, $6); }
   ;

aidx_expr
   : expr { $$ = $1; }
   | aidx_expr ',' expr { $$ = CommaCatExprNode::create($1, $3); }
   ;

stmt_expr
   : funcall_expr { $$ = $1; }
   | object_decl { $$ = $1; }
   | VAR '=' expr
      { $$ = AssignExprNode::create($1.s, nullptr, $3); }
   | VAR '[' aidx_expr ']' '=' expr
      { $$ = AssignExprNode::create($1.s, $3, $6); }
   | VAR assign_op_struct
      { $$ = AssignOpExprNode::create($1.s, nullptr, $2->expr, $2->token); }
   | VAR '[' aidx_expr ']' assign_op_struct
      { $$ = AssignOpExprNode::create($1.s, $3, $5->expr, $5->token); }
   | slot_acc assign_op_struct
      { $$ = SlotAssignOpNode::create($1->object, $1->slotName, $1->array, $2->token, $2->expr); }
   | slot_acc '=' expr
      { $$ = SlotAssignNode::create($1->object, $1->array, $1->slotName, $3); }
   | slot_acc '=' '{' expr_list '}'
      {
         $$ = SlotAssignNode::create($1->object, $1->array, $1->slotName, first<ExprNode>($4));
      }
   ;

assign_op_struct
   : opPLUSPLUS { $$ = assignDecl('+', FloatNode::create(1)); }
   | opMINUSMINUS { $$ = assignDecl('-', FloatNode::create(1)); }
   | opPLASN expr { $$ = assignDecl('+', $2); }
   | opMIASN expr { $$ = assignDecl('-', $2); }
   | opMLASN expr { $$ = assignDecl('*', $2); }
   | opDVASN expr { $$ = assignDecl('/', $2); }
   | opMODASN expr { $$ = assignDecl('%', $2); }
   | opANDASN expr { $$ = assignDecl('&', $2); }
   | opXORASN expr { $$ = assignDecl('^', $2); }
   | opORASN expr { $$ = assignDecl('|', $2); }
   | opSLASN expr { $$ = assignDecl(opSHL, $2); }
   | opSRASN expr { $$ = assignDecl(opSHR, $2); }
   ;

slot_acc
   : expr '.' IDENT
      { $$ = slotDecl($1, $3.s, nullptr); }
   | expr '.' IDENT '[' aidx_expr ']'
      { $$ = slotDecl($1, $3.s, $5); }
   ;

funcall_expr
   : IDENT '(' expr_list_decl ')'
      { $$ = FuncCallExprNode::create($1.s, nullptr, $3, false); }
   | IDENT opCOLONCOLON IDENT '(' expr_list_decl ')'
      { $$ = FuncCallExprNode::create($3.s, $1.s, $5, false); }
   | expr '.' IDENT '(' expr_list_decl ')'
      {
         $1->next = $5;
         $$ = FuncCallExprNode::create($3.s, nullptr, $1, true);
      }
   ;

expr_list_decl
   : %empty { $$ = nullptr; }
   | expr_list { $$ = first<ExprNode>($1); }
   ;

expr_list
   : expr { $$ = appendList(nullptr, $1); }
   | expr_list ',' expr { $$ = appendList($1, $3); }
   ;

expr
   : stmt_expr { $$ = $1; }
   | '(' expr ')' { $$ = $2; }
   | expr '^' expr { $$ = IntBinaryExprNode::create('^', $1, $3); }
   | expr '%' expr { $$ = IntBinaryExprNode::create('%', $1, $3); }
   | expr '&' expr { $$ = IntBinaryExprNode::create('&', $1, $3); }
   | expr '|' expr { $$ = IntBinaryExprNode::create('|', $1, $3); }
   | expr '+' expr { $$ = FloatBinaryExprNode::create('+', $1, $3); }
   | expr '-' expr { $$ = FloatBinaryExprNode::create('-', $1, $3); }
   | expr '*' expr { $$ = FloatBinaryExprNode::create('*', $1, $3); }
   | expr '/' expr { $$ = FloatBinaryExprNode::create('/', $1, $3); }
   | '-' expr %prec UNARY { $$ = FloatUnaryExprNode::create('-', $2); }
   | '*' expr %prec UNARY { $$ = TTagDerefNode::create($2); }
   | expr '?' expr ':' expr { $$ = ConditionalExprNode::create($1, $3, $5); }
   | expr '<' expr { $$ = IntBinaryExprNode::create('<', $1, $3); }
   | expr '>' expr { $$ = IntBinaryExprNode::create('>', $1, $3); }
   | expr opGE expr { $$ = IntBinaryExprNode::create(opGE, $1, $3); }
   | expr opLE expr { $$ = IntBinaryExprNode::create(opLE, $1, $3); }
   | expr opEQ expr { $$ = IntBinaryExprNode::create(opEQ, $1, $3); }
   | expr opNE expr { $$ = IntBinaryExprNode::create(opNE, $1, $3); }
   | expr opOR expr { $$ = IntBinaryExprNode::create(opOR, $1, $3); }
   | expr opSHL expr { $$ = IntBinaryExprNode::create(opSHL, $1, $3); }
   | expr opSHR expr { $$ = IntBinaryExprNode::create(opSHR, $1, $3); }
   | expr opAND expr { $$ = IntBinaryExprNode::create(opAND, $1, $3); }
   | expr opSTREQ expr { $$ = StreqExprNode::create($1, $3, true); }
   | expr opSTRNE expr { $$ = StreqExprNode::create($1, $3, false); }
   | expr '@' expr { $$ = StrcatExprNode::create($1, $3, $<tok>2.i); }
   | '!' expr { $$ = IntUnaryExprNode::create('!', $2); }
   | '~' expr { $$ = IntUnaryExprNode::create('~', $2); }
   | TAGATOM { $$ = StrConstNode::create($1.s, true); }
   | FLTCONST { $$ = FloatNode::create($1.f); }
   | INTCONST { $$ = IntNode::create($1.i); }
   | rwBREAK { $$ = ConstantNode::create(StringTable->insert("break")); }
   | slot_acc { $$ = SlotAccessNode::create($1->object, $1->array, $1->slotName); }
   | IDENT { $$ = ConstantNode::create($1.s); }
   | STRATOM { $$ = StrConstNode::create($1.s, false); }
   | VAR { $$ = VarNode::create($1.s, nullptr); }
   | VAR '[' aidx_expr ']' { $$ = VarNode::create($1.s, $3); }
   ;

%%

static void cmderror(const char* message)
{
   // After a tree too deep the scanner ends the input and has reported it.
   if (gTreeTooDeep)
      return;
   // The generated parser says "memory exhausted" when its stacks would pass
   // YYMAXDEPTH; every other failure is a plain parse error.
   if (strCompare(message, "memory exhausted") == 0)
      CMD::reportSyntaxError("parser stack overflow");
   else
      CMD::reportSyntaxError("parse error");
}

namespace CMD {

S32 parseScript() { return cmdparse(); }

} // namespace CMD
