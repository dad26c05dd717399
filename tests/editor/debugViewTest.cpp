// The debug text overlay: where its lines are drawn, their colours, and the
// stored segments.
#include "console/consoleCapture.h"
#include "gui/guiTestFixture.h"

#include "dgl/gFont.h"
#include "editor/debugView.h"

#include <string>

namespace {

// Builds a debug overlay from script, wakes it by hand since no canvas does so here, and checks it
// from both ends: script commands go in, and the accessors or recorded vertices are read back. The
// profile supplies the font whose height spaces the lines and the colour a line falls back to.
class DebugViewTest : public GuiTest
{
protected:
   DebugView* make()
   {
      run("new GuiControlProfile(DebugProfile) { fontType = \"Blambot Casual\"; fontSize = 24;"
          " fontColor = \"51 102 204 255\"; };"
          "new DebugView(Dbg) { profile = DebugProfile; extent = \"400 300\"; };");
      DebugView* view = find<DebugView>("Dbg");
      view->onWake();
      return view;
   }
};

} // namespace

TEST_F(DebugViewTest, ALineSitsItsNumberOfFontHeightsDown)
{
   DebugView* view = make();
   run("Dbg.setText(3, \"abc\", \"1 0 0\");");
   DrawCapture capture(rec);
   view->onRender(Point2F(10, 20), RectF(0, 0, 800, 600));
   ASSERT_FALSE(drawn().empty());
   // Lines 0 to 2 are blank: the only text drawn is line 3.
   const F32 height = F32(view->getControlProfile()->mFont->getHeight());
   F32 top = 1e9f;
   for (const CapturedPrimitive& p : drawn())
      for (const CapturedVertex& v : p.vertices)
      {
         top = std::min(top, v.y);
         EXPECT_EQ(v.r, 255);
         EXPECT_EQ(v.g, 0);
      }
   EXPECT_GE(top, 20 + 3 * height);
   EXPECT_LT(top, 20 + 4 * height);
}

TEST_F(DebugViewTest, SetTextKeepsToItsLinesAndColours)
{
   DebugView* view = make();
   run("Dbg.setText(64, \"x\"); Dbg.setText(-1, \"x\"); Dbg.setText(\"abc\", \"zero\");");
   for (S32 i = 1; i < DebugView::MaxLines; ++i)
      EXPECT_STREQ(view->lineText(i), "") << i;
   EXPECT_STREQ(view->lineText(0), "zero");

   // Two numbers are no colour: the profile's font colour.
   run("Dbg.setText(0, \"a\", \"1 0\");");
   EXPECT_FLOAT_EQ(view->lineColor(0).red, 51 / 255.0f);
   EXPECT_FLOAT_EQ(view->lineColor(0).blue, 204 / 255.0f);
   // Text colours are stored as given, so 2 stays 2; addLine clamps its components instead.
   run("Dbg.setText(1, \"b\", \"0.25 0.5 2\");");
   EXPECT_FLOAT_EQ(view->lineColor(1).blue, 2.0f);

   run("Dbg.setText(2, \"" + std::string(10000, 'w') + "\");");
   EXPECT_EQ(std::strlen(view->lineText(2)), DebugView::MaxLineLength);

   run("Dbg.clearText(1);");
   EXPECT_STREQ(view->lineText(1), "");
   EXPECT_STREQ(view->lineText(0), "a");
   // A number out of range clears nothing; leaving the number out clears every line.
   run("Dbg.clearText(99);");
   EXPECT_STREQ(view->lineText(0), "a");
   run("Dbg.clearText();");
   for (S32 i = 0; i < DebugView::MaxLines; ++i)
      EXPECT_STREQ(view->lineText(i), "") << i;
}

TEST_F(DebugViewTest, AddLineChecksEachPointAndStoresEightBitColours)
{
   DebugView* view = make();
   ConsoleCapture console;
   // Each call has one bad argument, so the messages tell which check refused it.
   run("Dbg.addLine(\"0 0 0\", \"1 2\", \"1 1 1\");");
   run("Dbg.addLine(\"0 0\", \"1 2 3\", \"1 1 1\");");
   run("Dbg.addLine(\"0 0 0\", \"1 2 3\", \"red\");");
   EXPECT_EQ(console.texts(), (std::vector<std::string>{"addLine() - invalid end point.",
                                                        "addLine() - invalid start point.",
                                                        "addLine() - invalid color."}));
   EXPECT_TRUE(view->lines().empty());

   // Components are clamped to 0..1 and then cut to eight bits: 0.5 * 255 = 127.5 becomes 127. The
   // missing alpha counts as 1.
   run("Dbg.addLine(\"0 0 0\", \"1 2 3\", \"1.5 0.5 -1\");");
   ASSERT_EQ(view->lines().size(), 1u);
   const DebugView::DebugLine& line = view->lines()[0];
   EXPECT_EQ(line.end, Point3F(1, 2, 3));
   EXPECT_FLOAT_EQ(line.color.red, 1.0f);
   EXPECT_FLOAT_EQ(line.color.green, 127 / 255.0f);
   EXPECT_FLOAT_EQ(line.color.blue, 0.0f);
   EXPECT_FLOAT_EQ(line.color.alpha, 1.0f);
   // Converting these to an integer unclamped would be undefined; instead nan becomes 0 and the
   // huge values meet the ends of the range.
   run("Dbg.addLine(\"0 0 0\", \"1 2 3\", \"nan 1e30 -1e30\");");
   ASSERT_EQ(view->lines().size(), 2u);
   EXPECT_FLOAT_EQ(view->lines()[1].color.red, 0.0f);
   EXPECT_FLOAT_EQ(view->lines()[1].color.green, 1.0f);
   EXPECT_FLOAT_EQ(view->lines()[1].color.blue, 0.0f);
   run("Dbg.clearLines();");
   EXPECT_TRUE(view->lines().empty());
}
