// The state bitmap: which textures it loads, which it draws, and the
// inspector's clamps.
#include "gui/guiSkins.h"
#include "gui/guiTestFixture.h"
#include "console/consoleCapture.h"

#include "game/presentation/guiStateBitmapCtrl.h"
#include "outline.h"

#include <GL/gl.h>

namespace {

class StateBitmapTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      cacheBitmap("ui/lamp0.png", 8, 8);
      cacheBitmap("ui/lamp1.png", 16, 16);
      cacheBitmap("ui/lamp2.png", 4, 4);
      run("new GuiControlProfile(LampProfile) { borderColor = \"9 9 9 255\"; };");
   }

   GuiStateBitmapCtrl* make(const std::string& fields)
   {
      run("new GuiStateBitmapCtrl(Lamp) { profile = LampProfile; position = \"10 20\";"
          " extent = \"40 30\"; " + fields + " };");
      GuiStateBitmapCtrl* lamp = find<GuiStateBitmapCtrl>("Lamp");
      lamp->onWake();
      return lamp;
   }

   /// What one frame draws: the kinds of primitive, in order.
   std::vector<GLenum> render(GuiStateBitmapCtrl* lamp)
   {
      DrawCapture capture(rec);
      lamp->onRender(Point2F(10, 20), RectF(0, 0, 800, 600));
      std::vector<GLenum> kinds;
      for (const CapturedPrimitive& p : drawn())
         kinds.push_back(p.mode);
      return kinds;
   }
};

} // namespace

TEST_F(StateBitmapTest, LoadsOneTextureAStateAndDrawsTheOneOfTheState)
{
   GuiStateBitmapCtrl* lamp = make("numStates = 2; bitmap = \"ui/lamp\";");
   ASSERT_NE(lamp->stateTexture(0), nullptr);
   ASSERT_NE(lamp->stateTexture(1), nullptr);
   EXPECT_EQ(lamp->stateTexture(1)->bitmapWidth, 16u);
   // Two states: the third texture exists but is not loaded.
   EXPECT_EQ(lamp->stateTexture(2), nullptr);
   EXPECT_STREQ(run("return Lamp.bitmap;").c_str(), "ui/lamp");

   run("Lamp.state = 1;");
   std::vector<GLenum> kinds = render(lamp);
   ASSERT_EQ(kinds.size(), 1u);
   EXPECT_EQ(bounds(drawn()[0]), RectF(10, 20, 40, 30));

   // A state without a texture, and states outside the three, draw the
   // outline only.
   for (const char* state : {"2", "-1", "9"})
   {
      run(std::string("Lamp.state = ") + state + ";");
      render(lamp);
      EXPECT_TRUE(onlyOutline(drawn(), 9)) << state;
   }
}

TEST_F(StateBitmapTest, NoStatesOrNoNameLoadNothing)
{
   GuiStateBitmapCtrl* lamp = make("bitmap = \"ui/lamp\";");
   EXPECT_EQ(lamp->stateTexture(0), nullptr);
   run("Lamp.numStates = 2; Lamp.setBitmap(\"\");");
   EXPECT_EQ(lamp->stateTexture(0), nullptr);
   // numStates set from script takes effect at the next setBitmap.
   run("Lamp.setBitmap(\"ui/lamp\");");
   EXPECT_NE(lamp->stateTexture(0), nullptr);
   // Never more than three, whatever numStates says.
   run("Lamp.numStates = 1000000; Lamp.setBitmap(\"ui/lamp\");");
   EXPECT_NE(lamp->stateTexture(2), nullptr);
}

TEST_F(StateBitmapTest, AnInspectorEditClampsTheCountAndWrapsTheState)
{
   GuiStateBitmapCtrl* lamp = make("numStates = 3; bitmap = \"ui/lamp\";");
   run("Lamp.state = 4;");
   EXPECT_EQ(run("return Lamp.state;"), "4");
   lamp->inspectPostApply();
   EXPECT_EQ(run("return Lamp.state;"), "1");

   run("Lamp.numStates = 5; Lamp.state = -4;");
   ConsoleCapture console;
   lamp->inspectPostApply();
   EXPECT_EQ(console.texts(), std::vector<std::string>{"Can't have that many texture states!"});
   EXPECT_EQ(run("return Lamp.numStates;"), "3");
   // The remainder keeps the sign: the state stays out of range.
   EXPECT_EQ(run("return Lamp.state;"), "-1");
   EXPECT_NE(lamp->stateTexture(2), nullptr);
}

TEST_F(StateBitmapTest, ASleepingControlHoldsNoTexture)
{
   GuiStateBitmapCtrl* lamp = make("numStates = 2; bitmap = \"ui/lamp\";");
   lamp->onSleep();
   EXPECT_EQ(lamp->stateTexture(0), nullptr);
   EXPECT_EQ(lamp->stateTexture(1), nullptr);
   lamp->onWake();
   EXPECT_NE(lamp->stateTexture(1), nullptr);
}
