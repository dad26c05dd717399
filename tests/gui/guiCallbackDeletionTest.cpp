// Script may delete a control from any of its own callbacks (a "close" link,
// a chooser that deletes itself on select).  Every control class that calls
// into script runs here through a callback that deletes it, driven as a user
// would (clicks, hovers, keys) or by the script method that raises it; the
// sanitizer build catches any touch of the freed control, and the canvas must
// go on drawing and routing input afterwards.
#include "guiCanvasFixture.h"
#include "guiSkins.h"

#include "platformSDL/platformInput.h"

#include <regex>
#include <string>

namespace {

// Runs one parameterised test over a table of cases, each pairing a script that builds a control
// with a function that provokes one callback. SetUp chooses the control's name, loads the font,
// cursor and tree skin, and defines the shared deleteVictim function. The test then builds the
// screen, draws once, fires the trigger and checks that the control is gone. Scripts say Victim
// throughout, and named() swaps in the case's own name before they run. The class is declared
// ahead because the table's function pointers take it as an argument.
class CallbackDeletionTest;

// One row of the table. The trigger is a plain function pointer, so its lambda can capture nothing
// and gets all it needs from the fixture passed in.
struct DeletionCase
{
   // Becomes part of the control's name and also the test's suffix, so it has to be unique and
   // made of characters that both script names and GoogleTest accept: letters, digits and
   // underscores.
   const char* name;
   /// Makes "Victim" (its callbacks delete it) inside "Screen", which holds the canvas.
   const char* script;
   // Called once the screen is the canvas content and a frame has been drawn. It must leave the
   // control deleted.
   void (*trigger)(CallbackDeletionTest&);
};

// The using lines make the inherited helpers public here, since the lambdas in the table are not
// members and reach the fixture only from outside.
class CallbackDeletionTest : public CanvasTest, public ::testing::WithParamInterface<DeletionCase>
{
public:
   using CanvasTest::axis;
   using CanvasTest::canvas;
   using CanvasTest::click;
   using CanvasTest::key;
   using CanvasTest::moveTo;
   using CanvasTest::pad;
   using GuiTest::find;

   void SetUp() override
   {
      // Each case's control has a name of its own: the methods a case
      // defines stay in its name's namespace for the rest of the program,
      // where the next case's control would find them.
      mVictim = std::string("Victim") + GetParam().name;
      // The base set-up goes before the fonts, bitmaps and script that follow; mVictim is already
      // set by then because named() writes it into deleteVictim below.
      CanvasTest::SetUp();
      mountFixedFont();
      cacheBitmap("ui/arrow.png", 32, 32);
      // The tree view's glyphs: it does not wake without them.
      cacheSkin("ui/tree.png", {std::vector<SkinCell>(13, SkinCell{16, 16})});
      // GuiDefaultProfile has to be made before the tree profile, which copies it. deleteVictim is
      // defined anew for each case with that case's control name in its body, and its isObject
      // test makes a second call harmless once the control is gone.
      run("new GuiControlProfile(GuiDefaultProfile) { modal = true; tab = true; canKeyFocus = true;"
          "  fontType = \"Fixed\"; fontSize = 10;"
          "  fontColorLink = \"0 0 200\"; };"
          "new GuiCursor(Arrow) { bitmapName = \"ui/arrow\"; hotSpot = \"1 1\"; };"
          "Canvas.setCursor(Arrow);"
          "new GuiControlProfile(GuiTreeViewProfile : GuiDefaultProfile) { bitmap = \"ui/tree\"; };"
          + named("function deleteVictim() { if (isObject(Victim)) Victim.delete(); }"));
   }

   // The pointer is moved first because a click carries only a button and lands wherever the
   // pointer is.
   void clickAt(F32 x, F32 y)
   {
      moveTo(x, y);
      click(0);
   }
   // Both clicks fall on the same point with no move between them, so that they count as a double
   // click. The control has to survive the first one for the second to reach it.
   void doubleClickAt(F32 x, F32 y)
   {
      moveTo(x, y);
      click(0);
      click(0);
   }
   // Goes to a far point first, so that the second move really enters the control even if the
   // pointer was already over it.
   void hover(F32 x, F32 y)
   {
      moveTo(1000, 700);
      moveTo(x, y);
   }
   // Makes the control first responder so that the key reaches it without a click, which could
   // raise a callback of its own. Only the press is sent, not the release.
   void press(U16 code)
   {
      canvas->setFirstResponder(victim());
      key(code, InputActionMake);
   }
   // Text that mentions Victim has to go through here or named(); a bare run() would leave the
   // word as it is and address an object that does not exist.
   void script(const char* text) { run(named(text)); }
   /// The case's control, or null once it is gone.
   GuiControl* victim() { return find<GuiControl>(mVictim.c_str()); }
   /// The text with the word Victim naming the case's control.
   std::string named(const std::string& text) const
   {
      // The word boundaries keep the function name deleteVictim whole, since no boundary falls
      // between its "e" and "V". In the case MarkupLink, "Victim::onURL" becomes
      // "VictimMarkupLink::onURL", while "deleteVictim()" stays as written.
      return std::regex_replace(text, std::regex("\\bVictim\\b"), mVictim);
   }
   /// Takes the control out and back in with an onWake that deletes it.
   void rewake()
   {
      // onWake is defined only now, so the first wake, when the screen was shown, leaves the
      // control alive. Removing and adding it again wakes it a second time with the method in
      // place.
      script("function Victim::onWake(%this) { %this.delete(); }"
             "Screen.remove(Victim); Screen.add(Victim);");
   }

private:
   // "Victim" followed by the case's name. Both the lookup in victim() and the swap in named()
   // depend on it.
   std::string mVictim;
};

// A callback that the set-up cannot raise is defined in the row's script. One that building,
// filling or waking the control might raise too early is defined in the trigger instead, after the
// control is on screen. Points such as (12, 6) lie near the control's top left corner, on its
// first row or line of text.
const DeletionCase cases[] = {
   {"MarkupLink",
    "new GuiMLTextCtrl(Victim) { Extent = \"400 60\"; };"
    "Victim.setText(\"<a:go>close this</a>\");"
    "function Victim::onURL(%this, %url) { %this.delete(); }",
    [](CallbackDeletionTest& t) { t.clickAt(12, 6); }},
   {"MarkupHover",
    "new GuiMLTextCtrl(Victim) { Extent = \"400 60\"; hiLightOnMouse = true;"
    "  hiLighOnMouseScript = \"deleteVictim\"; };"
    "Victim.setText(\"hover\");",
    [](CallbackDeletionTest& t) { t.hover(12, 6); }},
   {"MarkupHoverRelease",
    "new GuiMLTextCtrl(Victim) { Extent = \"400 60\"; hiLightOnMouse = true;"
    "  hiLighOnMouseScript = \"releaseDeletes\"; };"
    "Victim.setText(\"hover\");"
    "function releaseDeletes(%state) { if (%state == 2) deleteVictim(); }",
    [](CallbackDeletionTest& t) { t.clickAt(12, 6); }},
   {"ListBoxSelect",
    "new GuiListBoxCtrl(Victim) { Extent = \"400 200\"; };"
    "Victim.addItem(\"one\"); Victim.addItem(\"two\");"
    "function Victim::onSelect(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) { t.clickAt(4, 6); }},
   {"ListBoxMultipleSelect",
    "new GuiListBoxCtrl(Victim) { Extent = \"400 200\"; AllowMultipleSelections = true; };"
    "Victim.addItem(\"one\"); Victim.addItem(\"two\");"
    "function Victim::onSelect(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) { t.clickAt(4, 6); }},
   {"ListBoxDoubleClick",
    "new GuiListBoxCtrl(Victim) { Extent = \"400 200\"; };"
    "Victim.addItem(\"one\");"
    "function Victim::onDoubleClick(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) { t.doubleClickAt(4, 6); }},
   {"ListBoxSelectRange",
    "new GuiListBoxCtrl(Victim) { Extent = \"400 200\"; AllowMultipleSelections = true; };"
    "Victim.addItem(\"one\"); Victim.addItem(\"two\"); Victim.addItem(\"three\");"
    "function Victim::onSelect(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) { t.script("Victim.setCurSelRange(0, 2);"); }},
   {"ListBoxUnselect",
    "new GuiListBoxCtrl(Victim) { Extent = \"400 200\"; AllowMultipleSelections = true; };"
    "Victim.addItem(\"one\"); Victim.setSelected(0);"
    "function Victim::onUnSelect(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) { t.script("Victim.setSelected(0, false);"); }},
   {"TextListSelect",
    "new GuiTextListCtrl(Victim) { Extent = \"400 200\"; };"
    "Victim.addRow(1, \"one\"); Victim.addRow(2, \"two\");"
    "function Victim::onSelect(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) { t.clickAt(12, 6); }},
   {"TextListCommand",
    "new GuiTextListCtrl(Victim) { Extent = \"400 200\"; Command = \"deleteVictim();\"; };"
    "Victim.addRow(1, \"one\");",
    [](CallbackDeletionTest& t) { t.script("Victim.setSelectedRow(0);"); }},
   {"TextListDoubleClick",
    "new GuiTextListCtrl(Victim) { Extent = \"400 200\"; AltCommand = \"deleteVictim();\"; };"
    "Victim.addRow(1, \"one\");",
    [](CallbackDeletionTest& t) { t.doubleClickAt(12, 6); }},
   {"TextListDeleteKey",
    "new GuiTextListCtrl(Victim) { Extent = \"400 200\"; };"
    "Victim.addRow(1, \"one\"); Victim.setSelectedRow(0);"
    "function Victim::onDeleteKey(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) { t.press(KEY_DELETE); }},
   {"TextListReturnKey",
    "new GuiTextListCtrl(Victim) { Extent = \"400 200\"; AltCommand = \"deleteVictim();\"; };"
    "Victim.addRow(1, \"one\"); Victim.setSelectedRow(0);",
    [](CallbackDeletionTest& t) { t.press(KEY_RETURN); }},
   {"TextListPageKey",
    "new GuiTextListCtrl(Victim) { Extent = \"400 200\"; Command = \"deleteVictim();\"; };"
    "Victim.addRow(1, \"one\"); Victim.addRow(2, \"two\");",
    [](CallbackDeletionTest& t) { t.press(KEY_PAGE_DOWN); }},
   {"ArrayRightClick",
    "new GuiTextListCtrl(Victim) { Extent = \"400 200\"; };"
    "Victim.addRow(1, \"one\");"
    "function Victim::onRightMouseDown(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) {
       // clickAt always sends button 0, so the move and the right click, button 1, are written out
       // here.
       t.moveTo(12, 6);
       t.click(1);
    }},
   {"TreeSelect",
    "new GuiTreeViewCtrl(Victim) { Extent = \"400 400\"; };",
    [](CallbackDeletionTest& t) {
       // The items go in before onSelect exists, so only the selectItem call can raise it.
       t.script("Victim.insertItem(0, \"one\"); Victim.insertItem(0, \"two\");"
                "function Victim::onSelect(%this) { %this.delete(); }"
                "Victim.selectItem(1);");
    }},
   {"TreeAddSelection",
    "new GuiTreeViewCtrl(Victim) { Extent = \"400 400\"; };",
    [](CallbackDeletionTest& t) {
       // The single item inserted is the one selected as 1, so item ids start at 1 and not at 0.
       t.script("Victim.insertItem(0, \"one\");"
                "function Victim::onAddSelection(%this) { %this.delete(); }"
                "Victim.selectItem(1);");
    }},
   {"TreeUnselect",
    "new GuiTreeViewCtrl(Victim) { Extent = \"400 400\"; };",
    [](CallbackDeletionTest& t) {
       // The item is selected before onUnSelect is defined; clearing the selection is then the one
       // step that can delete the control.
       t.script("Victim.insertItem(0, \"one\"); Victim.insertItem(0, \"two\");"
                "Victim.selectItem(1);"
                "function Victim::onUnSelect(%this) { %this.delete(); }"
                "Victim.clearSelection();");
    }},
   {"TreeClearSelection",
    "new GuiTreeViewCtrl(Victim) { Extent = \"400 400\"; };",
    [](CallbackDeletionTest& t) {
       // The same clearing call as in the case before, but with no onUnSelect defined, so the
       // control is still alive when onClearSelection is reached.
       t.script("Victim.insertItem(0, \"one\"); Victim.insertItem(0, \"two\");"
                "Victim.selectItem(1);"
                "function Victim::onClearSelection(%this) { %this.delete(); }"
                "Victim.clearSelection();");
    }},
   {"TreeDeleteSelection",
    "new GuiTreeViewCtrl(Victim) { Extent = \"400 400\"; DeleteObjectAllowed = true; };",
    [](CallbackDeletionTest& t) {
       // The key acts on the selection, so an item is selected first; the row also turns
       // DeleteObjectAllowed on.
       t.script("Victim.insertItem(0, \"one\"); Victim.selectItem(1);"
                "function Victim::onDeleteSelection(%this) { %this.delete(); }");
       t.press(KEY_DELETE);
    }},
   {"TreeKey",
    "new GuiTreeViewCtrl(Victim) { Extent = \"400 400\"; };",
    [](CallbackDeletionTest& t) {
       // With a single item there is no next row to move to, yet the key must still reach
       // onKeyDown.
       t.script("Victim.insertItem(0, \"one\"); Victim.selectItem(1);"
                "function Victim::onKeyDown(%this) { %this.delete(); }");
       t.press(KEY_DOWN);
    }},
   {"PopUpCancel",
    "new GuiPopUpMenuCtrl(Victim) { Extent = \"200 20\"; Command = \"$ran = 1;\"; };"
    "Victim.add(\"one\", 1);"
    "function Victim::onCancel(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) { t.script("Victim.setSelected(99);"); }},
   {"PopUpChoose",
    "new GuiPopUpMenuCtrl(Victim) { Extent = \"200 20\"; Command = \"$ran = 1;\"; };"
    "Victim.add(\"one\", 1); Victim.add(\"two\", 2);"
    "function Victim::onSelect(%this) { %this.delete(); }"
    "function Victim::onCancel(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) {
       // The click opens the list and Return makes the choice. Both onSelect and onCancel delete
       // the control, so it goes whichever of them the choice raises.
       t.clickAt(12, 6);
       t.key(KEY_RETURN, InputActionMake);
    }},
   {"PopUpCommand",
    "new GuiPopUpMenuCtrl(Victim) { Extent = \"200 20\"; Command = \"deleteVictim();\"; };"
    "Victim.add(\"one\", 1);",
    [](CallbackDeletionTest& t) {
       // Opens the list and leaves it with Escape instead of a choice; Command is the only thing
       // in this case that deletes the control.
       t.clickAt(12, 6);
       t.key(KEY_ESCAPE, InputActionMake);
    }},
   {"MessageViewLink",
    "new MessageVector(Log);"
    "new GuiMessageVectorCtrl(Victim) { Extent = \"400 8\"; allowedMatches[0] = \"http\"; };"
    "function Victim::urlClickCallback(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) {
       // A view attaches only while awake.
       t.script("Victim.attach(Log); Log.pushBackLine(\"http://a.b c\", 0);");
       // The line begins with the address, so a click close to the left edge hits the link.
       t.clickAt(12, 6);
    }},
   {"MarkupResize",
    "new GuiMLTextCtrl(Victim) { Extent = \"400 60\"; };",
    [](CallbackDeletionTest& t) {
       // onResize is defined just before the text changes, so that the sizing done while the
       // control was first shown cannot raise it.
       t.script("function Victim::onResize(%this) { %this.delete(); }"
                "Victim.setText(\"grow\");");
       // Drawing a frame brings on the layout, and with it the resize, if setText has not already
       // done so.
       t.canvas->renderFrame(false);
    }},
   // A scroll control whose scrolledTo deletes it, and its content with it,
   // in the middle of what its content was doing.
   {"ScrollSelect",
    "new GuiScrollCtrl(Victim) { Extent = \"200 100\";"
    "  new GuiTextListCtrl(Rows) { Extent = \"200 16\"; }; };"
    "for ($i = 0; $i < 40; $i++) Rows.addRow($i, \"row\" SPC $i);"
    "function Victim::scrolledTo(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) { t.script("Rows.setSelectedRow(30);"); }},
   {"ScrollWheel",
    "new GuiScrollCtrl(Victim) { Extent = \"200 100\";"
    "  new GuiTextListCtrl(Rows) { Extent = \"200 16\"; }; };"
    "for ($i = 0; $i < 40; $i++) Rows.addRow($i, \"row\" SPC $i);"
    "function Victim::scrolledTo(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) {
       // The list starts at its top, so the wheel has to turn downwards, which is -1, for the view
       // to move and scrolledTo to run.
       t.moveTo(20, 20);
       t.axis(INPUT_ZAXIS, -1.0f);
    }},
   {"ScrollTree",
    "new GuiScrollCtrl(Victim) { Extent = \"200 100\";"
    "  new GuiTreeViewCtrl(Rows) { Extent = \"200 16\"; }; };",
    [](CallbackDeletionTest& t) {
       // scrolledTo is defined after the 40 items are in, so growing the tree cannot raise it.
       // Item 35 lies far below a view 100 pixels high, which forces a scroll in the middle of
       // selectItem.
       t.script("for ($i = 0; $i < 40; $i++) Rows.insertItem(0, \"row\" SPC $i);"
                "function Victim::scrolledTo(%this) { %this.delete(); }"
                "Rows.selectItem(35);");
    }},
   {"TabPageKey",
    "new GuiTabBookCtrl(Victim) { Extent = \"400 300\";"
    "  new GuiTabPageCtrl() { text = \"a\"; }; new GuiTabPageCtrl(PageB) { text = \"b\"; }; };",
    [](CallbackDeletionTest& t) {
       // The page shown (the last added) passes Ctrl+Tab on to the first.
       t.script("function Victim::onTabSelected(%this) { %this.delete(); }");
       // The key is given to the page and not to the book. PageB keeps its name as written,
       // because named() swaps only the word Victim.
       t.canvas->setFirstResponder(t.find<GuiControl>("PageB"));
       // 0x04 is the modifier for Ctrl.
       t.key(KEY_TAB, InputActionMake, 0x04);
    }},
   // A control deleted by its script onWake: every class goes on waking
   // after the base's onWake.
   {"WakeTextList", "new GuiTextListCtrl(Victim) { Extent = \"400 200\"; };",
    [](CallbackDeletionTest& t) { t.rewake(); }},
   {"WakeTree", "new GuiTreeViewCtrl(Victim) { Extent = \"400 200\"; };",
    [](CallbackDeletionTest& t) { t.rewake(); }},
   {"WakeMarkup", "new GuiMLTextCtrl(Victim) { Extent = \"400 200\"; };",
    [](CallbackDeletionTest& t) { t.rewake(); }},
   {"WakeButton", "new GuiButtonCtrl(Victim) { Extent = \"400 200\"; };",
    [](CallbackDeletionTest& t) { t.rewake(); }},
   // The same fault in the other controls that call out.
   {"ButtonCommand",
    "new GuiButtonCtrl(Victim) { Extent = \"200 40\"; Command = \"deleteVictim();\"; };",
    [](CallbackDeletionTest& t) { t.clickAt(12, 6); }},
   {"ButtonOnClick",
    "new GuiButtonCtrl(Victim) { Extent = \"200 40\"; };"
    "function Victim::onClick(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) { t.clickAt(12, 6); }},
   {"ButtonHover",
    "new GuiButtonCtrl(Victim) { Extent = \"200 40\"; };"
    "function Victim::onMouseEnter(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) { t.hover(12, 6); }},
   {"CheckBoxCommand",
    "new GuiCheckBoxCtrl(Victim) { Extent = \"200 40\"; Command = \"deleteVictim();\"; };",
    [](CallbackDeletionTest& t) { t.clickAt(12, 6); }},
   {"RadioCommand",
    "new GuiRadioCtrl(Victim) { Extent = \"200 40\"; Command = \"deleteVictim();\"; };",
    [](CallbackDeletionTest& t) { t.clickAt(12, 6); }},
   {"BitmapButtonCommand",
    "new GuiBitmapButtonCtrl(Victim) { Extent = \"200 40\"; Command = \"deleteVictim();\"; };",
    [](CallbackDeletionTest& t) { t.clickAt(12, 6); }},
   {"ButtonExCommand",
    "new GuiButtonExCtrl(Victim) { Extent = \"200 40\"; Command = \"deleteVictim();\"; };",
    [](CallbackDeletionTest& t) { t.clickAt(12, 6); }},
   {"SliderCommand",
    "new GuiSliderCtrl(Victim) { Extent = \"200 40\"; Command = \"deleteVictim();\"; };",
    [](CallbackDeletionTest& t) { t.clickAt(60, 20); }},
   {"ColorPickerCommand",
    "new GuiColorPickerCtrl(Victim) { Extent = \"200 40\"; Command = \"deleteVictim();\"; };",
    [](CallbackDeletionTest& t) { t.clickAt(12, 6); }},
   {"TextEditReturn",
    "new GuiTextEditCtrl(Victim) { Extent = \"200 40\"; AltCommand = \"deleteVictim();\"; };",
    [](CallbackDeletionTest& t) { t.press(KEY_RETURN); }},
   {"MouseEventCtrl",
    "new GuiMouseEventCtrl(Victim) { Extent = \"200 40\"; };"
    "function Victim::onMouseDown(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) { t.clickAt(12, 6); }},
   {"InputCtrl",
    "new GuiInputCtrl(Victim) { Extent = \"200 40\"; };"
    "function Victim::onInputEvent(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) { t.press(KEY_A); }},
   {"ButtonAccelerator",
    "new GuiButtonCtrl(Victim) { Extent = \"200 40\"; Accelerator = \"x\"; Command = \"deleteVictim();\"; };",
    [](CallbackDeletionTest& t) {
       // With no first responder, no focused control can take the key before it is matched against
       // the accelerators.
       t.canvas->setFirstResponder(nullptr);
       // KEY_A + 23 is X, counting A as 0, and matches the accelerator "x" in the row.
       t.key(KEY_A + 23, InputActionMake);
       // The release is sent too, unlike in press(), so the case holds whether the button acts on
       // the press or on the release.
       t.key(KEY_A + 23, InputActionBreak);
    }},
   {"TextEditValidate",
    "new GuiTextEditCtrl(Victim) { Extent = \"200 40\"; };",
    [](CallbackDeletionTest& t) {
       // Set once the control is on screen, so that nothing in the set-up can run the validation
       // and delete it early.
       t.script("Victim.validate = \"deleteVictim();\";");
       t.press(KEY_RETURN);
    }},
   {"ControlAction",
    "new GuiControl(Victim) { Extent = \"200 40\"; Active = true; CanHaveFocus = true; };"
    "function Victim::onAction(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) {
       // The logical interface is switched on before the control gets the focus, because the pad
       // event that follows is meant for the focused control.
       t.script("Canvas.enableLogicalInterface(true);");
       t.canvas->setFocus(t.victim(), false);
       t.pad(LOGICAL_CLICK, 0x400);
    }},
   {"ControlGotFocus",
    "new GuiControl(Victim) { Extent = \"200 40\"; Active = true; CanHaveFocus = true; };",
    [](CallbackDeletionTest& t) {
       // Defined here so that showing the screen cannot raise it. The control is then deleted
       // while the canvas is still inside its own setFocus call.
       t.script("function Victim::onGotFocus(%this) { %this.delete(); }");
       t.canvas->setFocus(t.victim(), false);
    }},
   {"TabBookSelect",
    "new GuiTabBookCtrl(Victim) { Extent = \"400 300\";"
    "  new GuiTabPageCtrl() { text = \"a\"; }; new GuiTabPageCtrl() { text = \"b\"; }; };"
    "function Victim::onTabSelected(%this) { %this.delete(); }",
    [](CallbackDeletionTest& t) { t.script("Victim.selectPage(1);"); }},

};

// The second half matters as much as the first: a canvas that kept a pointer to the deleted
// control would follow it while drawing or passing on input, and the sanitizer build would report
// that.
TEST_P(CallbackDeletionTest, TheControlGoesAndTheCanvasCarriesOn)
{
   const DeletionCase& c = GetParam();
   // The row's script makes the control outside any parent, and Screen.add then takes it in.
   // Setting the content comes last, so the control wakes when it is complete and its row's
   // methods are defined.
   run(named(std::string("new GuiControl(Screen) { Extent = \"1280 800\"; };") + c.script +
             "Screen.add(Victim); Canvas.setContent(Screen);"));
   // A callback that ran during the set-up shows up here, before the trigger could seem to have
   // worked.
   ASSERT_NE(victim(), nullptr);
   // The control is laid out and drawn once, so that the trigger's clicks and keys meet it as a
   // user would.
   canvas->renderFrame(false);
   c.trigger(*this);
   // The control is looked up by name again, as a pointer kept from before the trigger would now
   // dangle.
   EXPECT_EQ(victim(), nullptr) << "the callback did not run";
   // Nothing the canvas keeps may point at it.
   canvas->renderFrame(false);
   // The point lies in the area that many of the controls covered, so the move and click would
   // reach a deleted control still held for the mouse.
   moveTo(30, 30);
   click(0);
   // Does the same for the keyboard: the key would go to a first responder that had not been
   // cleared.
   key(KEY_DOWN, InputActionMake);
   canvas->renderFrame(false);
}

// GoogleTest finds this by argument type, so it has to stay in the namespace of DeletionCase.
// Without it, a failure would print the struct as raw bytes.
void PrintTo(const DeletionCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(EveryControl, CallbackDeletionTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<DeletionCase>& info) {
                            // Names each test after its case and not by its index, so that one can
                            // be picked with a filter and keeps its name when rows are added.
                            return std::string(info.param.name);
                         });

} // namespace
