#pragma once
// GuiMenuBar: the tools' desktop-style menu bar.  A strip of titles, each
// owning a list of items that drops down when the title is pressed; an item
// may open a submenu of its own items beside the drop-down.
//
// Records: the bar owns its menus, a menu owns its items, an item owns its
// submenu items, each list in the order things were added.  Script names a
// menu or an item by id when the argument begins with a digit, else by text
// ignoring case; texts therefore never begin with a digit.  A checked item is
// one whose bitmap is the check-mark bitmap; there is no checked flag.
//
// Bitmaps come from the profile's bitmap array: bitmap i is the three
// rectangles 3i (normal), 3i + 1 (pressed or selected) and 3i + 2 (hover, or
// an inactive row).  Drop-down rows carry their bitmap as one character
// (index + 2, read as an unsigned byte; 1 means none).
//
// An open pop-up is a full-canvas background (a dialog one layer above the
// bar) holding a framing container that holds the list.  The bar keeps the
// open drop-down's and submenu's background and list as safe references and
// the pressed menu and hovered submenu item as plain pointers that every
// removal of a record clears.  Script callbacks may change or delete
// anything, the bar included: after each one the bar checks that it and the
// records it goes on using still exist, and a removed record ends the
// operation without a report.
//
// Hover timing counts 32 ms ticks while the cursor rests on a title; the bar
// starts with ticking off, so it counts only after script turns it on.

#include "gui/containers/guiTextListCtrl.h"
#include "gui/controls/guiTickCtrl.h"

#include <memory>
#include <string>
#include <vector>

class GuiCanvas;
class GuiMenuBar;

/// The rows of an open drop-down or submenu.  Not a script class.
class GuiMenuTextListCtrl : public GuiTextListCtrl
{
   typedef GuiTextListCtrl Parent;

public:
   GuiMenuTextListCtrl(GuiMenuBar* bar, bool isSubmenuList);

   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;
   void onHoverCell(Point2I cell) override;
   void onRenderCell(Point2F offset, Point2I cell, bool selected, bool mouseOver) override;

   bool isSubmenuList() const { return mIsSubmenuList; }
   void setColumnOffsets(S32 text, S32 accelerator);
   /// Selects nothing, without a report.
   void clearSelection() { mSelectedCell.set(-1, -1); }

private:
   /// Selects the row under the mouse, then closes the pop-ups.
   void pickAndClose(const GuiEvent& event);

   SimObjectPtr<GuiMenuBar> mMenuBar;
   bool mIsSubmenuList;
};

/// The invisible full-canvas control behind an open drop-down: a press
/// outside the list closes it, moving onto another title switches to it.
/// It takes the bar's profile, so it catches the mouse whenever the bar
/// does (the canvas passes the mouse only to controls of a modal profile),
/// and draws nothing of its own.
class GuiMenuBackgroundCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiMenuBackgroundCtrl(GuiMenuBar* bar, GuiMenuTextListCtrl* textList);

   void onRender(Point2F offset, const RectF& updateRect) override
   {
      renderChildControls(offset, updateRect);
   }

   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;

protected:
   SimObjectPtr<GuiMenuBar> mMenuBar;
   SimObjectPtr<GuiMenuTextListCtrl> mTextList;
};

/// Behind an open submenu; hit only over its own list and frame, so
/// everything else reaches the drop-down below it.
class GuiSubmenuBackgroundCtrl : public GuiMenuBackgroundCtrl
{
   typedef GuiMenuBackgroundCtrl Parent;

public:
   using GuiMenuBackgroundCtrl::GuiMenuBackgroundCtrl;

   bool pointInControl(const Point2F& parentCoordPoint) override;
   void onMouseDown(const GuiEvent& event) override;
};

class GuiMenuBar : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   struct Menu;

   struct MenuItem
   {
      std::string text;
      S32 id = 0;
      std::string accelerator;    ///< empty: none
      S32 acceleratorIndex = 0;   ///< 1 and up once registered with the canvas
      bool enabled = true;
      bool visible = true;
      S32 bitmapIndex = -1;
      S32 checkGroup = -1;
      bool hasSubmenu = false;
      std::vector<std::unique_ptr<MenuItem>> submenuItems;
      Menu* parentMenu = nullptr;  ///< a submenu item's menu
   };

   struct Menu
   {
      std::string text;
      S32 id = 0;
      RectF bounds{0, 0, 0, 0};  ///< bar-local, set by the layout
      bool visible = true;
      S32 bitmapIndex = -1;
      bool bitmapOnly = false;
      bool drawBorder = true;
      std::vector<std::unique_ptr<MenuItem>> items;
   };

   typedef std::vector<std::unique_ptr<MenuItem>> ItemList;

   GuiMenuBar();
   ~GuiMenuBar() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiMenuBar);

   // --- GuiControl and the tick -----------------------------------------------------------

   void onRemove() override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void buildAcceleratorMap() override;
   void acceleratorKeyPress(U32 index) override;
   /// Opens the drop-down of the pressed menu.
   void onAction() override;
   void processTick() override;

   // --- records (guiMenuBarMethods.cpp) ----------------------------------------------------

   /// By id when the text begins with a digit, else by text ignoring case; the first match.
   Menu* findMenu(const char* text);
   MenuItem* findMenuItem(Menu* menu, const char* text);
   /// Among the submenu items of an item that has a submenu.
   MenuItem* findSubmenuItem(Menu* menu, const char* itemText, const char* submenuItemText);

   Menu* addMenu(const char* text, S32 id);
   MenuItem* addMenuItem(Menu* menu, const char* text, S32 id, const char* accelerator,
                         S32 checkGroup);
   MenuItem* addSubmenuItem(Menu* menu, MenuItem* item, const char* text, S32 id,
                            const char* accelerator, S32 checkGroup);
   void removeMenuItem(Menu* menu, MenuItem* item);
   void clearMenuItems(Menu* menu);
   void clearSubmenuItems(MenuItem* item);
   void clearMenus();
   /// Checks or unchecks an item among its siblings (its check group).
   void setItemChecked(ItemList& siblings, MenuItem* item, bool checked);
   void setMenuMargins(S32 horizontal, S32 vertical, S32 bitmapToText);
   void markLayoutDirty() { mLayoutDirty = true; }

   const std::vector<std::unique_ptr<Menu>>& getMenus() const { return mMenus; }
   Menu* getPressedMenu() const { return mPressedMenu; }
   Menu* getHoverMenu() const { return mHoverMenu; }
   MenuItem* getHoverSubmenuItem() const { return mHoverSubmenuItem; }
   S32 getCheckmarkBitmapIndex() const { return mCheckmarkBitmapIndex; }
   void setCheckmarkBitmapIndex(S32 index) { mCheckmarkBitmapIndex = index; }
   const Point2F& getMaxBitmapSize() const { return mMaxBitmapSize; }
   S32 getHoverTicks() const { return mHoverTicks; }
   GuiMenuTextListCtrl* getDropDownList() const { return mDropDownList; }
   GuiMenuTextListCtrl* getSubmenuList() const { return mSubmenuList; }
   GuiControl* getDropDownBackground() const { return mDropDownBackground; }
   GuiControl* getSubmenuBackground() const { return mSubmenuBackground; }

   // --- pop-ups (guiMenuBarPopup.cpp) ------------------------------------------------------

   /// Opens the submenu of the hovered item beside a drop-down row.
   void openSubmenuPopup(S32 row, GuiMenuTextListCtrl* parentList);
   /// Closes the submenu and reports its selected item; false when a
   /// callback deleted the bar.
   bool closeSubmenuPopup();
   /// Closes the submenu, then the drop-down, reporting their selected
   /// items; false when a callback deleted the bar.
   bool closeDropDown();
   /// With a drop-down open, switches it to the title under the cursor.
   void trackMenuWhileOpen(const GuiEvent& event);
   /// A drop-down row came under the cursor: the submenu follows it.
   void onDropDownHover(S32 row, GuiMenuTextListCtrl* list);
   /// Whether a bitmap index names three rectangles of the profile's array.
   bool hasBitmapCells(S32 bitmapIndex) const;

private:
   /// The visible title under a canvas point; none between and beside titles.
   Menu* hitTitle(const Point2F& canvasPoint);
   void layoutTitles();
   bool menuExists(const Menu* menu) const;
   bool itemExists(const MenuItem* item) const;
   /// Forgets a record that is about to be freed (and its submenu items).
   void forgetItem(const MenuItem* item);
   /// Builds a pop-up's list, frame and background; the list holds one row per visible item.
   GuiMenuTextListCtrl* makeList(const ItemList& items, bool submenu);
   /// Frames, registers and shows a pop-up's list at a canvas point.
   void showPopup(GuiCanvas* canvas, GuiMenuBackgroundCtrl* background, GuiMenuTextListCtrl* list,
                  const Point2F& at);
   /// Deletes both pop-ups without a report.
   void discardPopups();
   /// onMenuItemSelect for an item of a menu; false when the callback deleted the bar.
   bool reportItemSelect(const Menu* menu, const MenuItem* item);
   /// The row-th visible item.
   static MenuItem* visibleItem(const ItemList& items, S32 row);

   SimObjectPtr<GuiControl> mDropDownBackground;
   SimObjectPtr<GuiMenuTextListCtrl> mDropDownList;
   SimObjectPtr<GuiControl> mSubmenuBackground;
   SimObjectPtr<GuiMenuTextListCtrl> mSubmenuList;
   std::vector<std::unique_ptr<Menu>> mMenus;
   Menu* mPressedMenu = nullptr;
   Menu* mHoverMenu = nullptr;
   MenuItem* mHoverSubmenuItem = nullptr;
   bool mLayoutDirty = true;
   S32 mNextAcceleratorIndex = 0;
   Point2F mMaxBitmapSize{0, 0};
   S32 mCheckmarkBitmapIndex = 0;
   S32 mPadding = 0;
   S32 mHorizontalMargin = 6;
   S32 mVerticalMargin = 1;
   S32 mBitmapMargin = 2;
   S32 mHoverTicks = 0;
   bool mHoverActive = false;
   S32 mHoverThreshold = 30;
};
