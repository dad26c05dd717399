// The console's command line (completion, the sibling scroller) and value
// display, and the fading label.
#include "guiTextEditFixture.h"

#include "gui/controls/guiConsoleEditCtrl.h"
#include "gui/controls/guiTextFadeCtrl.h"

namespace {

TEST_F(TextEditTest, TheConsoleLineCompletesTheWordBeforeTheCaretAndCycles)
{
   run("function zebraOne() {} function zebraTwo() {}");
   GuiTextEditCtrl* line = make("", "GuiConsoleEditCtrl");
   type(line, "zeb tail");
   line->setCursorPos(3);
   std::vector<std::string> seen;
   for (U16 modifier : {U16(0), U16(0), U16(InputModShift)})
   {
      press(line, KEY_TAB, modifier);
      seen.push_back(textOf(line) + "|" + std::to_string(line->getCaretPos()));
   }
   EXPECT_EQ(seen, (std::vector<std::string>{"zebraOne|8", "zebraTwo|8", "zebraOne|8"}));
   // Tab on an empty line changes nothing; unused keys are consumed.
   line->setText("");
   press(line, KEY_TAB);
   EXPECT_EQ(textOf(line), "");
   EXPECT_TRUE(press(line, 0));
}

TEST_F(TextEditTest, PageKeysScrollASiblingScrollerHeldUntilItIsDeleted)
{
   run("new GuiControlProfile(ScrollProfile) {};"
       "new GuiControl(Screen) { Extent = \"1280 800\";"
       "  new GuiControl(Box) { Extent = \"400 400\";"
       "    new GuiScrollCtrl(Scroll) { Profile = ScrollProfile; Extent = \"200 200\";"
       "      willFirstRespond = true;"
       "      new GuiControl(Content) { Extent = \"100 2000\"; }; }; };"
       "  new GuiConsoleEditCtrl(Line) { Profile = EditProfile; Position = \"0 500\";"
       "    Extent = \"200 24\"; }; };"
       "Canvas.setContent(Screen);");
   GuiTextEditCtrl* line = find<GuiTextEditCtrl>("Line");
   GuiControl* content = find<GuiControl>("Content");
   const F32 top = content->getPosition().y;
   EXPECT_TRUE(press(line, KEY_PAGE_DOWN));
   EXPECT_LT(content->getPosition().y, top);
   press(line, KEY_PAGE_UP);
   EXPECT_EQ(content->getPosition().y, top);
   EXPECT_EQ(textOf(line), "");
   // The deleted scroller is not used; the search found nothing new, so the
   // keys now go to the line, which consumes them.
   run("Box.delete();");
   EXPECT_TRUE(press(line, KEY_PAGE_DOWN));
}

TEST_F(TextEditTest, TheConsoleValueShowsTheExpressionAndSizesToIt)
{
   run("new GuiControlProfile(Sized : EditProfile) { autoSizeWidth = true; autoSizeHeight = true; };"
       "new GuiControl(Screen) { Extent = \"1280 800\";"
       "  new GuiConsoleTextCtrl(Value) { Profile = Sized; expression = \"1+1\"; }; };"
       "Canvas.setContent(Screen);");
   GuiConsoleTextCtrl* value = find<GuiConsoleTextCtrl>("Value");
   frame();
   EXPECT_STREQ(value->getResult(), "2");
   EXPECT_EQ(run("return $temp;"), "2");
   // "2" measures 8 + 1.
   EXPECT_EQ(value->getExtent(), Point2F(9 + 4, 16 + 4));
   EXPECT_EQ(run("return Value.getValue();"), "1+1");

   // An expression that fails every frame leaves an empty box, sized to an
   // empty text: 0 + 4 wide (held at the minimum extent's 8) and the font's
   // height + 4 high.
   run("Value.expression = \"1 +\";");
   frame();
   frame();
   EXPECT_STREQ(value->getResult(), "");
   EXPECT_EQ(value->getExtent(), Point2F(8, 16 + 4));
   run("Value.expression = \"\\\"\\\"\";");
   frame();
   EXPECT_EQ(value->getExtent(), Point2F(8, 16 + 4));

   // An expression that deletes the control ends its frame there.
   run("Value.expression = \"Value.delete()\";");
   frame();
   EXPECT_EQ(find<GuiConsoleTextCtrl>("Value"), nullptr);
}

TEST_F(TextEditTest, FadingTextFadesOverItsTimeThenHides)
{
   run("EditProfile.fontColor = \"10 20 30 200\";"
       "new GuiControl(Screen) { Extent = \"1280 800\";"
       "  new GuiTextFadeCtrl(Fade) { Profile = EditProfile; text = \"Hello\"; }; };"
       "Canvas.setContent(Screen);");
   GuiTextFadeCtrl* fade = find<GuiTextFadeCtrl>("Fade");
   EXPECT_STREQ(fade->getText(), "Hello");
   // fadeTime 0: hidden at the first tick.
   fade->advanceTime(0.032f);
   EXPECT_FALSE(fade->isVisible());

   run("Fade.setFadeTime(2);");
   EXPECT_TRUE(fade->isVisible());
   EXPECT_EQ(fade->getFadeAlpha(), 200);
   fade->advanceTime(1.0f);
   EXPECT_EQ(fade->getFadeAlpha(), 100);
   fade->advanceTime(0.99f);
   EXPECT_TRUE(fade->isVisible());
   fade->advanceTime(0.02f);
   EXPECT_FALSE(fade->isVisible());
   run("Fade.setFadeTime(2);");
   EXPECT_TRUE(fade->isVisible());
   EXPECT_EQ(fade->getFadeAlpha(), 200);

   // A bound variable longer than maxLength shows cut when the label wakes.
   run("new GuiTextFadeCtrl(Bound) { Profile = EditProfile; variable = \"$fadeText\"; maxLength = 4; };"
       "$fadeText = \"abcdefghij\"; Screen.add(Bound);");
   EXPECT_STREQ(find<GuiTextFadeCtrl>("Bound")->getText(), "abcd");
}

} // namespace
