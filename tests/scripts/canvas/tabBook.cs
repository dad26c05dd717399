// The tab book: tabs in rows that wrap and stretch, the tab position, pages
// added by script and by addPage, other controls moved onto the selected
// page, removing pages, selecting by index and by clicks, and drawing with
// and without a skin.
exec("./canvasSteps.cs");
createCanvas("Tab books");
exec("./containerSteps.cs");
new GuiControlProfile(GuiDefaultProfile) { modal = true; };
new GuiControlProfile(GuiTabBookProfile) { modal = true; bitmap = "ui/tabBook";
   fontType = "Blambot Casual"; fontSize = 16; };
new GuiControlProfile(GuiTabPageProfile) { modal = true; };
new GuiControlProfile(PlainBookProfile) { modal = true; bitmap = "ui/pane"; };

new GuiControl(Screen) { Extent = "1280 800"; };
Canvas.setContent(Screen);

function Book::onTabSelected(%this, %text) { echo("  onTabSelected " @ %text); }
function pages(%book)
{
   %text = "";
   for (%i = 0; %i < %book.getCount(); %i++)
   {
      %page = %book.getObject(%i);
      %text = %text @ "  " @ nameOf(%page) @ " [" @ rectOf(%page) @ "]" @
              (%page.isVisible() ? " shown" : "");
   }
   echo(" " @ %text);
}

echo("three tabs of at least 150 in a 400-wide book on top");
Screen.add(new GuiTabBookCtrl(Book) { Position = "80 80"; MinTabWidth = 150; });
Book.add(new GuiTabPageCtrl(One) { text = "One"; });
Book.add(new GuiTabPageCtrl(Two) { text = "Two"; });
Book.add(new GuiTabPageCtrl(Three) { text = "Three"; });
echo("  the pages fill the book below two rows of tabs:");
pages(Book);

// The book is at (80, 80): row 0 holds One (0-200) and Two (200-400), row 1
// Three alone (0-150).
function step1()
{
   echo("a click at x 184 of row 0 hits One, stretched to 200; at x 216 Two");
   clickAt(264 * 0.625, 88 * 0.625 + 50, 1);
   clickAt(296 * 0.625, 88 * 0.625 + 50, 1);
}
function step2()
{
   echo("at x 104 of row 1 Three, at x 184 of row 1 no tab");
   clickAt(184 * 0.625, 112 * 0.625 + 50, 1);
   clickAt(264 * 0.625, 112 * 0.625 + 50, 1);
}
function step3()
{
   pages(Book);
   echo("TabPosition Bottom lays the tabs out again at the next frame");
   Book.TabPosition = "Bottom";
}
function step4()
{
   pages(Book);
   echo("  a click at y 288, in row 0 at the bottom, hits One");
   clickAt(184 * 0.625, 368 * 0.625 + 50, 1);
}
function step5()
{
   Book.TabPosition = "Left";
}
function step6()
{
   echo("tabs on the left: One and Two fill column 0, Three starts column 1; the pages beside them");
   pages(Book);
   Book.TabPosition = "Top";
   echo("selectPage with the tab count or -1 does nothing; with 1 it selects Two");
   Book.selectPage(3);
   Book.selectPage(-1);
   Book.selectPage(1);
   echo("addPage registers TabBookPage<book id>_0 with GuiTabPageProfile and selects it");
   Book.addPage();
   %page = Book.getObject(3);
   %name = "TabBookPage" @ Book.getId() @ "_0";
   echo("  named as made: " @ (%page.getName() $= %name) @
        ", profile " @ %page.Profile.getName() @ ", text " @ %page.getText());
   echo("a button added to the book goes onto the selected page");
   Book.add(new GuiControl(Button));
   echo("  the button's parent is the new page: " @ (Button.getGroup() == %page));
   echo("removing the selected page selects the first one without showing it");
   %page.delete();
   pages(Book);
}
function step7()
{
   echo("so a control added now goes to One, which still is not shown");
   Book.add(new GuiControl(Second));
   echo("  " @ nameOf(Second.getGroup()));
   pages(Book);
   echo("setText on a page lays the tabs out again: a long label takes a row of its own");
   Two.setText("A much longer label than the others have");
   pages(Book);
}
function step8()
{
   echo("drawn with the skin, then plain with a skin of too few cells");
   Canvas.repaint();
   Book.setProfile(PlainBookProfile);
   Canvas.repaint();
   echo("a book without pages and one with TabHeight 0 lay nothing out");
   Screen.add(new GuiTabBookCtrl(Empty));
   Empty.TabHeight = 0;
   Empty.add(new GuiTabPageCtrl(Lone));
   echo("  " @ rectOf(Lone));
   echo("a control added to a book without pages goes to the book's parent");
   Screen.add(new GuiTabBookCtrl(NoPages));
   NoPages.add(new GuiControl(Stray));
   echo("  " @ nameOf(Stray.getGroup()));
   Canvas.repaint();
}

runSteps();
