#pragma once
// MessageVector: an ordered list of tagged text lines (a chat or log
// buffer) that knows nothing of drawing.
//
// Views follow it as spectators: a plain function and a pointer-sized key
// (the view itself), called synchronously after each change, when the
// vector is already consistent (a line added is in place, a line removed is
// gone).  A new spectator is told LineAdded for every line already present,
// so it catches up; one that leaves is told LineRemoved for every line, last
// first, so it can empty its own records.  When the vector leaves the
// simulation each spectator gets LineRemoved for every line and then
// VectorRemoved, and the vector forgets them.  The vector never owns its
// spectators: a spectator must unregister before it goes.
//
// The vector owns its line texts.  Indexes given to insertLine and
// deleteLine are the caller's to check; the script methods check them.

#include "console/simObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class MessageVector : public SimObject
{
   typedef SimObject Parent;

public:
   enum MessageCode : U32
   {
      LineAdded = 0,
      LineRemoved = 1,
      VectorRemoved = 2,
   };
   typedef void (*SpectatorCallback)(void* key, MessageCode code, U32 argument);

   struct Line
   {
      std::unique_ptr<char[]> text;
      S32 tag = 0;
   };
   struct Spectator
   {
      SpectatorCallback callback = nullptr;
      void* key = nullptr;
   };

   MessageVector() = default;
   DECLARE_CONOBJECT(MessageVector);

   bool onAdd() override;
   void onRemove() override;

   /// index must lie in 0..count.
   virtual void insertLine(U32 index, const char* text, S32 tag);
   /// index must lie below count.
   virtual void deleteLine(U32 index);

   /// Nothing when the key is registered already.
   void registerSpectator(SpectatorCallback callback, void* key);
   /// An error when the key is not registered.
   void unregisterSpectator(void* key);
   /// Writes the lines as text under the script path rule; false when the
   /// file cannot be opened.
   bool dump(const char* fileName, const char* header);

   U32 getNumLines() const { return U32(mLines.size()); }
   const Line& getLine(U32 index) const { return mLines[index]; }
   /// The first line (from the front) with the tag; -1 when none.
   S32 findLineByTag(S32 tag) const;

private:
   void notifyAll(MessageCode code, U32 argument);

   std::vector<Line> mLines;
   std::vector<Spectator> mSpectators;
};
