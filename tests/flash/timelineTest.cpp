// Timelines and actions: stops, labels, sprites, fscommands, the mini-game's
// key loop, the Mouse hooks, root functions, the timer's clock, and action
// blocks that would break the machine.
#include "flashFixture.h"

#include "flash/flash_local.h"
#include "platform/platformTime.h"

using namespace gameswf;
using namespace flashtest;

namespace {

using TimelineTest = FlashTest;

// Each play call advances the movie by that many frames, so 12 steps are far more than frame 3
// needs, and only the stop can explain the result. The jumps then show both outcomes: a known
// label moves the movie and runs that frame's actions, an unknown one returns false and leaves
// frame 6 current.
TEST_F(TimelineTest, StopOnFrameThreeHoldsAndLabelledJumpLands)
{
   load("timeline");
   play(12);
   EXPECT_EQ(movie->get_current_frame(), 3);
   EXPECT_EQ(movie->get_play_state(), movie_interface::STOP);
   play(5);
   EXPECT_EQ(movie->get_current_frame(), 3);

   EXPECT_TRUE(movie->goto_labeled_frame("boss", false, movie_interface::STOP));
   EXPECT_EQ(movie->get_current_frame(), 6);
   EXPECT_STREQ(movie->get_variable("boss"), "yes") << "the label's frame ran its actions";
   EXPECT_FALSE(movie->goto_labeled_frame("nowhere", false, movie_interface::STOP));
   EXPECT_EQ(movie->get_current_frame(), 6);
}

TEST_F(TimelineTest, SpritePlaysOnWhileTheRootIsStopped)
{
   load("timeline");
   play(4);
   ASSERT_EQ(movie->get_play_state(), movie_interface::STOP);
   movie_root_impl* root = static_cast<movie_root_impl*>(movie);
   // This reference is taken once and read after every later step, so the test relies on the
   // stopped root keeping the same sprite instance on its display list.
   const sprite_instance& sprite = *root->m_movie->m_list.at(1).m_sprite;
   std::vector<S32> frames;
   for (S32 i = 0; i < 4; ++i)
   {
      play(1);
      frames.push_back(sprite.m_current_frame);
   }
   // The sprite loops over three frames. Four steps have already brought it to 4 % 3 = 1, so steps
   // five to eight give 2, 0, 1, 2.
   EXPECT_EQ(frames, (std::vector<S32>{2, 0, 1, 2}));
   EXPECT_EQ(movie->get_current_frame(), 3);
   // The sprite's own moves reach the display: x offsets 0, 5, 10 pixels.
   const std::vector<std::string> matrices = matching(displayCalls(), "set_matrix");
   ASSERT_EQ(matrices.size(), 1u);
   // The last step left the sprite on frame 2, offset by 10 pixels. Matrices hold twips, 20 to the
   // pixel, hence 200.
   EXPECT_EQ(matrices[0], "set_matrix 1 0 200 0 1 0");
}

TEST_F(TimelineTest, FsCommandsComeOutInOrderAndWebUrlsOpenNothing)
{
   load("timeline");
   play(4);
   // Comparing the whole vector checks order and count together, so a stopped frame that ran its
   // actions twice would fail here.
   EXPECT_EQ(capture().fscommands,
             (std::vector<std::string>{"script echo(\"one\");", "agency echo(\"two\");"}));
   EXPECT_EQ(matching(capture().log, "not opening URL http://example.com/").size(), 1u);
}

TEST_F(TimelineTest, MiniGameEndsOnlyAfterTheSpaceBar)
{
   load("minigame");
   const S32 framesPerSecond = S32(def->get_frame_rate());
   // One second of frames without a key must leave done at false, which shows that the loop waits
   // for the key and does not run out by itself.
   play(framesPerSecond);
   EXPECT_STREQ(movie->get_variable("_root.done"), "false");
   movie->notify_key_event(32, true);
   play(2);
   EXPECT_STREQ(movie->get_variable("_root.done"), "true");
   EXPECT_STREQ(movie->get_variable("lastKey"), "32");
   EXPECT_EQ(movie->get_play_state(), movie_interface::STOP);
}

TEST_F(TimelineTest, FlashrunPressesKeysAtTheirTime)
{
   const std::string base = std::string(FLASHRUN) + " run " + moviePath("minigame") +
                            " --key 32@1000 --get _root.done --seconds ";
   // Runs the player as a separate process and returns the last line it prints, since each fgets
   // overwrites out. If the pipe cannot be opened the result is empty and the comparison fails.
   auto doneAfter = [&](const char* seconds) {
      std::string out;
      FILE* pipe = popen((base + seconds + " 2>/dev/null").c_str(), "r");
      char buffer[256];
      while (pipe && std::fgets(buffer, sizeof(buffer), pipe))
         out = buffer;
      if (pipe)
         pclose(pipe);
      return out;
   };
   // The key is due at 1000 ms: a run of 0.9 seconds ends before it, and one of 1.2 seconds leaves
   // 200 ms for the loop to react.
   EXPECT_EQ(doneAfter("0.9"), "_root.done = false\n");
   EXPECT_EQ(doneAfter("1.2"), "_root.done = true\n");
}

TEST_F(TimelineTest, MouseHideAndShowReachTheirHooks)
{
   load("mouse");
   // The hide is recorded before any play call, so the first frame's actions have run by the time
   // load returns.
   EXPECT_EQ(capture().mouseHides, 1);
   EXPECT_EQ(capture().mouseShows, 0);
   play(1);
   EXPECT_EQ(capture().mouseShows, 1);
}

TEST_F(TimelineTest, CallMethodArgsConvertsTextsByTheFormat)
{
   load("minigame");
   const char* two[] = {"2", "3"};
   EXPECT_STREQ(movie->call_method_args("add", "%d %d", 2, two), "5");
   // The format asks for three values but only two texts are given, so the call yields empty text.
   EXPECT_STREQ(movie->call_method_args("add", "%d %d %d", 2, two), "");
   EXPECT_STREQ(movie->call_method_args("add", "%s %s", 2, two), "23");
   // "3" converted as a boolean is true and counts as 1 in the sum, so 2 + 1 gives 3. With %s both
   // stay texts and are joined instead.
   EXPECT_STREQ(movie->call_method_args("add", "%f %b", 2, two), "3");
   EXPECT_STREQ(movie->call_method_args("missing", "%d %d", 2, two), "");
}

TEST_F(TimelineTest, VariablesOfTheRootAndOfTheInstance)
{
   load("timeline");
   movie->set_variable("crapID", "7");
   EXPECT_STREQ(movie->get_variable("_root.crapID"), "7");
   EXPECT_STREQ(movie->get_variable("CRAPID"), "") << "names are case-sensitive";
   movie->notify_mouse_state(12, 34, 1);
   EXPECT_STREQ(movie->get_variable("_xmouse"), "12");
   EXPECT_STREQ(movie->get_variable("_root._ymouse"), "34");
   play(2);
   // The script property counts frames from 1, so two steps from the first frame give 3.
   EXPECT_STREQ(movie->get_variable("_currentframe"), "3");
   EXPECT_STREQ(movie->get_variable("_totalframes"), "10");
}

/// Runs raw action bytes on a fresh root of the timeline movie.
class ActionTest : public FlashTest
{
protected:
   // Errors are cleared first so that a caller counts only those of its own block, and every run
   // starts with a full action budget. Variables the code sets stay on the movie, where
   // get_variable can read them afterwards.
   as_value run(std::vector<U8> code)
   {
      movie_root_impl* root = static_cast<movie_root_impl*>(movie);
      auto block = std::make_shared<action_block>();
      block->m_code = std::move(code);
      U32 budget = limits::ActionsPerRun;
      capture().errors.clear();
      return root->execute(root->m_movie.get(), block, 0, U32(block->m_code.size()), nullptr, 0,
                           budget);
   }
};

TEST_F(ActionTest, TimerStandsStillWithTheVirtualClock)
{
   load("timeline");
   // push "t"; getTime; setVariable
   const std::vector<U8> readTimer = {0x96, 3, 0, 0, 't', 0, 0x34, 0x1D, 0};
   run(readTimer);
   // The copy keeps the earlier text, because the next run sets t again.
   const std::string before = movie->get_variable("t");
   platformDelay(30);
   run(readTimer);
   EXPECT_EQ(movie->get_variable("t"), before) << "real time passed, the timer stood";
   advanceVirtualTime(250);
   run(readTimer);
   EXPECT_EQ(std::atof(movie->get_variable("t")), std::atof(before.c_str()) + 250);

   const U64 real = tu_timer::get_ticks();
   platformDelay(20);
   EXPECT_GE(tu_timer::get_ticks(), real + 20) << "general ticks follow the real clock";
}

TEST_F(ActionTest, BlocksThatWouldBreakTheMachineEndWithOneError)
{
   load("timeline");
   struct Case
   {
      const char* what;
      std::vector<U8> code;
   };
   // Jump offsets are signed 16-bit values counted from the end of the 5-byte jump. 0xFFF0 is -16
   // and lands at -11, 0x0040 lands at 69 in a block of 6 bytes, and 0xFFFB is -5, which returns
   // to the jump itself until the budget runs out.
   const std::vector<Case> cases = {
      {"jump before the block", {0x99, 2, 0, 0xF0, 0xFF, 0}},
      {"jump past the block", {0x99, 2, 0, 0x40, 0x00, 0}},
      {"stack underflow", {0x17, 0x17, 0}},
      {"endless loop", {0x99, 2, 0, 0xFB, 0xFF, 0}},
      {"unknown action", {0x2A, 0}},
      {"action longer than the block", {0x96, 40, 0, 0}},
      {"unterminated push text", {0x96, 3, 0, 0, 'a', 'b'}},
      {"function body past the block", {0x9B, 6, 0, 'f', 0, 0, 0, 0x40, 0}},
      {"call with missing arguments", {0x96, 7, 0, 7, 9, 0, 0, 0, 0, 0, 0x3D, 0}},
   };
   for (const Case& c : cases)
   {
      run(c.code);
      // Exactly one error means the block ended at its first fault and did not go on to report
      // others.
      EXPECT_EQ(capture().errors.size(), 1u) << c.what;
   }

   // Too many values: 300 pushes of one integer each.
   std::vector<U8> deep;
   for (S32 i = 0; i < 300; ++i)
      deep.insert(deep.end(), {0x96, 5, 0, 7, 1, 0, 0, 0});
   run(deep);
   EXPECT_EQ(capture().errors.size(), 1u) << "stack overflow";
}

TEST_F(ActionTest, RecursionStopsAtTheCallDepth)
{
   load("timeline");
   // function f() { f(); }  f();
   std::vector<U8> body = {0x96, 8, 0, 7, 0, 0, 0, 0, 0, 'f', 0, 0x3D};
   // The definition's last two bytes give the body's length, 12 here, low byte first. The body
   // must follow directly.
   std::vector<U8> program = {0x9B, 6, 0, 'f', 0, 0, 0, U8(body.size()), 0};
   program.insert(program.end(), body.begin(), body.end());
   // The first copy of the bytes belongs to f; this second one lies after it at the top level and
   // makes the first call.
   program.insert(program.end(), body.begin(), body.end());
   program.push_back(0);
   run(program);
   // One match shows that the error is reported once, not again by each of the calls that unwind.
   EXPECT_EQ(matching(capture().errors, "error: call depth over 32").size(), 1u);
}

} // namespace
