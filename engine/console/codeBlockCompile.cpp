// Compiling script text: to a compiled file, or into a unit in memory.
//
// Both run the grammar chosen by the file name, then the size pass over the
// parse result, then the emission pass.  A compiled file gets its constant
// tables written between the two passes, exactly as the size pass left them:
// anything the emission pass adds later (function parameter names) lies
// beyond the written string block and loads as the empty identifier.
#include "console/codeBlock.h"

#include "console/ast.h"
#include "console/console.h"
#include "core/resourceFacade.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"

namespace {

const ScriptGrammar* sCompilingGrammar = nullptr;

/// Runs the grammar for the file over the script; the result is left in the
/// parse result and the syntax-error flag.  False when no grammar exists.
bool parseScriptText(const char* fileName, const char* script)
{
   ScriptGrammar* grammar = grammarForFile(fileName);
   // Console start-up registers the grammars: compiling before it is a
   // program error, not a script error.
   AssertISV(grammar, formatAssertText("CodeBlock::compile - no parser available for '%s'!",
                                       fileName ? fileName : ""));
   if (!grammar)
      return false;
   sCompilingGrammar = grammar;
   grammar->setSource(script, fileName);
   grammar->resetScanner(nullptr);
   grammar->parseScript();
   return true;
}

} // namespace

const ScriptGrammar* currentGrammar()
{
   return sCompilingGrammar ? sCompilingGrammar : grammarForFile(nullptr);
}

bool CodeBlock::generateCode(StmtNode* statements, ByteBuffer* fileOut)
{
   using namespace Compiler;

   resetCompilerTables();
   resetLineEntries();
   setCodeBlockBeingCompiled(this);

   // The emitted code, then its closing Return.
   S64 sized = S64(statements ? sizeStatementList(statements, 0) : 0) + sizePassAdjustment();
   wordCount = U32(sized > 0 ? sized + 1 : 1);
   lineEntryCount = Compiler::lineEntryCount();
   code = static_cast<CodeWord*>(
       memAlloc((U64(wordCount) + 2 * U64(lineEntryCount)) * sizeof(CodeWord)));
   lineEntries = code + wordCount;

   if (fileOut)
   {
      // Most code words take one byte in the file.
      fileOut->reserve(globalStrings().totalSize + functionStrings().totalSize +
                       8 * (globalFloats().count() + functionFloats().count()) + 2 * wordCount +
                       8 * lineEntryCount + 64);
      globalStrings().write(*fileOut);
      functionStrings().write(*fileOut);
      globalFloats().write(*fileOut);
      functionFloats().write(*fileOut);
   }
   else
   {
      scriptStrings = globalStrings().build();
      scriptStringsSize = globalStrings().totalSize;
      bodyStrings = functionStrings().build();
      bodyStringsSize = functionStrings().totalSize;
      scriptFloats = globalFloats().build();
      scriptFloatCount = globalFloats().count();
      bodyFloats = functionFloats().build();
      bodyFloatCount = functionFloats().count();
   }

   resetLineEntries();
   CodeStream out(code, wordCount - 1);
   emitStatementList(statements, out, 0, 0);
   setCodeBlockBeingCompiled(nullptr);
   if (out.position() != wordCount - 1)
   {
      // A code generator fault, not a script error: the code is incomplete
      // or (had the stream not refused the extra words) would have overrun.
      Con::errorf("CodeBlock::compile - precompile size mismatch, a precompile/compile function "
                  "pair is probably mismatched.");
      return false;
   }
   code[wordCount - 1] = Op::Return;

   if (fileOut)
   {
      fileOut->writeU32(wordCount);
      fileOut->writeU32(lineEntryCount);
      for (U32 i = 0; i < wordCount; ++i)
         fileOut->writeCodeWord(U32(code[i]));
      for (U32 i = 0; i < lineEntryCount * 2; ++i)
         fileOut->writeU32(U32(lineEntries[i]));
      identifierFixups().write(*fileOut);
   }
   return true;
}

bool CodeBlock::compileToBuffer(const char* name, const char* script, ByteBuffer& out)
{
   gSyntaxError = false;
   Compiler::freeCompilerPool();
   Compiler::setIdentifierHook(Compiler::recordIdentifier);
   clearParseResult();

   bool compiled = parseScriptText(name, script) && !gSyntaxError;
   if (compiled)
   {
      setFileName(name, false);
      const U32 start = out.size();
      out.writeU32(Version);
      compiled = generateCode(gStatementList, &out);
      if (!compiled)
         out.truncate(start);
   }

   sCompilingGrammar = nullptr;
   clearParseResult();
   Compiler::freeCompilerPool();
   // A unit compiled to a file keeps no code: its caller loads the file.
   freeData();
   return compiled;
}

bool CodeBlock::compile(const char* codeFileName, const char* name, const char* script)
{
   ByteBuffer bytes;
   if (!compileToBuffer(name, script, bytes))
      return false;
   FileStream stream;
   if (!ResourceFacade::openFileForWrite(stream, codeFileName, FileStream::ModeWrite))
      return false;
   bool ok = stream.write(bytes.size(), bytes.data()) && stream.flush();
   stream.close();
   return ok;
}

bool CodeBlock::compileInMemory(const char* name, const char* script)
{
   Compiler::setIdentifierHook(Compiler::identityIdentifier);
   Compiler::freeCompilerPool();
   setFileName(name, false);
   if (fileName)
      linkIntoList();

   clearParseResult();
   bool compiled = parseScriptText(name, script) && gStatementList &&
                   generateCode(gStatementList, nullptr);
   sCompilingGrammar = nullptr;
   clearParseResult();
   Compiler::freeCompilerPool();
   if (compiled)
      annotateCode();
   if (compiled && lineEntryCount)
      prepareLineTable();
   return compiled;
}
