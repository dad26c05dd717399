// The journal: recording every posted event record (and the values other
// parts add) to a file, and playing such a file back.
//
// Playback replays a recorded run only if the run is deterministic given its
// events: the recorded records stand in for the frame's event sources, and
// every value a part journaled is read back by the same part at the same
// point.  Records arrive in three places, matching where they were posted:
// queueJournalFrame takes the records the frame's sources posted (up to the
// frame's time event), a handler's post takes the record it made, and
// readJournalEvent takes one record on request.
#include "platform/gameInterface.h"

#include "core/fileStream.h"
#include "platform/platformAssert.h"
#include "platform/platformLog.h"

namespace {

// Closed until a journal is started; closed (and flushed) at process exit.
FileStream& journalStream()
{
   static FileStream stream;
   return stream;
}

/// Reads exactly `size` bytes: a short read is a failure, whatever the
/// stream's status says about the end.
bool readExactly(Stream& stream, U32 size, void* buffer)
{
   U32 position = stream.getPosition();
   U32 length = stream.getStreamSize();
   if (position > length || length - position < size)
      return false;
   return stream.read(size, buffer) && stream.getPosition() == position + size;
}

} // namespace

Stream* getJournalStream() { return &journalStream(); }

bool GameInterface::startJournalRecording(const char* fileName)
{
   mJournalMode = JournalSave;
   return journalStream().open(fileName, FileStream::ModeWrite);
}

bool GameInterface::startJournalPlayback(const char* fileName, bool journalBreak)
{
   mJournalMode = JournalPlay;
   mJournalBreak = journalBreak;
   return journalStream().open(fileName, FileStream::ModeRead);
}

void GameInterface::onJournalReadFailed()
{
   if (mJournalBreak)
      mRunning = false;
   else
      mJournalMode = JournalOff;
}

bool GameInterface::readJournalRecord(GameEvent* buffer, S32 expectedType)
{
   FileStream& stream = journalStream();
   U32 start = stream.getPosition();
   if (!readExactly(stream, sizeof(GameEvent), buffer))
   {
      // The end of a journal is a record boundary; anything else is damage.
      if (stream.getStreamSize() != start)
         Log::errorf("Journal: the last record is cut short at byte %u", start);
      onJournalReadFailed();
      return false;
   }
   if (!isValidEventSize(*buffer))
   {
      Log::errorf("Journal: bad record of type %u and size %u at byte %u", buffer->type,
                  buffer->size, start);
      onJournalReadFailed();
      return false;
   }
   if (!readExactly(stream, buffer->size - sizeof(GameEvent), buffer + 1))
   {
      Log::errorf("Journal: the last record is cut short at byte %u", start);
      onJournalReadFailed();
      return false;
   }
   if (expectedType >= 0 && buffer->type != U32(expectedType))
   {
      Log::errorf("Journal: the game posted an event of type %d where the journal holds type %u "
                  "(byte %u); playback stopped",
                  expectedType, buffer->type, start);
      onJournalReadFailed();
      return false;
   }
   if (mJournalBreak && stream.getPosition() == stream.getStreamSize())
      debugBreak();
   return true;
}

bool GameInterface::readJournalEvent()
{
   if (mJournalMode != JournalPlay)
      return false;
   alignas(GameEvent) static U8 recorded[MaxEventSize];
   GameEvent* record = reinterpret_cast<GameEvent*>(recorded);
   if (!readJournalRecord(record))
      return false;
   dispatchEvent(record);
   return true;
}

void GameInterface::queueJournalFrame()
{
   alignas(GameEvent) static U8 recorded[MaxEventSize];
   GameEvent* record = reinterpret_cast<GameEvent*>(recorded);
   while (mJournalMode == JournalPlay && mRunning && readJournalRecord(record))
   {
      queueEvent(record);
      if (record->type == TimeEventType)
         break;
   }
}

bool journalWrite(U32 size, const void* bytes)
{
   if (!Game || !Game->isJournalWriting())
      return false;
   // On disk at once: a journal is most useful for the run that crashed.
   return journalStream().write(size, bytes) && journalStream().flush();
}

bool journalRead(U32 size, void* buffer)
{
   if (!Game || !Game->isJournalReading())
      return false;
   return readExactly(journalStream(), size, buffer);
}

void journalWriteU32(U32 value) { journalWrite(sizeof(value), &value); }

bool journalReadU32(U32* value) { return journalRead(sizeof(*value), value); }
