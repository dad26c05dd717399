/*
 * Turns what the player reports through callbacks into lists of text that the tests compare. The
 * callbacks are plain functions without a fixture pointer, so they write to one shared Capture,
 * which SetUp empties before each test. The recording handlers belong to the fixture; TearDown
 * drops the movie and its definition while they are still installed, then unhooks them. load has
 * to succeed before play or displayCalls, which use the movie unchecked.
 */
#include "flashFixture.h"

#include "core/frameAllocator.h"
#include "core/stringTable.h"

#include <fstream>
#include <iterator>

using namespace gameswf;

namespace flashtest {

Capture& capture()
{
   static Capture c;
   return c;
}

namespace {

void keepLog(bool error, const char* message)
{
   std::string line = message;
   // Trailing newlines are removed so that tests can compare whole lines.
   while (!line.empty() && line.back() == '\n')
      line.pop_back();
   capture().log.push_back(line);
   // An error goes into both lists, so log keeps the full order of messages.
   if (error)
      capture().errors.push_back(line);
}

void keepFsCommand(movie_interface*, const char* command, const char* arg)
{
   capture().fscommands.push_back(std::string(command) + " " + arg);
}

void keepHide()
{
   ++capture().mouseHides;
}

void keepShow()
{
   ++capture().mouseShows;
}

struct Environment : ::testing::Environment
{
   void SetUp() override
   {
      FrameAllocator::init();
      StringTable::create();
   }
};

// Registered during static initialisation, before the tests run; googletest takes ownership and
// deletes it.
[[maybe_unused]] ::testing::Environment* const sEnvironment =
   ::testing::AddGlobalTestEnvironment(new Environment);

} // namespace

std::vector<U8> readBytes(const std::string& path)
{
   std::ifstream in(path, std::ios::binary);
   return std::vector<U8>(std::istreambuf_iterator<char>(in), {});
}

bool writeBytes(const std::string& path, const std::vector<U8>& bytes)
{
   std::ofstream out(path, std::ios::binary);
   out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
   return bool(out);
}

void FlashTest::SetUp()
{
   capture() = Capture();
   register_log_callback(keepLog);
   register_fscommand_callback(keepFsCommand);
   register_mouse_hide_callback(keepHide);
   register_mouse_show_callback(keepShow);
   register_file_opener_callback(nullptr);
   set_render_handler(&render);
   set_sound_handler(&sound);
}

void FlashTest::TearDown()
{
   if (movie)
      movie->drop_ref();
   if (def)
      def->drop_ref();
   movie = nullptr;
   def = nullptr;
   set_render_handler(nullptr);
   set_sound_handler(nullptr);
   set_current_root(nullptr);
   register_log_callback(nullptr);
}

void FlashTest::load(const char* name)
{
   def = create_movie(moviePath(name).c_str());
   ASSERT_TRUE(def) << name;
   movie = def->create_instance();
   ASSERT_TRUE(movie) << name;
}

void FlashTest::play(S32 frames)
{
   // The small extra time keeps rounding from leaving a step just short of the next frame.
   for (S32 i = 0; i < frames; ++i)
      movie->advance(1.0f / def->get_frame_rate() + 1e-4f);
}

std::vector<std::string> FlashTest::displayCalls()
{
   render.m_calls.clear();
   movie->display();
   return render.m_calls;
}

std::vector<std::string> FlashTest::matching(const std::vector<std::string>& calls,
                                             const std::string& prefix)
{
   std::vector<std::string> out;
   for (const std::string& c : calls)
      if (c.compare(0, prefix.size(), prefix) == 0)
         out.push_back(c);
   return out;
}

} // namespace flashtest
