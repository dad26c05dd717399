// GuiDirectoryTreeCtrl: the folder tree, filled at wake and listed lazily.
#include "gui/containers/guiDirectoryTreeCtrl.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/platformFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Builds a tree of folder paths, refilled at each waking and extended one level at a time as
// folders open. addPathToTree checks a path and finds its root, and addPathBelow then creates the
// missing items. An item's value, the full path, is the key by which paths are matched to items;
// its text is only the last name. Opening a virtual parent lists that folder from disk, while
// selecting one stores its path in mSelPath, which the next waking selects again. Script can run
// during a selection, so items are held by id across such calls and looked up again.
IMPLEMENT_CONOBJECT(GuiDirectoryTreeCtrl);

namespace {

// Lengths exclude the terminator, and a path of exactly the limit still passes, since the checks
// refuse only longer ones.
constexpr size_t kSelectLimit = 127;
constexpr size_t kWakeLimit = 511;
constexpr size_t kAddLimit = 1023;

/// The names of a folder's sub-folders, sorted (the user folder's and the
/// main folder's, once each).
std::vector<std::string> subFolders(const char* path)
{
   std::vector<std::string> names;
   walkDirectoryTree(path, 0, true, [&](const char* name) { names.emplace_back(name); });
   // std::unique drops only neighbouring duplicates, so the sort must come first: b, a, b becomes
   // a, b, b and then a, b.
   std::sort(names.begin(), names.end());
   names.erase(std::unique(names.begin(), names.end()), names.end());
   return names;
}

/// A ".." component would lead out of the main folder.
bool leavesMainFolder(const char* path)
{
   // Only a whole component counts: "a/../b" is caught, while "a..b" passes because neither side
   // of its dots is a slash or an end.
   for (const char* p = path; (p = std::strstr(p, "..")) != nullptr; p += 2)
      if ((p == path || p[-1] == '/') && (p[2] == '\0' || p[2] == '/'))
         return true;
   return false;
}

} // namespace

GuiDirectoryTreeCtrl::GuiDirectoryTreeCtrl()
{
   mSelPath = StringTable->insert("");
   mBounds.point.set(0, 0);
   mBounds.extent.set(200, 100);
   mDestroyOnSleep = false;
   mSupportMouseDragging = false;
   mMultipleSelections = false;
}

bool GuiDirectoryTreeCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // The image numbers 1 and 2 set in addPathBelow refer to this table, so a change of order here
   // needs one there.
   buildIconTable("common/ui/folder:common/ui/folder:common/ui/folder_closed");
   return true;
}

bool GuiDirectoryTreeCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Emptied first, because the fill below adds roots anew; the selection can be restored only
   // after the items exist again.
   destroyTree();
   const std::string main = getMainDirectory();
   if (main.find(';') == std::string::npos)
   {
      // The main folder's own sub-folders are the roots.
      for (const std::string& name : subFolders(main.c_str()))
         addPathToTree(name.c_str());
   }
   else
   {
      // Takes the pieces between semicolons. For "a;b" they start at 0 and 2, then start becomes
      // 4, past the size of 3, and the loop ends.
      for (size_t start = 0; start <= main.size();)
      {
         size_t end = main.find(';', start);
         if (end == std::string::npos)
            end = main.size();
         const std::string unit = main.substr(start, end - start);
         start = end + 1;
         if (unit.empty())
            continue;
         const std::string path = main + "/" + unit + "/";
         if (path.size() > kWakeLimit)
            continue;
         const std::vector<std::string> names = subFolders(path.c_str());
         if (names.empty())
            addPathToTree(path.c_str());
         for (const std::string& name : names)
            addPathToTree((unit + "/" + name).c_str());
      }
   }
   setSelectedPath(mSelPath);
   return true;
}

void GuiDirectoryTreeCtrl::addPathToTree(const char* path)
{
   if (!path || !path[0] || std::strlen(path) > kAddLimit || leavesMainFolder(path))
   {
      Con::errorf("GuiDirectoryTreeCtrl::addPathToTree - Invalid Path!");
      return;
   }
   const char* slash = std::strchr(path, '/');
   const std::string first = slash ? std::string(path, size_t(slash - path)) : std::string(path);
   const char* rest = slash ? slash + 1 : "";
   // With a root "a" present, "a/b/c" continues below it as "b/c"; with no such root the whole
   // path is passed on and "a" becomes a new root.
   for (Item* root = getRoot(); root; root = root->next)
      if (root->value == first)
      {
         addPathBelow(root, rest);
         return;
      }
   addPathBelow(nullptr, path);
}

void GuiDirectoryTreeCtrl::addPathBelow(Item* parent, const char* path)
{
   // A loop instead of the natural recursion: each level names the next.
   std::string remaining = path ? path : "";
   if (remaining.size() > kAddLimit)
      remaining.resize(kAddLimit);
   // An empty path adds nothing, which is what happens when addPathToTree is given just the name
   // of an existing root.
   bool more = path && path[0];
   while (more)
   {
      size_t start = remaining.empty() || remaining[0] != '/' ? 0 : 1;
      const size_t slash = remaining.find('/', start);
      const std::string name = remaining.substr(start, slash == std::string::npos
                                                          ? std::string::npos
                                                          : slash - start);
      const bool hasRest = slash != std::string::npos;
      const std::string rest = hasRest ? remaining.substr(slash + 1) : std::string();

      Item* item = nullptr;
      if (parent)
      {
         const std::string full = parent->value + "/" + name;
         // An existing child is reused whatever its case, so listing a folder that is already
         // partly filled makes no second item.
         for (Item* child = parent->child; child; child = child->next)
            if (strCompareNoCase(child->value.c_str(), full.c_str()) == 0)
            {
               item = child;
               break;
            }
         if (!item && !name.empty())
         {
            // The parent is about to have a real child, so it stops being virtual; onItemSelected
            // can set the flag again.
            parent->set(Item::VirtualParent, false);
            item = getItem(insertItem(parent->id, name.c_str(), "", "", 0, 1));
            if (item)
            {
               item->value = full;
               item->normalImage = 2;
               item->expandedImage = 1;
            }
         }
      }
      else
      {
         item = getItem(insertItem(0, name.c_str(), name.c_str(), "", 0, 1));
         if (item)
         {
            item->normalImage = 2;
            item->expandedImage = 1;
         }
      }
      // Only the last component is collapsed and checked for sub-folders, even if its item existed
      // before. "b/" ends at b too, as nothing follows its slash.
      if (item && rest.empty())
      {
         setExpanded(item, false);
         if (parent && hasSubDirectory(item->value.c_str()))
            item->set(Item::VirtualParent, true);
      }
      parent = item;
      remaining = rest;
      more = !rest.empty();
   }
}

bool GuiDirectoryTreeCtrl::onVirtualParentExpand(Item* item)
{
   if (!item || !isExpanded(item))
      return true;
   if (item->value.empty())
   {
      Con::errorf("GuiDirectoryTreeCtrl::onVirtualParentExpand - Unable to retrieve item value!");
      return false;
   }
   // The id outlives the pointer: the item is fetched again for each name and once more after the
   // loop.
   const S32 id = item->id;
   const std::vector<std::string> names = subFolders(item->value.c_str());
   for (const std::string& name : names)
      if (Item* again = getItem(id))
         addPathBelow(again, name.c_str());
   item = getItem(id);
   if (!item)
      return true;
   if (!names.empty())
      setExpanded(item, true);
   // Cleared even when no sub-folder was found, so an empty folder does not stay a virtual parent.
   item->set(Item::VirtualParent, false);
   buildVisibleTree(false);
   return true;
}

void GuiDirectoryTreeCtrl::onItemSelected(Item* item)
{
   // Id and value are copied before the callback, since its script may remove the item. A false
   // result returns before any member is touched.
   const S32 id = item->id;
   const std::string value = item->value;
   if (!raiseCallback("onSelectPath", value.c_str()))
      return;
   mSelPath = StringTable->insert(value.c_str());
   if (Item* again = getItem(id); again && hasSubDirectory(value.c_str()))
      again->set(Item::VirtualParent, true);
}

bool GuiDirectoryTreeCtrl::setSelectedPath(const char* text)
{
   if (!text || !text[0] || std::strlen(text) > kSelectLimit || leavesMainFolder(text))
      return false;
   // A copy: the text may be a script argument, which the script run by
   // onSelectPath writes over.
   const std::string copy(text);
   const char* path = copy.c_str();
   // A path that is no folder adds nothing, but the loop below still selects those of its levels
   // the tree already holds.
   if (isDirectory(path))
      addPathToTree(path);
   std::string acc;
   for (const char* p = path; *p;)
   {
      const char* slash = std::strchr(p, '/');
      const std::string component = slash ? std::string(p, size_t(slash - p)) : std::string(p);
      p = slash ? slash + 1 : p + std::strlen(p);
      if (component.empty())
         continue;
      acc += component;
      // Ids start at 1 and some slots may hold no item. The count is read again on each pass, as
      // the calls below can change the tree.
      for (S32 id = 1; id <= getItemSlotCount(); ++id)
      {
         Item* item = getItem(id);
         if (!item || strCompareNoCase(item->value.c_str(), acc.c_str()) != 0)
            continue;
         setExpanded(item, true);
         if (!Sim::survives(this, [&] { clearSelection(); }) ||
             !Sim::survives(this, [&] { setItemSelected(id, true); }))
            return false;
         // Ancestor ids are gathered before any is expanded, because expanding can add items and
         // the parent links should not be followed meanwhile.
         std::vector<S32> ancestors;
         if ((item = getItem(id)) != nullptr)
            for (Item* up = item->parent; up; up = up->parent)
               ancestors.push_back(up->id);
         for (S32 ancestor : ancestors)
            if (getItem(ancestor))
               setItemExpanded(ancestor, true);
         // The visible rows must be rebuilt after the expansions and before scrolling, so that the
         // item has a row to scroll to.
         buildVisibleTree(false);
         if ((item = getItem(id)) != nullptr && !Sim::survives(this, [&] { scrollVisible(item); }))
            return false;
      }
      acc += "/";
   }
   return false;
}

ConsoleMethod(GuiDirectoryTreeCtrl, getSelectedPath, const char*, 2, 2, "")
{
   return object->getSelectedPath();
}

// The count of 3 includes two leading entries, so argv[2] is the single script argument.
ConsoleMethod(GuiDirectoryTreeCtrl, setSelectedPath, bool, 3, 3, "")
{
   return object->setSelectedPath(argv[2]);
}
