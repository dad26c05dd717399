#pragma once
// The evaluation state: everything the interpreter keeps between
// instructions and between activations, in one object (gEvalState), as the
// compiler keeps its state in CompilerState.  Console files other than the
// interpreter reach it for the variables, the frames and the string stack;
// the script library goes through console.h instead.
//
// Variables: the global dictionary and the stack of local frames, innermost
// last.  Value stacks: one integer and one float stack shared by every
// activation (entry 0 never holds a value: a push writes at ++top), and the
// string stack.  Each activation owns the entries above the tops it found on
// entry; interpreter_local.h gives the rules.  Activations: the unit running,
// how deeply script calls nest, whether a fatal script error is unwinding
// them, and the object declarations open over all of them.
//
// A call's result is no part of the state: the interpreter hands it from the
// callee to its caller explicitly.  Main thread only.

#include "console/consoleDictionary.h"
#include "console/simObject.h"
#include "console/textStack.h"
#include "platform/tVector.h"
#include "platform/types.h"

class CodeBlock;
class Namespace;
class SimObject;

/// One object declaration being built: the new object (null once it is
/// gone: an object taken by a declaration is marked, and its unregistration
/// or destruction clears every open level that holds it) and the position
/// the declaration continues at when it fails.  Opening a level writes every
/// member, and no level above the top is read, so the members have no
/// initialisers: the one EvalState, a static, then starts with its 16 KB of
/// levels zeroed by the loader rather than written by its constructor.
struct ObjectDeclaration
{
   SimObject* object;
   U32 failPosition;
   bool datablock;
};

class EvalState
{
public:
   enum
   {
      ValueStackSize = 1024,
      /// Nested script activations (native calls in between count as nothing).
      MaxCallDepth = 1000,
      /// Object declarations open at once, over all activations.
      MaxDeclarationDepth = 1024,
   };

   // --- variables ------------------------------------------------------------------
   /// The object of the running method (none outside methods).
   SimObject* thisObject = nullptr;
   /// The variable the interpreter's last selection chose.
   Dictionary::Entry* currentVariable = nullptr;
   /// Calls print entering and leaving lines; messages are indented by the frame count.
   bool traceOn = false;
   Dictionary globalVars;
   /// Local frames: the first frameCount are the live ones, innermost
   /// last; the rest are popped frames kept for reuse (with their cells and
   /// buckets), each at the depth it was popped from.
   Vector<Dictionary*> frames;
   U32 frameCount = 0;

   // --- value stacks ---------------------------------------------------------------
   TextStack textStack;
   S64 intStack[ValueStackSize];
   F64 floatStack[ValueStackSize];
   U32 intTop = 0;
   U32 floatTop = 0;

   // --- activations ----------------------------------------------------------------
   /// The unit whose code runs; none when no script runs.
   CodeBlock* runningUnit = nullptr;
   U32 callDepth = 0;
   /// A fatal script error is unwinding every activation; the outermost one
   /// clears it as it returns.
   bool unwinding = false;
   /// Index of the innermost open declaration; 0 means none (entry 0 is unused).
   U32 declarationTop = 0;
   ObjectDeclaration declarations[MaxDeclarationDepth];

   EvalState() = default;
   ~EvalState();
   EvalState(const EvalState&) = delete;
   EvalState& operator=(const EvalState&) = delete;

   /// Gives the new innermost frame, empty.  Frames come and go with every
   /// script call, so emptied ones are kept and reused.  slotCount: the
   /// function's slotted locals, which get cells of the frame (see
   /// Dictionary); 0 for code whose locals go by name.
   Dictionary* pushFrame(StringTableEntry frameName, Namespace* ns, U32 slotCount = 0)
   {
      Dictionary* frame;
      if (frameCount < frames.size())
         frame = frames[frameCount];
      else
      {
         frame = new Dictionary();
         frames.push_back(frame);
      }
      ++frameCount;
      frame->scopeName = frameName;
      frame->scopeNamespace = ns;
      frame->preparedFor = nullptr;
      frame->prepareCells(slotCount);
      return frame;
   }
   /// pushFrame for a script function with slotted locals whose last
   /// activation prepared the next frame (Dictionary::preparedFor, under
   /// the same lookup sequence) and nothing pushed it since: its scope
   /// names, its cells and their parameter names hold, only its slots are
   /// cleared.  Null, nothing done, where the next frame is not so.
   Dictionary* pushPreparedFrame(const void* function, U32 sequence, U32 slotCount)
   {
      Dictionary* const frame = preparedFrame(function, sequence, slotCount);
      if (frame)
         ++frameCount;
      return frame;
   }
   /// The frame pushPreparedFrame would push, not pushed (pushFramePrepared
   /// pushes it), its slots cleared but the first `bound`, which the caller
   /// fills: a call site binds the arguments into its cells before the
   /// function starts.  Nothing else touches the next frame until then.
   [[gnu::always_inline]] Dictionary* preparedFrame(const void* function, U32 sequence,
                                                    U32 slotCount, U32 bound = 0)
   {
      if (frameCount >= frames.size())
         return nullptr;
      Dictionary* const frame = frames[frameCount];
      if (frame->preparedFor != function || frame->preparedSequence != sequence)
         return nullptr;
      if (bound < slotCount)
         frame->clearCellSlots(slotCount);
      else
         frame->unlinkCells();
      return frame;
   }
   /// Pushes the frame preparedFrame gave.
   Dictionary* pushFramePrepared() { return frames[frameCount++]; }
   /// Pushes a frame that shares the variables of the live frame at that index.
   void pushFrameRef(S32 stackIndex);
   void popFrame()
   {
      if (!frameCount)
         return;
      Dictionary* frame = frames[frameCount - 1];
      if (frame->hashTable->owner != frame)
      {
         --frameCount;
         dropSharingFrame();
         return;
      }
      popFunctionFrame();
   }
   /// popFrame of the innermost frame, which is a frame of its own (a
   /// function's always is).
   void popFunctionFrame()
   {
      Dictionary* frame = frames[--frameCount];
      frame->clearFrame();
      // The scope names of a spare frame are never read: a push sets them.
      // Its position is, by a depth error reported where the frame's next
      // activation has made no call yet.
      frame->code = nullptr;
      frame->ip = 0;
   }
   U32 getFrameCount() const { return frameCount; }
   Dictionary* innermostFrame() const { return frameCount ? frames[frameCount - 1] : nullptr; }
   /// The live frame at that index (0 the outermost).
   Dictionary* frameAt(U32 index) const { return frames[index]; }

private:
   /// Deletes the popped frame at index frameCount, which shared another
   /// frame's table, and fills its place with a kept frame.
   void dropSharingFrame();
};

/// The program's one evaluation state.
extern EvalState gEvalState;

inline void Dictionary::forgetSelectedCell()
{
   Entry*& selected = gEvalState.currentVariable;
   if (std::uintptr_t(selected) - std::uintptr_t(hashTable->cells) < hashTable->cellBytes)
      selected = nullptr;
}
