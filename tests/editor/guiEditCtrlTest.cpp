// The GUI editor's surface: selection by script and mouse, moving with the
// axis lock, sizing by knobs, alignment, deletion, the cursors over knobs
// and the clipboard files.  The editor lies over Root on the canvas; canvas
// points here are multiples of 8, which the window maps exactly.
#include "gui/guiCanvasFixture.h"
#include "gui/guiSkins.h"

#include "core/resourceFacade.h"
#include "editor/guiEditCtrl.h"
#include "gui/core/guiEditorHook.h"
#include "platformSDL/platformInput.h"

#include <string>

namespace {

// Drives a GUI editor laid over a small tree of controls, sending the mouse through the real
// canvas so that clicks pass the window mapping before they reach it. Script callbacks append to
// $log, and the helpers read back the log and the selection. Many tests call log() after their own
// setup to drop the callbacks it caused, so the next log() holds just those of the step under
// test.
class EditCtrlTest : public CanvasTest
{
protected:
   // The order matters: the default profile comes before the controls, and the E callbacks are
   // defined before E joins the tree, because waking it already logs a clear. E is added to Top
   // after Root, so it lies above Root and gets the mouse first.
   void SetUp() override
   {
      CanvasTest::SetUp();
      mountFixedFont();
      // The canvas passes the mouse on only while a cursor shows.
      cacheBitmap("ui/arrow.png", 32, 32);
      run("new GuiCursor(Arrow) { bitmapName = \"ui/arrow\"; hotSpot = \"1 1\"; };"
          "Canvas.setCursor(Arrow);");
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"Fixed\"; fontSize = 10;"
          "  canKeyFocus = true; modal = true; };"
          "new GuiControl(Top) { extent = \"1280 800\";"
          "  new GuiControl(Root) { extent = \"1280 800\";"
          "    new GuiControl(Btn) { position = \"96 96\"; extent = \"80 40\"; };"
          "    new GuiControl(Other) { position = \"200 96\"; extent = \"80 40\"; };"
          "    new GuiControl(Inner) { position = \"496 296\"; extent = \"200 200\";"
          "      new GuiControl(Deep) { position = \"8 8\"; extent = \"48 24\"; }; };"
          "  }; };"
          "Canvas.setContent(Top);"
          "function name(%id) { return isObject(%id) ? %id.getName() : %id; }"
          "function E::onSelect(%this, %id) { $log = $log @ \"select \" @ name(%id) @ \";\"; }"
          "function E::onAddSelected(%this, %id) { $log = $log @ \"add \" @ name(%id) @ \";\"; }"
          "function E::onRemoveSelected(%this, %id) { $log = $log @ \"remove \" @ name(%id) @ \";\"; }"
          "function E::onClearSelected(%this) { $log = $log @ \"clear;\"; }"
          "function E::onDelete(%this) { $log = $log @ \"delete;\"; }"
          "Top.add(new GuiEditCtrl(E) { extent = \"1280 800\"; });");
      editor = find<GuiEditCtrl>("E");
      ASSERT_NE(editor, nullptr);
   }

   // Reads and empties the log, so two calls in a row never report the same callback twice.
   std::string log()
   {
      std::string text = run("return $log;");
      run("$log = \"\";");
      return text;
   }
   GuiControl* control(const char* name) { return find<GuiControl>(name); }
   std::string selected() { return run("return E.getSelected();"); }
   // Builds the text getSelected gives: ids in selection order, with a space after each one, the
   // last included.
   std::string ids(std::initializer_list<const char*> names)
   {
      std::string text;
      for (const char* n : names)
         text += std::to_string(control(n)->getId()) + " ";
      return text;
   }
   // The 1280 x 800 canvas shows as 800 x 500 in the window, 50 down from its top: (120, 112)
   // becomes (75, 120). Multiples of 8 give whole numbers, so the cast to S32 loses nothing.
   void moveWith(F32 x, F32 y, U8 modifier)
   {
      MouseMoveEvent e = {};
      e.header = {MouseMoveEventType, sizeof(MouseMoveEvent)};
      e.xPos = S32(x * 0.625f);
      e.yPos = S32(y * 0.625f + 50.f);
      e.modifier = modifier;
      canvas->processMouseMoveEvent(e);
   }
   // The button event is given no position, so the mouse is moved first and the press lands where
   // it then stands.
   void press(F32 x, F32 y, U8 modifier = 0)
   {
      moveWith(x, y, modifier);
      canvas->processInputEvent(record(MouseDeviceType, InputObjectButton, INPUT_BUTTON0,
                                       InputActionMake, modifier, 1.f));
   }
   void release(U8 modifier = 0)
   {
      canvas->processInputEvent(record(MouseDeviceType, InputObjectButton, INPUT_BUTTON0,
                                       InputActionBreak, modifier, 0.f));
   }
   void clickAt(F32 x, F32 y, U8 modifier = 0)
   {
      press(x, y, modifier);
      release(modifier);
   }
   bool keyDown(U8 code, U16 modifier = 0)
   {
      GuiEvent event;
      event.keyCode = code;
      event.modifier = modifier;
      return editor->onKeyDown(event);
   }

   // Dangles once a script deletes E, so nothing may use it afterwards.
   GuiEditCtrl* editor = nullptr;
};

} // namespace

TEST_F(EditCtrlTest, ScriptSelectsAndMovesAndAWokenEditorStartsEmpty)
{
   EXPECT_EQ(log(), "clear;");
   EXPECT_EQ(editor->getCurrentAddSet(), nullptr);
   EXPECT_TRUE(GuiControl::designTimeActive);
   EXPECT_EQ(GuiControl::designTimeEditor, editor);
   EXPECT_TRUE(isGuiEditorActive());

   // Setting the root also makes it the current add set. The move takes x from 96 to 101 without a
   // callback of its own.
   run("E.setRoot(Root); E.select(Btn); E.moveSelection(5, 0); echo(E.getSelected());");
   EXPECT_EQ(selected(), ids({"Btn"}));
   EXPECT_EQ(control("Btn")->getPosition(), Point2F(101, 96));
   EXPECT_EQ(log(), "clear;clear;select Btn;");
   EXPECT_EQ(getGuiEditorCurrentContainer(), control("Root"));

   run("E.clearSelection();");
   EXPECT_EQ(selected(), "");
   ConsoleCapture console;
   run("E.setCurrentAddSet(\"nothing\");");
   EXPECT_EQ(console.texts(), std::vector<std::string>{"setCurrentAddSet(): Invalid control: nothing"});

   // Leaving the canvas ends design time.
   run("Top.remove(E);");
   // Design time is global state, so it has to end with the editor's removal. E is then outside
   // the tree and gets its own delete.
   EXPECT_FALSE(GuiControl::designTimeActive);
   EXPECT_FALSE(isGuiEditorActive());
   run("E.delete();");
}

// The edges are a sum of 1 left, 2 right, 4 top and 8 bottom, so the top left corner is 5. The
// right knob sits on the last column, 96 + 80 - 1 = 175. Fractions are dropped before comparing:
// 138.9 still hits the knob at 135, while 100 is four from 96 and misses.
TEST_F(EditCtrlTest, KnobsAreFoundInTheirOrderWithinThreeUnits)
{
   // lx 96, cx 135, rx 175; ty 96, cy 115, by 135.
   const RectF rect(96, 96, 80, 40);
   const struct
   {
      F32 x, y;
      S32 edges;
   } cases[] = {
      {96, 96, 5},    {93, 99, 5},    {135, 96, 4},   {138.9f, 93, 4}, {175, 96, 6},
      {178, 99, 6},   {96, 135, 9},   {99, 132, 9},   {135, 135, 8},   {132, 138, 8},
      {175, 135, 10}, {172, 138, 10}, {96, 115, 1},   {93, 118, 1},    {175, 115, 2},
      {178, 112, 2},  {100, 96, 0},   {135, 111, 0},  {150, 115, 0},   {92, 96, 0},
   };
   for (const auto& c : cases)
      EXPECT_EQ(GuiEditCtrl::hitTestKnobs(Point2F(c.x, c.y), rect), c.edges)
         << c.x << ", " << c.y;
}

TEST_F(EditCtrlTest, ClicksSelectWithinTheAddSetAndShiftAddsOrRemoves)
{
   run("E.setRoot(Root);");
   log();
   // The press clears and adds; select follows with the release, and only when a single control is
   // left selected. So adding a second one with Shift logs no select.
   clickAt(120, 112);
   EXPECT_EQ(selected(), ids({"Btn"}));
   EXPECT_EQ(log(), "clear;add Btn;select Btn;");

   clickAt(224, 112, InputModShift);
   EXPECT_EQ(selected(), ids({"Btn", "Other"}));
   EXPECT_EQ(log(), "add Other;");
   clickAt(120, 112, InputModShift);
   EXPECT_EQ(selected(), ids({"Other"}));
   EXPECT_EQ(log(), "remove Btn;select Other;");

   // A control outside the add set: its parent becomes the add set, even with Shift.
   clickAt(520, 312, InputModShift);
   EXPECT_EQ(editor->getCurrentAddSet(), control("Inner"));
   EXPECT_EQ(selected(), ids({"Deep"}));
   EXPECT_EQ(log(), "clear;add Deep;select Deep;");

   // A locked control is never taken by the mouse.
   run("Deep.locked = true;");
   // The second click must leave the selection empty: it takes neither the locked Deep nor Inner
   // behind it.
   clickAt(120, 112);
   clickAt(520, 312);
   EXPECT_EQ(selected(), "");
}

TEST_F(EditCtrlTest, DragSelectTakesWhollyInsideUnlockedChildrenOnce)
{
   // The box from (16, 16) to (400, 240) meets four cases: Locked is inside but locked, Wide runs
   // out at the right, Other is selected already and must not be added twice, and Btn is the one
   // to gain.
   run("E.setRoot(Root); Root.add(new GuiControl(Locked) { position = \"40 40\"; extent = \"16 16\"; locked = 1; });"
       "Root.add(new GuiControl(Wide) { position = \"40 160\"; extent = \"800 16\"; });"
       "E.addSelection(Other.getId());");
   log();
   press(16, 16, InputModShift);
   moveWith(400, 240, InputModShift);
   EXPECT_EQ(editor->getMouseMode(), GuiEditCtrl::ModeDragSelect);
   // Shift is no longer held here, yet Other stays selected.
   release();
   EXPECT_EQ(selected(), ids({"Other", "Btn"}));
   EXPECT_EQ(log(), "add Btn;");
   EXPECT_EQ(editor->getMouseMode(), GuiEditCtrl::ModeSelect);
}

TEST_F(EditCtrlTest, KnobsSizeTheSingleSelectionEvenOverAnotherControl)
{
   run("E.setRoot(Root); Other.position = \"176 96\"; E.select(Btn);");
   log();
   // The right knob (175, 115) lies on Other too.
   press(176, 112);
   // The press is 1 and 3 units from the knob at (175, 115), and the knob is tried before the
   // control under the mouse; otherwise Other would be selected.
   EXPECT_EQ(editor->getMouseMode(), GuiEditCtrl::ModeSize);
   moveWith(216, 112, 0);
   EXPECT_EQ(control("Btn")->getBounds(), RectF(96, 96, 120, 40));
   release();
   EXPECT_EQ(selected(), ids({"Btn"}));
   EXPECT_EQ(log(), "select Btn;select Btn;");

   // The left knob dragged past the minimum width keeps the right edge.
   press(96, 112);
   moveWith(400, 112, 0);
   // The drag would leave a width of 216 - 400 = -184, so it stops at the minimum and x is worked
   // out back from the fixed right edge at 216.
   const Point2F minimum = control("Btn")->getMinExtent();
   EXPECT_EQ(control("Btn")->getBounds(),
             RectF(216 - minimum.x, 96, minimum.x, 40));
   release();
   // Bottom-right corner.
   run("Btn.resize(96, 96, 80, 40);");
   press(176, 136);
   moveWith(200, 160, 0);
   EXPECT_EQ(control("Btn")->getBounds(), RectF(96, 96, 104, 64));
   release();
}

TEST_F(EditCtrlTest, ShiftMovesStayOnTheirRowWithinTenUnits)
{
   run("E.setRoot(Root); E.select(Btn); E.addSelection(Other.getId());");
   press(120, 112);
   EXPECT_EQ(editor->getMouseMode(), GuiEditCtrl::ModeMove);
   moveWith(160, 136, InputModShift);  // 40 across, 24 down: both move
   EXPECT_EQ(control("Btn")->getPosition(), Point2F(136, 120));
   moveWith(168, 120, InputModShift);  // back within 10 rows: both return to row 96
   EXPECT_EQ(control("Btn")->getPosition(), Point2F(144, 96));
   EXPECT_EQ(control("Other")->getPosition(), Point2F(248, 96));
   moveWith(176, 120, InputModShift);
   EXPECT_EQ(control("Btn")->getPosition(), Point2F(152, 96));
   // Without Shift the row follows the mouse again.
   moveWith(176, 144, 0);
   // The row is 96 + 8 = 104: the mouse at 144 is 8 below 136, its row at the last move that was
   // not held. Counting from the press at 112 would give 128.
   EXPECT_EQ(control("Btn")->getPosition(), Point2F(152, 104));
   release();
}

TEST_F(EditCtrlTest, JustifyAlignsAndSpaces)
{
   run("E.setRoot(Root); E.select(Btn); E.justify(2);");
   EXPECT_EQ(control("Btn")->getPosition(), Point2F(96, 96));
   // Code 6 spreads the controls by position, not in the order they were selected, where Inner
   // comes before Other. With a gap of 120 they stand at 0, 80 + 120 = 200 and 280 + 120 = 400.
   run("Btn.position = \"0 0\"; Other.position = \"100 0\"; Inner.resize(401, 0, 80, 40);"
       "E.addSelection(Inner.getId()); E.addSelection(Other.getId());"
       "E.justify(6);");
   // (481 - 240) / 2 truncates to 120.
   EXPECT_EQ(control("Btn")->getPosition().x, 0);
   EXPECT_EQ(control("Other")->getPosition().x, 200);
   EXPECT_EQ(control("Inner")->getPosition().x, 400);
   run("E.justify(2);");
   EXPECT_EQ(control("Btn")->getPosition().x, 401);
   EXPECT_EQ(control("Inner")->getPosition().x, 401);
   // Code 3 lines up the tops and leaves x alone; 9 and -1 name no alignment and change nothing.
   run("Btn.position = \"0 10\"; E.justify(3); E.justify(9); E.justify(-1);");
   EXPECT_EQ(control("Btn")->getPosition(), Point2F(0, 0));
   EXPECT_EQ(control("Other")->getPosition(), Point2F(401, 0));
}

TEST_F(EditCtrlTest, DeleteKeysDeleteTheSelectionAndOtherKeysPass)
{
   run("E.setRoot(Root); E.select(Btn); E.addSelection(Other.getId());");
   log();
   // With Ctrl held, backspace is passed on like the arrows, and the selected controls survive.
   EXPECT_FALSE(keyDown(KEY_BACKSPACE, InputModCtrl));
   EXPECT_FALSE(keyDown(KEY_LEFT));
   EXPECT_FALSE(keyDown(KEY_UP));
   EXPECT_NE(control("Btn"), nullptr);
   EXPECT_TRUE(keyDown(KEY_BACKSPACE));
   EXPECT_EQ(control("Btn"), nullptr);
   EXPECT_EQ(control("Other"), nullptr);
   // One notice covers the whole selection, not one for each control.
   EXPECT_EQ(log(), "delete;");
   run("E.select(Inner);");
   EXPECT_TRUE(keyDown(KEY_DELETE));
   EXPECT_EQ(control("Inner"), nullptr);
   EXPECT_EQ(selected(), "");
}

TEST_F(EditCtrlTest, DeletedControlsLeaveTheSelectionAtOnce)
{
   run("E.setRoot(Root);"
       "for ($i = 0; $i < 30; $i++) Inner.add(new GuiControl());"
       "E.setCurrentAddSet(Inner); E.selectAll();");
   EXPECT_EQ(editor->getSelection().size(), 31u);  // Deep and the thirty
   // Btn is deleted by script, not through the editor, which must still drop it from the
   // selection; a frame drawn afterwards would otherwise follow a stale pointer.
   run("E.setCurrentAddSet(Root); E.select(Btn); E.addSelection(Other.getId()); Btn.delete();");
   EXPECT_EQ(selected(), ids({"Other"}));
   canvas->renderFrame(false);
   run("Other.delete();");
   canvas->renderFrame(false);
   EXPECT_EQ(selected(), "");
   // A press, drag and release after the add set went.
   run("E.setCurrentAddSet(Inner); E.select(Deep);");
   // Deleting Inner takes Deep with it, so the drag and the release run with neither the selected
   // control nor the add set left.
   press(520, 312);
   run("Inner.delete();");
   moveWith(560, 320, 0);
   release();
   EXPECT_EQ(selected(), "");
}

TEST_F(EditCtrlTest, ATabPagePressSelectsItWhileDesignTimeIsOn)
{
   run("Root.add(new GuiTabPageCtrl(Page) { position = \"800 400\"; extent = \"160 160\"; });"
       "E.setRoot(Root);");
   log();
   // Checked before the release, so no select is logged yet and the mode is still that of a move.
   press(840, 440);
   EXPECT_EQ(log(), "clear;add Page;");
   EXPECT_EQ(selected(), ids({"Page"}));
   EXPECT_EQ(editor->getMouseMode(), GuiEditCtrl::ModeMove);
   release();
}

TEST_F(EditCtrlTest, KnobCursorsFollowTheKnobUnderTheMouse)
{
   cacheBitmap("ui/cursor.png", 16, 16);
   for (const char* name : {"DefaultCursor", "LeftRightCursor", "UpDownCursor", "NWSECursor",
                            "NESWCursor", "MoveCursor"})
      run(std::string("new GuiCursor(") + name + ") { bitmapName = \"ui/cursor\"; };");
   run("E.setRoot(Root); E.select(Btn);");
   // Asks the editor directly. The cursor starts null, so "none" means the editor chose none of
   // its own, while show must come back true either way.
   auto cursorAt = [&](F32 x, F32 y) -> std::string {
      GuiCursor* cursor = nullptr;
      bool show = false;
      GuiEvent event;
      event.mousePoint.set(x, y);
      editor->getCursor(cursor, show, event);
      EXPECT_TRUE(show);
      return cursor ? cursor->getName() : "none";
   };
   // Opposite corners share one diagonal cursor, and opposite sides share one straight cursor.
   EXPECT_EQ(cursorAt(96, 96), "NWSECursor");
   EXPECT_EQ(cursorAt(175, 135), "NWSECursor");
   EXPECT_EQ(cursorAt(175, 96), "NESWCursor");
   EXPECT_EQ(cursorAt(96, 135), "NESWCursor");
   EXPECT_EQ(cursorAt(96, 115), "LeftRightCursor");
   EXPECT_EQ(cursorAt(175, 115), "LeftRightCursor");
   EXPECT_EQ(cursorAt(135, 96), "UpDownCursor");
   EXPECT_EQ(cursorAt(135, 135), "UpDownCursor");
   EXPECT_EQ(cursorAt(120, 112), "none");
   press(120, 112);
   EXPECT_EQ(cursorAt(120, 112), "MoveCursor");
   release();
}

TEST_F(EditCtrlTest, TheClipboardFileCopiesTheSelectionIntoAnotherAddSet)
{
   run("E.setRoot(Root); E.select(Btn); E.addSelection(Other.getId());"
       "E.saveSelection(\"clip.gui\");");
   // The named set serves only the writing of the file and must be gone afterwards.
   EXPECT_EQ(find<SimObject>("guiClipboard"), nullptr);
   Stream* stream = ResourceFacade::openStream("clip.gui");
   ASSERT_NE(stream, nullptr);
   std::string text(stream->getStreamSize(), '\0');
   stream->read(U32(text.size()), text.data());
   ResourceFacade::closeStream(stream);
   EXPECT_EQ(text.rfind("new SimSet(guiClipboard) {\r\n", 0), 0u) << text;
   EXPECT_NE(text.find("\r\n   new GuiControl(Btn) {\r\n"), std::string::npos) << text;
   EXPECT_NE(text.find("\r\n      position = \"96 96\";\r\n"), std::string::npos) << text;

   // Pasting needs the names free again.
   run("Btn.delete(); Other.delete(); E.setCurrentAddSet(Inner);");
   log();
   run("E.loadSelection(\"clip.gui\");");
   EXPECT_EQ(log(), "clear;add Btn;add Other;");
   EXPECT_EQ(selected(), ids({"Btn", "Other"}));
   // The copies go into the current add set, Inner, not into Root where the originals lay.
   EXPECT_EQ(control("Btn")->getParent(), control("Inner"));
   EXPECT_EQ(find<SimObject>("guiClipboard"), nullptr);

   // Files that are missing or define no clipboard change nothing.
   run("E.loadSelection(\"missing.gui\");");
   EXPECT_EQ(selected(), ids({"Btn", "Other"}));
}
