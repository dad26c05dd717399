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
//
// Threads: postEvent (and the journal writes it makes) may run on any thread;
// everything else belongs to the main thread, and a thread that posts must
// be done before the game interface goes.  The two queues and the journal
// file are guarded by locks; the journal's mode and the flag that says which
// thread is running a frame's handlers, which every post reads, are atomic.

#include "platform/platformNet.h"
#include "platform/tVector.h"
#include "platform/types.h"

#include <atomic>
#include <cstddef>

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

// The records below are byte-exact: they are also the journal's file format.
// Fields are little-endian and packed as listed.

/// A key, button or axis of an input device; the field values are the input
/// manager's.
struct InputEvent
{
   GameEvent header;
   U32 deviceInst;
   F32 fValue;
   U16 deviceType;
   U16 objType;
   U16 ascii;
   U16 objInst;
   U8 action;
   U8 pad;
   U16 modifier;
};
static_assert(sizeof(InputEvent) == 24);

struct MouseMoveEvent
{
   GameEvent header;
   S32 xPos;
   S32 yPos;
   U8 modifier;  ///< the low byte of the modifier word
   U8 pad[3];
};
static_assert(sizeof(MouseMoveEvent) == 16);

/// A packet from the loopback device: the sender and the packet's bytes.
/// Only the first header.size - PacketHeadSize bytes of `data` are present.
struct PacketReceiveEvent
{
   static constexpr U32 PacketHeadSize = 20;
   /// The largest packet one record can carry: its size field is 16 bits.
   static constexpr U32 MaxPacketDataSize = 0xFFFF - PacketHeadSize;

   GameEvent header;
   NetAddress sourceAddress;
   U8 data[MaxPacketDataSize];
};
static_assert(offsetof(PacketReceiveEvent, data) == PacketReceiveEvent::PacketHeadSize);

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

/// Script text of any length: header.size - 4 bytes, zero-terminated.
struct ConsoleEvent
{
   GameEvent header;
   char data[1];
};
static_assert(offsetof(ConsoleEvent, data) == 4);

/// Text to run as script, always terminated within its 512 bytes.
struct ScriptEvent
{
   GameEvent header;
   char text[512];
};
static_assert(sizeof(ScriptEvent) == 516);

/// Bytes received on a TCP socket: header.size - 8 of them.
struct TCPReceiveEvent
{
   GameEvent header;
   U32 tag;
   U8 data[1];
};
static_assert(offsetof(TCPReceiveEvent, data) == 8);

struct TCPAcceptEvent
{
   GameEvent header;
   U32 portTag;        ///< the listening socket
   U32 connectionTag;  ///< the new connection's socket
   NetAddress address;
};
static_assert(sizeof(TCPAcceptEvent) == 28);

struct TCPNotifyEvent
{
   GameEvent header;
   U32 state;  ///< 0 to 4
   U32 tag;
};
static_assert(sizeof(TCPNotifyEvent) == 12);

/// Whether a record of this header can be what it claims: a known type has a
/// fixed size or, for the variable ones, at least its head.  Unknown types
/// only need a whole header.
bool isValidEventSize(const GameEvent& header);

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

   /// Copies the record (its size field gives the length) into the queue and,
   /// while recording, into the journal.  While a journal plays back every
   /// record but a quit is dropped; one posted by a handler is replaced by
   /// the record the journal holds at that point.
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
   /// Frames are drawn only while the game is active; it is from the start
   /// and nothing in the game clears it.
   bool isActive() const { return mActive; }
   void setActive(bool active) { mActive = active; }

   // --- the journal (journal.cpp) ---------------------------------------------
   //
   // A journal file is the plain sequence of every record posted while
   // recording, interleaved with the values other parts add through
   // journalWrite while recording and read back, in the same order, through
   // journalRead while playing.  A journal that cannot be opened leaves the
   // mode set; its reads and writes then fail quietly.

   JournalMode getJournalMode() const { return mJournalMode; }
   bool isJournalWriting() const { return mJournalMode == JournalSave; }
   bool isJournalReading() const { return mJournalMode == JournalPlay; }

   bool startJournalRecording(const char* fileName);
   /// With the break flag, the end of the journal breaks into the debugger
   /// and a failed read ends the game; without it normal play resumes.
   bool startJournalPlayback(const char* fileName, bool journalBreak);
   /// Reads one recorded record and dispatches it at once.
   bool readJournalEvent();
   /// Playback's stand-in for the frame's event sources: queues the recorded
   /// records up to and including the frame's time event, so they are
   /// dispatched in the order the recorded run dispatched them.
   void queueJournalFrame();

   /// When set, the program starts itself again after quitting.
   bool getRestart() const { return mRestart; }
   void setRestart(bool restart) { mRestart = restart; }

private:
   /// Reads the next recorded record into the buffer (MaxEventSize bytes);
   /// with an expected type, a record of another type means the replay left
   /// the recorded run.  False, the failure already handled, when there is no
   /// whole, valid record.
   bool readJournalRecord(GameEvent* buffer, S32 expectedType = -1);
   /// A failed read: with the break flag the game ends, else normal play
   /// resumes.
   void onJournalReadFailed();
   void queueEvent(const GameEvent* event);

   std::atomic<JournalMode> mJournalMode{JournalOff};
   bool mRunning = true;
   bool mActive = true;
   bool mJournalBreak = false;
   bool mRestart = false;
   std::atomic<bool> mProcessing{false};  ///< inside processEvents (handlers are running)
   std::atomic<U32> mProcessingThread{0};
   Vector<GameEvent*> mEvents[2];
   U32 mCurrent = 0;  ///< index of the vector that receives posts
};

/// The largest record: a size field is 16 bits.
constexpr U32 MaxEventSize = 0xFFFF;

/// The one game interface, or null before it is constructed.
extern GameInterface* Game;

// Values other parts add to a journal: written only while recording, read
// only while playing back (a read outside playback gives false).
bool journalWrite(U32 size, const void* bytes);
bool journalRead(U32 size, void* buffer);
void journalWriteU32(U32 value);
bool journalReadU32(U32* value);
/// A text as streams write one: a length byte, then at most 255 bytes.
bool journalWriteString(const char* text);
/// Reads such a text, terminated; the empty text when no length byte is left.
/// A journal that ends inside the text gives the part that is there.
void journalReadString(char buffer[256]);
/// The open journal's size in bytes; 0 before a journal was started.
U32 journalSize();
