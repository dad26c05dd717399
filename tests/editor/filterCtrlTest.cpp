// The curve editor: values from script, the curve it draws, the points the
// mouse picks and the command run on release.
#include "gui/guiTestFixture.h"

#include "editor/guiFilterCtrl.h"

#include <GL/gl.h>
#include <cmath>
#include <string>

namespace {

class FilterCtrlTest : public GuiTest
{
protected:
   /// 104 x 104: a plot area of 100 x 100 inset by 2.
   GuiFilterCtrl* make(const std::string& fields = "")
   {
      run("new GuiFilterCtrl(Curve) { extent = \"104 104\"; " + fields + " };");
      return find<GuiFilterCtrl>("Curve");
   }

   static GuiEvent at(F32 x, F32 y)
   {
      GuiEvent event;
      event.mousePoint.set(x, y);
      return event;
   }

   std::vector<F32> values(GuiFilterCtrl* curve)
   {
      return std::vector<F32>(curve->get().begin(), curve->get().end());
   }
};

} // namespace

TEST_F(FilterCtrlTest, TwoPointsDrawAStraightLine)
{
   GuiFilterCtrl* curve = make();
   run("Curve.setValue(\"0 1\");");
   EXPECT_EQ(run("return Curve.controlPoints;"), "2");
   DrawCapture capture(rec);
   curve->onRender(Point2F(0, 0), RectF(0, 0, 800, 600));
   const CapturedPrimitive* strip = nullptr;
   for (const CapturedPrimitive& p : drawn())
      if (p.mode == GL_LINE_STRIP && p.vertices.size() == 100)
         strip = &p;
   ASSERT_NE(strip, nullptr);
   for (size_t i = 0; i < strip->vertices.size(); ++i)
   {
      const CapturedVertex& v = strip->vertices[i];
      EXPECT_EQ(v.x, 2 + F32(i));
      // On the identity, within the truncation.
      EXPECT_NEAR(v.y, 2 + 100 - F32(i), 1.0f) << i;
      EXPECT_EQ(v.r, 102);
   }
}

TEST_F(FilterCtrlTest, BothFormsOfSetValueAgreeAndGetValueGivesEveryValue)
{
   make();
   run("Curve.setValue(0, 0.5, 1);");
   const std::string separate = run("return Curve.getValue();");
   run("Curve.setValue(\"0 0.5 1\");");
   EXPECT_EQ(run("return Curve.getValue();"), separate);
   EXPECT_EQ(separate, "0.00000 0.50000 1.00000 ");

   // Eighteen values, and a text of 2,000 values: all kept, all returned.
   run("Curve.setValue(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18);");
   EXPECT_EQ(run("return Curve.controlPoints;"), "18");
   std::string many;
   for (int i = 0; i < 2000; ++i)
      many += "0.5 ";
   run("Curve.setValue(\"" + many + "\");");
   EXPECT_EQ(run("return Curve.controlPoints;"), "2000");
   EXPECT_EQ(run("return strlen(Curve.getValue());"), std::to_string(2000 * 8));
   run("Curve.setValue(\"\");");
   EXPECT_EQ(run("return Curve.controlPoints;"), "0");
}

TEST_F(FilterCtrlTest, ControlPointsBecomeTheIdentityAtTheNextFrame)
{
   GuiFilterCtrl* curve = make();
   EXPECT_EQ(curve->get().size(), 7u);
   EXPECT_FLOAT_EQ(curve->get()[3], 0.5f);
   const struct
   {
      const char* count;
      std::vector<F32> expected;
      size_t size;
   } cases[] = {
      {"3", {0.0f, 0.5f, 1.0f}, 3},
      {"1", {0.0f}, 1},
      {"0", {}, 0},
      {"10000", {}, 10000},
      {"-5", {}, 0},
   };
   for (const auto& c : cases)
   {
      run(std::string("Curve.controlPoints = ") + c.count + ";");
      curve->onPreRender();
      EXPECT_EQ(curve->get().size(), c.size) << c.count;
      if (!c.expected.empty())
      {
         EXPECT_EQ(values(curve), c.expected) << c.count;
      }
      // Every count draws without trouble; with none only the frame.
      DrawCapture capture(rec);
      curve->onRender(Point2F(0, 0), RectF(0, 0, 800, 600));
      EXPECT_FALSE(drawn().empty());
      curve->onMouseDown(at(50, 50));
      curve->onMouseUp(at(50, 50));
   }
   EXPECT_FLOAT_EQ(curve->evaluate(0.5f), 0.0f);
}

TEST_F(FilterCtrlTest, TheMousePicksTheNearestPointAndSetsItsValue)
{
   GuiFilterCtrl* curve = make("controlPoints = 3;");
   curve->onPreRender();
   // Left of the first point: point 0, at the height of the press.
   curve->onMouseDown(at(-10, 26));
   EXPECT_EQ(curve->getHitPoint(), 0);
   EXPECT_FLOAT_EQ(curve->get()[0], 0.75f);
   // Near the right edge: the last point.
   curve->onMouseDown(at(100, 0));
   EXPECT_EQ(curve->getHitPoint(), 2);
   EXPECT_FLOAT_EQ(curve->get()[2], 1.0f);
   // A drag moves the picked point whatever its x: below the control 0,
   // above it 1.
   curve->onMouseDragged(at(0, 500));
   EXPECT_FLOAT_EQ(curve->get()[2], 0.0f);
   curve->onMouseDragged(at(0, -500));
   EXPECT_FLOAT_EQ(curve->get()[2], 1.0f);
   EXPECT_FLOAT_EQ(curve->get()[1], 0.5f);

   run("$released = \"\"; Curve.command = \"$released = $ThisControl;\";");
   curve->onMouseUp(at(0, 0));
   EXPECT_EQ(run("return $released;"), std::to_string(curve->getId()));
   // A command that deletes the control is run to its end.
   run("Curve.command = \"Curve.delete();\";");
   curve->onMouseUp(at(0, 0));
   EXPECT_EQ(find<GuiFilterCtrl>("Curve"), nullptr);
}
