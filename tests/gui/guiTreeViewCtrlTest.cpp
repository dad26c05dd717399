// The tree view: object items that follow their sets, the mouse and the
// keys, dragging objects between sets, what a row draws, and the folder
// tree over a temporary main folder.
#include "guiCanvasFixture.h"
#include "guiSkins.h"

#include "console/simSet.h"
#include "dgl/gFont.h"
#include "gui/containers/guiDirectoryTreeCtrl.h"
#include "gui/containers/guiTreeViewCtrl.h"
#include "platform/platformFile.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using Item = GuiTreeViewCtrl::Item;

// Fixture the other fixtures in these tests build on. It puts one tree in a scroll control on the
// canvas, turns row numbers into mouse events and reads rows back as text. Tests change the tree
// through script or direct calls, then compare its rows, the members of the sets or the captured
// drawing. The visible rows are a list the tree keeps, so after changing sets or items from
// outside, most tests call buildVisibleTree before reading it.
class TreeTest : public CanvasTest
{
protected:
   void SetUp() override
   {
      CanvasTest::SetUp();
      // Glyph i is 16 + i wide, so every glyph's width tells which one it is.
      std::vector<SkinCell> glyphs;
      // Indices 0 to 12 give widths 16 to 28. RowDrawTest::glyphs accepts just that range, so a
      // further glyph here needs its upper bound raised as well.
      for (U32 i = 0; i < 13; ++i)
         glyphs.push_back({16 + i, 16});
      cacheSkin("ui/tree.png", {glyphs}, &cells);
      cacheSkin("ui/scroll.png", {std::vector<SkinCell>(37, SkinCell{16, 16})});
      run("new GuiControlProfile(ScrollProfile) { bitmap = \"ui/scroll\"; };");
      // Each state has its own colour, so a captured vertex tells which one was used. No font
      // colour has a red of 255, which is how RowDrawTest::glyphs tells untinted glyphs from text.
      run("new GuiControlProfile(TreeProfile) { bitmap = \"ui/tree\";"
          " fontType = \"Blambot Casual\"; fontSize = 24; fillColorHL = \"1 2 3 255\";"
          " fontColor = \"10 10 10 255\"; fontColorHL = \"20 20 20 255\";"
          " fontColorNA = \"30 30 30 255\"; fontColorSEL = \"40 40 40 255\"; };");
   }

   /// A tree in a 600 x 600 scroll control at the canvas origin.
   GuiTreeViewCtrl* make(const std::string& fields = "", const char* cls = "GuiTreeViewCtrl")
   {
      // The names are fixed because the tests' scripts address the control as Tree and define
      // callbacks in the Tree namespace. The class name is spliced in so that FolderTreeTest can
      // build its own kind of tree here.
      run("new GuiControl(Screen) { Extent = \"1280 800\";"
          " new GuiScrollCtrl(Scroll) { Profile = ScrollProfile; Extent = \"600 600\";"
          " new " + std::string(cls) + "(Tree) { Profile = TreeProfile; " + fields + " }; }; };");
      run("Canvas.setContent(Screen);");
      return find<GuiTreeViewCtrl>("Tree");
   }

   /// A press on a row at x units from the row's left.
   GuiEvent at(GuiTreeViewCtrl* tree, S32 row, F32 x, U16 modifier = 0, U8 clicks = 1)
   {
      GuiEvent e;
      // Rows are 20 high in the drawing tests, so 10 below the top is a row's middle. The drag
      // tests shift this point by 7 either way to land near an edge.
      e.mousePoint = tree->localToGlobalCoord(Point2F(x, F32(row * tree->getItemHeight()) + 10));
      e.modifier = modifier;
      e.mouseClickCount = clicks;
      return e;
   }
   /// An x on a row's text (the first the hit test calls text).
   F32 textX(GuiTreeViewCtrl* tree, S32 row)
   {
      // Indentation, tree glyphs and icons all push the text to the right, so its start is
      // searched for rather than computed. The hit value is a set of bits, hence the mask and not
      // a comparison.
      for (F32 x = 0; x < 400; x += 1)
      {
         Item* item;
         U32 hit;
         if (tree->hitTest(at(tree, row, x).mousePoint, item, hit) &&
             (hit & GuiTreeViewCtrl::OnText))
            return x;
      }
      // No text within 400 units. A press built from this value would land left of the row, so a
      // later failure may really mean that the row had no text to hit.
      return -1;
   }
   static GuiEvent key(U8 code, U16 modifier = 0)
   {
      GuiEvent e;
      e.keyCode = code;
      e.modifier = modifier;
      return e;
   }

   /// Names compare in lower case: the string table keeps the first spelling
   /// of a name it met, which an earlier test may have chosen.
   static std::string lower(std::string text)
   {
      // tolower is undefined for negative values other than EOF, which a plain char may hold, so
      // the cast has to come first.
      for (char& c : text)
         c = char(std::tolower(static_cast<unsigned char>(c)));
      return text;
   }
   /// The rows' display texts (lower case), indented by a dot per level.
   static std::vector<std::string> texts(GuiTreeViewCtrl* tree)
   {
      std::vector<std::string> out;
      // Just the rows in the visible list are read: children of a closed item are missing. Top's
      // child A comes out as ".", its id and ": simgroup - a".
      for (const Item* item : tree->getVisibleItems())
         out.push_back(lower(std::string(item->tabLevel, '.') + tree->getDisplayText(item)));
      return out;
   }
   static std::string id(const char* name) { return run(std::string("return ") + name + ".getId();"); }
   static std::string members(const char* set)
   {
      // Names are joined in the set's own order, so a result such as "g g1 m n" checks the place
      // of a member as well as its presence. trim takes off the space that the first SPC leaves in
      // front.
      run("function memberNames(%set) { %s = \"\"; for (%i = 0; %i < %set.getCount(); %i++)"
          " %s = %s SPC %set.getObject(%i).getName(); return trim(%s); }");
      return lower(run(std::string("return memberNames(") + set + ");"));
   }
   /// Rows of an object tree: the named groups below one root, all open.
   GuiTreeViewCtrl* objectTree(const std::string& groups)
   {
      // Top becomes item 1, which tests rely on when they pass a literal 1. Item ids are the
      // tree's own numbering and differ from object ids; itemOf converts a name to the former.
      run("new SimGroup(Top) { " + groups + " };");
      GuiTreeViewCtrl* tree = make();
      run("Tree.open(Top);");
      expandAll(tree);
      return tree;
   }
   static void expandAll(GuiTreeViewCtrl* tree)
   {
      // One pass opens the rows in view and the rebuild then brings in their children for the next
      // pass: Top first, then G, then G's members. Six passes cover six levels; anything nested
      // deeper would stay closed.
      for (int pass = 0; pass < 6; ++pass)
      {
         // The loop runs over a copy, so it stays valid even if opening an item changes the tree's
         // own list.
         for (Item* item : std::vector<Item*>(tree->getVisibleItems()))
            tree->setItemExpanded(item->id, true);
         tree->buildVisibleTree(false);
      }
   }
   static S32 itemOf(GuiTreeViewCtrl* tree, const char* name)
   {
      return std::atoi(run(std::string("return Tree.findItemByObjectId(") + name + ".getId());").c_str());
   }

   std::vector<RectF> cells;
};

} // namespace

// --- object items ------------------------------------------------------------------------------

TEST_F(TreeTest, ObjectRowsShowIdClassAndNameAndFollowTheirSets)
{
   GuiTreeViewCtrl* tree = objectTree(
      "new SimGroup(A) { new ScriptObject(Named); new ScriptObject() { internalName = \"inner\"; };"
      " new ScriptObject(); };");
   const std::string a = id("A"), named = id("Named");
   // The three script objects are created one after another and take consecutive ids: Named, then
   // the one with the internal name at +1, then the plain one at +2.
   const S32 plain = std::atoi(named.c_str()) + 2;
   EXPECT_EQ(texts(tree), (std::vector<std::string>{
                             id("Top") + ": simgroup - top", "." + a + ": simgroup - a",
                             ".." + named + ": scriptobject - named",
                             ".." + std::to_string(plain - 1) + ": scriptobject [inner]",
                             ".." + std::to_string(plain) + ": scriptobject"}));

   // Row widths follow a renamed object (they are measured again only then).
   const F32 width = tree->getExtent().x;
   // The longer name must widen the tree and the old name must bring back exactly the first width,
   // so a width that could only grow would fail.
   run("Named.setName(\"NamedWithAMuchLongerNameThanAnyOtherRow\");");
   tree->buildVisibleTree(false);
   EXPECT_GT(tree->getExtent().x, width);
   run("NamedWithAMuchLongerNameThanAnyOtherRow.setName(\"Named\");");
   tree->buildVisibleTree(false);
   EXPECT_EQ(tree->getExtent().x, width);

   // Text calls on object items report and give nothing.
   ConsoleCapture console;
   // The search by name asks every item for its text. All five are object items, so there are five
   // messages, starting with item 1, and no match even though an object named A is shown.
   EXPECT_EQ(run("return Tree.findItemByName(\"A\");"), "0");
   EXPECT_EQ(console.texts().size(), 5u);
   EXPECT_EQ(console.texts()[0], "Tried to get the text for item 1, which is InspectorData!");
   console.clear();
   EXPECT_EQ(run("return Tree.editItem(2, \"x\", \"y\");"), "0");
   EXPECT_EQ(console.texts(), std::vector<std::string>{
                                 "GuiTreeViewCtrl::editItem: item 2 is inspector data and may not "
                                 "be modified!"});
   // The value call does work on object items: it gives the object's id, here A's, as item 2 is
   // the first child of Top.
   EXPECT_EQ(run("return Tree.getItemValue(2);"), a);

   // A deleted object's row and its children's rows go at the 31st frame.
   run("A.delete();");
   // For these thirty frames the list still holds five rows although A and its members are gone.
   // Code walking the visible rows must therefore cope with an item whose object no longer exists.
   for (int frame = 0; frame < 30; ++frame)
      tree->onPreRender();
   EXPECT_EQ(tree->getVisibleItems().size(), 5u);
   tree->onPreRender();
   EXPECT_EQ(texts(tree), std::vector<std::string>{id("Top") + ": simgroup - top"});
}

TEST_F(TreeTest, RowsThatVanishNeverDeleteTheObjectsTheyShowed)
{
   // A plain set's members are not owned by it: they outlive its row.
   run("new ScriptObject(Member); new SimSet(Loose) {}; Loose.add(Member);");
   GuiTreeViewCtrl* tree = objectTree("");
   run("Top.add(Loose);");
   tree->buildVisibleTree(false);
   expandAll(tree);
   // Top, Loose and Member. Without a row for Member the rest of the test would prove nothing
   // about rows that vanish.
   ASSERT_EQ(tree->getVisibleItems().size(), 3u);
   run("Loose.delete();");
   tree->buildVisibleTree(false);
   EXPECT_EQ(tree->getVisibleItems().size(), 1u);
   EXPECT_EQ(run("return isObject(Member);"), "1");
}

TEST_F(TreeTest, AnObjectMovedByOtherCodeKeepsItsOldRowAndGainsANewOne)
{
   GuiTreeViewCtrl* tree = objectTree("new SimGroup(A) { new ScriptObject(Mover); }; new SimGroup(B);");
   // A SimGroup takes an added object out of its former group, so Mover is now in B alone.
   run("B.add(Mover);");
   expandAll(tree);
   const std::string mover = id("Mover");
   // The item under A stays although A no longer holds Mover. One object can thus have two items,
   // and an object id does not always lead to a single row.
   EXPECT_EQ(texts(tree), (std::vector<std::string>{
                             id("Top") + ": simgroup - top", "." + id("A") + ": simgroup - a",
                             ".." + mover + ": scriptobject - mover",
                             "." + id("B") + ": simgroup - b",
                             ".." + mover + ": scriptobject - mover"}));
}

TEST_F(TreeTest, OpenFallsBackToTheRootGroupAndNamesOnlyShowsNames)
{
   GuiTreeViewCtrl* tree = make();
   // A script object has no members to list, so the tree opens on the root group instead, shown as
   // a single closed row.
   run("new ScriptObject(NotASet); Tree.open(NotASet);");
   ASSERT_EQ(tree->getVisibleItems().size(), 1u);
   EXPECT_EQ(tree->getVisibleItems()[0]->object.getObject(), Sim::getRootGroup());
   // With true as the second argument the rows lose the id and class. Opening again also replaces
   // the earlier content: the first row is now Top, not the root group.
   run("new SimGroup(Top) { new ScriptObject(Leaf); }; Tree.open(Top, true, \"\");");
   expandAll(tree);
   EXPECT_EQ(texts(tree), (std::vector<std::string>{"top", ".leaf"}));
}

TEST_F(TreeTest, ItemIdsRunOutAfter32767ItemsUntilTheTreeIsCleared)
{
   GuiTreeViewCtrl* tree = make();
   // Each item is removed at once, yet the next insert still gets the next number. Freed ids are
   // not handed out again, so the limit counts items inserted since the last clear, not items
   // present.
   for (S32 i = 1; i < GuiTreeViewCtrl::MaxItemId; ++i)
   {
      ASSERT_EQ(tree->insertItem(0, "x", "", ""), i);
      tree->removeItem(i);
   }
   EXPECT_EQ(tree->insertItem(0, "last", "", ""), GuiTreeViewCtrl::MaxItemId);
   ConsoleCapture console;
   // Past the limit an insert fails with 0 and one console line. 0 is also the parent id that
   // means "root", so a caller that passes the result on unchecked would add at the top level.
   EXPECT_EQ(tree->insertItem(0, "one too many", "", ""), 0);
   EXPECT_EQ(console.lines().size(), 1u);
   // Clearing the tree starts the numbering again at 1, so item ids kept from before may name
   // different items afterwards.
   tree->destroyTree();
   EXPECT_EQ(tree->insertItem(0, "fresh", "", ""), 1);
}

TEST_F(TreeTest, DefaultIconsLoadTheirNamesInOrderAndClassesPickTheirIcons)
{
   // Icon i is cached i + 1 wide under its name, so each slot tells which name it loaded.
   const char* const names[] = {
      "common/ui/default", "common/ui/simgroup", "common/ui/simgroup_closed",
      "common/ui/simgroup_selected", "common/ui/simgroup_selected_closed", "common/ui/audio",
      "common/ui/camera", "common/ui/fxfoliage", "common/ui/fxlight",
      "common/ui/fxshapereplicator", "common/ui/fxsunlight", "common/ui/hidden",
      "common/ui/interior", "common/ui/lightning", "common/ui/common/ui/shll_icon_passworded_hi",
      "common/ui/shll_icon_passworded", "common/ui/mission_area", "common/ui/particle",
      "common/ui/path", "common/ui/pathmarker", "common/ui/physical_area",
      "common/ui/precipitation", "common/ui/shape", "common/ui/sky", "common/ui/static_shape",
      "common/ui/sun", "common/ui/terrain", "common/ui/trigger", "common/ui/water"};
   for (U32 i = 0; i < 29; ++i)
      cacheBitmap((std::string(names[i]) + ".png").c_str(), i + 1, 4);
   GuiTreeViewCtrl* tree = make();
   run("new SimGroup(Top); Tree.open(Top);");
   // Slot 23 must be 24 wide, for example, because names[23], the sky icon, was cached at that
   // width. A name missing or swapped in the built-in list shows up at its own index.
   for (U32 i = 0; i < 29; ++i)
      EXPECT_EQ(tree->getIcon(i).getWidth(), i + 1) << names[i];
   EXPECT_EQ(tree->getIcon(29).getWidth(), 1u);  // "common/ui/default" again
   EXPECT_FALSE(tree->getIcon(30));

   // A list replaces the first slots only; text after a tab does not count.
   EXPECT_EQ(run("return Tree.buildIconTable(\"common/ui/sky:common/ui/sun\tcommon/ui/water\");"), "1");
   // Sky is names[23] and sun names[25], hence widths 24 and 26. Slot 2 keeps its old icon of
   // width 3; had the text after the tab counted, it would hold water, 29 wide.
   EXPECT_EQ(tree->getIcon(0).getWidth(), 24u);
   EXPECT_EQ(tree->getIcon(1).getWidth(), 26u);
   EXPECT_EQ(tree->getIcon(2).getWidth(), 3u);

   // Numbers index the names above, and 29 is the extra default slot for classes without an icon.
   // "Sky" gives 23 but "sky" gives 29, so the match is case-sensitive, and a null name is
   // allowed.
   const std::pair<const char*, S32> classes[] = {
      {"Sky", 23}, {"WaterBlock", 28}, {"TerrainBlock", 26}, {"ParticleEmitterNode", 17},
      {"Marker", 19}, {"SimGroup", 1}, {"InteriorInstance", 12}, {"CellGroup", 26},
      {"Item", 22}, {"sky", 29}, {"ScriptObject", 29}, {nullptr, 29}};
   for (const auto& [name, icon] : classes)
      EXPECT_EQ(GuiTreeViewCtrl::iconIndexForClass(name), icon) << (name ? name : "(none)");
}

// --- selection by mouse and keys ----------------------------------------------------------------

TEST_F(TreeTest, ClicksSelectWithShiftRangesAndDoubleClicksRunAltCommandOnce)
{
   GuiTreeViewCtrl* tree = make("AltCommand = \"$alt++;\";");
   // Items get ids 1 to 5 on rows 0 to 4, so an id is always its row plus one in this test.
   for (const char* text : {"alpha", "bravo", "charlie", "delta", "echo"})
      tree->insertItem(0, text, "", "");
   tree->onMouseDown(at(tree, 4, textX(tree, 4)));
   // Shift above the anchor: rows 1 up to the row before the anchor.
   tree->onMouseDown(at(tree, 1, textX(tree, 1), InputModShift));
   std::vector<S32> ids;
   for (const Item* item : tree->getSelectedItems())
      ids.push_back(item->id);
   // Newest comes first: item 5 was selected by the plain click, then 2, 3 and 4 were each put in
   // front of it. Rows 1 to 3 are items 2 to 4.
   EXPECT_EQ(ids, (std::vector<S32>{4, 3, 2, 5}));

   // A plain click on a selected row keeps the whole selection.
   tree->onMouseDown(at(tree, 2, textX(tree, 2)));
   EXPECT_EQ(tree->getSelectedItems().size(), 4u);

   // The counter starts at 0 only now. The single click must leave it there and the press with a
   // click count of 2 must add exactly one.
   run("$alt = 0;");
   tree->onMouseDown(at(tree, 0, textX(tree, 0)));
   tree->onMouseDown(at(tree, 0, textX(tree, 0), 0, 2));
   EXPECT_EQ(run("return $alt;"), "1");
   // Not on the text: no command.
   tree->onMouseDown(at(tree, 0, 300, 0, 2));
   EXPECT_EQ(run("return $alt;"), "1");
}

TEST_F(TreeTest, ArrowKeysWalkOneSelectedItemAndUpOnTheFirstRootIsNotConsumed)
{
   GuiTreeViewCtrl* tree = make();
   tree->insertItem(0, "root", "", "");
   tree->insertItem(1, "child", "", "");
   tree->insertItem(0, "root2", "", "");
   // With two items selected, Down is still consumed but does not reduce the selection to one row;
   // walking needs a single selected item.
   tree->setItemSelected(1, true);
   tree->setItemSelected(3, true);
   EXPECT_TRUE(tree->onKeyDown(key(KEY_DOWN)));
   EXPECT_EQ(tree->getSelectedItems().size(), 2u);

   tree->clearSelection();
   tree->setItemSelected(1, true);
   EXPECT_TRUE(tree->onKeyDown(key(KEY_RIGHT)));  // opens
   EXPECT_TRUE(tree->onKeyDown(key(KEY_DOWN)));   // into the child
   EXPECT_EQ(tree->getSelectedItems().front()->id, 2);
   EXPECT_TRUE(tree->onKeyDown(key(KEY_DOWN)));   // on to the next root
   EXPECT_EQ(tree->getSelectedItems().front()->id, 3);
   // Up goes to the row above, whatever its level: from root2 into the open root's child, not to
   // the sibling root.
   EXPECT_TRUE(tree->onKeyDown(key(KEY_UP)));     // back to the last open row
   EXPECT_EQ(tree->getSelectedItems().front()->id, 2);
   EXPECT_TRUE(tree->onKeyDown(key(KEY_LEFT)));   // up to the parent
   EXPECT_EQ(tree->getSelectedItems().front()->id, 1);
   // Returning false leaves the key to others. The selection list is emptied while
   // getSelectedItemId still gives 1, so the two are separate state and one cannot stand in for
   // the other.
   EXPECT_FALSE(tree->onKeyDown(key(KEY_UP)));
   EXPECT_TRUE(tree->getSelectedItems().empty());
   EXPECT_EQ(tree->getSelectedItemId(), 1);
}

TEST_F(TreeTest, AltClickChoosesAGroupAsInstantGroup)
{
   GuiTreeViewCtrl* tree = objectTree("new SimGroup(A); new ScriptObject(Leaf);");
   run("function Tree::onInstantGroupSelected(%this, %id) { $chosen = %id; }");
   // The test does not assume which child of Top is listed first: it compares object ids and takes
   // row 1 or 2 accordingly.
   const S32 row = tree->getVisibleItems()[1]->object->getId() == U32(std::atoi(id("A").c_str())) ? 1 : 2;
   tree->onMouseDown(at(tree, row, textX(tree, row), InputModAlt));
   // The script variable and the callback get the object's id, whereas getInstantGroup gives the
   // tree's item id for the same group.
   EXPECT_EQ(run("return $instantGroup;"), id("A"));
   EXPECT_EQ(run("return $chosen;"), id("A"));
   EXPECT_EQ(tree->getInstantGroup(), tree->getVisibleItems()[row]->id);
}

TEST_F(TreeTest, DeleteSelectionWithoutRowsDeletesOnlyIdsRecordedAsObjects)
{
   run("new ScriptObject(Victim); new ScriptObject(Bystander);");
   GuiTreeViewCtrl* tree = make();
   for (const char* text : {"one", "two", "three"})
      tree->insertItem(0, text, "", "");
   // Item 3 is wanted as an item, then goes; the object with id 3 stays.
   find<SimObject>("Bystander")->setId(3);
   // This records 3 as an item id. After the removal no item 3 is left, and treating the number as
   // an object id would wrongly delete Bystander.
   tree->setItemSelected(3, true);
   tree->removeItem(3);
   // No item has this id, so it is kept as an object id. That is the one entry deleteSelection may
   // act on, although no row is selected.
   tree->addSelection(std::atoi(id("Victim").c_str()));
   ASSERT_TRUE(tree->getSelectedItems().empty());
   tree->deleteSelection();
   EXPECT_EQ(run("return isObject(Victim) @ isObject(Bystander);"), "01");
}

TEST_F(TreeTest, TheDeleteKeyDeletesSelectedObjectRowsButOnlyDeselectsRoots)
{
   GuiTreeViewCtrl* tree = objectTree("new ScriptObject(Doomed);");
   tree->setItemSelected(1, true);
   tree->setItemSelected(itemOf(tree, "Doomed"), true);
   EXPECT_TRUE(tree->onKeyDown(key(KEY_DELETE)));
   // "01" reads as Doomed gone and Top still there: a root is dropped from the selection but its
   // object survives the key.
   EXPECT_EQ(run("return isObject(Doomed) @ isObject(Top);"), "01");
   EXPECT_TRUE(tree->getSelectedItems().empty());
}

// --- dragging ------------------------------------------------------------------------------------

namespace {

// Adds the steps of a drag, used in this order: select by name, press, then drag. The press comes
// after the selection and beside the rows, since a press on an unselected row would replace what
// was selected.
class DragTest : public TreeTest
{
protected:
   void drag(GuiTreeViewCtrl* tree, S32 row, S32 dy)
   {
      // Starting from the row's middle, a dy of 0 means onto the row, -7 is 3 below its top and
      // means above, and 7 is 17 down and means below. The release uses the same point as the
      // drag.
      GuiEvent e = at(tree, row, textX(tree, row));
      e.mousePoint.y += F32(dy);
      tree->onMouseDragged(e);
      tree->onMouseUp(e);
   }
   void select(GuiTreeViewCtrl* tree, std::initializer_list<const char*> names)
   {
      // Items are added in the order given, and the old selection has to go first or its objects
      // would be moved too.
      tree->clearSelection();
      for (const char* name : names)
         tree->addSelection(itemOf(tree, name));
   }
   S32 rowOf(GuiTreeViewCtrl* tree, const char* name)
   {
      // For an item that is not visible the search ends at the list's end, so the result is one
      // past the last row and not an error value. Expand the tree before asking.
      const Item* item = tree->getItem(itemOf(tree, name));
      const auto& rows = tree->getVisibleItems();
      return S32(std::find(rows.begin(), rows.end(), item) - rows.begin());
   }
   /// A press beside the rows: it starts a drag without touching the selection.
   void press(GuiTreeViewCtrl* tree) { tree->onMouseDown(at(tree, 0, 2000)); }
};

} // namespace

TEST_F(DragTest, ThreeObjectsDroppedOntoAnEmptyGroupJoinItAndOpenIt)
{
   GuiTreeViewCtrl* tree = objectTree("new ScriptObject(X); new ScriptObject(Y); new ScriptObject(Z);"
                                      " new SimGroup(Empty);");
   select(tree, {"X", "Y", "Z"});
   press(tree);
   drag(tree, rowOf(tree, "Empty"), 0);
   // The three arrive in their original order, although the selection list itself keeps the newest
   // item first.
   EXPECT_EQ(members("Empty"), "x y z");
   EXPECT_EQ(members("Top"), "empty");
   EXPECT_TRUE(tree->isExpanded(tree->getItem(itemOf(tree, "Empty"))));
}

TEST_F(DragTest, DropsAboveAndBelowFollowTheRows)
{
   GuiTreeViewCtrl* tree = objectTree("new SimGroup(G) { new ScriptObject(G1); new ScriptObject(G2); };"
                                      " new ScriptObject(M); new ScriptObject(N);");
   // Below the last child of a group: after the group, in the group's parent.
   select(tree, {"G1"});
   press(tree);
   // G2 is the last child of G, so its lower edge is also the end of the group. G1 leaves G and
   // lands right behind it in Top.
   drag(tree, rowOf(tree, "G2"), 7);
   EXPECT_EQ(members("Top"), "g g1 m n");
   EXPECT_EQ(members("G"), "g2");

   // Above a row with a previous sibling: between the two.
   expandAll(tree);
   // N is taken from behind M and must land between G1 and M: "g g1 m n" becomes "g g1 n m".
   select(tree, {"N"});
   press(tree);
   drag(tree, rowOf(tree, "M"), -7);
   EXPECT_EQ(members("Top"), "g g1 n m");
}

TEST_F(DragTest, RefusedDropsChangeNothing)
{
   GuiTreeViewCtrl* tree = objectTree("new SimGroup(G) { new ScriptObject(Within); };"
                                      " new ScriptObject(Locked) { locked = true; };"
                                      " new ScriptObject(Free);");
   // Onto a selected item, onto a descendant of one, onto a locked row.
   select(tree, {"G"});
   press(tree);
   // Dropping G onto its own member would make the group contain itself, so the drop must leave
   // both sets as they were.
   drag(tree, rowOf(tree, "Within"), 0);
   select(tree, {"Free"});
   press(tree);
   // Written out instead of calling drag, because the hover flag has to be read between the drag
   // and the release. A locked row must not light up as a target.
   GuiEvent over = at(tree, rowOf(tree, "Locked"), textX(tree, rowOf(tree, "Locked")));
   tree->onMouseDragged(over);
   EXPECT_FALSE(tree->getItem(itemOf(tree, "Locked"))->has(Item::MouseOverText));
   tree->onMouseUp(over);
   EXPECT_EQ(members("Top"), "g locked free");
   EXPECT_EQ(members("G"), "within");
}

TEST_F(DragTest, WithoutDropsOntoItemsALeafTargetMeansItsParent)
{
   GuiTreeViewCtrl* tree = objectTree("new SimGroup(G) { new ScriptObject(G1); };"
                                      " new ScriptObject(Outside);");
   tree->setFlag(GuiTreeViewCtrl::IsEditable, true);
   run("Tree.DragToItemAllowed = false;");
   select(tree, {"Outside"});
   press(tree);
   // The press point is G1's middle, which would mean "onto" if that were allowed. Outside instead
   // joins G in front of G1, giving "outside g1".
   drag(tree, rowOf(tree, "G1"), 0);
   EXPECT_EQ(members("G"), "outside g1");
}

TEST_F(DragTest, TheFirstVisibleRowTakesADrop)
{
   GuiTreeViewCtrl* tree = objectTree("new SimGroup(G) { new ScriptObject(Deep); };");
   select(tree, {"Deep"});
   press(tree);
   // Row 0 is Top itself. Deep leaves G and becomes Top's first member, ahead of G, rather than
   // being added at the end.
   drag(tree, 0, 0);
   EXPECT_EQ(members("Top"), "deep g");
}

TEST_F(DragTest, AltArrowsMoveOneLevelAndScriptMovesReportBadIds)
{
   GuiTreeViewCtrl* tree = objectTree("new SimGroup(G) { new ScriptObject(G1); };"
                                      " new ScriptObject(Mover);");
   select(tree, {"Mover"});
   // Alt and Right puts Mover into its previous sibling G as the last member; Alt and Left takes
   // it out again to just after G.
   EXPECT_TRUE(tree->onKeyDown(key(KEY_RIGHT, InputModAlt)));
   EXPECT_EQ(members("G"), "g1 mover");
   EXPECT_TRUE(tree->onKeyDown(key(KEY_LEFT, InputModAlt)));
   EXPECT_EQ(members("G"), "g1");
   EXPECT_EQ(members("Top"), "g mover");

   ConsoleCapture console;
   // Item 1 exists but is the only root, so it cannot go up and gives "bad data". 999 names no
   // item and gives the other message, so the id is checked before the move is tried.
   run("Tree.moveItemUp(1); Tree.moveItemUp(999); Tree.moveItemDown(999);");
   EXPECT_EQ(console.texts(), (std::vector<std::string>{
                                 "GuiTreeViewCtrl::moveItemUp: Unable to move item up, bad data!",
                                 "GuiTreeViewCtrl::moveItemUp: invalid item id!",
                                 "GuiTreeViewCtrl::moveItemDown: invalid item id!"}));
}

TEST_F(DragTest, TheDropIndicatorIsAGreyLineWithATurnedSquare)
{
   GuiTreeViewCtrl* tree = objectTree("new ScriptObject(A1); new ScriptObject(A2);");
   select(tree, {"A2"});
   press(tree);
   GuiEvent e = at(tree, 1, textX(tree, 1));
   e.mousePoint.y -= 7;
   tree->onMouseDragged(e);
   ASSERT_EQ(tree->getDragMidPoint(), GuiTreeViewCtrl::Above);
   // The capture starts after the drag, so it holds just this one rendering. The mouse is still
   // down, as no release was sent, and the indicator is drawn from that state.
   DrawCapture capture(rec);
   tree->onRender(Point2F(0, 0), RectF(0, 0, 1280, 800));
   bool line = false;
   for (const CapturedPrimitive& p : drawn())
      if (p.mode == GL_LINES && p.vertices.size() == 2)
      {
         // Without this flag the test would pass when no line was drawn at all.
         line = true;
         // The line lies on row 1's top edge, y = 20. Its vertices sit on the end cells' outer
         // edges, so cells 0 to 250 span 251.
         EXPECT_EQ(bounds(p), RectF(0, 20, 251, 0));  // cells 0 to 250
         EXPECT_EQ(p.vertices[0].r, 127);
         EXPECT_EQ(p.vertices[0].a, 255);
      }
   EXPECT_TRUE(line);
}

// --- drawing -------------------------------------------------------------------------------------

namespace {

// Draws one row at a time at the origin, so x positions can be compared directly and the row's
// place in the list does not shift them.
class RowDrawTest : public TreeTest
{
protected:
   /// The glyphs a row draws, by their widths (glyph i is 16 + i wide), with their x.
   std::vector<std::pair<S32, F32>> glyphs(GuiTreeViewCtrl* tree, S32 row)
   {
      DrawCapture capture(rec);
      tree->onRenderCell(Point2F(0, 0), Point2I(0, row), false, false);
      std::vector<std::pair<S32, F32>> out;
      for (const CapturedPrimitive& p : drawn())
      {
         // A glyph must be 16 high, 16 to 28 wide and have a red of 255. Taking 16 off the width
         // gives its index, so a 23 wide quad is glyph 7.
         const RectF b = bounds(p);
         // Glyphs are drawn untinted; text takes the font colours.
         if (b.extent.y == 16 && b.extent.x >= 16 && b.extent.x <= 28 && p.vertices[0].r == 255)
            out.emplace_back(S32(b.extent.x) - 16, b.point.x);
      }
      return out;
   }
};

} // namespace

TEST_F(RowDrawTest, GlyphsFollowPlaceAndExpansionAndTreeLinesTheAncestors)
{
   // The inserts below give ids in order: root 1, a 2, a1 3, a1x 4, b 5 and b1 6. The first
   // argument is the parent's id.
   GuiTreeViewCtrl* tree = make();
   tree->insertItem(0, "only root", "", "");
   tree->insertItem(1, "a", "", "");
   tree->insertItem(2, "a1", "", "");
   tree->insertItem(3, "a1x", "", "");
   tree->insertItem(1, "b", "", "");
   tree->insertItem(5, "b1", "", "");
   // The root is still closed with no siblings: glyph 7 at x 0. Once open it turns into glyph 3.
   EXPECT_EQ(glyphs(tree, 0), (std::vector<std::pair<S32, F32>>{{7, 0}}));
   for (S32 id = 1; id <= 6; ++id)
      tree->setItemExpanded(id, true);
   tree->buildVisibleTree(false);
   // Rows: root, a, a1, a1x, b, b1.
   EXPECT_EQ(glyphs(tree, 0), (std::vector<std::pair<S32, F32>>{{3, 0}}));
   // Both a and b are open at level 1, so both glyphs sit at x 16. They differ because a has a
   // next sibling, glyph 6, and b is the last, glyph 5; closed, b takes glyph 9.
   EXPECT_EQ(glyphs(tree, 1), (std::vector<std::pair<S32, F32>>{{6, 16}}));
   EXPECT_EQ(glyphs(tree, 4), (std::vector<std::pair<S32, F32>>{{5, 16}}));
   tree->setItemExpanded(5, false);
   tree->buildVisibleTree(false);
   EXPECT_EQ(glyphs(tree, 4), (std::vector<std::pair<S32, F32>>{{9, 16}}));
   // a1x sits at level 3; of its ancestors only a (the grandparent) has a
   // next sibling: one line, at a's indentation.
   EXPECT_EQ(glyphs(tree, 3), (std::vector<std::pair<S32, F32>>{{11, 16}, {1, 48}}));
   // Closing a and opening it again leaves a1 open, so a1x is back on row 3. With the lines off
   // just its own glyph remains, at 3 levels times 16.
   run("Tree.expandItem(2, false);");
   tree->setFlag(GuiTreeViewCtrl::ShowTreeLines, false);
   tree->setItemExpanded(2, true);
   tree->buildVisibleTree(false);
   EXPECT_EQ(glyphs(tree, 3), (std::vector<std::pair<S32, F32>>{{1, 48}}));
}

TEST_F(RowDrawTest, AShortBitmapArraySkipsTheMissingGlyphs)
{
   // Five glyphs end at index 4, while a closed lone root asks for glyph 7, as the test above
   // shows. All are 16 x 16, so any quad of that size would mean a wrong glyph was drawn instead.
   std::vector<SkinCell> few(5, SkinCell{16, 16});
   cacheSkin("ui/few.png", {few});
   run("new GuiControlProfile(FewProfile) { bitmap = \"ui/few\"; };");
   GuiTreeViewCtrl* tree = make();
   run("Tree.setProfile(FewProfile);");
   tree->insertItem(0, "closed", "", "");
   // The child is what makes the first row a closed parent.
   tree->insertItem(1, "leaf", "", "");
   DrawCapture capture(rec);
   tree->onRenderCell(Point2F(0, 0), Point2I(0, 0), false, false);
   for (const CapturedPrimitive& p : drawn())
      EXPECT_NE(bounds(p).extent, Point2F(16, 16));
}

TEST_F(RowDrawTest, SelectedAndInstantGroupRowsTakeTheirColours)
{
   GuiTreeViewCtrl* tree = objectTree("new SimGroup(G);");
   const F32 textLeft = 16 + 17 + 2;  // level 1: indentation, glyph 1 (no icons), gap
   tree->setItemSelected(itemOf(tree, "G"), true);
   auto fillAndText = [&](S32 row) {
      DrawCapture capture(rec);
      tree->onRenderCell(Point2F(0, 0), Point2I(0, row), false, false);
      ColorI fill(0, 0, 0, 0), text(0, 0, 0, 0);
      for (const CapturedPrimitive& p : drawn())
      {
         const CapturedVertex& v = p.vertices[0];
         // The highlight starts exactly at the text's left and is a full row, 20, high. The
         // letters start further right, which separates the two without looking at their colours.
         if (bounds(p).point.x == textLeft && bounds(p).extent.y == 20)
            fill.set(v.r, v.g, v.b, v.a);
         else if (bounds(p).point.x > textLeft)
            text.set(v.r, v.g, v.b, v.a);
      }
      return std::make_pair(fill, text);
   };
   EXPECT_EQ(fillAndText(1), std::make_pair(ColorI(1, 2, 3, 255), ColorI(40, 40, 40, 255)));
   tree->onMouseDown(at(tree, 1, textX(tree, 1), InputModAlt));
   // Being the instant group changes the text from fontColorSEL, 40, to fontColorHL, 20.
   EXPECT_EQ(fillAndText(1).second, ColorI(20, 20, 20, 255));
}

TEST_F(RowDrawTest, GroupRowsSwitchIconsAsTheyOpenAndTextItemsWithoutImagesDrawNone)
{
   // Widths 8 and 9 tell the open and closed icons apart, and both stay below the narrowest tree
   // glyph, 16.
   cacheBitmap("common/ui/simgroup.png", 8, 8);
   cacheBitmap("common/ui/simgroup_closed.png", 9, 9);
   GuiTreeViewCtrl* tree = objectTree("new SimGroup(G) { new ScriptObject(); };");
   const S32 g = itemOf(tree, "G");
   auto icons = [&]() {
      DrawCapture capture(rec);
      tree->onRenderCell(Point2F(0, 0), Point2I(0, 1), false, false);
      std::vector<F32> sizes;
      for (const CapturedPrimitive& p : drawn())
         if (bounds(p).extent.x < 10)
            sizes.push_back(bounds(p).extent.x);
      return sizes;
   };
   EXPECT_EQ(icons(), std::vector<F32>{8});
   // No rebuild follows: the row picks its icon from the item's expanded state at the moment it is
   // drawn.
   tree->setItemExpanded(g, false);
   EXPECT_EQ(icons(), std::vector<F32>{9});

   GuiTreeViewCtrl* text = tree;
   text->destroyTree();
   text->insertItem(0, "plain", "", "");
   DrawCapture capture(rec);
   text->onRenderCell(Point2F(0, 0), Point2I(0, 0), false, false);
   for (const CapturedPrimitive& p : drawn())
      EXPECT_FALSE(bounds(p).extent.x == 8 || bounds(p).extent.x == 9);
}

// --- the folder tree -----------------------------------------------------------------------------

namespace {

// Runs the tree over a small real folder tree by moving the process into a temporary folder. Since
// that changes the whole process, TearDown must undo it for later tests.
class FolderTreeTest : public TreeTest
{
protected:
   void SetUp() override
   {
      TreeTest::SetUp();
      // The process id keeps test processes running at the same time out of each other's folders.
      root = std::filesystem::temp_directory_path() /
             ("gameFolderTree" + std::to_string(::getpid()));
      // create_directories also makes the parents, so "a/b/c" alone yields a, a/b and a/b/c.
      for (const char* folder : {"a/b/c", "a/leaf", "empty"})
         std::filesystem::create_directories(root / folder);
      // Has to be read before the next line changes it, as TearDown returns to this folder.
      previous = std::filesystem::current_path();
      std::filesystem::current_path(root);
      resetDirectories();
      // Paths pile up in $paths in the order reported. The variable outlives a single test, so
      // each one clears or overwrites it before looking.
      run("function Tree::onSelectPath(%this, %path) { $paths = trim($paths SPC %path); }");
   }
   void TearDown() override
   {
      // The process must leave the folder before remove_all: some platforms refuse to delete a
      // current folder, and others would leave the process without a valid one.
      std::filesystem::current_path(previous);
      resetDirectories();
      std::filesystem::remove_all(root);
      TreeTest::TearDown();
   }
   GuiDirectoryTreeCtrl* tree() { return static_cast<GuiDirectoryTreeCtrl*>(make("", "GuiDirectoryTreeCtrl")); }
   std::filesystem::path root, previous;
};

} // namespace

TEST_F(FolderTreeTest, FoldersAreListedLazilyAndReportTheirPaths)
{
   GuiDirectoryTreeCtrl* dirs = tree();
   ASSERT_EQ(dirs->getVisibleItems().size(), 2u);
   const Item* a = dirs->getVisibleItems()[0];
   EXPECT_EQ(a->text, "a");
   EXPECT_EQ(a->value, "a");
   EXPECT_EQ(dirs->getVisibleItems()[1]->value, "empty");

   run("$paths = \"\"; Tree.setSelectedPath(\"a/b\");");
   // Every folder on the way is reported, outermost first, and not just the one asked for.
   EXPECT_EQ(run("return $paths;"), "a a/b");
   EXPECT_EQ(run("return Tree.getSelectedPath();"), "a/b");
   EXPECT_EQ(run("return Tree.setSelectedPath(\"a\");"), "0");

   // b has a sub-folder: a closed parent until opened; leaf has none.
   dirs->buildVisibleTree(false);
   // A plus marks a parent. a/b has one although its child c is not listed, so a folder is known
   // to have sub-folders before it is opened.
   std::vector<std::string> values;
   for (const Item* item : dirs->getVisibleItems())
      values.push_back(item->value + (dirs->isParent(item) ? "+" : ""));
   EXPECT_EQ(values, (std::vector<std::string>{"a+", "a/b+", "a/leaf", "empty"}));

   run("$paths = \"\";");
   const S32 leafRow = 2;
   dirs->onMouseDown(at(dirs, leafRow, textX(dirs, leafRow)));
   // A click reports the clicked row's path once, without its parent a, unlike the walk made by
   // setSelectedPath.
   EXPECT_EQ(run("return $paths SPC Tree.getSelectedPath();"), "a/leaf a/leaf");
}

TEST_F(FolderTreeTest, APathIsSelectedWholeWhateverScriptTheCallbackRunsAndMayDeleteTheTree)
{
   // A callback that calls script functions with arguments of their own.
   tree();
   // The nested call passes arguments of its own while the walk is under way. The walk must not
   // lose the rest of its path to them and still has to reach a/b/c.
   run("function note(%path, %extra) { $paths = trim($paths SPC %path); }"
       "function Tree::onSelectPath(%this, %path) { note(%path, \"written over\"); }"
       "$paths = \"\"; Tree.setSelectedPath(\"a/b/c\");");
   EXPECT_EQ(run("return $paths;"), "a a/b a/b/c");
   EXPECT_EQ(run("return Tree.getSelectedPath();"), "a/b/c");

   // One that deletes the tree at the first folder ends the walk there.
   run("function Tree::onSelectPath(%this, %path) { $paths = %path; %this.delete(); }"
       "Tree.setSelectedPath(\"a/leaf\");");
   // This callback assigns instead of appending, so a second call would have left "a/leaf". After
   // each callback the walk must therefore check that the tree still exists before touching it.
   EXPECT_EQ(run("return $paths SPC isObject(Tree);"), "a 0");
}

TEST_F(FolderTreeTest, AddPathToTreeReusesChildrenAndRefusesBadPaths)
{
   GuiDirectoryTreeCtrl* dirs = tree();
   // Removes the rows already listed from disk, so the ids read below start at 1 and belong to the
   // added paths alone.
   dirs->destroyTree();
   dirs->addPathToTree("a");
   dirs->addPathToTree("a/B");
   dirs->addPathToTree("a/b/c");
   dirs->addPathToTree("a//d");
   dirs->addPathToTree("a///e");
   std::vector<std::string> values;
   // Goes through the item slots, not the visible rows, so children of closed items count too. Ids
   // start at 1, hence the inclusive end, and an empty slot gives null.
   for (S32 id = 1; id <= dirs->getItemSlotCount(); ++id)
      if (const Item* item = dirs->getItem(id))
         values.push_back(item->value);
   // "a/b/c" reuses the item made for "a/B" because names match without case, so the first
   // spelling stays in "a/B/c". "a//d" becomes "a/d", while "a///e" gives an item whose value is
   // just "e".
   EXPECT_EQ(values, (std::vector<std::string>{"a", "a/B", "a/B/c", "a/d", "e"}));

   ConsoleCapture console;
   // An empty path, one that climbs out of the main folder and one of 1100 characters are each
   // refused with the same single message.
   dirs->addPathToTree("");
   dirs->addPathToTree("../outside");
   dirs->addPathToTree(std::string(1100, 'x').c_str());
   EXPECT_EQ(console.texts(), std::vector<std::string>(3, "GuiDirectoryTreeCtrl::addPathToTree - Invalid Path!"));
   EXPECT_EQ(run("return Tree.setSelectedPath(\"" + std::string(300, 'y') + "\");"), "0");
}
