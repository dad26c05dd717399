// The Flash control on the player tests' movies with a pinned real clock:
// the time step and its cap, the playback speed, the key table, keys and
// navigation events, and textures dropped and remade around a device reset.
#include "gui/guiTestFixture.h"

#include "dgl/textureManager.h"
#include "game/presentation/flash/flashRenderHandler.h"
#include "game/presentation/flash/guiFlash.h"
#include "platform/platformTime.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// GAME_BINARY_DIR comes from the build as a string literal and is joined to the path at compile
// time.
const std::string kMovies = GAME_BINARY_DIR "/tests/flash/movies/";

// Holds one GuiFlash inside a plain parent control, which the key test needs to see where keys end
// up. Time reaches the movie through `frameAt`, one pre-render pass for each call.
class FlashControlTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      pinRealMilliseconds(1000);
      run("new GuiControl(Parent) { new GuiFlash(Flash) { extent = \"320 240\"; }; };");
      flash = find<GuiFlash>("Flash");
   }
   void TearDown() override
   {
      // The playback speed is a static setting shared by all Flash controls, so a test that
      // changed it must not leave it to the next one.
      GuiFlash::setPlaybackSpeed(1.0f);
      pinRealMilliseconds(-1);
      GuiTest::TearDown();
   }

   /// One pre-render pass at real time `ms`; the movie's frame (from 1).
   S32 frameAt(U32 ms)
   {
      pinRealMilliseconds(ms);
      flash->onPreRender();
      // The player counts frames from 0, the expectations from 1. A movie must be open, since the
      // pointer is used unchecked.
      return flash->getMovie()->get_current_frame() + 1;
   }

   GuiFlash* flash = nullptr;
};

} // namespace

// The clock is moved by hand between passes. At double speed the 100 ms from 3500 to 3600 count as
// 200 ms, two frames, so frame 6 becomes 8.
TEST_F(FlashControlTest, AStepIsAtMostHalfASecondTimesThePlaybackSpeed)
{
   flash->openMovie((kMovies + "slow.swf").c_str());
   ASSERT_TRUE(flash->hasMovie());
   EXPECT_EQ(frameAt(1500), 1);  // loaded, not playing: it stays on frame 1
   flash->playMovie();
   EXPECT_EQ(frameAt(3500), 6);  // 2 s: 0.5 s at 10 frames a second
   GuiFlash::setPlaybackSpeed(2);
   EXPECT_EQ(frameAt(3600), 8);
   GuiFlash::setPlaybackSpeed(0);
   // Speed 0 makes the step zero however much time has passed, while the control still counts as
   // playing and not as paused.
   EXPECT_EQ(frameAt(5600), 8);
   EXPECT_TRUE(flash->isPlaying());
   EXPECT_FALSE(flash->isPaused());
}

TEST_F(FlashControlTest, TheKeyTableMapsEngineCodesAndLogicalCodes)
{
   // The pairs sample the ends of runs that keep a constant distance: 33 to 58 are shifted by 32,
   // 23 to 32 by 25, and 87 to 101 by 25. Neighbours just outside, such as 59 and 102, give 0,
   // which means "no Flash key". Codes from 1024 on are the logical ones that navigation events
   // carry.
   const struct
   {
      U32 engine;
      S32 flash;
   } keys[] = {{33, 65},  {58, 90},  {23, 48},   {32, 57},  {87, 112},  {101, 126}, {102, 0},
               {21, 46},  {22, 47},  {7, 0},     {59, 0},   {69, 191},  {70, 96},   {111, 144},
               {1024, 38}, {1028, 13}, {1029, 27}, {1030, 0}, {0, 0}};
   for (const auto& k : keys)
      EXPECT_EQ(GuiFlash::flashKeyCode(k.engine), k.flash) << k.engine;
}

TEST_F(FlashControlTest, KeysGoOnToTheParentAndMappedNavigationIsConsumed)
{
   GuiEvent event{};
   event.navigationCode = 1028;
   // 1028 is in the key table, so the missing movie is the reason for the refusal; the same event
   // is accepted once a movie is open.
   EXPECT_FALSE(flash->onNavigationEvent(event));  // no movie
   flash->openMovie((kMovies + "minigame.swf").c_str());
   ASSERT_TRUE(flash->hasMovie());
   EXPECT_TRUE(flash->onNavigationEvent(event));
   // A code without an entry in the key table is left for others to handle.
   event.navigationCode = 1100;
   EXPECT_FALSE(flash->onNavigationEvent(event));

   // The parent's own handling answers for the key, mapped or not.
   GuiControl* parent = find<GuiControl>("Parent");
   for (U8 code : {U8(10), U8(7)})
   {
      event.keyCode = code;
      // The qualified name calls the base class's handler directly, without virtual dispatch,
      // which gives the plain answer to compare with. Down and up go in pairs, so no key is left
      // held when the movie starts to play below.
      EXPECT_EQ(flash->onKeyDown(event), parent->GuiControl::onKeyDown(event)) << int(code);
      EXPECT_EQ(flash->onKeyUp(event), parent->GuiControl::onKeyUp(event)) << int(code);
   }

   // Space, as the mini-game reads it, ends it.
   flash->playMovie();
   event.keyCode = 10;
   flash->onKeyDown(event);
   // The movie sees the key when its script runs, so two steps of 100 ms are played before its
   // variable is read.
   frameAt(1100);
   frameAt(1200);
   EXPECT_EQ(flash->getFlashVariable("_root.done"), "true");
   EXPECT_FALSE(flash->isPlaying());
}

TEST_F(FlashControlTest, ADeviceResetDropsTheMoviesTexturesAndTheNextDrawMakesThem)
{
   initFlashKitCallbacks();
   flash->openMovie((kMovies + "bitmaps.swf").c_str());
   ASSERT_TRUE(flash->hasMovie());
   gameswf::movie_definition* definition = flash->getMovie()->get_movie_definition();
   // Without a bitmap in the movie the next line would index an empty list, so the test stops
   // here.
   ASSERT_GT(definition->get_bitmap_info_count(), 0);
   auto* bitmap = static_cast<gameswf::bitmap_info_tw*>(definition->get_bitmap_info(0));
   bitmap->ensure_texture();
   // The id has to be nonzero before the reset; otherwise the zero expected after it would prove
   // nothing.
   ASSERT_NE(bitmap->m_texture_id, 0u);
   TextureManager::killDeviceResources();
   EXPECT_EQ(bitmap->m_texture_id, 0u);
   TextureManager::resurrectDeviceResources();
   EXPECT_EQ(bitmap->m_texture_id, 0u);  // made again on its next use
   beginFrame();
   // Drawing is what makes the texture again, so it runs inside a frame and comes after the
   // device's resources are back.
   flash->onRender(Point2F(0, 0), RectF(0, 0, 1280, 800));
   endFrame();
   EXPECT_NE(bitmap->m_texture_id, 0u);
}

// Reading a variable or calling a method without a movie gives an empty string, even with a null
// argument list, provided the count is 0. Values are returned as text of at most 255 characters:
// 10000 go in and 255 come back.
TEST_F(FlashControlTest, TextsReadBackAreCutAndNoMovieReadsEmpty)
{
   EXPECT_EQ(flash->getFlashVariable("_root.done"), "");
   EXPECT_EQ(flash->callMethod("add", "%d %d", 0, nullptr), "");
   flash->openMovie((kMovies + "minigame.swf").c_str());
   ASSERT_TRUE(flash->hasMovie());
   flash->setFlashVariable("long", std::string(10000, 'x').c_str());
   EXPECT_EQ(flash->getFlashVariable("long"), std::string(255, 'x'));
   const char* args[14] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"};
   EXPECT_EQ(flash->callMethod("add", "%d %d", 2, args), "3");
   // Fourteen arguments are passed on, but the movie's `add` uses the first two: 1 + 2 = 3.
   EXPECT_EQ(flash->callMethod("add", "%d %d %d %d %d %d %d %d %d %d %d %d %d %d", 14, args), "3");
   // The format asks for three values and two are given, so the call is refused and returns an
   // empty text.
   EXPECT_EQ(flash->callMethod("add", "%d %d %d", 2, args), "");
}

namespace {

/// A file of the bytes, in a fresh folder of the test's temporary folder.
std::string writeFile(const std::string& name, const std::string& bytes)
{
   const std::string path = ::testing::TempDir() + name;
   // Binary mode keeps the bytes as they are, and "w" empties an existing file, so a later case
   // can write the same name again.
   std::FILE* file = std::fopen(path.c_str(), "wb");
   std::fwrite(bytes.data(), 1, bytes.size(), file);
   std::fclose(file);
   return path;
}

// Returns an empty string when the file cannot be opened; callers that need content check the
// size.
std::string readFile(const std::string& path)
{
   std::string bytes;
   if (std::FILE* file = std::fopen(path.c_str(), "rb"))
   {
      char buffer[4096];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
         bytes.append(buffer, n);
      std::fclose(file);
   }
   return bytes;
}

// Writing a file renews its time, so this has to come after the last write to it.
void setAge(const std::string& path, int secondsAgo)
{
   namespace fs = std::filesystem;
   fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
}

} // namespace

TEST_F(FlashControlTest, ALooseCacheIsUsedWhenItIsVersion8AndNotOlderThanItsMovie)
{
   const std::string movie = writeFile("cached.swf", readFile(kMovies + "minigame.swf"));
   // The fourth byte is the version. The lengths are spelled out so that the byte count of each
   // row is exact, as in the row with three bytes, which ends before the version.
   const struct
   {
      const char* what;
      std::string bytes;
      int movieAge, cacheAge;
      bool usable;
   } cases[] = {
      {"version 8, newer", std::string("gsc\x08rest", 8), 100, 10, true},
      {"version 8, as old", std::string("gsc\x08", 4), 100, 100, true},
      {"version 8, older than the movie", std::string("gsc\x08", 4), 10, 100, false},
      {"version 7", std::string("gsc\x07", 4), 100, 10, false},
      {"three bytes", std::string("gsc", 3), 100, 10, false},
   };
   for (const auto& c : cases)
   {
      const std::string cache = writeFile("cached.swf.csh", c.bytes);
      // The movie is stamped before its cache. Each call reads the clock anew, so with equal ages
      // the file stamped second comes out as old or a shade newer; in the other order the row "as
      // old" could find its cache older than the movie.
      setAge(movie, c.movieAge);
      setAge(cache, c.cacheAge);
      EXPECT_EQ(isFlashCacheUsable(movie.c_str(), cache.c_str()), c.usable) << c.what;
   }
   // A cache that does not exist is refused as well, without an error.
   std::remove((movie + ".csh").c_str());
   EXPECT_FALSE(isFlashCacheUsable(movie.c_str(), (movie + ".csh").c_str()));
   std::remove(movie.c_str());
}

TEST_F(FlashControlTest, DamagedMoviesAndCachesLeaveTheControlEmptyOrWorkOn)
{
   const std::string good = readFile(kMovies + "minigame.swf");
   // Stops the test if the movie could not be read, and leaves enough bytes for the half taken
   // below to be a real piece of a file.
   ASSERT_GT(good.size(), 40u);
   const std::string truncated = writeFile("truncated.swf", good.substr(0, good.size() / 2));
   flash->openMovie(truncated.c_str());
   EXPECT_FALSE(flash->hasMovie());
   EXPECT_STREQ(flash->getMovieName(), "");

   // A cache of the right version whose body is damaged: the movie loads without it.
   const std::string movie = writeFile("damaged.swf", good);
   writeFile("damaged.swf.csh", std::string("gsc\x08", 4) + std::string(40, '\xff'));
   // Makes the cache the newer of the two. With its correct header it then passes the version and
   // age checks, so it is the damaged body that must be noticed while loading.
   setAge(movie, 100);
   flash->openMovie(movie.c_str());
   EXPECT_TRUE(flash->hasMovie());
   EXPECT_FALSE(flash->usedCache());
   std::remove(truncated.c_str());
   std::remove(movie.c_str());
   std::remove((movie + ".csh").c_str());
}

TEST_F(FlashControlTest, TheCursorHooksWorkWithoutACanvas)
{
   // The hidden state is kept apart from any canvas, so it follows both calls even when there is
   // no cursor to change.
   flashMouseHide();
   EXPECT_TRUE(isFlashMouseHidden());
   flashMouseShow();
   EXPECT_FALSE(isFlashMouseHidden());
}
