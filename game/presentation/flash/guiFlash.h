#pragma once
// GuiFlash: a control that hosts one Flash movie.  It opens the movie with
// a cache file of its tessellated shapes (rebuilt when missing, damaged or
// older than the movie), advances it once per frame on the real clock
// (playback-speed factor, steps of at most 0.5 s), draws it in its
// rectangle through render_handler_tw, feeds it the mouse (in movie pixels)
// and the keys (every key still goes on to the parent; mapped navigation
// codes are consumed), and exchanges variables and method calls with
// script.  A movie that sets "_root.done", or a non-looping one whose frame
// number goes backwards, has finished: it stops and "onFinished" is raised.
//
// The player's hooks are installed once per process (initFlashKitCallbacks):
// a silent log, the fscommand handler ("script" and "agency" post their
// text to run on the next event pass; "soundPlay" and "soundStop" reach the
// sound system; others are ignored), the file opener over the engine's
// streams, the renderer, the Flash sound back-end and the two cursor hooks.
// All movies share them and one playback-speed factor.
//
// Cache files ("<movie>.csh") are written to the user folder at the movie's
// relative path; a loose cache there or in the game folder is used when it
// begins "gsc", 8 and is not older than its movie (a movie inside an archive
// is compared by its archive file's time); a cache inside an archive is used
// as it is.  Texts returned to script go through the console's return
// buffer; the member reads return copies.

#include "flash/flash.h"
#include "gui/core/guiControl.h"

#include <string>

struct DeviceResourceEntry;
class Stream;

class GuiFlash : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiFlash();
   ~GuiFlash() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiFlash);

   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   void onSleep() override;
   void onPreRender() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   void onRightMouseUp(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;
   bool onKeyUp(const GuiEvent& event) override;
   bool onNavigationEvent(const GuiEvent& event) override;

   /// Opens the movie, stopped on its first frame; an empty path does
   /// nothing, a failure leaves the control empty (silently).
   void openMovie(const char* path);
   void closeMovie();
   void playMovie();
   void stopMovie();
   bool isPlaying() const;
   void setLooping(bool loop) { mLoopMovie = loop; }
   void pauseMovie() { mPaused = true; }
   void unPauseMovie() { mPaused = false; }
   void togglePause() { mPaused = !mPaused; }
   bool isPaused() const { return mPaused; }
   /// Clamped to 0..1.
   void setBackgroundAlpha(F32 alpha);
   void setFlashVariable(const char* path, const char* value);
   /// The variable's text (at most 255 characters); "" without a movie.
   std::string getFlashVariable(const char* path);
   /// The method's result (at most 255 characters); "" without a movie.
   std::string callMethod(const char* method, const char* format, S32 argc,
                          const char* const* argv);
   void gotoFrame(S32 frame);
   void gotoLabeledFrame(const char* label);
   void spaceBarPressed(bool pressed);
   /// Closes, opens the movie again keeping "_root.crapID", and plays.
   void restartMovie();
   /// Writes the open definition's cache; false when it could not be written.
   bool writeMovieCache(const char* cachePath);
   /// Makes the cache (default "<movie>.csh") when it is missing or older
   /// than the movie; false when the movie could not be read or the cache
   /// not written.
   bool buildMovieCache(const char* moviePath, const char* cachePath = nullptr);

   bool hasMovie() const { return mMovie != nullptr; }
   gameswf::movie_interface* getMovie() const { return mMovie; }
   StringTableEntry getMovieName() const { return mMovieName; }
   /// Whether the last open used the cache file as it was.
   bool usedCache() const { return mUsedCache; }
   S32 getMouseX() const { return mMouseX; }
   S32 getMouseY() const { return mMouseY; }
   S32 getMouseButtons() const { return mMouseButtons; }

   /// The process-wide factor every control's time step is multiplied by.
   static void setPlaybackSpeed(F32 speed);
   static F32 getPlaybackSpeed();
   /// The Flash code of an engine key or navigation code; 0 for none.
   static S32 flashKeyCode(U32 engineCode);

private:
   /// Makes the definition and instance; false (control left empty) on failure.
   bool loadDefinition(const char* path, const char* cachePath);
   void updateScales();
   /// Drops every bitmap's device texture (the texture manager's kill event).
   static void releaseTextures(void* self);

   gameswf::movie_definition* mDefinition = nullptr;
   gameswf::movie_interface* mMovie = nullptr;
   DeviceResourceEntry* mTextureEvents = nullptr;
   StringTableEntry mMovieName;
   U32 mLastTime = 0;
   S32 mLastFrame = 0;
   S32 mMovieWidth = 0;
   S32 mMovieHeight = 0;
   S32 mMouseX = 0;
   S32 mMouseY = 0;
   S32 mMouseButtons = 0;
   F32 mScaleX = 1.0f;
   F32 mScaleY = 1.0f;
   F32 mBackgroundAlpha = 1.0f;
   bool mLoopMovie = false;
   bool mPlaying = false;
   bool mPaused = false;
   bool mUsedCache = false;
};

/// Installs the player's hooks, once per process.
void initFlashKitCallbacks();
/// (Re)installs the hooks through which a playing movie acts on the game:
/// fscommands and the two cursor hooks.
void registerFlashActionHooks();
/// The Mouse.hide and Mouse.show hooks (the presentation manager calls them too).
void flashMouseHide();
void flashMouseShow();
bool isFlashMouseHidden();
/// A player file object over an engine stream; with closeStream its close
/// closes the stream (ResourceFacade::closeStream), else it leaves it open.
gameswf::tu_file* newFlashStreamFile(Stream* stream, bool closeStream);
/// Whether the cache file can be used for the movie (see the top of the file).
bool isFlashCacheUsable(const char* moviePath, const char* cachePath);
