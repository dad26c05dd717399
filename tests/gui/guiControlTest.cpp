// GuiControl: sizing and the notices of a resize, the profile a control
// finds by its class, a failed wake, saving, deleted profiles, numbers that
// are not numbers, and controls deleted from inside their own callbacks.
#include "guiCanvasFixture.h"

#include "console/langTable.h"
#include "core/langFile.h"
#include "core/memStream.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

/// Counts the notices a resize sends.
class CountingCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   int parentResizes = 0;
   int childResizes = 0;
   // Counts first and then forwards, so a CountingCtrl still follows its own sizing rules when its
   // parent changes size.
   void parentResized(const Point2F& oldExtent, const Point2F& newExtent) override
   {
      ++parentResizes;
      Parent::parentResized(oldExtent, newExtent);
   }
   // Only counts: the notice is not passed on to Parent.
   void childResized(GuiControl*) override { ++childResizes; }
   DECLARE_CONOBJECT(CountingCtrl);
};
// Registers the class with the console, which is what lets the profile test write new
// CountingCtrl(...) in script.
IMPLEMENT_CONOBJECT(CountingCtrl);

/// A class whose name has text after "Ctrl": its profile is GuiFooProfile.
class GuiFooCtrlBar : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiFooCtrlBar);
};
IMPLEMENT_CONOBJECT(GuiFooCtrlBar);

/// Refuses to wake.
class SleepyCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   // The false result alone marks the wake as failed; Parent::onWake is not called.
   bool onWake() override { return false; }
   DECLARE_CONOBJECT(SleepyCtrl);
};
IMPLEMENT_CONOBJECT(SleepyCtrl);

// Sets the bounds before registering and before the control has a parent or children, so this
// first sizing adds nothing to the counters. A failed registration is reported but the pointer is
// still returned. The caller has to delete the control, directly or through its parent.
template <class T = GuiControl>
T* makeControl(const char* name, RectF bounds)
{
   T* control = new T;
   control->setBounds(bounds);
   EXPECT_TRUE(control->registerObject(name));
   return control;
}

// NaN compares unequal even to itself, so the tests check the value a control ends up with and do
// not compare against this constant.
constexpr F32 NaN = std::numeric_limits<F32>::quiet_NaN();

} // namespace

// Uses three levels because a resize of the middle control sends notices both ways: parentResized
// down to the grandchild and childResized up to the parent.
TEST_F(GuiTest, AResizeKeepsTheMinimumExtentAndAMoveTellsNobody)
{
   CountingCtrl* parent = makeControl<CountingCtrl>("Parent", RectF(0, 0, 400, 400));
   CountingCtrl* child = makeControl<CountingCtrl>("Child", RectF(10, 10, 100, 100));
   CountingCtrl* grandchild = makeControl<CountingCtrl>("Grandchild", RectF(0, 0, 50, 50));
   parent->addObject(child);
   child->addObject(grandchild);

   // Same extent, new position: both counters must still be 0, which also shows that the two
   // addObject calls sent no resize notice.
   child->resize(Point2F(30, 40), Point2F(100, 100));
   EXPECT_EQ(child->getPosition(), Point2F(30, 40));
   EXPECT_EQ(grandchild->parentResizes, 0);
   EXPECT_EQ(parent->childResizes, 0);

   // Width 1 is raised to 8 while height 200 passes. Both axes change, yet each neighbour gets a
   // single notice.
   child->resize(Point2F(30, 40), Point2F(1, 200));
   EXPECT_EQ(child->getExtent(), Point2F(8, 200));  // MinExtent is 8 2
   EXPECT_EQ(grandchild->parentResizes, 1);
   EXPECT_EQ(parent->childResizes, 1);

   // An extent that is no number takes the minimum; a huge one is kept.
   child->setExtent(Point2F(NaN, 1e30f));
   EXPECT_EQ(child->getExtent(), Point2F(8, 1e30f));
   parent->deleteObject();
}

// Each row gives a child's bounds, the parent's extent before and after, and the bounds the child
// must end with. The rows are independent, since the child is created anew for each.
TEST_F(GuiTest, ChildrenFollowTheirSizingRulesWhenTheParentResizes)
{
   struct Case
   {
      const char* horiz;
      const char* vert;
      RectF child;
      const char* minExtent;
      Point2F oldParent, newParent;
      RectF expected;
   };
   // From 400x400 to 800x600 the parent grows by 400 and 200. "width" and "height" add that to the
   // extent (200+400, 50+200); "left" and "top" add it to the position (100+400, 100+200).
   // "relative" multiplies by the ratio 2. "center" gives (800-300)/2 = 250 and (600-200)/2 = 200.
   // For the fixed aspect the centre (200, 150) doubles to (400, 300), and taking off half of
   // 200x100 leaves (300, 250).
   const Case cases[] = {
      {"right", "bottom", {100, 100, 200, 50}, "8 2", {400, 400}, {800, 600}, {100, 100, 200, 50}},
      {"width", "height", {100, 100, 200, 50}, "8 2", {400, 400}, {800, 600}, {100, 100, 600, 250}},
      {"left", "top", {100, 100, 200, 50}, "8 2", {400, 400}, {800, 600}, {500, 300, 200, 50}},
      {"relative", "relative", {100, 100, 200, 50}, "8 2", {400, 400}, {800, 800},
       {200, 200, 400, 100}},
      // A parent of width 0 gives no ratio: the child stays.
      {"relative", "bottom", {100, 100, 200, 50}, "8 2", {0, 400}, {800, 400},
       {100, 100, 200, 50}},
      // Centring uses the extent after the minimum clamp.
      {"center", "center", {0, 0, 100, 100}, "300 200", {400, 400}, {800, 600},
       {250, 200, 300, 200}},
      // Both axes fixed: the stored aspect stays, the centre scales.
      {"fixed aspect", "fixed aspect", {100, 100, 200, 100}, "8 2", {400, 400}, {800, 800},
       {300, 250, 200, 100}},
      // A zero side has no aspect to keep.
      {"fixed aspect", "fixed aspect", {100, 100, 0, 0}, "0 0", {400, 400}, {800, 800},
       {100, 100, 0, 0}},
   };
   for (const Case& c : cases)
   {
      // The rows share the same assertions, so the trace names the rule pair that failed. The two
      // fixed aspect rows have the same trace and are told apart by the printed bounds.
      SCOPED_TRACE(std::string(c.horiz) + " / " + c.vert);
      run("new GuiControl(Kid) { HorizSizing = \"" + std::string(c.horiz) + "\"; VertSizing = \"" +
          c.vert + "\"; MinExtent = \"" + c.minExtent + "\"; };");
      GuiControl* child = find<GuiControl>("Kid");
      ASSERT_NE(child, nullptr);
      // Stored as the fields store it: no clamp.
      run("Kid.Position = \"" + std::to_string(c.child.point.x) + " " +
          std::to_string(c.child.point.y) + "\"; Kid.Extent = \"" +
          std::to_string(c.child.extent.x) + " " + std::to_string(c.child.extent.y) + "\";");
      // Called directly with both parent extents, so Kid needs no real parent and a row can state
      // a parent width of 0.
      child->parentResized(c.oldParent, c.newParent);
      EXPECT_EQ(child->getBounds(), c.expected)
         << child->getPosition().x << " " << child->getPosition().y << " "
         << child->getExtent().x << " " << child->getExtent().y;
      // Frees the name Kid, which the next row registers again and looks up with find.
      child->deleteObject();
   }
}

TEST_F(CanvasTest, AControlFindsTheProfileOfItsClassElseTheDefault)
{
   // GuiControl contains no "Ctrl", so Plain looks for GuiControlProfile, which does not exist
   // yet, and gets the default. Counting names a missing profile and ends with the default too.
   run("new GuiControlProfile(GuiDefaultProfile) {};"
       "new GuiControlProfile(GuiFooProfile) {};"
       "new GuiControl(Screen) { new GuiFooCtrlBar(Foo); new GuiControl(Plain);"
       "   new CountingCtrl(Counting) { Profile = \"NoSuchProfile\"; }; };"
       "Canvas.setContent(Screen);");
   EXPECT_EQ(run("return Foo.Profile;"), "GuiFooProfile");
   EXPECT_EQ(run("return Plain.Profile;"), "GuiDefaultProfile");
   EXPECT_EQ(run("return Counting.Profile;"), "GuiDefaultProfile");

   // Now GuiControlProfile exists, so Other finds it by class. CountingProfile exists as well, but
   // as a ScriptObject. Second is added while Screen is off the canvas and wakes with the last
   // setContent, after that object was made.
   run("new GuiControlProfile(GuiControlProfile) {};"
       "Canvas.setContent(new GuiControl(Other));"
       "new ScriptObject(CountingProfile);"
       "Screen.add(new CountingCtrl(Second));"
       "Canvas.setContent(Screen);");
   EXPECT_EQ(run("return Second.Profile;"), "GuiDefaultProfile");  // not a profile
   EXPECT_EQ(run("return Other.Profile;"), "GuiControlProfile");
}

TEST_F(CanvasTest, AControlThatFailsToWakeIsDeletedWhileItsSiblingsWake)
{
   // Must exist before the script runs, or the message logged during the wake would not be
   // captured.
   ConsoleCapture console;
   run("new GuiControl(Screen) { new GuiControl(Before); new SleepyCtrl(Sleepy);"
       " new GuiControl(After); };"
       "Canvas.setContent(Screen);");
   EXPECT_EQ(find<GuiControl>("Sleepy"), nullptr);
   // The three values are joined into one string: Before awake (1), After awake (1) and two
   // children left in Screen (2). After stands behind the failing control, so its wake shows that
   // the walk over the children survives the deletion.
   EXPECT_EQ(run("return Before.isAwake() @ After.isAwake() @ Screen.getCount();"), "112");
   EXPECT_NE(std::find(console.texts().begin(), console.texts().end(),
                       "GuiControl::awaken: failed onWake for obj: Sleepy"),
             console.texts().end());
}

TEST_F(GuiTest, AControlThatMayNotBeSavedWritesNothingNorDoItsChildren)
{
   run("new GuiControl(Top) { new GuiControl(Middle) { new GuiControl(Leaf); }; };");
   // The buffer starts zeroed and the stream is one byte shorter than it, so the text stays
   // terminated even if the stream fills up. The name must exist, as the result of find is used
   // unchecked.
   auto written = [](const char* name) {
      char buffer[4096] = {};
      MemStream stream(sizeof(buffer) - 1, buffer);
      find<GuiControl>(name)->write(stream, 0, 0);
      return std::string(buffer);
   };
   // Baseline: with saving allowed, writing Top reaches down to Leaf. Without it the empty results
   // below would prove little.
   EXPECT_NE(written("Top").find("new GuiControl(Leaf)"), std::string::npos);
   run("Middle.setCanSave(false);");
   // Leaf's own flag was not changed; it writes nothing because its parent Middle may not be
   // saved.
   EXPECT_EQ(written("Leaf"), "");
   EXPECT_EQ(written("Middle"), "");
   EXPECT_NE(written("Top").find("new GuiControl(Top)"), std::string::npos);
}

TEST_F(CanvasTest, ADeletedProfileLeavesItsControlsWithoutOne)
{
   run("new GuiControlProfile(Red) { opaque = true; fillColor = \"255 0 0 255\"; };"
       "new GuiControl(Screen) { Profile = Red; Extent = \"1280 800\"; };"
       "Canvas.setContent(Screen);");
   GuiControl* screen = find<GuiControl>("Screen");
   ASSERT_NE(screen->getControlProfile(), nullptr);
   // The profile goes while Screen is awake and using it, so the control's pointer has to be
   // cleared, not left dangling.
   run("Red.delete();");
   EXPECT_EQ(screen->getControlProfile(), nullptr);
   EXPECT_EQ(run("return Screen.Profile;"), "");
   DrawCapture capture(rec);
   canvas->renderFrame(false);
   EXPECT_TRUE(shapes().empty());  // no fill, and the control sleeps without a profile
   // Taking Screen off the canvas puts it to sleep while its profile is null, so that path has to
   // work without one.
   run("Canvas.setContent(new GuiControl());");
   EXPECT_FALSE(screen->isAwake());
}

TEST_F(CanvasTest, PositionsAndExtentsThatAreNoNumbersHitAndDrawNothing)
{
   run("new GuiControlProfile(GuiDefaultProfile) { opaque = true; modal = true; };"
       "new GuiControl(Screen) { Extent = \"1280 800\"; new GuiControl(Odd); };"
       "Canvas.setContent(Screen);");
   GuiControl* odd = find<GuiControl>("Odd");
   GuiControl* screen = find<GuiControl>("Screen");
   // The first two rows have one valid coordinate of 10, so only the NaN axis can keep the control
   // from the hit point. At 1e38 adding the extent of 100 is lost in rounding, so both edges fall
   // on the same value.
   const Point2F positions[] = {{NaN, 10}, {10, NaN}, {1e38f, 1e38f}, {-1e38f, 0}};
   for (const Point2F& position : positions)
   {
      odd->setPositionDirect(position);
      odd->setExtent(Point2F(100, 100));
      EXPECT_EQ(screen->findHitControl(Point2F(10, 10)), screen);
      DrawCapture capture(rec);
      canvas->renderFrame(false);
      // Odd has the same opaque profile, so if it were drawn there would be a second shape.
      EXPECT_EQ(shapes().size(), 1u);  // only the screen's own fill
   }
   // Infinity is above the minimum width and stays; the NaN height takes the minimum of 2.
   run("Odd.resize(\"nan\", 0, \"inf\", \"nan\");");
   EXPECT_EQ(run("return Odd.getExtent();"), "inf 2");
}

// Each control deletes itself in a different callback: waking, sleeping, a mouse press, an action
// and gaining focus. The calling code must not touch the control after the callback returns.
TEST_F(CanvasTest, ControlsDeletedInsideTheirOwnCallbacksLeaveNothingBehind)
{
   run("new GuiControlProfile(GuiDefaultProfile) { modal = true; canKeyFocus = true; };"
       "function Doomed::onWake(%this) { %this.delete(); }"
       "function Sleeper::onSleep(%this) { %this.delete(); }"
       "function Clicked::onMouseDown(%this) { %this.delete(); }"
       "function Actor::onAction(%this) { %this.delete(); }"
       "function Focused::onGotFocus(%this) { %this.delete(); }"
       "new GuiControl(Screen) { Extent = \"1280 800\";"
       "  new GuiControl(Doomed);"
       "  new GuiControl(Sleeper);"
       "  new GuiControl(Clicked) { Extent = \"1280 800\"; };"
       "  new GuiControl(Actor) { Active = true; Accelerator = \"a\"; };"
       "  new GuiControl(Focused) { CanHaveFocus = true; };"
       "};"
       "new GuiCursor(Arrow) { bitmapName = \"ui/none\"; };"
       "Canvas.setCursor(Arrow);"
       "Canvas.setContent(Screen);");
   // Doomed and Focused are already gone here, because setContent itself ran their onWake and
   // onGotFocus.
   EXPECT_EQ(find<GuiControl>("Doomed"), nullptr);
   EXPECT_EQ(find<GuiControl>("Focused"), nullptr);
   EXPECT_EQ(canvas->getFocus(), nullptr);

   // Clicked covers the whole screen, so the press lands on it. Once it has deleted itself, the
   // canvas must name Screen as the control under the mouse.
   moveTo(80, 80);
   EXPECT_TRUE(click(0));
   EXPECT_EQ(find<GuiControl>("Clicked"), nullptr);
   EXPECT_EQ(canvas->getMouseControl(), find<GuiControl>("Screen"));

   EXPECT_TRUE(key(KEY_A, InputActionMake));
   EXPECT_EQ(find<GuiControl>("Actor"), nullptr);
   EXPECT_FALSE(key(KEY_A, InputActionMake));  // its accelerator went with it

   // Replacing the content puts Screen to sleep, which runs Sleeper's onSleep. Screen itself still
   // exists, and a count of 0 shows that no deleted child is left in its list.
   run("Canvas.setContent(new GuiControl());");
   EXPECT_EQ(find<GuiControl>("Sleeper"), nullptr);
   EXPECT_EQ(run("return Screen.getCount();"), "0");
}

TEST_F(CanvasTest, AnInspectedControlSleepsWhileItsFieldsChangeButTheCanvasStaysAwake)
{
   run("new GuiControlProfile(GuiDefaultProfile) {};"
       "function Edited::onSleep(%this) { $slept++; }"
       "function Edited::onWake(%this) { $woke++; }"
       "Canvas.setContent(new GuiControl(Screen) { new GuiControl(Edited);"
       "  new GuiControl(Target); });");
   GuiControl* edited = find<GuiControl>("Edited");
   // The calls come as a pair: the field is set between them while the control sleeps, and
   // inspectPostApply wakes it again.
   edited->inspectPreApply();
   EXPECT_FALSE(edited->isAwake());
   run("Edited.UpElement = Target;");
   edited->inspectPostApply();
   EXPECT_TRUE(edited->isAwake());
   EXPECT_EQ(edited->getAdjacentControl(GuiControl::DirUp), find<GuiControl>("Target"));
   // One sleep from inspectPreApply; two wakes, the first from setContent and the second from
   // inspectPostApply.
   EXPECT_EQ(run("return $slept SPC $woke;"), "1 2");

   canvas->inspectPreApply();
   EXPECT_TRUE(canvas->isAwake());
   canvas->inspectPostApply();
   EXPECT_TRUE(canvas->isAwake());
}

TEST_F(GuiTest, ControlsTakeTheirTextsFromTheirOwnTableAnAncestorsOrTheCommonOne)
{
   // A text's id is its position in the list, so "Quit" is 1. The file is handed to the table, and
   // the table is registered before it joins the root group.
   auto makeTable = [](const char* name, std::vector<const char*> texts) {
      LangFile* file = new LangFile;
      for (const char* text : texts)
         file->addString(text);
      LangTable* table = new LangTable;
      table->addLanguageFile(file);
      EXPECT_TRUE(table->registerObject(name));
      Sim::getRootGroup()->addObject(table);
      return table;
   };
   // A langTableMod of "Menu" is resolved through the variable $I18N::Menu, which holds the
   // table's object id. The common table is found the same way and serves controls with no table
   // of their own or from an ancestor.
   Con::setIntVariable("$I18N::Menu", S32(makeTable("MenuTexts", {"Play", "Quit"})->getId()));
   Con::setIntVariable("$I18N::common", S32(makeTable("CommonTexts", {"Yes", "No"})->getId()));
   run("new GuiControl(Top) { new GuiControl(Menu) { langTableMod = \"Menu\";"
       "  new GuiControl(Item); }; new GuiControl(Other); };");
   EXPECT_STREQ(find<GuiControl>("Item")->getLangString(1), "Quit");
   EXPECT_STREQ(find<GuiControl>("Menu")->getLangString(0), "Play");
   EXPECT_STREQ(find<GuiControl>("Other")->getLangString(1), "No");
   EXPECT_EQ(find<GuiControl>("Item")->getLangString(7), nullptr);
   EXPECT_EQ(find<GuiControl>("Top")->getLangTable(), find<LangTable>("CommonTexts"));
   // The tooltip id takes a looked-up text the same way; an id without one
   // leaves it.
   EXPECT_TRUE(find<GuiControl>("Item")->lookUpTooltipID(1));
   EXPECT_EQ(run("return Item.tooltipID;"), "Quit");
   EXPECT_FALSE(find<GuiControl>("Item")->lookUpTooltipID(7));
   EXPECT_EQ(run("return Item.tooltipID;"), "Quit");
   EXPECT_TRUE(find<GuiControl>("Other")->lookUpTooltipID(0));
   EXPECT_EQ(run("return Other.tooltipID;"), "Yes");
   // These variables are global, so they are cleared to keep the tables' ids from outlasting the
   // test.
   Con::setVariable("$I18N::Menu", "");
   Con::setVariable("$I18N::common", "");
}
