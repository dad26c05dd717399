// The animated bitmap: frames chosen on the virtual clock, their sheet
// rectangles and the drawing of sheets, numbered files and the placeholder.
#include "gui/guiSkins.h"
#include "gui/guiTestFixture.h"

#include "game/presentation/guiAnimatedBitmapCtrl.h"
#include "outline.h"
#include "platform/platformTime.h"

#include <GL/gl.h>
#include <string>

namespace {

// Checks an animated bitmap control against cached test images. A case builds the control from
// script fields and wakes it by hand, then notes the virtual time as its start. It moves the clock
// to chosen offsets from there and compares the frame chosen, the texture held or the quads
// captured. The clock moves only when told to, so the start equals the wake time.
class AnimatedBitmapTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      cacheBitmap("ui/sheet.png", 64, 32);
      // Each file gets its own width, 8 + i, so a texture's width tells which number was loaded.
      // There is no file for 8 or above.
      for (int i = 0; i < 8; ++i)
         cacheBitmap(("ui/frame" + std::to_string(i) + ".png").c_str(), 8 + i, 8);
      run("new GuiControlProfile(AnimProfile) { borderColor = \"9 9 9 255\"; };");
   }

   GuiAnimatedBitmapCtrl* make(const std::string& fields)
   {
      run("new GuiAnimatedBitmapCtrl(Anim) { profile = AnimProfile; extent = \"40 30\"; " +
          fields + " };");
      GuiAnimatedBitmapCtrl* anim = find<GuiAnimatedBitmapCtrl>("Anim");
      anim->onWake();
      return anim;
   }

   /// The frame shown at a virtual time after the wake.
   static U32 frameAt(GuiAnimatedBitmapCtrl* anim, U32 start, U32 at)
   {
      // The clock takes a step, not a time, so the current time is subtracted. The step is
      // unsigned: an earlier `at`, such as 42 after 334, wraps modulo 2^32.
      advanceVirtualTime(start + at - getVirtualMilliseconds());
      return anim->chooseFrame();
   }
};

} // namespace

TEST_F(AnimatedBitmapTest, ASheetRunsOnTheVirtualClock)
{
   GuiAnimatedBitmapCtrl* anim = make("xFrames = 4; yFrames = 2; bitmap = \"ui/sheet\";");
   const U32 start = getVirtualMilliseconds();
   const struct
   {
      U32 at, frame;
   } cases[] = {{0, 0}, {41, 0}, {42, 1}, {333, 7}, {334, 0}};
   // These times fit 24 frames a second: 41 * 24 / 1000 is 0.98, still frame 0, and 42 gives
   // 1.008. At 334 the count reaches 8.016 and wraps to 0.
   for (const auto& c : cases)
      EXPECT_EQ(frameAt(anim, start, c.at), c.frame) << c.at;
   // The clock stands still: so does the animation.
   EXPECT_EQ(anim->chooseFrame(), 0u);
   EXPECT_EQ(anim->chooseFrame(), 0u);

   // (u W + 1, v H + 1, W / 4 - 1, H / 2 - 1): frame 1 is column 1, frame 6
   // column 2 of row 1.
   EXPECT_EQ(anim->sheetSource(1), RectF(17, 1, 15, 15));
   EXPECT_EQ(anim->sheetSource(6), RectF(33, 17, 15, 15));

   frameAt(anim, start, 42);
   DrawCapture capture(rec);
   anim->onRender(Point2F(0, 0), RectF(0, 0, 800, 600));
   ASSERT_EQ(drawn().size(), 1u);
   EXPECT_EQ(bounds(drawn()[0]), RectF(0, 0, 40, 30));
   // The left edge of frame 1, 17 of 64 texels, shows that rendering follows the clock too.
   EXPECT_NEAR(drawn()[0].vertices[0].u, 17.0 / 64, 1e-4);
}

TEST_F(AnimatedBitmapTest, NumberedFilesRunTenTimesAsFast)
{
   GuiAnimatedBitmapCtrl* anim =
       make("xFrames = 4; yFrames = 2; multipleFiles = true; bitmap = \"ui/frame\";");
   for (U32 i = 0; i < 8; ++i)
      ASSERT_NE(anim->frameTexture(i), nullptr) << i;
   EXPECT_EQ(anim->frameTexture(3)->bitmapWidth, 11);
   const U32 start = getVirtualMilliseconds();
   // At 240 frames a second, 12 ms gives 2.88 and 13 ms gives 3.12; fractions are dropped.
   EXPECT_EQ(frameAt(anim, start, 12), 2u);
   EXPECT_EQ(frameAt(anim, start, 13), 3u);
}

TEST_F(AnimatedBitmapTest, RandomFramesChangeAtMostAtTheRate)
{
   GuiAnimatedBitmapCtrl* anim =
       make("xFrames = 4; yFrames = 2; bitmap = \"ui/sheet\"; randomize = true; frameRate = 4;");
   const U32 start = getVirtualMilliseconds();
   U32 shown = anim->chooseFrame(), lastChange = 0, changes = 0;
   for (U32 at = 10; at <= 2000; at += 10)
   {
      const U32 frame = frameAt(anim, start, at);
      EXPECT_LT(frame, 8u);
      // A repeated random frame looks like no change, so it must not move lastChange.
      if (frame == shown)
         continue;
      // Four frames a second leave 1000 / 4 = 250 ms between changes.
      EXPECT_GE(at - lastChange, 250u) << at;
      lastChange = at;
      shown = frame;
      ++changes;
   }
   // Eight chances in two seconds; a random frame may repeat.
   EXPECT_GE(changes, 1u);
}

TEST_F(AnimatedBitmapTest, BadCountsAndRatesGiveADefinedFrame)
{
   GuiAnimatedBitmapCtrl* anim = make("bitmap = \"ui/sheet\";");
   run("Anim.xFrames = 0;");
   EXPECT_EQ(run("return Anim.xFrames;"), "1");
   const U32 start = getVirtualMilliseconds();
   // The largest rate times 5000 ms would not fit in 32 bits.
   for (const char* rate : {"0", "-5", "2147483647"})
   {
      run(std::string("Anim.frameRate = ") + rate + ";");
      EXPECT_LT(frameAt(anim, start, 5000), 1u) << rate;
   }
   // 8 x 8 frames play the first 32, as files too: nothing beyond the slots.
   run("Anim.frameRate = 24; Anim.xFrames = 8; Anim.yFrames = 8;");
   EXPECT_EQ(anim->frameCount(), 32u);
   // At 24 frames a second, 32 frames last about 1333 ms, so this range passes the wrap.
   for (U32 at = 0; at < 2000; at += 7)
      EXPECT_LT(frameAt(anim, start, at), 32u);
   run("Anim.multipleFiles = true; Anim.bitmap = \"ui/frame\";");
   EXPECT_NE(anim->frameTexture(7), nullptr);
   EXPECT_EQ(anim->frameTexture(8), nullptr);
   DrawCapture capture(rec);
   anim->onRender(Point2F(0, 0), RectF(0, 0, 800, 600));
   run("Anim.xFrames = -3;");
   anim->onRender(Point2F(0, 0), RectF(0, 0, 800, 600));
}

TEST_F(AnimatedBitmapTest, WithoutABitmapOnlyTheOutlineIsDrawnAndSleepReleases)
{
   GuiAnimatedBitmapCtrl* anim = make("");
   DrawCapture capture(rec);
   anim->onRender(Point2F(0, 0), RectF(0, 0, 800, 600));
   EXPECT_TRUE(onlyOutline(drawn(), 9));

   // The control is already awake, so setting the field must load the texture at once.
   run("Anim.bitmap = \"ui/sheet\";");
   EXPECT_NE(anim->frameTexture(0), nullptr);
   anim->onSleep();
   EXPECT_EQ(anim->frameTexture(0), nullptr);
}
