// GuiCanvas: dialog layers, the drawing order, input routing (click counts,
// keys, accelerators, the wheel, hidden cursors, mouse lock, relative
// motion), tooltips, pad navigation, the Tab searches, and the cursor.
#include "guiCanvasFixture.h"

#include "dgl/gBitmap.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Shared by the RecorderCtrl objects, so one list keeps the order of events across controls. It
// outlives a test, which is why tests clear it after their setup moves and before the step they
// check.
std::vector<std::string>& eventLog()
{
   static std::vector<std::string> log;
   return log;
}

/// Logs the mouse events it gets and may ask for no cursor.
class RecorderCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   // What getCursor reports. Setting it to false makes the control ask for no cursor, and the
   // canvas then skips it while filtering is on.
   bool showCursor = true;
   int preRenders = 0;

   // Builds entries such as "Spot:wheel". The name goes straight into a std::string, which can't
   // be built from a null pointer, so give each recorder a name.
   void note(const char* what) { eventLog().push_back(std::string(getName()) + ":" + what); }
   void onMouseEnter(const GuiEvent&) override { note("enter"); }
   void onMouseLeave(const GuiEvent&) override { note("leave"); }
   void onMouseMove(const GuiEvent&) override { note("move"); }
   void onMouseDragged(const GuiEvent&) override { note("drag"); }
   void onMouseDown(const GuiEvent&) override { note("down"); }
   void onMouseUp(const GuiEvent&) override { note("up"); }
   // Answers that the wheel was handled, so a test can tell this answer apart from what the canvas
   // itself returns.
   bool onMouseWheelUp(const GuiEvent&) override
   {
      note("wheel");
      return true;
   }
   void onPreRender() override { ++preRenders; }
   // Sets the visibility flag and leaves the cursor pointer as the canvas passed it in, so the
   // canvas's own choice of cursor stands.
   void getCursor(GuiCursor*&, bool& show, const GuiEvent&) override { show = showCursor; }
   DECLARE_CONOBJECT(RecorderCtrl);
};
// Registers the class with the console, which is what lets the test scripts write "new
// RecorderCtrl(...)".
IMPLEMENT_CONOBJECT(RecorderCtrl);

/// The names of the canvas's children, in order.
std::string childNames(GuiCanvas* canvas)
{
   std::string names;
   // The separator goes before each name but the first, so the result compares equal to a plain
   // string such as "Screen Low Mid" with no trailing blank.
   for (U32 i = 0; i < canvas->size(); ++i)
      names += std::string(i ? " " : "") + canvas->at(i)->getName();
   return names;
}

/// A 32 x 32 bitmap in the resource cache as "ui/NAME.png".
void cacheCursorBitmap(const char* name)
{
   GBitmap* bitmap = new GBitmap(32, 32, false, GBitmap::RGBA);
   // The path has to be set before the add, since the cache finds a resource by its path. Scripts
   // then name it without the extension, as "ui/arrow".
   bitmap->setPath((std::string("ui/") + name + ".png").c_str());
   ResourceMgr::getShared()->add(bitmap);
   // Drops the reference held since new. From here the cache keeps the bitmap, and this function
   // must not touch it again.
   bitmap->release();
}

/// The shapes whose first vertex has the colour.
std::vector<CapturedPrimitive> shapesOfColor(const std::vector<CapturedPrimitive>& shapes, U8 r,
                                             U8 g, U8 b)
{
   std::vector<CapturedPrimitive> out;
   // Testing for an empty vertex list first keeps the index 0 reads valid. One vertex is enough
   // for a flat fill, but a shape shaded from another colour would be missed or matched by its
   // first corner.
   for (const CapturedPrimitive& p : shapes)
      if (!p.vertices.empty() && p.vertices[0].r == r && p.vertices[0].g == g &&
          p.vertices[0].b == b)
         out.push_back(p);
   return out;
}

// Leftmost x of a shape. The search starts from vertex 0, so the shape must have at least one
// vertex; the same holds for the three helpers below.
F32 minX(const CapturedPrimitive& p)
{
   F32 x = p.vertices[0].x;
   for (const CapturedVertex& v : p.vertices)
      x = std::min(x, v.x);
   return x;
}

F32 maxX(const CapturedPrimitive& p)
{
   F32 x = p.vertices[0].x;
   for (const CapturedVertex& v : p.vertices)
      x = std::max(x, v.x);
   return x;
}

F32 minY(const CapturedPrimitive& p)
{
   F32 y = p.vertices[0].y;
   for (const CapturedVertex& v : p.vertices)
      y = std::min(y, v.y);
   return y;
}

/// A screen of full-size opaque modal controls needs a cursor that shows
/// for the mouse to reach anything.
const char* ModalScreen = "new GuiControlProfile(GuiDefaultProfile) { modal = true; };"
                          "new GuiCursor(Arrow) { bitmapName = \"ui/arrow\"; hotSpot = \"1 1\"; };"
                          "Canvas.setCursor(Arrow);";

} // namespace

// --- content and dialogs -------------------------------------------------------------------

TEST_F(CanvasTest, DialogsStaySortedByLayerAndPoppedOnesAreParked)
{
   // Each test defines the default profile itself, before it creates controls, because the tests
   // need different flags in it.
   run("new GuiControlProfile(GuiDefaultProfile) {};");
   // With no content set yet the script call gives -1, not an empty string or 0.
   EXPECT_EQ(run("return Canvas.getContent();"), "-1");
   run("Canvas.setContent(new GuiControl(Screen));"
       "Canvas.pushDialog(new GuiControl(Low), 0);"
       "Canvas.pushDialog(new GuiControl(Mid), 2);"
       "Canvas.pushDialog(new GuiControl(High), 5);"
       "Canvas.pushDialog(new GuiControl(New), 2);");
   // New has the same layer as Mid and was pushed later, so it goes after Mid but before High on
   // layer 5. Content stays first.
   EXPECT_EQ(childNames(canvas), "Screen Low Mid New High");
   // Pushed again: still one child, still in its place.
   run("Canvas.pushDialog(New, 2);");
   EXPECT_EQ(childNames(canvas), "Screen Low Mid New High");

   run("Canvas.popDialog(New);");
   EXPECT_EQ(childNames(canvas), "Screen Low Mid High");
   // The two results are joined without a space: the group name "GuiGroup" and then 0 for not
   // awake. A popped dialog is moved to that group, not deleted.
   EXPECT_EQ(run("return New.getGroup().getName() @ New.isAwake();"), "GuiGroup0");
   // popLayer(5) takes High. popDialog without an argument then takes Low, the layer 0 dialog,
   // although Mid is the last child.
   run("Canvas.popLayer(5); Canvas.popDialog();");
   EXPECT_EQ(childNames(canvas), "Screen Mid");
   // Replacing the content leaves the open dialog in place, and the old content is parked in
   // GuiGroup like a popped dialog.
   run("Canvas.setContent(new GuiControl(Next));");
   EXPECT_EQ(childNames(canvas), "Next Mid");
   EXPECT_EQ(run("return Screen.getGroup().getName();"), "GuiGroup");
}

TEST_F(CanvasTest, OnlyTheLastPlainDialogIsDrawnThenTheOtherLayersInChildOrder)
{
   run("new GuiControlProfile(GuiDefaultProfile) {};");
   const char* names[] = {"Content", "PlainA", "PlainB", "PlainC", "LayerOne", "LayerTwo"};
   // Each control gets its own red value as a tag: Content 10, PlainA 20, PlainB 30, PlainC 40,
   // LayerOne 50, LayerTwo 60. The order of reds in the capture is then the drawing order.
   for (int i = 0; i < 6; ++i)
      run(std::string("new GuiControlProfile(") + names[i] + "Profile) { opaque = true;"
          " fillColor = \"" + std::to_string(10 * (i + 1)) + " 0 0 255\"; };"
          "new GuiControl(" + names[i] + ") { Profile = " + names[i] + "Profile; };");
   // The pushes are deliberately out of layer order: LayerTwo goes in before LayerOne, yet must be
   // drawn after it.
   run("Canvas.setContent(Content);"
       "Canvas.pushDialog(PlainA); Canvas.pushDialog(LayerTwo, 2);"
       "Canvas.pushDialog(PlainB); Canvas.pushDialog(LayerOne, 1); Canvas.pushDialog(PlainC);");
   // The capture has to exist before renderFrame, since shapes() reads what was recorded during
   // it.
   DrawCapture capture(rec);
   canvas->renderFrame(false);
   std::vector<int> reds;
   for (const CapturedPrimitive& p : shapes())
      reds.push_back(p.vertices[0].r);
   // Reds 20 and 30 are missing: of the three layer 0 dialogs only PlainC, the last one, is drawn.
   // The higher layers are each drawn.
   EXPECT_EQ(reds, (std::vector<int>{10, 40, 50, 60}));
   // Every top-level control was stretched over the virtual space.
   EXPECT_EQ(run("return PlainA.getExtent() SPC LayerTwo.getPosition();"), "1280 800 0 0");
}

// --- input ---------------------------------------------------------------------------------------

TEST_F(CanvasTest, ClickCountsFollowTheVirtualClock)
{
   struct Press
   {
      U16 button;
      U32 gap;  ///< virtual ms since the previous press
      U8 count;
   };
   // The rows form one running sequence, so their order matters: each count depends on the button
   // and time of the row before. For example, a left press 400 ms after the first counts 2, and
   // one 600 ms later starts again at 1.
   const Press presses[] = {
      {0, 0, 1},  {0, 400, 2}, {0, 600, 1},  {0, 600, 1},  // left: 500 ms
      {1, 1000, 1}, {1, 40, 2}, {1, 60, 1}, {1, 60, 1},    // right: 50 ms, after left 1
      {0, 10, 1},                                          // left after right
   };
   for (const Press& p : presses)
   {
      // The clock is moved by hand, so the gaps are exact and the test doesn't depend on how fast
      // it runs.
      advanceVirtualTime(p.gap);
      EXPECT_TRUE(button(p.button, InputActionMake));
      // The count is read between press and release, while the last event is still that of the
      // press.
      EXPECT_EQ(canvas->getLastEvent().mouseClickCount, p.count);
      EXPECT_TRUE(button(p.button, InputActionBreak));
   }
}

TEST_F(CanvasTest, KeysRepeatsTabAndAcceleratorsAreConsumedAsRouted)
{
   run("new GuiControlProfile(GuiDefaultProfile) {};"
       "new GuiControlProfile(Tabbing) { tab = true; canKeyFocus = true; };"
       "new GuiControl(Screen) {"
       "  new GuiControl(One) { Profile = Tabbing; Active = true; };"
       "  new GuiControl(Two) { Profile = Tabbing; Active = true; };"
       "  new GuiControl(Key) { Active = true; Accelerator = \"ctrl a\";"
       "    Command = \"$pressed++;\"; }; };"
       "Canvas.setContent(Screen);");
   // Held keys never reach the action maps, with or without a responder.
   canvas->setFirstResponder(nullptr);
   // This key has no accelerator and no control is first responder, so true can only come from the
   // rule for repeats.
   EXPECT_TRUE(key(KEY_A + 1, InputActionRepeat));

   // Ctrl matches either control key, not ctrl+shift.
   EXPECT_TRUE(key(KEY_A, InputActionMake, 0x04));
   EXPECT_TRUE(key(KEY_A, InputActionMake, 0x08));
   // 0x0D is both control bits, 0x04 and 0x08, plus the shift bit 0x01. The extra shift spoils the
   // match, so the key is left unconsumed.
   EXPECT_FALSE(key(KEY_A, InputActionMake, 0x0D));
   EXPECT_FALSE(key(KEY_A, InputActionMake));
   // Only the two matching presses ran the command; the ones with shift added or without control
   // did not.
   EXPECT_EQ(run("return $pressed;"), "2");

   // Tab moves the first responder while the cursor is on.
   GuiControl* one = find<GuiControl>("One");
   GuiControl* two = find<GuiControl>("Two");
   canvas->setFirstResponder(one);
   EXPECT_TRUE(key(KEY_TAB, InputActionMake));
   EXPECT_EQ(canvas->getFirstResponder(), two);
   // With the shift bit Tab searches backwards, from Two to One.
   EXPECT_TRUE(key(KEY_TAB, InputActionMake, 0x01));
   EXPECT_EQ(canvas->getFirstResponder(), one);
   canvas->setCursorON(false);
   // The same key is refused once the cursor is off, and the first responder stays where it was.
   EXPECT_FALSE(key(KEY_TAB, InputActionMake, 0x01));
   EXPECT_EQ(canvas->getFirstResponder(), one);
}

TEST_F(CanvasTest, TheWheelReachesControlsButIsNeverConsumed)
{
   run(ModalScreen);
   run("new GuiControl(Screen) { new RecorderCtrl(Spot) { Extent = \"1280 800\"; }; };"
       "Canvas.setContent(Screen);");
   // Puts Spot under the cursor first, since the wheel goes to the control there. The enter and
   // move this logs are cleared on the next line.
   moveTo(80, 80);
   eventLog().clear();
   // Spot's handler returns true, but the canvas still returns false, so the event remains
   // available to whatever handles unconsumed input.
   EXPECT_FALSE(axis(INPUT_ZAXIS, 1.0f));
   EXPECT_EQ(eventLog(), (std::vector<std::string>{"Spot:wheel"}));
}

TEST_F(CanvasTest, EveryLeftReleaseCallsApplyCrapColorWhenAsked)
{
   run("function applyCrapColor() { $crap++; }");
   // Traces to 2: this click comes before the switch is on, the two left clicks while it is on
   // count, the right click does not, and the last left click comes after it is off.
   click(0);
   run("enableZorlaCrAPHack(1);");
   click(0);
   click(1);
   click(0);
   run("enableZorlaCrAPHack(0);");
   click(0);
   EXPECT_EQ(run("return $crap;"), "2");
}

TEST_F(CanvasTest, AControlThatHidesTheCursorIsSkippedWhileFilteringIsOn)
{
   run(ModalScreen);
   run("new GuiControl(Screen) { new RecorderCtrl(Shy) { Extent = \"400 400\"; }; };"
       "Canvas.setContent(Screen);");
   // Set after creation because showCursor is a plain C++ member, not a field the script could
   // assign.
   static_cast<RecorderCtrl*>(find<GuiControl>("Shy"))->showCursor = false;
   eventLog().clear();
   moveTo(80, 80);
   // The canvas records no mouse control at all; it does not fall back to Screen, which also lies
   // under the point.
   EXPECT_EQ(canvas->getMouseControl(), nullptr);
   EXPECT_TRUE(eventLog().empty());

   canvas->setFilterHiddenCursorEvents(false);
   // Multiples of 8 canvas units become whole window pixels (88 * 0.625 = 55), so moveTo loses
   // nothing when it truncates. The move to a new point is what triggers the enter.
   moveTo(88, 88);
   EXPECT_EQ(eventLog(), (std::vector<std::string>{"Shy:enter", "Shy:move"}));
}

TEST_F(CanvasTest, ALockedControlKeepsTheMovesAndHearsTheCursorCrossItsEdge)
{
   run(ModalScreen);
   run("new GuiControl(Screen) { new RecorderCtrl(Holder) { Extent = \"400 400\"; }; };"
       "Canvas.setContent(Screen);");
   GuiControl* holder = find<GuiControl>("Holder");
   moveTo(80, 80);
   holder->mouseLock();
   eventLog().clear();
   // x 800 lies outside the 400-wide Holder, so leave comes first and then the move. The next move
   // stays outside and logs no second leave; the one to 160 comes back in and logs enter.
   moveTo(800, 480);
   moveTo(808, 488);
   moveTo(160, 160);
   EXPECT_EQ(eventLog(), (std::vector<std::string>{"Holder:leave", "Holder:move", "Holder:move",
                                                   "Holder:enter", "Holder:move"}));
   EXPECT_TRUE(button(0, InputActionMake));
   // The same move is reported as a drag now, because the left button went down while Holder had
   // the lock.
   moveTo(800, 480);
   EXPECT_EQ(eventLog().back(), "Holder:drag");
   holder->mouseUnlock();
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
   // Unlocking looks for the control under the cursor at once: the point (800, 480) is on Screen,
   // and no further mouse move is needed.
   EXPECT_EQ(canvas->getMouseControl(), find<GuiControl>("Screen"));
}

TEST_F(CanvasTest, RelativeMotionClampedAtTheWindowEdgeDispatchesNothing)
{
   run(ModalScreen);
   run("new GuiControl(Screen) { new RecorderCtrl(Edge) { Extent = \"1280 800\"; }; };"
       "Canvas.setContent(Screen);");
   MouseMoveEvent e = {};
   e.header = {MouseMoveEventType, sizeof(MouseMoveEvent)};
   // xPos stays 0 from the initialiser, so the cursor starts exactly on the left edge. Built by
   // hand here because the test works in window pixels.
   e.yPos = 300;
   canvas->processMouseMoveEvent(e);
   eventLog().clear();
   // The result would be x = -5, which is clamped back to 0. The position is unchanged, so no move
   // is sent, though the input still counts as consumed.
   EXPECT_TRUE(axis(INPUT_XAXIS, -5.0f));
   EXPECT_TRUE(eventLog().empty());
   EXPECT_EQ(canvas->getCursorPos(), Point2F(0, 300));
   EXPECT_TRUE(axis(INPUT_XAXIS, 5.0f));
   // No enter is logged, because the first move had already entered Edge before the log was
   // cleared.
   EXPECT_EQ(eventLog(), (std::vector<std::string>{"Edge:move"}));
   EXPECT_TRUE(axis(INPUT_YAXIS, 1000.0f));
   // 300 + 1000 is clamped to 599, the last row of the 600-pixel window; x keeps the 5 from the
   // previous step.
   EXPECT_EQ(canvas->getCursorPos(), Point2F(5, 599));
}

TEST_F(CanvasTest, WithoutAModalControlUnderTheCursorTheCanvasGetsTheEvents)
{
   // Unlike ModalScreen, this profile does not set modal, so neither Screen nor Plain takes the
   // mouse and the canvas becomes the mouse control itself.
   run("new GuiControlProfile(GuiDefaultProfile) {};"
       "new GuiCursor(Arrow) { bitmapName = \"ui/arrow\"; }; Canvas.setCursor(Arrow);"
       "function Canvas::onMouseDown(%this, %text) { $canvasDown++; }"
       "Canvas.setContent(new GuiControl(Screen) { new GuiControl(Plain); });");
   moveTo(16, 16);
   click(0);
   EXPECT_EQ(canvas->getMouseControl(), canvas);
   EXPECT_EQ(run("return $canvasDown;"), "1");
}

// --- tooltips ---------------------------------------------------------------------------------

TEST_F(CanvasTest, TooltipsWaitTheirHoverTimeStayPutAndFollowAVanishedOneAtOnce)
{
   run(ModalScreen);
   run("new GuiControlProfile(Tip) { opaque = true; fillColor = \"1 2 3 255\"; };"
       "new GuiControl(Screen) {"
       "  new GuiControl(First) { Extent = \"400 400\"; tooltip = \"ab\"; hovertime = 50;"
       "    tooltipprofile = Tip; };"
       "  new GuiControl(Second) { Position = \"800 0\"; Extent = \"480 400\"; tooltip = \"cd\";"
       "    hovertime = 50; tooltipprofile = Tip; };"
       "  new GuiControl(Third) { Position = \"0 480\"; Extent = \"400 320\"; tooltip = \"ef\";"
       "    hovertime = 300; tooltipprofile = Tip; }; };"
       "Canvas.setContent(Screen);");
   // Renders one frame and returns only the tip boxes, picked out by the Tip profile's fill
   // colour. Calling it also matters for its effect: the frames are what start and check the hover
   // time.
   auto tips = [&] {
      DrawCapture capture(rec);
      canvas->renderFrame(false);
      return shapesOfColor(shapes(), 1, 2, 3);
   };
   // Sleeps in real time, as hover times are not driven here by advanceVirtualTime.
   auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };

   moveTo(80, 80);
   // This frame starts the wait over First; the result is not needed. The 80 ms pause then exceeds
   // its hovertime of 50.
   tips();
   pause(80);
   auto first = tips();
   ASSERT_EQ(first.size(), 1u);
   // Below the cursor by the default cursor's height (the bitmap is not loaded: 1).
   EXPECT_FLOAT_EQ(minX(first[0]), 80.0f);
   EXPECT_FLOAT_EQ(minY(first[0]), 81.0f);
   moveTo(160, 160);
   auto stayed = tips();
   ASSERT_EQ(stayed.size(), 1u);
   // The cursor is now at 160 but still over First, so the tip keeps the place where it appeared.
   EXPECT_FLOAT_EQ(minX(stayed[0]), 80.0f);

   // The first one goes; the next control shows its tip at once, moved left of
   // the window's right edge (the window is 800 pixels wide).
   run("First.setVisible(false);");
   moveTo(1200, 80);
   tips();
   // The first frame after the move notices the new control and the second draws its tip. No pause
   // comes between them, so the hover time of 50 was skipped.
   auto next = tips();
   ASSERT_EQ(next.size(), 1u);
   // The tip would start near x = 1200; it is shifted so that its right side ends 5 short of 800.
   EXPECT_FLOAT_EQ(maxX(next[0]), 795.0f);

   // Long after a tip went, a new one waits its whole hover time.
   moveTo(800, 560);
   tips();
   // The point is over Screen only, which has no tooltip. Waiting 350 ms there lets the shortcut
   // for a recently vanished tip lapse, so Third has to wait its own 300 ms.
   pause(350);
   moveTo(80, 560);
   tips();
   EXPECT_TRUE(tips().empty());
}

// --- pad navigation ---------------------------------------------------------------------------

TEST_F(CanvasTest, PadNavigationForwardsThroughHiddenNeighboursAndStopsInRings)
{
   // UpElement leads from Start through the invisible Hidden to Target. LeftElement leads into
   // four invisible controls that point at each other in a circle, so that search has no visible
   // end.
   run("new GuiControlProfile(GuiDefaultProfile) { canKeyFocus = true; };"
       "new GuiControl(Screen) {"
       "  new GuiControl(Start) { Active = true; CanHaveFocus = true; UpElement = Hidden;"
       "    LeftElement = RingA; Command = \"$clicked++;\"; };"
       "  new GuiControl(Hidden) { Active = true; Visible = false; UpElement = Target; };"
       "  new GuiControl(Target) { Active = true; CanHaveFocus = true; };"
       "  new GuiControl(RingA) { Visible = false; LeftElement = RingB; };"
       "  new GuiControl(RingB) { Visible = false; LeftElement = RingC; };"
       "  new GuiControl(RingC) { Visible = false; LeftElement = RingD; };"
       "  new GuiControl(RingD) { Visible = false; LeftElement = RingA; }; };"
       "Canvas.setContent(Screen);");
   GuiControl* start = find<GuiControl>("Start");
   // Nothing set the focus: setting the content gave it to the first control that can hold it.
   EXPECT_EQ(canvas->getFocus(), start);
   EXPECT_FALSE(pad(LOGICAL_UP, InputModPadPressed));  // the logical interface is off
   canvas->enableLogicalInterface(true);

   // Posted by script: no pressed bit, nothing moves, still handled and stamped.
   advanceVirtualTime(7);
   EXPECT_TRUE(pad(LOGICAL_UP, 0));
   EXPECT_EQ(canvas->getFocus(), start);
   EXPECT_EQ(GuiControl::getLastNavigationTime(), getVirtualMilliseconds());

   // The walk goes RingA, RingB, RingC, RingD and back to RingA. It has to stop by itself and
   // report false, or the call would not return.
   EXPECT_FALSE(pad(LOGICAL_LEFT, InputModPadPressed));
   EXPECT_EQ(canvas->getFocus(), start);

   // A click acts on release only.
   EXPECT_TRUE(pad(LOGICAL_CLICK, InputModPadPressed));
   EXPECT_EQ(run("return $clicked;"), "");
   EXPECT_TRUE(pad(LOGICAL_CLICK, InputModPadReleased));
   EXPECT_EQ(run("return $clicked;"), "1");

   EXPECT_TRUE(pad(LOGICAL_UP, InputModPadPressed));
   EXPECT_EQ(canvas->getFocus(), find<GuiControl>("Target"));
   // Target's profile has canKeyFocus, and it becomes first responder along with the focus.
   EXPECT_EQ(canvas->getFirstResponder(), find<GuiControl>("Target"));

   ConsoleCapture console;
   // Outside was not added to the canvas and does not set CanHaveFocus. The request clears the
   // focus instead of leaving it on Target, and prints one line.
   run("Canvas.setFocus(new GuiControl(Outside));");
   EXPECT_EQ(canvas->getFocus(), nullptr);
   EXPECT_EQ(console.texts(), (std::vector<std::string>{"Canvas Focus is now Null"}));
}

TEST_F(CanvasTest, HidingTheFocusHolderClearsTheCanvasFocus)
{
   run("new GuiControlProfile(GuiDefaultProfile) {};"
       "Canvas.setContent(new GuiControl(Screen) {"
       "  new GuiControl(Holder) { CanHaveFocus = true; }; });");
   // Makes sure Holder really had the focus; otherwise the -1 below would prove nothing.
   EXPECT_EQ(run("return Canvas.getFocus() == Holder.getId();"), "1");
   run("Holder.setVisible(false);");
   EXPECT_EQ(run("return Canvas.getFocus();"), "-1");
}

// --- actions and the Tab searches ----------------------------------------------------------

TEST_F(CanvasTest, ActionsRunOnlyOnActiveControlsWithThisControlSet)
{
   run("new GuiControlProfile(GuiDefaultProfile) {};"
       "new GuiControl(Lazy) { Command = \"$ran = $ThisControl;\"; };"
       "new GuiControl(Busy) { Active = true; Command = \"$ran = $ThisControl;\"; };"
       "function Quiet::onAction(%this) { $quiet = %this; }"
       "new GuiControl(Quiet) { Active = true; };");
   // Lazy does not set Active, so its command is skipped and $ran stays empty.
   find<GuiControl>("Lazy")->onAction();
   EXPECT_EQ(run("return $ran;"), "");
   find<GuiControl>("Busy")->onAction();
   EXPECT_EQ(run("return $ran == Busy.getId();"), "1");
   // Quiet has no Command; the script method in the namespace of its own name runs instead and
   // gets the control as %this.
   find<GuiControl>("Quiet")->onAction();
   EXPECT_EQ(run("return $quiet == Quiet.getId();"), "1");
}

TEST_F(CanvasTest, TabSearchesSkipInactiveControlsExceptTheSearchForTheLast)
{
   run("new GuiControlProfile(GuiDefaultProfile) {};"
       "new GuiControlProfile(Tabbing) { tab = true; };"
       "Canvas.setContent(new GuiControl(Screen) {"
       "  new GuiControl(First) { Profile = Tabbing; Active = true; };"
       "  new GuiControl(Idle) { Profile = Tabbing; };"
       "  new GuiControl(Next) { Profile = Tabbing; Active = true; };"
       "  new GuiControl(Ghost) { Profile = Tabbing; Visible = false; }; });");
   GuiControl* screen = find<GuiControl>("Screen");
   // Idle sits between the two but is not active, so the search passes over it in both directions.
   EXPECT_EQ(screen->findNextTabable(find<GuiControl>("First")), find<GuiControl>("Next"));
   EXPECT_EQ(screen->findPrevTabable(find<GuiControl>("Next")), find<GuiControl>("First"));
   // Ghost is neither active nor visible, yet this search returns it. Callers can't assume that
   // the last tabable control can take the focus.
   EXPECT_EQ(screen->findLastTabable(), find<GuiControl>("Ghost"));
   EXPECT_EQ(screen->findFirstTabable(), find<GuiControl>("First"));
}

TEST_F(GuiTest, AdjacencyAndFocusMethodsReportBadArguments)
{
   ConsoleCapture console;
   run("new GuiControl(Lone) { CanHaveFocus = true; new GuiControl(Kid) { CanHaveFocus = true; }; };");
   // Direction numbers run from 0 to 3, so 4 and -1 are the nearest values outside on each side;
   // both print a message.
   EXPECT_EQ(run("return Lone.setAdjacent(4, Kid);"), "0");
   EXPECT_EQ(run("return Lone.setAdjacent(-1, Kid);"), "0");
   // An unknown control also gives 0 but prints nothing, which is why the console holds just two
   // lines at the end.
   EXPECT_EQ(run("return Lone.setAdjacent(0, NoSuchControl);"), "0");
   EXPECT_EQ(run("return Lone.setAdjacent(3, Kid);"), "1");
   EXPECT_EQ(find<GuiControl>("Lone")->getAdjacentControl(GuiControl::DirLeft),
             find<GuiControl>("Kid"));
   // Without a canvas nothing is focusable.
   EXPECT_EQ(run("return Lone.findFirstFocusableControl();"), "-1");
   EXPECT_EQ(console.texts(), (std::vector<std::string>{"setAdjacent - adjacencyID is out of range!",
                                                        "setAdjacent - adjacencyID is out of range!"}));
}

// --- drawing ---------------------------------------------------------------------------------

TEST_F(CanvasTest, TheCursorScalesWithTheWindowWidthAndIsARedPointWithoutABitmap)
{
   run("new GuiControlProfile(GuiDefaultProfile) {};"
       "Canvas.setContent(new GuiControl(Screen));");
   MouseMoveEvent e = {};
   e.header = {MouseMoveEventType, sizeof(MouseMoveEvent)};
   e.xPos = 300;
   e.yPos = 200;
   canvas->processMouseMoveEvent(e);
   {
      DrawCapture capture(rec);
      canvas->renderFrame(false);
      // Screen is not opaque and draws nothing, so the single primitive is the cursor.
      ASSERT_EQ(drawn().size(), 1u);
      EXPECT_EQ(drawn()[0].mode, GLenum(GL_POINTS));
      const CapturedVertex& v = drawn()[0].vertices[0];
      EXPECT_EQ(std::vector<int>({int(v.x), int(v.y), v.r, v.g, v.b}),
                (std::vector<int>{300, 200, 255, 0, 0}));
   }

   // The bitmap must be in the cache before the cursor uses it; otherwise there is no image to
   // measure or draw.
   cacheCursorBitmap("arrow");
   run("new GuiCursor(Arrow) { bitmapName = \"ui/arrow\"; hotSpot = \"4 2\"; };"
       "Canvas.setCursor(Arrow);");
   struct Case
   {
      S32 width, height;
      F32 scale;
   };
   // The scale is the window width over 1280. At 2560 it is 2, so the hot spot (4, 2) moves the
   // corner to (292, 196) and the 32-pixel image becomes 64 wide.
   for (const Case& c : {Case{1280, 800, 1.0f}, Case{2560, 1600, 2.0f}})
   {
      gVideoState.current = Resolution{c.width, c.height, 32};
      DrawCapture capture(rec);
      canvas->renderFrame(false);
      ASSERT_EQ(drawn().size(), 1u);
      const CapturedPrimitive& quad = drawn()[0];
      // The cursor stays at (300, 200) while the video mode changes, because its position is kept
      // in window pixels. Only hot spot and size scale.
      EXPECT_FLOAT_EQ(minX(quad), 300.0f - 4.0f * c.scale);
      EXPECT_FLOAT_EQ(minY(quad), 200.0f - 2.0f * c.scale);
      EXPECT_FLOAT_EQ(maxX(quad) - minX(quad), 32.0f * c.scale);
   }
}

TEST_F(CanvasTest, AWindowWithoutPixelsRunsThePreRenderPassAndDrawsNothing)
{
   // Opaque controls would draw a fill in a normal window, so the empty capture below is due to
   // the window size.
   run("new GuiControlProfile(GuiDefaultProfile) { opaque = true; };"
       "Canvas.setContent(new GuiControl(Screen) { new RecorderCtrl(Counter); });");
   RecorderCtrl* counter = static_cast<RecorderCtrl*>(find<GuiControl>("Counter"));
   gVideoState.current = Resolution{0, 0, 32};
   DrawCapture capture(rec);
   canvas->renderFrame(false);
   // onPreRender still has to run with a 0 x 0 window, once for each frame and with either value
   // of the argument.
   EXPECT_EQ(counter->preRenders, 1);
   EXPECT_TRUE(drawn().empty());
   canvas->renderFrame(true);
   EXPECT_EQ(counter->preRenders, 2);
}

TEST_F(CanvasTest, ARightPassThroughControlHoldsTheInputUntilTheButtonIsReleased)
{
   run(ModalScreen);
   run("new GuiControlProfile(Keys) { modal = true; canKeyFocus = true; };"
       "Canvas.setContent(new GuiControl(Screen) {"
       "  new GuiControl(Pass) { Profile = Keys; rightMousePassThru = true;"
       "    Extent = \"400 400\"; }; });");
   moveTo(80, 80);
   // The right press over Pass turns the cursor off and makes Pass first responder, which is why
   // its profile sets canKeyFocus.
   EXPECT_TRUE(button(1, InputActionMake));
   EXPECT_FALSE(canvas->isCursorON());
   EXPECT_EQ(canvas->getFirstResponder(), find<GuiControl>("Pass"));
   EXPECT_FALSE(button(0, InputActionMake));  // the cursor is off: the mouse goes to the maps
   // The right release is consumed even though the cursor is off, unlike the left press before it;
   // that is how the cursor comes back on.
   EXPECT_TRUE(button(1, InputActionBreak));
   EXPECT_TRUE(canvas->isCursorON());
}

TEST_F(CanvasTest, TheCursorPositionIsInWindowPixelsAndEventsInCanvasUnits)
{
   run("Canvas.setCursorPos(\"400 300\");");
   EXPECT_EQ(run("return Canvas.getCursorPos();"), "400 300");
   // Window to canvas: x is 400 / 0.625 = 640, and y is (300 - 50) / 0.625 = 400, with 50 being
   // the top of the viewport.
   EXPECT_EQ(canvas->getLastEvent().mousePoint, Point2F(640, 400));
   // The position may also be given as two numbers. y = 50 is the viewport's first row, so the
   // event's y is 0.
   run("Canvas.setCursorPos(10, 50);");
   EXPECT_EQ(run("return Canvas.getCursorPos();"), "10 50");
   EXPECT_EQ(canvas->getLastEvent().mousePoint, Point2F(16, 0));
}
