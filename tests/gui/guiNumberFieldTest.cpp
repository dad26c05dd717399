// The number field: normalised text, the arrows and their repeat, drags
// above and below, one command per release, and formats it may not use.
#include "guiTextEditFixture.h"

#include "console/sim.h"
#include "gui/controls/guiTextEditSliderCtrl.h"

namespace {

class NumberFieldTest : public TextEditTest
{
protected:
   GuiTextEditSliderCtrl* makeNumber(const std::string& fields = "")
   {
      return static_cast<GuiTextEditSliderCtrl*>(make(fields, "GuiTextEditSliderCtrl"));
   }
   /// Field at (100, 100) 200 x 24: the arrows from x 286, the middle at y 112.
   static GuiEvent at(F32 x, F32 y)
   {
      GuiEvent e;
      e.mousePoint.set(x, y);
      e.mouseClickCount = 1;
      return e;
   }
   /// One frame of the field at the simulation time moved on by ms.
   void drawAfter(GuiTextEditSliderCtrl* number, U32 ms)
   {
      Sim::advanceTime(ms);
      number->onRender(Point2F(100, 100), RectF(0, 0, 1280, 800));
   }
};

TEST_F(NumberFieldTest, ArrowsStepInsideTheRangeAndTypedTextIsTakenUp)
{
   GuiTextEditSliderCtrl* number = makeNumber("text = \"0\";");
   EXPECT_EQ(textOf(number), "0.00");
   for (const char* expected : {"1.00", "1.00"})
   {
      number->onMouseDown(at(290, 105));
      number->onMouseUp(at(290, 105));
      EXPECT_EQ(textOf(number), expected);
   }
   run("Edit.range = \"0 10\";");
   press(number, letter('u'), InputModCtrl);
   type(number, "5");
   number->onMouseDown(at(290, 105));
   number->onMouseUp(at(290, 105));
   EXPECT_EQ(textOf(number), "6.00");
   number->onMouseDown(at(290, 120));
   number->onMouseUp(at(290, 120));
   EXPECT_EQ(textOf(number), "5.00");
   // Text that is no number reads as 0; every text set is normalised.
   run("Edit.setText(\"abc\");");
   EXPECT_EQ(textOf(number), "0.00");
   run("Edit.setText(\"99\");");
   EXPECT_EQ(textOf(number), "10.00");
}

TEST_F(NumberFieldTest, HoldingAnArrowRepeatsAfterTheDelayFasterEachDelay)
{
   GuiTextEditSliderCtrl* number =
      makeNumber("range = \"-100 100\"; increment = 1; text = \"50\"; command = \"$runs++;\";");
   run("$runs = 0;");
   number->onMouseDown(at(290, 120));
   EXPECT_EQ(number->getValue(), 49);
   // 60 frames a second for two seconds (16 or 17 ms a frame).
   std::vector<std::pair<U32, F32>> steps;
   U32 time = 0;
   F32 last = number->getValue();
   for (U32 frame = 1; frame <= 120; ++frame)
   {
      const U32 next = frame * 1000 / 60;
      drawAfter(number, next - time);
      time = next;
      if (number->getValue() != last)
      {
         steps.push_back({time, last - number->getValue()});
         last = number->getValue();
      }
   }
   ASSERT_FALSE(steps.empty());
   EXPECT_GT(steps.front().first, 750u);
   // 0.15 a frame until 1500 ms: a step every 6 or 7 frames; then 0.30.
   U32 before = 0, after = 0;
   for (const auto& s : steps)
      (s.first <= 1500 ? before : after)++;
   EXPECT_EQ(before, 6u);
   EXPECT_EQ(after, 9u);
   number->onMouseUp(at(290, 120));
   EXPECT_EQ(run("return $runs;"), "1");

   // The value never passes the range's minimum.
   number->setText("-99");
   number->onMouseDown(at(290, 120));
   for (int i = 0; i < 200; ++i)
      drawAfter(number, 16);
   EXPECT_EQ(textOf(number), "-100.00");
   number->onMouseUp(at(290, 120));
}

TEST_F(NumberFieldTest, DraggingAboveTheFieldStepsAtTheDistanceRateUntilItReturns)
{
   GuiTextEditSliderCtrl* number = makeNumber("range = \"0 1000\"; text = \"10\";");
   number->onMouseDown(at(150, 110));
   number->onMouseDragged(at(150, 50));
   EXPECT_FLOAT_EQ(number->getRepeatRate(), 0.5f);
   std::vector<F32> values;
   for (int i = 0; i < 6; ++i)
   {
      drawAfter(number, 16);
      values.push_back(number->getValue());
   }
   EXPECT_EQ(values, (std::vector<F32>{10, 11, 11, 12, 12, 13}));
   // Back inside: the drag selects text and the stepping stops.
   number->onMouseDragged(at(103, 110));
   EXPECT_EQ(number->getPressArea(), GuiTextEditSliderCtrl::PressNone);
   drawAfter(number, 16);
   EXPECT_EQ(number->getValue(), 13);
   EXPECT_GT(number->getSelEnd(), 0);
   number->onMouseUp(at(103, 110));

   // Below the field the rate is negative, full at 100 units.
   number->onMouseDown(at(150, 110));
   number->onMouseDragged(at(150, 124 + 200));
   EXPECT_FLOAT_EQ(number->getRepeatRate(), -1.0f);
   number->onMouseUp(at(150, 110));
}

TEST_F(NumberFieldTest, FormatsWithOneFloatingConversionOnlyAreUsed)
{
   struct Case
   {
      const char* format;
      bool safe;
   };
   for (const Case& c : {Case{"%3.2f", true}, Case{"%e", true}, Case{"x=%-+08.3g%%", true},
                         Case{"%s", false}, Case{"%n", false}, Case{"%f%f", false},
                         Case{"none", false}, Case{"%*f", false}, Case{"%lf", false},
                         Case{"%", false}, Case{"%%", false}})
      EXPECT_EQ(GuiTextEditSliderCtrl::isSafeFormat(c.format), c.safe) << c.format;

   GuiTextEditSliderCtrl* number = makeNumber("format = \"%s%n\"; text = \"0.5\";");
   EXPECT_EQ(textOf(number), "0.50");
   run("Edit.format = \"v%.1f%%\"; Edit.setText(\"0.25\");");
   EXPECT_EQ(textOf(number), "v0.2%");
   // The shown text never passes 19 characters.
   run("Edit.format = \"%40f\"; Edit.setText(\"1\");");
   EXPECT_EQ(textOf(number).size(), 19u);
}

} // namespace
