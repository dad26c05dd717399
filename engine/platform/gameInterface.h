#pragma once
// The game interface: the process's application object and its event queue.
//
// Everything that reaches the program from outside the simulation (input, a
// mouse move, a packet, the passing of time, a quit request, text to run as
// script) is packed into a self-describing event record, posted from wherever
// it arises (any thread) and dispatched once per frame, by type, to one
// virtual handler on the main thread.  Records posted while a frame's events
// are being processed, also by the handlers themselves, wait for the next
// frame.
//
// Exactly one object of a class derived from GameInterface exists while the
// game runs; its constructor makes it `Game`.  Before one is constructed
// `Game` is null and nothing can be posted.

#include "core/tVector.h"
#include "platform/types.h"

class Stream;

/// Header of every event record; `size` is the whole record's size in bytes.
struct GameEvent
{
   U16 type;
   U16 size;
};

enum GameEventType : U16
{
   InputEventType = 0,
   MouseMoveEventType = 1,
   PacketReceiveEventType = 2,
   TimeEventType = 3,
   QuitEventType = 4,
   ConsoleEventType = 5,
   ScriptEventType = 6,
   TCPReceiveEventType = 7,
   TCPAcceptEventType = 8,
   TCPNotifyEventType = 9,
};

struct TimeEvent
{
   GameEvent header;
   U32 elapsedTime;  ///< real milliseconds since the previous time event
};
static_assert(sizeof(TimeEvent) == 8);

struct QuitEvent
{
   GameEvent header;
};
static_assert(sizeof(QuitEvent) == 4);

/// Text to run as script, always terminated within its 512 bytes.
struct ScriptEvent
{
   GameEvent header;
   char text[512];
};
static_assert(sizeof(ScriptEvent) == 516);

class GameInterface
{
public:
   enum JournalMode
   {
      JournalOff = 0,
      JournalSave = 1,
      JournalPlay = 2,
   };

   GameInterface();
   virtual ~GameInterface();
   GameInterface(const GameInterface&) = delete;
   GameInterface& operator=(const GameInterface&) = delete;

   virtual int main(int argc, const char** argv);

   virtual void killTextures() {}
   virtual void resurrectTextures() {}
   virtual void invalidateCanvas() {}

   /// Copies the record (its size field gives the length) into the queue.
   /// While a journal plays back, every record but a quit is dropped.
   void postEvent(const GameEvent* event);
   /// Dispatches and frees every record posted since the previous call.
   void processEvents();
   /// Calls the record's handler; nothing while not running or while an
   /// assertion is being reported, or for an unknown type.
   void dispatchEvent(const GameEvent* event);

   virtual void handleInputEvent(const GameEvent*) {}
   virtual void handleMouseMoveEvent(const GameEvent*) {}
   virtual void handlePacketEvent(const GameEvent*) {}
   virtual void handleTimeEvent(const GameEvent*) {}
   virtual void handleQuitEvent(const GameEvent*) {}
   virtual void handleConsoleEvent(const GameEvent*) {}
   virtual void handleScriptEvent(const GameEvent*) {}
   virtual void handleTCPReceiveEvent(const GameEvent*) {}
   virtual void handleTCPAcceptEvent(const GameEvent*) {}
   virtual void handleTCPNotifyEvent(const GameEvent*) {}

   bool isRunning() const { return mRunning; }
   void setRunning(bool running) { mRunning = running; }

   JournalMode getJournalMode() const { return mJournalMode; }
   bool isJournalWriting() const { return mJournalMode == JournalSave; }
   bool isJournalReading() const { return mJournalMode == JournalPlay; }
   /// The journal's stream; null until a journal is started.
   Stream* getJournalStream() const { return mJournalStream; }

   /// When set, the program starts itself again after quitting.
   bool getRestart() const { return mRestart; }
   void setRestart(bool restart) { mRestart = restart; }

protected:
   JournalMode mJournalMode = JournalOff;
   Stream* mJournalStream = nullptr;

private:
   bool mRunning = true;
   bool mRestart = false;
   Vector<GameEvent*> mEvents[2];
   U32 mCurrent = 0;  ///< index of the vector that receives posts
};

/// The one game interface, or null before it is constructed.
extern GameInterface* Game;

// Values other parts add to a journal: written only while recording, read
// only while playing back (a read outside playback gives false).
void journalWriteU32(U32 value);
void journalWriteBytes(U32 size, const void* bytes);
bool journalReadU32(U32* value);
bool journalReadBytes(U32 size, void* buffer);
