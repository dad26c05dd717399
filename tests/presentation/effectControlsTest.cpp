// The pulsing and scaling containers on the virtual clock and the tick, and
// the scaling bitmap buttons: their scale, their pulse, what they draw and
// the mouse lock.
#include "gui/guiCanvasFixture.h"
#include "gui/guiSkins.h"

#include "game/presentation/guiPulsingScalingCtrls.h"
#include "game/presentation/guiScalingBitmapButtons.h"
#include "game/presentation/guiShakeSplatCtrls.h"
#include "platform/platformTime.h"

#include <algorithm>
#include <cmath>

namespace {

class EffectControlsTest : public CanvasTest
{
protected:
   /// Advances the virtual clock to `at` ms after `start`.
   static void clockAt(U32 start, U32 at) { advanceVirtualTime(start + at - getVirtualMilliseconds()); }

   /// The rectangle the drawn quads cover (empty when nothing was drawn).
   static RectF covered()
   {
      F32 x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (const CapturedPrimitive& p : drawn())
         for (const CapturedVertex& v : p.vertices)
         {
            x0 = std::min(x0, v.x);
            y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
         }
      return x1 < x0 ? RectF(0, 0, 0, 0) : RectF(x0, y0, x1 - x0, y1 - y0);
   }
};

} // namespace

TEST_F(EffectControlsTest, APulseIsATriangleWaveAboutTheRestRectangle)
{
   run("new GuiPulsingCtrl(Pulse) { initialPos = \"100 100\"; initialExtents = \"100 50\";"
       " minPlusePctX = 1.0; maxPlusePctX = 1.2; minPlusePctY = 1; maxPlusePctY = 2;"
       " pulseFreqMSY = 0; pulsing = 1; };");
   GuiPulsingCtrl* pulse = find<GuiPulsingCtrl>("Pulse");
   ASSERT_TRUE(pulse->onWake());
   const U32 start = getVirtualMilliseconds();
   const struct
   {
      U32 at;
      F32 x, width;
   } cases[] = {{0, 100, 100}, {250, 95, 110}, {500, 90, 120}, {750, 95, 110}, {1000, 100, 100},
                {1125, 98, 105}};  // growth 5 shifts by 2
   for (const auto& c : cases)
   {
      clockAt(start, c.at);
      pulse->applyPulse();
      EXPECT_FLOAT_EQ(pulse->getExtent().x, c.width) << c.at;
      EXPECT_FLOAT_EQ(pulse->getPosition().x, c.x) << c.at;
      // A half-period of 0 holds its axis at scale 1.
      EXPECT_FLOAT_EQ(pulse->getExtent().y, 50) << c.at;
      EXPECT_EQ(pulse->getInitialPos(), Point2F(100, 100));
      EXPECT_EQ(pulse->getInitialExtents(), Point2F(100, 50));
   }

   // Being edited, it stands still.
   EXPECT_FALSE(pulse->onMouseDownEditor(GuiEvent{}, Point2F(0, 0)));
   EXPECT_FALSE(pulse->isPulsing());

   // Factors that are no number leave the bounds alone.
   run("Pulse.maxPlusePctX = \"nan\"; Pulse.minPlusePctX = \"inf\";");
   clockAt(start, 1250);
   pulse->applyPulse();
   EXPECT_TRUE(std::isfinite(pulse->getExtent().x));
}

TEST_F(EffectControlsTest, ScalingMovesByTheTickAndLaysOutOnlyWhenAsked)
{
   run("new GuiScalingCtrl(Bar) { extent = \"200 100\"; targetScale = 0.5; scaleTime = 1;"
       " new GuiControl(Fill) { position = \"3 4\"; extent = \"50 60\"; }; };");
   GuiScalingCtrl* bar = find<GuiScalingCtrl>("Bar");
   GuiControl* fill = find<GuiControl>("Fill");
   bar->processTick();  // not scaling: nothing
   EXPECT_EQ(fill->getExtent(), Point2F(50, 60));
   run("Bar.startScaling();");
   for (int i = 0; i < 15; ++i)
      bar->processTick();
   EXPECT_NEAR(bar->getCurrentScale(), 0.52f, 1e-5);
   EXPECT_TRUE(bar->isScaling());
   bar->processTick();
   EXPECT_EQ(bar->getCurrentScale(), 0.5f);
   EXPECT_FALSE(bar->isScaling());
   EXPECT_EQ(fill->getExtent(), Point2F(200, 50));
   EXPECT_EQ(fill->getPosition(), Point2F(0, 0));

   run("Bar.scaleFromBottom = 1; Bar.setCurrentScalePercentage(0.25);");
   EXPECT_EQ(fill->getExtent(), Point2F(200, 25));
   EXPECT_EQ(fill->getPosition(), Point2F(0, 75));

   // A new child is not laid out; a paused bar does not move.
   run("Bar.add(new GuiControl(Late) { extent = \"10 10\"; });"
       "Bar.targetScale = 1; Bar.startScaling(); Bar.setPaused(true);");
   bar->processTick();
   EXPECT_EQ(find<GuiControl>("Late")->getExtent(), Point2F(10, 10));
   EXPECT_EQ(bar->getCurrentScale(), 0.25f);

   // No time reaches the target on the first tick; no number stops the bar.
   run("Bar.setPaused(false); Bar.scaleTime = 0;");
   bar->processTick();
   EXPECT_EQ(bar->getCurrentScale(), 1.0f);
   run("Bar.targetScale = \"nan\"; Bar.startScaling();");
   bar->processTick();
   EXPECT_FALSE(bar->isScaling());
   EXPECT_EQ(fill->getExtent(), Point2F(200, 100));
}

TEST_F(EffectControlsTest, AShakeDecaysAndAlwaysEndsOnItsRestPosition)
{
   run("new GuiShakeCtrl(Shake) { position = \"40 30\"; shakeAmplitude = 1000;"
       " shakeFrequency = 0.25; shakeDuration = 1; };");
   GuiShakeCtrl* shake = find<GuiShakeCtrl>("Shake");
   shake->shake();
   // x is A k sin(2 pi f t): 0 at the start, and at t = 1 (a quarter turn)
   // the falloff of 10 leaves A / 121.
   shake->advanceTime(0.0f);
   EXPECT_EQ(shake->getPosition().x, 40);
   shake->advanceTime(0.999f);
   EXPECT_NEAR(shake->getPosition().x, 40 + std::trunc(1000.0 / (1 + 0.999 * 10) / (1 + 0.999 * 10)), 1);
   run("Shake.shake();");  // ignored while shaking: no restart
   EXPECT_NEAR(shake->getElapsed(), 0.999f, 1e-6);
   shake->advanceTime(0.01f);
   EXPECT_FALSE(shake->isShaking());
   EXPECT_EQ(shake->getPosition(), Point2F(40, 30));

   // No number anywhere: ends at once or stays on the rest position.
   run("Shake.shakeDuration = \"nan\"; Shake.shake();");
   shake->advanceTime(0.05f);
   EXPECT_FALSE(shake->isShaking());
   run("Shake.shakeDuration = 1; Shake.shakeFrequency = \"nan\"; Shake.shake();");
   shake->advanceTime(0.05f);
   EXPECT_EQ(shake->getPosition(), Point2F(40, 30));
}

TEST_F(EffectControlsTest, TheScalingButtonEasesWithTheHover)
{
   run("new GuiScalingBitmapButtonCtrl(Grow);");
   auto* grow = find<GuiScalingBitmapButtonCtrl>("Grow");
   const struct
   {
      bool hovered;
      F32 seconds, scale;
   } steps[] = {{true, 0.05f, 1.05f}, {true, 0.05f, 1.1f}, {true, 1.0f, 1.1f},
                {false, 0.05f, 1.05f}, {false, 0.05f, 1.0f}, {false, 1.0f, 1.0f}};
   for (const auto& s : steps)
   {
      grow->setHighlighted(s.hovered);
      grow->advanceTime(s.seconds);
      EXPECT_NEAR(grow->getCurrentScale(), s.scale, 1e-5);
   }
   run("Grow.scaleTime = 0;");  // no easing time: the scale jumps
   grow->setHighlighted(true);
   grow->advanceTime(0.001f);
   EXPECT_NEAR(grow->getCurrentScale(), 1.1f, 1e-6);
}

TEST_F(EffectControlsTest, ThePulsingButtonPulsesItsOpacityUntilHovered)
{
   run("new GuiPulsingScalingBitmapButtonCtrl(Pulse) { active = 1; };");
   auto* pulse = find<GuiPulsingScalingBitmapButtonCtrl>("Pulse");
   pulse->setActive(true);
   pulse->setHighlighted(true);
   pulse->advanceTime(0.0f);  // hovered: the pulse restarts now
   pulse->setHighlighted(false);
   const U32 start = getVirtualMilliseconds();
   const struct
   {
      U32 at;
      S32 alpha;
   } cases[] = {{0, 255}, {250, 204}, {500, 153}, {750, 204}, {1000, 255}};
   for (const auto& c : cases)
   {
      clockAt(start, c.at);
      pulse->advanceTime(0.0f);
      EXPECT_EQ(pulse->getPulseAlpha(), c.alpha) << c.at;
   }
   clockAt(start, 1500);
   pulse->setActive(false);  // inactive: opaque
   pulse->advanceTime(0.0f);
   EXPECT_EQ(pulse->getPulseAlpha(), 255);
   run("Pulse.pulseRateMS = 0; Pulse.minAlpha = -100000;");
   pulse->setActive(true);
   clockAt(start, 1700);
   pulse->advanceTime(0.0f);
   EXPECT_EQ(pulse->getPulseAlpha(), 255);
}

TEST_F(EffectControlsTest, ButtonsDrawTheirFaceGrownOrNothingAtAll)
{
   cacheBitmap("ui/grow.png", 16, 16);
   run("new GuiControlProfile(Edged) { border = 1; opaque = 1; borderColor = \"9 9 9 255\"; };"
       "new GuiControl(Screen) { extent = \"800 600\";"
       " new GuiScalingBitmapButtonCtrl(Grow) { position = \"50 60\"; extent = \"100 40\";"
       "  bitmap = \"ui/grow\"; new GuiControl(Inner) { profile = Edged; }; };"
       " new GuiPulsingScalingBitmapButtonCtrl(Pulse) { position = \"50 160\"; extent = \"100 40\";"
       "  bitmap = \"ui/grow\"; }; };"
       "Canvas.setContent(Screen);");
   auto* grow = find<GuiScalingBitmapButtonCtrl>("Grow");
   auto* pulse = find<GuiPulsingScalingBitmapButtonCtrl>("Pulse");
   auto draw = [&](GuiControl* button) {
      DrawCapture capture(rec);
      button->onRender(button->getPosition(), RectF(0, 0, 1280, 800));
      return covered();
   };
   // At rest: its own rectangle, and not the child.
   EXPECT_EQ(draw(grow), RectF(50, 60, 100, 40));
   ASSERT_EQ(drawn().size(), 1u);
   grow->setHighlighted(true);
   grow->advanceTime(1.0f);
   EXPECT_EQ(draw(grow), RectF(45, 58, 110, 44));
   // Hovered but inactive: rest size.
   grow->setActive(false);
   EXPECT_EQ(draw(grow), RectF(50, 60, 100, 40));

   // The pulsing button: its opacity, and the full factor at once when hovered.
   pulse->setActive(true);
   pulse->setHighlighted(true);
   pulse->advanceTime(0.0f);
   EXPECT_EQ(draw(pulse), RectF(45, 158, 110, 44));
   EXPECT_EQ(drawn()[0].vertices[0].a, 255);

   run("Grow.setBitmap(\"\");");
   draw(grow);
   EXPECT_TRUE(drawn().empty());
}

TEST_F(EffectControlsTest, DeactivatingAScalingButtonReleasesTheMouseLock)
{
   run("new GuiControl(Screen) { extent = \"800 600\"; new GuiScalingBitmapButtonCtrl(Grow); };"
       "Canvas.setContent(Screen);");
   auto* grow = find<GuiScalingBitmapButtonCtrl>("Grow");
   grow->mouseLock();
   ASSERT_EQ(canvas->getMouseLockedControl(), grow);
   grow->setActive(false);
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
}
