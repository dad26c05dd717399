// GuiFlash: opening and closing movies with their caches, playing, drawing,
// input and the script interface.
#include "game/presentation/flash/guiFlash.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/resourceFacade.h"
#include "core/stringTable.h"
#include "dgl/textureManager.h"
#include "platform/platform.h"
#include "platform/platformFile.h"
#include "platform/platformTime.h"
#include "platformSDL/platformVideo.h"
#include "render/renderDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace gameswf;

// Shows a Flash movie in a GUI control and lets script drive it. openMovie loads a definition,
// through a cache file when that is usable, and makes the instance that playing, drawing and input
// act on; until one exists those calls leave the movie side alone. A movie opens stopped:
// playMovie starts it, then each onPreRender passes on the mouse, advances it by the time gone by
// and looks for its end, and onRender draws it. Closing stops the movie, then releases the
// instance before its definition. The playback speed is shared by all controls, and so is the
// player's current root movie.
IMPLEMENT_CONOBJECT(GuiFlash);

namespace {

/// The longest step a frame advances a movie by, seconds.
constexpr F32 MaxStep = 0.5f;
/// Texts handed to script from the movie are cut to this many characters.
constexpr size_t MaxReturnedText = 255;

// Multiplies the step after it is cut to MaxStep, so at speed 2 a single frame can advance a movie
// by a whole second.
F32 sPlaybackSpeed = 1.0f;

/// Engine key codes (a run of `count` codes from `first`) and the Flash
/// code of the first; the logical navigation codes are the last six.
struct KeyRun
{
   // Codes within a run map one to one: in {23, 10, 48} engine code 25 is the third, giving Flash
   // code 48 + 2 = 50.
   U32 first, count;
   S32 flash;
};
// The runs do not overlap, so their order does not affect the result. Keep it that way when adding
// one, since the first match wins.
const KeyRun sKeyTable[] = {
   {1, 1, 8},      // backspace
   {2, 1, 9},      // tab
   {3, 1, 13},     // return
   {4, 1, 17},     // ctrl
   {5, 1, 18},     // alt
   {6, 1, 16},     // shift
   {8, 1, 20},     // capslock
   {9, 1, 27},     // escape
   {10, 1, 32},    // space
   {11, 1, 34},    // pagedown
   {12, 1, 33},    // pageup
   {13, 1, 35},    // end
   {14, 1, 36},    // home
   {15, 1, 37},    // left
   {16, 1, 38},    // up
   {17, 1, 39},    // right
   {18, 1, 40},    // down
   {20, 1, 45},    // insert
   {21, 1, 46},    // delete
   {22, 1, 47},    // help
   {23, 10, 48},   // digits 0-9
   {33, 26, 65},   // letters A-Z
   {60, 1, 189},   // minus
   {61, 1, 187},   // equals
   {62, 1, 219},   // lbracket
   {63, 1, 221},   // rbracket
   {64, 1, 220},   // backslash
   {65, 1, 186},   // semicolon
   {66, 1, 222},   // apostrophe
   {69, 1, 191},   // slash
   {70, 10, 96},   // numpad0-9
   {86, 1, 108},   // numpadenter
   {87, 15, 112},  // f1-f15
   {111, 1, 144},  // numlock
   {1024, 1, 38},  // logical up
   {1025, 1, 39},  // logical right
   {1026, 1, 40},  // logical down
   {1027, 1, 37},  // logical left
   {1028, 1, 13},  // logical click
   {1029, 1, 27},  // logical cancel
};

/// Copies a text for script into the console's return buffer, cut.
const char* returnText(const std::string& text)
{
   // One byte more than the cut length is asked for, to hold the terminating zero.
   const size_t length = std::min(text.size(), MaxReturnedText);
   char* out = Con::getReturnBuffer(U32(length + 1));
   std::memcpy(out, text.data(), length);
   out[length] = 0;
   return out;
}

// Copies the player's text at once, so the result does not depend on how long the player keeps it;
// null reads as empty.
std::string cutText(const char* text)
{
   return std::string(text ? text : "").substr(0, MaxReturnedText);
}

} // namespace

S32 GuiFlash::flashKeyCode(U32 engineCode)
{
   for (const KeyRun& run : sKeyTable)
      if (engineCode >= run.first && engineCode < run.first + run.count)
         return run.flash + S32(engineCode - run.first);
   // 0 stands for a key without a Flash code; the key handlers test for it and send the movie
   // nothing.
   return 0;
}

void GuiFlash::setPlaybackSpeed(F32 speed) { sPlaybackSpeed = speed; }

F32 GuiFlash::getPlaybackSpeed() { return sPlaybackSpeed; }

// --- life --------------------------------------------------------------------------------------

GuiFlash::GuiFlash()
{
   mMovieName = StringTable->insert("");
   // Nothing needs doing on the first event, as textures are made again at their next use; the
   // second one drops them. The callback holds this object's address, so the destructor must
   // unregister it.
   mTextureEvents = TextureManager::registerEventCallback([](void*) {}, releaseTextures, this);
}

GuiFlash::~GuiFlash()
{
   // Done first, so that no texture event can reach a control whose movie is being taken apart.
   TextureManager::unregisterEventCallback(mTextureEvents);
   closeMovie();
}

void GuiFlash::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Flash");
   addField("movieName", TypeCaseString, Offset(mMovieName, GuiFlash));
   addField("backgroundAlpha", TypeF32, Offset(mBackgroundAlpha, GuiFlash));
   addField("loopMovie", TypeBool, Offset(mLoopMovie, GuiFlash));
   endGroup("Flash");
}

void GuiFlash::releaseTextures(void* self)
{
   // The control may have no movie open when the event comes, as it stays registered for its whole
   // life.
   movie_definition* definition = static_cast<GuiFlash*>(self)->mDefinition;
   if (!definition)
      return;
   for (S32 i = 0; i < definition->get_bitmap_info_count(); ++i)
      if (bitmap_info* bitmap = definition->get_bitmap_info(i))
         bitmap->reload();
}

// --- opening and closing -----------------------------------------------------------------------

bool GuiFlash::loadDefinition(const char* path, const char* cachePath)
{
   // Stays 0 when the movie's header cannot be read, which ends the load before anything is
   // created. The same call fills in the movie size that updateScales needs.
   S32 version = 0;
   get_movie_info(path, &version, &mMovieWidth, &mMovieHeight, nullptr, nullptr, nullptr);
   if (version == 0)
      return false;
   mDefinition = cachePath ? create_movie(path, cachePath) : nullptr;
   // Tells openMovie whether the cache was really taken: a cache that fails to load falls back to
   // the plain movie below, and is then written anew.
   mUsedCache = mDefinition != nullptr;
   if (!mDefinition)
      mDefinition = create_movie(path);
   if (!mDefinition)
      return false;
   mMovie = mDefinition->create_instance();
   if (!mMovie)
   {
      // Without an instance the definition is given up too, so a failed load leaves both pointers
      // null.
      mDefinition->clear();
      mDefinition->drop_ref();
      mDefinition = nullptr;
      return false;
   }
   set_current_root(mMovie);
   return true;
}

void GuiFlash::openMovie(const char* path)
{
   if (!path || !path[0])
      return;
   initFlashKitCallbacks();
   // The path may be this control's own movie name.
   const std::string moviePath = path;
   // Must come after the copy above, because closing resets mMovieName, and before loading, which
   // overwrites both pointers without releasing them.
   closeMovie();
   char cachePath[1024];
   // The cache lies beside the movie with its full name kept: intro.swf gives intro.swf.csh.
   std::snprintf(cachePath, sizeof(cachePath), "%s.csh", moviePath.c_str());
   const bool cacheUsable = isFlashCacheUsable(moviePath.c_str(), cachePath);
   if (!loadDefinition(moviePath.c_str(), cacheUsable ? cachePath : nullptr))
      return;
   // Writing plays the movie through, so it comes before the starting state is set below.
   if (!mUsedCache)
      writeMovieCache(cachePath);
   mMovie->set_background_alpha(mBackgroundAlpha);
   // playMovie starts the clock and notes the frame only for a movie in the STOP state, so a fresh
   // one has to begin there.
   mMovie->set_play_state(movie_interface::STOP);
   // onPreRender polls this variable; the movie sets it to true to say that it has finished.
   mMovie->set_variable("_root.done", "false");
   updateScales();
   // Set last, so a failed open leaves the name empty, as closeMovie made it, and restartMovie
   // then does nothing.
   mMovieName = StringTable->insert(moviePath.c_str(), true);
}

void GuiFlash::closeMovie()
{
   // Comes first because it needs the instance to see whether sounds have to be silenced.
   stopMovie();
   if (mMovie)
   {
      // Another control may have opened its movie since and made that the root, which must then
      // stay.
      if (get_current_root() == mMovie)
         set_current_root(nullptr);
      mMovie->clear();
      mMovie->drop_ref();
      mMovie = nullptr;
   }
   if (mDefinition)
   {
      mDefinition->clear();
      mDefinition->drop_ref();
      mDefinition = nullptr;
   }
   mMovieName = StringTable->insert("");
}

bool GuiFlash::writeMovieCache(const char* cachePath)
{
   if (!mDefinition)
      return false;
   // Playing the movie through to tessellate its shapes must not act on
   // the game: its fscommands and cursor calls belong to the real showing.
   register_fscommand_callback(nullptr);
   register_mouse_hide_callback(nullptr);
   register_mouse_show_callback(nullptr);
   precompute_cached_data(mDefinition);
   // Puts back the hooks cleared above. This stands before the file is opened, so the early return
   // on failure does not leave the game without them.
   registerFlashActionHooks();
   FileStream stream;
   if (!ResourceFacade::openFileForWrite(stream, cachePath))
      return false;
   {
      // The stream is closed here; the file object leaves it open.
      std::unique_ptr<tu_file> file(newFlashStreamFile(&stream, false));
      // The inner block ends the file object before the stream's status is read and the stream
      // closed.
      cache_options options;
      options.m_include_unused_shapes = true;
      mDefinition->output_cached_data(file.get(), options);
   }
   const bool written = stream.getStatus() == Stream::StreamOk;
   stream.close();
   return written;
}

bool GuiFlash::buildMovieCache(const char* moviePath, const char* cachePath)
{
   char name[1025];
   if (cachePath)
      std::snprintf(name, sizeof(name), "%s", cachePath);
   else
      std::snprintf(name, sizeof(name), "%s.csh", moviePath);
   // The cache counts as current when both files exist and the movie is not newer; equal times are
   // enough, and nothing is loaded then.
   FileTime movieTime, cacheTime;
   if (isFile(moviePath) && isFile(name) && getFileTimes(moviePath, nullptr, &movieTime) &&
       getFileTimes(name, nullptr, &cacheTime) && compareFileTimes(movieTime, cacheTime) <= 0)
      return true;
   initFlashKitCallbacks();
   // Copied for the same reason as in openMovie: closing may change the text the caller passed in.
   const std::string path = moviePath;
   closeMovie();
   if (!loadDefinition(path.c_str(), nullptr))
      return false;
   // The definition and instance stay open after this, until closeMovie or the destructor releases
   // them.
   return writeMovieCache(name);
}

void GuiFlash::restartMovie()
{
   if (!mMovieName[0])
      return;
   // Read before closing, since the value lives in the instance, and set again on the new one so
   // that it survives the restart. It is cut to MaxReturnedText like other texts read from the
   // movie.
   const std::string crapID = mMovie ? getFlashVariable("_root.crapID") : std::string();
   const std::string name = mMovieName;
   closeMovie();
   openMovie(name.c_str());
   if (mMovie)
      mMovie->set_variable("_root.crapID", crapID.c_str());
   playMovie();
}

// --- playing -----------------------------------------------------------------------------------

void GuiFlash::playMovie()
{
   if (mMovie && mMovie->get_play_state() == movie_interface::STOP)
   {
      mMovie->set_play_state(movie_interface::PLAY);
      // Restarts the clock, so time spent before playing does not count towards the first step.
      mLastTime = getRealMilliseconds();
      // The frame to compare with: without looping, a later frame below this one means the movie
      // has wrapped round and ended.
      mLastFrame = mMovie->get_current_frame();
   }
   mPlaying = true;
   mPaused = false;
}

void GuiFlash::stopMovie()
{
   if (mMovie && mMovie->get_play_state() == movie_interface::PLAY)
   {
      // Silences the whole sound handler, not just the sounds this movie started.
      if (sound_handler* sound = get_sound_handler())
         sound->stop_all_sounds();
      mMovie->set_play_state(movie_interface::STOP);
   }
   mPlaying = false;
   mPaused = false;
}

bool GuiFlash::isPlaying() const
{
   if (!mMovie || !mPlaying)
      return false;
   // A looping movie counts as playing even while its own timeline is stopped; otherwise the
   // player's state decides.
   return mLoopMovie || mMovie->get_play_state() != movie_interface::STOP;
}

void GuiFlash::setBackgroundAlpha(F32 alpha)
{
   // The clamp lets a NaN through, since its comparisons are all false; the negated test below
   // catches it and makes the alpha 1. An alpha of 1.5 becomes 1 here.
   mBackgroundAlpha = std::clamp(alpha, 0.0f, 1.0f);
   if (!(mBackgroundAlpha >= 0.0f))  // no number
      mBackgroundAlpha = 1.0f;
   // The value is kept without a movie too, and openMovie hands it to the next one.
   if (mMovie)
      mMovie->set_background_alpha(mBackgroundAlpha);
}

void GuiFlash::setFlashVariable(const char* path, const char* value)
{
   if (mMovie)
      mMovie->set_variable(path, value);
}

std::string GuiFlash::getFlashVariable(const char* path)
{
   return mMovie ? cutText(mMovie->get_variable(path)) : std::string();
}

std::string GuiFlash::callMethod(const char* method, const char* format, S32 argc,
                                 const char* const* argv)
{
   return mMovie ? cutText(mMovie->call_method_args(method, format, argc, argv)) : std::string();
}

void GuiFlash::gotoFrame(S32 frame)
{
   // The STOP state means playMovie has to be called for the movie to run on from there.
   if (mMovie)
      mMovie->goto_frame(frame, false, movie_interface::STOP);
}

void GuiFlash::gotoLabeledFrame(const char* label)
{
   if (mMovie)
      mMovie->goto_labeled_frame(label, false, movie_interface::STOP);
}

void GuiFlash::spaceBarPressed(bool pressed)
{
   if (mMovie)
      mMovie->notify_key_event(32, pressed);
}

void GuiFlash::onPreRender()
{
   if (!mMovie)
      return;
   const U32 now = getRealMilliseconds();
   // Unsigned subtraction stays right when the millisecond counter wraps: from 4294967290 to 10
   // gives 16.
   const U32 elapsed = now - mLastTime;
   // Updated even while stopped or paused, so resuming does not jump ahead by the time spent
   // waiting.
   mLastTime = now;
   // Sent before the playing test, so a paused movie still learns of the mouse.
   mMovie->notify_mouse_state(mMouseX, mMouseY, mMouseButtons);
   // After a stall of 2000 ms the movie moves on by 0.5 s, not 2 s, before the speed is applied.
   const F32 step = std::min(F32(elapsed) * 0.001f, MaxStep);
   if (!mPlaying || mPaused)
      return;
   mMovie->advance(step * sPlaybackSpeed);
   const S32 frame = mMovie->get_current_frame();
   const bool done = strToBool(mMovie->get_variable("_root.done"));
   // Going from frame 119 to 0 ends a movie that does not loop; staying on the same frame does
   // not. The done variable ends a looping one as well.
   if (done || (!mLoopMovie && frame < mLastFrame))
   {
      // All state is settled before the callback and nothing is touched after it, so the script
      // may restart or close the movie from onFinished.
      stopMovie();
      mLastFrame = frame;
      raiseCallback("onFinished");
      return;
   }
   mLastFrame = frame;
}

void GuiFlash::onRender(Point2F offset, const RectF&)
{
   if (!mMovie)
      return;
   // Saved together with the projection below and popped in reverse order, so the controls drawn
   // next find the device unchanged.
   pushRenderState();
   pushMatrix(MatrixProjection);
   loadOrthoProjection(-1, 1, -1, 1, -1, 1);
   const Point2F topLeft = Video::globalToScreenCoord(offset);
   const Point2F bottomRight = Video::globalToScreenCoord(offset + mBounds.extent);
   // The viewport is given in whole screen pixels as a corner and a size, the size being the
   // difference of the two converted corners.
   mMovie->set_display_viewport(S32(topLeft.x), S32(topLeft.y), S32(bottomRight.x - topLeft.x),
                                S32(bottomRight.y - topLeft.y));
   mMovie->display();
   popMatrix(MatrixProjection);
   popRenderState();
}

void GuiFlash::onSleep()
{
   // A sleeping control keeps no movie, and its name is emptied, so it must be opened again after
   // waking.
   closeMovie();
   Parent::onSleep();
}

void GuiFlash::updateScales()
{
   // Movie units per control unit: a movie 640 wide in a control 320 wide gives 2. An empty extent
   // keeps the last scale, which avoids dividing by zero.
   if (mBounds.extent.x > 0)
      mScaleX = F32(mMovieWidth) / mBounds.extent.x;
   if (mBounds.extent.y > 0)
      mScaleY = F32(mMovieHeight) / mBounds.extent.y;
}

void GuiFlash::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   Parent::resize(newPosition, newExtent);
   if (mMovie)
      updateScales();
}

// --- input -------------------------------------------------------------------------------------

void GuiFlash::onMouseMove(const GuiEvent& event)
{
   // With a scale of 2, a pointer 100 units from the control's left edge lies at 200 in the movie.
   // The position is stored here and sent by onPreRender.
   const Point2F local = globalToLocalCoord(event.mousePoint);
   const F32 x = local.x * mScaleX, y = local.y * mScaleY;
   // Positions an integer cannot hold (or no number) keep the last one.
   if (std::fabs(x) < 2e9f && std::fabs(y) < 2e9f)
   {
      mMouseX = S32(x);
      mMouseY = S32(y);
   }
}

void GuiFlash::onMouseDragged(const GuiEvent& event) { onMouseMove(event); }

void GuiFlash::onMouseDown(const GuiEvent& event)
{
   // Bit 1 is the left button and bit 2 the right; each handler changes its own bit, so both can
   // be held at once.
   mMouseButtons |= 1;
   Parent::onMouseDown(event);
}

void GuiFlash::onMouseUp(const GuiEvent& event)
{
   mMouseButtons &= ~1;
   Parent::onMouseUp(event);
}

void GuiFlash::onRightMouseDown(const GuiEvent&) { mMouseButtons |= 2; }

void GuiFlash::onRightMouseUp(const GuiEvent&) { mMouseButtons &= ~2; }

bool GuiFlash::onKeyDown(const GuiEvent& event)
{
   if (const S32 code = flashKeyCode(event.keyCode); code && mMovie)
      mMovie->notify_key_event(code, true);
   GuiControl* parent = getParent();
   // The event goes to the parent whether or not the movie took the key, and the result is the
   // parent's. The qualified name calls GuiControl's version directly, bypassing an override in
   // the parent's class.
   return parent && parent->GuiControl::onKeyDown(event);
}

bool GuiFlash::onKeyUp(const GuiEvent& event)
{
   if (const S32 code = flashKeyCode(event.keyCode); code && mMovie)
      mMovie->notify_key_event(code, false);
   GuiControl* parent = getParent();
   return parent && parent->GuiControl::onKeyUp(event);
}

bool GuiFlash::onNavigationEvent(const GuiEvent& event)
{
   const S32 code = flashKeyCode(event.navigationCode);
   if (!code || !mMovie)
      return false;
   // The movie receives a key release without a press. Logical click, 1028, arrives as 13, the
   // same code as return.
   mMovie->notify_key_event(code, false);
   return true;
}

// --- script ------------------------------------------------------------------------------------

ConsoleMethod(GuiFlash, loadMovie, void, 3, 5, "")
{
   // Loading leaves the movie stopped; script calls playMovie to start it. The optional looping
   // and alpha arguments are applied after it is open.
   object->openMovie(argv[2]);
   if (argc > 3)
      object->setLooping(strToBool(argv[3]));
   if (argc > 4)
      object->setBackgroundAlpha(strToFloat(argv[4]));
}
ConsoleMethod(GuiFlash, playMovie, void, 2, 2, "") { object->playMovie(); }
ConsoleMethod(GuiFlash, stopMovie, void, 2, 2, "") { object->stopMovie(); }
ConsoleMethod(GuiFlash, isPlaying, bool, 2, 2, "") { return object->isPlaying(); }
ConsoleMethod(GuiFlash, togglePause, void, 2, 2, "") { object->togglePause(); }
ConsoleMethod(GuiFlash, pauseMovie, void, 2, 2, "") { object->pauseMovie(); }
ConsoleMethod(GuiFlash, unPauseMovie, void, 2, 2, "") { object->unPauseMovie(); }
ConsoleMethod(GuiFlash, restartMovie, void, 2, 2, "") { object->restartMovie(); }
ConsoleMethod(GuiFlash, dumpMovie, void, 2, 2, "") { object->closeMovie(); }
ConsoleMethod(GuiFlash, gotoFrame, void, 3, 3, "") { object->gotoFrame(strToInt(argv[2])); }
ConsoleMethod(GuiFlash, gotoLabeledFrame, void, 3, 3, "") { object->gotoLabeledFrame(argv[2]); }
ConsoleMethod(GuiFlash, setBackgroundAlpha, void, 3, 3, "")
{
   object->setBackgroundAlpha(strToFloat(argv[2]));
}
ConsoleMethod(GuiFlash, setLooping, void, 3, 3, "") { object->setLooping(strToBool(argv[2])); }
ConsoleMethod(GuiFlash, setFlashVariable, void, 4, 4, "")
{
   object->setFlashVariable(argv[2], argv[3]);
}
ConsoleMethod(GuiFlash, getFlashVariable, const char*, 3, 3, "")
{
   return returnText(object->getFlashVariable(argv[2]));
}
ConsoleMethod(GuiFlash, callMethod, const char*, 4, 14, "")
{
   // The arguments after the method name and format are passed on as they stand, at most ten given
   // the limit of 14.
   return returnText(object->callMethod(argv[2], argv[3], argc - 4, argv + 4));
}

namespace {

/// "%g %g %g" (missing numbers read 0), each x 255 truncated, as 0xRRGGBB.
S32 colorFToHex(const char* text)
{
   // Numbers are expected within 0 to 1: "1 0.5 0" gives 255, 127 and 0, so 0xFF7F00.
   F32 r = 0, g = 0, b = 0;
   std::sscanf(text, "%g %g %g", &r, &g, &b);
   auto channel = [](F32 v) {
      const F32 scaled = v * 255.0f;
      // Converting a float outside the integer's range is undefined in C++, so such values, and
      // NaN, read as 0.
      return std::fabs(scaled) < 2e9f ? S32(scaled) : 0;
   };
   return S32((U32(channel(r)) << 16) | (U32(channel(g)) << 8) | U32(channel(b)));
}

/// "%d %d %d" (missing numbers read 0) as (r << 16) | (g << 8) | b, unmasked.
S32 colorIToHex(const char* text)
{
   S32 r = 0, g = 0, b = 0;
   std::sscanf(text, "%d %d %d", &r, &g, &b);
   return S32((U32(r) << 16) | (U32(g) << 8) | U32(b));
}

} // namespace

ConsoleMethod(GuiFlash, convertColorFToHexColor, S32, 3, 3, "") { return colorFToHex(argv[2]); }
ConsoleMethod(GuiFlash, convertColorFToHexColorAsString, const char*, 3, 3, "")
{
   // A 32-bit value prints as at most eight hex digits, so 16 bytes are enough.
   char* out = Con::getReturnBuffer(16);
   std::snprintf(out, 16, "%06x", U32(colorFToHex(argv[2])));
   out[6] = 0;
   return out;
}
ConsoleMethod(GuiFlash, convertColorIToHexColor, S32, 3, 3, "") { return colorIToHex(argv[2]); }
ConsoleMethod(GuiFlash, convertColorIToHexColorAsString, const char*, 3, 3, "")
{
   char* out = Con::getReturnBuffer(16);
   std::snprintf(out, 16, "%06x", U32(colorIToHex(argv[2])));
   return out;
}
ConsoleMethod(GuiFlash, SpaceBarPressed, void, 3, 3, "") { object->spaceBarPressed(strToBool(argv[2])); }

ConsoleFunction(setFlashPlaybackSpeed, void, 2, 2, "")
{
   // Takes effect at the next frame of each playing control, not just of one.
   GuiFlash::setPlaybackSpeed(strToFloat(argv[1]));
}

ConsoleFunction(isFlashMouseHidden, bool, 1, 1, "") { return isFlashMouseHidden(); }

ConsoleFunction(CreateFlashCache, bool, 2, 3, "")
{
   char movie[1024], cache[1024];
   if (!Con::expandScriptFilename(movie, sizeof(movie), argv[1]) ||
       (argc > 2 && !Con::expandScriptFilename(cache, sizeof(cache), argv[2])))
   {
      Con::errorf("CreateFlashCache: cannot make the cache of %s", argv[1]);
      return true;
   }
   // A temporary control that is not shown; its destructor releases whatever movie the build
   // leaves open.
   GuiFlash builder;
   // Scripts rely on the result being true; a failure says so once.
   if (!builder.buildMovieCache(movie, argc > 2 ? cache : nullptr))
      Con::errorf("CreateFlashCache: cannot make the cache of %s", movie);
   return true;
}
