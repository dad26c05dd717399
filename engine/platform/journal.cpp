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

#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformFile.h"
#include "platform/platformLog.h"
#include "platform/platformMutex.h"

namespace {

// Closed until a journal is started; closed at process exit.  The file is
// unbuffered: every value written is on disk at once, and a journal is most
// useful for the run that crashed.
File& journalFile()
{
   static File file;
   return file;
}

/// Guards the journal file: a record posted on another thread is written
/// while the main thread may be adding a value.  Made at the first use and
/// never destroyed.
PlatformMutex* journalMutex()
{
   static PlatformMutex* const mutex = mutexCreate();
   return mutex;
}

/// Reads exactly `size` bytes: a short read is a failure, whatever the
/// file's status says about the end.
bool readExactly(File& file, U32 size, void* buffer)
{
   U32 position = file.getPosition();
   U32 length = file.getSize();
   if (position > length || length - position < size)
      return false;
   if (size == 0)
      return true;
   U32 got = 0;
   file.read(size, buffer, &got);
   return got == size;
}

} // namespace

bool GameInterface::startJournalRecording(const char* fileName)
{
   mutexLock(journalMutex());
   bool opened = journalFile().open(fileName, File::Write) == File::Ok;
   mJournalMode = JournalSave;
   mutexUnlock(journalMutex());
   return opened;
}

bool GameInterface::startJournalPlayback(const char* fileName, bool journalBreak)
{
   mutexLock(journalMutex());
   bool opened = journalFile().open(fileName, File::Read) == File::Ok;
   mJournalBreak = journalBreak;
   mJournalMode = JournalPlay;
   mutexUnlock(journalMutex());
   return opened;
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
   File& file = journalFile();
   U32 start = file.getPosition();
   if (!readExactly(file, sizeof(GameEvent), buffer))
   {
      // The end of a journal is a record boundary; anything else is damage.
      if (file.getSize() != start)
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
   if (!readExactly(file, buffer->size - sizeof(GameEvent), buffer + 1))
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
   if (mJournalBreak && file.getPosition() == file.getSize())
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
   if (size == 0)
      return true;
   mutexLock(journalMutex());
   bool written = journalFile().write(size, bytes) == File::Ok;
   mutexUnlock(journalMutex());
   return written;
}

bool journalRead(U32 size, void* buffer)
{
   if (!Game || !Game->isJournalReading())
      return false;
   return readExactly(journalFile(), size, buffer);
}

U32 journalSize() { return journalFile().getSize(); }

bool journalWriteString(const char* text)
{
   U32 length = text ? U32(strLength(text)) : 0;
   if (length > 255)
      length = 255;
   U8 count = U8(length);
   // One lock over both parts: no record posted meanwhile comes between them.
   mutexLock(journalMutex());
   bool written = journalWrite(1, &count) && journalWrite(length, text);
   mutexUnlock(journalMutex());
   return written;
}

void journalReadString(char buffer[256])
{
   U8 length = 0;
   if (!journalRead(1, &length))
   {
      buffer[0] = 0;
      return;
   }
   // A journal that ends inside the text leaves zeros, never stale bytes.
   memFill(buffer, 0, length + 1);
   U32 got = 0;
   journalFile().read(length, buffer, &got);
}

void journalWriteU32(U32 value) { journalWrite(sizeof(value), &value); }

bool journalReadU32(U32* value) { return journalRead(sizeof(*value), value); }
