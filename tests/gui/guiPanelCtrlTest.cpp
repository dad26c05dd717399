// The panel: the nine pieces it draws and where, the look a template gives
// it on wake, opacity, the draw orders and scaled edges.
#include "guiCanvasFixture.h"
#include "guiSkins.h"

#include "gui/containers/guiPanelCtrl.h"

namespace {

class PanelTest : public CanvasTest
{
protected:
   void SetUp() override
   {
      CanvasTest::SetUp();
      cacheBitmap("ui/panel.png", 64, 64);
      run("new GuiControlProfile(GuiDefaultProfile) {};");
   }

   /// A 200 x 100 panel at (10, 20) of the screen with the fields given and
   /// one child, awake; then what one render of it draws.
   GuiPanelCtrl* make(const std::string& fields)
   {
      run("if (isObject(Screen)) Screen.delete();"
          "Canvas.setContent(new GuiControl(Screen) { Extent = \"1280 800\";"
          " new GuiPanelCtrl(Panel) { Position = \"10 20\"; Extent = \"200 100\"; " + fields +
          " new GuiControl(Inside) { Profile = Filled; Extent = \"50 50\"; }; }; });");
      return find<GuiPanelCtrl>("Panel");
   }

   void render(GuiPanelCtrl* panel)
   {
      drawn().clear();
      panel->onRender(Point2F(10, 20), RectF(10, 20, 200, 100));
   }

   DrawCapture capture{rec};
};

} // namespace

TEST_F(PanelTest, TheFrameIsEdgesThenCornersOverTheStretchedBackground)
{
   run("new GuiControlProfile(Filled) { opaque = true; fillColor = \"1 2 3 255\"; };");
   struct Case
   {
      const char* fields;
      F32 resolutionScale;
      std::vector<RectF> expected;  // the background, then each frame piece, on the screen
   };
   const Case cases[] = {
      {"bitmap = \"ui/panel\";", 1.0f,
       {{10, 20, 200, 100},
        {26, 20, 168, 16}, {26, 104, 168, 16}, {10, 36, 16, 68}, {194, 36, 16, 68},
        {10, 20, 16, 16}, {194, 20, 16, 16}, {10, 104, 16, 16}, {194, 104, 16, 16}}},
      // Scaled edges: corners of 16 are drawn 24 at a scale of 1.5.
      {"bitmap = \"ui/panel\"; edgeScaling = true;", 1.5f,
       {{10, 20, 200, 100},
        {34, 20, 152, 24}, {34, 96, 152, 24}, {10, 44, 24, 52}, {186, 44, 24, 52},
        {10, 20, 24, 24}, {186, 20, 24, 24}, {10, 96, 24, 24}, {186, 96, 24, 24}}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.fields);
      Video::setResolutionScale(c.resolutionScale);
      GuiPanelCtrl* panel = make(c.fields);
      render(panel);
      // The frame comes before the child's fill.
      ASSERT_EQ(drawn().size(), c.expected.size() + 1);
      for (size_t i = 0; i < c.expected.size(); ++i)
         EXPECT_EQ(bounds(drawn()[i]), c.expected[i]) << i;
      EXPECT_EQ(bounds(drawn()[9]), RectF(10, 20, 50, 50));
      EXPECT_EQ(texels(drawn()[0], 64, 64), RectF(16, 16, 32, 32));
      // The top edge and the bottom-right corner sample their pieces.
      EXPECT_EQ(texels(drawn()[1], 64, 64), RectF(16, 0, 32, 16));
      EXPECT_EQ(texels(drawn()[8], 64, 64), RectF(48, 48, 16, 16));
   }
}

TEST_F(PanelTest, DrawOrdersOpacityAndAPanelWithoutTexture)
{
   run("new GuiControlProfile(Filled) { opaque = true; fillColor = \"1 2 3 255\"; };");
   GuiPanelCtrl* panel = make("bitmap = \"ui/panel\"; foregroundDrawOrder = \"AfterChildren\";"
                              " Opacity = 0.5; backgroundColor = \"255 255 255 200\";");
   render(panel);
   ASSERT_EQ(drawn().size(), 10u);
   EXPECT_EQ(drawn()[0].vertices[0].a, 100);                // the background: 200 x 0.5
   EXPECT_EQ(bounds(drawn()[1]), RectF(10, 20, 50, 50));    // the child, then the frame
   EXPECT_EQ(bounds(drawn()[2]), RectF(26, 20, 168, 16));
   for (size_t i = 2; i < 10; ++i)
      EXPECT_EQ(drawn()[i].vertices[0].a, 127) << i;        // 255 x 0.5

   run("Panel.foregroundDrawOrder = \"Off\";");
   render(panel);
   EXPECT_EQ(drawn().size(), 2u);

   // Without a texture: a fill in the background colour, opacity not
   // applied, and no frame.
   run("Panel.bitmap = \"\"; Panel.foregroundDrawOrder = \"BeforeChildren\";");
   render(panel);
   ASSERT_EQ(drawn().size(), 2u);
   EXPECT_EQ(bounds(drawn()[0]), RectF(10, 20, 200, 100));
   EXPECT_EQ(drawn()[0].vertices[0].a, 200);
}

TEST_F(PanelTest, ATemplateProfileGivesItsLookOnEveryWake)
{
   run("new GuiControlProfile(Filled) {};"
       "new GuiPanelTemplate(Look) { bitmap = \"ui/panel\"; edgeColor = \"9 8 7 255\";"
       " cornerSize = \"8 8\"; topEdge = \"1 2 3 4\"; };");
   GuiPanelCtrl* panel = make("Profile = Look; edgeColor = \"1 1 1 1\"; cornerSize = \"30 30\";");
   EXPECT_EQ(panel->getParams().edgeColor, ColorI(9, 8, 7, 255));
   EXPECT_EQ(panel->getParams().cornerSize, Point2F(8, 8));
   EXPECT_EQ(panel->getParams().topEdge, RectF(1, 2, 3, 4));
   render(panel);
   ASSERT_EQ(drawn().size(), 9u);  // the template's bitmap: background and frame
   EXPECT_EQ(bounds(drawn()[1]), RectF(18, 20, 184, 16));

   // The panel's own values give way again at the next wake.
   run("Panel.cornerSize = \"30 30\"; Canvas.setContent(new GuiControl());"
       " Canvas.setContent(Screen);");
   EXPECT_EQ(panel->getParams().cornerSize, Point2F(8, 8));
}
