// The "bas" syntax: its tokens, the texts it accepts, that each form compiles
// to exactly the code of its "cs" counterpart, and its one-line error report.
#include "compilerTestHelpers.h"

#include "console/basScanner.h"
#include "core/stringTable.h"

#include "basgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace compilerTest;

namespace {

// Each helper and test calls this first, so a single test can run alone; the "bas" grammar is
// therefore registered again many times in one process.
void ensureBasReady()
{
   ensureCompilerReady();
   registerBasScriptGrammar();
}

/// Each token as "kind:value" (value by token class), ending at kind 0.
std::string scan(const char* text)
{
   ensureBasReady();
   Compiler::freeCompilerPool();
   BAS::setSource(text, "scan.bas");
   BAS::resetScanner(nullptr);
   std::string out;
   // The count ends the loop if the scanner does not reach kind 0, so a fault shows as a wrong
   // string and not as a hang. A case text may hold 100 tokens at most; later ones would be cut
   // off.
   for (int guard = 0; guard < 100; ++guard)
   {
      TokenValue v;
      const S32 kind = BAS::nextToken(v);
      if (kind <= 0)
         break;
      std::string value;
      // The token's kind decides which member of v holds its value, so a new token class with a
      // value of its own needs a case here. One-character tokens fall to the default and show
      // their code twice: "(" gives "40:40".
      switch (kind)
      {
      case VAR:
      case IDENT: value = v.s; break;
      case STRATOM: value = std::string("\"") + v.s + "\""; break;
      case FLTCONST:
      {
         char buf[64];
         // 17 significant digits tell any two doubles apart. 0.1 prints as 0.10000000000000001,
         // but had it passed through a 32-bit float it would print as 0.10000000149011612.
         std::snprintf(buf, sizeof(buf), "%.17g", v.f);
         value = buf;
         break;
      }
      case ILLEGAL_TOKEN: break;
      case rwDEFINE:
      case rwDO:
      case rwEND:
      case rwCFOR:
      case rwTO:
      // These keywords carry the line they stand on. The "L" keeps it apart from a plain number,
      // so "do\nbegin" gives L1 and then L2 for the same kind.
      case rwSTEP: value = "L" + std::to_string(v.line); break;
      default: value = std::to_string(v.i); break;
      }
      out += (out.empty() ? "" : " ") + std::to_string(kind) + ":" + value;
   }
   return out;
}

// Expected tokens are built from the grammar's own constants, so renumbering them does not break
// the cases; only one-character tokens are written out as numbers.
std::string tok(int kind, const std::string& value) { return std::to_string(kind) + ":" + value; }

TEST(BasScanner, Tokens)
{
   struct Case
   {
      const char* text;
      std::string tokens;
   };
   const Case cases[] = {
       // "rem" and a blank start a comment; otherwise it is a name.
       {"x() rem note ) (", tok(IDENT, "x") + " 40:40 41:41"},
       {"remark rem\trem", tok(IDENT, "remark")},
       {"rem", tok(IDENT, "rem")},
       {"rem()", tok(IDENT, "rem") + " 40:40 41:41"},
       // No block comments.
       {"/* a", "47:47 42:42 " + tok(IDENT, "a")},
       // Floats at full precision; ".5" and "e+5" are not floats here.
       {"0.1", tok(FLTCONST, "0.10000000000000001")},
       {"1.5e+3 1e5", tok(FLTCONST, "1500") + " " + tok(FLTCONST, "100000")},
       {".5", "46:46 " + tok(INTCONST, "5")},
       {"e+5", tok(IDENT, "e") + " 43:43 " + tok(INTCONST, "5")},
       {"1. 0x1F", tok(INTCONST, "1") + " 46:46 " + tok(INTCONST, "31")},
       // Keyword pairs that are one token, reserved words and plain names.
       {"do\nbegin", tok(rwDO, "L1") + " " + tok(rwDO, "L2")},
       {"function sub", tok(rwDEFINE, "L1") + " " + tok(rwDEFINE, "L1")},
       {"cfor to step end", tok(rwCFOR, "L1") + " " + tok(rwTO, "L1") + " " + tok(rwSTEP, "L1") +
                                " " + tok(rwEND, "L1")},
       // Names are interned without regard to case: the spelling is the
       // table's first ("end" is also a field name of the engine).
       {"namespace End", tok(IDENT, "namespace") + " " + tok(IDENT, StringTable->insert("End"))},
       {"%a::b <= \"s\\n\"", tok(VAR, "%a::b") + " " + tok(opLE, "311") + " " +
                                   tok(STRATOM, "\"s\n\"")},
   };
   for (const Case& c : cases)
      EXPECT_EQ(scan(c.text), c.tokens) << c.text;
}

/// Compiles a text in memory as the given file; its code as text, or
/// "<error>" when it does not compile.  The console lines it prints go to
/// printed when given.
std::string code(const char* text, const char* fileName,
                 std::vector<std::string>* printed = nullptr)
{
   ensureBasReady();
   // Must exist before the compile, since it gathers the lines printed during its life.
   ConsoleCapture capture;
   gSyntaxError = false;  // compiling in memory keeps the flag of earlier texts
   std::unique_ptr<CodeBlock> unit(compileText(text, fileName));
   // Copied before the error return below, so that a refused text hands over its messages too.
   if (printed)
      *printed = capture.texts();
   // Either sign counts as failure: no unit at all, or a unit that came back with the flag raised.
   if (!unit || gSyntaxError)
      return "<error>";
   return disassemble(*unit);
}

// Tells only that a text was refused, not by which rule, so each refused case should differ from a
// valid text in one point.
bool accepts(const char* text) { return code(text, "grammar.bas") != "<error>"; }

TEST(BasGrammar, AcceptsAndRefuses)
{
   struct Case
   {
      const char* text;
      bool accepted;
   };
   // A semicolon may follow an expression, even several times, but is no statement by itself. That
   // is why "end;" is refused after if, while, switch, function, package and datablock, while "new
   // X() end;" passes: there the block is part of an expression.
   const Case cases[] = {
       {"x() y()", true},
       {"%x = 1;;;", true},
       {";", false},
       {"foo", false},
       {"if %a then end", true},
       {"if %a then x() end;", false},
       {"if (%a) then x(); else y(); end", true},
       {"if %a x() end", false},
       {"while %a begin x(); end", true},
       {"while %a do end;", false},
       {"do x(); while 1", false},
       {"for %i = 0, %i < 3 do end", false},
       {"for %i = 0; %i < 3; %i++ do end", false},
       {"cfor %i = 0, 1, 2 do end", false},
       {"for %i = 1 to 3 step 1 do end", false},
       {"switch %x case 1: a() end", true},
       {"switch %x default: a() end", false},
       {"switch %x case 1: a() end;", false},
       {"sub f(%a) return %a end", true},
       {"function f(%a) end;", false},
       {"function f() function g() end end", false},
       {"package P function f() end end", true},
       {"package P end", false},
       {"package P function f() end end;", false},
       {"datablock D(X) end", false},
       {"datablock D(X) a = 1 end", true},
       {"datablock D(X) a = 1 end;", false},
       {"new X() end;", true},
       {"new X();", false},
       {"new X() new Y() end; f = 1 end", false},
       {"%o = new X() end", true},
       {"return %a or %b", false},
       {"namespace X", false},
       {"x() /* c */", false},
       {"break continue return", true},
   };
   for (const Case& c : cases)
      EXPECT_EQ(accepts(c.text), c.accepted) << c.text;
}

// Every form builds the nodes of its "cs" counterpart: the compiled code is
// the same word for word.
TEST(BasGrammar, SameCodeAsTheDefaultSyntax)
{
   struct Pair
   {
      const char* bas;
      // Null when the "bas" text must be refused, so there is nothing to compare it with.
      const char* cs;
   };
   // Some "bas" texts break lines where their counterparts do not, so the comparison holds only
   // while the disassembly leaves line numbers out.
   const Pair pairs[] = {
       {"if %a then x() else y() end", "if (%a) x(); else y();"},
       {"if %a then end", "if (%a) {}"},
       {"while %a begin x(); end", "while (%a) x();"},
       {"while %a do x(); end", "while (%a) x();"},
       {"for %i = 0, %i < 3, %i++ do x(); end", "for (%i = 0; %i < 3; %i++) x();"},
       {"%x = 1;;;\nx() y()", "%x = 1; x(); y();"},
       {"x() rem note\nremark()", "x(); remark();"},
       {"sub f(%a, %b)\n return %a <= %b\nend", "function f(%a, %b) { return %a <= %b; }"},
       {"function A::f(%this) return end", "function A::f(%this) { return; }"},
       {"package P function f() end function g() end end",
        "package P { function f() {} function g() {} };"},
       {"switch$ %x case \"a\" or \"b\": y() case \"c\": z() default: w() end",
        "switch$ (%x) { case \"a\" or \"b\": y(); case \"c\": z(); default: w(); }"},
       {"switch %x case 1: break end", "switch (%x) { case 1: break; }"},
       {"datablock D(X : P) a = 1 b[1, 2] = 2; datablock = E end",
        "datablock D(X : P) { a = 1; b[1, 2] = 2; datablock = E; };"},
       {"new X(n) a = 1 new Y() end end", "new X(n) { a = 1; new Y(); };"},
       {"new X(n : p, 1, 2) new Y() end; new Z() end end",
        "new X(n : p, 1, 2) { new Y(); new Z(); };"},
       {"%o.f[1]-- %o.g(1, 2).h = {3, 4}", "%o.f[1]--; %o.g(1, 2).h = {3, 4};"},
       {"%y = e+5 @ 'tag' NL -%a.b", "%y = e + 5 @ 'tag' NL -%a.b;"},
       {"return %a ? %b : %c", "return %a ? %b : %c;"},
       {"x() - 1", nullptr},
   };
   for (const Pair& p : pairs)
   {
      const std::string basCode = code(p.bas, "same.bas");
      if (!p.cs)
      {
         EXPECT_EQ(basCode, "<error>") << p.bas;
         continue;
      }
      // Needed before the comparison: if both texts failed, both sides would be "<error>" and
      // would count as equal.
      EXPECT_NE(basCode, "<error>") << p.bas;
      // The calls differ in text and file name only, so the ending of the name is what selects the
      // syntax.
      EXPECT_EQ(basCode, code(p.cs, "same.cs")) << p.bas;
   }
}

TEST(BasGrammar, FloatsKeepDoublePrecision)
{
   ensureBasReady();
   ConsoleCapture quiet;
   std::unique_ptr<CodeBlock> unit(compileText("%x = 0.1;", "float.bas"));
   ASSERT_NE(unit, nullptr);
   // Stops the test here when the table is empty, as the next line reads its first entry. The
   // assignment stands outside any function, so its constant is looked for in the script's own
   // table.
   ASSERT_EQ(unit->scriptFloatCount, 1u);
   EXPECT_EQ(unit->scriptFloats[0], 0.1);
}

TEST(BasGrammar, SyntaxErrorsPrintOneLine)
{
   ensureBasReady();
   // Marker values: the checks after the loop show that an error in a "bas" text leaves both
   // variables as they were.
   Con::setVariable("$ScriptError", "earlier");
   Con::setIntVariable("$ScriptErrorHash", 7);
   struct Case
   {
      const char* text;
      const char* line;
   };
   const Case cases[] = {
       {"if 1 then x() end;", "errors.bas Line: 1 - Syntax error."},
       {"x()\ny()\n\ncfor", "errors.bas Line: 4 - Syntax error."},
       {"%a = \"open", "errors.bas Line: 1 - Syntax error."},
   };
   for (const Case& c : cases)
   {
      std::vector<std::string> printed;
      EXPECT_EQ(code(c.text, "errors.bas", &printed), "<error>");
      // Comparing the whole list also proves that nothing else was printed.
      EXPECT_EQ(printed, std::vector<std::string>{c.line}) << c.text;
   }
   EXPECT_STREQ(Con::getVariable("$ScriptError"), "earlier");
   EXPECT_EQ(Con::getIntVariable("$ScriptErrorHash"), 7);

   // Without a file name.
   ConsoleCapture capture;
   // The parser is driven by hand from here, so what code() and compileText otherwise prepare is
   // done in this order: pool, earlier result and flag cleared, then the source set and the
   // scanner reset, and only then the parse.
   Compiler::freeCompilerPool();
   clearParseResult();
   gSyntaxError = false;
   BAS::setSource("to", nullptr);
   BAS::resetScanner(nullptr);
   // "to" cannot start a statement, so the parse fails at its first token and returns 1.
   EXPECT_EQ(BAS::parseScript(), 1);
   EXPECT_TRUE(gSyntaxError);
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"Syntax error in input."});
}

TEST(BasGrammar, ItemsBeforeASyntaxErrorSurvive)
{
   ensureBasReady();
   ConsoleCapture quiet;
   Compiler::freeCompilerPool();
   clearParseResult();
   gSyntaxError = false;
   // The stray "end" is the error. The two calls before it stay in the list and c() after it is
   // not added, which gives the count of 2.
   BAS::setSource("a() b() end c()", "partial.bas");
   BAS::resetScanner(nullptr);
   BAS::parseScript();
   EXPECT_TRUE(gSyntaxError);
   U32 count = 0;
   for (StmtNode* s = gStatementList; s; s = s->next)
      ++count;
   EXPECT_EQ(count, 2u);
}

TEST(BasGrammar, DeepNestingIsAnErrorNotACrash)
{
   ensureBasReady();
   std::string ifs;
   // These blocks are not closed either, so the text is wrong at any depth; what counts is that
   // the parser gives up in an orderly way.
   for (int i = 0; i < 6000; ++i)
      ifs += "if 1 then ";
   std::string parens = "%a = " + std::string(20000, '(') + "1" + std::string(20000, ')');
   std::string sums = "%a = 1";
   // Nothing is wrong with this text but its length: the sum has no brackets, yet each "+ 1" makes
   // the expression one level deeper. It is refused for depth alone, as are the balanced brackets
   // above.
   for (int i = 0; i < 20000; ++i)
      sums += " + 1";
   for (const std::string& text : {ifs, parens, sums})
   {
      std::vector<std::string> printed;
      EXPECT_EQ(code(text.c_str(), "deep.bas", &printed), "<error>");
      EXPECT_EQ(printed, std::vector<std::string>{"deep.bas Line: 1 - Syntax error."});
   }
}

} // namespace
