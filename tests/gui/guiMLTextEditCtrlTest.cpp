// The editable markup control's keys and height, the progress bar, the
// bubble text and the movie control.
#include "mlTextFixture.h"

#include "gui/controls/guiProgressCtrl.h"
#include "gui/markup/guiBubbleTextCtrl.h"
#include "gui/markup/guiMLTextEditCtrl.h"

namespace {

enum : U8
{
   Backspace = 1,
   Tab = 2,
   Return = 3,
   Escape = 9,
   End = 13,
   Home = 14,
   Left = 15,
   Up = 16,
   Right = 17,
   Down = 18,
   KeyC = 35,
   KeyV = 54,
   KeyX = 56,
};

GuiEvent keyEvent(U8 code, U16 modifier = 0, U16 ascii = 0)
{
   GuiEvent event;
   event.keyCode = code;
   event.modifier = modifier;
   event.ascii = ascii;
   return event;
}

GuiEvent typed(char c) { return keyEvent(33, 0, U16(c)); }

} // namespace

class MLTextEditTest : public MLTextTest
{
protected:
   void SetUp() override
   {
      MLTextTest::SetUp();
      run("new GuiMLTextEditCtrl(Edit) { Profile = MLProfile; Extent = \"200 20\"; };"
          "Screen.add(Edit);");
      edit = find<GuiMLTextEditCtrl>("Edit");
      ASSERT_NE(edit, nullptr);
   }

   std::string textOf() { return run("return Edit.getText();"); }

   void select(U32 first, U32 last)
   {
      // Through the mouse, as a user selects: press at first, drag past last.
      edit->reflow();
      edit->onMouseDown(at(F32(first) * 10 + 1, 5));
      edit->onMouseDragged(at(F32(last + 1) * 10 + 1, 5));
      edit->onMouseUp(at(F32(last + 1) * 10 + 1, 5));
   }

   GuiMLTextEditCtrl* edit = nullptr;
};

TEST_F(MLTextEditTest, ClipboardTypingAndLimits)
{
   run("Edit.setText(\"abcdefg\");");
   select(0, 4);
   ASSERT_TRUE(edit->isSelectionActive());
   EXPECT_TRUE(edit->onKeyDown(keyEvent(KeyC, 4)));
   EXPECT_EQ(std::string(getClipboard()), "abcde");
   EXPECT_EQ(edit->getCursorPosition(), 5u);
   EXPECT_TRUE(edit->onKeyDown(keyEvent(KeyX, 8)));
   EXPECT_EQ(textOf(), "fg");
   EXPECT_EQ(edit->getCursorPosition(), 0u);

   // A typed character replaces the selection.
   run("Edit.setText(\"abcdefg\");");
   select(1, 3);
   edit->onKeyDown(typed('Z'));
   EXPECT_EQ(textOf(), "aZefg");
   EXPECT_EQ(edit->getCursorPosition(), 2u);

   // maxChars 5 allows four characters: typing into four adds nothing, a
   // three-character paste into three inserts only the first.
   run("Edit.maxChars = 5; Edit.setText(\"abcd\");");
   edit->onKeyDown(typed('x'));
   EXPECT_EQ(textOf(), "abcd");
   run("Edit.setText(\"abc\");");
   setClipboard("xyz");
   edit->onKeyDown(keyEvent(KeyV, 4));
   EXPECT_EQ(textOf(), "xabc");

   // Backspace at 0 and Delete at the end do nothing; Tab and Return insert.
   run("Edit.maxChars = -1; Edit.setText(\"ab\");");
   edit->onKeyDown(keyEvent(Backspace));
   edit->setCursorPosition(2);
   edit->onKeyDown(keyEvent(21));
   edit->onKeyDown(keyEvent(Tab));
   edit->onKeyDown(keyEvent(Return));
   edit->onKeyDown(keyEvent(Backspace));
   EXPECT_EQ(textOf(), "ab\t");
}

TEST_F(MLTextEditTest, MovesEscapeAndTab)
{
   // Shift+Left does nothing at all; Left drops the selection and moves.
   run("Edit.setText(\"abcdefg\");");
   select(1, 2);
   edit->setCursorPosition(3);
   edit->onKeyDown(keyEvent(Left, 1));
   EXPECT_TRUE(edit->isSelectionActive());
   EXPECT_EQ(edit->getCursorPosition(), 3u);
   edit->onKeyDown(keyEvent(Left));
   EXPECT_FALSE(edit->isSelectionActive());
   EXPECT_EQ(edit->getCursorPosition(), 2u);

   run("Edit.setText(\"abc\\ndef\\nghi\");");
   edit->reflow();
   // Lines: "abc" 0..2 (y 0), from 3 "def" (y 18), from 7 "ghi" (y 36).  A
   // point one unit outside a line falls between lines: Up goes to the
   // start of the caret's own line, Down to the start of the next.  A line
   // starts where the one above ended (at its newline), and position 3
   // still belongs to the first line, so Up stays there.
   struct Move
   {
      U32 from;
      U8 key;
      U32 to;
   };
   const Move moves[] = {{5, Up, 3}, {4, Up, 3}, {3, Up, 3}, {5, Down, 7}, {9, Down, 9}, {1, Up, 1},
                         {5, Home, 4}, {5, End, 7}, {11, Right, 11}};
   for (const Move& m : moves)
   {
      SCOPED_TRACE(testing::Message() << m.from << " key " << int(m.key));
      edit->setCursorPosition(S32(m.from));
      edit->onKeyDown(keyEvent(m.key));
      EXPECT_EQ(edit->getCursorPosition(), m.to);
   }

   // Escape: consumed when a command runs, passed on without one.
   const bool passedOn = edit->getParent()->onKeyDown(keyEvent(Escape));
   EXPECT_EQ(edit->onKeyDown(keyEvent(Escape)), passedOn);
   run("Edit.escapeCommand = \"$escaped = 1;\"; $escaped = 0;");
   EXPECT_TRUE(edit->onKeyDown(keyEvent(Escape)));
   EXPECT_EQ(run("return $escaped;"), "1");
   // Shift+Tab goes to the parent and changes nothing.
   const std::string before = textOf();
   EXPECT_EQ(edit->onKeyDown(keyEvent(Tab, 2)), edit->getParent()->onKeyDown(keyEvent(Tab, 2)));
   EXPECT_EQ(textOf(), before);
}

TEST_F(MLTextEditTest, StaysAsHighAsItsScrollControlAndNeverPressesLinks)
{
   run("new GuiControlProfile(ScrollProfile) { bitmap = \"ui/scroll\"; };"
       "new GuiScrollCtrl(Scroll) { Profile = ScrollProfile; Extent = \"300 400\"; };"
       "Screen.add(Scroll); Scroll.add(Edit); Edit.setText(\"<a:go>link</a>\");");
   edit->reflow();
   EXPECT_EQ(edit->getExtent().y, 400);
   run("$urls = \"\";");
   edit->onMouseDown(at(edit->getGlobalPosition().x + 5, edit->getGlobalPosition().y + 5));
   edit->onMouseUp(at(edit->getGlobalPosition().x + 5, edit->getGlobalPosition().y + 5));
   EXPECT_EQ(std::string(Con::getVariable("$urls")), "");
}

TEST_F(MLTextTest, ProgressFillsFromTheLeftAndFollowsItsVariable)
{
   run("new GuiControlProfile(BarProfile) { fillColor = \"0 90 0\"; };"
       "new GuiProgressCtrl(Bar) { Profile = BarProfile; Extent = \"100 10\"; Variable = \"$bar\"; };"
       "Screen.add(Bar);");
   auto* bar = find<GuiProgressCtrl>("Bar");
   ASSERT_NE(bar, nullptr);
   EXPECT_EQ(run("Bar.setValue(1.5); return Bar.getValue();"), "1");
   EXPECT_EQ(run("Bar.setValue(-2); return Bar.getValue();"), "0");
   EXPECT_EQ(run("Bar.setValue(\"\"); return Bar.getValue();"), "0");

   auto fillWidth = [&] {
      DrawCapture capture(rec);
      bar->onRender(Point2F(0, 0), RectF(0, 0, 100, 10));
      F32 width = -1;
      for (const CapturedPrimitive& p : drawn())
         if (!p.vertices.empty() && p.vertices[0].g == 90)
         {
            F32 right = 0;
            for (const auto& v : p.vertices)
               right = std::max(right, v.x);
            width = right;
         }
      return width;
   };
   run("Bar.setValue(0.999);");
   EXPECT_EQ(fillWidth(), 99);
   run("Bar.setValue(0);");
   EXPECT_EQ(fillWidth(), -1);
   // A bound variable moves the bar on the next frame.
   run("$bar = 0.5;");
   bar->onPreRender();
   EXPECT_EQ(run("return Bar.getValue();"), "0.5");

   run("new GuiAviBitmapCtrl(Movie);");
   EXPECT_EQ(run("return Movie.done;"), "1");
}

TEST_F(MLTextTest, BubbleOpensOnOneClickAndClosesOnTheNext)
{
   run("new GuiControlProfile(GuiModelessDialogProfile) { modal = false; };"
       "new GuiControlProfile(GuiBubblePopupProfile) { opaque = true; };"
       "new GuiControlProfile(GuiBubbleTextProfile) { fontType = \"Fixed\"; fontSize = 10; };"
       "new GuiBubbleTextCtrl(Bubble) { Profile = MLProfile; Position = \"400 400\"; Extent = \"100 20\";"
       "  text = \"<color:ff0000>red\"; };"
       "Screen.add(Bubble);");
   auto* bubble = find<GuiBubbleTextCtrl>("Bubble");
   ASSERT_NE(bubble, nullptr);
   const U32 before = Sim::getRootGroup()->size();
   // Clicks reach controls under a visible cursor.
   run("new GuiCursor(Arrow) { bitmapName = \"ui/none\"; }; Canvas.setCursor(Arrow);");
   moveTo(410, 410);
   click(0);
   ASSERT_TRUE(bubble->isBubbleShown());
   GuiMLTextCtrl* text = bubble->getBubbleText();
   ASSERT_NE(text, nullptr);
   EXPECT_EQ(std::string(text->getTextUTF8()), "<color:ff0000>red");
   text->reflow();
   EXPECT_EQ(text->getLines()->runs->style->color.red, 255);
   // The second click, far away, still reaches the bubble's owner.
   moveTo(10, 700);
   click(0);
   EXPECT_FALSE(bubble->isBubbleShown());
   EXPECT_EQ(bubble->getBubbleText(), nullptr);

   // Deleted while open, the control closes its bubble first.
   moveTo(410, 410);
   click(0);
   ASSERT_TRUE(bubble->isBubbleShown());
   SimObjectPtr<GuiMLTextCtrl> made = bubble->getBubbleText();
   run("Bubble.delete();");
   EXPECT_TRUE(made.isNull());
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
   EXPECT_EQ(Sim::getRootGroup()->size(), before);
}
