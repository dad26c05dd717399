// CreatorTree: nodes, the visible rows, mouse handling, row drawing and the
// script methods.
#include "editor/creatorTree.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "dgl/gFont.h"
#include "platform/platform.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_CONOBJECT(CreatorTree);

namespace {

const ColorI ItemColor(0, 0, 128, 255);
const ColorI GroupWithItemsColor(128, 0, 0, 255);

/// Depth first, each node before its children.
CreatorTree::Node* findBelow(const CreatorTree::Node& node, S32 id)
{
   // The starting node itself is not tested, so a caller that may mean that node has to compare it
   // first, as findNode does for the root.
   for (const auto& child : node.children)
   {
      if (child->id == id)
         return child.get();
      if (CreatorTree::Node* found = findBelow(*child, id))
         return found;
   }
   return nullptr;
}

// Returns the id of the first selected node in tree order, or -1 when there is none; the root
// itself is never reported.
S32 firstSelectedBelow(const CreatorTree::Node& node)
{
   for (const auto& child : node.children)
   {
      if (child->isSelected())
         return child->id;
      const S32 found = firstSelectedBelow(*child);
      if (found >= 0)
         return found;
   }
   return -1;
}

unsigned char lowerAscii(char c)
{
   // Going through unsigned char keeps bytes above 127 from turning negative; they fall outside A
   // to Z and come back unchanged.
   const unsigned char u = static_cast<unsigned char>(c);
   return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}

} // namespace

// --- nodes ---------------------------------------------------------------------------------

void CreatorTree::Node::setExpanded(bool expand)
{
   if (expand)
   {
      // A row shows only when all its ancestors are expanded, so opening a node opens the whole
      // path up to the root.
      if (parent)
         parent->setExpanded(true);
      flags |= Expanded;
      return;
   }
   // The root has no row to click open again, so it stays expanded; returning here leaves its
   // descendants untouched as well.
   if (flags & Root)
      return;
   // The whole subtree closes, so reopening this node shows only its direct children. Selection is
   // cleared along the way, so no hidden node below stays selected.
   for (auto& child : children)
      child->setExpanded(false);
   flags &= ~(Expanded | Selected);
}

bool CreatorTree::Node::hasItems() const
{
   // Subgroups count only through the items in them: a group holding nothing but empty groups has
   // no items.
   for (const auto& child : children)
      if (!child->isGroup() || child->hasItems())
         return true;
   return false;
}

bool CreatorTree::Node::isLastChild() const
{
   return !parent || parent->children.empty() || parent->children.back().get() == this;
}

CreatorTree::CreatorTree() { clear(); }

CreatorTree::Node* CreatorTree::createNode(const char* name, const char* value, bool group,
                                           Node* parent)
{
   auto node = std::make_unique<Node>();
   node->id = mNextNodeId++;
   // Names and values are interned in the string table, so the node stores pointers and frees no
   // text.
   node->name = name ? StringTable->insert(name) : nullptr;
   node->value = value ? StringTable->insert(value) : nullptr;
   if (group)
      node->flags |= Node::Group;
   if (!parent || !parent->isGroup())
      return nullptr; // the id stays used
   node->parent = parent;
   parent->children.push_back(std::move(node));
   // The parent owns the node through its child list. The returned pointer stays valid when that
   // list grows, because only the owning pointers move; clear ends its life.
   return parent->children.back().get();
}

void CreatorTree::clear()
{
   // The row list holds plain pointers into the tree, so it is emptied before the nodes are freed.
   mVisibleNodes.clear();
   mRoot.reset();
   // Numbering restarts, so the root has id 0 after every clear and the first node added gets 1.
   // Ids kept from before may then name other nodes.
   mNextNodeId = 0;
   auto root = std::make_unique<Node>();
   root->id = mNextNodeId++;
   root->flags = Node::Group | Node::Expanded | Node::Root;
   mRoot = std::move(root);
   setSize(Point2F(1, 0));
}

CreatorTree::Node* CreatorTree::findNode(S32 id) const
{
   if (mRoot->id == id)
      return mRoot.get();
   return findBelow(*mRoot, id);
}

S32 CreatorTree::addGroup(S32 parentId, const char* name)
{
   Node* parent = findNode(parentId);
   if (!parent || !parent->isGroup())
      return -1;
   // Names are compared without regard to case, so asking for "Walls" and then "walls" under one
   // parent returns the same id and leaves the rows alone.
   for (const auto& child : parent->children)
      if (child->name && strCompareNoCase(child->name, name) == 0)
         return child->id;
   Node* node = createNode(name, nullptr, true, parent);
   // The node is not null here, since createNode refuses only a missing or non-group parent and
   // both were ruled out above. Rebuilding the rows also clears the selection of every visible
   // node.
   buildVisibleList();
   return node->id;
}

S32 CreatorTree::addItem(S32 parentId, const char* name, const char* value)
{
   Node* parent = findNode(parentId);
   if (!parent || !parent->isGroup())
      return -1;
   // Unlike groups, items are not checked for duplicates: adding the same name twice makes two
   // rows with different ids.
   Node* node = createNode(name, value, false, parent);
   buildVisibleList();
   return node->id;
}

// Matches names made of one lead character followed by the stem, ignoring case; whatever follows
// the stem is free. Lead "b" and stem "tower" match "BTower01": the first letters agree and
// "Tower" equals the stem. "btow" fails, having 4 characters where 6 are needed. Only the first
// character of lead is read.
bool CreatorTree::fileNameMatch(const char* lead, const char* stem, const char* fileName)
{
   const size_t stemLength = std::strlen(stem);
   if (std::strlen(fileName) < stemLength + 1)
      return false;
   if (lowerAscii(lead[0]) != lowerAscii(fileName[0]))
      return false;
   return strCompareNoCaseN(fileName + 1, stem, stemLength) == 0;
}

S32 CreatorTree::getSelected() const { return firstSelectedBelow(*mRoot); }

// --- rows ----------------------------------------------------------------------------------

void CreatorTree::buildVisibleList()
{
   mMaxRowWidth = 0;
   mVisibleNodes.clear();
   GFont* font = mProfile ? mProfile->mFont : nullptr;
   auto walk = [&](auto&& self, Node& node, S32 depth) -> void {
      // A collapsed node contributes no rows for its children. The root is always expanded, so the
      // top level is always listed, at depth 0.
      if (!node.isExpanded())
         return;
      for (auto& child : node.children)
      {
         // Every rebuild deselects the rows it lists, so a caller that wants a selection must set
         // it afterwards.
         child->flags &= ~Node::Selected;
         child->tabLevel = depth;
         mVisibleNodes.push_back(child.get());
         // The width covers the indent, one further tab for the box or branch, the text offset and
         // the text: at depth 1 with tabs of 11, a 60-wide name needs 82 plus the offset. Without
         // a font the width stays 0.
         if (font && child->name)
            mMaxRowWidth = std::max(mMaxRowWidth, (depth + 1) * mTabWidth +
                                                      S32(font->getTextWidth(child->name)) +
                                                      mTextOffset);
         // Double-clicking an item can set its Expanded flag, but only groups are descended into,
         // so the flag has no effect on the rows.
         if (child->isGroup())
            self(self, *child, depth + 1);
      }
   };
   walk(walk, *mRoot, 0);
   mCellSize.set(F32(mMaxRowWidth + 1), 11);
   setSize(Point2F(1, F32(mVisibleNodes.size())));
}

bool CreatorTree::onWake()
{
   if (!Parent::onWake())
      return false;
   // The tab width must be set before the rebuild, which uses it to measure the rows.
   mTabWidth = 11;
   buildVisibleList();
   return true;
}

void CreatorTree::onMouseDown(const GuiEvent& event)
{
   const Point2F p = globalToLocalCoord(event.mousePoint);
   bool doubleClick = event.mouseClickCount > 1;
   // Negative positions are caught before the division, because conversion to an integer cuts
   // toward zero: -5 / 11 would give row 0. A y of 25 gives row 2.
   const S32 row = p.y >= 0 ? S32(p.y / mCellSize.y) : -1;
   const S32 column = S32(p.x / mCellSize.x);
   if (p.x < 0 || column < 0 || column >= S32(mSize.x) || row < 0 || row >= S32(mSize.y) ||
       row >= S32(mVisibleNodes.size()))
      return;
   Node* node = mVisibleNodes[row];
   const F32 indent = F32(mTabWidth * node->tabLevel);
   if (p.x < indent)
      return;
   // The expand box reacts across one tab width after the indent: at level 2 with tabs of 11 that
   // is x from 22 to 33. Here a single click is enough, while elsewhere on the row toggling takes
   // a double click.
   if (node->isGroup() && !node->children.empty() && p.x <= indent + mTabWidth)
   {
      node->setExpanded(!node->isExpanded());
      buildVisibleList();
      doubleClick = false;
   }
   else if (doubleClick)
      node->setExpanded(!node->isExpanded());
   // The rebuild comes before the selection because it clears the flag on the visible rows, which
   // also drops the previous selection. The node pointer stays valid, as only the row list is
   // refilled.
   buildVisibleList();
   node->flags |= Node::Selected;
}

void CreatorTree::onMouseUp(const GuiEvent&) { onAction(); }

void CreatorTree::onMouseDragged(const GuiEvent&) {}

void CreatorTree::onRenderCell(Point2F offset, Point2I cell, bool, bool)
{
   if (cell.y < 0 || cell.y >= S32(mVisibleNodes.size()) || !mProfile)
      return;
   const Node& node = *mVisibleNodes[cell.y];
   const GuiControlProfile& profile = *mProfile;
   const F32 x0 = offset.x + F32(mTabWidth * node.tabLevel), y0 = offset.y;
   const Point2F box(x0 + 2, y0 + 1);
   auto line = [&](F32 x1, F32 y1, F32 x2, F32 y2) {
      drawLine(S32(x1), S32(y1), S32(x2), S32(y2), profile.mFontColor);
   };

   if (node.isGroup())
   {
      drawRectFillPoints(box, box + Point2F(8, 8), profile.mFillColor);
      drawRectOutlinePoints(box, box + Point2F(8, 8), profile.mFontColor);
      // The horizontal stroke alone reads as a minus on an open group; a collapsed one gets the
      // vertical stroke too, making a plus.
      line(box.x + 2, box.y + 4, box.x + 7, box.y + 4);
      if (!node.isExpanded())
         line(box.x + 4, box.y + 2, box.x + 4, box.y + 7);
   }
   else
   {
      line(box.x + 4, y0 + 5, box.x + 9, y0 + 5);
      // The branch of a last child stops at its own horizontal stroke, at y0 + 5. Other children
      // carry it on to y0 + 11, the bottom of the row, so it joins the next sibling.
      if (node.isLastChild())
         line(box.x + 4, box.y - 2, box.x + 4, box.y + 4);
      else
         line(box.x + 4, box.y - 6, box.x + 4, box.y + 10);
   }

   // Each ancestor with later siblings needs its branch carried through this row, or the line
   // would break beside its open subtree. The x matches that ancestor's own branch: 6 past its
   // indent. The root is left out because it has no row.
   for (const Node* ancestor = node.parent; ancestor && !(ancestor->flags & Node::Root);
        ancestor = ancestor->parent)
      if (!ancestor->isLastChild())
      {
         const F32 x = offset.x + F32(mTabWidth * ancestor->tabLevel) + 6;
         line(x, y0 - 2, x, y0 + 11);
      }

   if (!node.name || !mFont)
      return;
   // Selection wins over the other colours; an unselected group gets its own colour only if an
   // item lies somewhere below it, and an empty one uses the profile's font colour.
   const ColorI& color = node.isSelected()   ? profile.mFontColorHL
                         : !node.isGroup()  ? ItemColor
                         : node.hasItems()  ? GroupWithItemsColor
                                            : profile.mFontColor;
   drawText(mFont,
            Point2F(offset.x + F32(mTextOffset + (node.tabLevel + 1) * mTabWidth), y0),
            node.name, &color);
}

// --- script methods ------------------------------------------------------------------------

ConsoleMethod(CreatorTree, addGroup, S32, 4, 4, "")
{
   return object->addGroup(strToInt(argv[2]), argv[3]);
}

ConsoleMethod(CreatorTree, addItem, S32, 5, 5, "")
{
   return object->addItem(strToInt(argv[2]), argv[3], argv[4]);
}

ConsoleMethod(CreatorTree, fileNameMatch, bool, 5, 5, "")
{
   return CreatorTree::fileNameMatch(argv[2], argv[3], argv[4]);
}

ConsoleMethod(CreatorTree, getSelected, S32, 2, 2, "")
{
   return object->getSelected();
}

ConsoleMethod(CreatorTree, isGroup, bool, 3, 3, "")
{
   const CreatorTree::Node* node = object->findNode(strToInt(argv[2]));
   // An unknown id gives false, just as an item does.
   return node && node->isGroup();
}

ConsoleMethod(CreatorTree, getName, const char*, 3, 3, "")
{
   const CreatorTree::Node* node = object->findNode(strToInt(argv[2]));
   // An unknown id and a node without a name, such as the root, both give an empty string.
   return node && node->name ? node->name : "";
}

ConsoleMethod(CreatorTree, getValue, const char*, 3, 3, "")
{
   const CreatorTree::Node* node = object->findNode(strToInt(argv[2]));
   return node && node->value ? node->value : "";
}

ConsoleMethod(CreatorTree, clear, void, 2, 2, "")
{
   object->clear();
}

ConsoleMethod(CreatorTree, getParent, S32, 3, 3, "")
{
   const CreatorTree::Node* node = object->findNode(strToInt(argv[2]));
   // Top-level nodes answer 0, the id of the root; the root itself and unknown ids answer -1.
   return node && node->parent ? node->parent->id : -1;
}
