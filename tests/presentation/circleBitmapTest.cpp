// The circle bitmap: the sector it hands to the circular wipe, read back
// vertex by vertex, and the inspector's limits.
#include "gui/guiSkins.h"
#include "gui/guiTestFixture.h"

#include "game/presentation/guiCircleBitmapCtrl.h"
#include "outline.h"

#include <GL/gl.h>
#include <cmath>

namespace {

class CircleBitmapTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      cacheBitmap("ui/disc.png", 32, 16);
      run("new GuiControlProfile(DiscProfile) { borderColor = \"9 9 9 255\"; };");
   }

   GuiCircleBitmapCtrl* make(const std::string& fields)
   {
      run("new GuiCircleBitmapCtrl(Disc) { profile = DiscProfile; position = \"0 0\";"
          " extent = \"40 40\"; bitmap = \"ui/disc\"; " + fields + " };");
      return find<GuiCircleBitmapCtrl>("Disc");
   }

   /// The fan of one frame (empty when nothing was drawn).
   std::vector<CapturedVertex> fan(GuiCircleBitmapCtrl* disc)
   {
      DrawCapture capture(rec);
      disc->onRender(Point2F(100, 200), RectF(0, 0, 800, 600));
      for (const CapturedPrimitive& p : drawn())
         if (p.mode == GL_TRIANGLE_FAN)
            return p.vertices;
      return {};
   }

   static void expectAt(const CapturedVertex& v, float x, float y, const char* what)
   {
      EXPECT_NEAR(v.x, x, 1e-3) << what;
      EXPECT_NEAR(v.y, y, 1e-3) << what;
   }
};

} // namespace

TEST_F(CircleBitmapTest, AFillOfOneSegmentIsTheCentreAndTwoRimPoints)
{
   GuiCircleBitmapCtrl* disc = make("arcPCT = 0.1; colorOverride = \"10 20 30 40\";");
   std::vector<CapturedVertex> v = fan(disc);
   ASSERT_EQ(v.size(), 3u);
   expectAt(v[0], 120, 220, "centre");
   expectAt(v[1], 120, 240, "the first rim point is the bottom centre");
   EXPECT_FLOAT_EQ(v[1].u, 0.5f);
   EXPECT_FLOAT_EQ(v[1].v, 1.0f);
   // One tenth of a turn on, counter-clockwise on screen: towards the right.
   expectAt(v[2], 120 + 20 * std::sin(0.2 * M_PI), 220 + 20 * std::cos(0.2 * M_PI), "second");
   EXPECT_EQ(v[2].r, 10);
   EXPECT_EQ(v[2].a, 40);

   // Half a segment draws nothing, not even the outline: a texture is loaded.
   run("Disc.arcPCT = 0.05;");
   DrawCapture capture(rec);
   disc->onRender(Point2F(100, 200), RectF(0, 0, 800, 600));
   EXPECT_TRUE(drawn().empty());
}

TEST_F(CircleBitmapTest, ABackwardSectorAndAReflectedFill)
{
   // From the left side through the top to the right side.
   GuiCircleBitmapCtrl* disc = make("arcStart = 0.75; arcEnd = 0.25; numSegmentsInCircle = 4;");
   std::vector<CapturedVertex> v = fan(disc);
   ASSERT_EQ(v.size(), 4u);
   expectAt(v[1], 100, 220, "left");
   expectAt(v[2], 120, 200, "top");
   expectAt(v[3], 140, 220, "right");
   run("Disc.delete();");

   // Half filled, centred in the full turn: a quarter to three quarters.
   disc = make("reflect = true; arcPCT = 0.5; numSegmentsInCircle = 4;");
   v = fan(disc);
   ASSERT_EQ(v.size(), 4u);
   expectAt(v[1], 140, 220, "right");
   expectAt(v[2], 120, 200, "top");
   expectAt(v[3], 100, 220, "left");
}

TEST_F(CircleBitmapTest, TheInitiativeEmptiesTheSector)
{
   GuiCircleBitmapCtrl* disc = make("");
   GuiControl* control = disc;
   control->setInitiativePCT(0.25f);
   EXPECT_FLOAT_EQ(disc->getArcPCT(), 0.75f);
}

TEST_F(CircleBitmapTest, TheBlendFieldsChooseTheDeviceMode)
{
   GuiCircleBitmapCtrl* disc = make("srcFactor = one; dstFactor = one;");
   fan(disc);
   const std::vector<std::string> additive = rec.callsOf("glBlendFunc");
   ASSERT_FALSE(additive.empty());
   EXPECT_EQ(additive.back(), gl("glBlendFunc", GL_SRC_ALPHA, GL_ONE));
   rec.clear();
   run("Disc.srcFactor = srcAlpha; Disc.dstFactor = zero;");
   fan(disc);
   EXPECT_EQ(rec.callsOf("glBlendFunc").back(), gl("glBlendFunc", GL_DST_COLOR, GL_ZERO));
}

TEST_F(CircleBitmapTest, AnInspectorEditLimitsTheValuesAndSizesAnEmptyControl)
{
   GuiCircleBitmapCtrl* disc = make("arcStart = -1; arcEnd = 3; arcPCT = 1.5;"
                                    " numSegmentsInCircle = 1000000000; extent = \"0 0\";");
   disc->inspectPostApply();
   EXPECT_EQ(run("return Disc.arcStart SPC Disc.arcEnd SPC Disc.arcPCT SPC"
                 " Disc.numSegmentsInCircle;"),
             "0 1 1 1000");
   EXPECT_EQ(disc->getExtent(), Point2F(32, 16));
   run("Disc.numSegmentsInCircle = 2;");
   disc->inspectPostApply();
   EXPECT_EQ(run("return Disc.numSegmentsInCircle;"), "3");
}

TEST_F(CircleBitmapTest, BadCountsAndFractionsDrawABoundedFanOrNone)
{
   const struct
   {
      const char* fields;
      size_t vertices;
   } cases[] = {
      {"numSegmentsInCircle = 0;", 0},
      {"numSegmentsInCircle = -5;", 0},
      {"arcPCT = \"nan\";", 0},
      // A billion segments a turn draws with the most the inspector allows.
      {"numSegmentsInCircle = 1000000000;", 1000 + 2},
      // More than a turn draws one turn.
      {"arcEnd = 5;", 10 + 2},
   };
   for (const auto& c : cases)
   {
      GuiCircleBitmapCtrl* disc = make(c.fields);
      EXPECT_EQ(fan(disc).size(), c.vertices) << c.fields;
      run("Disc.delete();");
   }
}

TEST_F(CircleBitmapTest, WithoutATextureOnlyTheOutlineIsDrawn)
{
   GuiCircleBitmapCtrl* disc = make("bitmap = \"\";");
   DrawCapture capture(rec);
   disc->onRender(Point2F(100, 200), RectF(0, 0, 800, 600));
   EXPECT_TRUE(onlyOutline(drawn(), 9));
}
