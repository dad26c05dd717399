// Tab completion of console input.  The first press on a line remembers the
// typed prefix; each further press on the line the previous press produced
// moves to the next (or previous) candidate with that prefix.
//
// The object whose methods are being completed is remembered by id, not by
// pointer: ids are never reused, so an object deleted between two presses is
// simply not found again and completion falls back to global functions.

#include "console/console.h"

#include "console/consoleDictionary.h"
#include "console/consoleNamespace.h"
#include "console/evalState.h"
#include "platform/platform.h"

namespace Con {

namespace {

constexpr U32 MaxCompletionLength = 4096;

struct CompletionState
{
   char lastResult[MaxCompletionLength] = {};
   U32 baseStart = 0;
   U32 baseLength = 0;
   bool haveObject = false;
   U32 objectId = 0;
};

CompletionState& completion()
{
   static CompletionState state;
   return state;
}

bool isWordBreak(char c) { return c == ' ' || c == '(' || c == '.'; }

SimObject* completionObject(const CompletionState& c)
{
   const SimServices& sim = getSimServices();
   if (!c.haveObject || !sim.findObject)
      return nullptr;
   char idText[16];
   strFormat(idText, sizeof(idText), "%u", c.objectId);
   return sim.findObject(idText);
}

/// Starts a new completion; false when the text before the '.' names no object.
bool startCompletion(CompletionState& c, const char* line, U32 cursor)
{
   strFormat(c.lastResult, sizeof(c.lastResult), "%s", line);
   U32 start = cursor;
   while (start > 0 && !isWordBreak(line[start - 1]))
      start--;
   c.baseStart = start;
   c.baseLength = cursor - start;
   c.haveObject = false;

   if (start == 0 || line[start - 1] != '.')
      return true;

   U32 nameEnd = start - 1;
   U32 nameStart = nameEnd;
   while (nameStart > 0 && line[nameStart - 1] != ' ' && line[nameStart - 1] != '(')
      nameStart--;
   if (nameStart == nameEnd)
      return false;

   const SimServices& sim = getSimServices();
   if (!sim.findObject || !sim.getId)
      return false;
   char name[MaxCompletionLength];
   strFormat(name, sizeof(name), "%.*s", S32(nameEnd - nameStart), line + nameStart);
   SimObject* object = sim.findObject(name);
   if (!object)
      return false;
   c.haveObject = true;
   c.objectId = sim.getId(object);
   return true;
}

} // namespace

U32 tabComplete(char* inputBuffer, U32 cursorPos, U32 maxResultLength, bool forwardTab)
{
   if (!inputBuffer || !inputBuffer[0])
      return cursorPos;
   if (maxResultLength > MaxCompletionLength)
      maxResultLength = MaxCompletionLength;
   U32 length = U32(strLength(inputBuffer));
   if (cursorPos > length)
      cursorPos = length;

   CompletionState& c = completion();
   if (strCompare(inputBuffer, c.lastResult) != 0 && !startCompletion(c, inputBuffer, cursorPos))
      return cursorPos;
   if (c.baseStart > cursorPos)
      return cursorPos;

   inputBuffer[cursorPos] = 0;
   const char* word = inputBuffer + c.baseStart;
   StringTableEntry candidate = nullptr;
   SimObject* object = completionObject(c);
   const SimServices& sim = getSimServices();
   if (object && sim.getNamespace)
   {
      if (Namespace* ns = sim.getNamespace(object))
         candidate = ns->tabComplete(word, c.baseLength, forwardTab);
   }
   else if (word[0] == '$')
      candidate = gEvalState.globalVars.tabComplete(word, c.baseLength, forwardTab);
   else
      candidate = Namespace::global()->tabComplete(word, c.baseLength, forwardTab);

   U32 newCursor = cursorPos;
   if (candidate && maxResultLength > c.baseStart + 1)
   {
      strFormat(inputBuffer + c.baseStart, maxResultLength - c.baseStart, "%s", candidate);
      newCursor = U32(strLength(inputBuffer));
   }
   strFormat(c.lastResult, sizeof(c.lastResult), "%s", inputBuffer);
   return newCursor;
}

} // namespace Con
