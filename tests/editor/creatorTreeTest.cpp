// The world editor's palette tree: ids, groups and items, expanding and
// collapsing, clicks by column, and the file-name test.  (Row colours are
// read back from the window: tests/window/editorToolsWindowTest.cpp.)
#include "gui/guiTestFixture.h"

#include "editor/creatorTree.h"

#include <string>

namespace {

class CreatorTreeTest : public GuiTest
{
protected:
   CreatorTree* make()
   {
      mountFixedFont();
      run("new GuiControlProfile(TreeProfile) { fontType = \"Fixed\"; fontSize = 10; };"
          "new CreatorTree(Palette) { profile = TreeProfile; };");
      CreatorTree* tree = find<CreatorTree>("Palette");
      tree->onWake();
      return tree;
   }

   /// A press at x on a visible row (rows are 11 high).
   static void click(CreatorTree* tree, F32 x, S32 row, U8 clicks = 1)
   {
      GuiEvent event;
      event.mousePoint.set(x, F32(row) * 11 + 5);
      event.mouseClickCount = clicks;
      tree->onMouseDown(event);
   }
};

} // namespace

TEST_F(CreatorTreeTest, IdsGroupsAndItems)
{
   make();
   EXPECT_EQ(run("return Palette.addGroup(0, \"Rocks\");"), "1");
   EXPECT_EQ(run("return Palette.addGroup(0, \"ROCKS\");"), "1");
   EXPECT_EQ(run("return Palette.addItem(1, \"Boulder\", \"makeBoulder();\");"), "2");
   EXPECT_EQ(run("return Palette.addItem(1, \"Boulder\", \"again\");"), "3");
   EXPECT_EQ(run("return Palette.addGroup(2, \"under an item\");"), "-1");
   EXPECT_EQ(run("return Palette.addItem(99, \"x\", \"y\");"), "-1");
   EXPECT_EQ(run("return Palette.addGroup(1, \"Small\");"), "4");

   EXPECT_EQ(run("return Palette.getName(2) @ \"|\" @ Palette.getValue(2);"),
             "Boulder|makeBoulder();");
   EXPECT_EQ(run("return Palette.getValue(1) @ \"|\" @ Palette.getName(0) @ \"|\" @ "
                 "Palette.getName(-7);"),
             "||");
   EXPECT_EQ(run("return Palette.isGroup(1) @ Palette.isGroup(2) @ Palette.isGroup(50);"), "100");
   EXPECT_EQ(run("return Palette.getParent(4) @ \" \" @ Palette.getParent(1) @ \" \" @ "
                 "Palette.getParent(0) @ \" \" @ Palette.getParent(-7);"),
             "1 0 -1 -1");
   // "abc" reads as 0: the root.
   EXPECT_EQ(run("return Palette.addGroup(\"abc\", \"Trees\");"), "5");
   EXPECT_EQ(run("return Palette.getParent(5);"), "0");

   run("Palette.clear();");
   EXPECT_EQ(run("return Palette.getName(1) @ \"|\" @ Palette.addGroup(0, \"First\");"), "|1");
}

TEST_F(CreatorTreeTest, ClicksToggleByTheBoxColumnAndSelect)
{
   CreatorTree* tree = make();
   run("Palette.addGroup(0, \"Rocks\"); Palette.addItem(1, \"Boulder\", \"b\");"
       "Palette.addGroup(0, \"Empty\");");
   EXPECT_EQ(tree->getGridSize().y, 2);  // groups start collapsed

   // The box column of a group with children toggles it and selects it.
   click(tree, 5, 0);
   EXPECT_EQ(tree->getGridSize().y, 3);
   EXPECT_EQ(run("return Palette.getSelected();"), "1");
   // An item one level in: left of its indentation nothing happens.
   click(tree, 5, 1);
   EXPECT_EQ(run("return Palette.getSelected();"), "1");
   click(tree, 30, 1);
   EXPECT_EQ(run("return Palette.getSelected();"), "2");
   // Adding from script rebuilds the rows and so deselects.
   run("Palette.addItem(1, \"Pebble\", \"p\");");
   EXPECT_EQ(run("return Palette.getSelected();"), "-1");
   click(tree, 30, 2);
   EXPECT_EQ(run("return Palette.getSelected();"), "4");
   // Collapsing the group deselects its subtree.
   click(tree, 5, 0);
   EXPECT_EQ(tree->getGridSize().y, 2);
   EXPECT_EQ(run("return Palette.getSelected();"), "1");
   tree->findNode(1)->setExpanded(true);
   tree->findNode(2)->flags |= CreatorTree::Node::Selected;
   tree->findNode(1)->setExpanded(false);
   EXPECT_EQ(run("return Palette.getSelected();"), "-1");
   tree->buildVisibleList();

   // An empty group's box only selects; a double click on a name toggles.
   click(tree, 5, 1);
   EXPECT_EQ(run("return Palette.getSelected();"), "3");
   EXPECT_FALSE(tree->findNode(3)->isExpanded());
   click(tree, 40, 0, 2);
   EXPECT_EQ(tree->getGridSize().y, 4);
   // Outside the rows, or left of the control: nothing.
   click(tree, 40, 9);
   click(tree, -1, 0);
   EXPECT_EQ(run("return Palette.getSelected();"), "1");
}

TEST_F(CreatorTreeTest, FileNameMatch)
{
   make();
   const struct
   {
      const char* fileName;
      const char* match;
   } cases[] = {
      {"drock.dts", "1"}, {"DROCK", "1"},   {"drck.dts", "0"},
      {"rock.dts", "0"},  {"dRoc", "0"},    {"", "0"},
   };
   for (const auto& c : cases)
      EXPECT_EQ(run(std::string("return Palette.fileNameMatch(\"Desert\", \"Rock\", \"") +
                    c.fileName + "\");"),
                c.match)
         << c.fileName;
   EXPECT_EQ(run("return Palette.fileNameMatch(\"Lush\", \"tree\", \"ltree01.dts\");"), "1");
}
