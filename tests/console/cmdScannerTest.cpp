// Tokens of the "cs" scanner, escape sequences in literals, comments, line
// counting and the syntax-error report.
#include "compilerTestHelpers.h"
#include "consoleEnvironment.h"

#include "console/cmdScanner.h"
#include "console/escapeSequences.h"

#include "cmdgram.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace compilerTest;

namespace {

/// Each token as "kind:value" (value by token class), ending at kind 0.
std::vector<std::string> scan(const char* text)
{
   ensureCompilerReady();
   Compiler::freeCompilerPool();
   CMD::setSource(text, "scan.cs");
   CMD::resetScanner(nullptr);
   std::vector<std::string> tokens;
   for (int guard = 0; guard < 100; ++guard)
   {
      TokenValue v;
      S32 kind = CMD::nextToken(v);
      if (kind <= 0)
         break;
      std::string value;
      switch (kind)
      {
      case VAR:
      case IDENT: value = v.s; break;
      case STRATOM:
      case TAGATOM: value = std::string("\"") + v.s + "\""; break;
      case FLTCONST:
      {
         char buf[64];
         std::snprintf(buf, sizeof(buf), "%.17g", v.f);
         value = buf;
         break;
      }
      case ILLEGAL_TOKEN: break;
      default: value = std::to_string(v.i); break;
      }
      tokens.push_back(std::to_string(kind) + ":" + value);
   }
   return tokens;
}

std::string joined(const std::vector<std::string>& tokens)
{
   std::string all;
   for (const std::string& t : tokens)
      all += (all.empty() ? "" : " ") + t;
   return all;
}

} // namespace

TEST(CmdScanner, TokensAndValues)
{
   struct Case
   {
      const char* text;
      const char* tokens;
   };
   // Kinds: 285 integer, 291 float, 287 variable, 288 identifier, 289 string,
   // 290 tagged string, 283 illegal; keywords carry their line.
   const Case cases[] = {
      {"%x=1;", "287:%x 61:61 285:1 59:59"},
      {"%x==1", "287:%x 308:308 285:1"},
      {"1.5", "291:1.5"},
      {"1.", "285:1 46:46"},
      {".5", "291:0.5"},
      {"e+5 E-3", "291:0 291:0"},
      {"E5 e7", "288:E5 288:e7"},
      {"1e5", "291:100000"},
      {"0x1F 0XfF", "285:31 285:255"},
      {"0xg", "285:0 288:xg"},
      {"0.1", "291:0.10000000149011612"},
      {"$a::b::c", "287:$a::b::c"},
      {"$a: %a:b", "287:$a 58:58 287:%a:b"},
      {"a::b", "288:a 315:315 288:b"},
      {"iffy if IF", "288:iffy 265:1 288:IF"},
      {"switch$ switch", "278:1 276:1"},
      {"true false", "285:1 285:0"},
      {"a NL b TAB c SPC d @ e", "288:a 64:10 288:b 64:9 288:c 64:32 288:d 64:0 288:e"},
      {"NLx nl", "288:NLx 288:nl"},
      {"!$= $= <<= >>= |= || |", "319:319 314:314 305:305 306:306 304:304 313:313 124:124"},
      {"++ -- *= /= %= &= ^=", "293:293 292:292 299:299 300:300 301:301 302:302 303:303"},
      {"'tag' \"str\"", "290:\"tag\" 289:\"str\""},
      {"$1x", "283:"},
      {"$1", "283: 285:1"},
      {"%1", "37:37 285:1"},
      {"# \xFF", "283: 283:"},
      {"\"abc\nx", "283: 288:abc 288:x"},
      {"or break return else while do for continue function new datablock case default package namespace",
       "279:1 261:1 267:1 262:1 268:1 269:1 274:1 263:1 258:1 260:1 275:1 277:1 273:1 280:1 281:1"},
      {"a // comment\nb", "288:a 288:b"},
      // Text that starts a longer token and falls short of it.
      {"1e 2e+ 3.5e- .5e", "285:1 288:e 285:2 288:e 43:43 291:3.5 288:e 45:45 291:0.5 288:e"},
      {"0x 0X;", "285:0 288:x 285:0 288:x 59:59"},
      {"$a:: %b:c: $1x:", "287:$a 315:315 287:%b:c 58:58 283: 58:58"},
      {"!$a !$ %9 $9", "33:33 287:$a 33:33 283: 37:37 285:9 283: 285:9"},
      {"\"ab\\\n'cd", "283: 288:ab 283: 283: 288:cd"},
      {"a /* x \n */ b", "288:a 288:b"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(folded(joined(scan(c.text))), folded(c.tokens)) << c.text;
}

TEST(CmdScanner, KeywordsCarryTheirLine)
{
   EXPECT_EQ(joined(scan("\n\nwhile /*\n\n*/ if\r\rfor")), "268:3 265:5 274:5");
}

TEST(CmdScanner, StringLiteralEscapes)
{
   std::vector<std::string> t = scan("\"\\c0hello\" \"a\\c0\" \"q\\\"\\\\\\n\\x41\"");
   ASSERT_EQ(t.size(), 3u);
   EXPECT_EQ(t[0], std::string("289:\"\x02\x01hello\""));
   EXPECT_EQ(t[1], std::string("289:\"a\x01\""));
   EXPECT_EQ(t[2], std::string("289:\"q\"\\\nA\""));
}

TEST(CmdScanner, MalformedEscapeEndsTheTokenStream)
{
   EXPECT_EQ(joined(scan("a \"ab\\x4\" b c")), "288:a");
   EXPECT_EQ(joined(scan("a \"\\cz\" b")), "288:a");
}

TEST(CmdScanner, LongTokensAndLines)
{
   // Tokens longer than the scanner's buffer and lines longer than one input
   // chunk.
   std::string big = "\"" + std::string(100000, 'x') + "\"";
   std::vector<std::string> t = scan((big + " " + std::string(20000, 'y')).c_str());
   ASSERT_EQ(t.size(), 2u);
   EXPECT_EQ(t[0].size(), 100000u + 6);
   EXPECT_EQ(t[1].size(), 20000u + 4);
}

TEST(CmdScanner, UnterminatedCommentIsReported)
{
   ConsoleCapture capture;
   gSyntaxError = false;
   EXPECT_EQ(joined(scan("a /* never\nclosed")), "288:a");
   EXPECT_TRUE(gSyntaxError);
   EXPECT_EQ(capture.texts().at(0), "scan.cs Line: 2 - unexpected end of file found in comment");
}

TEST(EscapeSequences, CollapseAndExpand)
{
   struct Case
   {
      const char* text;
      const char* collapsed;
   };
   const Case cases[] = {
      {"a\\tb\\nc\\rd", "a\tb\nc\rd"},
      {"\\x41\\x7a", "Az"},
      {"\\c1\\c9\\cr\\cp\\co", "\x02\x0e\x0f\x10\x11"},
      {"x\\c0", "x\x01"},
      {"\\c0", "\x02\x01"},
      {"\\q\\'\\\\", "q'\\"},
   };
   for (const Case& c : cases)
   {
      char buffer[64];
      std::strcpy(buffer, c.text);
      EXPECT_TRUE(collapseEscapeSequences(buffer)) << c.text;
      EXPECT_STREQ(buffer, c.collapsed) << c.text;
   }
   for (const char* bad : {"\\x4", "\\xg0", "\\cx", "\\c"})
   {
      char buffer[16];
      std::strcpy(buffer, bad);
      EXPECT_FALSE(collapseEscapeSequences(buffer)) << bad;
   }

   char out[128];
   expandEscapeSequences(out, "a\tb\n\r\"'\\\x01\x0b\x11\x1f\x7f");
   EXPECT_STREQ(out, "a\\tb\\n\\r\\\"\\'\\\\\\c0\\c7\\co\\x1F\x7f");

   // Round trip of every byte value, a leading byte 1 excepted.
   char all[256];
   for (int b = 1; b < 256; ++b)
      all[b - 1] = char(b == 1 ? 'x' : b);
   all[255] = 0;
   std::vector<char> expanded(4 * 256 + 1);
   expandEscapeSequences(expanded.data(), all);
   ASSERT_TRUE(collapseEscapeSequences(expanded.data()));
   EXPECT_STREQ(expanded.data(), all);
}

TEST(CmdScanner, SyntaxErrorReport)
{
   ensureCompilerReady();
   Con::setVariable("$ScriptError", "");
   ConsoleCapture capture;
   std::vector<U8> bytes = compileToBytes("%a = 1;\n%b = ;\n%c = 3;\n", "dir/report.cs");
   EXPECT_TRUE(bytes.empty());
   const std::vector<std::string> expected = {
      "dir/report.cs Line: 2 - parse error",
      ">>> Advanced script error report.  Line 2.",
      ">>> Some error context, with ## on sides of error halt:",
      "%a = 1;\n%b = ;\n##%##c = 3;\n",
      ">>> Error report complete.\n",
   };
   EXPECT_EQ(capture.texts(), expected);
   EXPECT_STREQ(Con::getVariable("$ScriptError"), "dir/report.cs Line: 2 - Syntax error.");
   // The counter starts at 1000 in a fresh process (CTest runs each test in
   // one) and is never reset.
   const S32 first = Con::getIntVariable("$ScriptErrorHash");
   EXPECT_GE(first, 1000);

   // A second error appends a line and counts on.
   compileToBytes("x(", "second.cs");
   EXPECT_STREQ(Con::getVariable("$ScriptError"),
                "dir/report.cs Line: 2 - Syntax error.\nsecond.cs Line: 1 - Syntax error.");
   EXPECT_EQ(Con::getIntVariable("$ScriptErrorHash"), first + 1);
   // An error at the very end marks the terminator, which ends the context.
   EXPECT_EQ(capture.texts().at(8), "x(##");
}

TEST(CmdScanner, ErrorContextLimitsAndLineEnds)
{
   ensureCompilerReady();
   ConsoleCapture capture;
   // Carriage-return-only line ends: everything is line 1, and each lone
   // carriage return of the context is shown as a line feed.
   compileToBytes("%a = 1;\r%b = ;\r%c = 3;", "cr.cs");
   ASSERT_GE(capture.texts().size(), 4u);
   EXPECT_EQ(capture.texts()[0], "cr.cs Line: 1 - parse error");
   EXPECT_EQ(capture.texts()[3], "%a = 1;\n%b = ;\n%c = 3;##");

   // Far text before the error is cut at a line break more than 256 bytes
   // back; text after it is cut at 511 bytes.
   capture.clear();
   std::string text = "//" + std::string(300, 'a') + "\n//" + std::string(300, 'b') +
                      "\n%x = ;\n" + std::string(2000, 'c');
   compileToBytes(text.c_str(), "far.cs");
   ASSERT_GE(capture.texts().size(), 4u);
   const std::string context = capture.texts()[3];
   EXPECT_EQ(context, "//" + std::string(300, 'b') + "\n%x = ;\n##c##" + std::string(511, 'c'));
}
