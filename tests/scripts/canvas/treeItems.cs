// The tree view's items: ids and links, insertion and removal, expansion
// and the visible rows, editing, search, wanted selections that outlive
// the items, and the selection's callbacks.
exec("./canvasSteps.cs");
createCanvas("Trees");
new GuiControlProfile(GuiDefaultProfile) { fontType = "DejaVu Sans Mono"; fontSize = 14; };
new GuiControlProfile(TreeProfile) { bitmap = "ui/tree"; fontType = "DejaVu Sans Mono"; fontSize = 14; };
new GuiControlProfile(ScrollProfile) { bitmap = "ui/scroll"; };

function GuiTreeViewCtrl::onSelect(%this, %id) { echo("  onSelect " @ %id); }
function GuiTreeViewCtrl::onInspect(%this, %id) { echo("  onInspect " @ %id); }
function GuiTreeViewCtrl::onUnSelect(%this, %id) { echo("  onUnSelect " @ %id); }
function GuiTreeViewCtrl::onAddSelection(%this, %id) { echo("  onAddSelection " @ %id); }
function GuiTreeViewCtrl::onRemoveSelection(%this, %id) { echo("  onRemoveSelection " @ %id); }
function GuiTreeViewCtrl::onClearSelection(%this) { echo("  onClearSelection"); }
function GuiTreeViewCtrl::onDeleteSelection(%this) { echo("  onDeleteSelection"); }
function GuiTreeViewCtrl::onObjectDeleteCompleted(%this) { echo("  onObjectDeleteCompleted"); }
function GuiTreeViewCtrl::onTreeModified(%this) { echo("  onTreeModified"); }
function GuiTreeViewCtrl::onDefineIcons(%this) { return true; }

/// The whole tree through its links: "id:text", children in brackets.
function rows(%tree)
{
   return walk(%tree, %tree.getFirstRootItem(), "");
}
function walk(%tree, %id, %text)
{
   for (; %id != 0; %id = %tree.getNextSibling(%id))
   {
      %text = %text @ " " @ %id @ ":" @ %tree.getItemText(%id);
      %child = %tree.getChild(%id);
      if (%child != 0)
         %text = walk(%tree, %child, %text @ " (") @ " )";
   }
   return %text;
}

new GuiControl(Screen) {
   Extent = "1280 800";
   new GuiScrollCtrl(TreeScroll) {
      Profile = ScrollProfile;
      Position = "100 100";
      Extent = "400 400";
      new GuiTreeViewCtrl(Tree) { Profile = TreeProfile; destroyTreeOnSleep = false; };
   };
};
Canvas.setContent(Screen);

echo("fields: " @ Tree.tabSize SPC Tree.textOffset SPC Tree.fullRowSelect SPC Tree.itemHeight SPC
     Tree.destroyTreeOnSleep SPC Tree.MouseDragging SPC Tree.MultipleSelections SPC
     Tree.DeleteObjectAllowed SPC Tree.DragToItemAllowed SPC Tree.refreshRate);

echo("-- items and links");
echo("root " @ Tree.insertItem(0, "root") @ ", child " @ Tree.insertItem(1, "child", "v") @
     ", parent of 2: " @ Tree.getParent(2) @ ", value of 2: " @ Tree.getItemValue(2) @
     ", count " @ Tree.getItemCount());
echo("getChild(99) gives " @ Tree.getChild(99));
echo("getParent(0) gives " @ Tree.getParent(0) @ ", getNextSibling(-1) " @ Tree.getNextSibling(-1) @
     ", getPrevSibling(32768) " @ Tree.getPrevSibling(32768) @ ", getItemText(abc) \"" @
     Tree.getItemText("abc") @ "\"");
echo("bad parents: " @ Tree.insertItem(-1, "x") SPC Tree.insertItem(77, "x"));
Tree.insertItem(2, "grandchild");
Tree.insertItem(1, "second");
Tree.insertItem(0, "root2");
Tree.insertItem(0, "root3");
echo("tree:" @ rows(Tree));
echo("text to root of 3 with \"/\": " @ Tree.getTextToRoot(3, "/"));
echo("three rows of 20 while nothing is expanded: " @ Tree.getExtent());

echo("-- inserting under a collapsed parent does not rebuild the rows; under an expanded one it does");
%before = Tree.getExtent();
Tree.insertItem(4, "under collapsed");
echo("  rows after insert under collapsed 4: " @ Tree.getExtent() @ " (was " @ %before @ ")");
echo("  expandItem(2) " @ Tree.expandItem(2) @ " expands the ancestor 1 too; the rows wait for a build: " @ Tree.getExtent());
Tree.buildVisibleTree(false);
echo("  after the build: " @ Tree.getExtent());
echo("  expanding again gives " @ Tree.expandItem(2));
Tree.insertItem(2, "under expanded");
echo("  insert under expanded 2 rebuilds: " @ Tree.getExtent());
Tree.insertItem(0, "root4");
echo("  a root-level insert rebuilds: " @ Tree.getExtent());
echo("  expandItem(99) gives " @ Tree.expandItem(99));

echo("-- editing and finding");
echo("editItem(3) " @ Tree.editItem(3, "grand", "g") @ ": " @ Tree.getItemText(3) @ "/" @
     Tree.getItemValue(3) @ "; editItem(99) " @ Tree.editItem(99, "a", "b"));
echo("findItemByName(root3) " @ Tree.findItemByName("root3") @ ", (nothing) " @ Tree.findItemByName("nothing"));
echo("findItemByObjectId(1) on text items:");
echo("  gives " @ Tree.findItemByObjectId(1));

echo("-- removal");
echo("removeItem(2) " @ Tree.removeItem(2) @ " takes its subtree:" @ rows(Tree) @ ", count " @ Tree.getItemCount());
echo("getParent(3) of a removed id gives " @ Tree.getParent(3));
echo("removeItem(99) " @ Tree.removeItem(99));
echo("removing the first root makes the next root first: " @ Tree.removeItem(1) @ " first " @
     Tree.getFirstRootItem() @ rows(Tree));
Tree.removeAllChildren(6);
Tree.removeAllChildren(99);
echo("removeAllChildren(6) leaves 6 childless:" @ rows(Tree));

echo("-- wanted selections outlive the items");
Tree.addSelection(1);
Tree.addSelection(2);
echo("  ids 1 and 2 name no items: wanted " @ Tree.getSelectedItemList() @ "| selected " @ Tree.getSelectedItemsCount());
Tree.clear();
echo("  clear: count " @ Tree.getItemCount() @ ", first root " @ Tree.getFirstRootItem() @ ", wanted " @ Tree.getSelectedItemList());
Tree.insertItem(0, "again one");
Tree.insertItem(0, "again two");
Tree.insertItem(0, "again three");
echo("  new items 1 and 2 come back selected: " @ Tree.getSelectedItemsCount() @ ", list " @ Tree.getSelectedItemList());
Tree.clearSelection();
echo("  after clearSelection: " @ Tree.getSelectedItemsCount() @ ", list \"" @ Tree.getSelectedItemList() @ "\"");

echo("-- selecting");
echo("selectItem(1) " @ Tree.selectItem(1));
echo("addSelection of a selected item raises nothing and puts it in front again:");
Tree.addSelection(3);
Tree.addSelection(1);
echo("  list " @ Tree.getSelectedItemList() @ ", count " @ Tree.getSelectedItemsCount());
echo("removeSelection(3):");
Tree.removeSelection(3);
echo("selectItem(1, false) " @ Tree.selectItem(1, false) @ "; getSelectedItem still " @ Tree.getSelectedItem());
Tree.clearSelection();
echo("getSelectedItem after clearSelection: " @ Tree.getSelectedItem() @ ", object " @ Tree.getSelectedObject());
echo("with MultipleSelections false a second addSelection clears the first:");
Tree.MultipleSelections = false;
Tree.addSelection(1);
Tree.addSelection(2);
echo("  list " @ Tree.getSelectedItemList());
Tree.MultipleSelections = true;
Tree.clearSelection();

echo("-- a full selection list");
for (%i = 0; %i < 300; %i++)
   Tree.addSelection(10000 + %i);
%list = Tree.getSelectedItemList();
echo("  " @ getWordCount(%list) @ " of 300 ids fit");
Tree.clearSelection();

echo("-- children by value");
Tree.clear();
Tree.insertItem(0, "parent");
Tree.insertItem(1, "a", "Alpha");
Tree.insertItem(1, "b", "beta");
Tree.addChildSelectionByValue(1, "BETA");
Tree.addChildSelectionByValue(1, "gamma");
Tree.addChildSelectionByValue(99, "beta");
echo("  selected " @ Tree.getSelectedItemList());
Tree.removeChildSelectionByValue(1, "beta");
echo("  after removal \"" @ Tree.getSelectedItemList() @ "\"");
