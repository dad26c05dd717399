#pragma once
// CreatorTree: the world editor's object palette, a one-column tree of
// groups (folders that open and close) and items (leaves that carry a value
// text for script).  Script fills it (addGroup, addItem) and reads the
// selection; a mouse release runs the control's action.
//
// Ids count up from 1 after each clear (the invisible root is 0) and are
// never reused until the next clear.  Groups start collapsed; the root is
// always expanded.  Every rebuild of the visible rows clears the selection
// of the nodes it lists, so adding a node from script deselects; collapsing
// a group collapses and deselects its whole subtree.  Rows are drawn with
// plus and minus boxes and tree lines; a name is dark blue for an item, dark
// red for a group holding an item anywhere below it, the profile's font
// colour for other groups and its highlight font colour when selected.
//
// fileNameMatch(lead, stem, fileName) sorts files into the palette: true
// when fileName starts with lead's first letter and its characters after the
// first begin with the stem (letters compared without case).

#include "gui/containers/guiCellArrayCtrl.h"

#include <memory>
#include <vector>

class CreatorTree : public GuiArrayCtrl
{
   typedef GuiArrayCtrl Parent;

public:
   struct Node
   {
      enum Flags : U32
      {
         Group = 1 << 0,
         Expanded = 1 << 1,
         Selected = 1 << 2,
         Root = 1 << 3,
      };

      U32 flags = 0;
      S32 id = 0;
      S32 tabLevel = 0;
      Node* parent = nullptr;
      std::vector<std::unique_ptr<Node>> children;
      StringTableEntry name = nullptr;
      StringTableEntry value = nullptr;

      bool isGroup() const { return flags & Group; }
      bool isExpanded() const { return flags & Expanded; }
      bool isSelected() const { return flags & Selected; }
      /// Expanding opens every ancestor first; collapsing (never the root)
      /// collapses the children first and deselects.
      void setExpanded(bool expand);
      /// An item anywhere below.
      bool hasItems() const;
      bool isLastChild() const;
   };

   CreatorTree();
   DECLARE_CONOBJECT(CreatorTree);

   bool onWake() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onRenderCell(Point2F offset, Point2I cell, bool selected, bool mouseOver) override;

   /// An existing child group of that name (any case) is returned; -1 when
   /// the parent is missing or no group.
   S32 addGroup(S32 parentId, const char* name);
   S32 addItem(S32 parentId, const char* name, const char* value);
   static bool fileNameMatch(const char* lead, const char* stem, const char* fileName);
   S32 getSelected() const;
   Node* findNode(S32 id) const;
   void clear();
   void buildVisibleList();

private:
   Node* createNode(const char* name, const char* value, bool group, Node* parent);

   S32 mNextNodeId = 0;
   std::unique_ptr<Node> mRoot;
   std::vector<Node*> mVisibleNodes;
   S32 mTabWidth = 11;
   S32 mMaxRowWidth = 0;
   S32 mTextOffset = 5;
};
