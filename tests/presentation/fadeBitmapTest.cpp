// The fade bitmap controls on a pinned real clock: the alpha of each moment
// as drawn, `done`, hiding, pausing, the expanding control's bounds and the
// "click" callback.
#include "gui/guiSkins.h"
#include "gui/guiTestFixture.h"

#include "game/presentation/guiFadeBitmapCtrls.h"
#include "platform/platformTime.h"

#include <string>

namespace {

// Drives the controls by hand: `make` builds one, then `alphaAt` moves the pinned clock and draws
// a single frame, so a result depends on the chosen millisecond and not on the speed of the test
// run. The script name "Fade" ties both sides together: `find` and the script calls reach the
// control by it.
class FadeBitmapTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      cacheBitmap("ui/fade.png", 16, 16);
      pinRealMilliseconds(1000);
   }

   void TearDown() override
   {
      // The pinned time is shared state outside the fixture, so it is taken back here and does not
      // carry over into the next test.
      pinRealMilliseconds(-1);
      GuiTest::TearDown();
   }

   /// A woken control of the class, its timeline starting at real time 1000.
   template <class T>
   T* make(const char* className, const std::string& fields)
   {
      // `fields` is script text with its own semicolons, placed after the common fields; an empty
      // string leaves the class's default times in force.
      run(std::string("new ") + className + "(Fade) { position = \"10 10\"; extent = \"100 100\";"
          " bitmap = \"ui/fade\"; " + fields + " };");
      T* control = find<T>("Fade");
      // In a loop over cases the clock still stands where the last `alphaAt` put it, at 101000
      // after t = 100000. Pinning it again before the wake returns the start of the timeline to
      // 1000, the base that `alphaAt` counts from.
      pinRealMilliseconds(1000);
      control->onWake();
      return control;
   }

   /// The alpha of the last quad drawn at `t` ms into the timeline.
   template <class T>
   int alphaAt(T* control, U32 t)
   {
      pinRealMilliseconds(1000 + t);
      DrawCapture capture(rec);
      // Pre-render comes before render, as in a real frame. Both are called directly, so a control
      // that has just hidden itself is still drawn and its alpha can be read.
      control->onPreRender();
      control->onRender(control->getPosition(), RectF(0, 0, 800, 600));
      // -1 lies outside 0 to 255, so "nothing was drawn" cannot pass for a transparent quad.
      if (drawn().empty() || drawn().back().vertices.empty())
         return -1;
      return drawn().back().vertices[0].a;
   }
};

// One moment of one control: the extra script fields, the time since waking, and the state
// expected after drawing that frame.
struct FadeCase
{
   const char* fields;
   U32 t;
   int alpha;
   // `visible` is compared in the alpha bitmap's test; the overlay's test fills it in but does not
   // read it.
   bool done, visible;
};

} // namespace

TEST_F(FadeBitmapTest, TheAlphaBitmapWaitsFadesInHoldsAndMayFadeOut)
{
   // The rows without fields show a wait of 2000 ms and a fade-in of 2000 ms. Alpha is cut to a
   // whole number: at 3000, 255 * 1000 / 2000 = 127.5 gives 127, and at 3999, 254.87 gives 254. A
   // fade-out of 500 starts at 4000, or at 5000 with a hold of 1000, and moves `done` from the end
   // of the fade-in to the end of the fade-out.
   const FadeCase cases[] = {
      {"", 0, 0, false, true},
      {"", 1999, 0, false, true},
      {"", 3000, 127, false, true},
      {"", 4000, 255, true, true},
      {"", 100000, 255, true, true},  // never hides without a fade-out
      {"fadeOutTime = 500;", 3999, 254, false, true},
      {"fadeOutTime = 500;", 4000, 255, false, true},
      {"fadeOutTime = 500;", 4250, 127, false, true},
      {"fadeOutTime = 500;", 4500, 0, true, false},
      {"fadeOutTime = 500; holdTime = 1000;", 4500, 255, false, true},
      {"waitTime = 0; fadeinTime = 0;", 0, 255, true, true},
      // A negative time is a phase of about 49 days.
      {"waitTime = -1;", 100000000, 0, false, true},
   };
   for (const FadeCase& c : cases)
   {
      auto* fade = make<GuiFadeinAlphaBitmapCtrl>("GuiFadeinAlphaBitmapCtrl", c.fields);
      // The alpha must be asked for first: it runs the frame whose effect on `done` and visibility
      // the next two lines read.
      EXPECT_EQ(alphaAt(fade, c.t), c.alpha) << c.fields << " at " << c.t;
      EXPECT_EQ(fade->isDone(), c.done) << c.fields << " at " << c.t;
      EXPECT_EQ(fade->isVisible(), c.visible) << c.fields << " at " << c.t;
      // The next case makes another control called "Fade", so this one has to be gone before
      // `find` looks the name up.
      fade->deleteObject();
   }
}

// By default the overlay clears during the first 1000 ms, stays clear until 3000 and is black
// again at 4000. The two half-way values differ by one because the cut-off falls on opposite
// sides: 255 - 127 = 128 while clearing, 127 while returning. With no fade-out the control is done
// at 3000 and the overlay stays clear.
TEST_F(FadeBitmapTest, TheBlackOverlayFadesAwayAndBack)
{
   // The overlay is the last thing drawn, over the bitmap.
   const FadeCase cases[] = {
      {"", 0, 255, false, true},
      {"", 500, 128, false, true},
      {"", 1000, 0, false, true},
      {"", 3500, 127, false, true},
      {"", 4000, 255, true, true},
      {"fadeoutTime = 0;", 2999, 0, false, true},
      {"fadeoutTime = 0;", 3000, 0, true, true},
      {"fadeinTime = 0;", 0, 0, false, true},
   };
   for (const FadeCase& c : cases)
   {
      auto* fade = make<GuiFadeinBitmapCtrl>("GuiFadeinBitmapCtrl", c.fields);
      EXPECT_EQ(alphaAt(fade, c.t), c.alpha) << c.fields << " at " << c.t;
      EXPECT_EQ(fade->isDone(), c.done) << c.fields << " at " << c.t;
      fade->deleteObject();
   }
}

TEST_F(FadeBitmapTest, ResettingAFinishedOverlayReplaysItWithDoneStillSet)
{
   auto* fade = make<GuiFadeinBitmapCtrl>("GuiFadeinBitmapCtrl", "");
   EXPECT_EQ(alphaAt(fade, 4000), 255);
   ASSERT_TRUE(fade->isDone());
   // The clock stands at 5000 here, so the new timeline starts there. `alphaAt` goes on counting
   // from 1000: t = 4500 is real time 5500, 500 ms into the replay, hence 128 again.
   run("Fade.resetWakeTime();");
   EXPECT_EQ(alphaAt(fade, 4500), 128);
   EXPECT_TRUE(fade->isDone());
}

TEST_F(FadeBitmapTest, APausedFadeOutKeepsItsAlphaAndJumpsOnUnpause)
{
   auto* fade = make<GuiFadeoutBitmapCtrl>("GuiFadeoutBitmapCtrl", "");
   EXPECT_EQ(alphaAt(fade, 1999), 255);
   EXPECT_EQ(alphaAt(fade, 3000), 128);
   run("Fade.setPaused(\"TRUE\");");
   EXPECT_EQ(alphaAt(fade, 3500), 128);
   run("Fade.setPaused(\"yes\");");  // not a flag: unpaused
   // The same moment as before the unpause, yet a different alpha: the paused time has counted.
   // 1500 of the fade's 2000 ms are over, 255 * 0.75 = 191.25 is cut to 191, and 255 - 191 leaves
   // 64.
   EXPECT_EQ(alphaAt(fade, 3500), 64);
   EXPECT_EQ(alphaAt(fade, 4000), 0);
   EXPECT_TRUE(fade->isDone());
   run("Fade.resetWakeTime();");
   // Unlike the fade-in overlay above, this control clears `done` on a reset.
   EXPECT_FALSE(fade->isDone());
   EXPECT_EQ(alphaAt(fade, 4000), 255);
}

TEST_F(FadeBitmapTest, TheExpandingFadeGrowsAboutItsCentreAndComesBack)
{
   auto* fade = make<GuiExpandAndFadeoutBitmapCtrl>("GuiExpandAndFadeoutBitmapCtrl", "");
   // Half-way through the fade, at 3000, the extent has grown by half of its final 50, to 125. The
   // position moves back by half of the growth, 10 - 12.5 = -2.5, which keeps the centre at (60,
   // 60). One millisecond after the end the rest bounds are back.
   const struct
   {
      U32 t;
      Point2F position, extent;
   } steps[] = {
      {0, {10, 10}, {100, 100}},
      {3000, {-2.5f, -2.5f}, {125, 125}},
      {4000, {-15, -15}, {150, 150}},  // the end of the fade: done from here on
      {4001, {10, 10}, {100, 100}},
   };
   for (const auto& s : steps)
   {
      // Called for the frame it draws, which updates the bounds; the alpha is not of interest
      // here.
      alphaAt(fade, s.t);
      EXPECT_EQ(fade->getPosition(), s.position) << s.t;
      EXPECT_EQ(fade->getExtent(), s.extent) << s.t;
   }
   EXPECT_TRUE(fade->isDone());

   // Moves after the capture last only until the next frame, unless reset.
   pinRealMilliseconds(1000);
   run("Fade.resetWakeTime(); Fade.position = \"50 50\";");
   alphaAt(fade, 0);
   EXPECT_EQ(fade->getPosition(), Point2F(10, 10));
   // `positionReset` must follow the move: it makes the position of that moment the new rest
   // position.
   run("Fade.position = \"50 50\"; Fade.positionReset();");
   alphaAt(fade, 0);
   EXPECT_EQ(fade->getPosition(), Point2F(50, 50));

   // A factor that is no number leaves the rest bounds.
   run("Fade.expansionMultiple = \"nan\";");
   alphaAt(fade, 3000);
   EXPECT_EQ(fade->getPosition(), Point2F(50, 50));
   EXPECT_EQ(fade->getExtent(), Point2F(100, 100));
}

TEST_F(FadeBitmapTest, PressesAndKeysClickAndKeysAreConsumed)
{
   // The callback is bound to the object's name, so it serves all three controls made below. Each
   // of them gets one press and one key, which makes the 6 at the end.
   run("function Fade::click(%this) { $clicks++; }");
   run("$clicks = 0;");
   auto* alpha = make<GuiFadeinAlphaBitmapCtrl>("GuiFadeinAlphaBitmapCtrl", "");
   GuiEvent event{};
   alpha->onMouseDown(event);
   EXPECT_TRUE(alpha->onKeyDown(event));
   alpha->deleteObject();
   auto* fadein = make<GuiFadeinBitmapCtrl>("GuiFadeinBitmapCtrl", "");
   fadein->onMouseDown(event);
   EXPECT_TRUE(fadein->onKeyDown(event));
   fadein->deleteObject();
   auto* fadeout = make<GuiExpandAndFadeoutBitmapCtrl>("GuiExpandAndFadeoutBitmapCtrl", "");
   fadeout->onMouseDown(event);
   EXPECT_TRUE(fadeout->onKeyDown(event));
   EXPECT_EQ(run("return $clicks;"), "6");
}
