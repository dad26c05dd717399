// The cell grid's End and Home keys on a grid that has become empty: no
// script can set a plain grid's size, so this is the one case the golden
// scripts cannot reach.
#include "guiCanvasFixture.h"

#include "gui/containers/guiCellArrayCtrl.h"

TEST_F(CanvasTest, EndAndHomeOnAnEmptyGridClearTheSelectionSilently)
{
   run("function Grid::onSelect(%this, %c, %r) { $selects++; }"
       "new GuiControlProfile(GridProfile) { modal = true; };"
       "Canvas.setContent(new GuiControl(Screen) { new GuiArrayCtrl(Grid) {"
       " Profile = GridProfile; }; });");
   GuiArrayCtrl* grid = find<GuiArrayCtrl>("Grid");
   ASSERT_NE(grid, nullptr);
   ASSERT_TRUE(grid->isAwake());
   for (U8 key : {U8(KEY_END), U8(KEY_HOME)})
   {
      grid->setSize(Point2F(5, 5));
      ASSERT_TRUE(grid->setSelectedCell(Point2I(1, 1)));
      grid->setSize(Point2F(0, 0));
      run("$selects = 0;");
      GuiEvent event;
      event.keyCode = key;
      EXPECT_TRUE(grid->onKeyDown(event));
      EXPECT_EQ(grid->getSelectedCell(), Point2I(-1, -1)) << int(key);
      EXPECT_EQ(run("return $selects;"), "0") << int(key);
   }
}
