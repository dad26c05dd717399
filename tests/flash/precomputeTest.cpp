// The cache precomputation: where it ends, how it kicks stopped movies on,
// and that nothing is drawn or heard meanwhile.
#include "flashFixture.h"

#include "flash/flash_local.h"

using namespace gameswf;
using namespace flashtest;

namespace {

class PrecomputeTest : public FlashTest
{
protected:
   void precompute(const char* name)
   {
      def = create_movie(moviePath(name).c_str());
      ASSERT_TRUE(def);
      // Creating the movie already makes bitmaps and sounds, so those calls are cleared; whatever
      // is recorded after this point comes from the precomputation.
      render.m_calls.clear();
      sound.m_calls.clear();
      capture().fscommands.clear();
      precompute_cached_data(def);
      EXPECT_TRUE(render.m_calls.empty()) << name;
      EXPECT_TRUE(sound.m_calls.empty()) << name;
      EXPECT_EQ(get_render_handler(), &render);
      EXPECT_EQ(get_sound_handler(), &sound);
   }

   bool tessellated(U16 id)
   {
      // The casts are unchecked, so the id must belong to a shape of the loaded movie.
      return static_cast<shape_def*>(static_cast<movie_def_impl*>(def)->get_character(id))
         ->m_tessellated;
   }
};

TEST_F(PrecomputeTest, DoneOnFrameFiveEndsIt)
{
   precompute("done5");
   EXPECT_TRUE(tessellated(1));
   EXPECT_TRUE(tessellated(2)) << "shown on frame 5";
   EXPECT_FALSE(tessellated(3)) << "frame 6 is never reached";
}

TEST_F(PrecomputeTest, StopOnFrameThreeIsKickedOnToTheEnd)
{
   precompute("stop3");
   // Each frame sends its own number, so entry 4 is the first that needs the movie to get past its
   // stop on frame 3.
   ASSERT_EQ(capture().fscommands.size(), 10u);
   EXPECT_EQ(capture().fscommands[4], "frame 4");
   EXPECT_EQ(capture().fscommands.back(), "frame 9");
}

TEST_F(PrecomputeTest, AStopOnEveryFrameEndsAtTheEleventhKick)
{
   precompute("stopall");
   // Frame 0 plays unaided and each later frame takes a kick, so eleven kicks give frames 0 to 11,
   // twelve commands.
   ASSERT_EQ(capture().fscommands.size(), 12u);
   EXPECT_EQ(capture().fscommands.back(), "frame 11");
}

TEST_F(PrecomputeTest, LoopingBackIsLoggedAndSkipped)
{
   precompute("loopback");
   EXPECT_EQ(matching(capture().log, "loop back; jumping to frame 3"),
             (std::vector<std::string>{"loop back; jumping to frame 3"}));
}

TEST_F(PrecomputeTest, NoInstanceStillPutsTheHandlersBack)
{
   def = create_movie(moviePath("sound").c_str());
   ASSERT_TRUE(def);
   // Emptying the definition is what makes the instance fail. The precompute helper can't be used,
   // as it leaves no moment for this between creation and precomputation.
   def->clear();
   sound.m_calls.clear();
   precompute_cached_data(def);
   EXPECT_EQ(matching(capture().errors, "error: precompute_cached_data can't create instance of movie"),
             (std::vector<std::string>{"error: precompute_cached_data can't create instance of movie"}));
   EXPECT_EQ(get_render_handler(), &render);
   EXPECT_EQ(get_sound_handler(), &sound);
}

} // namespace
