// The folder tree selects a path one folder at a time and tells the script
// of each ("onSelectPath"); a callback that runs script of its own, or that
// deletes the tree, does not cut the walk short or outlive the tree.
// Asleep (no canvas here) the tree has no rows to scroll to, and says so.
new GuiScrollCtrl(Scroll) { new GuiDirectoryTreeCtrl(Tree); };
function noteFolder(%path, %other) { echo("  onSelectPath " @ %path); }
function Tree::onSelectPath(%this, %path) { noteFolder(%path, "an argument of its own"); }

echo("a path four folders deep:");
echo("  result " @ Tree.setSelectedPath("folders/a/b/c"));
echo("  selected " @ Tree.getSelectedPath());

echo("a callback that deletes the tree at the first folder:");
function Tree::onSelectPath(%this, %path) { echo("  onSelectPath " @ %path); %this.delete(); }
Tree.setSelectedPath("folders/a");
echo("  the tree exists: " @ isObject(Tree));
