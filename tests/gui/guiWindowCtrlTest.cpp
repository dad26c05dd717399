// What the window and the tab book decide without being drawn: the resize
// cursors over the margins, Ctrl+Tab between pages, and what the GUI editor
// selects.
#include "guiTestFixture.h"

#include "gui/containers/guiTabBookCtrl.h"
#include "gui/containers/guiWindowCtrl.h"
#include "gui/core/guiEditorHook.h"
#include "platformSDL/platformInput.h"

namespace {

GuiEvent eventAt(F32 x, F32 y)
{
   GuiEvent event;
   event.mousePoint.set(x, y);
   return event;
}

// The page test sets this event against a plain Tab with no modifier, which the page must leave
// alone.
GuiEvent ctrlTab()
{
   GuiEvent event;
   event.keyCode = KEY_TAB;
   event.modifier = InputModCtrl;
   return event;
}

// Turns a null cursor into the text "none", so that a case can expect no cursor in the same column
// as the names.
const char* cursorName(GuiCursor* cursor) { return cursor ? cursor->getName() : "none"; }

} // namespace

TEST_F(GuiTest, TheWindowShowsTheResizeCursorsOverItsMarginsOnceAllFiveExist)
{
   // 400 x 300 at the origin with no parent: margins of 10 on the right and bottom.
   run("new GuiControlProfile(GuiDefaultProfile) {};"
       "new GuiWindowCtrl(Win) { Extent = \"400 300\"; };");
   GuiWindowCtrl* win = find<GuiWindowCtrl>("Win");
   GuiCursor* cursor = nullptr;
   bool show = false;
   win->getCursor(cursor, show, eventAt(395, 295));
   EXPECT_TRUE(show);
   EXPECT_EQ(cursor, nullptr) << "no cursor is chosen while any of the five is missing";

   for (const char* name :
        {"UpDownCursor", "LeftRightCursor", "DefaultCursor", "NESWCursor", "NWSECursor"})
      run(std::string("new GuiCursor(") + name + ");");
   struct Case
   {
      const char* fields;
      F32 x, y;
      const char* cursor;
   };
   // With an extent of 400 x 300 the margins begin at x = 390 and y = 290, so (395, 295) lies in
   // both and gives the diagonal cursor, while (389, 289) lies just inside both. Turning one
   // direction off in the corner leaves the cursor of the other.
   const Case cases[] = {
      {"", 395, 295, "NWSECursor"},
      {"", 390, 150, "LeftRightCursor"},
      {"", 200, 290, "UpDownCursor"},
      {"", 389, 289, "none"},
      {"", 400, 150, "none"},  // the right edge itself lies outside
      {"Win.resizeWidth = false;", 395, 295, "UpDownCursor"},
      {"Win.resizeWidth = false;", 395, 150, "none"},
      {"Win.resizeHeight = false;", 395, 295, "LeftRightCursor"},
      {"Win.resizeWidth = false; Win.resizeHeight = false;", 395, 295, "none"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(std::string(c.fields) + " at " + std::to_string(c.x) + ", " +
                   std::to_string(c.y));
      // One window serves all cases, so both flags are set again first; otherwise a false from an
      // earlier case would carry over.
      run(std::string("Win.resizeWidth = true; Win.resizeHeight = true;") + c.fields);
      // Starting from a real cursor makes "none" prove that getCursor cleared the pointer rather
      // than left it untouched.
      cursor = find<GuiCursor>("DefaultCursor");
      win->getCursor(cursor, show, eventAt(c.x, c.y));
      EXPECT_STREQ(cursorName(cursor), c.cursor);
   }
}

TEST_F(GuiTest, CtrlTabOnAPageShowsTheNextPageAndWrapsToTheFirst)
{
   // The callback appends a space and the page's text at each selection. $selected is emptied
   // after the book is built, so only selections made by the keys count.
   run("new GuiControlProfile(GuiDefaultProfile) {};"
       "function Book::onTabSelected(%this, %text) { $selected = $selected SPC %text; }"
       "new GuiTabBookCtrl(Book) {"
       "  new GuiTabPageCtrl(One) { text = \"One\"; };"
       "  new GuiTabPageCtrl(Two) { text = \"Two\"; };"
       "  new GuiTabPageCtrl(Three) { text = \"Three\"; }; };"
       "$selected = \"\";");
   GuiTabBookCtrl* book = find<GuiTabBookCtrl>("Book");
   EXPECT_TRUE(find<GuiTabPageCtrl>("One")->onKeyDown(ctrlTab()));
   EXPECT_EQ(book->getSelectedPage(), find<GuiTabPageCtrl>("Two"));
   EXPECT_TRUE(find<GuiTabPageCtrl>("Two")->isVisible());
   EXPECT_EQ(book->last(), find<GuiTabPageCtrl>("Two")) << "moved to the end of the book";
   // The children now stand as One, Three, Two, yet the page after Three is One: the tab order
   // does not follow the child order. The key goes to Three while Two is selected, so the step is
   // counted from the page that gets the key.
   EXPECT_TRUE(find<GuiTabPageCtrl>("Three")->onKeyDown(ctrlTab()));
   EXPECT_EQ(book->getSelectedPage(), find<GuiTabPageCtrl>("One"));
   EXPECT_EQ(run("return $selected;"), " Two One");

   // A plain Tab, and Ctrl+Tab on a page alone, go on to the control's own keys.
   GuiEvent tab;
   tab.keyCode = KEY_TAB;
   EXPECT_FALSE(find<GuiTabPageCtrl>("One")->onKeyDown(tab));
   run("new GuiTabBookCtrl(Single) { new GuiTabPageCtrl(Only); };");
   EXPECT_FALSE(find<GuiTabPageCtrl>("Only")->onKeyDown(ctrlTab()));
}

namespace {

// Stands in for the GUI editor behind the hook's plain function pointers, which is why its state
// is static. That state outlives a test, so a test has to set or clear what it relies on.
struct EditorFake
{
   static bool active;
   static GuiControl* container;
   static std::vector<GuiControl*> selected;
   static bool isActive() { return active; }
   static GuiControl* currentContainer() { return container; }
   static void select(GuiControl* control) { selected.push_back(control); }
};
bool EditorFake::active = false;
GuiControl* EditorFake::container = nullptr;
std::vector<GuiControl*> EditorFake::selected;

} // namespace

TEST_F(GuiTest, TheGuiEditorSelectsAClickedTabsPageOnlyWhileEditingTheBook)
{
   const GuiEditorHook hook{&EditorFake::isActive, &EditorFake::currentContainer,
                            &EditorFake::select};
   setGuiEditorHook(&hook);
   EditorFake::selected.clear();
   // Two tabs of the least width 64 on top of a book at the origin.
   run("new GuiControlProfile(GuiDefaultProfile) {};"
       "new GuiTabBookCtrl(Book) { new GuiTabPageCtrl(One); new GuiTabPageCtrl(Two); };");
   GuiTabBookCtrl* book = find<GuiTabBookCtrl>("Book");
   GuiTabPageCtrl* one = find<GuiTabPageCtrl>("One");

   EditorFake::active = false;
   // The two tabs span x = 0 to 128, so 10 hits the first and 200 misses both. With the editor
   // inactive a tab still switches pages, but nothing is passed to select.
   EXPECT_TRUE(book->onMouseDownEditor(eventAt(10, 10), Point2F(0, 0)));
   EXPECT_EQ(book->getSelectedPage(), one);
   EXPECT_FALSE(book->onMouseDownEditor(eventAt(200, 10), Point2F(0, 0)));
   EXPECT_FALSE(one->onMouseDownEditor(eventAt(10, 100), Point2F(0, 0)));
   EXPECT_TRUE(EditorFake::selected.empty());

   EditorFake::active = true;
   EditorFake::container = nullptr;
   // x = 70 falls on the second tab, which begins at 64.
   book->onMouseDownEditor(eventAt(70, 10), Point2F(0, 0));
   EXPECT_TRUE(EditorFake::selected.empty()) << "the editor is in another container";
   EditorFake::container = book;
   // Now the click on the tab and the click on the page's own area each report page One, hence the
   // two equal entries below. The page still returns false for its click.
   book->onMouseDownEditor(eventAt(10, 10), Point2F(0, 0));
   EXPECT_FALSE(one->onMouseDownEditor(eventAt(10, 100), Point2F(0, 0)));
   EXPECT_EQ(EditorFake::selected, (std::vector<GuiControl*>{one, one}));
   // The hook is a local set by its address, so it is taken out before the test returns.
   setGuiEditorHook(nullptr);
}
