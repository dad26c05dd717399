// The level meter and the slider: values from the pointer and the pad, the
// commands and callbacks they run, the release sound's volume, what they
// draw, and ranges whose ends are equal.
#include "guiTextEditFixture.h"

#include "audio/fmodKitTest.h"
#include "audio/soundFixture.h"
#include "gui/controls/guiLevelCtrl.h"
#include "gui/controls/guiSliderCtrl.h"

#include <cmath>

namespace {

// Shared by the meter and slider tests: one control under test, built by script and then driven by
// calling its event handlers directly, so the canvas does no hit testing or event routing here.
class MeterTest : public TextEditTest
{
protected:
   // The sound system goes down before the FMOD test state is reset, and both before the GUI
   // teardown. This runs after every test of the class, including those that never start sound.
   void TearDown() override
   {
      SoundSystem::shutdown();
      FMOD::Test::reset();
      TextEditTest::TearDown();
   }

   /// A control of the class at (100, 100) with the extent and fields given.
   template <class T>
   T* place(const char* cls, const char* extent, const std::string& fields)
   {
      // The object is named Meter whatever its class, so script snippets work for both controls.
      // The caller's fields come after the defaults, so a repeated one such as "Profile = Small;"
      // replaces EditProfile. Delete Screen before placing a second control in the same test,
      // because both names are reused.
      run(std::string("new GuiControl(Screen) { Extent = \"1280 800\"; new ") + cls +
          "(Meter) { Profile = EditProfile; Position = \"100 100\"; Extent = \"" + extent +
          "\"; " + fields + " }; };"
          "Canvas.setContent(Screen);");
      return find<T>("Meter");
   }
   // Points are in canvas units: with the control at (100, 100), at(150, 110) lies 50 units in
   // from its left edge.
   static GuiEvent at(F32 x, F32 y, U16 modifier = 0)
   {
      GuiEvent e;
      e.mousePoint.set(x, y);
      e.modifier = modifier;
      return e;
   }
   // The modifier carries the phase of the pad button: pressed, repeated or released.
   static GuiEvent padEvent(U16 code, U16 modifier)
   {
      GuiEvent e;
      e.navigationCode = code;
      e.modifier = modifier;
      return e;
   }
};

TEST_F(MeterTest, TheMeterTakesClicksOnlyOnceActiveAndSnapsItsEnds)
{
   GuiLevelCtrl* meter = place<GuiLevelCtrl>("GuiLevelCtrl", "200 20",
                                             "command = \"$commands++;\";");
   run("$commands = 0; $downs = 0; function Meter::onMouseDown(%this) { $downs++; }");
   // Still inactive: 50 of 200 units would give 0.25, but the value stays at its initial 0.5 and
   // neither the command nor the callback runs.
   meter->onMouseDown(at(150, 110));
   meter->onMouseUp(at(150, 110));
   EXPECT_EQ(meter->getValue(), 0.5f);
   EXPECT_EQ(run("return $commands + $downs;"), "0");

   run("Meter.setActive(true);");
   std::vector<F32> values;
   // One unit from either end counts as the end: 1 / 200 gives 0 rather than 0.005, and 199 / 200
   // gives 1 rather than 0.995. Further in, 50 / 200 is taken as it is.
   for (F32 x : {1.0f, 199.0f, 50.0f})
   {
      meter->onMouseDown(at(100 + x, 110));
      values.push_back(meter->getValue());
      meter->onMouseUp(at(100 + x, 110));
   }
   EXPECT_EQ(values, (std::vector<F32>{0, 1, 0.25f}));
   // Command at every press and release.
   EXPECT_EQ(run("return $commands SPC $downs;"), "6 3");

   // Vertical: the fraction grows downwards like the highlighted part.
   run("Screen.delete();");
   meter = place<GuiLevelCtrl>("GuiLevelCtrl", "20 200", "horizontal = false; active = true;");
   for (const auto& [y, expected] : {std::pair<F32, F32>{1, 0}, {199, 1}, {50, 0.25f}})
   {
      meter->onMouseDown(at(110, 100 + y));
      meter->onMouseUp(at(110, 100 + y));
      EXPECT_EQ(meter->getValue(), expected) << y;
   }
}

TEST_F(MeterTest, TheMeterHighlightsItsShareAndAnEmptyRangeDrawsAnEmptyBar)
{
   GuiLevelCtrl* meter =
      place<GuiLevelCtrl>("GuiLevelCtrl", "200 20", "range = \"10 20\"; value = 15;");
   // Gives the width of the first primitive from two opposite corners. The result -1 means that no
   // four-cornered shape came first, which keeps "nothing drawn" apart from a bar of width 0.
   auto litWidth = [&] {
      DrawCapture capture(rec);
      meter->onRender(Point2F(100, 100), RectF(0, 0, 1280, 800));
      // The highlighted part is drawn first.
      if (drawn().empty() || drawn()[0].vertices.size() != 4)
         return -1.0f;
      return std::fabs(drawn()[0].vertices[2].x - drawn()[0].vertices[0].x);
   };
   // 15 is halfway from 10 to 20, so half of the 200 units are lit.
   EXPECT_EQ(litWidth(), 100);
   run("Meter.range = \"5 5\";");
   meter->setValue(5);
   EXPECT_EQ(meter->getFraction(), 0.0f);
   EXPECT_EQ(litWidth(), 0);
   // With both ends at 5, a value of 7 is brought back to 5.
   run("Meter.setValue(\"7\");");
   EXPECT_EQ(run("return Meter.getValue();"), "5");
}

TEST_F(MeterTest, ThePadStepsOncePerMillisecondAndTheReleaseSoundPlaysAtTheValue)
{
   GuiLevelCtrl* meter = place<GuiLevelCtrl>("GuiLevelCtrl", "200 20", "active = true; value = 0.5;");
   run("$rights = 0; function Meter::onRight(%this) { $rights++; }");
   advanceVirtualTime(5);
   meter->onNavigationEvent(padEvent(LOGICAL_RIGHT, InputModPadPressed));
   // Same millisecond as the press, so this event neither steps the value nor calls onRight. One
   // millisecond later the same release does both, giving 0.52 and a second call.
   meter->onNavigationEvent(padEvent(LOGICAL_RIGHT, InputModPadReleased));
   EXPECT_FLOAT_EQ(meter->getValue(), 0.51f);
   advanceVirtualTime(1);
   meter->onNavigationEvent(padEvent(LOGICAL_RIGHT, InputModPadReleased));
   EXPECT_FLOAT_EQ(meter->getValue(), 0.52f);
   EXPECT_EQ(run("return $rights;"), "2");

   // The release sound of range (0, 10) at 5 plays at full volume.
   writeText(mainDir + "/dovik/data/sounds/ep_2/dovik_ep2.fev",
             soundtest::projectBytes(soundtest::testProject()));
   FMOD::Test::reset();
   SoundSystem::init(false, false, -1, 0, false);
   ASSERT_TRUE(SoundSystem::isStarted());
   run("EditProfile.soundButtonDown = \"dovik_ep2/test/beep\"; Meter.range = \"0 10\";"
       "Meter.setValue(5);");
   // Recording starts only now, so the log holds just what the release causes.
   FMOD::Test::recordCalls(true);
   meter->onMouseUp(at(150, 110));
   std::string volumes;
   for (const std::string& call : FMOD::Test::callLog())
      if (call.rfind("Event::setVolume", 0) == 0)
         volumes += call + " ";
   // Comparing the joined calls checks their number as well as the volume: exactly one call.
   EXPECT_EQ(volumes, "Event::setVolume(1) ");
}

TEST_F(MeterTest, TheSliderDrawsTwelveTicksAndSnapsShiftDragsToThem)
{
   GuiSliderCtrl* slider = place<GuiSliderCtrl>("GuiSliderCtrl", "210 20", "");
   {
      DrawCapture capture(rec);
      slider->onRender(Point2F(100, 100), RectF(0, 0, 1280, 800));
      // Ticks are upright lines of twice the track inset, both ends included.
      EXPECT_EQ(uprightLines(10), 12);
   }
   // The track runs from x 105 for 200 units.
   struct Case
   {
      S32 ticks;
      U16 modifier;
      std::vector<F32> expected;
   };
   // Offsets of 10, 60, 95, 140 and 190 on the 200-unit track, so the unsnapped values are 0.05,
   // 0.3, 0.475, 0.7 and 0.95.
   const std::vector<F32> xs = {105 + 10, 105 + 60, 105 + 95, 105 + 140, 105 + 190};
   // Three ticks plus the two ends make steps of 0.25, so with shift 0.3 goes to 0.25 and 0.475 to
   // 0.5. With two ticks shift has no effect, and without shift three ticks do not snap either.
   for (const Case& c : {Case{3, InputModShift, {0, 0.25f, 0.5f, 0.75f, 1}},
                         Case{2, InputModShift, {0.05f, 0.3f, 0.475f, 0.7f, 0.95f}},
                         Case{3, 0, {0.05f, 0.3f, 0.475f, 0.7f, 0.95f}}})
   {
      run("Meter.ticks = " + std::to_string(c.ticks) + ";");
      std::vector<F32> values;
      slider->onMouseDown(at(105, 110));
      for (F32 x : xs)
      {
         slider->onMouseDragged(at(x, 110, c.modifier));
         // Rounded to three decimals so that float error from the division does not break the
         // exact comparison.
         values.push_back(std::round(slider->getValue() * 1000) / 1000);
      }
      slider->onMouseUp(at(105, 110));
      EXPECT_EQ(values, c.expected) << c.ticks << " " << c.modifier;
   }
   // A press beyond the ends clamps.
   slider->onMouseDown(at(50, 110));
   EXPECT_EQ(slider->getValue(), 0);
   slider->onMouseUp(at(50, 110));
   slider->onMouseDown(at(500, 110));
   EXPECT_EQ(slider->getValue(), 1);
   slider->onMouseUp(at(500, 110));
}

TEST_F(MeterTest, TheSliderReportsChangesAsTheyHappenAndOnceAtRelease)
{
   GuiSliderCtrl* slider = place<GuiSliderCtrl>(
      "GuiSliderCtrl", "210 20",
      "variable = \"$level\"; command = \"$log = $log @ \\\"cmd \\\";\";"
      " altCommand = \"$log = $log @ \\\"alt \\\";\";");
   run("$log = \"\"; function Meter::onMouseDragged(%this) { $log = $log @ \"drag \"; }");
   slider->onMouseDown(at(205, 110));
   slider->onMouseDragged(at(215, 110));
   slider->onMouseUp(at(215, 110));
   // The press gives the first "alt", the drag gives "alt" and then its callback, and the release
   // alone runs the command. The final value is (215 - 105) / 200 = 0.55.
   EXPECT_EQ(run("return $log;"), "alt alt drag cmd ");
   EXPECT_EQ(run("return $level;"), "0.55");

   // Pad right: +0.05 at the press and the repeat, none at the release.
   run("$log = \"\";");
   std::vector<F32> values;
   // No time is advanced between these events, yet both the press and the repeat step: the slider
   // lacks the meter's limit of one step per millisecond.
   for (U16 bit : {InputModPadPressed, InputModPadRepeat, InputModPadReleased})
   {
      slider->onNavigationEvent(padEvent(LOGICAL_RIGHT, bit));
      values.push_back(std::round(slider->getValue() * 100) / 100);
   }
   EXPECT_EQ(values, (std::vector<F32>{0.6f, 0.65f, 0.65f}));
   // Up on a horizontal slider changes nothing but still reports.
   run("$log = \"\";");
   slider->onNavigationEvent(padEvent(LOGICAL_UP, InputModPadPressed));
   EXPECT_FLOAT_EQ(slider->getValue(), 0.65f);
   EXPECT_EQ(run("return $log;"), "alt drag ");
}

TEST_F(MeterTest, TheValueTextShowsUnderTheThumbOnlyWhenTheSliderIsTallEnough)
{
   // The default thumb is 20 tall; with a 12-unit font 30 is enough, 20 is not.
   run("new GuiControlProfile(Small : EditProfile) { fontSize = 12; };");
   for (const auto& [extent, shows] : {std::pair<const char*, bool>{"210 30", true}, {"210 20", false}})
   {
      GuiSliderCtrl* slider =
         place<GuiSliderCtrl>("GuiSliderCtrl", extent, "value = 0.25; Profile = Small;");
      EXPECT_EQ(slider->showsValueText(), shows) << extent;
      DrawCapture capture(rec);
      slider->onRender(Point2F(100, 100), RectF(0, 0, 1280, 800));
      EXPECT_EQ(drawnText(), shows ? "0.250" : "") << extent;
      // Frees the names Screen and Meter for the next pass and for the control placed after the
      // loop.
      run("Screen.delete();");
   }
   // Equal ends put the thumb at the start.
   GuiSliderCtrl* slider = place<GuiSliderCtrl>("GuiSliderCtrl", "210 20", "range = \"3 3\";");
   EXPECT_EQ(slider->getValue(), 3);
   // Relative to the control, not the canvas: at the start of the track the thumb reaches 4 units
   // past the control's left edge.
   EXPECT_EQ(slider->getThumbRect().point.x, -4);
}

} // namespace
