// GuiMenuBar: the menu and item records and the script methods that build
// and change them.
#include "editor/guiMenuBar.h"

#include "console/console.h"
#include "platform/platform.h"

#include <algorithm>

namespace {

// A null pointer and an empty text both give false, since the terminating zero is no digit. A
// leading minus gives false too, so "-5" is compared as text and a record with a negative id
// cannot be reached by its number.
bool beginsWithDigit(const char* text) { return text && isDigitChar(U8(text[0])); }

/// The record named by an argument: an id when it begins with a digit, else
/// a text compared ignoring case.
template <class Record>
Record* lookUp(const std::vector<std::unique_ptr<Record>>& list, const char* name)
{
   if (!name)
      return nullptr;
   // Decided once for the whole search: "12" compares ids only and would pass over a record whose
   // text is "12", while "File" compares texts only.
   const bool byId = beginsWithDigit(name);
   const S32 id = byId ? strToInt(name) : 0;
   for (const std::unique_ptr<Record>& record : list)
      if (byId ? record->id == id : strCompareNoCase(record->text.c_str(), name) == 0)
         return record.get();
   return nullptr;
}

} // namespace

// --- records ----------------------------------------------------------------------------------

GuiMenuBar::Menu* GuiMenuBar::findMenu(const char* text) { return lookUp(mMenus, text); }

GuiMenuBar::MenuItem* GuiMenuBar::findMenuItem(Menu* menu, const char* text)
{
   // A null menu gives null rather than a crash, so the result of findMenu can be handed on
   // unchecked, as setSubmenuItemChecked does through findSubmenuItem.
   return menu ? lookUp(menu->items, text) : nullptr;
}

GuiMenuBar::MenuItem* GuiMenuBar::findSubmenuItem(Menu* menu, const char* itemText,
                                                  const char* submenuItemText)
{
   MenuItem* item = findMenuItem(menu, itemText);
   // The flag decides, not the list: items left in submenuItems after the submenu state was
   // switched off cannot be found until it is switched on again.
   if (!item || !item->hasSubmenu)
      return nullptr;
   return lookUp(item->submenuItems, submenuItemText);
}

bool GuiMenuBar::menuExists(const Menu* menu) const
{
   // Compares addresses and never follows the argument, so a pointer held across a script callback
   // can be tested here even when its menu has been freed.
   return std::any_of(mMenus.begin(), mMenus.end(),
                      [menu](const std::unique_ptr<Menu>& m) { return m.get() == menu; });
}

bool GuiMenuBar::itemExists(const MenuItem* item) const
{
   // Searches both levels, since a held pointer may be a drop-down item or a submenu item. As in
   // menuExists the argument is only compared, not followed.
   for (const std::unique_ptr<Menu>& menu : mMenus)
      for (const std::unique_ptr<MenuItem>& entry : menu->items)
      {
         if (entry.get() == item)
            return true;
         for (const std::unique_ptr<MenuItem>& sub : entry->submenuItems)
            if (sub.get() == item)
               return true;
      }
   return false;
}

void GuiMenuBar::forgetItem(const MenuItem* item)
{
   // Call this before the record is freed, because the loop below still reads its submenu items.
   // Both levels are compared, so removing an item also clears a pointer to one of its children.
   if (mHoverSubmenuItem == item)
      mHoverSubmenuItem = nullptr;
   for (const std::unique_ptr<MenuItem>& sub : item->submenuItems)
      if (mHoverSubmenuItem == sub.get())
         mHoverSubmenuItem = nullptr;
}

GuiMenuBar::Menu* GuiMenuBar::addMenu(const char* text, S32 id)
{
   auto menu = std::make_unique<Menu>();
   menu->text = text;
   menu->id = id;
   // Records are held by unique_ptr, so growing the vector moves the owners but not the records:
   // Menu pointers such as mPressedMenu stay valid when menus are added.
   mMenus.push_back(std::move(menu));
   mLayoutDirty = true;
   return mMenus.back().get();
}

namespace {

std::unique_ptr<GuiMenuBar::MenuItem> makeItem(const char* text, S32 id, const char* accelerator,
                                               S32 checkGroup)
{
   auto item = std::make_unique<GuiMenuBar::MenuItem>();
   // The text must not be null: it is copied into a string here and its first character is read
   // below.
   item->text = text;
   item->id = id;
   // A null accelerator becomes the empty string, which stands for none; makeList then reserves no
   // width for it.
   item->accelerator = accelerator ? accelerator : "";
   item->checkGroup = checkGroup;
   // A separator ("-") cannot be chosen until script enables it.
   item->enabled = text[0] != '-';
   return item;
}

} // namespace

GuiMenuBar::MenuItem* GuiMenuBar::addMenuItem(Menu* menu, const char* text, S32 id,
                                              const char* accelerator, S32 checkGroup)
{
   // Only the record changes. A drop-down that is already open keeps the rows makeList gave it,
   // and the new item appears at the next opening.
   menu->items.push_back(makeItem(text, id, accelerator, checkGroup));
   return menu->items.back().get();
}

GuiMenuBar::MenuItem* GuiMenuBar::addSubmenuItem(Menu* menu, MenuItem* item, const char* text,
                                                 S32 id, const char* accelerator, S32 checkGroup)
{
   item->submenuItems.push_back(makeItem(text, id, accelerator, checkGroup));
   // closeSubmenuPopup needs this link to name the menu in its report and skips the report when it
   // is null. Items added by addMenuItem leave it null, because closeDropDown takes the menu from
   // mPressedMenu.
   item->submenuItems.back()->parentMenu = menu;
   return item->submenuItems.back().get();
}

void GuiMenuBar::removeMenuItem(Menu* menu, MenuItem* item)
{
   // Searches the drop-down level only, so a submenu item passed here is not found and nothing is
   // removed.
   auto it = std::find_if(menu->items.begin(), menu->items.end(),
                          [item](const std::unique_ptr<MenuItem>& i) { return i.get() == item; });
   if (it == menu->items.end())
      return;
   // Forget first, erase second: erasing frees the item and its submenu items, and forgetItem
   // reads both.
   forgetItem(item);
   menu->items.erase(it);
}

void GuiMenuBar::clearMenuItems(Menu* menu)
{
   // The vector must stay whole during this loop; the records are freed together once no hover
   // pointer refers to them.
   for (const std::unique_ptr<MenuItem>& item : menu->items)
      forgetItem(item.get());
   menu->items.clear();
}

void GuiMenuBar::clearSubmenuItems(MenuItem* item)
{
   for (const std::unique_ptr<MenuItem>& sub : item->submenuItems)
      forgetItem(sub.get());
   item->submenuItems.clear();
}

void GuiMenuBar::clearMenus()
{
   // Goes through clearMenuItems so that the hovered item is forgotten as well; freeing the menus
   // alone would leave mHoverSubmenuItem dangling.
   for (const std::unique_ptr<Menu>& menu : mMenus)
      clearMenuItems(menu.get());
   mMenus.clear();
   // Both point into the records just freed. onAction relies on this reset: a callback that clears
   // the menus leaves mPressedMenu different from the menu it was opening.
   mPressedMenu = nullptr;
   mHoverMenu = nullptr;
   mLayoutDirty = true;
}

void GuiMenuBar::setItemChecked(ItemList& siblings, MenuItem* item, bool checked)
{
   // Unchecking drops whatever bitmap the item had, not just the check mark, because the check
   // mark is held in the same field. The other members of its group are left as they are.
   if (!checked)
   {
      item->bitmapIndex = -1;
      return;
   }
   // Group -1 means no group, so such items are checked independently. In a group checking works
   // like radio buttons: with A and B in group 2 and A checked, checking B sets A to -1 and B to
   // the check mark. Siblings that show another bitmap keep it.
   if (item->checkGroup != -1)
      for (const std::unique_ptr<MenuItem>& other : siblings)
         if (other->checkGroup == item->checkGroup &&
             other->bitmapIndex == mCheckmarkBitmapIndex)
            other->bitmapIndex = -1;
   item->bitmapIndex = mCheckmarkBitmapIndex;
}

void GuiMenuBar::setMenuMargins(S32 horizontal, S32 vertical, S32 bitmapToText)
{
   // The titles keep their places until something else asks for a layout.
   mHorizontalMargin = horizontal;
   mVerticalMargin = vertical;
   mBitmapMargin = bitmapToText;
}

// --- script methods -------------------------------------------------------------------------

namespace {

/// The menu of an argument, or one error naming the method.
GuiMenuBar::Menu* menuFor(GuiMenuBar* bar, const char* name, const char* method)
{
   // Null tells the caller that the error is already printed, so it just returns.
   GuiMenuBar::Menu* menu = bar->findMenu(name);
   if (!menu)
      Con::errorf("Cannot find menu %s for %s.", name, method);
   return menu;
}

/// The menu and the item of two arguments, or one error.
GuiMenuBar::MenuItem* itemFor(GuiMenuBar* bar, const char* menuName, const char* itemName,
                              const char* method, GuiMenuBar::Menu** menuOut = nullptr)
{
   GuiMenuBar::Menu* menu = menuFor(bar, menuName, method);
   if (!menu)
      return nullptr;
   GuiMenuBar::MenuItem* item = bar->findMenuItem(menu, itemName);
   if (!item)
      Con::errorf("Cannot find menu item %s for %s.", itemName, method);
   // Set as soon as the menu is known, even when the item was not found; callers therefore test
   // the returned item before using the menu.
   if (menuOut)
      *menuOut = menu;
   return item;
}

} // namespace

ConsoleMethod(GuiMenuBar, clearMenus, void, 2, 2, "")
{
   object->clearMenus();
}

ConsoleMethod(GuiMenuBar, setMenuMargins, void, 5, 5, "")
{
   object->setMenuMargins(strToInt(argv[2]), strToInt(argv[3]), strToInt(argv[4]));
}

ConsoleMethod(GuiMenuBar, addMenu, void, 4, 4, "")
{
   // Script arguments start at argv[2]. A text such as "3D" must be refused because lookUp would
   // read it as an id and never match it as text.
   if (beginsWithDigit(argv[2]))
   {
      Con::errorf("Cannot add menu %s (id = %s).  First character of a menu's text cannot be a "
                  "digit.",
                  argv[2], argv[3]);
      return;
   }
   object->addMenu(argv[2], strToInt(argv[3]));
}

ConsoleMethod(GuiMenuBar, addMenuItem, void, 5, 7, "")
{
   if (beginsWithDigit(argv[3]))
   {
      Con::errorf("Cannot add menu item %s (id = %s).  First character of a menu item's text "
                  "cannot be a digit.",
                  argv[3], argv[4]);
      return;
   }
   GuiMenuBar::Menu* menu = menuFor(object, argv[2], "addMenuItem");
   if (!menu)
      return;
   // The last two arguments are optional: without them the item gets no accelerator and check
   // group -1, which is no group.
   object->addMenuItem(menu, argv[3], strToInt(argv[4]), argc > 5 ? argv[5] : "",
                       argc > 6 ? strToInt(argv[6]) : -1);
}

ConsoleMethod(GuiMenuBar, setMenuItemEnable, void, 5, 5, "")
{
   // A disabled item still gets a row, drawn inactive, but closeDropDown does not report it. This
   // is also how script can enable a separator.
   if (GuiMenuBar::MenuItem* item = itemFor(object, argv[2], argv[3], "setMenuItemEnable"))
      item->enabled = strToBool(argv[4]);
}

ConsoleMethod(GuiMenuBar, setCheckmarkBitmapIndex, void, 3, 3, "")
{
   // Set this before checking items: checked items store the index itself, and setItemChecked
   // recognises checked siblings by comparing with the current value.
   object->setCheckmarkBitmapIndex(strToInt(argv[2]));
}

ConsoleMethod(GuiMenuBar, setMenuItemChecked, void, 5, 5, "")
{
   // Filled by itemFor and read only when an item came back; the item's siblings, which its check
   // group spans, are the items of this menu.
   GuiMenuBar::Menu* menu = nullptr;
   if (GuiMenuBar::MenuItem* item =
          itemFor(object, argv[2], argv[3], "setMenuItemChecked", &menu))
      object->setItemChecked(menu->items, item, strToBool(argv[4]));
}

ConsoleMethod(GuiMenuBar, setMenuText, void, 4, 4, "")
{
   if (beginsWithDigit(argv[3]))
   {
      Con::errorf("Cannot name menu %s to %s.  First character of a menu's text cannot be a "
                  "digit.",
                  argv[2], argv[3]);
      return;
   }
   if (GuiMenuBar::Menu* menu = menuFor(object, argv[2], "setMenuText"))
   {
      // A title's width can follow its text, so the titles have to be laid out again.
      menu->text = argv[3];
      object->markLayoutDirty();
   }
}

ConsoleMethod(GuiMenuBar, setMenuBitmapIndex, void, 6, 6, "")
{
   if (GuiMenuBar::Menu* menu = menuFor(object, argv[2], "setMenuBitmapIndex"))
   {
      menu->bitmapIndex = strToInt(argv[3]);
      menu->bitmapOnly = strToBool(argv[4]);
      menu->drawBorder = strToBool(argv[5]);
      object->markLayoutDirty();
   }
}

ConsoleMethod(GuiMenuBar, setMenuVisible, void, 4, 4, "")
{
   if (GuiMenuBar::Menu* menu = menuFor(object, argv[2], "setMenuVisible"))
   {
      // Affects the title only; the items keep their own visible flags.
      menu->visible = strToBool(argv[3]);
      object->markLayoutDirty();
      object->setUpdate();
   }
}

ConsoleMethod(GuiMenuBar, setMenuItemText, void, 5, 5, "")
{
   if (beginsWithDigit(argv[4]))
   {
      Con::errorf("Cannot name menu item %s to %s.  First character of a menu item's text "
                  "cannot be a digit.",
                  argv[3], argv[4]);
      return;
   }
   if (GuiMenuBar::MenuItem* item = itemFor(object, argv[2], argv[3], "setMenuItemText"))
      item->text = argv[4];
}

ConsoleMethod(GuiMenuBar, setMenuItemVisible, void, 5, 5, "")
{
   // A hidden item gets no row, and visibleItem skips it when a row is turned back into an item,
   // so both sides number the rows alike.
   if (GuiMenuBar::MenuItem* item = itemFor(object, argv[2], argv[3], "setMenuItemVisible"))
      item->visible = strToBool(argv[4]);
}

ConsoleMethod(GuiMenuBar, setMenuItemBitmap, void, 5, 5, "")
{
   if (GuiMenuBar::MenuItem* item = itemFor(object, argv[2], argv[3], "setMenuItemBitmap"))
      item->bitmapIndex = strToInt(argv[4]);
}

ConsoleMethod(GuiMenuBar, removeMenuItem, void, 4, 4, "")
{
   // The menu is needed besides the item because the menu owns it and has to erase it.
   GuiMenuBar::Menu* menu = nullptr;
   if (GuiMenuBar::MenuItem* item = itemFor(object, argv[2], argv[3], "removeMenuItem", &menu))
      object->removeMenuItem(menu, item);
}

ConsoleMethod(GuiMenuBar, clearMenuItems, void, 3, 3, "")
{
   // Unlike most methods here, an unknown menu is passed over without an error; removeMenu does
   // the same.
   if (GuiMenuBar::Menu* menu = object->findMenu(argv[2]))
      object->clearMenuItems(menu);
}

ConsoleMethod(GuiMenuBar, removeMenu, void, 3, 3, "")
{
   // The title stays: only clearMenus takes titles away.
   if (GuiMenuBar::Menu* menu = object->findMenu(argv[2]))
   {
      object->clearMenuItems(menu);
      object->markLayoutDirty();
   }
}

ConsoleMethod(GuiMenuBar, setMenuItemSubmenuState, void, 5, 5, "")
{
   GuiMenuBar::Menu* menu = menuFor(object, argv[2], "setMenuItemSubmenuState");
   if (!menu)
      return;
   GuiMenuBar::MenuItem* item = object->findMenuItem(menu, argv[3]);
   if (!item)
   {
      Con::errorf("Cannot find menuitem %s for setMenuItemSubmenuState.", argv[3]);
      return;
   }
   // Only the flag changes. Switching it off keeps the submenu items, but the row loses its mark
   // and opens nothing; switching it back on brings them back.
   item->hasSubmenu = strToBool(argv[4]);
}

ConsoleMethod(GuiMenuBar, addSubmenuItem, void, 6, 8, "")
{
   if (beginsWithDigit(argv[4]))
   {
      Con::errorf("Cannot add submenu item %s (id = %s).  First character of a menu item's text "
                  "cannot be a digit.",
                  argv[4], argv[5]);
      return;
   }
   GuiMenuBar::Menu* menu = menuFor(object, argv[2], "addMenuItem");
   if (!menu)
      return;
   GuiMenuBar::MenuItem* item = object->findMenuItem(menu, argv[3]);
   if (!item)
   {
      Con::errorf("Cannot find menuitem %s for addSubmenuItem.", argv[3]);
      return;
   }
   // The submenu must be switched on with setMenuItemSubmenuState before items can be added to it.
   if (!item->hasSubmenu)
   {
      Con::errorf("GuiMenuBar::addSubmenuItem: Attempting to add menuitem '%s' to an invalid "
                  "submenu",
                  argv[4]);
      return;
   }
   object->addSubmenuItem(menu, item, argv[4], strToInt(argv[5]), argc > 6 ? argv[6] : "",
                          argc > 7 ? strToInt(argv[7]) : -1);
}

ConsoleMethod(GuiMenuBar, clearSubmenuItems, void, 4, 4, "")
{
   GuiMenuBar::Menu* menu = menuFor(object, argv[2], "clearSubmenuItems");
   if (!menu)
      return;
   GuiMenuBar::MenuItem* item = object->findMenuItem(menu, argv[3]);
   if (!item)
   {
      Con::errorf("Cannot find menuitem %s for clearSubmenuItems.", argv[3]);
      return;
   }
   if (!item->hasSubmenu)
   {
      Con::errorf("GuiMenuBar::clearSubmenuItems: Attempting to clear an invalid submenu");
      return;
   }
   // The submenu state stays on. While the list is empty, onDropDownHover opens nothing for this
   // row.
   object->clearSubmenuItems(item);
}

ConsoleMethod(GuiMenuBar, setSubmenuItemChecked, void, 6, 6, "")
{
   GuiMenuBar::MenuItem* item = itemFor(object, argv[2], argv[3], "setSubmenuItemChecked");
   if (!item)
      return;
   // The item was found above, so the menu exists and this second lookup finds the same one. An
   // item without a submenu ends in the same error as an unknown submenu item.
   GuiMenuBar::MenuItem* sub = item->hasSubmenu ? object->findSubmenuItem(
                                                     object->findMenu(argv[2]), argv[3], argv[4])
                                                : nullptr;
   if (!sub)
   {
      Con::errorf("Cannot find submenu item %s for setSubmenuItemChecked.", argv[4]);
      return;
   }
   // The group is searched among this item's submenu items only, so equal group numbers in the
   // drop-down or in another submenu do not affect each other.
   object->setItemChecked(item->submenuItems, sub, strToBool(argv[5]));
}
