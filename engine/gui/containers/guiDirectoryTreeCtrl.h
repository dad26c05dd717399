#pragma once
// GuiDirectoryTreeCtrl: a tree of the game's folders.  Every item is a text
// item whose text is one folder name and whose value is the folder's path
// relative to the main folder (a, a/b, a/b/c).  Sub-folders are listed
// lazily: a folder that has some is a virtual parent until it is first
// expanded.  Selecting a folder raises "onSelectPath" with its path.
//
// Paths never leave the main folder: a path with a ".." component, or
// longer than the tree's limits (127 characters to select, 511 for a folder
// listed at wake, 1023 for a path added), is refused.

#include "gui/containers/guiTreeViewCtrl.h"

class GuiDirectoryTreeCtrl : public GuiTreeViewCtrl
{
   typedef GuiTreeViewCtrl Parent;

public:
   GuiDirectoryTreeCtrl();
   DECLARE_CONOBJECT(GuiDirectoryTreeCtrl);

   bool onAdd() override;
   bool onWake() override;
   bool onVirtualParentExpand(Item* item) override;
   void onItemSelected(Item* item) override;

   void addPathToTree(const char* path);
   void addPathBelow(Item* parent, const char* path);
   /// Selects, expands and shows each level of the path in turn; always false.
   bool setSelectedPath(const char* path);
   StringTableEntry getSelectedPath() const { return mSelPath; }

private:
   StringTableEntry mSelPath;
};
