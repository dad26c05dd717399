// Any bytes as a journal: played back frame by frame through a game whose
// handlers read every record they are handed, read journaled values, and
// post from a handler (so a replay can also fall out of step), until the
// playback ends.  Runs once without and once with the break flag.
#include "core/stringTable.h"
#include "platform/gameInterface.h"
#include "fuzzFiles.h"

#include <cstring>

namespace {

/// Touches every byte a handler may read, so that sanitizers see any record
/// that is shorter than its type says.
struct PlaybackGame : GameInterface
{
   U32 sum = 0;

   void touch(const GameEvent* event)
   {
      const U8* bytes = reinterpret_cast<const U8*>(event);
      for (U32 i = 0; i < event->size; ++i)
         sum += bytes[i];
   }
   void handleInputEvent(const GameEvent* e) override { touch(e); }
   void handleMouseMoveEvent(const GameEvent* e) override { touch(e); }
   void handlePacketEvent(const GameEvent* e) override { touch(e); }
   void handleTimeEvent(const GameEvent* e) override
   {
      touch(e);
      U32 value;
      journalReadU32(&value);
      if (reinterpret_cast<const TimeEvent*>(e)->elapsedTime & 1)
      {
         ScriptEvent script = {};
         script.header = {ScriptEventType, sizeof(ScriptEvent)};
         postEvent(&script.header);
      }
   }
   void handleQuitEvent(const GameEvent*) override { setRunning(false); }
   void handleConsoleEvent(const GameEvent* e) override
   {
      touch(e);
      sum += U32(strnlen(reinterpret_cast<const ConsoleEvent*>(e)->data, e->size - 4));
   }
   void handleScriptEvent(const GameEvent* e) override
   {
      sum += U32(strnlen(reinterpret_cast<const ScriptEvent*>(e)->text, 512));
   }
   void handleTCPReceiveEvent(const GameEvent* e) override { touch(e); }
   void handleTCPAcceptEvent(const GameEvent* e) override { touch(e); }
   void handleTCPNotifyEvent(const GameEvent* e) override { touch(e); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (StringTable::create(), true);
   static ScratchFile scratch("/tmp/fuzzJournalXXXXXX");
   (void)started;
   if (size > 1 << 20)
      return 0;
   scratch.write(data, size);

   for (bool journalBreak : {false, true})
   {
      PlaybackGame game;
      if (!game.startJournalPlayback(scratch.path.c_str(), journalBreak))
         abort();
      // Every frame takes at least one record, so the journal bounds the frames.
      while (game.isRunning() && game.isJournalReading())
      {
         game.queueJournalFrame();
         game.processEvents();
      }
      game.readJournalEvent();
   }
   return 0;
}
