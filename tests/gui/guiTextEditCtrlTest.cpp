// The text field: its key table, undo, history, clipboard, filters, the
// script hooks and their order, drawing, scrolling, the caret and the mouse.
#include "guiTextEditFixture.h"

#include "platformSDL/platformClipboard.h"

namespace {

TEST_F(TextEditTest, HistoryRecallsEnteredLinesNewestFirstAndStoresRepeatsOnce)
{
   // Without a history Up does nothing and Down empties the field.
   GuiTextEditCtrl* edit = make("text = \"abc\";");
   EXPECT_EQ(textOf(edit), "abc");
   press(edit, KEY_UP);
   EXPECT_EQ(textOf(edit), "abc");
   press(edit, KEY_DOWN);
   EXPECT_EQ(textOf(edit), "");
   run("Screen.delete();");

   edit = make("historySize = 3;");
   for (const char* line : {"one", "one", "two", "three", "four"})
   {
      edit->setText(line);
      press(edit, KEY_RETURN);
   }
   std::string seen;
   for (int i = 0; i < 4; ++i)
   {
      press(edit, KEY_UP);
      seen += textOf(edit) + ",";
   }
   // "one" was dropped, and entering it twice stored it once: the oldest
   // left is "two", where Up stops.
   EXPECT_EQ(seen, "four,three,two,two,");
   press(edit, KEY_DOWN);
   EXPECT_EQ(textOf(edit), "three");
   press(edit, KEY_DOWN);
   press(edit, KEY_DOWN);
   EXPECT_EQ(textOf(edit), "");

   // A line typed but not entered is kept when recall leaves it.
   type(edit, "draft");
   press(edit, KEY_UP);
   press(edit, KEY_DOWN);
   EXPECT_EQ(textOf(edit), "draft");
}

TEST_F(TextEditTest, TheKeyTableEditsAsEachRowSays)
{
   struct Step
   {
      const char* what;
      const char* fields;
      const char* start;   // the text before
      S32 caret;           // the caret before
      std::vector<GuiEvent> keys;
      const char* text;    // the text after
      S32 caretAfter;
   };
   const U16 ctrl = InputModCtrl, shift = InputModShift, meta = InputModMeta;
   auto typed = [](char c, U16 modifier = 0) { return keyEvent(0, modifier, U16(c)); };
   const std::vector<Step> steps = {
      {"insert in the middle", "", "ac", 1, {typed('b')}, "abc", 2},
      {"overwrite replaces the unit at the caret", "", "abc", 1,
       {keyEvent(KEY_INSERT), typed('X')}, "aXc", 2},
      {"overwrite at the end appends", "", "abc", 3, {keyEvent(KEY_INSERT), typed('d')}, "abcd", 4},
      {"a full field takes nothing", "maxLength = 3;", "abc", 3, {typed('d')}, "abc", 3},
      {"a full field replaces a selection", "maxLength = 3;", "abc", 3,
       {keyEvent(KEY_HOME, shift), typed('z')}, "z", 1},
      {"Ctrl+A goes home", "", "abc", 3, {keyEvent(letter('a'), ctrl), typed('_')}, "_abc", 1},
      {"Ctrl+E goes to the end", "", "abc", 0, {keyEvent(letter('e'), ctrl), typed('_')}, "abc_", 4},
      {"Ctrl+B and Ctrl+F move", "", "abc", 1,
       {keyEvent(letter('f'), ctrl), keyEvent(letter('f'), ctrl), keyEvent(letter('b'), ctrl)},
       "abc", 2},
      {"Ctrl+D deletes forward", "", "abc", 1, {keyEvent(letter('d'), ctrl)}, "ac", 1},
      {"Ctrl+P is Up: without a history nothing", "", "abc", 1, {keyEvent(letter('p'), ctrl)},
       "abc", 1},
      {"Ctrl+N is Down: without a history it empties", "", "abc", 1,
       {keyEvent(letter('n'), ctrl)}, "", 0},
      {"Ctrl+Delete clears", "", "abc", 1, {keyEvent(KEY_DELETE, ctrl)}, "", 0},
      {"Backspace at 0 does nothing", "", "abc", 0, {keyEvent(KEY_BACKSPACE)}, "abc", 0},
      {"Backspace with any modifier", "", "abc", 2, {keyEvent(KEY_BACKSPACE, meta)}, "ac", 1},
      {"Shift+Left twice selects, typing replaces", "", "abcd", 3,
       {keyEvent(KEY_LEFT, shift), keyEvent(KEY_LEFT, shift), typed('Z')}, "aZd", 2},
      {"Shift+Right then Shift+Left empties the selection", "", "abcd", 1,
       {keyEvent(KEY_RIGHT, shift), keyEvent(KEY_LEFT, shift), typed('Z')}, "aZbcd", 2},
      {"Shift+End then Delete", "", "abcd", 1, {keyEvent(KEY_END, shift), keyEvent(KEY_DELETE)},
       "a", 1},
      {"undo, and a second undo redoes", "", "abc", 3,
       {typed('d'), keyEvent(letter('z'), meta)}, "abc", 3},
      {"redo", "", "abc", 3,
       {typed('d'), keyEvent(letter('z'), meta), keyEvent(letter('z'), meta)}, "abcd", 4},
      {"Alt alone acts as no modifier", "", "abc", 3, {keyEvent(KEY_HOME, InputModAlt)}, "abc", 0},
      {"ignored characters are not typed", "ignoreCharacters = \"xy\";", "", 0,
       {typed('x'), typed('a'), typed('y')}, "a", 1},
   };
   for (const Step& s : steps)
   {
      GuiTextEditCtrl* edit = make(s.fields);
      edit->setText(s.start);
      edit->setCursorPos(s.caret);
      for (const GuiEvent& key : s.keys)
         edit->onKeyDown(key);
      EXPECT_EQ(textOf(edit), s.text) << s.what;
      EXPECT_EQ(edit->getCaretPos(), s.caretAfter) << s.what;
      run("Screen.delete();");
   }
}

TEST_F(TextEditTest, NumbersOnlyTakesOneLeadingMinusAndDigits)
{
   run("new GuiControlProfile(Numbers : EditProfile) { numbersOnly = true; };");
   GuiTextEditCtrl* edit = make("Profile = Numbers; command = \"$changes++;\";");
   run("$changes = 0;");
   type(edit, "-5");
   EXPECT_EQ(textOf(edit), "-5");
   edit->setCursorPos(0);
   type(edit, "-x");
   EXPECT_EQ(textOf(edit), "-5");
   // Refused characters are swallowed: no command.
   EXPECT_EQ(run("return $changes;"), "2");
   // In overwrite mode a minus at 0 replaces the one there.
   press(edit, KEY_INSERT);
   type(edit, "-");
   EXPECT_EQ(textOf(edit), "-5");
}

TEST_F(TextEditTest, CommandsCallbacksAndTheVariableRunInOrder)
{
   run("$log = \"\";"
       "function logIt(%what) { $log = $log @ %what @ \" \"; }"
       "function Edit::onReturn(%this) { logIt(\"onReturn\"); }"
       "function Edit::onValidate(%this) { logIt(\"onValidate\"); }"
       "function Edit::onBackspace(%this) { logIt(\"onBackspace:\" @ %this.getText()); }"
       "function Edit::onTabComplete(%this, %shift) { logIt(\"tab\" @ %shift); }"
       "function Edit::onPaste(%this) { logIt(\"onPaste\"); }");
   GuiTextEditCtrl* edit =
      make("historySize = 2; variable = \"$value\"; tabComplete = true;"
           " command = \"logIt(\\\"command:\\\" @ $value @ \\\"/\\\" @ $ThisControl.getText());\";"
           " altCommand = \"logIt(\\\"alt\\\");\"; validate = \"logIt(\\\"validate\\\");\";");
   type(edit, "ab");
   EXPECT_EQ(run("return $log;"), "command:/a command:a/ab ");
   EXPECT_EQ(run("return $value;"), "ab");

   run("$log = \"\";");
   press(edit, KEY_BACKSPACE);
   press(edit, KEY_TAB);
   press(edit, KEY_TAB, InputModShift);
   press(edit, KEY_RETURN);
   EXPECT_EQ(run("return $log;"),
             "onBackspace:ab command:ab/a tab0 tab1 validate alt onReturn ");

   // Ctrl+U clears and runs the command once.
   run("$log = \"\";");
   press(edit, letter('u'), InputModCtrl);
   EXPECT_EQ(run("return $log;"), "command:a/ ");

   // Without tabComplete, Tab goes on to the parent (and the canvas).
   run("Edit.tabComplete = false; $log = \"\";");
   press(edit, KEY_TAB);
   EXPECT_EQ(run("return $log;"), "");
}

TEST_F(TextEditTest, ReturnTabValidatesAndMovesToTheNextTabStop)
{
   run("new GuiControlProfile(Tabbing : EditProfile) { returnTab = true; };"
       "$log = \"\"; function Edit::onValidate(%this) { $log = $log @ \"validate \"; }"
       "function Edit::onReturn(%this) { $log = $log @ \"return \"; }");
   GuiTextEditCtrl* edit = make("Profile = Tabbing;");
   run("Screen.add(new GuiTextEditCtrl(Next) { Profile = EditProfile; Position = \"100 200\"; });");
   edit->setFirstResponder();
   run("$log = \"\";");
   press(edit, KEY_NUMPADENTER);
   // The canvas validates the field once more as the keys leave it.
   EXPECT_EQ(run("return $log;"), "validate return validate ");
   EXPECT_EQ(canvas->getFirstResponder(), find<GuiControl>("Next"));
}

TEST_F(TextEditTest, TheClipboardTakesSelectionsAndPastesStrippedAndCut)
{
   GuiTextEditCtrl* edit = make("text = \"hello world\";");
   edit->selectAllText();
   press(edit, letter('c'), InputModMeta);
   EXPECT_STREQ(getClipboard(), "hello world");
   // Ctrl+C is a typed character here, not copy.
   edit->setText("");
   setClipboard("kept");
   edit->onKeyDown(keyEvent(letter('c'), InputModCtrl, 'c'));
   EXPECT_EQ(textOf(edit), "c");
   EXPECT_STREQ(getClipboard(), "kept");

   // Cut takes the selection out.
   edit->setText("abcdef");
   edit->setCursorPos(1);
   press(edit, KEY_RIGHT, InputModShift);
   press(edit, KEY_RIGHT, InputModShift);
   press(edit, letter('x'), InputModMeta);
   EXPECT_EQ(textOf(edit), "adef");
   EXPECT_STREQ(getClipboard(), "bc");

   // A 100-character clipboard pastes 63; tags and control characters go.
   run("$pastes = 0; function Edit::onPaste(%this) { $pastes++; }");
   edit->setText("");
   setClipboard(std::string(100, 'p').c_str());
   press(edit, letter('v'), InputModMeta);
   EXPECT_EQ(textOf(edit), std::string(63, 'p'));
   EXPECT_EQ(run("return $pastes;"), "1");
   edit->setText("");
   setClipboard("red\ttab\x01");
   press(edit, letter('v'), InputModMeta);
   EXPECT_EQ(textOf(edit), "redtab");

   // Pasting into a field with little room cuts the paste to fit.
   run("Edit.maxLength = 8;");
   edit->setText("abcdef");
   setClipboard("123456");
   press(edit, letter('v'), InputModMeta);
   EXPECT_EQ(textOf(edit), "abcdef12");
}

TEST_F(TextEditTest, BadClipboardTextAndOddFieldsGiveDefinedResults)
{
   GuiTextEditCtrl* edit = make("maxLength = 0; historySize = 100000;");
   // maxLength 0 takes nothing; a huge history costs nothing up front.
   type(edit, "abc");
   EXPECT_EQ(textOf(edit), "");
   run("Edit.maxLength = 1024;");
   for (const char* bad : {"\xff\xfe\x80" "ab", "\xf0\x9f\x98\x80z", "a\xc3"})
   {
      edit->setText("");
      setClipboard(bad);
      press(edit, letter('v'), InputModMeta);
      EXPECT_LE(edit->getEditText().length(), 63u) << bad;
      EXPECT_EQ(edit->getCaretPos(), S32(edit->getEditText().length()));
   }
   // A code-0 character is no character: nothing is typed.
   edit->setText("");
   edit->onKeyDown(keyEvent(0, 0, 0));
   EXPECT_EQ(textOf(edit), "");
   press(edit, KEY_RETURN);
   press(edit, KEY_RETURN);
}

TEST_F(TextEditTest, PasswordFieldsDrawTheMaskCopyNothingAndRecordNoHistory)
{
   GuiTextEditCtrl* edit = make("password = true; historySize = 4; variable = \"$secret\";");
   type(edit, "pass");
   EXPECT_EQ(run("return $secret;"), "pass");
   setClipboard("kept");
   edit->selectAllText();
   press(edit, letter('c'), InputModMeta);
   press(edit, letter('x'), InputModMeta);
   EXPECT_STREQ(getClipboard(), "kept");
   EXPECT_EQ(textOf(edit), "pass");

   {
      DrawCapture capture(rec);
      edit->onRender(Point2F(100, 100), RectF(0, 0, 1280, 800));
   }
   EXPECT_EQ(drawnText(), "****");

   // Nothing was recorded: Return then Up leaves the field as it is.
   press(edit, KEY_RETURN);
   edit->setText("other");
   press(edit, KEY_UP);
   EXPECT_EQ(textOf(edit), "other");
}

TEST_F(TextEditTest, SetTextReplacesTheFieldButAnEmptyTextKeepsTheBaseText)
{
   GuiTextEditCtrl* edit = make("text = \"base\";");
   run("Edit.setText(\"\");");
   EXPECT_EQ(run("return Edit.getText();"), "");
   EXPECT_STREQ(edit->GuiTextCtrl::getText(), "base");
   run("Edit.setTextNoStringTable(\"label only\");");
   EXPECT_EQ(run("return Edit.getText();"), "");
   EXPECT_STREQ(edit->GuiTextCtrl::getText(), "label only");
   run("Edit.setValue(\"value\");");
   EXPECT_EQ(run("return Edit.getValue();"), "value");
   EXPECT_EQ(run("return Edit.getCursorPos();"), "5");
   run("Edit.setCursorPos(99);");
   EXPECT_EQ(edit->getCaretPos(), 5);
   // A selection left beyond a shorter text is dropped before the next edit.
   edit->selectAllText();
   edit->setText("ab");
   type(edit, "c");
   EXPECT_EQ(textOf(edit), "abc");
}

// --- drawing and the mouse ---------------------------------------------------------------------

TEST_F(TextEditTest, AShortRightJustifiedTextStaysFlushRight)
{
   run("new GuiControlProfile(Right : EditProfile) { justify = \"right\"; };");
   GuiTextEditCtrl* edit = make("Profile = Right; text = \"abc\";");
   // Width 3 * 8 + 1 = 25; the right margin 3 from the edge at 300.
   for (S32 caret : {3, 0, 2})
   {
      edit->setCursorPos(caret);
      frame();
      EXPECT_EQ(edit->getTextOrigin().x, 300 - 3 - 25) << caret;
   }
}

TEST_F(TextEditTest, TheCaretScrollsTheTextAQuarterWidthPerFrameAndHomeReturnsAtOnce)
{
   GuiTextEditCtrl* edit = make("text = \"\";");
   // 60 characters measure 481: typing at the end keeps the end at the right margin.
   type(edit, std::string(60, 'm'));
   frame();
   EXPECT_EQ(edit->getTextOrigin().x + 481, 300 - 3);

   // From the start, moving the caret far right scrolls 50 (a quarter of
   // 200) per frame until the caret is back inside.
   press(edit, KEY_HOME);
   frame();
   EXPECT_EQ(edit->getTextOrigin().x, 103);
   edit->setCursorPos(40);
   std::vector<F32> origins;
   for (int i = 0; i < 4; ++i)
   {
      frame();
      origins.push_back(edit->getTextOrigin().x);
   }
   EXPECT_EQ(origins, (std::vector<F32>{53, 3, -47, -47}));
   press(edit, KEY_HOME);
   frame();
   EXPECT_EQ(edit->getTextOrigin().x, 103);
}

TEST_F(TextEditTest, TheCaretBlinksOnlyWithTheKeysAndUnfocusedFieldsShowNoSelection)
{
   GuiTextEditCtrl* edit = make("text = \"abc\";");
   std::string flips;
   bool visible = edit->isCaretVisible();
   for (int i = 0; i < 80; ++i)
   {
      frame(16);
      if (edit->isCaretVisible() != visible)
      {
         visible = edit->isCaretVisible();
         flips += std::to_string(getVirtualMilliseconds()) + " ";
      }
   }
   // Flips come more than 500 ms apart.
   std::vector<U32> times;
   for (size_t start = 0, end; (end = flips.find(' ', start)) != std::string::npos; start = end + 1)
      times.push_back(U32(std::stoul(flips.substr(start, end - start))));
   ASSERT_GE(times.size(), 2u);
   for (size_t i = 1; i < times.size(); ++i)
      EXPECT_GT(times[i] - times[i - 1], GuiTextEditCtrl::BlinkInterval);

   // A visible caret is an upright line the font's height long; a field
   // without the keys draws none and drops its selection.
   while (!edit->isCaretVisible())
      frame(16);
   auto caretLines = [&] {
      DrawCapture capture(rec);
      edit->onRender(Point2F(100, 100), RectF(0, 0, 1280, 800));
      return uprightLines(16);
   };
   EXPECT_EQ(caretLines(), 1);
   edit->selectAllText();
   run("Screen.add(new GuiTextEditCtrl(Other) { Profile = EditProfile; Position = \"0 0\"; });");
   find<GuiControl>("Other")->setFirstResponder();
   EXPECT_EQ(caretLines(), 0);
   EXPECT_EQ(edit->getSelEnd(), 0);
}

TEST_F(TextEditTest, ClicksPlaceTheCaretDoubleClicksSelectAllAndDragsOutsideScroll)
{
   GuiTextEditCtrl* edit = make("text = \"abcdefgh\";");
   frame();
   GuiEvent e;
   // The text starts at 103; 8 units a character.
   e.mousePoint.set(103 + 8 * 2 + 3, 110);
   e.mouseClickCount = 1;
   edit->onMouseDown(e);
   EXPECT_EQ(edit->getCaretPos(), 2);
   e.mousePoint.x += 16;
   edit->onMouseDragged(e);
   EXPECT_EQ(edit->getSelStart(), 2);
   EXPECT_EQ(edit->getSelEnd(), 4);
   edit->onMouseUp(e);

   e.mouseClickCount = 2;
   edit->onMouseDown(e);
   EXPECT_EQ(edit->getSelStart(), 0);
   EXPECT_EQ(edit->getSelEnd(), 8);
   edit->onMouseUp(e);

   // Held left of the field: the caret moves one unit a frame to 0, and the
   // next drag extends the selection to it.
   e.mouseClickCount = 1;
   e.mousePoint.x = 103 + 8 * 5;
   edit->onMouseDown(e);
   e.mousePoint.x = 50;
   edit->onMouseDragged(e);
   std::vector<S32> carets;
   for (int i = 0; i < 6; ++i)
   {
      edit->onPreRender();
      carets.push_back(edit->getCaretPos());
   }
   EXPECT_EQ(carets, (std::vector<S32>{4, 3, 2, 1, 0, 0}));
   edit->onMouseDragged(e);
   EXPECT_EQ(edit->getSelStart(), 0);
   EXPECT_EQ(edit->getSelEnd(), 5);
   edit->onMouseUp(e);
   // Right of the field puts the caret at the end.
   e.mousePoint.x = 400;
   edit->onMouseDown(e);
   EXPECT_EQ(edit->getCaretPos(), 8);
   edit->onMouseUp(e);
}

TEST_F(TextEditTest, TheTextCursorShowsOnlyWhenTextEditCursorIsACursor)
{
   GuiTextEditCtrl* edit = make();
   GuiEvent inside;
   inside.mousePoint.set(150, 110);
   GuiCursor* cursor = nullptr;
   bool show = false;
   run("new SimObject(TextEditCursor);");
   edit->getCursor(cursor, show, inside);
   EXPECT_TRUE(show);
   EXPECT_EQ(cursor, nullptr);
   run("TextEditCursor.delete(); Screen.delete();");

   edit = make();
   run("new GuiCursor(TextEditCursor);");
   edit->getCursor(cursor, show, inside);
   EXPECT_EQ(cursor, find<GuiCursor>("TextEditCursor"));
   GuiEvent outside;
   outside.mousePoint.set(10, 10);
   edit->getCursor(cursor, show, outside);
   EXPECT_EQ(cursor, nullptr);
}

} // namespace
