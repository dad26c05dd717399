// The player's hooks: the silent log, fscommands, the file opener over the
// engine's streams, the cursor hooks, and the cache file test.
#include "game/presentation/flash/guiFlash.h"

#include "audio/fmodSoundHandler.h"
#include "audio/soundSystem.h"
#include "core/archiveMgr.h"
#include "core/filterStream.h"
#include "core/resourceFacade.h"
#include "game/presentation/flash/flashRenderHandler.h"
#include "gui/core/guiCanvas.h"
#include "platform/gameInterface.h"
#include "platform/platformFile.h"

#include <cstring>

namespace {

// Set by the first initFlashKitCallbacks, so that later calls do not create a second sound
// handler.
bool sKitCallbacksInstalled = false;
bool sFlashMouseHidden = false;

void flashLogCallback(bool, const char*) {}

/// Posts script text to run on the next event pass (cut to 511 characters).
void postScriptText(const char* text)
{
   // The event starts zeroed and the copy stops one byte short of the buffer, so the text is
   // terminated even when it is cut.
   ScriptEvent event = {};
   event.header.type = ScriptEventType;
   event.header.size = sizeof(ScriptEvent);
   std::strncpy(event.text, text ? text : "", sizeof(event.text) - 1);
   // Without a Game object there is no event queue, and the text is dropped.
   if (Game)
      Game->postEvent(&event.header);
}

// Routes a movie's fscommand by name: "script" and "agency" queue the argument as script text, the
// two sound commands start or stop a sound event by name, and other commands are ignored. Queued
// script runs after this callback has returned, not in the middle of the player's work.
void flashFsCommandHandler(gameswf::movie_interface*, const char* command, const char* arg)
{
   if (!command)
      return;
   if (!std::strcmp(command, "script") || !std::strcmp(command, "agency"))
      postScriptText(arg);
   else if (!std::strcmp(command, "soundPlay"))
      SoundSystem::playEvent(arg ? arg : "");
   else if (!std::strcmp(command, "soundStop"))
      SoundSystem::stopEventByName(arg ? arg : "");
}

// --- the file opener: the player's file object over an engine stream --------------------------

Stream* streamOf(void* data) { return static_cast<Stream*>(data); }

// The result is how far the position moved, not what was asked for: a read of 64 bytes that takes
// the position from 90 to 100 returns 10. A count of zero or less moves nothing and returns 0.
S32 streamRead(void* dst, S32 bytes, void* data)
{
   Stream* stream = streamOf(data);
   const U32 before = stream->getPosition();
   if (bytes > 0)
      stream->read(U32(bytes), dst);
   return S32(stream->getPosition() - before);
}

S32 streamWrite(const void* src, S32 bytes, void* data)
{
   Stream* stream = streamOf(data);
   const U32 before = stream->getPosition();
   if (bytes > 0)
      stream->write(U32(bytes), src);
   return S32(stream->getPosition() - before);
}

// Returns 0 on success and 4 on failure. A negative position is refused before the cast, which
// would turn it into a huge unsigned one.
S32 streamSeek(S32 position, void* data)
{
   return position >= 0 && streamOf(data)->setPosition(U32(position)) ? 0 : 4;
}

S32 streamSeekToEnd(void* data)
{
   Stream* stream = streamOf(data);
   return stream->setPosition(stream->getStreamSize()) ? 0 : 4;
}

S32 streamTell(void* data) { return S32(streamOf(data)->getPosition()); }

// The answer comes from the status the stream keeps, not from comparing the position with the
// size.
bool streamEof(void* data) { return streamOf(data)->getStatus() == Stream::StreamEOS; }

S32 streamClose(void* data)
{
   ResourceFacade::closeStream(streamOf(data));
   return 0;
}

// Stands in for streamClose when the caller of newFlashStreamFile keeps ownership of the stream.
S32 streamKeep(void*) { return 0; }

// The file object takes over the stream opened here and closes it through streamClose. A null path
// or a failed open gives null.
gameswf::tu_file* flashFileOpener(const char* path)
{
   Stream* stream = path ? ResourceFacade::openStream(path) : nullptr;
   return stream ? newFlashStreamFile(stream, true) : nullptr;
}

/// The modification time of a loose file, or else of the archive file that
/// holds the path.
bool modificationTime(const char* path, FileTime& time)
{
   if (getFileTimes(path, nullptr, &time))
      return true;
   ArchiveMgr* archives = ArchiveMgr::getShared();
   auto* member = archives && archives->getMembers()
                      ? static_cast<ArchivedResource*>(archives->getMembers()->find(path))
                      : nullptr;
   // A negative index means that the resource lies in no mounted archive, so there is no slot to
   // look up.
   if (!member || member->mArchive < 0)
      return false;
   const ArchiveMgr::MountedArchive& slot = archives->getSlot(U32(member->mArchive));
   char archivePath[1024];
   if (!slot.fileName || !joinPath(archivePath, sizeof(archivePath), slot.folder ? slot.folder : "",
                                   slot.fileName))
      return false;
   // Files inside an archive share the archive's own time, so a newer archive makes each movie in
   // it look newer.
   return getFileTimes(archivePath, nullptr, &time);
}

} // namespace

gameswf::tu_file* newFlashStreamFile(Stream* stream, bool closeStream)
{
   return new gameswf::tu_file(stream, streamRead, streamWrite, streamSeek, streamSeekToEnd,
                               streamTell, streamEof, closeStream ? streamClose : streamKeep);
}

void initFlashKitCallbacks()
{
   if (sKitCallbacksInstalled)
      return;
   sKitCallbacksInstalled = true;
   gameswf::register_log_callback(flashLogCallback);
   gameswf::register_fscommand_callback(flashFsCommandHandler);
   gameswf::register_file_opener_callback(flashFileOpener);
   // One renderer for the process, kept to the end.
   static gameswf::render_handler_tw renderer;
   // The player is given the address, so the renderer is static and does not end with this
   // function.
   gameswf::set_render_handler(&renderer);
   gameswf::set_sound_handler(gameswf::createFMODSoundHandler());
   gameswf::register_mouse_hide_callback(flashMouseHide);
   gameswf::register_mouse_show_callback(flashMouseShow);
}

// Sets the fscommand and cursor callbacks again, without the run-once guard and without touching
// the renderer, the sound handler or the file opener.
void registerFlashActionHooks()
{
   gameswf::register_fscommand_callback(flashFsCommandHandler);
   gameswf::register_mouse_hide_callback(flashMouseHide);
   gameswf::register_mouse_show_callback(flashMouseShow);
}

void flashMouseHide()
{
   if (GuiCanvas* canvas = getCanvas())
      canvas->showCursorAndEnableMovement(false);
   // The flag follows the movie's request even when there is no canvas to act on.
   sFlashMouseHidden = true;
}

void flashMouseShow()
{
   if (GuiCanvas* canvas = getCanvas())
      canvas->showCursorAndEnableMovement(true);
   sFlashMouseHidden = false;
}

bool isFlashMouseHidden() { return sFlashMouseHidden; }

bool isFlashCacheUsable(const char* moviePath, const char* cachePath)
{
   // A loose cache (the user folder's first) is checked; one inside an
   // archive is trusted.
   if (isFile(cachePath))
   {
      FileTime movieTime, cacheTime;
      // A movie newer than its cache makes the cache stale; equal times pass. When no time can be
      // found for the movie, the comparison is skipped and the header alone decides.
      if (!getFileTimes(cachePath, nullptr, &cacheTime) ||
          (modificationTime(moviePath, movieTime) && compareFileTimes(movieTime, cacheTime) > 0))
         return false;
      FileStream stream;
      // A file too short for four bytes fails the read, and the fourth byte has to be 8.
      U8 header[4] = {};
      return stream.open(cachePath, FileStream::ModeRead) && stream.read(4, header) &&
             header[3] == 8;
   }
   Stream* stream = ResourceFacade::openStream(cachePath);
   // The stream's class tells where the file came from: a FilterStream counts as archived. A
   // failed open gives null, which the cast turns into false. The test comes before the close
   // because the stream may not be used afterwards.
   const bool archived = dynamic_cast<FilterStream*>(stream) != nullptr;
   ResourceFacade::closeStream(stream);
   return archived;
}
