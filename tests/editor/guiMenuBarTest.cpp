// The menu bar: its records and script errors, title layout, hover timing,
// accelerators, and the drop-downs and submenus driven by the mouse and keys.
#include "gui/guiCanvasFixture.h"
#include "gui/guiSkins.h"

#include "core/iTickable.h"
#include "editor/guiMenuBar.h"

#include <algorithm>
#include <string>

namespace {

// Fixture with one menu bar on a full-size screen. The script callbacks of the bar append to $log,
// so a test drives the bar by script, mouse or key and compares what log() returns with the
// callbacks it expects, in order. The titles get their bounds while a frame is drawn, so frame()
// has to run after menus are added or changed and before title() or clickTitle() is used.
class MenuBarTest : public CanvasTest
{
protected:
   void SetUp() override
   {
      CanvasTest::SetUp();
      mountFixedFont();
      // The canvas passes the mouse on only while a cursor shows.
      cacheBitmap("ui/arrow.png", 32, 32);
      run("new GuiCursor(Arrow) { bitmapName = \"ui/arrow\"; hotSpot = \"1 1\"; };"
          "Canvas.setCursor(Arrow);");
      // Two bitmaps of three states: 12 x 10 and 14 x 16.
      cacheSkin("ui/menubar.png", {{{12, 10}, {12, 10}, {12, 10}, {14, 16}, {14, 16}, {14, 16}}});
      // The default profile is not modal: the pop-ups catch the mouse by the bar's.
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"Fixed\"; fontSize = 10; };"
          "new GuiControlProfile(MenuProfile) { fontType = \"Fixed\"; fontSize = 10; modal = true;"
          "  opaque = true; canKeyFocus = true; bitmap = \"ui/menubar\"; };"
          "new GuiControl(Screen) { extent = \"1280 800\";"
          "  new GuiMenuBar(Bar) { profile = MenuProfile; extent = \"1280 20\"; }; };"
          "Canvas.setContent(Screen);"
          "function Bar::onMenuSelect(%this, %id, %text) { $log = $log @ \"menu \" @ %id @ \" \" @ %text @ \";\"; }"
          "function Bar::onMenuItemSelect(%this, %mid, %mtext, %id, %text)"
          "{ $log = $log @ \"item \" @ %mid @ \" \" @ %mtext @ \" \" @ %id @ \" \" @ %text @ \";\"; }"
          "function Bar::onSubmenuSelect(%this, %id, %text) { $log = $log @ \"sub \" @ %id @ \" \" @ %text @ \";\"; }"
          "function Bar::onMouseInMenu(%this, %in) { $log = $log @ \"in \" @ %in @ \";\"; }");
      bar = find<GuiMenuBar>("Bar");
      ASSERT_NE(bar, nullptr);
   }

   // Returns the callbacks logged since the last call and empties the log. Several tests call it
   // just to drop entries they have already covered, such as the "menu 1 File;" of an opening
   // click.
   std::string log()
   {
      std::string text = run("return $log;");
      run("$log = \"\";");
      return text;
   }
   void frame() { canvas->renderFrame(false); }
   /// Title i's centre in canvas units.
   Point2F title(U32 i)
   {
      // The bounds are in the bar's own coordinates and date from the last layout, so the centre
      // is converted before the mouse can use it.
      const RectF& b = bar->getMenus()[i]->bounds;
      return bar->localToGlobalCoord(b.point + b.extent * 0.5f);
   }
   void clickAt(F32 x, F32 y)
   {
      // click() takes a button but no position, so the move decides where the press lands. The
      // move can itself raise callbacks or open a submenu.
      moveTo(x, y);
      click(0);
   }
   void clickTitle(U32 i)
   {
      const Point2F p = title(i);
      clickAt(p.x, p.y);
   }
   /// The centre of row r of the open list.
   Point2F row(GuiMenuTextListCtrl* list, S32 r)
   {
      // r counts the rows shown, not the menu's items, because a hidden item has no row. The half
      // added to r aims at the middle of the cell: row 2 is hit 2.5 cell heights below the top of
      // the list.
      const Point2F at = list->getGlobalPosition();
      return Point2F(at.x + 10, at.y + (F32(r) + 0.5f) * list->getCellSizeRef().y);
   }

   // Created by the script, not owned here. Once a callback has deleted the bar this pointer
   // dangles, and the bar must be looked up by name instead.
   GuiMenuBar* bar = nullptr;
};

} // namespace

// Runs bad calls one after another against the same bar. A failing call must log exactly one
// message and change nothing, which the counts at the end confirm.
TEST_F(MenuBarTest, ScriptErrorsAreReportedOnceVerbatim)
{
   // Open is a plain item and Sub has a submenu, so the cases can reach both "not found" and "not
   // a submenu".
   run("Bar.addMenu(\"File\", 1); Bar.addMenuItem(File, \"Open\", 1);"
       "Bar.addMenuItem(File, \"Sub\", 2); Bar.setMenuItemSubmenuState(File, Sub, 1);");
   // The texts are compared character by character, including their uneven wording: "menu item" in
   // some and "menuitem" in others, and addSubmenuItem naming addMenuItem when the menu is
   // missing.
   const struct
   {
      const char* call;
      const char* message;
   } cases[] = {
      {"Bar.addMenu(\"1st\", 2);",
       "Cannot add menu 1st (id = 2).  First character of a menu's text cannot be a digit."},
      {"Bar.addMenuItem(File, \"9x\", 3);", "Cannot add menu item 9x (id = 3).  First character "
                                             "of a menu item's text cannot be a digit."},
      {"Bar.addSubmenuItem(File, Sub, \"0z\", 3);", "Cannot add submenu item 0z (id = 3).  First "
                                                    "character of a menu item's text cannot be a digit."},
      {"Bar.setMenuText(\"File\", \"2nd\");",
       "Cannot name menu File to 2nd.  First character of a menu's text cannot be a digit."},
      {"Bar.setMenuItemText(File, \"Open\", \"3rd\");", "Cannot name menu item Open to 3rd.  First "
                                                    "character of a menu item's text cannot be a digit."},
      {"Bar.addMenuItem(\"Nope\", \"a\", 1);", "Cannot find menu Nope for addMenuItem."},
      {"Bar.addSubmenuItem(Nope, Sub, \"a\", 1);", "Cannot find menu Nope for addMenuItem."},
      {"Bar.setMenuItemEnable(Nope, Open, 1);", "Cannot find menu Nope for setMenuItemEnable."},
      {"Bar.setMenuItemChecked(File, Nope, 1);", "Cannot find menu item Nope for setMenuItemChecked."},
      {"Bar.setMenuBitmapIndex(7, 1, 0, 0);", "Cannot find menu 7 for setMenuBitmapIndex."},
      {"Bar.setMenuVisible(Nope, 0);", "Cannot find menu Nope for setMenuVisible."},
      {"Bar.setMenuItemVisible(File, Nope, 0);", "Cannot find menu item Nope for setMenuItemVisible."},
      {"Bar.setMenuItemBitmap(File, Nope, 0);", "Cannot find menu item Nope for setMenuItemBitmap."},
      {"Bar.removeMenuItem(File, Nope);", "Cannot find menu item Nope for removeMenuItem."},
      {"Bar.setMenuItemSubmenuState(File, Nope, 1);",
       "Cannot find menuitem Nope for setMenuItemSubmenuState."},
      {"Bar.addSubmenuItem(File, Nope, \"a\", 1);", "Cannot find menuitem Nope for addSubmenuItem."},
      {"Bar.addSubmenuItem(File, Open, \"a\", 1);",
       "GuiMenuBar::addSubmenuItem: Attempting to add menuitem 'a' to an invalid submenu"},
      {"Bar.clearSubmenuItems(File, Nope);", "Cannot find menuitem Nope for clearSubmenuItems."},
      {"Bar.clearSubmenuItems(File, Open);",
       "GuiMenuBar::clearSubmenuItems: Attempting to clear an invalid submenu"},
      {"Bar.setSubmenuItemChecked(File, Nope, a, 1);",
       "Cannot find menu item Nope for setSubmenuItemChecked."},
      {"Bar.setSubmenuItemChecked(File, Sub, a, 1);",
       "Cannot find submenu item a for setSubmenuItemChecked."},
      {"Bar.setMenuItemText(Nope, Open, x);", "Cannot find menu Nope for setMenuItemText."},
   };
   for (const auto& c : cases)
   {
      // A new capture for every case keeps the messages apart. Comparing with a list of one text
      // fails on a missing message as well as on a second one.
      ConsoleCapture console;
      run(c.call);
      EXPECT_EQ(console.texts(), std::vector<std::string>{c.message}) << c.call;
   }
   ConsoleCapture console;
   // These two calls accept an unknown menu silently, unlike the calls in the table.
   run("Bar.clearMenuItems(Nope); Bar.removeMenu(Nope);");
   EXPECT_TRUE(console.texts().empty());
   ASSERT_EQ(bar->getMenus().size(), 1u);
   EXPECT_EQ(bar->getMenus()[0]->items.size(), 2u);
}

TEST_F(MenuBarTest, ArgumentsNameMenusByIdOrTextAndItemsKeepTheirOptions)
{
   // "File" and "file" differ only in case, which shows which of them a lookup by text picks. The
   // items go in by id (10) and by text in three spellings.
   run("Bar.addMenu(\"File\", 1); Bar.addMenu(\"Edit\", 10); Bar.addMenu(\"file\", 3);"
       "Bar.addMenuItem(10, \"Cut\", 5);"
       "Bar.addMenuItem(file, \"Open\", 6, \"ctrl o\");"
       "Bar.addMenuItem(FILE, \"Save\", 7, \"\", 2);"
       "Bar.addMenuItem(File, \"-\", 8);");
   // Text is matched without regard to case and the menu added first wins, so "fILE" finds File
   // with id 1, and the later "file" is reached by its id 3. A title cannot start with a digit, so
   // "10" can only mean an id.
   GuiMenuBar::Menu* file = bar->findMenu("File");
   EXPECT_EQ(bar->findMenu("10")->text, "Edit");
   EXPECT_EQ(bar->findMenu("fILE"), file);
   EXPECT_EQ(bar->findMenu("3")->text, "file");
   ASSERT_EQ(bar->findMenu("Edit")->items.size(), 1u);
   EXPECT_EQ(bar->findMenu("Edit")->items[0]->text, "Cut");
   ASSERT_EQ(file->items.size(), 3u);
   const GuiMenuBar::MenuItem& cut = *bar->findMenu("Edit")->items[0];
   // Left-out options give an empty accelerator and check group -1. Save passes an empty
   // accelerator just to reach the group argument behind it.
   EXPECT_TRUE(cut.accelerator.empty());
   EXPECT_EQ(cut.checkGroup, -1);
   EXPECT_EQ(file->items[0]->accelerator, "ctrl o");
   EXPECT_TRUE(file->items[1]->accelerator.empty());
   EXPECT_EQ(file->items[1]->checkGroup, 2);
   // A "-" item starts disabled, but it can still be enabled like another item.
   EXPECT_FALSE(file->items[2]->enabled);
   run("Bar.setMenuItemEnable(File, \"-\", true);");
   EXPECT_TRUE(file->items[2]->enabled);

   // A long text is kept whole; removeMenu keeps an empty title.
   const std::string longText(5000, 'w');
   run("Bar.addMenuItem(Edit, \"" + longText + "\", 9); Bar.removeMenu(File);");
   EXPECT_EQ(bar->findMenu("Edit")->items[1]->text, longText);
   // Reading through file is valid here because removeMenu empties the menu but keeps it in the
   // list, which still counts three. The pointer is not used after clearMenus.
   EXPECT_TRUE(file->items.empty());
   EXPECT_EQ(bar->getMenus().size(), 3u);
   run("Bar.clearMenus();");
   EXPECT_TRUE(bar->getMenus().empty());
}

TEST_F(MenuBarTest, CheckingUnchecksItsGroupAndUncheckingDropsAnyBitmap)
{
   // A, B and D share group 2 and C is alone in group 3. The check mark is bitmap 1, while D
   // carries bitmap 0 as an ordinary picture.
   run("Bar.addMenu(\"View\", 1); Bar.setCheckmarkBitmapIndex(1);"
       "Bar.addMenuItem(View, \"A\", 1, \"\", 2); Bar.addMenuItem(View, \"B\", 2, \"\", 2);"
       "Bar.addMenuItem(View, \"C\", 3, \"\", 3); Bar.addMenuItem(View, \"D\", 4, \"\", 2);"
       "Bar.setMenuItemChecked(View, A, 1); Bar.setMenuItemChecked(View, C, 1);"
       "Bar.setMenuItemBitmap(View, D, 0);"
       "Bar.setMenuItemChecked(View, B, 1);");
   const auto& items = bar->findMenu("View")->items;
   // Checking B takes the mark from A (1 becomes -1, no bitmap). C keeps its mark because its
   // group differs, and D keeps bitmap 0 because that is not the check mark.
   EXPECT_EQ(items[0]->bitmapIndex, -1);
   EXPECT_EQ(items[1]->bitmapIndex, 1);
   EXPECT_EQ(items[2]->bitmapIndex, 1);
   EXPECT_EQ(items[3]->bitmapIndex, 0);
   run("Bar.setMenuItemChecked(View, D, 0);");
   // Unchecking does not ask which bitmap is set: D loses its ordinary bitmap 0 too.
   EXPECT_EQ(items[3]->bitmapIndex, -1);

   // Submenu items follow the same group rule among themselves. X is named by its text and Y by
   // its id, 2.
   run("Bar.addMenuItem(View, \"Sub\", 5); Bar.setMenuItemSubmenuState(View, Sub, 1);"
       "Bar.addSubmenuItem(View, Sub, \"X\", 1, \"\", 4); Bar.addSubmenuItem(View, Sub, \"Y\", 2, \"\", 4);"
       "Bar.setSubmenuItemChecked(View, Sub, X, 1); Bar.setSubmenuItemChecked(View, Sub, 2, 1);");
   const auto& subs = items[4]->submenuItems;
   EXPECT_EQ(subs[0]->bitmapIndex, -1);
   EXPECT_EQ(subs[1]->bitmapIndex, 1);
   // The parent is the menu in the bar, not the item Sub that opens the submenu.
   EXPECT_EQ(subs[1]->parentMenu, bar->findMenu("View"));
}

TEST_F(MenuBarTest, TitlesAreLaidOutFromTheMarginsOnTheNextFrame)
{
   run("Bar.addMenu(\"File\", 1); Bar.addMenu(\"Hidden\", 2); Bar.addMenu(\"Edit\", 3);"
       "Bar.addMenu(\"Pic\", 4); Bar.addMenu(\"Icon\", 5);"
       "Bar.setMenuVisible(Hidden, 0);"
       "Bar.setMenuBitmapIndex(Pic, 1, 0, 1); Bar.setMenuBitmapIndex(Icon, 0, 1, 1);");
   frame();
   GFont* font = bar->getControlProfile()->mFont;
   ASSERT_NE(font, nullptr);
   const F32 fileWidth = F32(font->getTextWidth("File"));
   const auto& menus = bar->getMenus();
   // The side margin counts twice in a title's width. The 12 here becomes 20 further down, once a
   // margin of 10 has taken effect.
   EXPECT_EQ(menus[0]->bounds, RectF(0, 0, fileWidth + 12, 18));
   // The hidden title takes no room.
   EXPECT_EQ(menus[2]->bounds.point.x, fileWidth + 12);
   // A bitmap with text: bitmap width + text width; bitmap only: margin +
   // bitmap width.  The width is rectangle number bitmapIndex's (index 1: 12).
   const F32 picX = menus[2]->bounds.point.x + menus[2]->bounds.extent.x;
   EXPECT_EQ(menus[3]->bounds, RectF(picX, 0, 12 + F32(font->getTextWidth("Pic")) + 12, 22));
   EXPECT_EQ(menus[4]->bounds.extent, Point2F(2 + 12 + 12, 22));
   EXPECT_EQ(bar->getMaxBitmapSize(), Point2F(14, 16));

   // New margins wait for the next change that asks for a layout.
   run("Bar.setMenuMargins(10, 0, 2);");
   frame();
   // Still the old 12, although a frame has been drawn since the margins changed: drawing alone
   // does not ask for a new layout.
   EXPECT_EQ(menus[0]->bounds.extent.x, fileWidth + 12);
   // Bitmap indexes outside the array draw the title as text; padding below 0 starts at 0.
   run("Bar.setMenuBitmapIndex(Pic, 999, 0, 1); Bar.setMenuBitmapIndex(Icon, -5, 1, 1);"
       "Bar.Padding = -40;");
   frame();
   // setMenuBitmapIndex asked for the layout, so the margin set earlier shows now, as 10 on both
   // sides. The padding of -40 does not push the first title off the left edge.
   EXPECT_EQ(menus[0]->bounds, RectF(0, 0, fileWidth + 20, 20));
   // With index 999 Pic is measured like a plain text title, so the 12 units of its bitmap are
   // gone from the width.
   EXPECT_EQ(menus[3]->bounds.extent, Point2F(F32(font->getTextWidth("Pic")) + 20, 20));
}

TEST_F(MenuBarTest, HoverCountsTicksOnlyWithTickingOn)
{
   run("Bar.addMenu(\"File\", 1); Bar.addMenu(\"Edit\", 2);");
   frame();
   // Advances the time one tick per call, so that n is the exact number of ticks the bar can
   // count.
   auto ticks = [](S32 n) {
      for (S32 i = 0; i < n; ++i)
         ITickable::advanceAllTime(ITickable::TickMs);
   };
   moveTo(title(0).x, title(0).y);
   ticks(40);
   // The bar does not receive ticks until setProcessTicks is called, so resting on a title for 40
   // of them neither counts nor reports.
   EXPECT_EQ(log(), "");
   EXPECT_EQ(bar->getHoverTicks(), 0);

   run("Bar.setProcessTicks();");
   ticks(1);  // joins the ticking list
   // Leaving the title and coming back starts a new hover, so the 30 ticks below count from zero
   // whatever the joining tick did.
   moveTo(600, 400);
   moveTo(title(0).x, title(0).y);
   ticks(30);
   EXPECT_EQ(log(), "");
   // The threshold lies between 30 and 31: thirty ticks stay silent and the next one reports.
   ticks(1);
   EXPECT_EQ(log(), "in 1;");
   // Ten more ticks on the same title add no second "in 1;", so the log read after leaving holds
   // just "in 0;".
   ticks(10);
   moveTo(600, 400);
   EXPECT_EQ(log(), "in 0;");

   // Leaving before the threshold says nothing.
   moveTo(title(1).x, title(1).y);
   ticks(20);
   moveTo(600, 400);
   // After 20 ticks no "in 1;" has been sent, so there is no "in 0;" to match it either.
   EXPECT_EQ(log(), "");
}

TEST_F(MenuBarTest, AcceleratorsAreNumberedAcrossMenusAndRaiseBothCallbacks)
{
   run("Bar.addMenu(\"File\", 1); Bar.addMenu(\"Edit\", 2); Bar.addMenu(\"Gone\", 3);"
       "Bar.addMenuItem(File, \"Open\", 11, \"ctrl o\");"
       "Bar.addMenuItem(File, \"Save\", 12);"
       "Bar.addMenuItem(Edit, \"Copy\", 21, \"ctrl c\");"
       "Bar.addMenuItem(Edit, \"Bad\", 22, \"no such key\");"
       "Bar.addMenuItem(Gone, \"Hide\", 31, \"ctrl h\");"
       "Bar.setMenuVisible(Gone, 0);"
       "Canvas.setContent(Screen);");
   const auto& menus = bar->getMenus();
   // Numbers start at 1 and run on from menu to menu; 0 means the item has no accelerator. A text
   // that names no key still uses up a number (3), and so does an item in a hidden menu (4).
   EXPECT_EQ(menus[0]->items[0]->acceleratorIndex, 1);
   EXPECT_EQ(menus[0]->items[1]->acceleratorIndex, 0);
   EXPECT_EQ(menus[1]->items[0]->acceleratorIndex, 2);
   EXPECT_EQ(menus[1]->items[1]->acceleratorIndex, 3);
   EXPECT_EQ(menus[2]->items[0]->acceleratorIndex, 4);

   // The letter keys follow one another from KEY_A, so 'c' is KEY_A + 2.
   key(KEY_A + ('c' - 'a'), InputActionMake, InputModCtrl);
   EXPECT_EQ(log(), "menu 2 Edit;item 2 Edit 21 Copy;");
   // A hidden menu's key is registered but never fires.
   key(KEY_A + ('h' - 'a'), InputActionMake, InputModCtrl);
   EXPECT_EQ(log(), "");
   run("Bar.setMenuItemEnable(File, Open, 0);");
   key(KEY_A + ('o' - 'a'), InputActionMake, InputModCtrl);
   // A disabled item stops its own callback, but the callback of its menu has already run.
   EXPECT_EQ(log(), "menu 1 File;");
   // A callback that removes the item ends the report.
   run("function Bar::onMenuSelect(%this) { %this.clearMenus(); }");
   key(KEY_A + ('c' - 'a'), InputActionMake, InputModCtrl);
   // The new onMenuSelect logs nothing, so an empty log shows that the item callback did not
   // follow once the menus were cleared.
   EXPECT_EQ(log(), "");
}

// --- drop-downs ---------------------------------------------------------------------------------

namespace {

// Adds three menus to the bar. File has five items but shows four rows: B (row 0), C (1), the
// disabled Off (2) and the separator (3), since A is hidden. Edit shows More, which opens a
// submenu with Deep and Deeper, and Paste. Empty has no items. The closing frame() lays the titles
// out, so tests can click them at once.
class DropDownTest : public MenuBarTest
{
protected:
   void SetUp() override
   {
      MenuBarTest::SetUp();
      run("Bar.addMenu(\"File\", 1); Bar.addMenu(\"Edit\", 2); Bar.addMenu(\"Empty\", 3);"
          "Bar.addMenuItem(File, \"A\", 11); Bar.addMenuItem(File, \"B\", 12);"
          "Bar.addMenuItem(File, \"C\", 13); Bar.setMenuItemVisible(File, A, 0);"
          "Bar.addMenuItem(File, \"Off\", 14); Bar.setMenuItemEnable(File, Off, 0);"
          "Bar.addMenuItem(File, \"-\", 15);"
          "Bar.addMenuItem(Edit, \"More\", 21); Bar.setMenuItemSubmenuState(Edit, More, 1);"
          "Bar.addSubmenuItem(Edit, More, \"Deep\", 31); Bar.addSubmenuItem(Edit, More, \"Deeper\", 32);"
          "Bar.addMenuItem(Edit, \"Paste\", 22);");
      frame();
   }
};

} // namespace

TEST_F(DropDownTest, ARowReportsTheVisibleItemItShows)
{
   clickTitle(0);
   EXPECT_EQ(log(), "menu 1 File;");
   GuiMenuTextListCtrl* list = bar->getDropDownList();
   ASSERT_NE(list, nullptr);
   EXPECT_EQ(list->getRowCount(), 4u);
   // The list hangs below the title inside a 3-unit frame.
   EXPECT_EQ(list->getGlobalPosition(), bar->getMenus()[0]->bounds.point + Point2F(3, 18 + 3));

   // Row 1 is C, id 13. Counting the hidden A as well would give B, so this catches a row number
   // used directly as an item index.
   const Point2F second = row(list, 1);
   clickAt(second.x, second.y);
   EXPECT_EQ(log(), "item 1 File 13 C;");
   EXPECT_EQ(bar->getDropDownList(), nullptr);
   EXPECT_EQ(bar->getDropDownBackground(), nullptr);
   EXPECT_EQ(bar->getPressedMenu(), nullptr);

   // A disabled row closes the list without a report.
   clickTitle(0);
   // Drops the "menu 1 File;" of the opening click, so the empty log below speaks for the row
   // alone.
   log();
   const Point2F off = row(bar->getDropDownList(), 2);
   clickAt(off.x, off.y);
   EXPECT_EQ(log(), "");
   EXPECT_EQ(bar->getDropDownList(), nullptr);

   // A menu without a visible item opens nothing and is not left pressed.
   clickTitle(2);
   // The menu callback comes even though there is nothing to show, which gives a script the chance
   // to fill the menu first.
   EXPECT_EQ(log(), "menu 3 Empty;");
   EXPECT_EQ(bar->getDropDownList(), nullptr);
   EXPECT_EQ(bar->getPressedMenu(), nullptr);
}

TEST_F(DropDownTest, KeysAndPressesOutsideCloseAsTheyShould)
{
   clickTitle(0);
   log();
   // A row is chosen before Escape, so the empty log proves that Escape discards the choice and
   // not merely that there was none.
   key(KEY_DOWN, InputActionMake);
   key(KEY_ESCAPE, InputActionMake);
   EXPECT_EQ(bar->getDropDownList(), nullptr);
   EXPECT_EQ(log(), "");

   clickTitle(0);
   log();
   GuiMenuTextListCtrl* list = bar->getDropDownList();
   ASSERT_NE(list, nullptr);
   key(KEY_DOWN, InputActionMake);
   key(KEY_DOWN, InputActionMake);
   // Read before Return, because Return closes the list. The test does not fix where two presses
   // of Down end, but it has to be an enabled row: 0 is B and 1 is C.
   const S32 chosen = list->getSelectedCell().y;
   ASSERT_GE(chosen, 0);
   key(KEY_RETURN, InputActionMake);
   EXPECT_EQ(log(), chosen == 0 ? "item 1 File 12 B;" : "item 1 File 13 C;");

   clickTitle(0);
   log();
   // A point clear of the bar and the list. Other tests end with the same click to close what they
   // opened.
   clickAt(900, 600);
   EXPECT_EQ(bar->getDropDownList(), nullptr);
   EXPECT_EQ(log(), "");
}

TEST_F(DropDownTest, MovingOntoAnotherTitleSwitchesTheDropDown)
{
   clickTitle(0);
   GuiMenuTextListCtrl* first = bar->getDropDownList();
   ASSERT_NE(first, nullptr);
   // A move without a click is enough while a list is open. The second entry in the log comes from
   // this move.
   moveTo(title(1).x, title(1).y);
   EXPECT_EQ(log(), "menu 1 File;menu 2 Edit;");
   EXPECT_EQ(bar->getPressedMenu(), bar->getMenus()[1].get());
   ASSERT_NE(bar->getDropDownList(), nullptr);
   EXPECT_EQ(bar->getDropDownList()->getRowCount(), 2u);
   clickAt(900, 600);
}

TEST_F(DropDownTest, ASubmenuOpensBesideItsRowAndReportsItsMenu)
{
   clickTitle(1);
   GuiMenuTextListCtrl* list = bar->getDropDownList();
   ASSERT_NE(list, nullptr);
   const Point2F more = row(list, 0);
   // Resting the mouse on the row opens the submenu; no click is needed. The callback names the
   // item More, id 21, not the menu.
   moveTo(more.x, more.y);
   EXPECT_EQ(log(), "menu 2 Edit;sub 21 More;");
   GuiMenuTextListCtrl* sub = bar->getSubmenuList();
   ASSERT_NE(sub, nullptr);
   EXPECT_TRUE(sub->isSubmenuList());
   // Level with the row, six units right of the list.
   EXPECT_EQ(sub->getGlobalPosition(),
             Point2F(list->getGlobalPosition().x + list->getExtent().x + 6,
                     list->getGlobalPosition().y));

   // Moving off the drop-down leaves it open; another row closes it.
   moveTo(900, 600);
   EXPECT_NE(bar->getSubmenuList(), nullptr);
   const Point2F paste = row(list, 1);
   moveTo(paste.x, paste.y);
   EXPECT_EQ(bar->getSubmenuList(), nullptr);
   moveTo(more.x, more.y);
   // Fetched again because moving to Paste closed the first submenu, so the old pointer must not
   // be used.
   sub = bar->getSubmenuList();
   ASSERT_NE(sub, nullptr);
   // Reopening the submenu may log again; this leaves the log empty for the click on Deeper.
   log();
   const Point2F deeper = row(sub, 1);
   moveTo(deeper.x, deeper.y);
   click(0);
   // The item report names the menu Edit (2) and the submenu item (32). The item More between them
   // does not appear.
   EXPECT_EQ(log(), "item 2 Edit 32 Deeper;");
   EXPECT_EQ(bar->getSubmenuList(), nullptr);
   EXPECT_EQ(bar->getDropDownList(), nullptr);
}

// The bar sits at y 780 and is 20 high, so it ends at 800 with no room below for the list. The
// padding of 1180 moves the titles close to the right edge, which leaves no room for a submenu on
// that side. Empty was visible already; setting it again serves to ask for the layout.
TEST_F(DropDownTest, NearTheCanvasEdgesPopUpsOpenAboveAndToTheLeft)
{
   // The padding waits for a change that asks for a layout.
   run("Bar.position = \"0 780\"; Bar.Padding = 1180; Bar.setMenuVisible(Empty, 1);");
   frame();
   clickTitle(1);
   GuiMenuTextListCtrl* list = bar->getDropDownList();
   ASSERT_NE(list, nullptr);
   const F32 titleY = bar->getGlobalPosition().y;
   // The bottom of the list plus its 3-unit frame touches the top of the bar.
   EXPECT_EQ(list->getGlobalPosition().y + list->getExtent().y + 3, titleY);
   const Point2F more = row(list, 0);
   moveTo(more.x, more.y);
   GuiMenuTextListCtrl* sub = bar->getSubmenuList();
   ASSERT_NE(sub, nullptr);
   EXPECT_LT(sub->getGlobalPosition().x, list->getGlobalPosition().x);
   clickAt(10, 10);
}

TEST_F(DropDownTest, CallbacksThatClearTheMenusOrDeleteTheBarEndQuietly)
{
   // The callback runs while the click is still being handled, so the menu that was just pressed
   // is gone when it returns. Nothing may open or stay pressed after that.
   run("function Bar::onMenuSelect(%this) { %this.clearMenus(); }");
   clickTitle(0);
   EXPECT_EQ(bar->getDropDownList(), nullptr);
   EXPECT_EQ(bar->getPressedMenu(), nullptr);
   frame();

   // The first half left the bar without menus, so File is built again with one visible item.
   // onMenuSelect has to do nothing now, or the list would not open.
   run("function Bar::onMenuSelect(%this) {}"
       "Bar.addMenu(\"File\", 1); Bar.addMenuItem(File, \"A\", 1);"
       "function Bar::onMenuItemSelect(%this) { %this.delete(); }");
   frame();
   clickTitle(0);
   ASSERT_NE(bar->getDropDownList(), nullptr);
   const Point2F first = row(bar->getDropDownList(), 0);
   // This click deletes the bar from its own callback. From here on bar must not be used, so the
   // check below searches by name.
   clickAt(first.x, first.y);
   EXPECT_EQ(find<GuiMenuBar>("Bar"), nullptr);
   // Nothing of the pop-up is left over the canvas.
   EXPECT_EQ(canvas->size(), 1u);
   // Drawing once more would bring out a pointer to the deleted bar that the canvas still held.
   frame();
}

TEST_F(DropDownTest, ASeparatorIsAGreyLineWithAWhiteOneBelow)
{
   clickTitle(0);
   GuiMenuTextListCtrl* list = bar->getDropDownList();
   ASSERT_NE(list, nullptr);
   // The capture sees the arrays only as the device switches them on.
   gRenderDevice.clientArrays = 0;
   // Started after the list is open, so the capture holds the drawing of the one frame that
   // follows.
   DrawCapture capture(rec);
   frame();
   // Row 3 is the "-" item; its line runs across the cell at half its height.
   const Point2F at = list->getGlobalPosition();
   // Three whole rows lie above the separator and half a cell leads to its middle. With cells 16
   // high, that is 56 units below the top of the list.
   const F32 middle = std::floor(at.y + 3 * list->getCellSizeRef().y + list->getCellSizeRef().y * 0.5f);
   std::vector<std::pair<S32, ColorI>> lines;
   // Keeps lines that span the whole cell width, give or take one unit at either end, and so
   // leaves out shorter ones. The test reads the first point as the left end.
   for (const CapturedPrimitive& p : drawn())
      if (p.mode == GL_LINES && p.vertices.size() == 2 && p.vertices[0].x <= at.x + 1 &&
          p.vertices[1].x >= at.x + list->getCellSizeRef().x - 1)
         lines.push_back({S32(std::floor(p.vertices[0].y)),
                          ColorI(p.vertices[0].r, p.vertices[0].g, p.vertices[0].b, p.vertices[0].a)});
   const std::vector<std::pair<S32, ColorI>> expected = {
      {S32(middle), ColorI(128, 128, 128, 255)}, {S32(middle) + 1, ColorI(255, 255, 255, 255)}};
   // The order counts as well: grey is drawn first, then white one unit lower, and no other line
   // may be as wide.
   EXPECT_EQ(lines, expected);
   clickAt(900, 600);
}

TEST_F(MenuBarTest, ARowWithBitmapSevenKeepsItsTextInTheTextColumn)
{
   // Bitmap 7's row code is a tab character.
   cacheSkin("ui/menubig.png", {std::vector<SkinCell>(24, SkinCell{16, 16})});
   // The 24 cells make eight bitmaps of three states, so 7 is the last valid index. The
   // accelerator "B" puts a glyph in the second column, to tell the two columns apart.
   run("new GuiControlProfile(BigProfile : MenuProfile) { bitmap = \"ui/menubig\"; };"
       "Screen.add(new GuiMenuBar(Big) { profile = BigProfile; position = \"0 400\"; extent = \"1280 20\"; });"
       "Big.addMenu(\"Pics\", 1); Big.addMenuItem(Pics, \"A\", 1, \"B\");"
       "Big.setMenuItemBitmap(Pics, A, 7);");
   GuiMenuBar* big = find<GuiMenuBar>("Big");
   frame();
   const RectF& b = big->getMenus()[0]->bounds;
   const Point2F at = big->localToGlobalCoord(b.point + b.extent * 0.5f);
   moveTo(at.x, at.y);
   click(0);
   GuiMenuTextListCtrl* list = big->getDropDownList();
   ASSERT_NE(list, nullptr);
   EXPECT_EQ(U8(list->getEntry(0).text[0]), 9);
   gRenderDevice.clientArrays = 0;
   DrawCapture capture(rec);
   frame();
   // Glyphs of the row: textured quads inside the list; "A" lies in the text
   // column (17 units in), "B" in the accelerator column (37 units in).
   const Point2F origin = list->getGlobalPosition();
   std::vector<S32> glyphs;
   // A first corner with texture coordinates above zero marks a textured quad. The limit of 16
   // units leaves out the bitmap column, so the row's own picture is not counted as a glyph.
   for (const CapturedPrimitive& p : drawn())
      if (!p.vertices.empty() && p.vertices[0].u + p.vertices[0].v > 0 &&
          p.vertices[0].y >= origin.y && p.vertices[0].y < origin.y + list->getExtent().y &&
          p.vertices[0].x >= origin.x + 16)
         glyphs.push_back(S32(std::floor(p.vertices[0].x - origin.x)));
   ASSERT_FALSE(glyphs.empty());
   // The leftmost glyph must be the "A" at about 17. If the leading tab were taken for a column
   // break, the text would move towards 37 and the smallest value would pass 30.
   EXPECT_LT(*std::min_element(glyphs.begin(), glyphs.end()), 30);
   // Checked again after drawing: the row's text must still begin with its code, or the next frame
   // would draw something else.
   EXPECT_EQ(U8(list->getEntry(0).text[0]), 9);
   clickAt(900, 600);
}
